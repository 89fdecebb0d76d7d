#pragma once
// The building inspector's buttons beyond its panes: the action at the right end of the row
// (DELETE, asking first for a building bought with gold; TRADING; EXCHANGE NOW), the arrows that
// step to the previous or next building of the same kind, and the hand-over of UPGRADE, UPGRADE
// ALL and the figure icons to the upgrade panels and pop-ups.
#include "engine/display.hpp"
#include "utils/ui.hpp"

namespace gridmere {

class BuildingInspector;

// The marks the inspector sets on its action button: `trading`, or `del` with `showWarning` for a
// gold building; neither for EXCHANGE NOW.
struct ActionButtonMarks : engine::Component {
    bool trading = false, del = false, showWarning = false;
};
// The action button's handler: acts on "release"; its marks tell its kind.
void onActionButton(const ButtonEvent& event);
// The arrows: on "ended" the inspector moves to the building of its kind before or after the
// current one in row order, wrapping round the map, and the camera centres on it.
bool onPreviousBuilding(engine::TouchEvent& event);
bool onNextBuilding(engine::TouchEvent& event);

// UPGRADE and UPGRADE ALL: on "release" the one-building or the all-of-kind upgrade panel.
void onUpgradeRelease(BuildingInspector& inspector, const ButtonEvent& event);
void onUpgradeAllRelease(BuildingInspector& inspector, const ButtonEvent& event);
// The "info" icons of the residents and jobs rows and the "stats" icon open their pop-ups.
void wireFigureIcons(BuildingInspector& inspector);

}  // namespace gridmere
