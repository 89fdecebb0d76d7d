// The layout check: the headless game at five window sizes, every screen and overlay opened in turn
// through the game's own flows, and each looked at for things off the window, texts over each
// other, banners over a screen, placeholder pictures and texts in a foreign face. Texts measure with
// the real fonts. The language is GRIDMERE_LAYOUT_LANGUAGE (two letters; English when unset).
//
// With GRIDMERE_SCREENS_DIR set, the run also draws every screen on an offscreen GL window and
// writes it there as a PNG (scripts/screens).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "layout/knownfaults.hpp"
#include "layout/screentour.hpp"

namespace {

struct WindowSize {
    int width, height;
};

std::string sizeName(const WindowSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class LayoutCheck : public layouttour::TourGame, public ::testing::WithParamInterface<WindowSize> {
  protected:
    LayoutCheck() : TourGame("layout-check") {}
};

std::string layoutLanguage() {
    const char* lang = std::getenv("GRIDMERE_LAYOUT_LANGUAGE");
    return lang && *lang ? lang : "en";
}

// The screens the tour saw, printed, and its faults: a known one printed, any other a failure.
void report(const layouttour::Tour& tour) {
    std::cout << "layout check " << tour.sizeName() << " (" << tour.language()
              << "): " << tour.visited().size() << " screens visited:\n";
    for (const std::string& s : tour.visited()) std::cout << "  " << s << "\n";
    // Known faults once each (by fault, kind and object), with how many screens show them.
    std::map<std::string, std::pair<int, std::string>> known;
    for (const layouttour::ScreenFault& f : tour.faults()) {
        if (const layoutcheck::KnownFault* k = layoutcheck::knownFault(f.screen, f.fault)) {
            auto& [count, first] = known["known (fault " + std::to_string(k->issueFault) +
                                         "): " + f.fault.kind + " " + f.fault.object];
            if (count++ == 0) first = f.screen;
            continue;
        }
        ADD_FAILURE() << tour.sizeName() << ": " << f.screen << ": " << f.fault.kind << " " << f.fault.object
                      << " " << f.fault.detail;
    }
    for (const auto& [what, seen] : known)
        std::cout << "  " << what << " (" << seen.first << " times, first on " << seen.second << ")\n";
    for (const std::string& s : tour.missed()) ADD_FAILURE() << tour.sizeName() << ": could not open " << s;
}

TEST_P(LayoutCheck, EveryScreenFitsTheWindow) {
    const WindowSize size = GetParam();
    layouttour::Tour tour(sizeName(size), size.width, size.height, layoutLanguage());
    ASSERT_NO_FATAL_FAILURE(startTour(tour));
    tour.visitAll();
    report(tour);
}

TEST_P(LayoutCheck, EveryTutorialStepFitsTheWindow) {
    const WindowSize size = GetParam();
    layouttour::Tour tour(sizeName(size) + "-tutorial", size.width, size.height, layoutLanguage());
    ASSERT_NO_FATAL_FAILURE(startTour(tour, true));
    tour.visitTutorial();
    report(tour);
}

// The five sizes of the check, or the one size GRIDMERE_SCREENS_SIZE names ("1600x900").
std::vector<WindowSize> windowSizes() {
    const char* chosen = std::getenv("GRIDMERE_SCREENS_SIZE");
    int w = 0, h = 0;
    if (chosen && std::sscanf(chosen, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return {{w, h}};
    return {{1280, 720}, {960, 540}, {1920, 1080}, {2400, 1080}, {1024, 768}};
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheck, ::testing::ValuesIn(windowSizes()),
                         [](const ::testing::TestParamInfo<WindowSize>& i) { return sizeName(i.param); });

}  // namespace
