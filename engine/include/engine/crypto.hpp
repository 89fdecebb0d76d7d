#pragma once
// Digests, the AES-256-CBC cipher and Base64. Every operation that can fail says so through an
// empty optional; none of them throws.
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

// MD5 digest as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);
// MD5 digest as its 16 raw bytes.
std::string md5(std::string_view data);

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding), without line breaks.
std::string base64Encode(std::string_view data);
// Decodes standard Base64. Line breaks and other ASCII white space are skipped; any other character
// outside the alphabet, a wrong length or misplaced padding is a failure.
std::optional<std::string> base64Decode(std::string_view text);

// AES-256-CBC with PKCS#7 padding. The key must be exactly 32 bytes and the IV 16 bytes (an empty IV
// means 16 zero bytes); anything else is a failure. Decipher fails on a wrong length or bad padding.
std::optional<std::string> aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view plaintext);
std::optional<std::string> aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view ciphertext);

// The document cipher: key = the 32 ASCII characters of md5Hex(passphrase) used as the key bytes,
// IV 16 zero bytes, PKCS#7, then Base64. Readable with
//   openssl enc -d -aes-256-cbc -a -A -K <hex of the key text> -iv 00000000000000000000000000000000
class DocumentCipher {
  public:
    explicit DocumentCipher(std::string_view passphrase);
    ~DocumentCipher();
    DocumentCipher(const DocumentCipher&) = delete;
    DocumentCipher& operator=(const DocumentCipher&) = delete;

    // Base64 text of the ciphertext of `plaintext` (fails only if the cipher itself fails).
    std::optional<std::string> encipher(std::string_view plaintext) const;
    // The plain text, or nothing when the text is not Base64 or does not decipher.
    std::optional<std::string> decipher(std::string_view base64Text) const;

  private:
    std::string key_;  // kept in memory only; wiped on destruction
};

// One-off forms of the same convention.
std::optional<std::string> encipherDocument(std::string_view passphrase, std::string_view plaintext);
std::optional<std::string> decipherDocument(std::string_view passphrase, std::string_view base64Text);

}  // namespace engine::crypto
