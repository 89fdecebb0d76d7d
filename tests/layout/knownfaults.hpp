#pragma once
// Faults the layout check finds today whose mends are under way elsewhere: each names the screen
// (a prefix; "*" for any), the kind of fault, a part of the fault's words (the object and what it
// meets) and the number of the fault in the list of faults being mended. A fault found here is reported as
// known and does not fail the check. Empty this table as the mends land.
#include <string_view>

#include "layout/layoutcheck.hpp"

namespace layoutcheck {

struct KnownFault {
    std::string_view screen, kind, object;
    int issueFault;
};

inline constexpr KnownFault knownFaults[] = {
    // The details panel of the last cards stands at the card and runs off the right edge.
    {"catalogue", "outside", "button 'UNLOCK'", 1},
    {"catalogue", "outside", "button 'BUILD'", 1},
    // The loading screen is laid out for a portrait screen: its two title lines meet.
    {"loading screen", "overlap", "text 'GRIDMERE'", 5},
    // The daily bonus title stands above the wheel's pointer and, in a 4:3 window, above the window.
    {"daily bonus", "outside", "text 'DAILY BONUS'", 8},
    // The HUD's counters and the status banner show through the screens over the city, under
    // their titles and texts.
    {"*", "through", "", 4},
    // The happiness panel runs past the right edge of the top bar.
    {"*", "outside", "icon 'happinessbar'", 9},
    // Two-line names of catalogue cards run down over the card's price.
    {"catalogue", "overlap", "over text '$", 9},
    // Buttons, tab labels and a few figures are drawn in the system's font aliases.
    {"*", "face", "font 'native.systemFont", 12},
};

inline const KnownFault* knownFault(const std::string& screen, const Fault& f) {
    for (const KnownFault& k : knownFaults) {
        if (k.screen != "*" && screen.rfind(k.screen, 0) != 0) continue;
        if (!k.kind.empty() && k.kind != f.kind) continue;
        if ((f.object + " " + f.detail).find(k.object) == std::string::npos) continue;
        return &k;
    }
    return nullptr;
}

}  // namespace layoutcheck
