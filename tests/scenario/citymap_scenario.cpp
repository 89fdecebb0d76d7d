// The city map opened from the HUD on the headless game: the picture fitted to the screen width,
// fire markers where the fitted map draws the burning tiles, the camera with its title card in
// release runs only, closing on the middle of the map at the default zoom, and on a visited city
// no camera and one clamped tap that centres the view.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "hud/hudbuttons.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/citymap.hpp"
#include "scenes/screenshot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/scenariogame.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

class CityMapScenario : public testsupport::ScenarioGame {
  protected:
    CityMapScenario() : ScenarioGame("citymap-scenario", "citymap-city", 36) {}
    void TearDown() override {
        _debug = true;
        ScenarioGame::TearDown();
    }
    // The HUD's map button pressed and released, then the full render played out.
    static std::shared_ptr<CityMapScene> openCityMap() {
        auto button = std::make_shared<engine::RectShape>(40, 40);
        for (auto phase : {engine::TouchEvent::Phase::Began, engine::TouchEvent::Phase::Ended}) {
            engine::TouchEvent e;
            e.phase = phase;
            e.target = button.get();
            onMapButtonPress(e);
        }
        runtime().advance(1500);
        return std::dynamic_pointer_cast<CityMapScene>(sceneManager.shownOverlay());
    }
    static void touchAt(double x, double y) {
        runtime().input().touch(engine::TouchEvent::Phase::Began, x, y);
        runtime().input().touch(engine::TouchEvent::Phase::Ended, x, y);
    }
    static bool shows(const std::shared_ptr<CityMapScene>& s, const std::string& prefix) {
        return uitest::find<engine::Text>(
                   s->view, [&](const engine::Text& t) { return t.text().rfind(prefix, 0) == 0; }) != nullptr;
    }
};

TEST(CityMapPicture, IsTheScreenWidthButNeverNarrowerThanNineSixtyAndMarkersFollowTheDiamond) {
    for (const auto& [screen, picture] : {std::pair{800.0, 960.0}, {960.0, 960.0}, {1280.0, 1280.0}})
        EXPECT_EQ(cityMapPictureWidth(screen), picture) << screen;
    EXPECT_DOUBLE_EQ(cityMapPictureHeight(960), 432);
    // The corners of the diamond touch the frame's edges; the middle of the map is its centre.
    const double w = 960, h = 432;
    const std::tuple<int, int, double, double> cases[] = {
        {100, 100, 0, 0}, {0, 0, 0, -h / 2}, {200, 200, 0, h / 2}, {200, 0, w / 2, 0}, {0, 200, -w / 2, 0}};
    for (const auto& [x, y, px, py] : cases) {
        const engine::Point p = cityMapMarkerPosition(x, y, w, h);
        EXPECT_DOUBLE_EQ(p.x, px) << x << "," << y;
        EXPECT_DOUBLE_EQ(p.y, py) << x << "," << y;
    }
}

TEST_F(CityMapScenario, OwnCityShowsTotalsMarksFiresTakesACardedPictureOnlyInReleaseAndClosesOnTheMiddle) {
    startAndPlay(1000);
    ASSERT_EQ(gameStats.firstLoad, 0);
    buildings[150][60].isOnFire = true;
    buildings[30][170].isOnFire = true;
    // The view is moved off the middle before the map opens.
    masterDisplayGroup->translate(-700, 300);

    auto screen = openCityMap();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->isShown());
    EXPECT_EQ(screen->pictureWidth(), std::max(W, 960.0));
    EXPECT_DOUBLE_EQ(screen->pictureHeight(), screen->pictureWidth() / 2 * 0.9);
    EXPECT_EQ(screen->uiGroup()->alpha(), 1);
    EXPECT_TRUE(shows(screen, "residential "));
    EXPECT_TRUE(shows(screen, "employment "));
    ASSERT_TRUE(screen->cameraButton());

    // Each marker stands where the fitted map draws its tile.
    ASSERT_EQ(screen->fireMarkers().size(), 2u);
    const std::pair<int, int> fires[] = {{30, 170}, {150, 60}};  // in the order of the sweep
    for (std::size_t i = 0; i < 2; ++i) {
        const MapPoint m = gridToScreenXY(fires[i].first, fires[i].second);
        const engine::Point onMap = masterDisplayGroup->localToContent(m.x, m.y);
        const engine::Point marker = screen->fireMarkers()[i]->localToContent(0, 0);
        EXPECT_NEAR(marker.x, onMap.x, 0.01);
        EXPECT_NEAR(marker.y, onMap.y, 0.01);
        EXPECT_DOUBLE_EQ(screen->fireMarkers()[i]->xScale(), 0.25);
    }

    // Debug runs take the picture bare; release runs put the title card over it for the capture.
    struct Capture {
        bool card = false;
        double uiAlpha = -1;
    };
    std::vector<Capture> captures;
    captureForScreenshot = [&](const std::filesystem::path&) {
        captures.push_back({uitest::findNamed(runtime().stage().shared_from_this(), "watermark") != nullptr,
                            screen->uiGroup()->alpha()});
        return false;
    };
    _debug = true;
    screen->takeCityScreenshot();
    screen->takeCityScreenshot();  // the button fades after its one picture
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_FALSE(captures[0].card);
    EXPECT_EQ(captures[0].uiAlpha, 0);
    EXPECT_EQ(screen->uiGroup()->alpha(), 1);
    runtime().advance(600);
    EXPECT_EQ(screen->cameraButton()->alpha(), 0);

    touchAt(closeButtonX, closeButtonY);
    EXPECT_EQ(gameStats.overlayEndedResult, "cityMap");
    runtime().advance(500);
    // Back on the city: the middle of the map at the screen centre, at the default zoom.
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->xScale(), levelState.defaultZoom);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->x(), originX + centreX);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->y(), originY + centreY);
    EXPECT_FALSE(sceneManager.isOverlay);

    _debug = false;
    screen = openCityMap();
    ASSERT_TRUE(screen);
    screen->takeCityScreenshot();
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_TRUE(captures[1].card);
    EXPECT_FALSE(uitest::findNamed(runtime().stage().shared_from_this(), "watermark")) << "the card goes";
    _debug = true;
    screen->close();
}

TEST_F(CityMapScenario, VisitedCityHasNoCameraAndOneTapBeyondTheDiamondCentresOnAClampedTile) {
    startAndPlay(1000);
    gameStats.myMap = false;
    auto screen = openCityMap();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->isShown());
    EXPECT_FALSE(screen->cameraButton());
    EXPECT_FALSE(shows(screen, "residential"));
    EXPECT_TRUE(screen->fireMarkers().empty());

    // The frame's top left corner lies beyond the diamond, west of tile (1, 100).
    const engine::Bounds f = screen->frame()->contentBounds();
    touchAt(f.xMin + 1, f.yMin + 1);
    EXPECT_EQ(gameStats.overlayEndedResult, "cityMap");
    EXPECT_FALSE(screen->frame()->hasTouchListeners()) << "one tap only";
    runtime().advance(500);
    // The city scene has centred the view on the tile the result named.
    const MapPoint m = gridToScreenXY(1, 100);
    const engine::Point at = masterDisplayGroup->localToContent(m.x, m.y);
    EXPECT_NEAR(at.x, originX + centreX, 60);
    EXPECT_NEAR(at.y, originY + centreY, 60);
    gameStats.myMap = true;
}

}  // namespace
