// The command line and the script format of scenario runs.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app.hpp"
#include "engine/http.hpp"
#include "support/httpfixture.hpp"

using namespace engine;

TEST(CommandLine, EngineFlagsValuesAndErrors) {
    CommandLine cl;
    cl.addOption("server", "URL", "the data server");
    ASSERT_TRUE(cl.parse({"--headless", "--frames", "90", "--seed=7", "--server", "http://127.0.0.1:1"}));
    EXPECT_TRUE(cl.has("headless"));
    EXPECT_FALSE(cl.has("virtual-clock"));
    EXPECT_EQ(cl.number("frames"), 90);
    EXPECT_EQ(cl.number("seed"), 7);
    EXPECT_EQ(cl.value("server"), "http://127.0.0.1:1");
    const AppOptions o = AppOptions::fromCommandLine(cl);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90u);

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    const Bad bad[] = {
        {{"--nope"}, "unknown flag --nope"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "ten"}, "--frames needs a number, not \"ten\""},
        {{"--headless=1"}, "--headless takes no value"},
        // Numbers that have no value as a count or a time are refused, naming the flag.
        {{"--frames", "-1"}, "--frames needs a whole number from 0 to 2^64-1, not \"-1\""},
        {{"--frames", "nan"}, "--frames needs a whole number from 0 to 2^64-1, not \"nan\""},
        {{"--frames", "0.5"}, "--frames needs a whole number from 0 to 2^64-1, not \"0.5\""},
        {{"--seed", "1e30"}, "--seed needs a whole number from 0 to 2^64-1, not \"1e30\""},
        {{"--seconds", "inf"}, "--seconds needs a finite number from 0 up, not \"inf\""},
        {{"--after", "-5"}, "--after needs a finite number from 0 up, not \"-5\""},
    };
    for (const auto& b : bad) {
        CommandLine c;
        EXPECT_FALSE(c.parse(b.args));
        EXPECT_EQ(c.error(), b.error);
    }
    EXPECT_NE(cl.help("gridmere").find("--server URL"), std::string::npos);
}

TEST(Script, ParsesStepsAndNamesTheBadLine) {
    std::vector<ScriptStep> steps;
    std::string err;
    ASSERT_TRUE(parseScript(
        "# a comment\n100 tap 10 20\n\n250 drag 0 0 50 50 200  # trailing\n300 key escape\n400 quit\n", steps,
        err));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].at, 100);
    EXPECT_EQ(steps[1].action, "drag");
    EXPECT_EQ(steps[1].args.size(), 5u);
    EXPECT_EQ(steps[2].args[0], "escape");

    // Values strtod reads but the runner cannot use are refused here, not when they come due.
    for (const char* bad : {"tap 1 2", "100 tap 1", "100 fly 1 2", "100 tap x 2", "1e999 quit", "nan quit",
                            "inf quit", "-1 quit", "0 tap nan 1", "0 touch began 1 1 3e9",
                            "0 touch began 1 1 1.5", "0 drag 0 0 1 1 1e12", "0 drag 0 0 1 inf"}) {
        std::vector<ScriptStep> s;
        EXPECT_FALSE(parseScript(std::string("0 quit\n") + bad, s, err)) << bad;
        EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
}

TEST(Script, ScheduledInputReachesTheSceneAtItsTime) {
    Runtime rt;
    auto r = display::newRect(&rt.stage(), 50, 50, 40, 40);
    std::vector<double> at;
    r->addTapListener([&](TouchEvent& e) {
        at.push_back(e.time);
        return true;
    });
    std::vector<ScriptStep> steps;
    std::string err;
    ASSERT_TRUE(parseScript("100 tap 50 50\n500 tap 200 200\n", steps, err));
    scheduleScript(rt, steps);
    rt.advance(1000);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 100, rt.frameInterval());
}

// A stop signal hands over to the program's stop handler between frames, which ends the loop when
// it is done; a second signal ends it at once. Without a handler the loop ends on the first.
TEST(App, StopSignalsEndTheLoopThroughTheStopHandler) {
    for (const int handler : {1, 0, -1}) {  // a handler that quits / that never quits / none
        runtime().reset();
        AppOptions o;
        o.headless = true;
        o.virtualClock = true;
        o.frames = 10000;
        App app(o);
        int calls = 0;
        auto later = [](std::function<void()> fn) {
            runtime().timers().performWithDelay(100, [fn](const TimerEvent&) { fn(); });
        };
        if (handler >= 0)
            app.setStopHandler([&] {
                ++calls;
                if (handler == 1) later([] { runtime().requestQuit(0); });
                if (handler == 0) later([] { std::raise(SIGINT); });  // the second signal
            });
        double raisedAt = 0;
        ASSERT_TRUE(app.init([&](Runtime& rt) {
            rt.timers().performWithDelay(500, [&](const TimerEvent&) {
                raisedAt = runtime().now();
                std::raise(SIGTERM);
            });
        }));
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(calls, handler >= 0 ? 1 : 0);
        EXPECT_NEAR(runtime().now() - raisedAt, handler >= 0 ? 133 : 33, 40) << handler;
    }
    runtime().reset();
}

// Under a virtual clock the loop runs as fast as it can, but not while a request is in flight: then
// frames keep the wall clock's pace, so a time-out kept in virtual time does not run out before a
// real answer can come. The answer here takes 300 ms of wall time.
TEST(App, VirtualTimeKeepsTheWallClocksPaceWhileARequestIsInFlight) {
    testsupport::HttpFixture server;
    server.on("GET", "/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    runtime().reset();
    AppOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.frames = 1000000;
    App app(o);
    double sentAt = -1, answeredAt = -1;
    ASSERT_TRUE(app.init([&](Runtime& rt) {
        rt.timers().performWithDelay(100, [&](const TimerEvent&) {
            sentAt = runtime().now();
            http::client().get(server.url("/slow"), [&](const http::Response& r) {
                EXPECT_EQ(r.body, "late");
                answeredAt = runtime().now();
                runtime().requestQuit(0);
            });
        });
    }));
    EXPECT_EQ(app.run(), 0);
    ASSERT_GE(answeredAt, 0);
    // Paced, the 300 ms of waiting are about 300 ms of virtual time; unpaced they would be minutes.
    EXPECT_GT(answeredAt - sentAt, 250);
    EXPECT_LT(answeredAt - sentAt, 5000);
    runtime().reset();
}

TEST(Viewport, ContentIsFittedCentredWithLetterbox) {
    const Viewport v = fitContent(540, 960, 1080, 1080);
    EXPECT_DOUBLE_EQ(v.scale, 1.125);
    EXPECT_DOUBLE_EQ(v.originY, 0);
    EXPECT_DOUBLE_EQ(v.originX, (1080 - 540 * 1.125) / 2);
    EXPECT_DOUBLE_EQ(v.actualHeight, 960);
    EXPECT_DOUBLE_EQ(v.actualWidth, 960);
    EXPECT_DOUBLE_EQ(v.screenOriginX, -(960 - 540) / 2.0);
}
