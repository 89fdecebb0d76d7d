// The HUD's count badges and save icons, the version notices and the screenshots: the dialog and
// what the picture leaves out.
#include <filesystem>

#include "app/startup.hpp"
#include "engine/capture.hpp"
#include "engine/device.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/catalogue_codes.hpp"
#include "model/config.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/notices.hpp"
#include "scenes/screenshot.hpp"
#include "support/game/portdoubles.hpp"
#include "ui_fixture.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Searches depth first, testing an object before its children, and returns the first exact match.
// A null root gives null, so a dialog that isn't open can be passed in directly. Objects that
// aren't groups end the recursion, and visibility plays no part: a hidden object is found too.
engine::DisplayPtr findNamed(const engine::DisplayPtr& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name() == name) return o;
    if (auto* g = dynamic_cast<engine::Group*>(o.get()))
        for (const auto& c : g->children())
            if (auto f = findNamed(c, name)) return f;
    return nullptr;
}

// Sets up a loaded city on the player's own map with the tutorial over. The HUD is created last,
// once the layers and the city's figures are in place. Level 5 is the level at which "u5" and
// "u5h" of the test catalogue unlock, so the expected badge counts depend on it.
struct SceneBadges : uitest::UiTest {
    engine::GroupPtr view;
    CityHudModule hudModule;
    void SetUp() override {
        UiTest::SetUp();
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        gameStats.firstLoad = 0;
        gameStats.canOnFrame = true;
        gameStats.myMap = true;
        gameStats.level = 5;
        createHud();
    }
    void tapNamed(const engine::DisplayPtr& root, const std::string& name) {
        auto o = findNamed(root, name);
        // A failed ASSERT leaves only this helper, not the test that called it. The name is
        // printed so that the missing object can be told from the output.
        ASSERT_TRUE(o) << name;
        tapOn(*o);
    }
    static std::string badgeText(const HudBadge& b) { return b.text->text(); }
};

// "n" new in this version, "u5" unlocked at level 5, "u5h" the same but not listed, "u4" of an
// earlier level.
constexpr const char* badgeCatalogue = R"json([
  {"name": "n1", "displayName": "new tower", "type": "residential", "width": 60, "height": 30, "unlock": 2,
   "new": true},
  {"name": "n2", "displayName": "new shop", "type": "commercial", "width": 60, "height": 30, "unlock": 3,
   "new": true},
  {"name": "u5", "displayName": "level five park", "type": "decoration", "width": 60, "height": 30, "unlock": 5},
  {"name": "u5h", "displayName": "hidden", "type": "decoration", "width": 60, "height": 30, "unlock": 5,
   "display": false},
  {"name": "u4", "displayName": "older park", "type": "decoration", "width": 60, "height": 30, "unlock": 4}
])json";

}  // namespace

TEST_F(SceneBadges, NewBuildingsCountTheNewOnesAfterAnUpdateAndTheLevelsOwnNotYetBuilt) {
    ASSERT_TRUE(loadBuildingCatalogueText(badgeCatalogue).ok);
    // Without an update only "u5" counts, which gives 1. After an update "n1" and "n2" join it for
    // 3, and then each one placed or stored takes one off: 2, 1, 0. "u5h" and "u4" count in no
    // case.
    struct Case {
        bool updated;
        bool n1Placed, n2Stored, u5Placed;
        int expected;
    };
    for (const Case c : {Case{false, false, false, false, 1}, Case{true, false, false, false, 3},
                         Case{true, true, false, false, 2}, Case{true, true, true, false, 1},
                         Case{true, true, true, true, 0}}) {
        SCOPED_TRACE(c.expected);
        // A recorded version below the running build is what makes the city count as updated. With
        // equal numbers the entries marked new are left out.
        gameStats.currentVersion = runningBuildNumber() - (c.updated ? 1 : 0);
        // The placed buildings and the warehouse are shared globals, so each case has to empty
        // them or it would inherit the buildings of the one before.
        buildingsPlaced.clear();
        warehouse = Warehouse{};
        if (c.n1Placed) buildingsPlaced["n1"] = 1;
        if (c.n2Stored) warehouse.addBuildingToWarehouse("n2", 1);
        if (c.u5Placed) buildingsPlaced["u5"] = 2;
        EXPECT_EQ(newBuildingsCount(), c.expected);
    }
}

