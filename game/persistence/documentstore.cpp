// The document store: enciphered documents in the documents directory, plain data files.
#include "persistence/documentstore.hpp"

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
#include "model/config.hpp"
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
// A free name beside the document for a copy kept aside: "<name>.<why>.<time>", "-2" and so on
// after it when taken.
std::string asideName(std::string_view name, std::string_view why, Directory directory) {
    const std::string base = std::string(name) + "." + std::string(why) + "." + timeStamp();
    std::string target = base;
    for (int n = 2; occupied(target, directory) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    return target;
}

bool keepUnreadable(std::string_view name, Directory directory) {
    const std::string target = asideName(name, "unreadable", directory);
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

// ---------------------------------------------------------------------- the pair save

constexpr std::string_view pairMarker = "savepair";
constexpr std::string_view nextSuffix = ".next";

std::function<bool(std::string_view)>& pairStepProbe() {
    static std::function<bool(std::string_view)> probe;
    return probe;
}

bool pairStep(const std::string& step) {
    const auto& probe = pairStepProbe();
    return !probe || probe(step);
}

// Whether this run has ended an interrupted pair save yet.
bool& pairSettled() {
    static bool settled = false;
    return settled;
}

// Ends a pair save that a kill interrupted, before this run reads or writes a document: one its
// marker committed is completed (each new text whose digest the marker holds goes into place), one
// without a whole marker is dropped, and the documents before it stand.
void settlePair() {
    if (pairSettled()) return;
    pairSettled() = true;
    constexpr Directory docs = Directory::Documents;
    if (auto text = files::read(pairMarker, docs)) {
        const auto marker = engine::json::decode(*text);
        if (marker && marker->is_object()) {
            bool whole = true, moved = false;
            for (const auto& [name, digest] : marker->items()) {
                const std::string next = name + std::string(nextSuffix);
                const auto newText = files::read(next, docs);
                if (!newText) continue;  // in place already
                const bool same = files::isSafeName(name) && digest.is_string() &&
                                  engine::crypto::md5Hex(*newText) == digest.get<std::string>();
                if (same && files::rename(next, name, docs)) {
                    moved = true;
                } else {
                    whole = false;
                }
            }
            if (!whole) {
                engine::console::print(
                    "the last save could not be completed; its files are left as they are");
                return;
            }
            files::syncDirectory(docs);
            files::remove(pairMarker, docs);
            if (moved)
                engine::console::print(
                    "the last save was interrupted once complete; its documents are put in place");
        } else {
            files::remove(pairMarker, docs);  // cut short: nothing was committed
        }
    }
    bool dropped = false;
    for (const std::string& entry : files::list("", docs))
        if (entry.ends_with(nextSuffix)) dropped = files::remove(entry, docs) || dropped;
    if (dropped) engine::console::print("an interrupted save was dropped; the documents before it stand");
}

}  // namespace

std::optional<nlohmann::json> load(std::string_view name, Directory directory) {
    if (!files::isSafeName(name)) return std::nullopt;
    if (startsWithData(name)) {
        auto text = files::read(name, directory);
        if (!text) return std::nullopt;
        return engine::json::decode(*text);
    }
    if (directory == Directory::Documents) settlePair();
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

namespace {

// The enciphered text that is to replace the document, once it may be replaced; nothing when not.
std::optional<std::string> replacementText(std::string_view name, const nlohmann::json& document) {
    if (!files::isSafeName(name)) return std::nullopt;
    auto text = encipher(document);
    if (!text) return std::nullopt;
    if (keptInPlace().count(name) != 0) {
        engine::console::print("document " + std::string(name) +
                               " not saved: the unreadable one stays in place");
        return std::nullopt;
    }
    // A document this run has not seen yet is checked once before it is replaced: an unreadable one
    // is kept aside rather than overwritten.
    if (checkedNames().find(name) == checkedNames().end() && occupied(name, Directory::Documents)) {
        auto old = files::read(name, Directory::Documents);
        Failure failure;
        if ((!old || !decode(*old, failure)) && !keepUnreadable(name, Directory::Documents))
            return std::nullopt;
    }
    return text;
}

enum class Written { Done, Failed, Stopped };

// The file written and flushed, each step offered to the probe first.
Written writeFlushed(const std::string& name, std::string_view text) {
    constexpr Directory docs = Directory::Documents;
    if (!pairStep("write " + name)) return Written::Stopped;
    if (!files::write(name, docs, text)) return Written::Failed;
    if (!pairStep("sync " + name)) return Written::Stopped;
    return files::syncFile(name, docs) ? Written::Done : Written::Failed;
}

}  // namespace

bool savePair(std::string_view firstName, const nlohmann::json& first, std::string_view secondName,
              const nlohmann::json& second) {
    if (_customerDebug) return false;
    settlePair();
    const auto firstText = replacementText(firstName, first);
    const auto secondText = firstText ? replacementText(secondName, second) : std::nullopt;
    if (!secondText) return false;
    constexpr Directory docs = Directory::Documents;
    const std::string names[] = {std::string(firstName), std::string(secondName)};
    const std::string* texts[] = {&*firstText, &*secondText};
    auto failed = [&names](const std::string& what) {
        engine::console::print("documents " + names[0] + " and " + names[1] + " not saved: " + what);
        for (const std::string& n : names) files::remove(n + std::string(nextSuffix), docs);
        files::remove(pairMarker, docs);
        return false;
    };

    // The new texts beside the documents.
    for (int i = 0; i < 2; ++i) {
        const Written w = writeFlushed(names[i] + std::string(nextSuffix), *texts[i]);
        if (w == Written::Stopped) return false;
        if (w == Written::Failed) return failed(names[i] + " could not be written");
    }
    // The marker commits them: from here on the new pair is the saved one.
    const nlohmann::json marker = {{names[0], engine::crypto::md5Hex(*texts[0])},
                                   {names[1], engine::crypto::md5Hex(*texts[1])}};
    const Written w = writeFlushed(std::string(pairMarker), marker.dump());
    if (w == Written::Stopped) return false;
    if (w == Written::Failed) return failed("the save marker could not be written");
    if (!pairStep("commit")) return false;
    files::syncDirectory(docs);

    for (const std::string& n : names) {
        if (!pairStep("rename " + n + std::string(nextSuffix))) return false;
        if (!files::rename(n + std::string(nextSuffix), n, docs)) {
            // Committed all the same: the next load puts it in place.
            engine::console::print("document " + n +
                                   " could not be put in place; the next load completes the save");
            pairSettled() = false;
            return false;
        }
    }
    if (!pairStep("sync directory")) return false;
    files::syncDirectory(docs);
    if (!pairStep("remove savepair")) return false;
    files::remove(pairMarker, docs);
    for (const std::string& n : names) checkedNames().insert(n);
    return true;
}

bool keepCopy(std::string_view name, std::string_view why) {
    if (!files::isSafeName(name) || startsWithData(name)) return false;
    constexpr Directory docs = Directory::Documents;
    settlePair();
    const auto text = files::read(name, docs);
    if (!text) return !occupied(name, docs);
    const std::string target = asideName(name, why, docs);
    if (!files::write(target, docs, *text) || !files::syncFile(target, docs)) {
        files::remove(target, docs);
        engine::console::print("document " + std::string(name) + " could not be copied aside");
        return false;
    }
    engine::console::print("document " + std::string(name) + " kept as " + target + " before it is replaced");
    return true;
}

bool keepCityCopy(std::string_view why) {
    bool kept = true;
    for (const char* name : {"config", "data"}) kept = keepCopy(name, why) && kept;
    return kept;
}

void setPairStepProbe(std::function<bool(std::string_view step)> probe) {
    pairStepProbe() = std::move(probe);
}

bool save(std::string_view name, const nlohmann::json& document) {
    if (_customerDebug) return false;
    settlePair();
    const auto text = replacementText(name, document);
    if (!text) return false;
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
    pairSettled() = false;
    pairStepProbe() = nullptr;
    checkedNames().clear();
    keptInPlace().clear();
    toldTexts().clear();
}

}  // namespace gridmere::documents
