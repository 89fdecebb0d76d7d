#pragma once
// Breadcrumbs for the crash reporter. The crash reporter exists only on the Google store build
// (isGoogle); elsewhere a breadcrumb is dropped. The reporter itself is an outside service: here it
// keeps the last breadcrumbs in memory and prints them to the console.
#include <string>
#include <string_view>
#include <vector>

namespace gridmere {

void leaveBreadcrumb(std::string_view text);
// The breadcrumbs left in this run, oldest first (at most 100).
const std::vector<std::string>& breadcrumbs();
void clearBreadcrumbs();

}  // namespace gridmere
