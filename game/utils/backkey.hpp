#pragma once
// The dialogs that the back key (Escape on a desktop) closes before it does anything else: a
// message box, the quit question, the text entry, the screenshot question. Each registers how it
// closes with the display object that stands for it; the back key closes the front-most one still on the
// stage.
#include <functional>

#include "engine/display.hpp"

namespace gridmere {

// `close` runs when the back key comes while `owner` is the front-most registered dialog still on
// the stage. The entry goes once it has run, or when its owner leaves the stage.
void closeOnBackKey(const engine::DisplayPtr& owner, std::function<void()> close);
// Closes the front-most registered dialog; false when none is up.
bool closeFrontDialogOnBackKey();
// Forgets every entry (tests, a new game).
void resetBackKeyDialogs();

}  // namespace gridmere
