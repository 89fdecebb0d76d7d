#pragma once
// Common ground of the tests of the screens that list other cities: the online fixture and a
// look-up of a named display object anywhere below a group.
#include <string>

#include "engine/display.hpp"
#include "online_fixture.hpp"

namespace cityscreenstest {

inline engine::DisplayPtr named(engine::Group& g, const std::string& name) {
    for (std::size_t i = 0; i < g.numChildren(); ++i) {
        const auto& c = g.child(i);
        if (c->name() == name) return c;
        if (auto* sub = dynamic_cast<engine::Group*>(c.get()))
            if (auto found = named(*sub, name)) return found;
    }
    return nullptr;
}

}  // namespace cityscreenstest
