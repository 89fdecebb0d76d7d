/*
 * Checks the engine's digest, base64, AES and document encryption against fixed answers, round
 * trips and inputs that have to be refused. The building blocks are pinned first and the document
 * cipher is then rebuilt from them, so a failure in the later tests alone points at how the blocks
 * are combined. The last test hands an enciphered document to the openssl tool, which proves the
 * format readable without the engine's own code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/crypto.hpp"
#include "services_tempdir.hpp"

namespace crypto = engine::crypto;

namespace {
std::string hex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // Going through unsigned char keeps the index within 0 to 15; a negative char shifted right
    // would point before the table. The byte 'd' (0x64) gives "64".
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
const std::string kPhrase = "CorrectHorseBatteryStaple";
}  // namespace

TEST(Crypto, Md5KnownAnswers) {
    EXPECT_EQ(crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(crypto::md5(std::string("abc")).size(), 16u);
}

TEST(Crypto, Base64KnownAnswersAndRefusals) {
    struct Case {
        const char* plain;
        const char* coded;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"},
                          Case{"Many hands make light work.", "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu"}}) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(crypto::base64Encode(c.plain), c.coded);
        EXPECT_EQ(*crypto::base64Decode(c.coded), c.plain);
    }
    // Binary bytes survive, the padding is not counted as data, and line breaks are skipped.
    std::string binary("\0\xff\x10\x80", 4);
    EXPECT_EQ(*crypto::base64Decode(crypto::base64Encode(binary)), binary);
    EXPECT_EQ(*crypto::base64Decode("Zm9v\nYmFy\r\n"), "foobar");
    // In order: a length that is not a multiple of 4, a stray character, incomplete padding, data
    // after padding, a lone digit that holds only 6 bits, and "Zh==", whose last digit (33, binary
    // 100001) leaves a set bit outside the one decoded byte, where "Zg==" (32) leaves none.
    for (const char* bad : {"Zm9", "Zm9v!", "Zg=", "Zg==Zg==", "Z===", "Zh==", "not base64 at all"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(crypto::base64Decode(bad));
    }
}

TEST(Crypto, AesKnownCiphertextRoundTripAndFailures) {
    // Known answer: key = the hex digest text of "", zero IV, PKCS#7, computed with the openssl tool.
    const std::string key = crypto::md5Hex("");
    // The 32 characters of the digest text are themselves the 32 key bytes AES-256 needs; they are
    // not decoded to 16.
    auto c = crypto::aes256CbcEncrypt(key, {}, "hello world");
    ASSERT_TRUE(c);
    // 11 bytes of text take 5 bytes of padding to fill one 16-byte block.
    EXPECT_EQ(c->size(), 16u);
    EXPECT_EQ(crypto::base64Encode(*c), "acpoiIj8jo++6Rfg1Rq21A==");

    std::string text = "{\"level\":10,\"name\":\"Zoë\"}";
    auto enc = crypto::aes256CbcEncrypt(key, {}, text);
    ASSERT_TRUE(enc);
    EXPECT_EQ(enc->size() % 16, 0u);
    EXPECT_EQ(*crypto::aes256CbcDecrypt(key, {}, *enc), text);
    // Exactly one block of text gains a whole block of padding.
    EXPECT_EQ(crypto::aes256CbcEncrypt(key, {}, std::string(16, 'x'))->size(), 32u);

    EXPECT_FALSE(crypto::aes256CbcEncrypt("short key", {}, text));
    EXPECT_FALSE(crypto::aes256CbcEncrypt(key, "bad iv", text));
    EXPECT_FALSE(crypto::aes256CbcDecrypt(key, {}, ""));
    EXPECT_FALSE(crypto::aes256CbcDecrypt(key, {}, enc->substr(0, enc->size() - 1)));
    EXPECT_FALSE(crypto::aes256CbcDecrypt(crypto::md5Hex("other"), {}, *enc));  // padding does not check out
}

TEST(Crypto, DocumentCipherConvention) {
    crypto::DocumentCipher cipher(kPhrase);
    auto coded = cipher.encipher("[[1,2],[3]]");
    ASSERT_TRUE(coded);
    // One unbroken line is what the openssl call below expects with -A.
    EXPECT_EQ(coded->find('\n'), std::string::npos);
    EXPECT_EQ(*cipher.decipher(*coded), "[[1,2],[3]]");
    EXPECT_EQ(*crypto::decipherDocument(kPhrase, *coded), "[[1,2],[3]]");
    // Same key, zero IV: the document cipher is the plain cipher under the hex-digest key text.
    EXPECT_EQ(*coded,
              crypto::base64Encode(*crypto::aes256CbcEncrypt(crypto::md5Hex(kPhrase), {}, "[[1,2],[3]]")));
    // A document from another pass phrase, a damaged text and an empty file are failures, not "".
    EXPECT_FALSE(crypto::decipherDocument("SomeOtherPhrase", *coded));
    // "###" is not base64 at all, while the coded "abc" is valid base64 but decodes to 3 bytes,
    // which is no whole cipher block.
    EXPECT_FALSE(cipher.decipher("###"));
    EXPECT_FALSE(cipher.decipher(""));
    EXPECT_FALSE(cipher.decipher(crypto::base64Encode("abc")));
}

TEST(Crypto, OpensslToolReadsWhatTheEngineEnciphered) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl tool not installed";
    servicestest::ScratchDirs dirs;
    const std::string plain = "{\"cityName\":\"Port Example\",\"xp\":12345}";
    auto file = dirs.root() / "doc.b64";
    // The stream is a temporary, so the file is flushed and closed before openssl opens it.
    std::ofstream(file) << *crypto::encipherDocument(kPhrase, plain);
    // -K wants hex digits, so the 32 key characters are spelled out as 64. Error output is merged
    // in, so that a failed run explains itself in the message below.
    std::string cmd = "openssl enc -d -aes-256-cbc -a -A -K " + hex(crypto::md5Hex(kPhrase)) +
                      " -iv 00000000000000000000000000000000 -in " + file.string() + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << out;
    EXPECT_EQ(out, plain);
}
