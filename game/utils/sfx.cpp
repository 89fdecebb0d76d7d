/*
 * Plays effects and music through a replaceable mixer that is known here only by integer handles.
 * init() picks the mixer, loads the effects and sets the channel volumes; play() then looks for an
 * idle effect channel, while the music keeps itself going with a timer that starts the next track.
 * Long streams are also entered in streamOnChannel_, which tells killAll() what to dispose. The
 * stop functions fade for 1000 ms and finish their work in a timer at 1250 ms, so state may change
 * again in between.
 */
#include "utils/sfx.hpp"

#include "engine/audio.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

namespace {
// Maps the engine's shared sound pointers to integer handles. An unknown or already disposed
// handle is harmless: dispose() ignores it and play() returns false.
class EngineAudio final : public SfxAudio {
  public:
    Handle loadSound(const std::string& path) override {
        return keep(engine::audio().loadSound(existing(path)));
    }
    Handle loadStream(const std::string& path) override {
        return keep(engine::audio().loadStream(existing(path)));
    }
    void dispose(Handle h) override {
        auto it = sounds_.find(h);
        if (it == sounds_.end()) return;
        auto sound = it->second;
        // The entry goes before the engine call, so a second dispose of the same handle finds
        // nothing, even if it comes during that call. The local copy keeps the sound alive until
        // then.
        sounds_.erase(it);
        engine::audio().dispose(sound);
    }
    int channels() const override { return engine::audio().totalChannels(); }
    bool isChannelActive(int ch) const override { return engine::audio().isChannelActive(ch); }
    bool play(Handle h, int ch, int loops, double fadeInMs, std::function<void()> onComplete) override {
        auto it = sounds_.find(h);
        if (it == sounds_.end()) return false;
        engine::PlayOptions o;
        o.channel = ch;
        o.loops = loops;
        o.fadeInMs = fadeInMs;
        // An empty function is left unset, because calling it when the play ends would throw.
        if (onComplete) o.onComplete = [cb = std::move(onComplete)](const engine::AudioCompletion&) { cb(); };
        return engine::audio().play(it->second, o) != 0;
    }
    void setVolume(int ch, double v) override { engine::audio().setVolume(v, ch); }
    double volume(int ch) const override { return engine::audio().volume(ch); }
    void fadeOut(int ch, double ms) override { engine::audio().fadeOut(ch, ms); }
    void stop(int ch) override { engine::audio().stop(ch); }
    void rewind(int ch) override { engine::audio().rewind(ch); }

  private:
    // The file the game names, or the same stem in another format the content ships (".wav", ".ogg").
    static std::string existing(const std::string& path) {
        using engine::files::Directory;
        if (engine::files::exists(path, Directory::Resource)) return path;
        const auto dot = path.rfind('.');
        // With no dot the whole path is the stem. For example, if audio/rain.mp3 is absent,
        // audio/rain.ogg is tried first, then audio/rain.wav; when no candidate exists the
        // requested path is returned unchanged.
        const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
        for (const char* ext : {".ogg", ".wav", ".mp3", ".flac"})
            if (engine::files::exists(stem + ext, Directory::Resource)) return stem + ext;
        return path;
    }
    // Counting starts at 1, which leaves 0 free to mean that loading failed.
    Handle keep(engine::SoundPtr s) {
        if (!s) return 0;
        sounds_[++next_] = std::move(s);
        return next_;
    }
    std::map<Handle, engine::SoundPtr> sounds_;
    Handle next_ = 0;
};
}  // namespace

std::unique_ptr<SfxAudio> makeEngineAudio() {
    return std::make_unique<EngineAudio>();
}

Sfx::Sfx() : audio_(std::make_unique<SilentAudio>()) {}

void Sfx::setAudio(std::unique_ptr<SfxAudio> audio) {
    // Handles have meaning only in the mixer that issued them, so all of them are forgotten before
    // the mixer is swapped.
    reset();
    // Passing nullptr leaves this false, which lets a later init() take the engine's mixer.
    chosen_ = audio != nullptr;
    audio_ = audio ? std::move(audio) : std::make_unique<SilentAudio>();
}

void Sfx::reset() {
    if (nextTrackTimer_) engine::runtime().timers().cancel(nextTrackTimer_);
    nextTrackTimer_ = 0;
    musicStarted_ = miniGameOn_ = false;
    lastChannel_ = lastTrack_ = 0;
    miniGameStream_ = rainStream_ = 0;
    streamOnChannel_.clear();
    firework = collect = place = build = remove = extinguish = warning = thunder = thunder2 = 0;
}

bool Sfx::nextTrackPending() const {
    // The id alone is not enough: the runtime must still know the timer too.
    return nextTrackTimer_ && engine::runtime().timers().exists(nextTrackTimer_);
}

