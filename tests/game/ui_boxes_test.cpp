// Shared texts, floating texts, fireworks, the message and yes/no boxes, the help and rating dialogs.
#include "engine/device.hpp"
#include "engine/reviewprompt.hpp"
#include "model/mapseams.hpp"
#include "ports/compositionroot.hpp"
#include "support/game/portdoubles.hpp"
#include "ui_fixture.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
// Adds two recorders to the UI fixture: one for the sounds played and one for the addresses
// opened, so no test makes a noise or leaves the program.
struct BoxTest : UiTest {
    RecordingAudio* audio = nullptr;
    std::vector<std::string> urls;
    void SetUp() override {
        UiTest::SetUp();
        auto a = std::make_unique<RecordingAudio>();
        // Ownership moves to sfx on the next line. This plain pointer is kept for reading the
        // recorded plays and is valid as long as sfx holds the recorder.
        audio = a.get();
        sfx.setAudio(std::move(a));
        sfx.init();
        engine::device::setUrlOpener([this](const std::string& u) { urls.push_back(u); });
    }
    void TearDown() override {
        // The opener captured this fixture. Left in place, it would write to a destroyed object
        // when a later test opened an address.
        engine::device::setUrlOpener(nullptr);
        UiTest::TearDown();
    }
    engine::DisplayPtr stage() { return rt.stagePtr(); }
};
}  // namespace

TEST_F(BoxTest, AddTextShadowAndPlacement) {
    auto g = engine::display::newGroup(&rt.stage());
    auto black = addText(g.get(), 100, 50, std::string("hi"), 20, {0, 0, 0, 1}, 200, "left");
    // Black text gets a light grey shadow, where the red text further down gets a black one.
    EXPECT_FLOAT_EQ(black.shadow->fillColor().r, 0.8f);
    EXPECT_DOUBLE_EQ(black.shadow->x(), 200);  // the box starts at x
    // A box 200 wide starting at x = 100 has its centre at 200. The shadow sits there and the text
    // one unit up and to the left, at (199, 49).
    EXPECT_DOUBLE_EQ(black.text->x(), 199);
    EXPECT_DOUBLE_EQ(black.text->y(), 49);
    auto red = addText(g.get(), 0, 0, std::string("hi"), 20, {1, 0, 0, 0.5f}, 500, "center", "top");
    EXPECT_FLOAT_EQ(red.shadow->fillColor().r, 0);
    // The shadow takes over the text's opacity.
    EXPECT_FLOAT_EQ(red.shadow->fillColor().a, 0.5f);
    EXPECT_DOUBLE_EQ(red.text->anchorY(), 0);
    EXPECT_EQ(addText(g.get(), 0, 0, 5.0, 20).text->text(), "5");
    const auto before = g->numChildren();
    // With no text or no parent the result tests as false and nothing is added to the group.
    EXPECT_FALSE(addText(g.get(), 0, 0, std::nullopt, 20));
    EXPECT_FALSE(addText(nullptr, 0, 0, std::string("x"), 20));
    EXPECT_EQ(g->numChildren(), before);
}

TEST_F(BoxTest, FloatingTextSizeAndLife) {
    // The size goes down as the zoom goes up.
    EXPECT_DOUBLE_EQ(floatingTextSize(0.5), 22);
    EXPECT_DOUBLE_EQ(floatingTextSize(2), 12);
    auto layer = engine::display::newGroup(&rt.stage());
    testsupport::FakeCityView view;
    auto bound = testsupport::bindPort(view);
    view.layer = layer.get();
    animateText(0, 0, "+$5");
    ASSERT_EQ(layer->numChildren(), 1u);
    EXPECT_DOUBLE_EQ(layer->child(0)->x(), 0);  // from the layer's origin
    animateText(3, 4, "later", 500);
    // The second text is delayed by 500 ms, so it is not there yet. At 600 ms both are shown; at
    // 2700 ms both are gone, so a text lasts no more than 2200 ms.
    EXPECT_EQ(layer->numChildren(), 1u);
    advance(600);
    EXPECT_EQ(layer->numChildren(), 2u);
    advance(2100);
    EXPECT_EQ(layer->numChildren(), 0u);
}

