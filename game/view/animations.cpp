/*
 * Switches the map's motion on or off by running a fixed list of calls on the traffic object and
 * the showing city, each handed to callProtected as a named lambda. Both functions take the
 * traffic kinds in the same order, then the clouds, then the emitters. They keep no state of their
 * own, so a new kind of traffic needs a step in each.
 */
#include "view/animations.hpp"

#include <optional>

#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

// No mode is passed here, so callProtected's default applies: where that lets an exception
// through, the steps after the failing one do not run.
void enableAllAnimations() {
    Traffic& t = traffic();
    callProtected("enableCars", [&] { t.enableCars(); });
    callProtected("enableBoats", [&] { t.enableBoats(std::nullopt, std::nullopt, false); });
    callProtected("enableHelicopters", [&] { t.enableHelicopters(); });
    callProtected("enableTrains", [&] { t.enableTrains(); });
    callProtected("enableAeroplanes", [&] { t.enableAeroplanes(); });
    callProtected("enableDrones", [&] { t.enableDrones(); });
    callProtected("setCloudAlpha", [&] { t.setCloudAlpha(); });
    // Comes before the start below, so the emitters are rescaled before they run.
    callProtected("refreshEmitters", [] { cityShowing().refreshEmitters(); });
    callProtected("startStopEmitters", [] { cityShowing().startStopEmitters(true); });
}

void disableAllAnimations() {
    Traffic& t = traffic();
    constexpr Protect always = Protect::always;
    callProtected(
        "disableCars", [&] { t.disableCars(); }, always);
    callProtected(
        "disableBoats", [&] { t.disableBoats(); }, always);
    callProtected(
        "disableHelicopters", [&] { t.disableHelicopters(); }, always);
    callProtected(
        "disableTrains", [&] { t.disableTrains(); }, always);
    callProtected(
        "disableAeroplanes", [&] { t.disableAeroplanes(); }, always);
    callProtected(
        "disableDrones", [&] { t.disableDrones(); }, always);
    callProtected(
        "setCloudAlpha", [&] { t.setCloudAlpha(); }, always);
    // Stopping leaves the emitters' scale alone; enabling refreshes it before the next start.
    callProtected(
        "startStopEmitters", [] { cityShowing().startStopEmitters(false); }, always);
}

}  // namespace gridmere
