// Sounds synthesised from code: effect clicks and chimes, rain and thunder noise, and the music
// loops at the lengths the game's rotation schedules (142, 150, 156, 150 and 154 s).
// Effects are written as 16-bit PCM WAV; what the game plays as streams (the music, rain and thunder)
// as Ogg Vorbis, which the engine streams from the file (minutes of music decoded whole would hold
// tens of megabytes); the stems are the names the game asks for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "families.hpp"
#include "oggvorbis.hpp"

namespace ag {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

void writeWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
    ensureDir(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    const uint32_t frames = uint32_t(left.size()), channels = 2, bytes = frames * channels * 2;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(kRate);
    u32(kRate * channels * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::vector<int16_t> pcm(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        pcm[i * 2] = int16_t(std::lround(std::clamp(left[i], -1.f, 1.f) * 32000));
        pcm[i * 2 + 1] = int16_t(std::lround(std::clamp(right[i], -1.f, 1.f) * 32000));
    }
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

// The music as Ogg Vorbis at kRate (oggvorbis.hpp). A WAV of the same stem from an older build
// would still be found beside it; it is removed so the resource directory holds one file per sound.
void writeOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
    ensureDir(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    writeOggVorbis(out, left.data(), right.data(), left.size(), kRate);
    if (!out) throw std::runtime_error("cannot write " + path);
    std::error_code ec;
    std::filesystem::remove(path.substr(0, path.rfind('.')) + ".wav", ec);
}

void writeMono(const std::string& path, const std::vector<float>& s) {
    writeWav(path, s, s);
}

std::vector<float> silence(float secs) {
    return std::vector<float>(size_t(secs * kRate), 0.f);
}

void tone(std::vector<float>& buf, float start, float dur, float freq, float amp, float decay,
          float bend = 0) {
    const size_t a = size_t(start * kRate), n = size_t(dur * kRate);
    for (size_t i = 0; i < n && a + i < buf.size(); ++i) {
        const float t = float(i) / kRate;
        const float env = std::min(1.f, t * 400) * std::exp(-t * decay);
        const float f = freq * (1 + bend * t);
        buf[a + i] += amp * env * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t));
    }
}

// Deterministic white noise through a one-pole low-pass.
void noise(std::vector<float>& buf, float start, float dur, float amp, float cutoff, float attack,
           float decay, uint32_t seed) {
    const size_t a = size_t(start * kRate), n = size_t(dur * kRate);
    const float k = std::clamp(cutoff / kRate * kTau, 0.f, 1.f);
    float lp = 0;
    for (size_t i = 0; i < n && a + i < buf.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = hashf(uint32_t(i), seed) * 2 - 1;
        lp += k * (w - lp);
        const float env = std::min(1.f, t / std::max(attack, 1e-4f)) * std::exp(-t * decay);
        buf[a + i] += amp * env * lp;
    }
}

float midi(int note) {
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

// A gentle loop: pad chords, a bass line and a plucked melody from a seeded pattern.
void music(const std::string& path, float secs, int key, uint32_t seed) {
    std::vector<float> l = silence(secs), r = silence(secs);
    const float beat = 60.f / (92 + (seed % 4) * 6);
    const int prog[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
    const int scale[7] = {0, 2, 4, 7, 9, 12, 14};
    const int bars = int(secs / (beat * 4));
    for (int b = 0; b < bars; ++b) {
        const int* ch = prog[(b + seed) % 4];
        const float t0 = b * beat * 4;
        for (int k = 0; k < 3; ++k) {
            tone(l, t0, beat * 4, midi(key + ch[k]), 0.05f, 0.6f);
            tone(r, t0, beat * 4, midi(key + ch[k]) * 1.003f, 0.05f, 0.6f);
        }
        tone(l, t0, beat * 2, midi(key - 12 + ch[0]), 0.12f, 1.5f);
        tone(r, t0, beat * 2, midi(key - 12 + ch[0]), 0.12f, 1.5f);
        tone(l, t0 + beat * 2, beat * 2, midi(key - 12 + ch[2]), 0.1f, 1.5f);
        tone(r, t0 + beat * 2, beat * 2, midi(key - 12 + ch[2]), 0.1f, 1.5f);
        for (int s = 0; s < 8; ++s) {
            if (hashf(uint32_t(b % 8), uint32_t(s), seed) < 0.45f) continue;
            const int note = key + 12 + scale[hash32(uint32_t(b % 8), uint32_t(s), seed + 1) % 7];
            const float ts = t0 + s * beat / 2;
            const float pan = 0.35f + 0.3f * hashf(uint32_t(s), seed);
            std::vector<float> one = silence(beat);
            tone(one, 0, beat, midi(note), 0.14f, 5.f);
            for (size_t i = 0; i < one.size(); ++i) {
                const size_t j = size_t(ts * kRate) + i;
                if (j >= l.size()) break;
                l[j] += one[i] * (1 - pan);
                r[j] += one[i] * pan;
            }
        }
    }
    // fade the ends so the rotation's crossings do not click
    const size_t fade = size_t(1.5f * kRate);
    for (size_t i = 0; i < fade && i < l.size(); ++i) {
        const float g = float(i) / fade;
        l[i] *= g, r[i] *= g;
        l[l.size() - 1 - i] *= g, r[r.size() - 1 - i] *= g;
    }
    writeOgg(path, l, r);
}

}  // namespace

void genAudio(const Context& c) {
    const std::string dir = c.out + "/audio/";
    {  // collect: a rising two-note chime
        auto s = silence(0.5f);
        tone(s, 0, 0.3f, midi(84), 0.35f, 10);
        tone(s, 0.08f, 0.4f, midi(91), 0.35f, 8);
        writeMono(dir + "collect.wav", s);
    }
    {  // place: a short wooden click
        auto s = silence(0.12f);
        noise(s, 0, 0.05f, 0.7f, 3000, 0.001f, 90, 11);
        tone(s, 0, 0.08f, 420, 0.3f, 60);
        writeMono(dir + "place.wav", s);
    }
    {  // build: thump and a bright chord
        auto s = silence(0.8f);
        noise(s, 0, 0.2f, 0.8f, 400, 0.002f, 25, 12);
        tone(s, 0.02f, 0.7f, midi(72), 0.2f, 5);
        tone(s, 0.05f, 0.7f, midi(76), 0.2f, 5);
        tone(s, 0.08f, 0.7f, midi(79), 0.2f, 5);
        writeMono(dir + "build.wav", s);
    }
    {  // remove: a falling whoosh
        auto s = silence(0.6f);
        noise(s, 0, 0.5f, 0.6f, 1800, 0.05f, 6, 13);
        tone(s, 0, 0.4f, 300, 0.25f, 8, -1.2f);
        writeMono(dir + "remove.wav", s);
    }
    {  // extinguish: hiss
        auto s = silence(1.0f);
        noise(s, 0, 1.0f, 0.6f, 6000, 0.02f, 3.5f, 14);
        writeMono(dir + "extinguish.wav", s);
    }
    {  // warning: two-tone alert
        auto s = silence(0.7f);
        tone(s, 0, 0.3f, midi(81), 0.3f, 3);
        tone(s, 0.32f, 0.3f, midi(77), 0.3f, 3);
        writeMono(dir + "warning.wav", s);
    }
    {  // firework: whistle and bang
        auto s = silence(1.4f);
        tone(s, 0, 0.5f, 900, 0.12f, 1, 1.5f);
        noise(s, 0.5f, 0.9f, 0.9f, 2500, 0.002f, 5, 15);
        writeMono(dir + "firework.wav", s);
    }
    {  // thunder: a low rumble with a crack
        std::vector<float> l = silence(6), r = silence(6);
        noise(l, 0, 6, 0.9f, 180, 0.05f, 0.6f, 16);
        noise(r, 0, 6, 0.9f, 160, 0.08f, 0.55f, 17);
        noise(l, 0.05f, 0.6f, 0.6f, 4000, 0.002f, 8, 18);
        noise(r, 0.05f, 0.6f, 0.6f, 4000, 0.002f, 8, 19);
        writeOgg(dir + "thunder.ogg", l, r);  // streamed, as the game plays it
    }
    {  // rain: steady filtered noise that loops
        std::vector<float> l = silence(10), r = silence(10);
        noise(l, 0, 10, 0.45f, 5000, 0.5f, 0, 20);
        noise(r, 0, 10, 0.45f, 5000, 0.5f, 0, 21);
        for (size_t i = 0; i < l.size(); ++i) {
            const float edge = std::min(1.f, std::min(float(i), float(l.size() - i)) / (0.5f * kRate));
            l[i] *= edge, r[i] *= edge;
        }
        writeOgg(dir + "rain.ogg", l, r);
    }
    {  // alarm: a short high beep, one a second in the run's last seconds
        auto s = silence(0.25f);
        tone(s, 0, 0.2f, midi(88), 0.25f, 12);
        writeMono(dir + "alarm.wav", s);
    }
    {  // pick: a rising two-note chime
        auto s = silence(0.4f);
        tone(s, 0, 0.15f, midi(84), 0.25f, 10);
        tone(s, 0.08f, 0.3f, midi(91), 0.25f, 8);
        writeMono(dir + "pick.wav", s);
    }
    {  // jump: a quick upward sweep
        auto s = silence(0.25f);
        tone(s, 0, 0.22f, 330, 0.25f, 9, 3.f);
        writeMono(dir + "jump.wav", s);
    }
    music(dir + "minigame.ogg", 32, 62, 7);
    const float lengths[5] = {142, 150, 156, 150, 154};
    const int keys[5] = {60, 57, 62, 65, 59};
    for (int k = 0; k < 5; ++k)
        music(dir + "music" + std::to_string(k + 1) + ".ogg", lengths[k], keys[k], uint32_t(k + 1));
}

}  // namespace ag
