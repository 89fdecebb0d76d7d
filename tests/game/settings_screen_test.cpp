// The settings screen opened over a bare city scene: the weather switch in rain and in dry
// weather, the animation level's restart and its one warning, the reset dialog's result and its
// two ways out, the save on closing, the sign-in switches (with a sign-in that never answers),
// the rename and the language with its font.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "buildsettings.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "model/constants.hpp"
#include "online_fixture.hpp"
#include "scenes/settings/settings.hpp"
#include "scenes/weather.hpp"
#include "ui_fixture.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Makes no sound but notes the channel of each fade-out. The sound object takes ownership of this
// audio, so the notes go into a vector that belongs to the fixture, where the test can still read
// them.
struct RainAudio : SilentAudio {
    std::vector<int>* fades;
    explicit RainAudio(std::vector<int>* f) : fades(f) {}
    void fadeOut(int channel, double) override { fades->push_back(channel); }
};

// Supplies fake traffic, recorded fades and a loaded own city for the settings screen. The binding
// is declared after the fake it refers to, so it is destroyed first.
struct SettingsTest : onlinetest::OnlineTest {
    testsupport::FakeTraffic traffic;
    PortBinding trafficBound;
    std::vector<int> fades;

    void SetUp() override {
        OnlineTest::SetUp();
        engine::console::setEnabled(false);
        trafficBound = testsupport::bindPort(traffic);
        gameStats.language = "en";
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        gameStats.cityName = "old town";
        sfx.setAudio(std::make_unique<RainAudio>(&fades));
        sfx.init();
    }

    // The city scene is made only if it is not current yet, so a test can open the screen
    // repeatedly. The result is a plain pointer into an overlay held by the scene manager: after
    // close(), take a new one from here. It is null if the overlay is of another type.
    SettingsScreen* open() {
        if (sceneManager.getCurrentSceneName() != "level") {
            sceneManager.newScene("level");
            sceneManager.gotoScene("level");
        }
        registerGameScenes();
        EXPECT_TRUE(sceneManager.showOverlay("settings"));
        rt.advance(200);
        return dynamic_cast<SettingsScreen*>(sceneManager.shownOverlay().get());
    }
    // A key without a switch fails the test here and gives false. So an EXPECT_FALSE around this
    // call cannot pass unnoticed on a misspelt key.
    static bool switchOn(SettingsScreen* s, const std::string& key) {
        const SettingsSwitch* w = s->settingSwitch(key);
        EXPECT_TRUE(w) << key;
        return w && w->on;
    }
};

TEST_F(SettingsTest, WeatherOffStopsTheRainAtOnceAndAlwaysRemovesTheClouds) {
    for (const bool raining : {true, false}) {
        SCOPED_TRACE(raining ? "raining" : "dry");
        weatherDisplayGroup = engine::display::newGroup(&rt.stage());
        gameStats.weather = 1;
        // The counters live as long as the fixture, so they start again for each pass; otherwise
        // the rainy pass would add to the dry one.
        traffic.cloudsRemoved = 0;
        fades.clear();
        if (raining) weather::start("rain");
        SettingsScreen* s = open();
        ASSERT_TRUE(s);
        ASSERT_TRUE(switchOn(s, "weather"));

        s->flipSetting("weather");
        EXPECT_EQ(gameStats.weather, 0);
        EXPECT_FALSE(switchOn(s, "weather"));
        EXPECT_FALSE(gameStats.raining);
        // Only a running rain hides the weather group; in the dry pass it stays visible.
        EXPECT_EQ(weatherDisplayGroup->isVisible(), !raining);
        // Counts the rain channel alone, so fades on other channels do not matter: one in the
        // rainy pass, none in the dry one.
        EXPECT_EQ(std::count(fades.begin(), fades.end(), Sfx::rainChannel), raining ? 1 : 0);
        EXPECT_EQ(traffic.cloudsRemoved, 1);

        // On again: the clouds come back; rain waits for the next roll.
        const int added = traffic.clouds;
        s->flipSetting("weather");
        EXPECT_EQ(traffic.clouds, added + 1);
        EXPECT_FALSE(gameStats.raining);
        s->close();
        weather::reset();
    }
}

