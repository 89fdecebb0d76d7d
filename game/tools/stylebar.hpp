#pragma once
// The bar of the road and path style tools: a fixed strip of the street-prop styles along the top
// of the screen (the first entry takes the props away), the block-mode toggle, an upgrade-all
// button while some tile would take a style, yes (keeps the styles and saves) and no (puts every
// restyled tile back). Taps on the map apply the chosen style (the land listener). The buildings
// are dimmed while the bar is up.
#include <string>

#include "engine/display.hpp"

namespace gridmere {

// kind "road" or "path". Called after the action bar of the tool is shown: the tool mode becomes
// kind, "Upgrade" and the style last chosen in either tool in this run (27 at first).
void showRoadUpgradeToolbar(const std::string& kind);

// A tap on the strip's button of `style`: the mode takes the style; the anchor stays, so a block
// begun with one style is finished with the new one.
void selectStyle(int style);

// The upgrade-all button: asks first, unless the player asked not to be asked again.
void onUpgradeAll();
// The answer of that question: "YES" dresses the map 100 ms later and, with remember, stops the
// question for good; anything else does nothing.
void answerUpgradeAll(const std::string& answer, bool remember);
// The chosen style on every tile of the tool's network that takes it; the button goes. Nothing
// once the tool has ended.
void upgradeAll();

// The mark of the action bar's upgrade-all button.
struct UpgradeAllButton : engine::Component {};

}  // namespace gridmere
