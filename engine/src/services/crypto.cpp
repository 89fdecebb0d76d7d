#include "engine/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace engine::crypto {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::optional<std::string> runCipher(bool encrypt, std::string_view key, std::string_view iv,
                                     std::string_view input) {
    if (key.size() != 32) return std::nullopt;
    unsigned char ivBytes[16] = {};
    if (!iv.empty()) {
        if (iv.size() != 16) return std::nullopt;
        std::copy(iv.begin(), iv.end(), reinterpret_cast<char*>(ivBytes));
    }
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) return std::nullopt;
    if (input.size() > static_cast<size_t>(INT32_MAX) - 32) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, ivBytes, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    std::string out(input.size() + 16, '\0');
    int len1 = 0, len2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(len1 + len2));
    return out;
}

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string md5(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return {};
    return std::string(reinterpret_cast<char*>(digest), len);
}

std::string md5Hex(std::string_view data) {
    static const char* digits = "0123456789abcdef";
    std::string raw = md5(data);
    std::string hex;
    hex.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string base64Encode(std::string_view data) {
    if (data.empty()) return {};
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Own decoder: strict about the alphabet and padding, tolerant of line breaks.
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned int acc = 0;
    int bits = 0, count = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            ++count;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        int v = base64Value(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    if (count % 4 != 0 || padding > 2) return std::nullopt;
    // The bits left over must be the zero filler of a well-formed final group.
    if (padding == 1 && bits != 2) return std::nullopt;
    if (padding == 2 && bits != 4) return std::nullopt;
    if (padding == 0 && bits != 0) return std::nullopt;
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::optional<std::string> aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view plaintext) {
    return runCipher(true, key, iv, plaintext);
}

std::optional<std::string> aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view ciphertext) {
    return runCipher(false, key, iv, ciphertext);
}

DocumentCipher::DocumentCipher(std::string_view passphrase) : key_(md5Hex(passphrase)) {}

DocumentCipher::~DocumentCipher() {
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::optional<std::string> DocumentCipher::encipher(std::string_view plaintext) const {
    auto bytes = aes256CbcEncrypt(key_, {}, plaintext);
    if (!bytes) return std::nullopt;
    return base64Encode(*bytes);
}

std::optional<std::string> DocumentCipher::decipher(std::string_view base64Text) const {
    auto bytes = base64Decode(base64Text);
    if (!bytes || bytes->empty()) return std::nullopt;
    return aes256CbcDecrypt(key_, {}, *bytes);
}

std::optional<std::string> encipherDocument(std::string_view passphrase, std::string_view plaintext) {
    return DocumentCipher(passphrase).encipher(plaintext);
}

std::optional<std::string> decipherDocument(std::string_view passphrase, std::string_view base64Text) {
    return DocumentCipher(passphrase).decipher(base64Text);
}

}  // namespace engine::crypto
