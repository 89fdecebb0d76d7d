// Sound and music: effects on the first free channel, the settings, the music rotation and its
// delayed stop, rain, the mini-game music, killAll after a suspend.
#include "engine/audio.hpp"
#include "ui_fixture.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
struct SfxTest : UiTest {
    RecordingAudio* audio = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        auto a = std::make_unique<RecordingAudio>();
        audio = a.get();
        sfx.setAudio(std::move(a));
        sfx.init();
    }
    // Tracks (by file) played on the music channels, in order.
    std::vector<std::string> musicPlays() const {
        std::vector<std::string> out;
        for (const auto& p : audio->plays)
            if (p.channel == 2 || p.channel == 3)
                out.push_back(audio->pathOf(p.handle) + "@" + std::to_string(p.channel));
        return out;
    }
    bool called(const std::string& c) const {
        return std::find(audio->calls.begin(), audio->calls.end(), c) != audio->calls.end();
    }
};
}  // namespace

TEST_F(SfxTest, InitLoadsHandlesAndVolumes) {
    EXPECT_EQ(audio->pathOf(sfx.collect), "audio/collect.mp3");
    EXPECT_NE(sfx.thunder, sfx.thunder2);
    EXPECT_EQ(audio->pathOf(sfx.thunder2), "audio/thunder.mp3");
    EXPECT_DOUBLE_EQ(audio->volumes[2], 0.3);
    EXPECT_DOUBLE_EQ(audio->volumes[4], 0.25);
    EXPECT_DOUBLE_EQ(audio->volumes[5], 0.15);
    EXPECT_DOUBLE_EQ(audio->volumes[16], 0.6);

    // a missing file is no failure: the handle is 0 and playing it does nothing
    auto fresh = std::make_unique<RecordingAudio>();
    fresh->missing = {"audio/place.mp3"};
    auto* f = fresh.get();
    sfx.setAudio(std::move(fresh));
    sfx.init();
    EXPECT_EQ(sfx.place, 0);
    EXPECT_TRUE(sfx.play(sfx.place));
    EXPECT_TRUE(f->plays.empty());
}

TEST_F(SfxTest, EffectsTakeTheFirstFreeChannelAndDropWhenAllAreBusy) {
    audio->busy[6] = true;
    sfx.play(sfx.collect);
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].channel, 7);
    for (int ch = 6; ch <= 16; ++ch) audio->busy[ch] = true;
    EXPECT_TRUE(sfx.play(sfx.build));
    EXPECT_EQ(audio->plays.size(), 1u);

    // with a delay the channel is looked for when the sound plays
    sfx.play(sfx.warning, 500);
    audio->busy[9] = false;
    advance(600);
    ASSERT_EQ(audio->plays.size(), 2u);
    EXPECT_EQ(audio->plays[1].channel, 9);
}

TEST_F(SfxTest, SoundOffSilencesEffectsAndRainButNotMusic) {
    gameStats.sound = 0;
    gameStats.raining = true;
    EXPECT_FALSE(sfx.play(sfx.collect));
    sfx.startRain();
    sfx.startMusic();
    EXPECT_EQ(musicPlays(), (std::vector<std::string>{"audio/music1.mp3@2"}));
    EXPECT_EQ(audio->plays.size(), 1u);
    EXPECT_DOUBLE_EQ(audio->plays[0].fadeIn, 5000);
}

TEST_F(SfxTest, RotationAlternatesChannelsAndNeverRepeatsATrack) {
    sfx.startMusic();
    sfx.startMusic();  // already running: no second track
    EXPECT_EQ(musicPlays().size(), 1u);
    audio->finish(2);  // a finished track's stream is released
    EXPECT_TRUE(called("dispose " + std::to_string(audio->plays[0].handle)));
    advance(142000 + 100);
    for (int i = 0; i < 6; ++i) advance(156000 + 100);
    const auto plays = musicPlays();
    ASSERT_GE(plays.size(), 5u);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        EXPECT_NE(plays[i].substr(0, plays[i].find('@')), plays[i - 1].substr(0, plays[i - 1].find('@')));
        EXPECT_NE(plays[i].back(), plays[i - 1].back());  // channels 2 and 3 take turns
    }
}

