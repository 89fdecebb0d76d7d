// A test's reset makes a fresh game: what the scenes left on screen and what start-up or a test
// set on them is gone, with nothing else to reset it.
#include <gtest/gtest.h>

#include <filesystem>

#include "hud_fixture.hpp"
#include "scenes/rewardedad.hpp"
#include "scenes/screenshot.hpp"
#include "scenes/tutorial.hpp"
#include "view/messages.hpp"

using namespace gridmere;

namespace {

using FreshGameTest = hudtest::HudTest;

TEST_F(FreshGameTest, ForgetsTheScenesDialogsAndSettings) {
    build();
    showScreenshotDialog();
    addMessage("a message");
    skipTutorialOnStart = true;
    offerButton.isAd = true;
    captureForScreenshot = [](const std::filesystem::path&) { return false; };
    ASSERT_TRUE(screenshotDialog());
    ASSERT_NE(messageBanner(), nullptr);

    testsupport::resetGame();

    EXPECT_FALSE(screenshotDialog());
    EXPECT_EQ(messageBanner(), nullptr);
    EXPECT_FALSE(skipTutorialOnStart);
    EXPECT_FALSE(offerButton.isAd);
    EXPECT_FALSE(offerButton.group);
    using Capture = bool (*)(const std::filesystem::path&);
    const Capture* capture = captureForScreenshot.target<Capture>();
    ASSERT_NE(capture, nullptr) << "the screenshot captures the screen through the renderer again";
    EXPECT_EQ(*capture, &renderScreenToPng);
}

}  // namespace
