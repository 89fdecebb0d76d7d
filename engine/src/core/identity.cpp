/*
 * Holds one process-wide identity, default-constructed until set; setting it replaces the whole
 * value seen through earlier references.
 */
#include "engine/identity.hpp"

#include <utility>

namespace engine {

namespace {
AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void setAppIdentity(AppIdentity identity) {
    current() = std::move(identity);
}

const AppIdentity& appIdentity() {
    return current();
}

}  // namespace engine
