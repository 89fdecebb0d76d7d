#include "gzip.hpp"

#include <openssl/evp.h>
#include <zlib.h>

#include <string_view>

namespace gmserver {
namespace {

// What marks a packed map: a map's JSON text starts with '[' (or is "null").
constexpr std::string_view kPackedMark = "gz64:";
// Well above the largest map an upload may carry.
constexpr std::size_t kMapCap = std::size_t(64) << 20;

std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(3 * (text.size() / 4) + 1, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t size = static_cast<std::size_t>(n);
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() > 1 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

std::optional<std::string> packedBytes(const std::string& kept) {
    if (kept.compare(0, kPackedMark.size(), kPackedMark) != 0) return std::nullopt;
    return fromBase64(std::string_view(kept).substr(kPackedMark.size()));
}

}  // namespace

std::optional<std::string> gzipped(const std::string& text, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> inflated(const std::string& packed, bool gzip, std::size_t cap, bool& tooLarge) {
    z_stream z{};
    // gzip: its header; deflate: the zlib wrapper or none, as clients send either.
    if (inflateInit2(&z, gzip ? 15 + 16 : 15 + 32) != Z_OK) return std::nullopt;
    std::string out;
    char chunk[1 << 15];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
        if (out.size() > cap) {
            tooLarge = true;
            break;
        }
        if (r == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (tooLarge || r != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string packedMap(const std::string& mapJson) {
    // Level 2 takes the time of level 1 on a map and packs it some 8 % smaller: every save writes
    // it to the database's log and again to the database.
    auto packed = gzipped(mapJson, 2);
    if (!packed) return mapJson;
    return std::string(kPackedMark) + base64(*packed);
}

std::optional<std::string> unpackedMap(const std::string& kept) {
    if (kept.compare(0, kPackedMark.size(), kPackedMark) != 0) return kept;
    auto bytes = packedBytes(kept);
    if (!bytes) return std::nullopt;
    bool tooLarge = false;
    return inflated(*bytes, true, kMapCap, tooLarge);
}

std::optional<std::string> gzippedMap(const std::string& kept) {
    if (kept.compare(0, kPackedMark.size(), kPackedMark) != 0) return gzipped(kept);
    return packedBytes(kept);
}

}  // namespace gmserver