void Sfx::setVolumes() {
    audio_->setVolume(musicChannelA, 0.3);
    audio_->setVolume(musicChannelB, 0.3);
    audio_->setVolume(miniGameChannel, 0.25);
    audio_->setVolume(rainChannel, 0.15);
    // The upper bound comes from the mixer: with 32 channels this covers 6 to 32.
    for (int ch = firstEffectChannel; ch <= audio_->channels(); ++ch) audio_->setVolume(ch, 0.6);
}

void Sfx::init() {
    // With no mixer chosen by hand, the engine's one is used once start-up has opened it.
    if (!chosen_ && engine::audio().mode() != engine::AudioSystem::Mode::Closed) {
        audio_ = makeEngineAudio();
        chosen_ = true;
    }
    callProtected(
        "sfx",
        [this] {
            firework = audio_->loadSound("audio/firework.mp3");
            collect = audio_->loadSound("audio/collect.mp3");
            place = audio_->loadSound("audio/place.mp3");
            build = audio_->loadSound("audio/build.mp3");
            remove = audio_->loadSound("audio/remove.mp3");
            extinguish = audio_->loadSound("audio/extinguish.mp3");
            warning = audio_->loadSound("audio/warning.mp3");
            thunder = audio_->loadStream("audio/thunder.mp3");
            thunder2 = audio_->loadStream("audio/thunder.mp3");
            setVolumes();
        },
        Protect::always);
}

bool Sfx::play(SfxAudio::Handle handle, std::optional<double> delay) {
    if (gameStats.sound == 0) return false;
    // A missing sound file counts as played; false is kept for effects being switched off.
    if (!handle) return true;
    // The channel is chosen when the sound is due, not when it is requested, so a delayed effect
    // competes for the channels idle at that moment.
    auto now = [this, handle] {
        for (int ch = firstEffectChannel; ch <= audio_->channels(); ++ch) {
            if (!audio_->isChannelActive(ch)) {
                audio_->play(handle, ch, 0, 0, nullptr);
                return;
            }
        }
        // every effect channel is busy: the sound is dropped
    };
    if (delay && *delay > 0) {
        engine::runtime().timers().performWithDelay(*delay, [now](const engine::TimerEvent&) { now(); });
    } else {
        now();
    }
    return true;
}

bool Sfx::playNamed(const std::string& name, std::optional<double> delay) {
    const std::map<std::string, SfxAudio::Handle> byName = {
        {"firework", firework}, {"collect", collect}, {"place", place},
        {"build", build},       {"remove", remove},   {"extinguish", extinguish},
        {"warning", warning},   {"thunder", thunder}, {"thunder2", thunder2}};
    auto it = byName.find(name);
    if (it == byName.end()) return false;
    return play(it->second, delay);
}

// Starts the given track, or a random one, and schedules its successor. A given number must be 1
// to 5, since it indexes trackLengths.
void Sfx::playTrack(std::optional<int> number) {
    if (gameStats.music != 1 || miniGameOn_) return;
    int n = number.value_or(0);
    if (!number) {
        // Redraws until the track differs from the last one: after track 3 only 1, 2, 4 or 5 can
        // follow. At first lastTrack_ is 0, so any draw is accepted.
        do {
            n = static_cast<int>(engine::randomInt(1, 5));
        } while (n == lastTrack_);
    }
    lastTrack_ = n;
    // From the initial 0 this gives channel 2, then 3, then 2 again, so a new track can fade in
    // without taking the channel of the one before.
    const int channel = lastChannel_ == musicChannelA ? musicChannelB : musicChannelA;
    lastChannel_ = channel;
    const SfxAudio::Handle stream = audio_->loadStream("audio/music" + std::to_string(n) + ".mp3");
    if (stream) {
        streamOnChannel_[channel] = stream;
        audio_->play(stream, channel, 0, 5000, [this, stream, channel] {
            auto it = streamOnChannel_.find(channel);
            // The entry is removed only if it still names this stream, since a newer one may have
            // taken the channel.
            if (it != streamOnChannel_.end() && it->second == stream) streamOnChannel_.erase(it);
            audio_->dispose(stream);
        });
    }
    if (nextTrackTimer_) engine::runtime().timers().cancel(nextTrackTimer_);
    // The timer is set even when the stream failed to load, so one missing file does not end the
    // rotation. Track 1, for example, hands over after 142000 ms.
    nextTrackTimer_ =
        engine::runtime().timers().performWithDelay(trackLengths[n - 1], [this](const engine::TimerEvent&) {
            // This timer has fired, so its id is cleared before playTrack() would try to cancel
            // it.
            nextTrackTimer_ = 0;
            callProtected(
                "sfx: next track", [this] { playTrack(); }, Protect::always);
        });
}

