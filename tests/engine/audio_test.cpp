// Audio channels: silent play-out on the engine clock, the dummy device, and the disk driver's
// written samples for the channel volume and a fade.
#include "engine/audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/runtime.hpp"
#include "oggvorbis.hpp"
#include "services_tempdir.hpp"

using namespace engine;

namespace {
// A stereo 16-bit 44.1 kHz square wave of the given length and amplitude (the device's own format,
// so samples reach the output unchanged apart from volume).
void writeWav(const std::filesystem::path& path, double ms, int amplitude) {
    const std::uint32_t frames = static_cast<std::uint32_t>(44100 * ms / 1000);
    std::vector<std::int16_t> data(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        data[2 * i] = data[2 * i + 1] = static_cast<std::int16_t>((i / 50) % 2 ? amplitude : -amplitude);
    const std::uint32_t bytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(data.data()), bytes);
}

// A stereo 44.1 kHz Ogg Vorbis stream of a 441 Hz sine of the given length and amplitude (0 .. 1).
void writeOgg(const std::filesystem::path& path, double ms, float amplitude) {
    const std::size_t frames = static_cast<std::size_t>(44100 * ms / 1000);
    std::vector<float> wave(frames);
    for (std::size_t i = 0; i < frames; ++i) wave[i] = amplitude * std::sin(6.2831853f * 441.f * i / 44100.f);
    std::ofstream f(path, std::ios::binary);
    ag::writeOggVorbis(f, wave.data(), wave.data(), frames, 44100);
}

struct AudioTest : ::testing::Test {
    servicestest::ScratchDirs dirs;
    void SetUp() override {
        runtime().reset();
        // Every case starts its frames at time 0, whatever ran before: fades are read between frames.
        runtime().setClock(std::make_unique<engine::VirtualClock>());
        std::filesystem::create_directories(dirs.root() / "res" / "audio");
        writeWav(dirs.root() / "res" / "audio" / "beep.wav", 500, 8000);
        writeWav(dirs.root() / "res" / "audio" / "short.wav", 100, 8000);
    }
    void TearDown() override {
        audio().setTimeSource(nullptr);
        audio().close();
        runtime().reset();
    }
};

// Opens the mixer on SDL's disk driver, which writes the mixed samples to `out` in real time.
AudioSystem::Mode openOnDisk(const std::filesystem::path& out) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    const auto mode = audio().init(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return mode;
}

// The peaks of the left channel in 10 ms blocks of what the disk driver wrote.
std::vector<int> leftPeaks(const std::filesystem::path& out) {
    std::ifstream g(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(g)), {});
    const std::size_t frames = bytes.size() / 4;
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.data());
    std::vector<int> peaks;
    for (std::size_t b = 0; b + 441 <= frames; b += 441) {
        int p = 0;
        for (std::size_t i = b; i < b + 441; ++i) p = std::max(p, std::abs(static_cast<int>(pcm[2 * i])));
        peaks.push_back(p);
    }
    return peaks;
}

double wallMs() {
    using namespace std::chrono;
    static const auto t0 = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - t0).count();
}
}  // namespace

TEST_F(AudioTest, SilentChannelsPlayOutByTheEngineClock) {
    ASSERT_EQ(audio().init(true), AudioSystem::Mode::Silent);
    auto beep = audio().loadSound("audio/beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_NEAR(beep->durationMs(), 500, 1);

    std::vector<AudioCompletion> done;
    PlayOptions o;
    o.channel = 6;
    o.loops = 1;  // two plays: 1000 ms
    o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
    EXPECT_EQ(audio().play(beep, o), 6);
    EXPECT_EQ(audio().findFreeChannel(6), 7);
    EXPECT_EQ(audio().findFreeChannel(1), 1);
    runtime().advance(900);
    EXPECT_TRUE(audio().isChannelPlaying(6));
    audio().pause(6);  // a pause holds the play-out
    runtime().advance(500);
    EXPECT_TRUE(audio().isChannelPaused(6));
    audio().resume(6);
    runtime().advance(150);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].completed);
    EXPECT_EQ(done[0].channel, 6);
    EXPECT_EQ(done[0].sound, beep);
    EXPECT_FALSE(audio().isChannelActive(6));

    // Stopped: the callback says so. Faded out: stopped at the end of the fade, volume left at 0.
    done.clear();
    audio().play(beep, o);
    audio().stop(6);
    runtime().advance(40);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    done.clear();
    audio().setVolume(0.6, 6);
    o.loops = -1;
    audio().play(beep, o);
    audio().fadeOut(6, 300);
    runtime().advance(150);
    EXPECT_NEAR(audio().volume(6), 0.3, 0.05);
    runtime().advance(200);
    EXPECT_FALSE(audio().isChannelActive(6));
    EXPECT_DOUBLE_EQ(audio().volume(6), 0);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);

    // A fade-in rises to the channel's volume.
    audio().setVolume(0.8, 3);
    PlayOptions in;
    in.channel = 3;
    in.fadeInMs = 400;
    audio().play(beep, in);
    EXPECT_DOUBLE_EQ(audio().volume(3), 0);
    runtime().advance(200);
    EXPECT_NEAR(audio().volume(3), 0.4, 0.05);
    runtime().advance(250);
    EXPECT_DOUBLE_EQ(audio().volume(3), 0.8);
}

