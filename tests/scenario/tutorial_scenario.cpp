// A new player's first run with the tutorial: the first steps are tapped through on the screen,
// nothing is saved while it runs, the last step asks for the city's name, and the next start
// neither shows the tutorial again nor forgets the name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/tutorial.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "utils/textentry.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class TutorialScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("tutorial");
        testsupport::resetGame();
    }
    void TearDown() override {
        resetNativeTextField();
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    void startAndPlay(bool withTutorial) {
        composeGame();
        auto drawn = newNativeTextField;
        newNativeTextField = [this, drawn](engine::Group* p, double x, double y, double w, double h) {
            return field = drawn(p, x, y, w, h);
        };
        testsupport::launchOfflineDebugGame("tutorial-city", 3, withTutorial);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame && levelState.hudReady); ++i)
            runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(1000);
    }
    static void tapLock() {
        runtime().input().tap(originX + centreX, originY + 40);
        runtime().advance(400);
    }
    fs::path docs;
    std::shared_ptr<NativeTextField> field;
};

}  // namespace

TEST_F(TutorialScenario, ANewCityWalksThroughTheStepsIsNamedAndTheTutorialNeverReturns) {
    startAndPlay(true);
    ASSERT_EQ(gameStats.firstLoad, 1);
    EXPECT_EQ(tutorialView().drawnStep, 1);
    tapLock();
    EXPECT_EQ(tutorialView().drawnStep, 2);
    runtime().advance(600);
    tapLock();
    // Step 3 points at the build button, the only bottom button shown.
    EXPECT_EQ(tutorialView().drawnStep, 3);
    EXPECT_TRUE(hud.buildButton->isVisible());
    EXPECT_FALSE(hud.moreButton->isVisible());
    EXPECT_FALSE(fs::exists(docs / "data")) << "nothing is saved during the tutorial";

    // The four building tasks each raise the step as their commit does; the last text step follows.
    gameStats.tutorialStep = tutorialStepCount();
    cityTutorial().showTutorialStep();
    runtime().advance(600);
    tapLock();
    ASSERT_TRUE(field) << "the last step asks for the city's name";
    field->setText("Lakeside");
    field->onSubmit();
    runtime().advance(4000);  // the first forced save and the record after the rename
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(gameStats.cityName, "lakeside");
    EXPECT_TRUE(fs::exists(docs / "data"));

    // The next start: the named city, no tutorial.
    testsupport::resetGame();
    field.reset();
    startAndPlay(true);
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(gameStats.cityName, "lakeside");
    EXPECT_EQ(tutorialDisplayGroup->numChildren(), 0);
    EXPECT_TRUE(hud.moreButton->isVisible());
}
