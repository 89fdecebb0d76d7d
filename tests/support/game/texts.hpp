#pragma once
// How many texts anywhere below a group read exactly some words: a heading drawn with its shadow
// counts twice, and words left behind on a screen show up as a count above 0.
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace testsupport {

inline int textsReading(const engine::Group& g, const std::string& words) {
    int n = 0;
    for (std::size_t i = 0; i < g.numChildren(); ++i) {
        const auto& c = g.child(i);
        if (auto t = std::dynamic_pointer_cast<engine::Text>(c); t && t->text() == words) ++n;
        if (auto sub = std::dynamic_pointer_cast<engine::Group>(c)) n += textsReading(*sub, words);
    }
    return n;
}

}  // namespace testsupport
