// The map model's sound and floating-text slots reach the sound module and the message layer.
#include <gtest/gtest.h>

#include "constants.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "seams/mapseams.hpp"
#include "utils/sfx.hpp"

namespace gridmere {
void connectMapSeamsToUi();
}

using namespace gridmere;

namespace {
struct CountingAudio : SilentAudio {
    int plays = 0;
    bool play(Handle, int, int, double, std::function<void()>) override { return ++plays, true; }
};
}  // namespace

TEST(UiWiring, MapSlotsReachSoundAndFloatingTexts) {
    engine::runtime().reset();
    initConstants();
    gameStats.resetForTests();
    resetMapSeams();
    auto audio = std::make_unique<CountingAudio>();
    auto* a = audio.get();
    sfx.setAudio(std::move(audio));
    sfx.init();
    connectMapSeamsToUi();
    playSound("collect");
    EXPECT_EQ(a->plays, 1);
    const auto before = engine::runtime().stage().numChildren();
    animateText("+$10", 5, 5);
    EXPECT_EQ(engine::runtime().stage().numChildren(), before + 1);
    resetMapSeams();
    sfx.setAudio(nullptr);
    engine::runtime().reset();
}