TEST_F(SettingsTest, AnimationLevelRestartsTheAnimationsAndWarnsOnceAnOpeningWhenTurnedOff) {
    gameStats.detail = 1;
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    // True if the cars were switched off and then on again. It compares the first entry of each
    // kind: "disableCars", "enableCars" passes, the reverse order does not. Since old entries stay
    // in the list, it must be cleared before a second restart can be checked.
    const auto restarted = [&] {
        const auto& sw = traffic.switches;
        const auto off = std::find(sw.begin(), sw.end(), "disableCars");
        const auto on = std::find(sw.begin(), sw.end(), "enableCars");
        return off != sw.end() && on != sw.end() && off < on;
    };

    s->chooseDetail(0);
    EXPECT_EQ(gameStats.detail, 0);
    EXPECT_TRUE(restarted());
    ASSERT_TRUE(s->warning());
    // Holding the group keeps it alive, so its address cannot be used again for a new one. The
    // later comparison therefore shows that no second warning was built.
    const engine::GroupPtr first = s->warning();
    EXPECT_TRUE(switchOn(s, "off"));
    EXPECT_FALSE(switchOn(s, "maximum"));

    // The chosen item again still restarts them, without a second warning.
    traffic.switches.clear();
    s->chooseDetail(0);
    EXPECT_TRUE(restarted());
    // Going by way of level 2 makes the next choice a real change to off, and still no new warning
    // may appear.
    s->chooseDetail(2);
    EXPECT_TRUE(switchOn(s, "minimum"));
    s->chooseDetail(0);
    EXPECT_EQ(s->warning(), first);

    // A new opening warns again.
    s->close();
    rt.advance(200);
    // The last opening left the level at 0; this one must start with the animations on, so that
    // choosing 0 turns them off.
    gameStats.detail = 1;
    s = open();
    ASSERT_TRUE(s);
    // Opening the screen gives no warning by itself; only the choice does.
    EXPECT_FALSE(s->warning());
    s->chooseDetail(0);
    EXPECT_TRUE(s->warning());
}

