// The stand-ins for outside services (ads, sign-in, crash reporter) on the engine's virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/ads.hpp"
#include "engine/crashreporter.hpp"
#include "engine/identity.hpp"
#include "engine/runtime.hpp"
#include "engine/signin.hpp"
#include "services_tempdir.hpp"

using engine::runtime;
namespace ads = engine::ads;
namespace signin = engine::signin;

namespace {
struct StandIns : ::testing::Test {
    void SetUp() override {
        runtime().reset();
        ads::setStandInSettings({});
        signin::resetStandIns();
    }
    void TearDown() override {
        runtime().reset();
        ads::setStandInSettings({});
        signin::resetStandIns();
    }
};

std::string names(const std::vector<ads::Event>& events) {
    std::string out;
    for (const auto& e : events) {
        static const char* n[] = {"init", "loaded", "failed", "displayed", "completed", "skipped"};
        out +=
            std::string(n[static_cast<int>(e.type)]) + (e.placement.empty() ? "" : ":" + e.placement) + " ";
    }
    return out;
}
}  // namespace

TEST_F(StandIns, AdLoadsShowsCardAndCompletesAfterPlayTime) {
    ads::RewardedAdNetwork net("A");
    std::vector<ads::Event> events;
    net.load("High");  // before init: ignored
    net.init("1234567", [&](const ads::Event& e) { events.push_back(e); });
    EXPECT_TRUE(events.empty());  // events come from the loop, never from the call
    runtime().advance(600);
    ASSERT_TRUE(net.isInitialised());
    net.load("High");
    EXPECT_FALSE(net.isLoaded("High"));
    runtime().advance(1600);
    EXPECT_TRUE(net.isLoaded("High"));
    EXPECT_FALSE(net.show("Low"));  // not loaded

    std::size_t before = runtime().stage().numChildren();
    ASSERT_TRUE(net.show("High"));
    EXPECT_FALSE(net.show("High"));                          // one at a time, and an ad is shown once
    EXPECT_EQ(runtime().stage().numChildren(), before + 1);  // the full-screen card
    EXPECT_EQ(net.secondsLeft(), 5);
    runtime().advance(2100);
    EXPECT_EQ(net.secondsLeft(), 3);
    EXPECT_EQ(names(events), "init loaded:High displayed:High ");
    runtime().advance(3000);
    EXPECT_FALSE(net.isShowing());
    EXPECT_FALSE(net.isLoaded("High"));
    EXPECT_EQ(runtime().stage().numChildren(), before);
    EXPECT_EQ(names(events), "init loaded:High displayed:High completed:High ");
}

TEST_F(StandIns, AdFailuresAndSkipsAsTheSettingSays) {
    ASSERT_TRUE(ads::configureStandIn("fail:VeryHigh"));
    EXPECT_FALSE(ads::configureStandIn("sometimes"));
    ads::RewardedAdNetwork net("A");
    std::vector<ads::Event> events;
    net.init("", [&](const ads::Event& e) { events.push_back(e); });
    runtime().advance(600);
    net.load("VeryHigh");
    net.load("High");
    runtime().advance(1600);
    EXPECT_FALSE(net.isLoaded("VeryHigh"));
    EXPECT_TRUE(net.isLoaded("High"));

    // The viewer closes the ad with the card's button: skipped, no completion.
    ASSERT_TRUE(net.show("High"));
    runtime().input().tap(540 - 200, 600);  // the backdrop takes the tap: nothing happens
    EXPECT_TRUE(net.isShowing());
    runtime().input().tap(540 - 70, 40);  // the card's close button, top right
    EXPECT_FALSE(net.isShowing());
    runtime().advance(6000);
    EXPECT_EQ(names(events), "init failed:VeryHigh loaded:High displayed:High skipped:High ");

    ASSERT_TRUE(ads::configureStandIn("nofill"));
    net.load("High");
    runtime().advance(1600);
    EXPECT_FALSE(net.isLoaded("High"));
    // A network destroyed while loading never calls back.
    {
        ads::RewardedAdNetwork gone("B");
        gone.init("", [&](const ads::Event& e) { events.push_back(e); });
    }
    std::size_t count = events.size();
    runtime().advance(3000);
    EXPECT_EQ(events.size(), count);
}

