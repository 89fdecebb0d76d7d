#pragma once
// Sounds and streams on numbered channels (SDL_mixer).
//
// Channels are numbered from 1 to `totalChannels()` (32). Each has a volume (0..1) under the master
// volume; a sound plays on one channel once or with repeats, can fade in as it starts, fade to a
// volume, fade out (which stops it and leaves the channel's volume at 0, as a fade leaves it), be
// paused, resumed, rewound and stopped. When a channel finishes (played out, stopped or faded out)
// its `onComplete` runs on the loop with `completed` true only when it played to its end.
//
// Without an audio device the engine falls back to SDL's dummy driver by itself; `--headless` runs
// silent: nothing reaches a device, and channels play out by the engine clock with the same calls,
// states and callbacks. Fades always run on the engine clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace engine {

namespace oggstream {
class Voice;
}

class Sound {
  public:
    ~Sound();
    const std::string& path() const { return path_; }
    bool isStream() const { return stream_; }
    // 0 until a stream has been decoded (an Ogg Vorbis stream knows it at once).
    double durationMs() const { return durationMs_; }
    // False while a stream is still being decoded in the background.
    bool isReady() const { return !loading_; }

  private:
    friend class AudioSystem;
    struct Loading;
    Sound();
    std::string path_;
    bool stream_ = false;
    double durationMs_ = 0;
    void* chunk_ = nullptr;  // Mix_Chunk*
    std::unique_ptr<Loading> loading_;
    std::string streamFile_;  // an Ogg Vorbis stream: played from this file, never decoded whole
};
using SoundPtr = std::shared_ptr<Sound>;

struct AudioCompletion {
    int channel = 0;
    SoundPtr sound;
    bool completed = false;  // true: played to its end; false: stopped or faded out
};

struct PlayOptions {
    int channel = 0;      // 0: the first free channel
    int loops = 0;        // repeats after the first play; -1 without end
    double fadeInMs = 0;  // from silence up to the channel's volume
    std::function<void(const AudioCompletion&)> onComplete;
};

class AudioSystem {
  public:
    enum class Mode { Closed, Device, Silent };

    // An audio system whose fades, play-out and callbacks run in the frames of `runtime` (an engine
    // task while it is open) and on its clock.
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();

    // Opens the device (falling back to the dummy driver) or, with `silent`, runs without one.
    // Returns the mode reached. Calling it again closes and reopens.
    Mode init(bool silent = false);
    // Stops every channel and closes the mixer; the samples of every sound loaded are freed with
    // it (the sounds stay, and play nothing until loaded again).
    void close();
    Mode mode() const { return mode_; }
    // The SDL driver in use ("" when silent).
    const std::string& driver() const { return driver_; }

    // Loads a whole sound or a stream (music) from the resource directory; nullptr and one console line
    // when it cannot be read. A sound is decoded at once. A stream in Ogg Vorbis is played from its
    // file, decoded a little at a time as it plays (each play on its own channel has its own decoder),
    // so that minutes of music never sit decoded in memory; a silent run only reads its length. A
    // stream in another format is decoded in full, on a worker thread when a device is open, so that
    // a long track does not stall a frame: playing it before it is ready holds its channel and starts
    // the moment the samples are there (silent runs decode at once, for repeatable runs).
    SoundPtr loadSound(const std::string& path);
    SoundPtr loadStream(const std::string& path);
    // Stops every channel playing the sound and frees its samples.
    void dispose(const SoundPtr& sound);
    const std::string& lastError() const { return lastError_; }

    // Plays the sound; returns its channel, or 0 when nothing was played (no sound, no free channel,
    // a bad channel number, audio closed).
    int play(const SoundPtr& sound, const PlayOptions& options = {});
    // channel 0: every channel.
    void stop(int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);
    bool rewind(int channel);
    bool rewind(const SoundPtr& sound);
    // Fades to `volume` over `ms` and keeps playing.
    void fade(int channel, double ms, double volume);
    // Fades to 0 over `ms`, then stops (channel 0: every playing channel).
    void fadeOut(int channel, double ms);

    // Volume 0..1 of a channel, or the master volume with channel 0.
    void setVolume(double volume, int channel = 0);
    double volume(int channel = 0) const;

    int totalChannels() const { return static_cast<int>(channels_.size()); }
    // The first channel from `start` on that neither plays nor is paused; 0 when all are busy.
    int findFreeChannel(int start = 1) const;
    bool isChannelActive(int channel) const;   // playing or paused
    bool isChannelPlaying(int channel) const;  // playing, not paused
    bool isChannelPaused(int channel) const;
    SoundPtr soundOn(int channel) const;

    // Runs fades, the silent play-out and the completion callbacks; the frame task calls it each frame.
    void update();
    // Time in ms for fades and silent play-out (its runtime's clock unless set).
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }
    double now() const;

  private:
    struct Channel {
        SoundPtr sound;
        bool active = false, paused = false;
        bool waiting = false;  // a stream still decoding: started once it is ready
        int loopsLeft = 0;
        double volume = 1;
        bool fading = false, stopAfterFade = false;
        double fadeFrom = 0, fadeTo = 0, fadeStart = 0, fadeMs = 0;
        double playedMs = 0, lastTick = 0;  // silent play-out
        std::uint64_t serial = 0;
        std::function<void(const AudioCompletion&)> onComplete;
        std::shared_ptr<oggstream::Voice> voice;  // the decoder of an Ogg stream playing here
    };
    SoundPtr load(const std::string& path, bool stream);
    bool valid(int channel) const { return channel >= 1 && channel <= totalChannels(); }
    void applyVolume(int channel);
    void finish(int channel, bool completed);
    static void onChannelFinished(int sdlChannel);

    Mode mode_ = Mode::Closed;
    bool sdlOpen_ = false;
    std::string driver_;
    std::string lastError_;
    double master_ = 1;
    std::vector<Channel> channels_;
    struct Pending {
        AudioCompletion completion;
        std::function<void(const AudioCompletion&)> callback;
    };
    std::vector<Pending> pending_;
    std::function<double()> now_;
    Runtime& runtime_;
    EngineTask frameTask_;
    // Every play and every finish takes a new serial, so that what SDL reports for a finished play
    // never matches a later one.
    std::uint64_t nextSerial_ = 0;
    std::vector<std::weak_ptr<Sound>> loading_;
    std::vector<std::weak_ptr<Sound>> sounds_;  // every sound loaded: close() frees their samples
    void startWaiting(const SoundPtr& sound);
    // Plays `sound` on `channel` from the SDL side: its chunk, or a voice of its Ogg stream.
    bool startOnDevice(int channel, const SoundPtr& sound, int loops);
};

// The engine's audio.
AudioSystem& audio();

}  // namespace engine
