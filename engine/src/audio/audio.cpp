/*
 * Plays sounds on numbered channels through SDL_mixer or, in silent mode, times them by the clock
 * alone. init() opens the mixer and registers update(), load() yields a sound as a whole chunk, a
 * chunk still being decoded or an Ogg stream, and play() puts it on a channel. A play ends in
 * finish(), which frees the channel and queues its completion callback; update() runs once per
 * frame, collects what ended, moves fades on and calls the queue last. Channels count from 1 here
 * and from 0 in SDL, and channel 0 means all of them, or automatic choice in play().
 */
#include "engine/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>

#include "audio/oggstream.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;

// SDL_mixer reports finished channels from its own thread (or from inside Mix_HaltChannel): only
// the channel and the serial of what was playing are recorded here; the loop does the rest.
std::mutex gFinishedMutex;
// Pairs of the 1-based channel and the serial it carried when it ended; filled by
// onChannelFinished(), drained by update().
std::vector<std::pair<int, std::uint64_t>> gFinished;
// Indexed by SDL's 0-based channel. Atomic because the loop writes a serial while the mixer's
// thread may be reading it.
std::atomic<std::uint64_t> gSerials[kChannels];

}  // namespace

// Result of a background decode. A future gives its value only once, so whoever calls get() takes
// over the chunk and must store or free it.
struct Sound::Loading {
    std::future<Mix_Chunk*> chunk;
};

Sound::Sound() = default;

// Mix_QuerySpec returns 0 while no mixer is open, and then nothing is freed: close() has already
// freed the chunks of the sounds it knew and cleared their pointers.
Sound::~Sound() {
    if (loading_) {
        // Wait for the worker and free what it made.
        if (Mix_Chunk* c = loading_->chunk.get(); c && Mix_QuerySpec(nullptr, nullptr, nullptr))
            Mix_FreeChunk(c);
    }
    if (chunk_ && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

namespace {
// Length from the byte count in the mixer's output format, to which Mix_LoadWAV converts. At 44100
// Hz, 16-bit stereo, a frame is 4 bytes, so 176400 bytes give 176400 / 4 / 44100 * 1000 = 1000 ms.
double chunkMs(const Mix_Chunk* chunk) {
    int freq = kRate, chans = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &format, &chans);
    const double frameBytes = (SDL_AUDIO_BITSIZE(format) / 8.0) * chans;
    return chunk->alen / frameBytes / freq * 1000.0;
}
}  // namespace

// Takes gFinishedMutex, and may run inside Mix_HaltChannel on the calling thread, so no code may
// halt a channel while holding that mutex: it isn't recursive and would deadlock.
void AudioSystem::onChannelFinished(int sdlChannel) {
    if (sdlChannel < 0 || sdlChannel >= kChannels) return;
    std::lock_guard<std::mutex> lock(gFinishedMutex);
    gFinished.emplace_back(sdlChannel + 1, gSerials[sdlChannel].load());
}

AudioSystem::AudioSystem(Runtime& runtime) : channels_(kChannels), runtime_(runtime) {}

AudioSystem::~AudioSystem() {
    close();
}

// The clock behind fades and silent play-out: now_ when one is set, otherwise the runtime's.
double AudioSystem::now() const {
    return now_ ? now_() : runtime_.now();
}

// Can be called again: it closes first, which drops all current plays and their callbacks. Returns
// the mode reached, which is Silent even for a device request when no driver opens.
AudioSystem::Mode AudioSystem::init(bool silent) {
    close();
    channels_.assign(kChannels, Channel{});
    // The mixer is opened even when silent, so that sounds decode and report their lengths; a silent
    // run never sends a sample to it.
    // A silent run decodes on the dummy driver and never touches a real device.
    if (silent) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto open = [&]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            // Balances the SDL_InitSubSystem above, so that a failed attempt leaves no reference
            // behind before the retry.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = open();
    if (!ok) {
        console::print(std::string("Audio: no device (") + SDL_GetError() + "); using the dummy driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = open();
    }
    if (ok) {
        sdlOpen_ = true;
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(&AudioSystem::onChannelFinished);
        Mix_Volume(-1, MIX_MAX_VOLUME);
        Mix_MasterVolume(MIX_MAX_VOLUME);
        oggstream::openCarrier();
        if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    } else {
        console::print(std::string("Audio: cannot open even the dummy driver (") + SDL_GetError() +
                       "); running silent");
    }
    // Silent mode may have an open mixer or none, so code that needs the mixer for decoding or
    // freeing tests sdlOpen_, and code that sends sound out tests mode_.
    mode_ = silent || !ok ? Mode::Silent : Mode::Device;
    if (mode_ == Mode::Silent) driver_.clear();
    master_ = 1;
    frameTask_ = runtime_.addEngineTask([this](Runtime&) { update(); });
    return mode_;
}

// Does nothing when already closed. Waits for background decodes, halts, then frees, in that
// order, because the mixer may read a chunk or a voice until its channel has halted.
void AudioSystem::close() {
    if (mode_ == Mode::Closed) return;
    // No decoder may run while the mixer closes.
    for (auto& w : loading_)
        if (auto s = w.lock(); s && s->loading_) {
            // Stored rather than freed here, so that the loop over sounds_ below releases it like
            // any other chunk.
            s->chunk_ = s->loading_->chunk.get();
            if (s->chunk_) s->durationMs_ = chunkMs(static_cast<Mix_Chunk*>(s->chunk_));
            s->loading_.reset();
        }
    loading_.clear();
    if (sdlOpen_) {
        // Halting reports each playing channel through the callback, which is why gFinished is
        // emptied only after this.
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
    }
    for (auto& c : channels_) c = Channel{};
    // Callbacks still queued are dropped, not called; plays cut off by closing report nothing
    // either.
    pending_.clear();
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
    }
    if (sdlOpen_) {
        // The samples of every sound still loaded go with the mixer that decoded them; the sounds
        // stay, with nothing to play.
        for (auto& w : sounds_)
            if (auto s = w.lock(); s && s->chunk_) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(s->chunk_));
                s->chunk_ = nullptr;
            }
        sounds_.clear();
        oggstream::closeCarrier();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlOpen_ = false;
    }
    mode_ = Mode::Closed;
    driver_.clear();
    frameTask_.reset();
}

