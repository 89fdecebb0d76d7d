#pragma once
// Streams played from their Ogg Vorbis files on a numbered channel, decoded a little at a time as the
// mixer asks for samples, instead of decoded whole into memory (a music track is minutes long).
//
// SDL_mixer streams only its single music track; the engine's streams play on numbered channels,
// several at once (two music channels cross-fading, the mini-game's music, rain). So a channel
// plays a short silent carrier chunk without end, and a channel effect replaces its samples with the
// stream's, before SDL_mixer applies the channel's volume. The voice counts the stream's repeats
// and reports its end; the engine then halts the channel.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine::oggstream {

// True when the file starts as an Ogg stream ("OggS").
bool isOgg(const std::string& file);

// The playing time of an Ogg Vorbis file in ms; nothing when it is not one that decodes.
std::optional<double> durationMs(const std::string& file);

// One play of a stream: its decoder and the conversion to the mixer's format.
class Voice {
  public:
    // Nothing when the file does not open. `loops`: repeats after the first play, -1 without end.
    static std::unique_ptr<Voice> open(const std::string& file, int loops);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Starts the voice on SDL channel `sdlChannel` (playing the carrier under its effect).
    bool start(int sdlChannel);
    // Back to the start, with `loops` repeats to come.
    void rewind(int loops);
    // True once the last repeat has been played out.
    bool ended() const { return ended_.load(); }

  private:
    struct Decoder;
    Voice();
    static void effect(int channel, void* stream, int len, void* self);
    void fill(Uint8* out, int len);
    std::mutex mutex_;  // the mixer thread fills while the loop may rewind
    std::unique_ptr<Decoder> decoder_;
    SDL_AudioStream* convert_ = nullptr;
    int loopsLeft_ = 0;
    bool decoded_ = false;     // the last repeat is decoded: only the conversion's rest remains
    bool anySamples_ = false;  // samples came since the last start from the top
    Uint8 silence_ = 0;
    std::atomic<bool> ended_{false};
};

// The silent chunk that carries the voices (made for the mixer's format when audio opens; freed
// when it closes).
void openCarrier();
void closeCarrier();

}  // namespace engine::oggstream
