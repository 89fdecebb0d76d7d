/*
 * Keeps the list of named fill effects and passes each accepted one to the current renderer. A new
 * effect with a known name replaces the old one in place, and each accepted registration raises
 * the generation, which lets readers notice a change.
 */
#include "engine/effects.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/renderer.hpp"
#include "engine/runtime.hpp"

namespace engine {
namespace {
std::vector<FillEffectSpec>& registry() {
    static std::vector<FillEffectSpec> list;
    return list;
}
unsigned gGeneration = 0;
}  // namespace

bool registerFillEffect(FillEffectSpec spec) {
    if (spec.name.empty()) return false;
    if (spec.params.size() > 4) {
        console::print("Fill effect \"" + spec.name + "\": at most four parameters");
        return false;
    }
    auto& list = registry();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == spec.name; });
    // Copied now because spec is moved from below, while the renderer still needs both.
    const std::string name = spec.name, source = spec.source;
    if (it != list.end())
        *it = std::move(spec);
    else
        list.push_back(std::move(spec));
    ++gGeneration;
    // The list is already updated here, so a false from the renderer does not undo the
    // registration.
    if (Renderer* r = runtime().renderer()) return r->registerEffect(name, source);
    return true;
}

const FillEffectSpec* findFillEffect(const std::string& name) {
    // The returned pointer is good only until the next registration, which may move the list's
    // elements.
    for (const auto& e : registry())
        if (e.name == name) return &e;
    return nullptr;
}

const std::vector<FillEffectSpec>& fillEffects() {
    return registry();
}
unsigned fillEffectsGeneration() {
    return gGeneration;
}

}  // namespace engine