TEST_F(StandIns, SignInAnswersFromTheSetting) {
    signin::Provider google("google");
    google.init();
    std::vector<signin::Result> results;
    auto record = [&](const signin::Result& r) { results.push_back(r); };

    // Default: failure, reported later, not inside connect.
    google.connect(record);
    EXPECT_TRUE(results.empty());
    runtime().advance(400);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_FALSE(results[0].error.empty());

    ASSERT_TRUE(signin::configureStandIn("google", "account:1180-abc"));
    EXPECT_FALSE(signin::configureStandIn("google", "account:x;rm -rf"));
    google.connect(record);
    google.connect(record);  // a second call while signing in shares the answer
    runtime().advance(400);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[1].ok && results[2].ok);
    EXPECT_EQ(results[2].accountId, "1180-abc");
    EXPECT_TRUE(google.isLoggedIn());
    google.disconnect();
    EXPECT_FALSE(google.isLoggedIn());

    // An answer without an account: success without identifier; other providers keep the default.
    ASSERT_TRUE(signin::configureStandIn("apple", "none"));
    signin::Provider apple("apple"), facebook("facebook");
    apple.connect(record);
    facebook.connect(record);
    runtime().advance(400);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(results[3].ok);
    EXPECT_EQ(results[3].accountId, "");
    EXPECT_FALSE(apple.isLoggedIn());
    EXPECT_FALSE(results[4].ok);

    // A provider that takes a while to start is not ready until then.
    signin::StandInAnswer slow = signin::standInAnswer("facebook");
    slow.initDelayMs = 1000;
    signin::setStandInAnswer("facebook", slow);
    signin::Provider fb("facebook");
    bool ready = false;
    fb.init([&] { ready = true; });
    runtime().advance(900);
    EXPECT_FALSE(fb.isInitialised());
    runtime().advance(200);
    EXPECT_TRUE(fb.isInitialised() && ready);

    // The setting may come from the environment, under the name the app identity gives it.
    engine::AppIdentity id;
    id.signInSetting = "TESTAPP_SIGNIN";
    engine::setAppIdentity(id);
    ::setenv("TESTAPP_SIGNIN", "google=account:77;apple=none;bogus", 1);
    EXPECT_FALSE(signin::configureFromEnvironment());  // "bogus" is reported, the rest applies
    ::unsetenv("TESTAPP_SIGNIN");
    engine::setAppIdentity({});
    EXPECT_EQ(signin::standInAnswer("google").accountId, "77");
    EXPECT_EQ(signin::standInAnswer("apple").kind, signin::StandInAnswer::Kind::NoAccount);
}

TEST_F(StandIns, CrashReporterAppendsReportsWithBreadcrumbs) {
    servicestest::ScratchDirs dirs;
    namespace cr = engine::crashreporter;
    cr::breadcrumb("before init");  // not recorded
    EXPECT_FALSE(cr::report("ignored"));
    cr::init();
    for (int i = 0; i < 105; ++i) cr::breadcrumb("step " + std::to_string(i));
    cr::breadcrumb("two\nlines");
    auto crumbs = cr::breadcrumbs();
    ASSERT_EQ(crumbs.size(), 100u);
    EXPECT_NE(crumbs.front().find("step 6"), std::string::npos);
    EXPECT_NE(crumbs.back().find("two lines"), std::string::npos);
    EXPECT_TRUE(cr::report("attempt to index a nil value", "level.cpp:12"));
    EXPECT_TRUE(cr::report("second"));
    std::ifstream in(engine::files::directory(engine::files::Directory::Documents) / "crashreports.log");
    std::stringstream text;
    text << in.rdbuf();
    std::string log = text.str();
    EXPECT_NE(log.find("attempt to index a nil value\n--- trace\nlevel.cpp:12\n--- breadcrumbs (100)"),
              std::string::npos);
    EXPECT_NE(log.find("second\n"), std::string::npos);
    EXPECT_EQ(log.find("before init"), std::string::npos);
    cr::shutdown();
}