TEST_F(BoxTest, FireworksNeedTheTutorialOverAndFifteenFps) {
    auto fireworkPlays = [&] {
        int n = 0;
        // The comparison counts as 0 or 1, so this adds up the firework sounds.
        for (const auto& p : audio->plays) n += audio->pathOf(p.handle) == "audio/firework.mp3";
        return n;
    };
    // Each of the first two calls meets one reason to refuse: the tutorial, then 14 frames a
    // second. Waiting 2000 ms is longer than the 1300 ms in which the accepted show below makes
    // its sounds.
    gameStats.firstLoad = 1;
    addFireworks(5);
    gameStats.firstLoad = 0;
    gameStats.avgFPS = 14;
    addFireworks(5);
    advance(2000);
    EXPECT_EQ(fireworkPlays(), 0);
    gameStats.avgFPS = 30;
    addFireworks(5);
    advance(1300);
    EXPECT_EQ(fireworkPlays(), 2);  // bursts 2 and 4
}

TEST_F(BoxTest, MessageBoxClosesOnceAfterItsFade) {
    int closed = 0;
    auto box = msgbox("saved", "your city is saved", [&] { ++closed; });
    advance(300);
    auto close = findButton(box, "CLOSE");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text->text(), "CLOSE");
    tapOn(*close);
    // Short enough for the fade to be running still, so the second press hits a button that is
    // there but must not count again.
    advance(60);
    tapOn(*close);  // the second press within the fade
    EXPECT_EQ(closed, 0);
    advance(300);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(box->isRemoved());
}

TEST_F(BoxTest, BoxesTakeEveryTouchBelowThem) {
    int below = 0;
    auto under = engine::display::newRect(&rt.stage(), 480, 270, 960, 540);
    // Covers the whole 960 by 540 stage and is made before the box, so it lies below it and would
    // catch whatever the box let through.
    under->addTouchListener([&](engine::TouchEvent&) { return ++below, true; });
    msgbox("a", "b");
    advance(300);
    // The corner is tried as well as the middle, since touches beside the box must be held back
    // too.
    tapAt(5, 5);
    tapAt(480, 270);
    EXPECT_EQ(below, 0);
}

TEST_F(BoxTest, YesNoAnswersOnce250msAfterThePress) {
    std::vector<std::pair<std::string, double>> answers;
    auto box = yesNoBox("delete?", "really delete", [&](const std::string& a, bool) {
        answers.push_back({a, rt.now()});
    });
    advance(300);
    auto yes = findButton(box, "YES");
    ASSERT_TRUE(yes);
    const double pressed = rt.now();
    tapOn(*yes);
    // Pressed before any time has passed, so the box is still up. The first press has settled the
    // answer and this one must not add or change any.
    tapOn(*findButton(box, "NO"));
    advance(200);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(box->isRemoved());  // gone before the answer
    advance(100);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, "YES");
    // The answer comes between the checks at 200 and 300 ms. The margin of 34 ms is about two
    // frames at 60 a second.
    EXPECT_NEAR(answers[0].second - pressed, 250, 34);
    advance(1000);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(BoxTest, YesNoCloseIconAndRememberToggle) {
    std::vector<std::pair<std::string, bool>> got;
    auto cb = [&](const std::string& a, bool r) { got.push_back({a, r}); };
    // The last argument adds the remember toggle, whose state reaches the callback as the second
    // value.
    auto box = yesNoBox("t", "x", cb, true);
    advance(300);
    tapOn(*findNamed(box, "remember"));
    tapOn(*findButton(box, "YES"));
    advance(400);
    auto twice = yesNoBox("t", "x", cb, true);
    advance(300);
    auto label = findText(twice, "remember my choice and don't show this again");
    ASSERT_TRUE(label);
    tapOn(*label);
    // Pressing the label works like pressing the toggle, so twice brings it back to off.
    tapOn(*label);
    tapOn(*findButton(twice, "NO"));
    advance(400);
    auto icon = yesNoBox("t", "x", cb);
    advance(300);
    // The close icon answers NO, so the caller hears back however the box is closed.
    tapOn(*findNamed(icon, "close"));
    advance(400);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"YES", true}, {"NO", false}, {"NO", false}}));
}

TEST_F(BoxTest, HelpDialogLinksAndMail) {
    contactSupport(false);
    ASSERT_EQ(urls.size(), 1u);
    // rfind() with position 0 looks only at the start, so this asks whether the address begins
    // with mailto:.
    EXPECT_EQ(urls[0].rfind("mailto:", 0), 0u);
    urls.clear();
    auto box = contactSupport();
    advance(300);
    tapOn(*findNamed(box, "buttonviewquestion"));
    tapOn(*findNamed(box, "buttonviewinformation"));
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("/games/gridmere2/FAQ.htm"), std::string::npos);
    EXPECT_NE(urls[1].find("/games/gridmere2/help.htm"), std::string::npos);
    EXPECT_FALSE(box->isRemoved());
    tapOn(*findNamed(box, "close"));
    advance(300);
    EXPECT_TRUE(box->isRemoved());
    EXPECT_EQ(urls.size(), 2u);  // no mail from the close icon
}