TEST_F(SceneBadges, NewBuildingsBadgeFadesWithItsCountAndStaysPutAtLevelOneOrInTheTutorial) {
    ASSERT_TRUE(loadBuildingCatalogueText(badgeCatalogue).ok);
    // Equal versions keep "n1" and "n2" out, so the badge starts at 1 for "u5" alone.
    gameStats.currentVersion = runningBuildNumber();
    const HudBadge& badge = hud.newBuildingsBadge;
    hudModule.refreshNewBuildingsBadge();
    advance(600);
    EXPECT_EQ(badgeText(badge), "1");
    EXPECT_DOUBLE_EQ(badge.group->alpha(), 1);

    // The true count is now 0, but the badge must go on showing its old 1. That stale figure is
    // what shows that the refresh left it alone instead of counting again.
    buildingsPlaced["u5"] = 1;
    // One pair has level 1 with the tutorial over, the other level 5 with the tutorial running, so
    // each condition is shown to be enough by itself.
    for (auto [level, firstLoad] : {std::pair{1, 0}, std::pair{5, 1}}) {
        gameStats.level = level;
        gameStats.firstLoad = firstLoad;
        hudModule.refreshNewBuildingsBadge();
        advance(600);
        EXPECT_EQ(badgeText(badge), "1");
        EXPECT_DOUBLE_EQ(badge.group->alpha(), 1);
    }
    // With both conditions lifted, the same refresh takes up the change it had passed over, and
    // the badge fades out at 0.
    gameStats.level = 5;
    gameStats.firstLoad = 0;
    hudModule.refreshNewBuildingsBadge();
    advance(600);
    EXPECT_EQ(badgeText(badge), "0");
    EXPECT_DOUBLE_EQ(badge.group->alpha(), 0);
}

TEST_F(SceneBadges, NewVisitsAddUpWhileShownAndZeroHidesTheBadge) {
    const HudBadge& badge = hud.newVisitsBadge;
    hudModule.show_NewVisits(3);
    advance(600);
    // The 2 is added to the 3 still on show. The text changes at once, while the alpha needs time
    // to pass before it can be checked.
    hudModule.show_NewVisits(2);
    EXPECT_EQ(badgeText(badge), "5");
    hudModule.show_NewVisits(0);
    advance(600);
    EXPECT_DOUBLE_EQ(badge.group->alpha(), 0);
    // Hiding the badge also ends its sum: the next visits start afresh at 4, not at 9.
    hudModule.show_NewVisits(4);
    advance(600);
    EXPECT_EQ(badgeText(badge), "4");
    EXPECT_DOUBLE_EQ(badge.group->alpha(), 1);
}

