#pragma once
// Faults the layout check finds today whose mends are under way elsewhere: each names the screen
// (a prefix; "*" for any), the kind of fault, a part of the fault's words (the object and what it
// meets) and the number of the fault in the list of faults being mended. A fault found here is reported as
// known and does not fail the check. Empty this table as the mends land.
#include <array>
#include <string_view>

#include "layout/layoutcheck.hpp"

namespace layoutcheck {

struct KnownFault {
    std::string_view screen, kind, object;
    int issueFault;
};

// Empty while no mend is under way; an entry looks like
//     {"catalogue", "outside", "button 'BUILD'", 1},
inline constexpr std::array<KnownFault, 0> knownFaults{};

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
