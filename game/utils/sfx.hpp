#pragma once
// Sound and music: effects by handle on the first free effect channel, the background music as an
// endless rotation of five tracks, the rain loop and the mini-game's music, obeying the player's
// `sound` and `music` settings of gameStats.
//
// Channels: 2 and 3 music (0.3, alternating from track to track), 4 mini-game music (0.25), 5 rain
// (0.15), 6 and up effects (0.6). Channel 1 is not used.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/timer.hpp"

namespace gridmere {

// What the sound module needs of the mixer. Handles are positive; 0 is "no sound".
class SfxAudio {
  public:
    using Handle = int;
    virtual ~SfxAudio() = default;
    // A whole sound / a streamed one; 0 (with one console line) when the file cannot be read.
    virtual Handle loadSound(const std::string& path) = 0;
    virtual Handle loadStream(const std::string& path) = 0;
    virtual void dispose(Handle h) = 0;
    // The last channel number (channels are numbered from 1).
    virtual int channels() const = 0;
    virtual bool isChannelActive(int channel) const = 0;
    // loops: 0 once, n further plays, -1 without end. onComplete runs when the play ends by itself
    // or is stopped.
    virtual bool play(Handle h, int channel, int loops, double fadeInMs,
                      std::function<void()> onComplete) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual double volume(int channel) const = 0;
    virtual void fadeOut(int channel, double ms) = 0;
    virtual void stop(int channel) = 0;
    virtual void rewind(int channel) = 0;
};

// A mixer that plays nothing: every channel is always free (no audio device, headless runs).
class SilentAudio : public SfxAudio {
  public:
    Handle loadSound(const std::string&) override { return ++next_; }
    Handle loadStream(const std::string&) override { return ++next_; }
    void dispose(Handle) override {}
    int channels() const override { return 32; }
    bool isChannelActive(int) const override { return false; }
    bool play(Handle, int, int, double, std::function<void()>) override { return true; }
    void setVolume(int ch, double v) override { volumes_[ch] = v; }
    double volume(int ch) const override {
        auto it = volumes_.find(ch);
        return it == volumes_.end() ? 1 : it->second;
    }
    void fadeOut(int, double) override {}
    void stop(int) override {}
    void rewind(int) override {}

  private:
    Handle next_ = 0;
    std::map<int, double> volumes_;
};

// The engine's mixer behind the interface above (start-up opens the mixer and installs this).
std::unique_ptr<SfxAudio> makeEngineAudio();

class Sfx {
  public:
    static constexpr int musicChannelA = 2, musicChannelB = 3, miniGameChannel = 4, rainChannel = 5,
                         firstEffectChannel = 6;
    static constexpr double trackLengths[5] = {142000, 150000, 156000, 150000, 154000};

    // Effect handles (0 when the file was missing).
    SfxAudio::Handle firework = 0, collect = 0, place = 0, build = 0, remove = 0, extinguish = 0, warning = 0;
    SfxAudio::Handle thunder = 0, thunder2 = 0;

    void init();
    // Plays an effect now or `delay` ms later; false when effects are off.
    bool play(SfxAudio::Handle handle, std::optional<double> delay = std::nullopt);
    // The same by the handle's name ("collect", "place" ...); false for an unknown name too.
    bool playNamed(const std::string& name, std::optional<double> delay = std::nullopt);
    void startMusic();
    void stopMusic();
    void killAll();
    void stopSounds();
    void startRain();
    void stopRain();
    void startMiniGame();
    void stopMiniGame();
    void setVolumes();

    // State, for the settings screen and tests.
    bool musicStarted() const { return musicStarted_; }
    bool miniGameOn() const { return miniGameOn_; }
    int lastTrack() const { return lastTrack_; }
    int lastChannel() const { return lastChannel_; }
    bool nextTrackPending() const;

    // The mixer. Without one set here, init() takes the engine's mixer when it is open, else stays
    // silent. Replacing it resets the state; nullptr goes back to that default.
    void setAudio(std::unique_ptr<SfxAudio> audio);
    SfxAudio& audio() { return *audio_; }
    void reset();

    Sfx();

  private:
    void playTrack(std::optional<int> number = std::nullopt);
    void release(SfxAudio::Handle& h);
    std::unique_ptr<SfxAudio> audio_;
    bool chosen_ = false;
    bool musicStarted_ = false;
    bool miniGameOn_ = false;
    engine::TimerId nextTrackTimer_ = 0;
    int lastChannel_ = 0;
    int lastTrack_ = 0;
    SfxAudio::Handle miniGameStream_ = 0, rainStream_ = 0;
    std::map<int, SfxAudio::Handle> streamOnChannel_;
};

extern Sfx& sfx;

}  // namespace gridmere
