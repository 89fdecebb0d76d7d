/*
 * Turns one fuzzing input into a request and judges the answer by rules that hold whatever the
 * input is. The bytes are split into path, flags, query, body and device; the query and body first
 * go through the form reading alone, then the whole request goes to a server kept for the entire
 * run. The first broken rule is returned as the fault text, which makes the fuzz target abort.
 * Rows written by earlier inputs stay in the database, so an answer can depend on what ran before.
 */
#include "requestfuzz.hpp"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "dataserver.hpp"
#include "form.hpp"
#include "storage.hpp"

namespace gmserver::fuzz {

namespace {

struct PathEntry {
    const char* script;
    bool post;
};
// Byte 0 modulo the table's length picks the entry: with 25 entries, 4 and 29 both give set.php.
// Inserting or reordering entries changes which path a saved input reaches. The flag `post`
// selects the method and whether the input's body is used.
constexpr PathEntry kPaths[] = {
    {"gettime.php", false},
    {"get.php", false},
    {"getmap.php", false},
    {"getmyrank.php", false},
    {"set.php", true},
    {"setfb.php", true},
    {"getfb.php", false},
    {"setgp.php", true},
    {"getgp.php", false},
    {"setapple.php", true},
    {"getapple.php", false},
    {"linkgames.php", false},
    {"logvisitlike.php", false},
    {"lograting.php", false},
    {"getrating.php", false},
    {"getvisitlike.php", false},
    {"getleaderboard.php", false},
    {"searchleaderboard.php", false},
    {"getfriends.php", true},
    {"setscore.php", false},
    {"getsystemnotifications.php", false},
    {"logbuilding.php", false},
    {"logevent.php", true},
    {"logerror.php", true},
    {"delete.php", false},
};
constexpr std::size_t kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);
constexpr const char* kCity = "fuzzcity";

// One database and server for the whole run, in a scratch folder removed at exit.
struct Harness {
    std::filesystem::path dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<DataServer> server;

    // The process id in the folder's name keeps fuzzing processes running side by side out of each
    // other's database.
    Harness() {
        dir =
            std::filesystem::temp_directory_path() / ("gridmere-request-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string error;
        storage = openStorage("sqlite:" + (dir / "fuzz.db").string(), error);
        if (!storage) {
            fprintf(stderr, "request fuzz: cannot open the database: %s\n", error.c_str());
            std::abort();
        }
        ServerOptions options;
        options.maxBodyBytes = 1u << 20;
        // A fixed time keeps answers from varying with the moment of the run.
        options.clock = [] { return std::int64_t{1800000000}; };
        server = std::make_unique<DataServer>(*storage, options);
    }
    // The server was built on *storage, so it goes first, and the database is closed before its
    // folder is removed. The error_code overload keeps a failed removal from throwing out of the
    // destructor. After std::abort this does not run and the folder stays.
    ~Harness() {
        server.reset();
        storage.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Harness& harness() {
    static Harness h;
    return h;
}

// Puts the device in as raw bytes, not form-encoded: "did=@" becomes "did=fuzzcity", while a
// device containing '&' splits the field. An '@' inside the device is not expanded again.
std::string withDevice(std::string_view text, const std::string& device) {
    std::string out;
    for (char c : text) {
        if (c == '@')
            out += device;
        else
            out += c;
    }
    return out;
}

// The form reading and field rules alone: whatever they are given, they answer without throwing
// and what they accept holds.
std::string checkFormReading(std::string_view text) {
    const auto form = parseForm(text);
    // Text that parseForm rejects is no fault here; runRequest checks later that the server did
    // not accept it.
    if (!form) return {};
    for (const auto& [key, value] : *form) {
        // Each test is an implication between two rules: a number read is finite, an identifier is
        // also clean text, and a run of digits up to 32 long reads as a number.
        if (const auto n = readNumber(value); n && !std::isfinite(*n))
            return "readNumber let a non-finite through";
        if (isIdentifier(value) && !isCleanText(value)) return "an identifier is not clean text";
        if (isDigits(value) && !readNumber(value) && value.size() <= 32)
            return "digits do not read as a number";
    }
    const std::vector<FieldRule> rules = {{"did", FieldKind::Identifier, 128, false},
                                          {"name", FieldKind::Text, 200, false},
                                          {"res", FieldKind::Number, 32, false},
                                          {"mon", FieldKind::Digits, 40, false},
                                          {"data", FieldKind::JsonObject, 1u << 20, false},
                                          {"map", FieldKind::MapGrid, 1u << 20, false}};
    // An empty result from checkFields means that the fields were accepted, so "data", if present,
    // has to be JSON by an independent parser as well.
    if (checkFields(*form, rules).empty()) {
        if (auto it = form->find("data"); it != form->end() && !nlohmann::json::accept(it->second))
            return "a data field passed that is not JSON";
    }
    return {};
}

}  // namespace

// Example: bytes 4 and 0, then "a=1", NUL, "did=@" become a POST to set.php?a=1 with the body
// did=fuzzcity and the right hash. Exceptions are not caught, so one thrown on the way ends the
// run as well.
Outcome runRequest(const std::uint8_t* data, std::size_t size) {
    Outcome out;
    if (size < 2) return out;
    const PathEntry& entry = kPaths[data[0] % kPathCount];
    const std::uint8_t flags = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    // Without a NUL cut1 is npos, substr takes the whole rest as the query, and body and device
    // stay empty. NULs after the second one belong to the device.
    const std::size_t cut1 = rest.find('\0');
    const std::string_view rawQuery = rest.substr(0, cut1);
    std::string_view rawBody, rawDevice;
    if (cut1 != std::string_view::npos) {
        const std::string_view tail = rest.substr(cut1 + 1);
        const std::size_t cut2 = tail.find('\0');
        rawBody = tail.substr(0, cut2);
        if (cut2 != std::string_view::npos) rawDevice = tail.substr(cut2 + 1);
    }
    const std::string device = (flags & 2) ? std::string(rawDevice) : std::string(kCity);
    const std::string query = withDevice(rawQuery, device);
    const std::string body = entry.post ? withDevice(rawBody, device) : std::string();

    // Faults found here carry status 0, as no request was made.
    if (std::string fault = checkFormReading(query); !fault.empty()) return {0, entry.script, fault};
    if (std::string fault = checkFormReading(body); !fault.empty()) return {0, entry.script, fault};

    std::string target = std::string("/gridmere2/php/") + entry.script;
    if (!query.empty()) target += "?" + query;
    const std::string hash = (flags & 1) ? std::string("0") : cityHash(device);
    const DataServer::Answer a = harness().server->answer(entry.post ? "POST" : "GET", target,
                                                          {{"device", device}, {"hash", hash}}, body);
    out.status = a.status;
    out.path = entry.script;
    // Refusing a request with any 4xx is sound; every other status but 200 is a fault, redirects
    // and 5xx included.
    if (a.status != 200 && (a.status < 400 || a.status > 499)) {
        out.fault = "answered " + std::to_string(a.status) + ": " + a.body;
    } else if (a.status == 200 && a.contentType.rfind("application/json", 0) == 0 &&
               !nlohmann::json::accept(a.body)) {
        out.fault = "answered JSON that does not parse";
    } else if (a.status == 200 && std::string_view(entry.script) != "gettime.php" &&
               (!parseForm(query) || !parseForm(body))) {
        // A 200 claims that both query and body were readable forms. gettime.php is exempt and may
        // answer 200 to malformed ones.
        out.fault = "accepted a malformed form";
    }
    return out;
}

}  // namespace gmserver::fuzz