TEST_F(SfxTest, MusicOffAndOnWithinTheDelayedStopStaysSilent) {
    sfx.startMusic();
    sfx.stopMusic();
    EXPECT_TRUE(called("fade 2 1000") && called("fade 3 1000") && called("fade 5 1000"));
    EXPECT_FALSE(sfx.nextTrackPending());
    advance(500);
    sfx.startMusic();  // still marked as started: nothing
    EXPECT_EQ(musicPlays().size(), 1u);
    advance(800);
    EXPECT_TRUE(called("stop 2") && called("rewind 3"));
    EXPECT_FALSE(sfx.musicStarted());
    sfx.startMusic();
    EXPECT_EQ(musicPlays().back(), "audio/music1.mp3@3");
}

TEST_F(SfxTest, RainPlaysFourTimesAndStops) {
    gameStats.raining = true;
    sfx.startRain();
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].channel, 5);
    EXPECT_EQ(audio->plays[0].loops, 3);
    sfx.stopRain();
    EXPECT_TRUE(called("fade 5 1000"));
    advance(1300);
    EXPECT_TRUE(called("dispose " + std::to_string(audio->plays[0].handle)));
}

TEST_F(SfxTest, KillAllThenResumeStartsTrackOneAndLeavesRainOff) {
    gameStats.raining = true;
    sfx.startMusic();
    sfx.startRain();
    sfx.killAll();
    EXPECT_TRUE(called("stop 2") && called("stop 5"));
    EXPECT_FALSE(gameStats.raining);
    EXPECT_FALSE(sfx.nextTrackPending());
    sfx.startMusic();
    EXPECT_EQ(musicPlays().back().substr(0, 16), "audio/music1.mp3");
    sfx.startRain();
    EXPECT_EQ(audio->plays.back().channel, 3);  // no new rain
    // effects still play after a killAll
    sfx.play(sfx.collect);
    EXPECT_EQ(audio->pathOf(audio->plays.back().handle), "audio/collect.mp3");
}

TEST_F(SfxTest, MiniGameMusic) {
    sfx.startMusic();
    sfx.startMiniGame();
    EXPECT_FALSE(sfx.nextTrackPending());
    EXPECT_EQ(audio->plays.back().channel, 4);
    EXPECT_EQ(audio->plays.back().loops, -1);
    sfx.killAll();
    sfx.startMusic();  // after a resume the mini-game's music comes back instead
    EXPECT_EQ(audio->plays.back().channel, 4);
    sfx.stopMiniGame();
    sfx.stopMusic();
    advance(1300);
    sfx.startMusic();
    EXPECT_EQ(musicPlays().back().substr(0, 16), "audio/music1.mp3");

    // with music off: nothing plays, but the next-track timer is still cancelled
    sfx.killAll();
    gameStats.music = 0;
    const auto before = audio->plays.size();
    sfx.startMiniGame();
    sfx.stopMiniGame();
    sfx.startMusic();
    EXPECT_EQ(audio->plays.size(), before);
    EXPECT_FALSE(sfx.nextTrackPending());
}

TEST_F(SfxTest, EngineMixerPlaysTheShippedFilesSilently) {
    engine::audio().init(true);
    sfx.setAudio(makeEngineAudio());
    sfx.init();
    ASSERT_NE(sfx.collect, 0);  // the content ships the stem in another format
    sfx.play(sfx.collect);
    EXPECT_TRUE(engine::audio().isChannelActive(6));
    sfx.play(sfx.place);
    EXPECT_TRUE(engine::audio().isChannelActive(7));
    sfx.killAll();
    EXPECT_FALSE(engine::audio().isChannelActive(6));
    sfx.setAudio(nullptr);
    engine::audio().close();
}
