/*
 * Builds a P-256 key and a certificate signed with that same key, and writes both as PEM files.
 * The start-up path goes through ensureSelfSignedPair, which keeps a complete pair, refuses half
 * of one and otherwise hands over to makeSelfSignedPair. keyFileWarning stands apart and only
 * reads the key file's permission bits.
 */
#include "tlspair.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace gmserver {
namespace {

// The free function is a template argument, so the deleter holds no state; unique_ptr doesn't call
// it for a null pointer.
template <class T, void (*F)(T*)>
struct Freer {
    void operator()(T* p) const { F(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;

bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here; the "hash" value needs the subject to reach
    // its public key, so the key must be set beforehand.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the call succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

bool makeSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                        std::string& error) {
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert) {
        error = "no key could be made";
        return false;
    }
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the serial fits 16 bytes in DER; a first byte of 0xff becomes 0x7f
    // and needs no leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // Writes into the certificate's own serial field, so the result must not be freed here.
    ASN1_INTEGER* asn = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    // Starting an hour back tolerates a client whose clock runs somewhat behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 825);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Gridmere 2 local data server"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    const bool extOk = asn && addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                       addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                       addExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
                       addExtension(cert.get(), NID_subject_key_identifier, "hash") &&
                       addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    // Signing comes last because the signature covers every field set above.
    if (!extOk || X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        error = "the certificate could not be signed";
        return false;
    }

    // The key: created for the owner alone before anything is written into it.
    const int old = ::umask(077);
    std::FILE* kf = std::fopen(keyFile.c_str(), "wb");
    ::umask(old);
    if (!kf) {
        error = "cannot write " + keyFile.string();
        return false;
    }
    const bool keyOk = PEM_write_PrivateKey(kf, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(kf);
    std::FILE* cf = std::fopen(certFile.c_str(), "wb");
    const bool certOk = cf && PEM_write_X509(cf, cert.get()) == 1;
    if (cf) std::fclose(cf);
    // Both files go if either write failed, since a leftover half would make ensureSelfSignedPair
    // refuse the next start.
    if (!keyOk || !certOk) {
        std::error_code ec;
        std::filesystem::remove(keyFile, ec);
        std::filesystem::remove(certFile, ec);
        error = "cannot write the certificate pair";
        return false;
    }
    return true;
}

std::string keyFileWarning(const std::filesystem::path& keyFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms p = fs::status(keyFile, ec).permissions();
    // Mode 0640 leaves 040 after masking and gives a warning; 0600 leaves nothing.
    if (ec || (p & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(p) & 0777u);
    return "the key file " + keyFile.string() + " can be read by others than its owner (mode " + mode +
           "): chmod 600 it";
}

bool ensureSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                          std::string& error) {
    std::error_code ec;
    const bool haveCert = std::filesystem::exists(certFile, ec),
               haveKey = std::filesystem::exists(keyFile, ec);
    if (haveCert && haveKey) return true;
    // A lone file is reported, not replaced, so an existing key or certificate is never
    // overwritten from here.
    if (haveCert != haveKey) {
        error = "only one of " + certFile.string() + " and " + keyFile.string() + " exists";
        return false;
    }
    return makeSelfSignedPair(certFile, keyFile, error);
}

}  // namespace gmserver