void Sfx::startMusic() {
    if (gameStats.music != 1) return;
    // During the mini-game its own music is started instead of the rotation.
    if (miniGameOn_) {
        startMiniGame();
        return;
    }
    if (musicStarted_) return;
    callProtected(
        "sfx: music",
        [this] {
            setVolumes();
            playTrack(1);
        },
        Protect::always);
    musicStarted_ = true;
}

void Sfx::stopMusic() {
    for (int ch : {musicChannelA, musicChannelB, rainChannel}) audio_->fadeOut(ch, 1000);
    if (nextTrackTimer_) engine::runtime().timers().cancel(nextTrackTimer_);
    nextTrackTimer_ = 0;
    // The channels are stopped only after the 1000 ms fade is over. musicStarted_ stays true until
    // then, so startMusic() does not start the rotation in the meantime.
    engine::runtime().timers().performWithDelay(1250, [this](const engine::TimerEvent&) {
        for (int ch : {musicChannelA, musicChannelB, rainChannel}) {
            audio_->stop(ch);
            audio_->rewind(ch);
        }
        musicStarted_ = false;
    });
}

void Sfx::killAll() {
    for (int ch = musicChannelA; ch <= audio_->channels(); ++ch) {
        if (!audio_->isChannelActive(ch)) continue;
        audio_->stop(ch);
        // Streams belong to their channel and go with it; the effect handles stay loaded for later plays.
        auto it = streamOnChannel_.find(ch);
        // A music track's completion callback may already have removed its entry and disposed it.
        // Rain and mini-game streams are played without a callback, so they are disposed here and
        // their members zeroed.
        if (it != streamOnChannel_.end()) {
            const SfxAudio::Handle h = it->second;
            streamOnChannel_.erase(it);
            audio_->dispose(h);
            if (h == rainStream_) rainStream_ = 0;
            if (h == miniGameStream_) miniGameStream_ = 0;
        }
    }
    musicStarted_ = false;
    gameStats.raining = false;
    if (nextTrackTimer_) engine::runtime().timers().cancel(nextTrackTimer_);
    nextTrackTimer_ = 0;
}

void Sfx::stopSounds() {
    for (int ch = rainChannel; ch <= audio_->channels(); ++ch) audio_->fadeOut(ch, 1000);
    // Volumes are set again once the fade has ended; doing it sooner would fall inside the fade.
    engine::runtime().timers().performWithDelay(1250, [this](const engine::TimerEvent&) { setVolumes(); });
}

// Takes the member by reference so that it ends up 0. Every channel entry for the handle is
// removed first, so killAll() cannot find a disposed stream.
void Sfx::release(SfxAudio::Handle& h) {
    if (!h) return;
    for (auto it = streamOnChannel_.begin(); it != streamOnChannel_.end();) {
        if (it->second == h)
            it = streamOnChannel_.erase(it);
        else
            ++it;
    }
    audio_->dispose(h);
    h = 0;
}

void Sfx::startRain() {
    if (gameStats.sound != 1 || !gameStats.raining) return;
    release(rainStream_);
    rainStream_ = audio_->loadStream("audio/rain.mp3");
    if (!rainStream_) return;
    streamOnChannel_[rainChannel] = rainStream_;
    // Three further plays make four in all.
    audio_->play(rainStream_, rainChannel, 3, 0, nullptr);
}

void Sfx::stopRain() {
    audio_->fadeOut(rainChannel, 1000);
    const SfxAudio::Handle h = rainStream_;
    engine::runtime().timers().performWithDelay(1250, [this, h](const engine::TimerEvent&) {
        // If rain was restarted during the wait, rainStream_ holds a new handle, and this timer
        // leaves it alone.
        if (h && h == rainStream_) release(rainStream_);
    });
}

void Sfx::startMiniGame() {
    if (gameStats.music == 1) {
        // Set before loading, so the track rotation is held back even if the mini-game's file is
        // missing.
        miniGameOn_ = true;
        release(miniGameStream_);
        miniGameStream_ = audio_->loadStream("audio/minigame.mp3");
        audio_->setVolume(miniGameChannel, 0.25);
        if (miniGameStream_) {
            streamOnChannel_[miniGameChannel] = miniGameStream_;
            audio_->play(miniGameStream_, miniGameChannel, -1, 1000, nullptr);
        }
    }
    // Runs even with music switched off, so no track change is left pending.
    if (nextTrackTimer_) engine::runtime().timers().cancel(nextTrackTimer_);
    nextTrackTimer_ = 0;
}

void Sfx::stopMiniGame() {
    miniGameOn_ = false;
    audio_->fadeOut(miniGameChannel, 1000);
    const SfxAudio::Handle h = miniGameStream_;
    engine::runtime().timers().performWithDelay(1250, [this, h](const engine::TimerEvent&) {
        // As with rain, only the stream that was current at the time of the call is released, not
        // one started since.
        if (h && h == miniGameStream_) release(miniGameStream_);
    });
}

}  // namespace gridmere
