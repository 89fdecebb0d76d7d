// The status banner in the city scene's UI layer: one banner replaced in place, its fade, the
// message log, the warning icons and the building picture, and the tap that brings the camera to
// the first building with the shortage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/messages.hpp"

using namespace gridmere;
using Phase = engine::TouchEvent::Phase;

namespace {

struct Messages : ::testing::Test {
    engine::Runtime& rt = engine::runtime();

    void SetUp() override {
        testsupport::resetGame();
        ASSERT_GT(assetsManager.init(), 0);
        createLayerStack(rt.stage());
        setCameraZoom(0.8);
        masterDisplayGroup->setPosition(originX + W / 2, originY + H / 2);
        buildings.setBuilt(true);
        gameStats.dayOrNight = "day";
    }
    void TearDown() override { testsupport::resetGame(); }

    static std::vector<std::string> logged() {
        std::vector<std::string> texts;
        for (const auto& e : gameStats.messageLog) texts.push_back(e.message);
        return texts;
    }
    static std::string shown() {
        const MessageBanner* b = messageBanner();
        return b && b->text ? b->text.text->text() : "";
    }
    // Whether the banner's icon is the named picture of the UI sheets.
    static bool iconIs(const std::string& name) {
        const MessageBanner* b = messageBanner();
        auto img = b ? std::dynamic_pointer_cast<engine::Image>(b->icon) : nullptr;
        return img && img->sheet() && img->frame() == img->sheet()->frameIndex(name);
    }
    void tapBanner() {
        const double x = originX + centreX, y = originY + H - 100;
        rt.input().touch(Phase::Began, x, y);
        rt.input().touch(Phase::Ended, x, y);
    }
    // Whether the camera has the tile at the screen centre (centreOn would not move it).
    static bool centredOn(int x, int y) {
        const engine::Group& cam = *masterDisplayGroup;
        return !centreOnShift(x, y, 0, false, cam.x(), cam.y(), cam.xScale(), originX + centreX,
                              originY + centreY)
                    .moves;
    }
};

TEST_F(Messages, ANewMessageReplacesTheFadingOneAtFullOpacityAndTheOldFadeLeavesItAlone) {
    addMessage("first", "", "", {1, 1, 1, 1}, 3000);
    const MessageBanner* b = messageBanner();
    ASSERT_NE(b, nullptr);
    const engine::Group* dg = b->dg.get();
    EXPECT_EQ(dg->parent(), uiDisplayGroup.get());
    EXPECT_DOUBLE_EQ(dg->x(), originX + centreX);
    EXPECT_DOUBLE_EQ(dg->y(), originY + H - 100);
    rt.advance(3500);  // halfway through the fade
    EXPECT_LT(dg->alpha(), 0.9);

    addMessage("second", "", "", {1, 1, 1, 1}, 2000);
    ASSERT_EQ(messageBanner(), b);  // the same band, new content
    EXPECT_DOUBLE_EQ(dg->alpha(), 1);
    EXPECT_EQ(shown(), "second");
    EXPECT_EQ(dg->numChildren(), 4u);  // tap area, band, text and shadow
    rt.advance(1000);                  // the first fade would have ended here
    EXPECT_EQ(shown(), "second");
    EXPECT_DOUBLE_EQ(dg->alpha(), 1);
    rt.advance(1500);
    EXPECT_NEAR(dg->alpha(), 0.5, 0.05);
    rt.advance(600);
    EXPECT_EQ(messageBanner(), nullptr);
    EXPECT_EQ(uiDisplayGroup->numChildren(), 0u);
    EXPECT_EQ(logged(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Messages, AnEmptyTextChangesNothingAndTextsWithAnEllipsisAreShownButNotLogged) {
    addMessage("", "", "", {1, 1, 1, 1}, 2000);
    EXPECT_EQ(messageBanner(), nullptr);
    EXPECT_TRUE(logged().empty());

    addMessage("calculating, please wait...", "", "", {1, 1, 1, 1}, 2000);
    EXPECT_EQ(shown(), "calculating, please wait...");
    EXPECT_TRUE(logged().empty());

    // Without the city scene a message is only logged.
    resetMessageBanner();
    resetLayerStack();
    addMessage("no scene", "", "nopower", {1, 1, 1, 1}, 2000);
    EXPECT_EQ(messageBanner(), nullptr);
    EXPECT_EQ(logged(), std::vector<std::string>{"no scene"});
}

TEST_F(Messages, ATapOnAShortageCentresOnItsFirstBuildingColumnByColumnAndOtherKindsIgnoreTaps) {
    buildings[7][1].needsRoad = true;  // a later column, lower row
    buildings[5][9].needsRoad = true;  // the first column holding one, but not its lowest y
    buildings[5][3].onRoad = true;     // on a road tile that is no road: also "noroad"
    buildings[4][2].needsRoad = true;  // has its road: no shortage
    buildings[4][2].hasRoad = true;
    buildings[9][9].needsPower = true;

    addMessage("there are buildings that need roads", "", "noroad", {1, 1, 1, 1}, 5000);
    EXPECT_TRUE(iconIs("popupnoroad"));
    EXPECT_FALSE(centredOn(5, 3));
    tapBanner();
    EXPECT_DOUBLE_EQ(masterDisplayGroup->xScale(), 1.1);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->yScale(), 1.1 * 0.9);
    EXPECT_TRUE(centredOn(5, 3));

    // A later message without a kind, or of happiness, takes no tap.
    const auto still = [&](const std::function<void()>& say) {
        masterDisplayGroup->setPosition(originX + W / 2, originY + H / 2);
        say();
        tapBanner();
        EXPECT_DOUBLE_EQ(masterDisplayGroup->x(), originX + W / 2);
        EXPECT_DOUBLE_EQ(masterDisplayGroup->y(), originY + H / 2);
    };
    still([] { addMessage("all is well", "", "", {1, 1, 1, 1}, 5000); });
    EXPECT_EQ(messageBanner()->icon, nullptr);
    still([] { addMessage("the city is unhappy", "", "happiness", {1, 1, 1, 1}, 5000); });
    EXPECT_TRUE(iconIs("happiness"));
    // A shortage nobody suffers from finds nothing.
    still([] { addMessage("no trash", "", "notrash", {1, 1, 1, 1}, 5000); });

    addMessage("no power", "", "nopower", {1, 1, 1, 1}, 5000);
    tapBanner();
    EXPECT_TRUE(centredOn(9, 9));
}

TEST_F(Messages, ABuildingPictureReplacesTheWarningIconAndTheKindStillTakesTaps) {
    buildings[3][4].needsWater = true;
    addMessage("your new building", "a1", "nowater", {1, 1, 1, 1}, 5000);
    const MessageBanner* b = messageBanner();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->icon, nullptr);
    EXPECT_FALSE(iconIs("popupnowater"));
    const PngInfo info = getPngInfo("a1");
    EXPECT_DOUBLE_EQ(b->icon->x(), -W / 2 + 70);
    EXPECT_DOUBLE_EQ(b->icon->xScale(), 90 / info.width);
    EXPECT_DOUBLE_EQ(b->icon->yScale(), 90 / info.width * 0.9);
    ASSERT_TRUE(b->plus);
    EXPECT_EQ(b->plus.text->text(), "+");
    EXPECT_EQ(b->dg->numChildren(), 7u);  // tap area, band, picture, "+" and shadow, text and shadow
    tapBanner();
    EXPECT_TRUE(centredOn(3, 4));

    // A picture that cannot be read: neither picture nor "+", the message still shows.
    addMessage("a building without a picture", "nosuchbuilding", "", {1, 1, 1, 1}, 5000);
    EXPECT_EQ(b->icon, nullptr);
    EXPECT_FALSE(b->plus);
    EXPECT_EQ(shown(), "a building without a picture");
    EXPECT_EQ(b->dg->numChildren(), 4u);
}

TEST(ShortageKinds, EachKindNamesTheTilesThatLackIt) {
    struct Case {
        const char* kind;
        std::function<void(MapTile&)> set;
        bool lacks;
    };
    const std::vector<Case> cases = {
        {"noroad", [](MapTile& t) { t.needsRoad = true; }, true},
        {"noroad", [](MapTile& t) { t.onRoad = t.isOnRoad = true; }, false},
        {"norail", [](MapTile& t) { t.needsRailway = true; }, true},
        {"norail", [](MapTile& t) { t.needsRailway = t.hasRailway = true; }, false},
        {"nopower", [](MapTile& t) { t.needsPower = true; }, true},
        {"nowater", [](MapTile& t) { t.nextToWater = true; }, true},
        {"nowater", [](MapTile& t) { t.onWater = true; }, true},
        {"nowater", [](MapTile& t) { t.onWater = t.isOnWater = true; }, false},
        {"nowater", [](MapTile& t) { t.needsWater = t.hasWater = true; }, false},
        {"nofood", [](MapTile& t) { t.needsFood = true; }, true},
        {"notrash", [](MapTile& t) { t.needsTrash = true; }, true},
        {"notrash", [](MapTile& t) { t.needsTrash = t.hasTrash = true; }, false},
        {"happiness", [](MapTile& t) { t.needsPower = true; }, false},
    };
    for (const Case& c : cases) {
        MapTile t;
        c.set(t);
        EXPECT_EQ(tileHasShortage(t, c.kind), c.lacks) << c.kind;
    }
}

}  // namespace