// Returns null on failure, with the reason in lastError_. A background decode can't fail here: its
// sound is returned at once and a bad file shows up later in update().
SoundPtr AudioSystem::load(const std::string& path, bool stream) {
    lastError_.clear();
    auto fail = [&](const std::string& why) -> SoundPtr {
        lastError_ = why;
        console::print("Audio: cannot load \"" + path + "\": " + why);
        return nullptr;
    };
    if (mode_ == Mode::Closed) return fail("audio is not open");
    const auto real = files::resolve(path, files::Directory::Resource);
    if (!real) return fail("not an acceptable file name");
    if (!files::exists(path, files::Directory::Resource)) return fail("no such file");
    SoundPtr s(new Sound());
    // Only weak references are kept, so the list doesn't keep sounds alive; entries of sounds that
    // are gone are swept at each load that gets this far.
    std::erase_if(sounds_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
    sounds_.push_back(s);
    s->path_ = path;
    s->stream_ = stream;
    // An Ogg stream keeps only its path and length; startOnDevice() opens a separate voice on the
    // file for each play.
    if (stream && oggstream::isOgg(real->string())) {
        const auto ms = oggstream::durationMs(real->string());
        if (!ms) return fail("not an Ogg Vorbis stream that decodes");
        s->streamFile_ = real->string();
        s->durationMs_ = *ms;
        return s;
    }
    if (sdlOpen_) {
        // Only device mode decodes in the background. A silent run decodes at once, since its
        // play-out needs the length from the first frame.
        if (stream && mode_ == Mode::Device) {
            s->loading_ = std::make_unique<Sound::Loading>();
            s->loading_->chunk =
                std::async(std::launch::async, [file = real->string()] { return Mix_LoadWAV(file.c_str()); });
            loading_.push_back(s);
            return s;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(real->string().c_str());
        if (!chunk) return fail(Mix_GetError());
        s->chunk_ = chunk;
        s->durationMs_ = chunkMs(chunk);
    }
    return s;
}

SoundPtr AudioSystem::loadSound(const std::string& path) {
    return load(path, false);
}
SoundPtr AudioSystem::loadStream(const std::string& path) {
    return load(path, true);
}

// Stops the sound's channels before freeing, since the mixer must not read a freed chunk. Blocks
// until a decode in progress is done.
void AudioSystem::dispose(const SoundPtr& sound) {
    if (!sound) return;
    for (int ch = 1; ch <= totalChannels(); ++ch)
        if (channels_[ch - 1].sound == sound) finish(ch, false);
    if (sound->loading_) {
        if (Mix_Chunk* c = sound->loading_->chunk.get(); c && sdlOpen_) Mix_FreeChunk(c);
        sound->loading_.reset();
    }
    if (sound->chunk_ && sdlOpen_) Mix_FreeChunk(static_cast<Mix_Chunk*>(sound->chunk_));
    sound->chunk_ = nullptr;
}

// Returns the channel used, or 0 when nothing was started. A busy channel named by the caller is
// taken over, and its old play ends as not completed.
int AudioSystem::play(const SoundPtr& sound, const PlayOptions& o) {
    if (!sound || mode_ == Mode::Closed) return 0;
    // On a device there must be samples, a decode under way or a stream file. Silent mode needs
    // none of them, as it only counts time.
    if (mode_ == Mode::Device && !sound->chunk_ && !sound->loading_ && sound->streamFile_.empty()) return 0;
    int ch = o.channel;
    if (ch == 0) ch = findFreeChannel(1);
    if (!valid(ch)) return 0;
    if (channels_[ch - 1].active) finish(ch, false);
    Channel& c = channels_[ch - 1];
    c.sound = sound;
    c.active = true;
    c.paused = false;
    // Repeats after the first pass: 0 plays once, 2 plays three times, a negative count plays
    // without end.
    c.loopsLeft = o.loops;
    c.onComplete = o.onComplete;
    c.playedMs = 0;
    c.lastTick = now();
    c.serial = ++nextSerial_;  // never one that a halted channel reported
    c.fading = false;
    c.stopAfterFade = false;
    if (o.fadeInMs > 0) {
        // Volume belongs to the channel and outlasts a play, so it is the level to fade in to. It
        // is zeroed before fade(), which takes the current volume as its starting point.
        const double target = c.volume;
        c.volume = 0;
        fade(ch, o.fadeInMs, target);
    }
    c.waiting = mode_ == Mode::Device && sound->loading_;
    if (mode_ == Mode::Device && !c.waiting) {
        // Published before the start, so that even a very short sound ending on the mixer's thread
        // reports this play's serial.
        gSerials[ch - 1].store(c.serial);
        applyVolume(ch);
        if (!startOnDevice(ch, sound, o.loops < 0 ? -1 : o.loops)) {
            const double keepVolume = c.volume;
            // Drops onComplete without queueing it: a failed start is told by the return value 0
            // alone.
            c = Channel{};
            c.volume = keepVolume;
            return 0;
        }
    }
    return ch;
}

// The single way a play ends, by itself or by force; `completed` tells the callback which. The
// callback is only queued, so the caller's loop over the channels isn't disturbed by user code.
// Does nothing on an idle channel.
void AudioSystem::finish(int ch, bool completed) {
    Channel& c = channels_[ch - 1];
    if (!c.active) return;
    Pending p{{ch, c.sound, completed}, std::move(c.onComplete)};
    c.active = false;
    c.paused = false;
    c.waiting = false;
    c.fading = false;
    c.onComplete = nullptr;
    c.sound.reset();
    c.serial = ++nextSerial_;  // what SDL reports for the old play matches no play
    if (mode_ == Mode::Device) {
        // The new serial goes out before the halt, because the halt itself triggers a report and
        // that report must not match a play.
        gSerials[ch - 1].store(c.serial);
        Mix_HaltChannel(ch - 1);
    }
    c.voice.reset();  // the mixer is done with it once the channel has halted
    if (p.callback) pending_.push_back(std::move(p));
}

void AudioSystem::stop(int channel) {
    if (channel == 0) {
        for (int ch = 1; ch <= totalChannels(); ++ch) finish(ch, false);
    } else if (valid(channel)) {
        finish(channel, false);
    }
}

void AudioSystem::pause(int channel) {
    for (int ch = 1; ch <= totalChannels(); ++ch) {
        if (channel != 0 && ch != channel) continue;
        Channel& c = channels_[ch - 1];
        if (!c.active || c.paused) continue;
        c.paused = true;
        // A waiting channel has nothing on the device yet; startWaiting() applies the pause when
        // it starts the sound.
        if (mode_ == Mode::Device && !c.waiting) Mix_Pause(ch - 1);
    }
}

void AudioSystem::resume(int channel) {
    for (int ch = 1; ch <= totalChannels(); ++ch) {
        if (channel != 0 && ch != channel) continue;
        Channel& c = channels_[ch - 1];
        if (!c.active || !c.paused) continue;
        c.paused = false;
        // Restarts the silent clock here, so that the time spent paused isn't counted as played.
        c.lastTick = now();
        if (mode_ == Mode::Device && !c.waiting) Mix_Resume(ch - 1);
    }
}

// Silent mode needs only the reset of playedMs, and a waiting channel will start from the top
// anyway.
bool AudioSystem::rewind(int channel) {
    if (!valid(channel)) return false;
    Channel& c = channels_[channel - 1];
    if (!c.active) return false;
    c.playedMs = 0;
    if (mode_ == Mode::Device && c.voice) {
        c.voice->rewind(c.loopsLeft < 0 ? -1 : c.loopsLeft);
    } else if (mode_ == Mode::Device && !c.waiting) {
        // Playing the chunk again on its channel starts it from the top; the halt this causes is not
        // an end of the sound.
        c.serial = ++nextSerial_;
        gSerials[channel - 1].store(c.serial);
        Mix_PlayChannel(channel - 1, static_cast<Mix_Chunk*>(c.sound->chunk_),
                        c.loopsLeft < 0 ? -1 : c.loopsLeft);
        if (c.paused) Mix_Pause(channel - 1);
    }
    return true;
}

// Rewinds each channel playing the sound. The call stands left of `||` so that it isn't skipped
// once one has succeeded.
bool AudioSystem::rewind(const SoundPtr& sound) {
    bool any = false;
    for (int ch = 1; ch <= totalChannels(); ++ch)
        if (channels_[ch - 1].active && channels_[ch - 1].sound == sound) any = rewind(ch) || any;
    return any;
}

// Only sets the fade up; update() moves it, on active channels only and by the clock, even while
// paused. A duration of 0 or less sets the volume at once.
void AudioSystem::fade(int channel, double ms, double volume) {
    if (!valid(channel)) return;
    Channel& c = channels_[channel - 1];
    volume = std::clamp(volume, 0.0, 1.0);
    if (ms <= 0) {
        c.fading = false;
        c.volume = volume;
        applyVolume(channel);
        return;
    }
    c.fading = true;
    // A new fade replaces a fadeOut() under way, including its stop at the end.
    c.stopAfterFade = false;
    c.fadeFrom = c.volume;
    c.fadeTo = volume;
    c.fadeStart = now();
    c.fadeMs = ms;
}

// Fades to 0 and then ends the play as not completed. The channel's volume stays at 0 afterwards,
// until it is set or faded again.
void AudioSystem::fadeOut(int channel, double ms) {
    for (int ch = 1; ch <= totalChannels(); ++ch) {
        if (channel != 0 && ch != channel) continue;
        if (!channels_[ch - 1].active) continue;
        fade(ch, ms, 0);
        Channel& c = channels_[ch - 1];
        if (ms <= 0) {
            finish(ch, false);
        } else {
            // Must follow fade(), which clears this flag.
            c.stopAfterFade = true;
        }
    }
}

void AudioSystem::setVolume(double v, int channel) {
    v = std::clamp(v, 0.0, 1.0);
    if (channel == 0) {
        master_ = v;
        if (sdlOpen_ && mode_ == Mode::Device)
            Mix_MasterVolume(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
        return;
    }
    if (!valid(channel)) return;
    // Ends a running fade, so a fadeOut() interrupted here no longer stops the channel.
    channels_[channel - 1].fading = false;
    channels_[channel - 1].volume = v;
    applyVolume(channel);
}

double AudioSystem::volume(int channel) const {
    if (channel == 0) return master_;
    return valid(channel) ? channels_[channel - 1].volume : 0;
}

void AudioSystem::applyVolume(int ch) {
    if (mode_ != Mode::Device) return;
    // Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64.
    Mix_Volume(ch - 1, static_cast<int>(std::lround(channels_[ch - 1].volume * MIX_MAX_VOLUME)));
}

// Returns the first idle channel from `start` up, or 0 when all of those are busy.
int AudioSystem::findFreeChannel(int start) const {
    for (int ch = std::max(1, start); ch <= totalChannels(); ++ch)
        if (!channels_[ch - 1].active) return ch;
    return 0;
}

bool AudioSystem::isChannelActive(int ch) const {
    return valid(ch) && channels_[ch - 1].active;
}
bool AudioSystem::isChannelPlaying(int ch) const {
    return isChannelActive(ch) && !channels_[ch - 1].paused;
}
bool AudioSystem::isChannelPaused(int ch) const {
    return isChannelActive(ch) && channels_[ch - 1].paused;
}
SoundPtr AudioSystem::soundOn(int ch) const {
    return valid(ch) ? channels_[ch - 1].sound : nullptr;
}

void AudioSystem::update() {
    if (mode_ == Mode::Closed) return;
    const double t = now();
    // Channels that SDL_mixer played out.
    std::vector<std::pair<int, std::uint64_t>> done;
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        // Swapped out so that the lock is released before finish(), whose halt takes the same
        // mutex.
        done.swap(gFinished);
    }
    for (auto [ch, serial] : done)
        if (valid(ch) && channels_[ch - 1].active && channels_[ch - 1].serial == serial) finish(ch, true);

    // Streams decoded in the background: start the channels that wait for them.
    for (std::size_t i = 0; i < loading_.size();) {
        SoundPtr s = loading_[i].lock();
        if (!s || !s->loading_) {
            loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A zero wait only polls, so a slow decode never holds up the frame.
        if (s->loading_->chunk.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        Mix_Chunk* chunk = s->loading_->chunk.get();
        s->loading_.reset();
        loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!chunk) {
            console::print("Audio: cannot decode \"" + s->path() + "\"");
            for (int ch = 1; ch <= totalChannels(); ++ch)
                if (channels_[ch - 1].active && channels_[ch - 1].sound == s) finish(ch, false);
            continue;
        }
        s->chunk_ = chunk;
        s->durationMs_ = chunkMs(chunk);
        startWaiting(s);
    }

    for (int ch = 1; ch <= totalChannels(); ++ch) {
        Channel& c = channels_[ch - 1];
        if (!c.active) continue;
        if (c.voice && c.voice->ended()) {  // a stream played out its last repeat
            finish(ch, true);
            continue;
        }
        if (c.fading) {
            // Fading from 1 to 0 over 200 ms, 50 ms in: f = 0.25 and the volume is 0.75.
            const double f = std::clamp((t - c.fadeStart) / c.fadeMs, 0.0, 1.0);
            c.volume = c.fadeFrom + (c.fadeTo - c.fadeFrom) * f;
            applyVolume(ch);
            if (f >= 1) {
                c.fading = false;
                if (c.stopAfterFade) {
                    finish(ch, false);
                    continue;
                }
            }
        }
        // Silent play-out by the clock.
        if (mode_ == Mode::Silent && !c.paused) {
            c.playedMs += t - c.lastTick;
            c.lastTick = t;
            const double len = c.sound ? c.sound->durationMs() : 0;
            // A long frame may cover several passes. With len 400, one repeat left and playedMs
            // 900, the first round leaves 500 and no repeats, and the second finishes the play.
            while (c.active && c.playedMs >= len) {
                if (c.loopsLeft == 0) {
                    finish(ch, true);
                    break;
                }
                if (len <= 0) {  // an empty sound that loops without end plays nothing, for ever
                    c.playedMs = 0;
                    break;
                }
                c.playedMs -= len;
                if (c.loopsLeft > 0) --c.loopsLeft;
            }
        }
    }
    // Callbacks last, so that they may play and stop freely.
    std::vector<Pending> calls;
    // Swapped first, so that a callback which stops or replaces a play adds to the emptied
    // pending_, served at the next update, and not to the list being walked.
    calls.swap(pending_);
    for (auto& p : calls) runtime_.guarded([&] { p.callback(p.completion); });
}

// Expects the caller to have set serial and volume. A stream gets a new voice, held by the channel
// for as long as the mixer may read from it; anything else plays its chunk.
bool AudioSystem::startOnDevice(int ch, const SoundPtr& sound, int loops) {
    Channel& c = channels_[ch - 1];
    c.voice.reset();
    if (!sound->streamFile_.empty()) {
        std::shared_ptr<oggstream::Voice> voice = oggstream::Voice::open(sound->streamFile_, loops);
        if (!voice || !voice->start(ch - 1)) {
            lastError_ = voice ? Mix_GetError() : "cannot decode \"" + sound->path() + "\"";
            return false;
        }
        c.voice = std::move(voice);
        return true;
    }
    if (Mix_PlayChannel(ch - 1, static_cast<Mix_Chunk*>(sound->chunk_), loops) < 0) {
        lastError_ = Mix_GetError();
        return false;
    }
    return true;
}

// Called once the chunk is in place. Several channels may be waiting for the same sound, and each
// starts with its own repeats, volume and pause state.
void AudioSystem::startWaiting(const SoundPtr& sound) {
    for (int ch = 1; ch <= totalChannels(); ++ch) {
        Channel& c = channels_[ch - 1];
        if (!c.active || !c.waiting || c.sound != sound) continue;
        c.waiting = false;
        if (c.fading) c.fadeStart = now();  // a fade-in starts with the sound
        gSerials[ch - 1].store(c.serial);
        applyVolume(ch);
        if (Mix_PlayChannel(ch - 1, static_cast<Mix_Chunk*>(sound->chunk_),
                            c.loopsLeft < 0 ? -1 : c.loopsLeft) < 0) {
            finish(ch, false);
            continue;
        }
        if (c.paused) Mix_Pause(ch - 1);
    }
}

// Built on the first call; init() still has to open the mixer.
AudioSystem& audio() {
    static AudioSystem a(runtime());
    return a;
}

}  // namespace engine
