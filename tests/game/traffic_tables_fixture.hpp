// Shared by the walker and train tests: broken copies of a shipped route table that its validator
// must refuse, and the whole map in view.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/levelconfig.hpp"
#include "vehicles/tileroute.hpp"

namespace traffictest {

struct BrokenTable {
    const char* what;
    std::function<void(gridmere::trafficConfig&)> breakIt;
    const char* expected;  // a part of one of the problems reported
};

inline void expectEachBreakFound(const gridmere::trafficConfig& sound,
                                 std::vector<std::string> (*validate)(const gridmere::trafficConfig&),
                                 const std::vector<BrokenTable>& cases) {
    for (const BrokenTable& c : cases) {
        gridmere::trafficConfig broken = sound;
        c.breakIt(broken);
        const auto problems = validate(broken);
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "no problem" : problems.front());
    }
}

inline void showWholeMap() {
    gridmere::gameStats.xMinScreen = gridmere::gameStats.yMinScreen = -100000;
    gridmere::gameStats.xMaxScreen = gridmere::gameStats.yMaxScreen = 100000;
}

}  // namespace traffictest
