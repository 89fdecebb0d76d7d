/*
 * Builds the console line that callProtected prints when it stops an exception.
 */
#include "model/protectedcall.hpp"

#include <string>

#include "engine/log.hpp"

namespace gridmere {

void logProtectedFailure(std::string_view label, const char* error) {
    engine::console::print(std::string(label) + ": " + error);
}

}  // namespace gridmere
