// Points the map model's sound and floating-text slots at the sound module and the floating texts
// of the shared UI functions. Kept in its own file: the map model's slot and the UI function share
// the name `animateText`, so the two declarations never meet in one file.
#include <string>

#include "seams/mapseams.hpp"
#include "utils/sfx.hpp"

namespace gridmere {
namespace uiwiring {
void floatText(const std::string& text, double gx, double gy);  // levelfunctions_ui.cpp
}

void connectMapSeamsToUi() {
    playSound = [](const std::string& name) { sfx.playNamed(name); };
    animateText = [](const std::string& text, double gx, double gy) { uiwiring::floatText(text, gx, gy); };
}

}  // namespace gridmere