TEST_F(BoxTest, RatingStarsAndClosing) {
    // The count is not reset for this test, so only the difference from here on is compared.
    const int promptsBefore = engine::reviewprompt::timesShown();
    auto prompts = [promptsBefore] { return engine::reviewprompt::timesShown() - promptsBefore; };
    auto box = rateAppBox();
    advance(300);
    auto yes = std::static_pointer_cast<UiButton>(findButton(box, "YES"));
    // YES cannot be used until a star has been chosen.
    EXPECT_FALSE(yes->isActive);
    tapOn(*findNamed(box, "star3"));
    tapOn(*findNamed(box, "star2"));
    // The last star pressed counts: 3, then 2, leaves 2.
    EXPECT_EQ(gameStats.appRatedValue, 2);
    EXPECT_TRUE(yes->isActive);
    advance(300);
    tapOn(*yes);
    EXPECT_EQ(prompts(), 0);  // 1 to 4 stars send nothing
    // Any answered rating is marked as done, whether or not a prompt was shown. It is cleared
    // below so that the second box has to set it again.
    EXPECT_EQ(gameStats.appRated, 1);

    gameStats.appRated = 0;
    auto five = rateAppBox();
    advance(300);
    tapOn(*findNamed(five, "star5"));
    advance(300);
    tapOn(*findButton(five, "YES"));
    EXPECT_EQ(prompts(), 1);
    // Closes the prompt if this platform has one open, so it does not stay up for later tests.
    if (engine::reviewprompt::isShowing())
        engine::reviewprompt::choose(engine::reviewprompt::Outcome::NotNow);
    EXPECT_EQ(gameStats.appRated, 1);
}

TEST_F(BoxTest, RatingCloseIconKeepsTheValueAndFeedbackMail) {
    gameStats.appRatedValue = 4;
    auto box = rateAppBox();
    advance(300);
    tapOn(*findNamed(box, "close"));
    // Closing with the icon still marks the game as rated but leaves the earlier value of 4 alone.
    EXPECT_EQ(gameStats.appRated, 1);
    EXPECT_EQ(gameStats.appRatedValue, 4);

    auto fb = rateAppBox();
    advance(300);
    // NO does not close the box but moves it on to a second question, so the next YES or NO
    // pressed in it answers that one.
    tapOn(*findButton(fb, "NO"));
    advance(300);
    EXPECT_TRUE(findText(
        fb, "your opinion is important to us.\n\nwould you like to tell us what could be improved?"));
    tapOn(*findButton(fb, "YES"));
    ASSERT_EQ(urls.size(), 1u);
    // The mail's subject is percent-encoded, with %20 for the space.
    EXPECT_NE(urls[0].find("my%20suggestions"), std::string::npos);

    auto no = rateAppBox();
    advance(300);
    tapOn(*findButton(no, "NO"));
    advance(300);
    tapOn(*findButton(no, "NO"));
    advance(300);
    EXPECT_TRUE(no->isRemoved());
    // Still the one mail from the box before: a second NO closes the box without sending any.
    EXPECT_EQ(urls.size(), 1u);
}

TEST_F(BoxTest, FloatingTextsTakeTheZoomOfTheMapGroup) {
    // The one zoom is the map group's scale, with or without the city view bound.
    masterDisplayGroup = engine::display::newGroup(&rt.stage());
    masterDisplayGroup->setScale(0.5, 0.5);
    EXPECT_DOUBLE_EQ(cityView().zoom(), 0.5);
    animateText(0, 0, "+$5");
    // No city view is bound here, so the text goes into a group on the stage, found as its last
    // child because it was added last.
    const auto* group =
        static_cast<const engine::Group*>(rt.stage().child(rt.stage().numChildren() - 1).get());
    ASSERT_GT(group->numChildren(), 0u);
    const auto* text = dynamic_cast<const engine::Text*>(group->child(group->numChildren() - 1).get());
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->fontSize(), floatingTextSize(0.5));
    // This is a global, so leaving it set would carry the 0.5 zoom into later tests.
    masterDisplayGroup.reset();
}
