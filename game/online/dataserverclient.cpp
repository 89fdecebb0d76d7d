// Requests of the data-server client to the data server and the web site, and the flows built on
// them: sign-in links and the take-over of a found city, other cities, notifications, logs and the
// games list. The time request lives in dataserverclient_time.cpp.
#include "online/dataserverclient.hpp"

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/crashreporter.hpp"
#include "engine/crypto.hpp"
#include "engine/device.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/devicemodel.hpp"
#include "model/gameparts.hpp"
#include "model/onlinesettings.hpp"
#include "model/protectedcall.hpp"
#include "online/serverreach.hpp"
#include "online/serverrecords.hpp"
#include "online/signin.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "text/textformat.hpp"
#include "text/translate.hpp"

namespace gridmere {

using json = nlohmann::json;
namespace http = engine::http;
using namespace std::chrono_literals;

// ---------------------------------------------------------------------- the request frame

namespace {

// Used by the single record request and by the take-over's link and record requests, whose answers
// are small.
constexpr std::chrono::milliseconds kShortTimeout = 15s;
// The take-over waits this long for the found city's map (a few megabytes on a phone line).
constexpr std::chrono::milliseconds kTakeOverMapTimeout = 60s;
// Each answer is capped at what it can carry; a larger one is refused as an error before it is
// parsed. List answers are small, a record is a few kilobytes (its longest text, the message log,
// is at most 15,000 characters), a map grid of 200 x 200 tile texts about 2 MB.
constexpr std::size_t kListAnswerBytes = 4u << 20;
// 256u << 10 is 262,144 bytes, ample for a record of a few kilobytes.
constexpr std::size_t kRecordAnswerBytes = 256u << 10;
// 4u << 20 is 4,194,304 bytes, about twice the size of a full grid. A change that makes the tile
// texts longer has to keep the grid below this, or its answer is refused.
constexpr std::size_t kMapAnswerBytes = 4u << 20;
// Answers that are only printed or looked at for success.
constexpr std::size_t kPlainAnswerBytes = 64u << 10;

const char* const kPhp = "/gridmere2/php/";

std::int64_t unixSeconds() {
    return engine::deviceUnixTime();
}

// "key=value&key=value", every value form-encoded.
std::string formPairs(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    // Keys are written as they stand and only values are encoded, so a key has to be a plain
    // literal. The separator goes before each pair but the first: a=1 and b=2 give "a=1&b=2".
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

// A text that may go into a header: no control characters (a line break would start a header of
// its own).
bool isHeaderSafe(std::string_view text) {
    // The bytes are read as unsigned; with a signed char the bytes of a non-ASCII letter would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// One request before it is sent. The defaults describe a GET to the data server with the smallest
// answer cap, so a request that expects a list, a record or a map has to raise maxBytes itself.
struct Call {
    http::Method method = http::Method::Get;
    std::string base = dataServerAddress;
    std::string path;                   // under the base address
    std::string query;                  // without "?"; "" for none
    std::string body;                   // POST
    // Without a value neither header is sent.
    std::optional<std::string> cityId;  // the identifier of the "device" and "hash" headers
    std::chrono::milliseconds timeout{0};
    // send() has a single networkID to store into, so a request kept there replaces the handle of
    // the one before it. False leaves networkID alone.
    bool keepHandle = true;  // the handle goes to networkID
    std::size_t maxBytes = kPlainAnswerBytes;
};

// The address of a cache-breaker request: the identifier directly followed by the Unix seconds.
std::string cacheBreaker(const std::string& id) {
    // The query changes every second, so a cache keyed on the address does not give back an older
    // copy of the city. For "abc" at second 1700000000 the query is "abc1700000000".
    return id + std::to_string(unixSeconds());
}

// Delivers a refusal the way a real network failure arrives, through a zero-delay timer, so a
// caller's callback does not run while the caller is still inside send(). The reason is printed
// even when nobody waits for the answer.
void deliverLater(AnswerCallback onAnswer, std::string why) {
    engine::console::print("Network error: " + why);
    if (!onAnswer) return;
    engine::runtime().timers().performWithDelay(
        0, [onAnswer = std::move(onAnswer), why](const engine::TimerEvent&) {
            ServerAnswer a;
            a.networkError = true;
            a.errorText = why;
            onAnswer(a);
        });
}

// Sends one request; its answer (or a refusal to send) comes to onAnswer on a later frame.
void send(Call c, AnswerCallback onAnswer) {
    // Both refusals come before the request is built, so a refused call neither touches networkID
    // nor counts as a server failure in serverreach.
    if (!isUsableAddress(c.base)) {
        deliverLater(std::move(onAnswer), c.base.empty() ? "no server address" : "server address refused");
        return;
    }
    if (c.cityId && !isHeaderSafe(*c.cityId)) {
        deliverLater(std::move(onAnswer), "city identifier refused");
        return;
    }
    http::Request r;
    r.method = c.method;
    // The question mark is added only with a query, so the path must not bring its own.
    r.url = c.base + c.path + (c.query.empty() ? "" : "?" + c.query);
    if (c.cityId) {
        r.headers.emplace_back("device", *c.cityId);
        // The digest is taken from the identifier in the device header, so the two headers have to
        // be set from the same value.
        r.headers.emplace_back("hash", engine::crypto::md5Hex(*c.cityId));
    }
    r.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    r.body = std::move(c.body);
    r.timeout = c.timeout;
    r.maxBytes = c.maxBytes;
    // The data server's addresses are fixed: a redirect is an error, never followed.
    r.followRedirects = false;

    // The answer callback needs the request's own handle, but that is known only once request()
    // has returned. Both sides therefore share this cell, which starts at 0 and is filled by the
    // assignment.
    auto handle = std::make_shared<http::Handle>(0);
    const bool keep = c.keepHandle;
    *handle = http::client().request(
        std::move(r), [keep, handle, onAnswer = std::move(onAnswer)](const http::Response& response) {
            // An older answer leaves a newer request's handle alone.
            if (keep && runState.networkID && *runState.networkID == *handle) runState.networkID.reset();
            ServerAnswer a;
            // Any HTTP status, even 404 or 500, counts as the server having answered; only a
            // transport error is noted as a failure to reach it.
            if (response.isError)
                serverreach::noteFailure(response.errorMessage);
            else
                serverreach::noteAnswer(response.status);
            // Redirects are not followed, so a 302 ends up here and is reported as an error, like
            // a 404.
            if (response.isError || response.status >= 300) {
                a.networkError = true;
                a.errorText = response.isError
                                  ? response.errorMessage + response.body
                                  : "HTTP " + std::to_string(response.status) + " " + response.body;
                engine::console::print("Network error: " + a.errorText);
            } else if (auto decoded = engine::json::decode(response.body); decoded && !decoded->is_null()) {
                // A body that does not decode, or that is JSON null, leaves data empty without
                // setting networkError. Callers therefore test both: the flag for a failed
                // request, hasData() for a server that had nothing to give.
                a.data = std::make_shared<const json>(std::move(*decoded));
            }
            if (onAnswer) onAnswer(a);
        });
    // This relies on the answer arriving on a later frame. If the callback ran inside request(),
    // it would compare against 0, and this line would then store the handle of a request that is
    // already finished.
    if (keep) runState.networkID = *handle;
}

// Starts a request under the player's own identifier. Calls about another city overwrite cityId
// afterwards, which changes both identity headers.
Call ownCall(std::string path, std::string query = {}) {
    Call c;
    c.path = kPhp + path;
    c.query = std::move(query);
    c.cityId = _deviceID;
    return c;
}

// The list requests answer through the same three paths.
void sendListRequest(Call c, std::function<void(const ServerAnswer&)> onAnswer) {
    // The list cap replaces whatever cap the caller had set.
    c.maxBytes = kListAnswerBytes;
    send(std::move(c), std::move(onAnswer));
}

// Wraps a row callback so that it hears about every outcome: nullopt for a failed or empty answer,
// otherwise what readCityRows makes of the data. The source tells the reader which kind of list it
// has.
AnswerCallback cityRowsAnswer(CityRowsCallback onRows, CityRowSource source) {
    return [onRows = std::move(onRows), source](const ServerAnswer& a) {
        if (!onRows) return;
        if (a.networkError || !a.hasData()) {
            onRows(std::nullopt);
            return;
        }
        onRows(readCityRows(*a.data, source));
    };
}

std::string deviceModelText() {
    // The device is asked on the first call and the text kept, even when the city record names a
    // model of its own. The record's model wins whenever it is not empty.
    static const std::string model = getDeviceModel();  // read once
    return cityRecord.deviceModel.empty() ? model : cityRecord.deviceModel;
}

// The identifier is a parameter because the take-over logs its start under the found city, while
// logEvent logs under the player's own. Events raised while the game is offline are dropped, not
// queued.
void postEvent(const std::string& text, const std::string& cityId) {
    if (!_gameOnline) return;
    Call c = ownCall("logevent.php");
    c.method = http::Method::Post;
    c.cityId = cityId;
    c.body = formPairs({{"device", deviceModelText()}, {"event", text}});
    send(std::move(c), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------- record, map, views, upload

bool DataServerClient::requestRecord(const std::string& cityId, AnswerCallback onAnswer) {
    // The return value tells whether an answer will come: on false onAnswer is never called, so a
    // caller that waits for it has to handle false itself. requestMap, requestMyStats and
    // uploadCity follow the same rule.
    if (!_gameOnline) return false;
    Call c = ownCall("get.php", cacheBreaker(cityId));
    c.cityId = cityId;
    c.timeout = kShortTimeout;
    c.maxBytes = kRecordAnswerBytes;
    send(std::move(c), std::move(onAnswer));
    return true;
}

bool DataServerClient::requestMap(const std::string& cityId, AnswerCallback onAnswer) {
    if (!_gameOnline) return false;
    Call c = ownCall("getmap.php", cacheBreaker(cityId));
    c.cityId = cityId;
    c.maxBytes = kMapAnswerBytes;
    send(std::move(c), std::move(onAnswer));
    return true;
}

bool DataServerClient::requestMyStats(AnswerCallback onAnswer) {
    if (!_gameOnline) return false;
    Call c = ownCall("getmyrank.php");
    c.maxBytes = kListAnswerBytes;
    send(std::move(c), std::move(onAnswer));
    return true;
}

// Builds the form body from the live city values, with the larger record and map texts last. The
// map comes in as a parameter, but the record is lastSavedRecord, so the upload carries the record
// as last written and not the present state of the city.
std::string DataServerClient::uploadFields(const json& mapGrid) const {
    using engine::json::numberText;
    std::string body = formPairs({{"did", _deviceID},
                                  {"fbid", fbId},
                                  {"name", cityName},
                                  {"res", numberText(residential)},
                                  {"com", numberText(commercial)},
                                  {"xp", numberText(xp)},
                                  {"lev", numberText(level)},
                                  {"hap", numberText(happiness)},
                                  {"net", numberText(netWorth)},
                                  {"mon", getMoneyText()},
                                  {"gol", getGoldText()},
                                  {"eco", numberText(ecology)},
                                  {"ind", numberText(industrial)},
                                  {"ver", _buildNumber},
                                  {"gpid", gpId},
                                  {"appleid", appleId},
                                  {"rating", numberText(appRatedValue.value_or(0))}});
    // The ranks go out as rank1 to rank6, one above their index. A list of any other length is
    // left out whole, so the server does not get a partial set.
    if (ranking.size() == 6) {
        for (int i = 0; i < 6; ++i)
            body += "&rank" + std::to_string(i + 1) + "=" +
                    urlEncode(numberText(ranking[static_cast<std::size_t>(i)]));
    }
    body += "&pla=" + urlEncode(isSim ? std::string("Win") : engine::device::storeName());
    // Small cities send their figures without record and map. Level 9 with no reset sends neither;
    // level 10, or level 9 after one reset, sends both, provided at least one of the three zone
    // totals makes the sum positive.
    if ((level >= 10 || resetCount > 0) && residential + commercial + industrial > 0) {
        body += "&data=" + urlEncode(engine::json::encode(lastSavedRecord.get()));
        body += "&map=" + urlEncode(engine::json::encode(mapGrid));
    }
    return body;
}

bool DataServerClient::uploadCity(const json& mapGrid, AnswerCallback onAnswer) {
    if (!_gameOnline) return false;
    Call c = ownCall("set.php");
    c.method = http::Method::Post;
    c.body = uploadFields(mapGrid);
    send(std::move(c), std::move(onAnswer));
    return true;
}

// ---------------------------------------------------------------------- sign-in links and look-ups

namespace {

// Everything that differs between the sign-in providers, so that linking and looking up are each
// written once. name is the key callers pass; spoken appears only in event and console texts.
struct ProviderInfo {
    const char* name;     // "facebook", "google", "apple"
    const char* spoken;   // in the event texts
    const char* key;      // "fbid", "gpid", "appleid"
    const char* setPath;  // the link post
    const char* getPath;  // the look-up
    const char* result;   // the overlay result of a take-over
};
constexpr ProviderInfo kProviders[] = {
    {"facebook", "facebook", "fbid", "setfb.php", "getfb.php", "connectFacebook"},
    {"google", "google play", "gpid", "setgp.php", "getgp.php", "connectGooglePlay"},
    {"apple", "apple", "appleid", "setapple.php", "getapple.php", "connectApple"},
};
// Returns a pointer into the constant table, which stays valid for callbacks that run much later,
// or nullptr for an unknown name. The three Sync and three check methods dereference it unchecked,
// so their literals must match rows of the table.
const ProviderInfo* providerInfo(std::string_view name) {
    for (const auto& p : kProviders)
        if (name == p.name) return &p;
    return nullptr;
}
// Any name other than the first two yields the Apple account, so a fourth provider needs its own
// branch here as well as a row in the table.
const std::string& accountOf(const CityRecord& s, const ProviderInfo& p) {
    const std::string_view n = p.name;
    return n == "facebook" ? s.fbId : n == "google" ? s.gpId : s.appleId;
}

// Tells the server which account belongs to this city. An account of "0" stands for no account:
// the event then says disconnected, and the post still goes out carrying the 0.
void postLink(DataServerClient& s, const ProviderInfo& p) {
    const std::string id = accountOf(s, p);
    const std::string spoken = p.spoken;
    s.logEvent(id == "0" ? "city was disconnected from " + spoken
                         : "city was connected to " + spoken + " - " + id);
    if (!_gameOnline) return;
    Call c = ownCall(p.setPath);
    c.method = http::Method::Post;
    c.body = formPairs({{p.key, id}, {"id", _deviceID}});
    send(std::move(c), nullptr);
}

void lookUp(const DataServerClient& s, const ProviderInfo& p, ExistingCityCallback onRecord) {
    if (!_gameOnline) return;
    sendListRequest(ownCall(p.getPath, formPairs({{p.key, accountOf(s, p)}})),
                    [onRecord = std::move(onRecord)](const ServerAnswer& a) {
                        // A failed request ends silently, while an answer without data reaches the
                        // callback as nullopt. A caller can therefore take nullopt as "no city for
                        // this account", not as a lost connection.
                        if (a.networkError || !onRecord) return;
                        onRecord(a.hasData() ? readExistingCity(*a.data) : std::nullopt);
                    });
}

}  // namespace

void DataServerClient::facebookSync() {
    postLink(*this, *providerInfo("facebook"));
}
void DataServerClient::googlePlaySync() {
    postLink(*this, *providerInfo("google"));
}
void DataServerClient::appleSync() {
    postLink(*this, *providerInfo("apple"));
}
void DataServerClient::checkForExistingGameFacebook(ExistingCityCallback onRecord) {
    lookUp(*this, *providerInfo("facebook"), std::move(onRecord));
}
void DataServerClient::checkForExistingGameGooglePlay(ExistingCityCallback onRecord) {
    lookUp(*this, *providerInfo("google"), std::move(onRecord));
}
void DataServerClient::checkForExistingGameApple(ExistingCityCallback onRecord) {
    lookUp(*this, *providerInfo("apple"), std::move(onRecord));
}

// Signs in, links the account to this city, looks for another city under the account and offers it
// to the player. Each step starts in the callback of the one before. Nothing is taken over here: a
// YES only passes the identifier on.
void DataServerClient::checkAndLoadASavedCity(
    const std::string& provider, std::function<void(bool)> onConnected,
    std::function<void(const std::string&, const std::string&)> onFound) {
    const ProviderInfo* p = providerInfo(provider);
    SignInWrapper* wrapper = signInWrapper(provider);
    // A known provider may still have no sign-in wrapper, so both are checked before either is
    // used.
    if (!p || !wrapper) {
        engine::console::print("no sign-in for " + provider + " on this build");
        if (onConnected) onConnected(false);
        return;
    }
    wrapper->connect([this, p, onConnected, onFound](bool ok) {
        if (!ok) {
            if (onConnected) onConnected(false);
            return;
        }
        // Reported before the link and the look-up, so true means only that the sign-in worked.
        // Whether a city was found shows through the dialog alone.
        if (onConnected) onConnected(true);
        postLink(*this, *p);
        lookUp(*this, *p, [this, p, onFound](const std::optional<ExistingCityRecord>& found) {
            if (!found) {
                engine::console::print("no city found for this " + std::string(p->spoken) + " account");
                return;
            }
            const std::string id = found->deviceID.text();
            const std::optional<double> foundLevel = found->level.number();
            // No offer is made for the city already in play, for a level that cannot be read as a
            // number, or for one below 10: a found level of 9 ends here without a message, while
            // 10 goes on.
            if (id == _deviceID || !foundLevel || *foundLevel < 10) return;
            // The identifier came from the server and will be used in later requests, so it is
            // checked before the player is asked; a YES then cannot lead to a refused city.
            if (!isSafeCityIdentifier(id)) {
                engine::console::print("found city identifier refused");
                return;
            }
            // The qualification is needed: inside this class the plain name language finds the
            // member that holds the language code, not the translator.
            const std::string text = gridmere::language.translate(
                "you already have a level <> city called \"<>\". would you like to play with this city?",
                found->level.text(), found->name.text());
            const std::string provider = p->name;
            const std::string result = p->result;
            dialogs().askYesNo("existing city found", text,
                               [id, provider, result, onFound](const std::string& answer) {
                                   // Any answer other than YES drops the offer. A caller that gave
                                   // onFound takes the city itself, and handBack is not called
                                   // then.
                                   if (answer != "YES") return;
                                   if (onFound) {
                                       onFound(provider, id);
                                       return;
                                   }
                                   dialogs().handBack(result, id);
                               });
        });
    });
}

// ---------------------------------------------------------------------- the take-over

namespace {

// One take-over in progress. The player's own city is left untouched, in memory and on the
// device, until the found city's record and map have both arrived and been written; a failure or
// a time-out before that leaves everything as it was and tells the player.
struct TakeOver {
    // A plain pointer that is not owned, so the client has to outlive the take-over and the
    // callbacks it started.
    DataServerClient* client = nullptr;  // the game state taking the city over
    std::string deviceId, provider;
    // The found city's record, held here between the arrival of the record and that of the map.
    json record;
    JsonValue keptRecord;  // the last record written, given back on failure
    // The client's flags as they were at the start, put back by failTakeOver.
    bool loaded = false, gotData = false;
    engine::TimerId watchdog = 0;
    // Set once the take-over has ended either way. Requests already sent can still answer
    // afterwards, and their callbacks leave at once when they see it.
    bool over = false;
};
// The take-over in progress, if any.
struct TakeOverSlot {
    std::shared_ptr<TakeOver> current;
};
std::shared_ptr<TakeOver>& currentTakeOver() {
    return gamePart<TakeOverSlot>().current;
}

// The longest a take-over may wait for its answers (time-outs included; a cancelled request never
// answers).
constexpr double kTakeOverLimitMs = 100000;

// The common end of success and failure. Setting the watchdog to 0 after cancelling prevents a
// second cancel, and the slot is emptied only while it still holds this take-over, which lets the
// next one start.
void endTakeOver(const std::shared_ptr<TakeOver>& t) {
    t->over = true;
    if (t->watchdog) engine::runtime().timers().cancel(t->watchdog);
    t->watchdog = 0;
    if (currentTakeOver() == t) currentTakeOver().reset();
}

void failTakeOver(const std::shared_ptr<TakeOver>& t, const std::string& why) {
    // A time-out and a late answer can both try to fail the same take-over. The first one wins, so
    // the player gets one message and the state is put back once.
    if (t->over) return;
    engine::console::print("take-over of " + t->deviceId + " failed: " + why + "; the city stays as it was");
    // The client is put back before the message and the scene call, so whatever they trigger
    // already sees the player's own city.
    t->client->lastSavedRecord = t->keptRecord;
    t->client->loaded = t->loaded;
    t->client->gotData = t->gotData;
    endTakeOver(t);
    engine::crashreporter::breadcrumb("Sync failed. " + t->provider + " " + t->deviceId + " " + why);
    dialogs().showMessage("error", "could not load the city, please try again later");
    cityScene().takeOverFailed();
}

// Writes a document back as it was before (or removes it when there was none).
void restoreDocument(const char* name, const std::optional<json>& before) {
    // Deleting matters when there was no document before: otherwise the found city's half would
    // stay on the device as if it were the player's.
    if (before)
        documents::save(name, *before);
    else
        documents::deleteDocument(name);
}

void commitTakeOver(const std::shared_ptr<TakeOver>& t, const json& grid) {
    // 1. The found city on the device, the documents it replaces kept until both are written.
    const std::optional<json> oldConfig = documents::load("config");
    const std::optional<json> oldData = documents::load("data");
    json record = t->record;
    // The identifier asked for is written into the saved copy whatever the server's record holds,
    // so the next start opens the city under the right one. t->record itself stays as it arrived.
    record["deviceID"] = t->deviceId;
    // Nothing has been written yet at this point, so a failure needs no restoring of documents.
    if (!documents::keepCityCopy("replaced"))
        return failTakeOver(t, "the city on this device could not be kept aside");
    // Map and record belong together. If the pair cannot be saved, both old documents are written
    // back, so a map of one city is not left beside the record of another.
    if (!documents::savePair("data", grid, "config", record)) {
        restoreDocument("data", oldData);
        restoreDocument("config", oldConfig);
        failTakeOver(t, "the found city could not be saved");
        return;
    }

    // 2. The found city in memory.
    if (!t->client->takeOverCity(t->deviceId, t->record, grid)) {
        // By now the device already holds the found city, so both documents go back first;
        // otherwise the next start would load a city that could not be built.
        restoreDocument("data", oldData);
        restoreDocument("config", oldConfig);
        failTakeOver(t, "the found map could not be built");
        return;
    }
    // Ended before the recalculation, so the watchdog can no longer fire and restore the old
    // record over the city just taken over. There is no way back after this line.
    endTakeOver(t);

    // 3. As the player's city from now on.
    const std::string id = t->deviceId, provider = t->provider;
    // The city is saved only after the full recalculation, so the stored figures belong to the new
    // map. The callback holds copies of the texts and does not need the take-over any more.
    simulation().reCalculateStatsFull([client = t->client, id, provider] {
        client->saveData();
        client->saveMap(false);
        callProtected("preRender", [] { cityView().preRender(); });
        client->logEvent("synced with " + provider + " to " + id);
        engine::crashreporter::breadcrumb("Synced. " + provider + " " + id);
        cityScene().playGameNow(true);
    });
}

}  // namespace

bool DataServerClient::takeOverRunning() const {
    return currentTakeOver() != nullptr;
}

void DataServerClient::syncToExistingMap(const std::string& deviceId, const std::string& provider) {
    // Only one may run: a second would keep the emptied record of the first as the one to give
    // back on failure.
    if (currentTakeOver()) {
        engine::console::print("a take-over is already running");
        return;
    }
    auto t = std::make_shared<TakeOver>();
    t->deviceId = deviceId;
    t->client = this;
    t->provider = provider;
    currentTakeOver() = t;
    engine::crashreporter::breadcrumb("Syncing. " + provider + " " + deviceId);

    cityScene().stopCityAndFadeOut();
    // These three must be read before the lines below clear them, since failTakeOver hands exactly
    // these values back.
    t->keptRecord = lastSavedRecord;
    t->loaded = loaded;
    t->gotData = gotData;
    lastSavedRecord = json::object();
    loaded = false;
    gotData = false;

    // Checked only after the state is kept and the city stopped, so that a refusal can take the
    // normal failure path, which restores the values and tells the scene.
    if (!isSafeCityIdentifier(deviceId)) {
        failTakeOver(t, "the identifier is not one the game can use");
        return;
    }
    // The limit is 100 seconds, above the 15 for the record plus the 60 for the map, so ordinary
    // time-outs report themselves first and this catches a request that never answers.
    t->watchdog =
        engine::runtime().timers().performWithDelay(kTakeOverLimitMs, [t](const engine::TimerEvent&) {
            // The timer has already fired, so its id is cleared first and endTakeOver does not try
            // to cancel it.
            t->watchdog = 0;
            failTakeOver(t, "no answer in time");
        });

    // The link, with the headers of the identifier in use so far; its answer is only printed.
    Call link = ownCall("linkgames.php", formPairs({{"linkdid", deviceId}}));
    link.keepHandle = false;
    link.timeout = kShortTimeout;
    send(std::move(link), nullptr);

    postEvent("syncing with " + provider + " to " + deviceId, deviceId);

    Call record = ownCall("get.php", cacheBreaker(deviceId));
    record.cityId = deviceId;
    record.keepHandle = false;
    record.timeout = kShortTimeout;
    record.maxBytes = kRecordAnswerBytes;
    send(std::move(record), [t](const ServerAnswer& a) {
        if (t->over) return;
        if (a.networkError) return failTakeOver(t, "the record request failed");
        // A record, as the loaders take one: an object that holds the city's XP.
        const json* xp = a.hasData() ? engine::json::find(*a.data, "xp") : nullptr;
        // An object without xp, or with an xp that is no number, is treated as no city, so an
        // error text sent as JSON cannot pass for a record.
        if (!xp || !engine::json::toNumber(*xp))
            return failTakeOver(t, "the server has no record of that city");
        // Copied, because the map arrives in a later callback, when this answer may be gone.
        t->record = *a.data;

        // The record is in: the map follows.
        Call map = ownCall("getmap.php", cacheBreaker(t->deviceId));
        map.cityId = t->deviceId;
        map.timeout = kTakeOverMapTimeout;
        map.maxBytes = kMapAnswerBytes;
        send(std::move(map), [t](const ServerAnswer& m) {
            if (t->over) return;
            if (m.networkError) return failTakeOver(t, "the map request failed");
            // Must pass before the next line, which dereferences the map's data.
            if (!holdsCityMap(m)) return failTakeOver(t, "the server has no map of that city");
            commitTakeOver(t, *m.data);
        });
    });
}

// ---------------------------------------------------------------------- other cities

void DataServerClient::getMap(const std::string& deviceId, std::function<void(bool)> onLoaded) {
    // Lets each exit below report without testing for a missing callback. It holds its own copy of
    // onLoaded, so the later answer can use it too.
    auto report = [onLoaded](bool ok) {
        if (onLoaded) onLoaded(ok);
    };
    // The own city is written before anything can replace it or send the player home to it.
    saveLeavingCity();
    if (!_gameOnline) return report(false);
    if (!isSafeCityIdentifier(deviceId)) {
        engine::console::print("city identifier refused");
        return report(false);
    }
    // Stays false while the request is under way and turns true only once the visited map has been
    // applied.
    loaded = false;
    Call c = ownCall("getmap.php", cacheBreaker(deviceId));
    c.cityId = deviceId;
    c.maxBytes = kMapAnswerBytes;
    send(std::move(c), [this, deviceId, report](const ServerAnswer& a) {
        if (!holdsCityMap(a)) {
            loaded = false;
            return report(false);
        }
        // Changed only when a usable map has arrived; a failed request leaves the flag as it was.
        myMap = false;
        if (!applySavedMap(*a.data)) {
            loaded = false;
            return report(false);
        }
        visitedCityInGrid = true;
        loaded = true;
        // The visit is counted only after the map was applied, so failed loads add no views.
        visitMap(deviceId);
        report(true);
    });
}

void DataServerClient::visitMap(const std::string& deviceId) {
    if (!_gameOnline) return;
    // The two identifiers have different roles: did in the query is the player who visits, the
    // header set below is the city visited. likeMap does the same.
    Call c = ownCall("logvisitlike.php", formPairs({{"action", "view"}, {"did", _deviceID}}));
    c.cityId = deviceId;
    send(std::move(c), nullptr);
}

void DataServerClient::likeMap(const std::string& deviceId) {
    // Counted before the online test, so a like given offline still raises the local number
    // although nothing is sent.
    citiesLiked += 1;
    if (!_gameOnline) return;
    Call c = ownCall("logvisitlike.php", formPairs({{"action", "like"}, {"did", _deviceID}}));
    c.cityId = deviceId;
    send(std::move(c), nullptr);
}

void DataServerClient::rateMap(const std::string& deviceId, int stars) {
    // Ratings run from 1 to 5; 0 or 6 is dropped without a message.
    if (!_gameOnline || stars < 1 || stars > 5) return;
    Call c = ownCall("lograting.php", formPairs({{"rating", std::to_string(stars)}, {"did", deviceId}}));
    c.cityId = deviceId;
    send(std::move(c), nullptr);
}

void DataServerClient::getRatings(const std::string& deviceId, RatingsCallback onCounts,
                                  std::function<void()> onFailed) {
    // Offline and a failed request both end in onFailed. An answer without data is no failure:
    // readRatings then gets a null pointer and onCounts is still called.
    if (!_gameOnline) {
        if (onFailed) onFailed();
        return;
    }
    sendListRequest(ownCall("getrating.php", formPairs({{"did", deviceId}})),
                    [onCounts = std::move(onCounts), onFailed = std::move(onFailed)](const ServerAnswer& a) {
                        if (a.networkError) {
                            if (onFailed) onFailed();
                            return;
                        }
                        if (onCounts) onCounts(readRatings(a.data.get()));
                    });
}

void DataServerClient::getVisitsAndLikes(const std::string& action, CityRowsCallback onRows) {
    // Unlike the leaderboard and friends requests, which just return when offline, this one tells
    // the player and also calls onRows with nullopt.
    if (!_gameOnline) {
        dialogs().showMessage("no connection", "could not connect to the internet");
        if (onRows) onRows(std::nullopt);
        return;
    }
    sendListRequest(ownCall("getvisitlike.php", formPairs({{"action", action}})),
                    cityRowsAnswer(std::move(onRows), CityRowSource::Visitors));
}

void DataServerClient::getLeaderboard(const std::string& sortKey, CityRowsCallback onRows) {
    if (!_gameOnline) return;
    sendListRequest(ownCall("getleaderboard.php", formPairs({{"sort", sortKey}})),
                    cityRowsAnswer(std::move(onRows), CityRowSource::Leaderboard));
}

void DataServerClient::searchLeaderboard(const std::string& text, CityRowsCallback onRows) {
    if (!_gameOnline) return;
    sendListRequest(ownCall("searchleaderboard.php", formPairs({{"name", text}})),
                    cityRowsAnswer(std::move(onRows), CityRowSource::Leaderboard));
}

void DataServerClient::getFriends(CityRowsCallback onRows) {
    if (!_gameOnline) return;
    Call c = ownCall("getfriends.php");
    c.method = http::Method::Post;
    c.body = "&t=" + std::to_string(unixSeconds());
    if (!friends.empty()) {
        // A list built as "12,34," goes out as "12,34". This shortens the member itself, so code
        // that appends to the list later has to add the comma again.
        if (friends.back() == ',') friends.pop_back();
        // Encoded like every value: the server's form decoding gives the text back as it is here.
        c.body += "&ids=" + urlEncode(friends);
    }
    sendListRequest(std::move(c), cityRowsAnswer(std::move(onRows), CityRowSource::Friends));
}

void DataServerClient::updateScore() {
    if (!_gameOnline) return;
    send(ownCall("setscore.php", formPairs({{"score", engine::json::numberText(score)}})), nullptr);
}

// ---------------------------------------------------------------------- notifications, logs, games

void DataServerClient::getSystemNotifications(NotificationsCallback onRows) {
    if (!_gameOnline) return;
    sendListRequest(ownCall("getsystemnotifications.php", formPairs({{"lan", language}})),
                    [onRows = std::move(onRows)](const ServerAnswer& a) {
                        // On a failed request the callback stays silent; nullopt stands for an
                        // answer without data.
                        if (a.networkError || !onRows) return;
                        onRows(a.hasData() ? readNotifications(*a.data) : std::nullopt);
                    });
}

void DataServerClient::logBuilding(const std::string& code, double money, double gold) {
    if (!_gameOnline) return;
    send(ownCall("logbuilding.php", formPairs({{"did", _deviceID},
                                               {"building", code},
                                               {"money", engine::json::numberText(money)},
                                               {"gold", engine::json::numberText(gold)}})),
         nullptr);
}

void DataServerClient::logRemovedBuilding(const std::string& code, double gold) {
    // A removal goes through the building log with a minus before the code and both amounts 0. The
    // gold value only decides whether it is logged: code "a" with gold 5 logs "-a", with gold 0
    // nothing.
    if (gold > 0) logBuilding("-" + code, 0, 0);
}

void DataServerClient::logEvent(const std::string& text) {
    postEvent(text, _deviceID);
}

void DataServerClient::logError(const std::string& text) {
    // Sent whatever the online flag says; without a usable server there is nowhere to send it.
    if (!isUsableAddress(dataServerAddress)) return;
    Call c = ownCall("logerror.php");
    c.method = http::Method::Post;
    c.body = formPairs({{"errortext", text}, {"ver", _buildNumber}});
    send(std::move(c), nullptr);
}

void DataServerClient::deleteMap(const std::string& deviceId) {
    Call c = ownCall("delete.php");
    c.cityId = deviceId;
    send(std::move(c), nullptr);
}

void DataServerClient::getGames(GamesCallback onEntries) {
    if (!_gameOnline) return;
    // Built by hand because ownCall would put the PHP folder before the path; the file lies on the
    // web site instead. The identity headers are still sent.
    Call c;
    c.base = websiteAddress;
    c.path = "/games/games.json";
    c.cityId = _deviceID;
    c.maxBytes = kListAnswerBytes;
    send(std::move(c), [onEntries = std::move(onEntries)](const ServerAnswer& a) {
        if (a.networkError || !onEntries) return;
        onEntries(a.hasData() ? readGames(*a.data) : std::nullopt);
    });
}

void downloadGamePicture(const GameListEntry& entry,
                         std::function<void(const std::optional<std::filesystem::path>&)> onFile) {
    // Copied into each callback below, so every outcome reaches onFile as either a file or
    // nullopt.
    auto report = [onFile](const std::optional<std::filesystem::path>& file) {
        if (onFile) onFile(file);
    };
    const std::string name = entry.graphic + ".jpg";
    // The graphic name from the list becomes part of the address and also the name of the local
    // file, so it has to pass the identifier test and hold no ".." that could lead out of the
    // folder.
    if (!isSafeCityIdentifier(entry.graphic) || entry.graphic.find("..") != std::string::npos ||
        !isUsableAddress(websiteAddress)) {
        // Reported on a later frame, as with a real download, so the caller sees the same order
        // either way.
        engine::runtime().timers().performWithDelay(
            0, [report](const engine::TimerEvent&) { report(std::nullopt); });
        return;
    }
    // Goes straight to the HTTP client and not through send(), because the answer is a file and
    // not JSON. It therefore carries no identity headers and leaves networkID alone.
    http::Request r;
    r.url = websiteAddress + "/games/" + name;
    r.downloadTo = name;
    r.maxBytes = kListAnswerBytes;
    http::client().request(std::move(r), [report](const http::Response& response) {
        // An answer without an error can still come without a file, so both are tested before the
        // path is handed on.
        if (response.isError || !response.file) {
            engine::console::print("Network error: " + response.errorMessage);
            return report(std::nullopt);
        }
        report(response.file);
    });
}

}  // namespace gridmere
