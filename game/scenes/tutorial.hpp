#pragma once
// The first-run tutorial: a new city walks the player through numbered steps. Text steps show a
// speech panel and wait for a tap; the pointer steps (3, 6, 9 and 12) point at a HUD button and
// wait for the player to build a house, a business, a road and decorations. The tutorial ends
// when the player skips it or passes its last step, and then the player names the city.
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "ports/sceneports.hpp"

namespace gridmere {

// The number of steps (tutorialSteps, constants.hpp).
int tutorialStepCount();
bool isTutorialPointerStep(int step);

// Set from the start-up settings: a first run that would start the tutorial skips it at once, as
// a player tapping "skip the tutorial" does (scenario runs and --skip-tutorial).
extern bool& skipTutorialOnStart;

// What the step on screen is (tests and scripts look at it).
struct TutorialView {
    engine::GroupPtr stepGroup;   // none while no step is drawn
    engine::DisplayPtr sheet;     // the dark sheet (the iris on pointer steps)
    engine::DisplayPtr lock;      // the screen lock of a text step
    engine::DisplayPtr skipLine;  // "skip the tutorial"
    engine::DisplayPtr rename;    // the RENAME button of the last step
    int drawnStep = 0;
    bool armed = false;  // taps act only while true
};
const TutorialView& tutorialView();

// The tutorial's end: with renaming the city-name entry opens afterwards.
void finishTutorial(bool withRename);
// The skip line's action: finish without renaming, then the sign-in check 1000 ms later.
void skipTutorial();

// The port's owner.
class TutorialModule final : public CityTutorial {
  public:
    void showTutorialStep() override;
};

}  // namespace gridmere
