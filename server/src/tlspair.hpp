#pragma once
// The certificate and key the server speaks TLS with. For local play the server makes a
// self-signed pair on its first start (for localhost, 127.0.0.1 and ::1); a game that trusts the
// certificate file as its CA file then verifies the server as usual.
#include <filesystem>
#include <string>

namespace gmserver {

// Writes a new self-signed pair (EC P-256, valid 825 days; the key readable by the owner only).
// False, with the reason, when it could not.
bool makeSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                        std::string& error);

// A warning for the operator when others than the key file's owner may read or write it; "" when
// only the owner may (or the file cannot be looked at: opening it says why).
std::string keyFileWarning(const std::filesystem::path& keyFile);

// Makes the pair when neither file exists; true when both exist afterwards.
bool ensureSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                          std::string& error);

}  // namespace gmserver
