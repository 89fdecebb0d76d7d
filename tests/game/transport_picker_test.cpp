// The transport picker overlay: each card hands its tool back to the city scene, closing hands back
// nothing, the night pictures, and the first-run tutorial's road-only cards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "app/startup.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "scenes/transportpicker.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

// The objects under `o` that carry a record of type R (with R void, every object).
template <class R>
void collect(engine::DisplayObject& o, std::vector<engine::DisplayObject*>& out) {
    // Decided at compile time, so findComponent<void>() is not instantiated. An object is added
    // before its children and the children in their order, which is what lets callers match
    // results to cards by index.
    if constexpr (std::is_void_v<R>)
        out.push_back(&o);
    else if (o.findComponent<R>())
        out.push_back(&o);
    if (auto* g = dynamic_cast<engine::Group*>(&o))
        for (const auto& c : g->children()) collect<R>(*c, out);
}

// Opens the real picker over an empty scene registered as "level", so no city has to be built.
// Each test calls show(), acts on the overlay's objects directly, and reads what was handed back
// from gameStats.
struct Picker : ::testing::Test {
    void SetUp() override {
        testsupport::resetGame();
        engine::runtime().reset();
        sceneManager.reset();
        initConstants();
        registerGameScenes();
        sceneManager.registerModule("level", [] { return std::make_shared<Scene>(); });
        ASSERT_TRUE(sceneManager.gotoScene("level"));
        engine::runtime().advance(100);
        // The tutorial counts as over by default; while firstLoad is 1, only the road cards
        // respond.
        gameStats.firstLoad = 0;
    }
    void TearDown() override {
        sceneManager.reset();
        engine::runtime().reset();
        testsupport::resetGame();
    }
    template <class R>
    static std::vector<engine::DisplayObject*> marked() {
        // Stays empty when no overlay is shown. The pointers belong to the overlay now open, so
        // they must be collected again after each show().
        std::vector<engine::DisplayObject*> out;
        if (const ScenePtr& o = sceneManager.shownOverlay()) collect<R>(*o->view, out);
        return out;
    }
    static void show() {
        clearHandBack();  // the city scene's part when an overlay begins over it
        // A failed ASSERT here leaves show() but not the test that called it.
        ASSERT_TRUE(sceneManager.showOverlay("addroad"));
        engine::runtime().advance(200);
    }
    // Sends the tap straight to the object, without coordinates or hit testing. The cards listen
    // for taps, while the close icon is sent a touch instead.
    static void tap(engine::DisplayObject& o) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        e.numTaps = 1;
        o.dispatchTap(e);
    }
    // Reads the handed-back data, which must hold a value. Data that is not a string gives "", so
    // nothing handed back and an empty string look the same.
    static std::string resultData() {
        const auto& d = *gameStats.overlayEndedResultData;
        return d.is_string() ? d.get<std::string>() : "";
    }
};

TEST_F(Picker, EachCardHandsItsToolBack) {
    // In the order the cards are drawn, since card i is expected to return ids[i].
    const std::vector<std::string> ids = {"road2",    "road",          "roadUpgrade27", "roadTunnel",
                                          "overpass", "path",          "path2",         "pathUpgrade27",
                                          "railway",  "railwayTunnel", "subway"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        show();
        // The scene calls itself "addRoad" although it is opened as "addroad"; the difference in
        // case matters.
        EXPECT_EQ(sceneManager.activeScene.value_or(""), "addRoad");
        auto cards = marked<TransportCardHit>();
        ASSERT_EQ(cards.size(), ids.size());
        tap(*cards[i]);
        EXPECT_EQ(gameStats.overlayEndedResult, "addRoad");
        EXPECT_EQ(resultData(), ids[i]);
        EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
        // Gives the closed overlay time to finish before the next round opens it again.
        engine::runtime().advance(1200);
    }
}

TEST_F(Picker, ClosingHandsBackNothing) {
    show();
    engine::DisplayObject* close = nullptr;
    std::vector<engine::DisplayObject*> all;
    collect<void>(*sceneManager.shownOverlay()->view, all);
    for (auto* o : all)
        if (o->name() == "close") close = o;
    ASSERT_NE(close, nullptr);
    engine::TouchEvent e;
    e.phase = engine::TouchEvent::Phase::Ended;
    close->dispatchTouch(e);
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_EQ(resultData(), "");
    // The result is already empty after show(), so this is the check that proves the touch was
    // taken.
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
}

TEST_F(Picker, ByNightEveryCardShowsItsNightPicture) {
    // Set before show(), so that the cards are built by night.
    gameStats.isNight = true;
    show();
    const auto pictures = marked<TransportCardPicture>();
    ASSERT_EQ(pictures.size(), transportCards.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i]->findComponent<TransportCardPicture>()->path,
                  "images/assets/addroad/" + std::string(transportCards[i].picture) + "night.png");
}

TEST_F(Picker, TheFirstRunTutorialOffersOnlyTheRoadCards) {
    gameStats.firstLoad = 1;
    for (std::size_t i = 0; i < transportCards.size(); ++i) {
        SCOPED_TRACE(std::string(transportCards[i].toolId));
        show();
        tap(*marked<TransportCardHit>()[i]);
        const bool road = i < 2;
        // show() cleared the result for this round, so a refused card cannot pass on an "addRoad"
        // left by an earlier one.
        EXPECT_EQ(gameStats.overlayEndedResult, road ? "addRoad" : "");
        EXPECT_EQ(sceneManager.shownOverlay() != nullptr, !road);
        // A refused card leaves the overlay open, and it has to be closed by hand before the next
        // show().
        if (!road) sceneManager.hideOverlay();
        engine::runtime().advance(1200);
    }
}

}  // namespace
