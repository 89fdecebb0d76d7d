#pragma once
// Stereo samples (-1 .. 1) encoded as Ogg Vorbis, variable bit rate of quality 0.5 (about 160 kbit/s
// at 44.1 kHz). The encoder is deterministic and the stream's serial number fixed, so the same
// samples make the same file. Used by the generator for the music, and by the audio tests for short
// streams of their own.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <stdexcept>

namespace ag {

inline void writeOggVorbis(std::ostream& out, const float* left, const float* right, std::size_t frames,
                           int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, 0.5f) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refuses this rate");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page page;
    auto write = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page) != 0) write();
    // Blocks of samples in, packets out; the empty block at the end closes the stream.
    constexpr std::size_t block = 4096;
    for (std::size_t at = 0;;) {
        const std::size_t n = std::min(block, frames - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                buf[0][i] = std::clamp(left[at + i], -1.f, 1.f) * (32000.f / 32768.f);
                buf[1][i] = std::clamp(right[at + i], -1.f, 1.f) * (32000.f / 32768.f);
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        at += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) write();
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) write();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

}  // namespace ag
