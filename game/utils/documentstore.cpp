// The document store: enciphered documents in the documents directory, plain data files.
#include "utils/documentstore.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "buildsettings.hpp"
#include "engine/crypto.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere::documents {

namespace files = engine::files;

namespace {

constexpr std::string_view tempSuffix = "tmp";

// The key text: the MD5 digest of the pass phrase as 32 hexadecimal characters, used as the 32 key
// bytes. Made once and kept in memory only.
const std::string& saveKey() {
    static const std::string key = engine::crypto::md5Hex(buildsettings::savePassphrase);
    return key;
}

// Documents whose file was read or written in this run (so a save need not check it again).
std::set<std::string, std::less<>>& checkedNames() {
    static std::set<std::string, std::less<>> names;
    return names;
}

// Documents that could not be read nor moved aside: they stay in place and are never saved over.
std::set<std::string, std::less<>>& keptInPlace() {
    static std::set<std::string, std::less<>> names;
    return names;
}

std::set<std::string, std::less<>>& toldTexts() {
    static std::set<std::string, std::less<>> texts;
    return texts;
}

}  // namespace

void tellPlayer(const std::string& text);

namespace {

// Whether anything at all stands at the name: a file of any kind, a directory, a link.
bool occupied(std::string_view name, Directory directory) {
    auto path = files::resolve(name, directory);
    std::error_code ec;
    return path && std::filesystem::exists(std::filesystem::symlink_status(*path, ec));
}

bool startsWithData(std::string_view name) {
    return name.substr(0, 5) == "data/";
}

enum class Failure { None, Base64, Cipher, Json };

std::optional<nlohmann::json> decode(std::string_view text, Failure& failure) {
    failure = Failure::None;
    auto bytes = engine::crypto::base64Decode(text);
    if (!bytes || bytes->empty()) {
        failure = Failure::Base64;
        return std::nullopt;
    }
    auto plain = engine::crypto::aes256CbcDecrypt(saveKey(), {}, *bytes);
    if (!plain) {
        failure = Failure::Cipher;
        return std::nullopt;
    }
    auto value = engine::json::decode(*plain);
    if (!value) {
        failure = Failure::Json;
        return std::nullopt;
    }
    return value;
}

std::string timeStamp() {
    const std::tm local = engine::runtime().deviceClock().localTime();
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Moves an unreadable document aside ("<name>.unreadable.<time>"), so that a later save cannot
// destroy it. When it cannot be moved, it stays where it is and no save replaces it in this run.
// Either way the player is told. False when it stays in place.
bool keepUnreadable(std::string_view name, Directory directory) {
    std::string base = std::string(name) + ".unreadable." + timeStamp();
    std::string target = base;
    for (int n = 2; occupied(target, directory) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (files::rename(name, target, directory)) {
        engine::console::print("document " + std::string(name) + " could not be read; kept as " + target);
        tellPlayer("A saved document (" + std::string(name) + ") could not be read. It is kept as " + target +
                   " in the documents folder.");
        return true;
    }
    engine::console::print("document " + std::string(name) +
                           " could not be read nor kept aside; it is left in place and not saved over");
    keptInPlace().insert(std::string(name));
    tellPlayer("A saved document (" + std::string(name) +
               ") could not be read. It is left as it is, and the game does not save over it.");
    return false;
}

std::optional<nlohmann::json> readTemporary(std::string_view name, Directory directory) {
    const std::string temp = std::string(name) + std::string(tempSuffix);
    auto text = files::read(temp, directory);
    if (!text) return std::nullopt;
    Failure failure;
    auto value = decode(*text, failure);
    if (!value) return std::nullopt;
    // Put the completed save in its place, so the document is whole again.
    if (files::rename(temp, name, directory))
        engine::console::print("document " + std::string(name) + " recovered from its temporary file");
    return value;
}

}  // namespace

std::optional<nlohmann::json> load(std::string_view name, Directory directory) {
    if (!files::isSafeName(name)) return std::nullopt;
    if (startsWithData(name)) {
        auto text = files::read(name, directory);
        if (!text) return std::nullopt;
        return engine::json::decode(*text);
    }
    auto text = files::read(name, directory);
    if (!text) {
        // Something that cannot be opened (no permission, a directory) is the player's document all
        // the same: it is kept, never taken for a new install's empty place.
        if (occupied(name, directory)) {
            engine::console::print("document " + std::string(name) + " cannot be opened");
            if (!keepUnreadable(name, directory)) return std::nullopt;
        }
        checkedNames().insert(std::string(name));
        return readTemporary(name, directory);
    }
    checkedNames().insert(std::string(name));
    Failure failure;
    auto value = decode(*text, failure);
    if (value) return value;
    if (failure == Failure::Base64) engine::console::print("file is corrupt");
    if (!keepUnreadable(name, directory)) return std::nullopt;
    return readTemporary(name, directory);
}

bool keepAside(std::string_view name) {
    if (!files::isSafeName(name) || startsWithData(name) || !occupied(name, Directory::Documents))
        return true;
    return keepUnreadable(name, Directory::Documents);
}

void tellPlayer(const std::string& text) {
    if (!toldTexts().insert(text).second) return;  // once a run
    dialogs().showMessage("error", text);
}

std::optional<std::string> encipher(const nlohmann::json& document) {
    auto cipher = engine::crypto::aes256CbcEncrypt(saveKey(), {}, engine::json::encode(document));
    if (!cipher) return std::nullopt;
    return engine::crypto::base64Encode(*cipher);
}

std::optional<nlohmann::json> decipher(std::string_view text) {
    Failure failure;
    return decode(text, failure);
}

bool save(std::string_view name, const nlohmann::json& document) {
    if (_customerDebug) return false;
    if (!files::isSafeName(name)) return false;
    auto text = encipher(document);
    if (!text) return false;

    if (keptInPlace().count(name) != 0) {
        engine::console::print("document " + std::string(name) +
                               " not saved: the unreadable one stays in place");
        return false;
    }
    // A document this run has not seen yet is checked once before it is replaced: an unreadable one
    // is kept aside rather than overwritten.
    if (checkedNames().find(name) == checkedNames().end() && occupied(name, Directory::Documents)) {
        auto old = files::read(name, Directory::Documents);
        Failure failure;
        if ((!old || !decode(*old, failure)) && !keepUnreadable(name, Directory::Documents)) return false;
    }
    if (!files::writeAtomic(name, Directory::Documents, *text, tempSuffix)) {
        engine::console::print("document " + std::string(name) + " could not be written");
        return false;
    }
    checkedNames().insert(std::string(name));
    return true;
}

void deleteDocument(std::string_view name, Directory directory) {
    files::remove(name, directory);
    checkedNames().erase(std::string(name));
    if (!occupied(name, directory)) keptInPlace().erase(std::string(name));
}

void resetForTests() {
    checkedNames().clear();
    keptInPlace().clear();
    toldTexts().clear();
}

}  // namespace gridmere::documents
