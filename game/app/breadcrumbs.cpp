/*
 * Holds the crumbs in one list that the functions below add to, expose and empty.
 */
#include "app/breadcrumbs.hpp"

#include "constants.hpp"
#include "engine/log.hpp"

namespace gridmere {

namespace {
std::vector<std::string> gCrumbs;
}

void leaveBreadcrumb(std::string_view text) {
    if (!isGoogle) return;
    // With 100 held, the oldest goes first, so the size stays at 100.
    if (gCrumbs.size() >= 100) gCrumbs.erase(gCrumbs.begin());
    gCrumbs.emplace_back(text);
    engine::console::print("breadcrumb: " + std::string(text));
}

const std::vector<std::string>& breadcrumbs() { return gCrumbs; }
void clearBreadcrumbs() { gCrumbs.clear(); }

}  // namespace gridmere
