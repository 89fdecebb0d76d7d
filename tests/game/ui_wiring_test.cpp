// The composition root: the UI kit's feedback (sounds, floating texts) and boxes are their ports'
// defaults, a binding hands its port back to the default when it goes, and one reset clears every
// owner.
#include <gtest/gtest.h>

#include "app/startup.hpp"
#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "utils/sfx.hpp"

using namespace gridmere;

namespace {
struct CountingAudio : SilentAudio {
    int plays = 0;
    bool play(Handle, int, int, double, std::function<void()>) override { return ++plays, true; }
};

// The sounds play through a counting audio from now on (until the test puts the audio back).
CountingAudio* countSounds() {
    auto audio = std::make_unique<CountingAudio>();
    auto* a = audio.get();
    sfx.setAudio(std::move(audio));
    sfx.init();
    return a;
}
}  // namespace

// The map model's sounds and floating texts are the UI kit's from the start, before start-up and
// after a reset; a bound owner takes them over until it goes.
TEST(Ports, TheMapModelsFeedbackIsTheUiKitsFromTheStart) {
    testsupport::resetGame();
    CountingAudio* a = countSounds();
    feedback().playSound("collect");
    EXPECT_EQ(a->plays, 1);
    const auto before = engine::runtime().stage().numChildren();
    feedback().floatText("+$10", 5, 5);
    EXPECT_EQ(engine::runtime().stage().numChildren(), before + 1);
    {
        testsupport::FakeFeedback fake;
        PortBinding b = testsupport::bindPort(fake);
        feedback().playSound("collect");
        EXPECT_EQ(a->plays, 1);
    }
    composeGame();
    feedback().playSound("collect");
    EXPECT_EQ(a->plays, 2);
    resetPorts();
    feedback().playSound("collect");
    EXPECT_EQ(a->plays, 3);
    sfx.setAudio(nullptr);
    testsupport::resetGame();
}

// A collection floats one text with the collect sound; one that shows nothing floats nothing and
// stays silent.
TEST(Ports, TheUiKitFloatsACollectionWithItsSound) {
    testsupport::resetGame();
    CountingAudio* a = countSounds();
    auto& stage = engine::runtime().stage();
    const auto before = stage.numChildren();
    feedback().floatCollection({}, 5, 5);
    EXPECT_EQ(a->plays, 0);
    EXPECT_EQ(stage.numChildren(), before);
    feedback().floatCollection({100, 2, std::nullopt}, 5, 5);
    EXPECT_EQ(a->plays, 1);
    EXPECT_EQ(stage.numChildren(), before + 1);
    sfx.setAudio(nullptr);
    testsupport::resetGame();
}

TEST(Ports, TheDialogsAreTheUiKitsBoxesFromTheStart) {
    testsupport::resetGame();
    auto& stage = engine::runtime().stage();
    const auto before = stage.numChildren();
    dialogs().showMessage("error", "could not connect to the internet");
    EXPECT_EQ(stage.numChildren(), before + 1);
    dialogs().askYesNo("existing city found", "play with this city?", [](const std::string&) {});
    EXPECT_EQ(stage.numChildren(), before + 2);
    resetPorts();
    dialogs().showMessage("error", "could not connect to the internet");
    EXPECT_EQ(stage.numChildren(), before + 3);
    testsupport::resetGame();
}

TEST(Ports, ABindingGivesThePortBackWhenItsOwnerGoes) {
    testsupport::resetGame();
    auto& slot = compositionRoot().feedback;
    testsupport::FakeFeedback first, second;
    int firstSounds = 0, secondSounds = 0;
    first.sound = [&](const std::string&) { ++firstSounds; };
    second.sound = [&](const std::string&) { ++secondSounds; };
    {
        PortBinding a = slot.bind(first);
        feedback().playSound("x");
        {
            PortBinding b = slot.bind(second);
            feedback().playSound("x");
        }
        EXPECT_FALSE(slot.hasOwner());  // the later owner went: back to the default
        PortBinding c = slot.bind(first);
        PortBinding moved = std::move(c);
        c.release();  // a moved-from binding does nothing
        EXPECT_TRUE(slot.hasOwner());
    }
    EXPECT_FALSE(slot.hasOwner());
    EXPECT_EQ(firstSounds, 1);
    EXPECT_EQ(secondSounds, 1);
    PortBinding kept = slot.bind(second);
    resetPorts();
    EXPECT_FALSE(slot.hasOwner());
    PortBinding later = slot.bind(first);
    kept.release();  // from before the reset: leaves the new owner alone
    EXPECT_TRUE(slot.hasOwner());
}