TEST_F(SettingsTest, ResetDialogHandsBackItsDefaultsAndClosingAStepKeepsTheCity) {
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    s->openResetDialog();
    ASSERT_TRUE(s->resetStep(1));
    s->openResetOptions();
    ASSERT_TRUE(s->resetStep(2));
    // Closing the options step leaves the first step; closing that leaves the screen as it was.
    s->closeResetStep(2);
    // A closed step is looked for only after 250 ms, which gives its closing time to end.
    rt.advance(250);
    EXPECT_FALSE(s->resetStep(2));
    EXPECT_TRUE(s->resetStep(1));
    s->closeResetStep(1);
    rt.advance(250);
    EXPECT_FALSE(s->resetStep(1));
    // Backing out of both steps must report no result and leave the same settings overlay up, so
    // nothing starts a reset.
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_EQ(sceneManager.shownOverlay().get(), s);

    s->openResetDialog();
    s->openResetOptions();
    s->confirmReset();
    EXPECT_EQ(gameStats.overlayEndedResult, "reset");
    // Nothing was touched in either step, so these are the dialog's own starting values.
    EXPECT_EQ(*gameStats.overlayEndedResultData,
              (nlohmann::json{{"mode", "easy"}, {"addRivers", true}, {"water", 10}, {"trees", 50}}));
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(SettingsTest, ResetDialogCarriesTheChosenModeSlidersAndRivers) {
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    s->openResetDialog();
    s->chooseResetMode("hard");
    s->openResetOptions();
    // 72.4 must be handed back as the whole number 72, and 0 must stay 0 instead of being taken
    // for "not set" and replaced by the default of 50.
    s->resetSlider("water")->setValue(72.4);
    s->resetSlider("trees")->setValue(0);
    // Rivers start switched on, as the defaults test shows, so one flip gives false.
    s->flipRivers();
    s->confirmReset();
    // The first confirm has already ended the overlay; the second must not disturb the result it
    // left.
    s->confirmReset();  // once only
    EXPECT_EQ(*gameStats.overlayEndedResultData,
              (nlohmann::json{{"mode", "hard"}, {"addRivers", false}, {"water", 72}, {"trees", 0}}));
}

TEST_F(SettingsTest, ClosingSavesTheChangedSettings) {
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    s->flipSetting("sound");
    s->flipSetting("advancedMode");
    s->chooseDayNight(3);
    // The day and night choices exclude each other: choosing one has to put out the switch of
    // another.
    EXPECT_TRUE(switchOn(s, "nightOnly"));
    EXPECT_FALSE(switchOn(s, "dayAndNight"));
    s->close();
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_FALSE(sceneManager.shownOverlay());
    // The fallback of -1 is no valid setting, so a key missing from the saved record fails the
    // check instead of passing as 0 or 1.
    EXPECT_EQ(gameStats.lastSavedRecord->value("sound", -1), 0);
    EXPECT_EQ(gameStats.lastSavedRecord->value("advancedMode", -1), 1);
    EXPECT_EQ(gameStats.lastSavedRecord->value("dayNight", -1), 3);
}

TEST_F(SettingsTest, ASignInThatNeverAnswersFreesTheSwitchesAfterItsTimeOut) {
    isGoogle = true;
    using Kind = engine::signin::StandInAnswer::Kind;
    struct Case {
        const char* name;
        Kind kind;
        double delayMs;
        double waitMs;
        bool on;
    };
    // The first answer lies so far ahead that only the time-out can end the wait, checked 100 ms
    // after it is due. The other two answer at 300 ms and are checked at 400 ms, so there the
    // answer itself frees the switches.
    const Case cases[] = {{"never answers", Kind::Account, 1e12, settingspage::signInTimeoutMs + 100, false},
                          {"fails", Kind::Failure, 300, 400, false},
                          {"signs in", Kind::Account, 300, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "0" stands for no linked account; the signed-in pass leaves that value again when it
        // unlinks.
        gameStats.gpId = "0";
        createSignInWrapper("google");
        engine::signin::StandInAnswer a;
        a.kind = c.kind;
        a.accountId = "g-7";
        a.delayMs = c.delayMs;
        engine::signin::setStandInAnswer("google", a);
        SettingsScreen* s = open();
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->settingSwitch("google"));

        s->toggleGoogleLink();
        EXPECT_TRUE(s->linkPending());
        rt.advance(c.waitMs);
        EXPECT_FALSE(s->linkPending());
        EXPECT_EQ(switchOn(s, "google"), c.on);
        EXPECT_EQ(gameStats.gpId, c.on ? "g-7" : "0");
        // Free again: a tap starts (or, signed in, ends) a link.
        s->toggleGoogleLink();
        // After a failure or a time-out the tap begins a new link, which is pending. After a
        // sign-in it unlinks at once, with nothing to wait for, and the id is back at "0".
        EXPECT_EQ(s->linkPending(), !c.on);
        if (c.on) {
            EXPECT_EQ(gameStats.gpId, "0");
        }
        s->close();
        rt.advance(200);
    }
}

// Each store build shows its sign-in buttons; a tap on one starts that provider's link.
TEST_F(SettingsTest, ATapOnASignInButtonStartsItsProvidersLink) {
    struct Case {
        const char* provider;
        bool google, ios, amazon;
    };
    const Case cases[] = {
        {"google", true, false, false}, {"apple", false, true, false}, {"facebook", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        // The store flags are set before the screen opens, because they decide which sign-in
        // buttons it has.
        isGoogle = c.google;
        isIOS = c.ios;
        isAmazon = c.amazon;
        createSignInWrapper(c.provider);
        SettingsScreen* s = open();
        ASSERT_TRUE(s);
        auto button = uitest::findNamed(s->view, std::string(c.provider) + "Button");
        ASSERT_TRUE(button);
        EXPECT_FALSE(s->linkPending());
        engine::TouchEvent end;
        end.phase = engine::TouchEvent::Phase::Ended;
        // The button gets the end of a touch directly, so the test does not depend on its place on
        // the page or on scrolling.
        button->dispatchTouch(end);
        EXPECT_TRUE(s->linkPending());
        s->close();
        rt.advance(200);
    }
    // These flags are global and outlive the fixture, so they are cleared for the tests that
    // follow.
    isGoogle = isIOS = isAmazon = false;
}

TEST_F(SettingsTest, RenameStoresTheCleanedNameAndAnEmptyAnswerKeepsTheOld) {
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    s->applyRename("");
    EXPECT_EQ(gameStats.cityName, "old town");
    s->applyRename("Big & Bright\nHarbour City Of The North Sea");
    // The cut to 30 characters comes before the cleaning. The first 30 end in "Of T"; dropping the
    // ampersand and the line break then leaves 28. The two spaces around the ampersand both
    // remain, and the line break joins its neighbours.
    EXPECT_EQ(gameStats.cityName, "big  brightharbour city of t");
    EXPECT_EQ(s->shownCityName(), gameStats.cityName);
    // A rename is saved at once; the screen is still open here.
    EXPECT_EQ(gameStats.lastSavedRecord->value("cityName", ""), gameStats.cityName);
}

TEST_F(SettingsTest, LanguageRebuildsThePageAtItsEndAndSwitchesTheFontForRuJaKo) {
    SettingsScreen* s = open();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->pageBuilds(), 1);
    // The order alternates between languages with the system font and those with the default one,
    // so the font has to change in both directions.
    for (const char* code : {"ja", "de", "ko", "en", "ru"}) {
        SCOPED_TRACE(code);
        const int builds = s->pageBuilds();
        s->chooseLanguage(code);
        EXPECT_EQ(gameStats.language, code);
        EXPECT_EQ(s->pageBuilds(), builds + 1);
        const bool system =
            std::string(code) == "ja" || std::string(code) == "ko" || std::string(code) == "ru";
        EXPECT_EQ(textFont, system ? systemBoldFont : defaultTextFont);
        // Fetched anew in each pass, since choosing a language replaces the page.
        const auto& page = s->page();
        ASSERT_TRUE(page);
        // This is the lowest scroll position: content 900 high in a view 400 high would stand at
        // -500.
        EXPECT_DOUBLE_EQ(page->contentPosition().y, -(page->scrollHeight() - page->viewHeight()));
    }
    // An unknown code is ignored, so the last language of the loop stays.
    s->chooseLanguage("xx");
    EXPECT_EQ(gameStats.language, "ru");
}

}  // namespace

TEST_F(SettingsTest, HelpIconsOpenThePagesOfTheGivenWebSiteOrElseTheBuiltInOne) {
    std::vector<std::string> opened;
    engine::device::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    for (const std::string site : {"https://site.test", ""}) {
        SCOPED_TRACE(site);
        websiteAddress = site;
        opened.clear();
        SettingsScreen* s = open();
        ASSERT_TRUE(s);
        auto faq = uitest::findNamed(s->view, "buttonviewquestion");
        ASSERT_TRUE(faq);
        engine::TouchEvent end;
        end.phase = engine::TouchEvent::Phase::Ended;
        faq->dispatchTouch(end);
        const std::string base = site.empty() ? std::string(buildsettings::websiteAddress) : site;
        // Exactly one address is opened per tap. The page is joined straight to the base, with no
        // separator added between them.
        EXPECT_EQ(opened, std::vector<std::string>{base + buildsettings::faqPage});
        s->close();
        rt.advance(200);
    }
    websiteAddress.clear();
    // The opener refers to this test's local vector, so it must be removed before the test
    // returns.
    engine::device::setUrlOpener(nullptr);
}
