#include "audio/oggstream.hpp"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::oggstream {

namespace {
// A tenth of a second of silence at the mixer's format: long enough that the mixer wraps it
// rarely, short enough to cost nothing.
std::vector<Uint8> gSilence;
Mix_Chunk* gCarrier = nullptr;

struct MixerFormat {
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
};
MixerFormat mixerFormat() {
    MixerFormat f;
    Mix_QuerySpec(&f.freq, &f.format, &f.channels);
    return f;
}
}  // namespace

bool isOgg(const std::string& file) {
    char head[4] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    const bool ok = std::fread(head, 1, 4, f) == 4 && std::memcmp(head, "OggS", 4) == 0;
    std::fclose(f);
    return ok;
}

std::optional<double> durationMs(const std::string& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (seconds < 0) return std::nullopt;
    return seconds * 1000.0;
}

struct Voice::Decoder {
    OggVorbis_File vf{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&vf);
    }
};

Voice::Voice() : decoder_(std::make_unique<Decoder>()) {}

Voice::~Voice() {
    if (convert_) SDL_FreeAudioStream(convert_);
}

std::unique_ptr<Voice> Voice::open(const std::string& file, int loops) {
    std::unique_ptr<Voice> v(new Voice());
    if (ov_fopen(file.c_str(), &v->decoder_->vf) != 0) return nullptr;
    v->decoder_->open = true;
    const vorbis_info* info = ov_info(&v->decoder_->vf, -1);
    if (!info || info->channels < 1) return nullptr;
    const MixerFormat m = mixerFormat();
    v->convert_ =
        SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                           m.format, static_cast<Uint8>(m.channels), m.freq);
    if (!v->convert_) return nullptr;
    v->silence_ = m.format == AUDIO_U8 ? 0x80 : 0;
    v->loopsLeft_ = loops;
    return v;
}

bool Voice::start(int sdlChannel) {
    if (!gCarrier) return false;
    // Not playing now (the engine halts a channel before it plays on it again), so the effect
    // stays through the start and the carrier's first samples are already the stream's.
    Mix_HaltChannel(sdlChannel);
    if (!Mix_RegisterEffect(sdlChannel, &Voice::effect, nullptr, this)) return false;
    if (Mix_PlayChannel(sdlChannel, gCarrier, -1) < 0) {
        Mix_UnregisterEffect(sdlChannel, &Voice::effect);
        return false;
    }
    return true;
}

void Voice::rewind(int loops) {
    std::lock_guard<std::mutex> lock(mutex_);
    ov_raw_seek(&decoder_->vf, 0);
    SDL_AudioStreamClear(convert_);
    loopsLeft_ = loops;
    decoded_ = false;
    anySamples_ = false;
    ended_ = false;
}

void Voice::effect(int, void* stream, int len, void* self) {
    static_cast<Voice*>(self)->fill(static_cast<Uint8*>(stream), len);
}

void Voice::fill(Uint8* out, int len) {
    std::lock_guard<std::mutex> lock(mutex_);
    char buffer[8192];
    int done = 0;
    while (done < len) {
        if (SDL_AudioStreamAvailable(convert_) > 0) {
            const int got = SDL_AudioStreamGet(convert_, out + done, len - done);
            if (got > 0) {
                done += got;
                continue;
            }
        }
        if (decoded_) break;
        int section = 0;
        const long n = ov_read(&decoder_->vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n > 0) {
            anySamples_ = true;
            SDL_AudioStreamPut(convert_, buffer, static_cast<int>(n));
            continue;
        }
        if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
        // The end of the file (or a fault in it).
        if (n == 0 && loopsLeft_ != 0 && anySamples_) {
            if (loopsLeft_ > 0) --loopsLeft_;
            anySamples_ = false;
            if (ov_raw_seek(&decoder_->vf, 0) == 0) continue;
        } else if (n == 0 && loopsLeft_ < 0) {
            break;  // an empty stream without end: silence for ever
        }
        SDL_AudioStreamFlush(convert_);
        decoded_ = true;
    }
    if (done < len) std::memset(out + done, silence_, static_cast<std::size_t>(len - done));
    if (decoded_ && SDL_AudioStreamAvailable(convert_) == 0) ended_ = true;
}

void openCarrier() {
    closeCarrier();
    const MixerFormat m = mixerFormat();
    const int frameBytes = SDL_AUDIO_BITSIZE(m.format) / 8 * m.channels;
    gSilence.assign(static_cast<std::size_t>(m.freq / 10 * frameBytes), m.format == AUDIO_U8 ? 0x80 : 0);
    gCarrier = Mix_QuickLoad_RAW(gSilence.data(), static_cast<Uint32>(gSilence.size()));
}

void closeCarrier() {
    if (gCarrier) Mix_FreeChunk(gCarrier);  // the samples are gSilence's
    gCarrier = nullptr;
    std::vector<Uint8>().swap(gSilence);
}

}  // namespace engine::oggstream
