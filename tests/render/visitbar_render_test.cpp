// The visit bar drawn over a city on a 960 x 540 offscreen GL window: the game is started, its city
// is hidden as a visit hides it and shown again as a visited one with the bar, and the like has opened the
// rating panel. The frame is written to visit_bar.png in the build directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/capture.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "model/constants.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "render/render_fixture.hpp"
#include "scenes/level/showing.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

TEST(VisitBarRender, TheBarAndTheRatingPanelOverTheVisitedCity) {
    rendertest::OffscreenGL gl = rendertest::openOffscreenGL(960, 540);
    if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
    const auto docs = testsupport::useFreshDocuments("visitbar-render");
    testsupport::resetGame();
    engine::Runtime& rt = engine::runtime();
    testsupport::launchOfflineDebugGame("render-visit", 7);
    for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame && levelState.hudReady); ++i)
        rt.advance(50);
    ASSERT_TRUE(gameStats.loaded);
    rt.advance(3000);

    // The visit as the list screens start it: the own city hides behind the loading card.
    gameStats.myMap = false;
    hideCity("Harbour Heights", 48210, 24, 317);
    rt.advance(300);
    // On the card each label ends where its value starts.
    for (const auto& [label, value] :
         {std::pair{"city name: ", "Harbour Heights"}, std::pair{"level: ", "24"}}) {
        const auto stage = rt.stage().shared_from_this();
        const auto l = uitest::findText(stage, label), v = uitest::findText(stage, value);
        ASSERT_TRUE(l && v) << label;
        EXPECT_LE(l->contentBounds().xMax, v->contentBounds().xMin + 1) << label;
    }
    // The map request's answer: a city is built into the map (here the one saved on the device).
    const auto saved = gridmere::documents::load("data");
    ASSERT_TRUE(saved);
    ASSERT_TRUE(gameStats.applySavedMap(*saved));
    bool counted = false;
    simulation().reCalculateStatsFull([&] { counted = true; });
    for (int i = 0; i < 200 && !counted; ++i) rt.advance(50);
    ListedCity city;
    city.deviceID = "other-5";
    city.name = "Harbour Heights";
    city.level = 24.0;
    city.residential = 48210.0;
    city.likes = 317.0;
    visitingBar().showVisitedCityBar(listedCityJson(city).dump());
    rt.advance(2500);
    ASSERT_TRUE(visitBar());
    const auto b = visitBar()->likeButton->contentBounds();
    rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt.advance(300);
    ASSERT_TRUE(visitBar()->ratingPanel);

    engine::Pixmap frame;
    gl.renderer->render(rt.stage());
    ASSERT_TRUE(gl.gl->readPixels(frame));
    EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/visit_bar.png", frame));
    // The bottom band darkens what lies under it.
    auto light = [&frame](int x, int y) {
        const auto* p = frame.at(x, y);
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(light(480, 530), light(480, 300));

    testsupport::resetGame();
    engine::files::resetDirectories();
    std::filesystem::remove_all(docs);
}