TEST_F(SceneBadges, SaveIconsShowTheLocalSaveThenTheUploadAndGoTogether) {
    // The same call means different things depending on what is showing: the first one brings up
    // the local icon, a second one the upload icon. A false hides both and returns to the first
    // step. The alphas change without any time passing.
    hudModule.show_saveIcon(true);
    EXPECT_DOUBLE_EQ(hud.saveIcon->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(hud.saveInternetIcon->alpha(), 0);
    hudModule.show_saveIcon(true);
    EXPECT_DOUBLE_EQ(hud.saveInternetIcon->alpha(), 0.75);
    hudModule.show_saveIcon(false);
    EXPECT_DOUBLE_EQ(hud.saveIcon->alpha(), 0);
    EXPECT_DOUBLE_EQ(hud.saveInternetIcon->alpha(), 0);
    hudModule.show_saveIcon(true);  // the next save starts with the first icon again
    EXPECT_DOUBLE_EQ(hud.saveIcon->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(hud.saveInternetIcon->alpha(), 0);
}

TEST_F(SceneBadges, UpdateNoticeWaitsForTheMapShowsOnceAndYesOpensWhatsNew) {
    std::vector<std::string> opened;
    engine::device::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    websiteAddress = "https://maker.example";
    // A difference of a hundredth is already enough for the record to count as older than the
    // running build.
    gameStats.currentVersion = runningBuildNumber() - 0.01;
    gameStats.loaded = false;
    // This single call has to outlast the wait. Nothing appears in the 2000 ms without a map, and
    // once the map is loaded the notice comes up without being asked for again.
    showGameUpdated();
    advance(2000);
    EXPECT_FALSE(versionNotice()) << "no notice before a map is loaded";
    gameStats.loaded = true;
    advance(600);
    ASSERT_TRUE(versionNotice());
    EXPECT_TRUE(gameStats.shownUpgradeMessage);
    // Kept so that the second call can be checked by identity: a notice built anew would be a
    // different object even if it looked the same.
    auto first = versionNotice();
    showGameUpdated();
    EXPECT_EQ(versionNotice(), first) << "once per run";
    tapNamed(versionNotice(), "YES");
    tapNamed(versionNotice(), "NO");  // the second press finds it ending
    advance(250);
    EXPECT_FALSE(versionNotice());
    // The notice has to be taken out of the popup layer, not merely faded to nothing.
    EXPECT_EQ(popupDisplayGroup->numChildren(), 0);
    EXPECT_TRUE(opened.empty());
    // The page opens only after the notice has gone: not yet 250 ms after the tap, but by 800 ms.
    // The list must hold exactly one address, so a second opening would fail too.
    advance(550);
    EXPECT_EQ(opened, std::vector<std::string>{"https://maker.example/games/gridmere2/whatsnew.htm"});
    // The opener holds a reference to the local list, so it has to be removed before the test
    // returns.
    engine::device::setUrlOpener(nullptr);
    websiteAddress.clear();
}

TEST_F(SceneBadges, NoticesOfTheSameBuildAndTheirCloseIcons) {
    gameStats.loaded = true;
    gameStats.currentVersion = runningBuildNumber();
    showGameUpdated();
    EXPECT_FALSE(versionNotice()) << "a record of the running build";

    // The refused call above must not use up the one showing per run, or this notice would not
    // appear.
    gameStats.currentVersion = runningBuildNumber() - 1;
    showGameUpdated();
    advance(300);
    tapNamed(versionNotice(), "close");
    advance(250);
    EXPECT_FALSE(versionNotice());

    // The old-version notice fades in 500 ms after the city is loaded.
    showOldVersion();
    // The notice exists before it can be seen: at 450 ms it is there with alpha 0, and by 750 ms
    // it is fully shown.
    advance(450);
    ASSERT_TRUE(versionNotice());
    EXPECT_DOUBLE_EQ(versionNotice()->alpha(), 0);
    advance(300);
    EXPECT_DOUBLE_EQ(versionNotice()->alpha(), 1);
    // Names are compared with their case, so "CLOSE" and "close" are two different objects. The
    // tap below uses the second.
    EXPECT_TRUE(findNamed(versionNotice(), "CLOSE"));
    tapNamed(versionNotice(), "close");
    advance(250);
    EXPECT_FALSE(versionNotice());
}

TEST_F(SceneBadges, ScreenshotDialogIgnoresTapsBesideItNoClosesYesTakesThePictureWithTheToggle) {
    std::vector<bool> taken;
    // Only the screenshot request is recorded; the other overrides are empty because the test
    // needs nothing from them. The list is reached through a pointer member, since a local struct
    // can't use the function's local variables.
    struct Recording final : CameraServices {
        std::vector<bool>* taken;
        void resizeDisplay() override {}
        void setAreaOfEffectAlpha() override {}
        void onZoomChanged() override {}
        void enablePeople() override {}
        void disablePeople() override {}
        void takeScreenshot(bool withClouds) override { taken->push_back(withClouds); }
        void removeScreenCapture() override {}
        void cancelMove() override {}
        void cancelAction() override {}
        void saveAndClose() override {}
    } recording;
    recording.taken = &taken;
    // Declared after the recording object, so it is destroyed first and the bound object outlives
    // it.
    auto bound = compositionRoot().cameraServices.bind(recording);

    showScreenshotDialog();
    advance(300);
    // No overlay may open while the question is up. Answering NO has to lift this again, which is
    // checked further down.
    EXPECT_FALSE(sceneManager.canOverlay);
    tapAt(originX + 10, originY + 10);
    advance(300);
    ASSERT_TRUE(screenshotDialog()) << "a tap beside it does not dismiss it";
    tapNamed(screenshotDialog(), "NO");
    advance(250);
    EXPECT_FALSE(screenshotDialog());
    EXPECT_TRUE(sceneManager.canOverlay);
    EXPECT_TRUE(taken.empty());

    showScreenshotDialog();
    advance(300);
    // The toggle starts off, so one tap makes the request carry true.
    tapNamed(screenshotDialog(), "cloudToggle");
    tapNamed(screenshotDialog(), "YES");
    // The dialog is still closing when YES is pressed again. The single entry expected below means
    // that the second press asks for no further picture.
    tapNamed(screenshotDialog(), "YES");
    advance(250);
    EXPECT_EQ(taken, std::vector<bool>{true});
}

TEST_F(SceneBadges, ThePictureLeavesOutTheHudAndInlandPadlocksAndCarriesTheWatermarkInReleaseRuns) {
    buildings.makeBorderRing();
    // These spots lie on both sides of the limit. A padlock stays in the picture when either
    // coordinate is near the edge, as with x 4, x 196 or y 4, and is hidden at (5, 100) and (195,
    // 195).
    const std::vector<std::pair<int, int>> spots{{4, 100}, {5, 100}, {195, 195}, {196, 50}, {100, 4}};
    for (auto [x, y] : spots) {
        MapTile& t = buildings[x][y];
        t.building = codes::padlock;
        // A group without a parent is enough here, because only its visibility flag is read.
        t.graphics().buildingGraphic = engine::display::newGroup(nullptr);
    }
    gameStats.cityName = "Riverside";
    const auto photos = dir / "Pictures";
    engine::device::setPhotoLibraryDirectory(photos);

    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        _debug = debug;
        // Holds the scene as it was at the moment of capture, since everything is put back before
        // the test can look. The HUD alpha, popup alpha and frame flag start at the opposite of
        // what is expected, and the padlock list starts empty, so a capture that never ran fails.
        struct Seen {
            std::vector<bool> padlocks;
            double hudAlpha = 1, popupAlpha = 1;
            bool canOnFrame = true, watermark = false;
        } seen;
        // Replaces the real capture. It refers to this round's local record, so it has to be
        // assigned again in each round.
        captureForScreenshot = [&](const std::filesystem::path& png) {
            for (auto [x, y] : spots)
                seen.padlocks.push_back(buildings[x][y].graphics().buildingGraphic->isVisible());
            seen.hudAlpha = uiDisplayGroup->alpha();
            seen.popupAlpha = popupDisplayGroup->alpha();
            seen.canOnFrame = gameStats.canOnFrame;
            seen.watermark = findNamed(rt.stage().shared_from_this(), "watermark") != nullptr;
            // A real file has to be written, since its presence in the library is checked at the
            // end. One pixel of four bytes will do.
            engine::Pixmap p;
            p.width = p.height = 1;
            p.pixels = {1, 2, 3, 255};
            return engine::writePng(png.string(), p);
        };
        // The space key while "take a screenshot?" is open: the question stays out of the picture.
        showScreenshotDialog();
        rt.advance(300);
        // Called directly while the question is open. The capture runs within the call, so its
        // findings can be read without advancing the clock.
        takeScreenshot(false);
        EXPECT_EQ(seen.padlocks, (std::vector<bool>{true, false, false, true, true}));
        EXPECT_DOUBLE_EQ(seen.hudAlpha, 0);
        EXPECT_DOUBLE_EQ(seen.popupAlpha, 0);
        // Taking the picture only hides the popup layer for a moment: the question is still open
        // and back at full alpha. NO then closes it, so that the next round can open its own.
        ASSERT_TRUE(screenshotDialog());
        EXPECT_DOUBLE_EQ(popupDisplayGroup->alpha(), 1);
        tapNamed(screenshotDialog(), "NO");
        rt.advance(300);
        EXPECT_FALSE(seen.canOnFrame);
        // The round without debug carries the watermark and the debug round doesn't; the other
        // checks are the same for both.
        EXPECT_EQ(seen.watermark, !debug);

        // Everything is back, and the picture is in the photo library.
        for (auto [x, y] : spots) EXPECT_TRUE(buildings[x][y].graphics().buildingGraphic->isVisible());
        EXPECT_DOUBLE_EQ(uiDisplayGroup->alpha(), 1);
        EXPECT_TRUE(gameStats.canOnFrame);
        EXPECT_FALSE(findNamed(rt.stage().shared_from_this(), "watermark"));
        // Asserted first, because the lines below dereference the result.
        ASSERT_TRUE(lastScreenshot());
        EXPECT_EQ(lastScreenshot()->parent_path(), photos);
        EXPECT_TRUE(std::filesystem::exists(*lastScreenshot()));
    }
}
