/*
 * Adds yes and no to the open action bar, wired to the shared confirmAction and cancelAction, then
 * opens the underground view. Without an action bar only the buttons are skipped; the view still
 * opens.
 */
#include "tools/subwaytool.hpp"

#include "drawing/subwayview.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "tools/linebar.hpp"
#include "tools/toolaction.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

void showSubwayToolbar() {
    if (auto* bar = dynamic_cast<engine::Group*>(levelState.actionBar.get())) {
        callProtected("showSubwayToolbar", [bar] {
            const double y = -31;
            yesButton = addIconButton(bar, 1, noButtonX() - (iconSize + 5), y, [] { confirmAction(false); });
            noButton = addIconButton(bar, 2, noButtonX(), y, [] { cancelAction(false); });
        });
    }
    showSubwayView();
}

}  // namespace gridmere
