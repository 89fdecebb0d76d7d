/*
 * Gives each property name of an object an integer key, then reads and writes values through that
 * key.
 */
#include "engine/animatable.hpp"

namespace engine {

int NumberObject::propertyKey(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), 0.0).first;
    // A name asked for again gets its first key back.
    for (const auto& [k, n] : keys_)
        if (n == it->first) return k;
    const int key = static_cast<int>(keys_.size());
    keys_[key] = it->first;
    return key;
}

double NumberObject::getProperty(int key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? 0.0 : get(it->second);
}

void NumberObject::setProperty(int key, double value) {
    // A key never handed out is ignored here and reads as 0.
    auto it = keys_.find(key);
    if (it != keys_.end()) values_[it->second] = value;
}

}  // namespace engine
