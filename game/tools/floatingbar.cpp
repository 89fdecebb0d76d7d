/*
 * Builds the floating yes and no, and keeps the state of yes in its look instead of a separate
 * flag. setYesLive puts a fill effect on the icon or takes it off, and yesIsLive reads it back,
 * which the tap handler does before calling onYes. The group starts hidden with yes greyed, so the
 * tool must place it, show it and make yes live.
 */
#include "tools/floatingbar.hpp"

#include "drawing/levelfunctions_marks.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/screenoffset.hpp"

namespace gridmere {

namespace {

engine::Group* barGroup() {
    return dynamic_cast<engine::Group*>(levelState.actionBar.get());
}

engine::GroupPtr addButton(engine::Group* parent, int frame, std::function<void()> onTap) {
    engine::GroupPtr button = engine::display::newGroup(parent);
    addSheetIcon(button.get(), frame);
    button->setHitTestable(true);
    button->addTouchListener([onTap = std::move(onTap)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended && onTap) onTap();
        return true;
    });
    return button;
}

// A button of the floating group at (ox, oy) screen pixels from the group's origin, whatever the
// zoom: the camera re-places every child that carries a ScreenOffset.
engine::GroupPtr addFloatingButton(engine::Group& group, int frame, double ox, double oy,
                                   std::function<void()> onTap) {
    const double zoom = cityView().zoom();
    // At zoom 2 z is 0.5, so an offset of 50 becomes 25 in the group and 50 again on screen. A
    // zoom of 0 or less falls back to 1 and avoids the division.
    const double z = zoom > 0 ? 1 / zoom : 1;
    engine::GroupPtr button = addButton(&group, frame, std::move(onTap));
    button->setScale(z, z / yScaleOffset);
    button->setPosition(ox * z, oy * z);
    setScreenOffset(*button, ox, oy);
    return button;
}

}  // namespace

void showFloatingToolBar(std::function<void()> onYes, std::function<void()> onNo,
                         std::function<void()> onClose) {
    if (uiOverlay) {
        cleanGroup(uiOverlay.get());
        uiOverlay->removeSelf();
    }
    uiOverlay = engine::display::newGroup(overlayUIDisplayGroup.get());
    uiOverlay->setVisible(false);
    // The yes and no are their icons, so that a greyed yes looks grey.
    engine::GroupPtr yes = addFloatingButton(*uiOverlay, 1, -45, 50, [onYes = std::move(onYes)] {
        if (yesIsLive() && onYes) onYes();
    });
    // The effect is set on the icon inside the button; the group itself stands in when it has no
    // child.
    yesButton = yes->numChildren() > 0 ? yes->child(0) : yes;
    engine::GroupPtr no = addFloatingButton(*uiOverlay, 2, 45, 50, std::move(onNo));
    noButton = no->numChildren() > 0 ? no->child(0) : no;
    // Must follow the assignment of yesButton, because the grey goes to whatever yesButton holds
    // at that moment.
    setYesLive(false);
    if (engine::Group* bar = barGroup()) {
        engine::GroupPtr close = addButton(bar, 2, std::move(onClose));
        close->setPosition(415 + (W - 960) / 2, -31);
    }
}

void setYesLive(bool live, const char* greyEffect) {
    if (yesButton) yesButton->setFillEffect(live ? "" : greyEffect);
}

bool yesIsLive() {
    // A missing button counts as not live.
    return yesButton && !yesButton->hasFillEffect();
}

}  // namespace gridmere