TEST_F(AudioTest, BusyChannelsMissingFilesAndBadCallsFailSoftly) {
    audio().init(true);
    auto beep = audio().loadSound("audio/beep.wav");
    PlayOptions loop;
    loop.loops = -1;
    for (int i = 0; i < audio().totalChannels(); ++i) EXPECT_EQ(audio().play(beep, loop), i + 1);
    EXPECT_EQ(audio().findFreeChannel(6), 0);
    EXPECT_EQ(audio().play(beep), 0);  // every channel busy: dropped

    EXPECT_EQ(audio().loadStream("audio/missing.mp3"), nullptr);
    EXPECT_FALSE(audio().lastError().empty());
    EXPECT_EQ(audio().loadSound("../outside.wav"), nullptr);
    EXPECT_EQ(audio().play(nullptr), 0);
    PlayOptions bad;
    bad.channel = 99;
    EXPECT_EQ(audio().play(beep, bad), 0);
    audio().stop(99);
    audio().fadeOut(0, 0);  // everything at once
    EXPECT_EQ(audio().findFreeChannel(1), 1);
    audio().setVolume(0.25);
    EXPECT_DOUBLE_EQ(audio().volume(), 0.25);
}

TEST_F(AudioTest, DeviceReportsAFinishedChannelOnTheLoop) {
    // ctest runs with SDL_AUDIODRIVER=dummy: a real mixer on a device that consumes in real time.
    const auto mode = audio().init(false);
    ASSERT_NE(mode, AudioSystem::Mode::Closed);
    audio().setTimeSource(wallMs);
    auto shortSound = audio().loadSound("audio/short.wav");
    ASSERT_TRUE(shortSound);
    int calls = 0;
    bool completed = false;
    PlayOptions o;
    o.channel = 2;
    o.onComplete = [&](const AudioCompletion& c) {
        ++calls;
        completed = c.completed;
    };
    ASSERT_EQ(audio().play(shortSound, o), 2);
    const double t0 = wallMs();
    while (calls == 0 && wallMs() - t0 < 3000) {
        audio().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(audio().isChannelActive(2));

    // A stream decodes in the background: its channel is held at once and plays when ready.
    auto stream = audio().loadStream("audio/beep.wav");
    ASSERT_TRUE(stream);
    calls = 0;
    o.loops = 1;
    ASSERT_EQ(audio().play(stream, o), 2);
    EXPECT_TRUE(audio().isChannelActive(2));
    const double t1 = wallMs();
    while (calls == 0 && wallMs() - t1 < 4000) {
        audio().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(stream->isReady());
    EXPECT_NEAR(stream->durationMs(), 500, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
    EXPECT_GE(wallMs() - t1, 950);  // both plays were heard
}

TEST_F(AudioTest, DeviceReplayOnTheSameChannelKeepsTheNewSound) {
    // A sound replaced on its channel: the old one is reported stopped, the new one plays out in
    // full and is reported completed once, at its end (it used to be killed on the next frame,
    // reported completed, because it got the serial the halted channel had just reported).
    const auto mode = audio().init(false);
    ASSERT_NE(mode, AudioSystem::Mode::Closed);
    audio().setTimeSource(wallMs);
    auto beep = audio().loadSound("audio/beep.wav");
    ASSERT_TRUE(beep);
    for (int round = 0; round < 3; ++round) {
        std::vector<bool> firstEnds, secondEnds;
        PlayOptions o;
        o.channel = 3;
        o.onComplete = [&](const AudioCompletion& c) { firstEnds.push_back(c.completed); };
        ASSERT_EQ(audio().play(beep, o), 3);
        audio().update();
        o.onComplete = [&](const AudioCompletion& c) { secondEnds.push_back(c.completed); };
        ASSERT_EQ(audio().play(beep, o), 3);  // the same channel, while the first still plays
        const double t0 = wallMs();
        audio().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        audio().update();
        EXPECT_EQ(firstEnds, std::vector<bool>{false}) << "round " << round;
        EXPECT_TRUE(secondEnds.empty()) << "round " << round;
        EXPECT_TRUE(audio().isChannelPlaying(3)) << "round " << round;
        while (secondEnds.empty() && wallMs() - t0 < 3000) {
            audio().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(secondEnds, std::vector<bool>{true}) << "round " << round;
        EXPECT_GE(wallMs() - t0, 450) << "round " << round;  // the 500 ms sound was heard out
    }
}

TEST_F(AudioTest, DiskDriverSamplesShowTheChannelVolumeAndTheFade) {
    const auto out = dirs.root() / "mix.raw";
    ASSERT_EQ(openOnDisk(out), AudioSystem::Mode::Device);
    ASSERT_EQ(audio().driver(), "disk");
    audio().setTimeSource(wallMs);
    writeWav(dirs.root() / "res" / "audio" / "long.wav", 3000, 10000);
    auto tone = audio().loadSound("audio/long.wav");
    ASSERT_TRUE(tone);

    auto runFor = [](double ms) {
        const double t0 = wallMs();
        while (wallMs() - t0 < ms) {
            audio().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    audio().setVolume(0.5, 2);
    PlayOptions o;
    o.channel = 2;
    audio().play(tone, o);
    runFor(400);
    audio().setVolume(1.0, 2);
    runFor(400);
    audio().fadeOut(2, 600);
    runFor(900);
    EXPECT_FALSE(audio().isChannelActive(2));
    audio().close();  // flushes the file

    const std::vector<int> peaks = leftPeaks(out);
    ASSERT_GT(peaks.size(), 100u);
    auto near = [](int v, int want) { return std::abs(v - want) <= want / 50 + 2; };
    long firstHalf = -1, lastHalf = -1, firstFull = -1, lastFull = -1;
    for (long i = 0; i < static_cast<long>(peaks.size()); ++i)
        if (near(peaks[i], 10000)) {
            if (firstFull < 0) firstFull = i;
            lastFull = i;
        }
    for (long i = 0; i < firstFull; ++i)  // the fade passes through half volume too: only before
        if (near(peaks[i], 5000)) {
            if (firstHalf < 0) firstHalf = i;
            lastHalf = i;
        }
    // About 400 ms at half volume, then about 400 ms at full volume.
    ASSERT_GE(firstHalf, 0);
    ASSERT_GE(firstFull, 0);
    EXPECT_NEAR(static_cast<double>(lastHalf - firstHalf), 40, 12);
    EXPECT_GT(firstFull, lastHalf);
    EXPECT_NEAR(static_cast<double>(lastFull - firstFull), 40, 12);
    // Then the fade: falling all the way, never rising again, silent within about 600 ms.
    long silentAt = -1;
    int prev = peaks[static_cast<std::size_t>(lastFull)];
    int mid = 0;
    for (long i = lastFull + 1; i < static_cast<long>(peaks.size()); ++i) {
        EXPECT_LE(peaks[i], prev + 200) << "block " << i;
        prev = std::min(prev, peaks[i]);
        if (i == lastFull + 30) mid = peaks[i];
        if (peaks[i] == 0) {
            silentAt = i;
            break;
        }
    }
    ASSERT_GT(silentAt, 0);
    EXPECT_NEAR(static_cast<double>(silentAt - lastFull), 60, 15);
    EXPECT_GT(mid, 2500);  // halfway through the fade the level is about half
    EXPECT_LT(mid, 7500);
}

TEST_F(AudioTest, OggStreamsPlayFromTheirFileRepeatAndEnd) {
    writeOgg(dirs.root() / "res" / "audio" / "tune.ogg", 300, 0.3f);
    // Silent: the length is read from the file, and the play-out follows it.
    audio().init(true);
    auto tune = audio().loadStream("audio/tune.ogg");
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->isReady());
    EXPECT_NEAR(tune->durationMs(), 300, 1);
    std::vector<bool> ends;
    PlayOptions o;
    o.channel = 2;
    o.loops = 2;
    o.onComplete = [&](const AudioCompletion& c) { ends.push_back(c.completed); };
    ASSERT_EQ(audio().play(tune, o), 2);
    runtime().advance(850);
    EXPECT_TRUE(ends.empty());
    runtime().advance(100);
    EXPECT_EQ(ends, std::vector<bool>{true});
    audio().close();

    // On the disk driver: the samples reach the output at the channel's volume, twice over (one
    // repeat), and the stream reports its end.
    const auto out = dirs.root() / "stream.raw";
    ASSERT_EQ(openOnDisk(out), AudioSystem::Mode::Device);
    audio().setTimeSource(wallMs);
    tune = audio().loadStream("audio/tune.ogg");
    ASSERT_TRUE(tune);
    EXPECT_NEAR(tune->durationMs(), 300, 1);
    audio().setVolume(0.5, 2);
    ends.clear();
    o.loops = 1;
    ASSERT_EQ(audio().play(tune, o), 2);
    const double t0 = wallMs();
    while (ends.empty() && wallMs() - t0 < 4000) {
        audio().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_GE(wallMs() - t0, 550);
    EXPECT_FALSE(audio().isChannelActive(2));
    audio().close();  // flushes the file

    // 10 ms blocks of the left channel that carry the tone: about 600 ms of it, at half its level
    // (0.3 of full scale at half volume: about 4,900).
    int loud = 0, highest = 0;
    for (int p : leftPeaks(out)) {
        if (p > 2000) ++loud;
        highest = std::max(highest, p);
    }
    EXPECT_NEAR(loud, 60, 4);
    EXPECT_NEAR(highest, 4900, 500);
}
