// The data-server protocol on the wire: headers, addresses, form-encoding, the upload fields,
// gating while offline, and the failure, no-data and empty-list paths of the answers.
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <regex>

#include "engine/crypto.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/config.hpp"
#include "online/serverreach.hpp"
#include "online_fixture.hpp"
#include "utils/helper.hpp"

using namespace onlinetest;
using gridmere::gameStats;
using json = nlohmann::json;

namespace {

// The keys of a form body or query, in order.
std::vector<std::string> keysInOrder(const std::string& form) {
    // Keys are returned still encoded, and empty pieces between separators are dropped:
    // "&t=1700000000&ids=x" gives t and ids despite its leading "&". A piece without "=" counts as
    // a key as a whole.
    std::vector<std::string> keys;
    std::size_t pos = 0;
    // The bound includes the size itself: after a trailing "&" pos equals the size, where substr
    // is still legal and gives an empty piece, and the loop then leaves through the break.
    while (pos <= form.size()) {
        const std::size_t amp = form.find('&', pos);
        const std::string pair = form.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!pair.empty()) keys.push_back(pair.substr(0, pair.find('=')));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return keys;
}

// An independent form decoder: "+" is a space, "%XX" a byte.
std::map<std::string, std::string> decodeForm(const std::string& form) {
    auto dec = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                // Two digits must follow the percent sign: "%2D" becomes "-", while a cut-off "%2"
                // at the end of the text is copied as it stands. Digits that are not hexadecimal
                // make stoi throw, which fails the test.
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> m;
    std::size_t pos = 0;
    while (pos <= form.size()) {
        const std::size_t amp = form.find('&', pos);
        const std::string pair = form.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            // The pair is split at its first "=" before either half is decoded, so an encoded
            // "%3D" or "%26" inside a value cannot be taken for a separator. A repeated key keeps
            // its last value, and a key without "=" maps to an empty text.
            m[dec(pair.substr(0, eq))] = eq == std::string::npos ? "" : dec(pair.substr(eq + 1));
        }
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return m;
}

}  // namespace

// Sends one of nearly every kind of request and then checks what the server recorded. No handler
// is registered, so the answers are errors; the requests are recorded all the same, and most
// callers pass a null callback.
TEST_F(OnlineTest, EveryRequestButTheTimeCarriesTheCityAndItsDigest) {
    startServer();
    gameStats.getTime();
    gameStats.requestRecord("city-1", nullptr);
    gameStats.requestMap("city-1", nullptr);
    gameStats.requestMyStats(nullptr);
    gameStats.uploadCity(json::array(), nullptr);
    gameStats.googlePlaySync();  // also logs an event
    gameStats.checkForExistingGameApple(nullptr);
    gameStats.getMap("other-7", nullptr);
    gameStats.visitMap("other-7");
    gameStats.likeMap("other-8");
    gameStats.rateMap("other-9", 4);
    gameStats.getRatings("other-9", nullptr);
    gameStats.getVisitsAndLikes("likes", nullptr);
    gameStats.getLeaderboard("kz", nullptr);
    gameStats.searchLeaderboard("x", nullptr);
    gameStats.getFriends(nullptr);
    gameStats.updateScore();
    gameStats.getSystemNotifications(nullptr);
    gameStats.logBuilding("house", 100, 0);
    gameStats.logError("boom");
    gameStats.deleteMap("gone-3");
    gameStats.getGames(nullptr);
    // There are 22 calls above but 23 requests, because googlePlaySync sends both setgp.php and an
    // event. A call added to the list must raise this number, and its path belongs in the table
    // below.
    const std::size_t sent = 23;
    ASSERT_TRUE(waitForRequests(sent)) << server.requestCount();
    ASSERT_TRUE(drain());

    // path -> the identifier expected in "device" ("" for none)
    const std::map<std::string, std::string> expected = {
        {"/gridmere2/php/gettime.php", ""},
        {"/gridmere2/php/get.php", "city-1"},
        {"/gridmere2/php/getmyrank.php", "city-1"},
        {"/gridmere2/php/set.php", "city-1"},
        {"/gridmere2/php/setgp.php", "city-1"},
        {"/gridmere2/php/logevent.php", "city-1"},
        {"/gridmere2/php/getapple.php", "city-1"},
        {"/gridmere2/php/lograting.php", "other-9"},
        {"/gridmere2/php/getrating.php", "city-1"},
        {"/gridmere2/php/getvisitlike.php", "city-1"},
        {"/gridmere2/php/getleaderboard.php", "city-1"},
        {"/gridmere2/php/searchleaderboard.php", "city-1"},
        {"/gridmere2/php/getfriends.php", "city-1"},
        {"/gridmere2/php/setscore.php", "city-1"},
        {"/gridmere2/php/getsystemnotifications.php", "city-1"},
        {"/gridmere2/php/logbuilding.php", "city-1"},
        {"/gridmere2/php/logerror.php", "city-1"},
        {"/gridmere2/php/delete.php", "gone-3"},
        {"/games/games.json", "city-1"},
    };
    std::map<std::string, int> seen;
    for (const auto& r : server.requests()) {
        seen[r.path] += 1;
        // The form content type is expected on GET requests too, even though their values travel
        // in the query.
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded") << r.path;
        if (r.path == "/gridmere2/php/gettime.php") {
            EXPECT_FALSE(r.hasHeader("device"));
            EXPECT_FALSE(r.hasHeader("hash"));
            continue;
        }
        ASSERT_TRUE(r.hasHeader("device")) << r.path;
        // The digest is recomputed from the header that arrived and not from a fixed city, so the
        // check also holds for requests about other-7, other-9 or gone-3.
        EXPECT_EQ(r.header("hash"), engine::crypto::md5Hex(r.header("device"))) << r.path;
        // getmap.php and logvisitlike.php are left out of the table because their "device" differs
        // from call to call; they are checked separately after the loop.
        if (auto it = expected.find(r.path); it != expected.end()) {
            EXPECT_EQ(r.header("device"), it->second) << r.path;
        }
    }
    // Indexing seen with a path that was not requested creates a zero, so a missing request fails
    // here with its path in the message.
    for (const auto& [path, id] : expected) EXPECT_GE(seen[path], 1) << path;

    // The visited and liked city goes in the headers, the player's own in "did"; the rating
    // carries the rated city in both.
    auto visits = requestsTo("logvisitlike.php");
    ASSERT_EQ(visits.size(), 2u);
    for (const auto& v : visits) {
        EXPECT_EQ(v.params.at("did"), "city-1");
        EXPECT_EQ(v.header("device"), v.params.at("action") == "view" ? "other-7" : "other-8");
    }
    // getMap of a city whose map the server lacks (404) visits nothing: both are visitMap's and
    // likeMap's.
    const auto& view = visits[0].params.at("action") == "view" ? visits[0] : visits[1];
    // The view was picked by its action and not by position, since two requests in flight may
    // arrive in either order.
    EXPECT_EQ(view.query, "action=view&did=city%2D1");  // "-" is neither letter nor digit
    EXPECT_EQ(requestsTo("lograting.php")[0].query, "rating=4&did=other%2D9");
    // The two map requests come from requestMap with the player's own city and from getMap with
    // other-7.
    EXPECT_EQ(requestsTo("getmap.php").size(), 2u);
    for (const auto& m : requestsTo("getmap.php"))
        EXPECT_TRUE(m.header("device") == "city-1" || m.header("device") == "other-7");
}

// These queries have no key and no separator: for city-1 at the fixed clock the query is
// "city-11700000000". The identifier also stands unencoded, whereas the same "-" goes as "%2D" in
// a form field.
TEST_F(OnlineTest, RecordAndMapAddressesEndInTheIdentifierAndTheSeconds) {
    startServer();
    gameStats.requestRecord("city-1", nullptr);
    gameStats.requestMap("abc", nullptr);
    gameStats.getMap("xyz.9", nullptr);
    ASSERT_TRUE(waitForRequests(3));
    for (const auto& r : server.requests()) {
        // The expected identifier is taken from the header of the same request, so the check does
        // not depend on the order in which the three arrive.
        const std::string id = r.header("device");
        EXPECT_EQ(r.query, id + std::to_string(kNow)) << r.path;
    }
}

// The second argument decides whether anything is sent: 0 for r1 sends nothing, 5 for u1 sends one
// building log.
TEST_F(OnlineTest, ARemovedBuildingIsReportedOnlyWhenItHasAGoldPrice) {
    startServer();
    gameStats.logRemovedBuilding("r1", 0);
    gameStats.logRemovedBuilding("u1", 5);
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(drain());
    // Half a second more of virtual time gives a delayed report for r1 the chance to show up
    // before the count is taken.
    rt.advance(500);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& params = server.requests().front().params;
    // A removal uses the fields of an ordinary building log, told apart by the "-" before the
    // name. The price of 5 only decides that the report is sent; both amounts go out as 0.
    EXPECT_EQ(params.at("building"), "-u1");
    EXPECT_EQ(params.at("money"), "0");
    EXPECT_EQ(params.at("gold"), "0");
}

TEST_F(OnlineTest, ValuesAreFormEncodedAndDecodeBackUnchanged) {
    startServer();
    // The name mixes the characters that have a meaning in a form ("=", "+", "&"), blanks, two
    // letters of two UTF-8 bytes each and a line feed.
    const std::string name = "Big = Town + Co & \xC3\xBC\xC3\xA9 city\n2";
    gameStats.cityName = name;
    gameStats.searchLeaderboard(name, nullptr);
    gameStats.uploadCity(json::array(), nullptr);
    ASSERT_TRUE(waitForRequests(2));

    // Encoded form: letters, digits and "+" for blanks; every other byte "%" and two upper-case
    // hexadecimal digits; a line break goes as CR LF.
    const auto search = requestsTo("searchleaderboard.php").at(0);
    EXPECT_EQ(search.query, "name=Big+%3D+Town+%2B+Co+%26+%C3%BC%C3%A9+city%0D%0A2");
    // The first five characters, "name=", are skipped because the "=" after the key is a real
    // separator and would not match the pattern for encoded values.
    EXPECT_TRUE(std::regex_match(search.query.substr(5), std::regex("([A-Za-z0-9+]|%[0-9A-F]{2})*")));
    // The server's own decoding (cpp-httplib's for the query) gives the text back.
    EXPECT_EQ(search.params.at("name"), "Big = Town + Co & \xC3\xBC\xC3\xA9 city\r\n2");

    // The same name travels in the POST body here, read back with decodeForm. The one difference
    // from the original text is the line feed, which returns as CR LF on both routes.
    const auto upload = requestsTo("set.php").at(0);
    const auto fields = decodeForm(upload.body);
    EXPECT_EQ(fields.at("name"), "Big = Town + Co & \xC3\xBC\xC3\xA9 city\r\n2");
    EXPECT_EQ(fields.at("did"), "city-1");
}

// Calls uploadFields directly, so no server is needed. The cases run on the same global gameStats,
// which is why each one sets every field the choice of upload fields depends on.
TEST_F(OnlineTest, UploadFieldsComeInOrderWithRecordAndMapOnlyWhenTheCityQualifies) {
    // The amount does not fit in 32 bits and has to appear in the body as plain digits, without an
    // exponent or rounding.
    gameStats.setMoney(std::int64_t{123456789012345});
    gameStats.setGold(42);
    // This record is what the "data" field is expected to hold; the grid passed to uploadFields
    // goes into "map".
    gameStats.lastSavedRecord = json{{"xp", 5}};
    const json grid = json::array({json::array({"t1", "t2"})});
    const std::vector<std::string> head = {"did", "fbid", "name", "res",     "com",   "xp",
                                           "lev", "hap",  "net",  "mon",     "gol",   "eco",
                                           "ind", "ver",  "gpid", "appleid", "rating"};
    struct Case {
        int level;
        double resetCount, residential, commercial;
        bool withRanking, withDocuments;
    };
    // The documents need two things at once: level 10 or a reset, and residents or jobs. Level 12
    // with neither residents nor jobs sends none, while level 3 with one reset and 7 jobs sends
    // both. Ranking is varied separately: the last case has documents but no ranks.
    const Case cases[] = {
        {9, 0, 50, 0, false, false},  // below level 10, never reset
        {10, 0, 50, 0, true, true},   // level 10 with residents
        {12, 0, 0, 0, false, false},  // no residents and no jobs
        {3, 1, 0, 7, false, true},    // reset once, jobs only
    };
    for (const Case& c : cases) {
        gameStats.level = c.level;
        gameStats.resetCount = c.resetCount;
        gameStats.residential = c.residential;
        gameStats.commercial = c.commercial;
        gameStats.industrial = 0;
        // Six values produce rank1 to rank6. A list of two is too short and produces no rank field
        // at all, not just the first two.
        gameStats.ranking = c.withRanking ? std::vector<double>{1, 2, 3, 4, 5, 6} : std::vector<double>{1, 2};
        const std::string body = gameStats.uploadFields(grid);
        std::vector<std::string> want = head;
        if (c.withRanking)
            for (const char* r : {"rank1", "rank2", "rank3", "rank4", "rank5", "rank6"}) want.push_back(r);
        // "pla" follows the ranks when there are any and otherwise comes straight after "rating";
        // the two documents close the body.
        want.push_back("pla");
        if (c.withDocuments) {
            want.push_back("data");
            want.push_back("map");
        }
        // Comparing the whole list checks the order and also that no unexpected field is present,
        // such as "data" for a city that does not qualify.
        EXPECT_EQ(keysInOrder(body), want) << "level " << c.level;
        const auto f = decodeForm(body);
        EXPECT_EQ(f.at("mon"), "123456789012345");
        EXPECT_EQ(f.at("rating"), "0");
        EXPECT_EQ(f.at("ver"), gridmere::_buildNumber);
        if (c.withDocuments) {
            // The documents are compared as decoded JSON, so blanks or other formatting in the
            // text would not matter.
            EXPECT_EQ(engine::json::decode(f.at("data")).value(), json({{"xp", 5}}));
            EXPECT_EQ(engine::json::decode(f.at("map")).value(), grid);
        }
        if (c.withRanking) {
            EXPECT_EQ(f.at("rank6"), "6");
        }
    }
}

// Offline requests fall into three groups: most are dropped without calling back, getMap and
// getVisitsAndLikes call back with a failure so that their caller can go on, and the error log and
// the delete request are sent anyway.
TEST_F(OnlineTest, OfflineOnlyTheErrorLogAndTheDeleteRequestAreSent) {
    startServer();
    gridmere::_gameOnline = false;
    // An optional tells "called with false" from "not called": the check below uses
    // value_or(true), so a callback that never came fails it as well.
    std::optional<bool> visit;
    bool visitorsCalled = false, otherCalled = false;
    auto rows = [&](const std::optional<std::vector<gridmere::CityRow>>&) { otherCalled = true; };
    // The three requests that return a bool report the refusal through it, and the callback stays
    // silent. A caller that waits for the callback alone would wait forever.
    EXPECT_FALSE(
        gameStats.requestRecord("city-1", [&](const gridmere::ServerAnswer&) { otherCalled = true; }));
    EXPECT_FALSE(gameStats.requestMap("city-1", nullptr));
    EXPECT_FALSE(gameStats.uploadCity(json::array(), nullptr));
    gameStats.getTime();
    gameStats.facebookSync();
    gameStats.checkForExistingGameGooglePlay([&](auto&) { otherCalled = true; });
    gameStats.getMap("other-1", [&](bool ok) { visit = ok; });
    gameStats.visitMap("other-1");
    gameStats.likeMap("other-1");
    gameStats.rateMap("other-1", 5);
    gameStats.getRatings("other-1", [&](auto&) { otherCalled = true; });
    gameStats.getVisitsAndLikes("view", [&](const std::optional<std::vector<gridmere::CityRow>>& r) {
        visitorsCalled = true;
        EXPECT_FALSE(r.has_value());
    });
    gameStats.getLeaderboard("kz", rows);
    gameStats.searchLeaderboard("a", rows);
    gameStats.getFriends(rows);
    gameStats.updateScore();
    gameStats.getSystemNotifications([&](auto&) { otherCalled = true; });
    gameStats.logBuilding("house", 1, 1);
    gameStats.logEvent("e");
    gameStats.getGames([&](auto&) { otherCalled = true; });
    gameStats.logError("boom");
    gameStats.deleteMap("gone-3");
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(drain());
    // After the two expected requests are in, more virtual time runs so that a request merely
    // postponed by being offline would be recorded and break the exact list below.
    rt.advance(500);

    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    // The two requests may arrive in either order, so the paths are sorted before the comparison.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/gridmere2/php/delete.php", "/gridmere2/php/logerror.php"}));
    EXPECT_EQ(visit.value_or(true), false);
    EXPECT_TRUE(visitorsCalled);
    EXPECT_FALSE(otherCalled);
    EXPECT_EQ(gameStats.citiesLiked, 1);  // counted even offline
    // The whole series of offline calls shows one message box, not one for each refused request.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              std::make_pair(std::string("no connection"), std::string("could not connect to the internet")));
    const auto f = decodeForm(requestsTo("logerror.php").at(0).body);
    EXPECT_EQ(f.at("errortext"), "boom");
    EXPECT_EQ(f.at("ver"), gridmere::_buildNumber);
}

TEST_F(OnlineTest, FailureNoDataAndEmptyListsCallBackAsEachRequestSays) {
    // The server answers every list request by the mode the test sets.
    std::atomic<int> mode{0};  // 0 error, 1 not JSON, 2 JSON null, 3 empty list
    // The handler runs on the server's own thread while the test changes the mode, hence the
    // atomic. It ignores the path, so each kind of request meets the same answer.
    auto answer = [&mode](const httplib::Request&, httplib::Response& res) {
        switch (mode.load()) {
            case 0:
                res.status = 500;
                res.set_content("down", "text/plain");
                break;
            case 1:
                res.set_content("<html>oops</html>", "text/html");
                break;
            case 2:
                res.set_content("null", "application/json");
                break;
            default:
                res.set_content("[]", "application/json");
                break;
        }
    };
    server.on("GET", ".*", answer);
    server.on("POST", ".*", answer);
    startServer();

    // What reached each caller: "none" (not called), "nolist", or the size of the list.
    struct Seen {
        std::map<std::string, std::string> got;
        void set(const std::string& k, const std::string& v) { got[k] = v; }
    };
    // Sends each list, lookup, rating and map request under one mode and returns what the
    // callbacks noted. A key missing from the result means that its callback did not run.
    auto run = [&](int m) {
        mode = m;
        // Shared ownership keeps the notes alive for callbacks that run after this function has
        // returned, for instance when drain gives up at its time limit.
        auto seen = std::make_shared<Seen>();
        auto list = [seen](const std::string& key) {
            // The generic parameter lets one lambda serve city rows, notifications and games,
            // which are optionals of different lists.
            return [seen, key](const auto& rows) {
                seen->set(key, rows ? std::to_string(rows->size()) : "nolist");
            };
        };
        gameStats.getLeaderboard("kz", list("leaderboard"));
        gameStats.searchLeaderboard("a", list("search"));
        gameStats.getFriends(list("friends"));
        gameStats.getVisitsAndLikes("view", list("visitors"));
        gameStats.getSystemNotifications(list("notifications"));
        gameStats.getGames(list("games"));
        gameStats.checkForExistingGameFacebook(
            [seen](const auto& r) { seen->set("lookup", r ? "record" : "norecord"); });
        gameStats.getRatings("c", [seen](const std::vector<gridmere::RatingCount>& c) {
            // The text is the number of entries followed by each count: five ratings without votes
            // read "5:0:0:0:0:0".
            std::string s = std::to_string(c.size());
            for (const auto& r : c) s += ":" + r.number.text();
            seen->set("ratings", s);
        });
        gameStats.getMap("other-1", [seen](bool ok) { seen->set("map", ok ? "true" : "false"); });
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a map does not allow.
        EXPECT_TRUE(drain());
        rt.advance(100);
        return seen->got;
    };

    auto error = run(0);
    // On HTTP 500 five callers hear of the failure. Notifications, games, the lookup and the
    // ratings are absent because their callbacks stay silent, unlike for the answers without data
    // below.
    EXPECT_EQ(error, (std::map<std::string, std::string>{{"leaderboard", "nolist"},
                                                         {"search", "nolist"},
                                                         {"friends", "nolist"},
                                                         {"visitors", "nolist"},
                                                         {"map", "false"}}));
    const std::map<std::string, std::string> noData = {
        {"leaderboard", "nolist"}, {"search", "nolist"},        {"friends", "nolist"},
        {"visitors", "nolist"},    {"notifications", "nolist"}, {"games", "nolist"},
        {"lookup", "norecord"},    {"ratings", "5:0:0:0:0:0"},  {"map", "false"}};
    // An HTML page with status 200 and a JSON null both count as an answer without data, and now
    // all nine callbacks run.
    EXPECT_EQ(run(1), noData);
    EXPECT_EQ(run(2), noData);
    // An empty list is data for the list requests, which report size 0 and not "nolist". For the
    // lookup it is still no record, for the ratings five zeros, and for getMap no map.
    EXPECT_EQ(run(3), (std::map<std::string, std::string>{{"leaderboard", "0"},
                                                          {"search", "0"},
                                                          {"friends", "0"},
                                                          {"visitors", "0"},
                                                          {"notifications", "0"},
                                                          {"games", "0"},
                                                          {"lookup", "norecord"},
                                                          {"ratings", "5:0:0:0:0:0"},
                                                          {"map", "false"}}));
    // getMap ran once in each of the four modes, and none of them may leave a city marked as
    // loaded.
    EXPECT_FALSE(gameStats.loaded);
}

TEST_F(OnlineTest, AnswersAreCopiedAsSentAndMalformedValuesAreNoData) {
    // One character above the limit is the smallest text that has to be refused.
    const std::string huge(gridmere::maxServerText + 1, 'x');
    const json rows = json::array({
        {{"deviceid", "d1"},
         {"name", "Alpha"},
         {"level", "10"},
         {"residential", 500},
         {"views", 3},
         {"value", 9}},
        "not an object",
        {{"deviceid", 77},
         {"name", {{"nested", 1}}},
         {"level", json::array({1})},
         {"likes", huge},
         {"version", true}},
    });
    server.reply("GET", "/gridmere2/php/getleaderboard.php", 200, rows.dump());
    server.reply("POST", "/gridmere2/php/getfriends.php", 200, rows.dump());
    server.reply("GET", "/gridmere2/php/getvisitlike.php", 200, R"({"deviceid":"not a list"})");
    // The entries cover numbers as text, a rating outside 1 to 5, the same rating twice, a
    // fraction and a value far beyond the range of an int.
    server.reply(
        "GET", "/gridmere2/php/getrating.php", 200,
        R"([{"rating":"5","number":"7"},{"rating":9,"number":4},{"rating":3,"number":2},{"rating":3,"number":6},{"rating":2.5,"number":1},{"rating":1e300,"number":1}])");
    server.reply("GET", "/gridmere2/php/getsystemnotifications.php", 200,
                 R"([{"id":"12","fbonly":"1","money":"250","gold":3,"header":"Hi"},
                     {"id":13,"fbonly":"0"},{"id":"x","fbonly":1},{"fbonly":{"a":1}}])");
    server.reply(
        "GET", "/games/games.json", 200,
        R"([{"name":"Gridmere 2","graphic":"gm2"},{"name":"Other","graphic":"o","google":"g","ios":7}])");
    startServer();

    std::optional<std::vector<gridmere::CityRow>> board, friendsRows;
    // visitors stays empty both before the answer and when the answer holds no list, so a separate
    // flag is needed to tell that the callback has run.
    bool visitorsDone = false;
    std::optional<std::vector<gridmere::CityRow>> visitors;
    std::vector<gridmere::RatingCount> ratings;
    std::optional<std::vector<gridmere::NotificationRow>> notes;
    std::optional<std::vector<gridmere::GameListEntry>> games;
    gameStats.getLeaderboard("kz", [&](const auto& r) { board = r; });
    gameStats.getFriends([&](const auto& r) { friendsRows = r; });
    gameStats.getVisitsAndLikes("view", [&](const auto& r) {
        visitors = r;
        visitorsDone = true;
    });
    gameStats.getRatings("c", [&](const auto& c) { ratings = c; });
    gameStats.getSystemNotifications([&](const auto& r) { notes = r; });
    gameStats.getGames([&](const auto& r) { games = r; });
    // The wait covers all six answers, because the callbacks write to locals by reference and the
    // checks below read every one of them.
    ASSERT_TRUE(pumpUntil(
        [&] { return board && friendsRows && visitorsDone && !ratings.empty() && notes && games; }));

    ASSERT_EQ(board->size(), 2u);  // the entry that is not an object is skipped
    const auto& a = (*board)[0];
    EXPECT_EQ(a.deviceID, gridmere::ServerValue("d1"));
    EXPECT_EQ(a.level, gridmere::ServerValue("10"));  // a number sent as text stays text
    // The text is converted only when a number is asked for: level compares equal to the text
    // "10", yet number() gives 10.
    EXPECT_EQ(a.level.number().value_or(-1), 10);
    EXPECT_EQ(a.value, gridmere::ServerValue(9.0));
    EXPECT_EQ(a.views, gridmere::ServerValue(3.0));
    const auto& b = (*board)[1];
    // A number where text belongs is kept and can be read as text, so 77 gives "77". Only the
    // kinds of value listed below become absent.
    EXPECT_EQ(b.deviceID.text(), "77");
    EXPECT_TRUE(b.name.isAbsent());     // an object where text belongs
    EXPECT_TRUE(b.level.isAbsent());    // a list where a number belongs
    EXPECT_TRUE(b.likes.isAbsent());    // a huge text
    EXPECT_TRUE(b.version.isAbsent());  // a boolean
    // Friends: the value is the population, no views.
    EXPECT_EQ((*friendsRows)[0].value, gridmere::ServerValue(500.0));
    // The same rows were sent to both requests: the friend's value is the 500 residents although
    // the row says 9, and its 3 views are dropped.
    EXPECT_TRUE((*friendsRows)[0].views.isAbsent());
    // A list that is not a list is no data.
    EXPECT_FALSE(visitors.has_value());

    ASSERT_EQ(ratings.size(), 5u);
    std::vector<std::pair<int, std::string>> got;
    for (const auto& r : ratings) got.emplace_back(r.rating, r.number.text());
    // The result has one entry for each rating from 5 down to 1, with "0" where nothing usable
    // came. Rating 3 was sent with 2 and then 6, and the later one stays. The entries for 9, 2.5
    // and 1e300 match no rating and are dropped, so 2 and 1 remain "0".
    EXPECT_EQ(got,
              (std::vector<std::pair<int, std::string>>{{5, "7"}, {4, "0"}, {3, "6"}, {2, "0"}, {1, "0"}}));

    ASSERT_EQ(notes->size(), 4u);
    // The numeric fields accept both forms: id "12" and money "250" came as text, gold 3 as a
    // number. The flag is stricter, and only the text "1" sets it.
    EXPECT_EQ((*notes)[0].id.value_or(-1), 12);
    EXPECT_TRUE((*notes)[0].fbOnly);
    EXPECT_EQ((*notes)[0].money.value_or(-1), 250);
    EXPECT_EQ((*notes)[0].gold.value_or(-1), 3);
    EXPECT_FALSE((*notes)[1].fbOnly);  // "0"
    EXPECT_FALSE((*notes)[2].fbOnly);  // the number 1
    // The text "x" is not a number, so the identifier is left empty, but the row itself is kept.
    EXPECT_FALSE((*notes)[2].id.has_value());
    EXPECT_FALSE((*notes)[3].fbOnly);  // an object

    ASSERT_EQ(games->size(), 1u);  // this game itself is dropped
    EXPECT_EQ((*games)[0].name, "Other");
    // The number 7 arrives as text, since these entries hold their values as strings.
    EXPECT_EQ((*games)[0].ios, "7");
}

// The friends list is a ready-made text of quoted identifiers. The "&" inside the second one has
// to be encoded, or it would split the field in two.
TEST_F(OnlineTest, FriendsTextLosesItsTrailingCommaAndAnEmptyOneSendsOnlyTheSeconds) {
    startServer();
    gameStats.friends = "'a1','b&2',";
    gameStats.getFriends(nullptr);
    ASSERT_TRUE(waitForRequests(1));
    // getFriends trims the stored text itself and not just the copy it sends.
    EXPECT_EQ(gameStats.friends, "'a1','b&2'");
    const auto first = server.lastRequest();
    EXPECT_EQ(keysInOrder(first.body), (std::vector<std::string>{"t", "ids"}));
    EXPECT_EQ(decodeForm(first.body).at("ids"), "'a1','b&2'");
    // rfind with position 0 tests whether the body starts with this text. The leading "&" is part
    // of the format, and the seconds come before the identifiers.
    EXPECT_EQ(first.body.rfind("&t=" + std::to_string(kNow) + "&ids=", 0), 0u);

    gameStats.friends.clear();
    gameStats.getFriends(nullptr);
    // The count runs on from the first request, so two means that one more has arrived and
    // lastRequest is the second.
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(server.lastRequest().body, "&t=" + std::to_string(kNow));
}

// The name "device" appears twice with different meanings: the body field holds the model of the
// machine, the header the identifier of the city.
TEST_F(OnlineTest, EventLogSendsTheModelInItsFieldAndTheCityInTheHeader) {
    startServer();
    // The two blanks in a row have to survive the encoding and must not be merged into one.
    gameStats.deviceModel = "Linux 6.1  Test Box";
    gameStats.logEvent("city name was A now B");
    ASSERT_TRUE(waitForRequests(1));
    const auto r = server.lastRequest();
    EXPECT_EQ(r.path, "/gridmere2/php/logevent.php");
    EXPECT_EQ(keysInOrder(r.body), (std::vector<std::string>{"device", "event"}));
    EXPECT_EQ(decodeForm(r.body).at("device"), "Linux 6.1  Test Box");
    EXPECT_EQ(decodeForm(r.body).at("event"), "city name was A now B");
    EXPECT_EQ(r.header("device"), "city-1");
}

// networkID holds the handle of the newest kept request. An answer may clear it only if the handle
// is still its own; otherwise the early answer to the first request would wipe the handle of the
// second while that is still pending.
TEST_F(OnlineTest, KeptHandleIsClearedByItsOwnAnswerOnly) {
    server.reply("GET", "/gridmere2/php/getmyrank.php", 200, R"([{"views":1,"likes":2}])");
    server.on("GET", "/gridmere2/php/setscore.php", [](const httplib::Request&, httplib::Response& res) {
        // The delay is real time on the server's thread. It makes the score's answer arrive after
        // the rank's, and it stays well below the five seconds that pumpUntil allows.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        res.set_content("ok", "text/plain");
    });
    startServer();
    std::optional<gridmere::ServerAnswer> got;
    gameStats.requestMyStats([&](const gridmere::ServerAnswer& a) { got = a; });
    // The handle is set as soon as the request is made, before any frame has run.
    ASSERT_TRUE(gameStats.networkID.has_value());
    const auto first = *gameStats.networkID;
    gameStats.updateScore();  // a newer kept request, answered later
    const auto second = *gameStats.networkID;
    ASSERT_NE(second, first);
    ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->hasData());
    EXPECT_EQ((*got->data)[0]["likes"], 2);
    // The first answer has been handled by now, yet the handle of the newer request is still
    // there.
    EXPECT_EQ(gameStats.networkID.value_or(0), second);
    ASSERT_TRUE(drain());
    EXPECT_FALSE(gameStats.networkID.has_value());
}

// The start-up's line on playing online says what the answers to its requests (the time and the
// record) showed: a server that answers only with errors or only with redirects is none to play with.
TEST_F(OnlineTest, StartUpAnsweredOnlyWithErrorsOrRedirectsIsReportedAsOffline) {
    // The server's thread reads the status while the test changes it from case to case, so it is
    // atomic.
    std::atomic<int> status{200};
    auto answer = [&status](const httplib::Request& req, httplib::Response& res) {
        res.status = status;
        if (status == 302) res.set_header("Location", "http://127.0.0.1:1/elsewhere");
        // The body is a valid time or record even for 500 and 302, so the outcome depends on the
        // status alone.
        res.set_content(req.path.find("gettime") != std::string::npos ? "1700000000" : R"({"xp": 1})",
                        "application/json");
    };
    server.on("GET", ".*", answer);
    server.on("POST", ".*", answer);
    startServer();
    struct Case {
        int status;
        const char* line;
    } cases[] = {
        {500, "playing offline (the data server answered with an error: HTTP 500)"},
        {302,
         "playing offline (the data server answered with a redirect, which the game does not follow: HTTP "
         "302)"},
        {200, "playing online"},
    };
    for (const auto& c : cases) {
        status = c.status;
        // Without this reset the answers noted for one case would still count in the next.
        gridmere::serverreach::reset();
        // The wait below needs a fresh flag. It is set again even when the server answers with an
        // error or a redirect, since the start-up goes on either way.
        gameStats.gotData = false;
        gameStats.getTime();
        gameStats.getData();
        ASSERT_TRUE(
            pumpUntil([] { return gameStats.gotData && engine::http::client().pendingCount() == 0; }));
        std::vector<std::string> lines;
        // The sink is swapped just around the report, so lines logged by the requests themselves
        // are not collected. The previous one has to be put back, because this one refers to a
        // local list.
        auto previous = engine::console::setSink([&lines](std::string_view l) { lines.emplace_back(l); });
        gridmere::serverreach::reportPlaying(true);
        engine::console::setSink(previous);
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.status;
    }
}

// The line on playing online speaks of this game's requests only: a failure the last game met is
// forgotten by a fresh one, which waits for its own first answer.
TEST_F(OnlineTest, AFreshGameForgetsTheServerAnswersOfTheLastOne) {
    gridmere::serverreach::noteFailure("connection refused");
    // resetGame is what starts the fresh game here; it has to drop the failure noted just before.
    testsupport::resetGame();
    std::vector<std::string> lines;
    auto previous = engine::console::setSink([&lines](std::string_view l) { lines.emplace_back(l); });
    gridmere::serverreach::reportPlaying(true);
    // With no answer known yet the report writes nothing, but it is remembered: the first answer
    // noted below makes the line appear without a second call.
    EXPECT_TRUE(lines.empty());
    gridmere::serverreach::noteAnswer(200);
    engine::console::setSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"playing online"});
}

TEST_F(OnlineTest, PlainHttpIsRefusedUnlessOnLoopbackAndAllowed) {
    using gridmere::isUsableAddress;
    EXPECT_TRUE(isUsableAddress("https://data.example.org"));
    EXPECT_TRUE(isUsableAddress("http://127.0.0.1:8080"));
    EXPECT_TRUE(isUsableAddress("http://localhost/x"));
    EXPECT_FALSE(isUsableAddress("http://data.example.org"));
    // The whole host has to be loopback; a name that merely begins with the loopback address is
    // another host.
    EXPECT_FALSE(isUsableAddress("http://127.0.0.1.example.org"));
    // The part before "@" is user information, so the host of this address is the name after it
    // and not localhost.
    EXPECT_FALSE(isUsableAddress("http://localhost@evil.example"));
    EXPECT_FALSE(isUsableAddress("ftp://127.0.0.1"));
    EXPECT_FALSE(isUsableAddress(""));
    // Loopback alone is not enough: with the setting off, the address accepted above is refused.
    gridmere::onlineSettings.allowPlainHttpOnLoopback = false;
    EXPECT_FALSE(isUsableAddress("http://127.0.0.1:8080"));

    // The connectivity test: a refused or missing address plays offline.
    startServer();
    // The server is running, so it is the address rule that makes the test fail. The test also
    // switches the game offline, not just its own result.
    EXPECT_FALSE(gridmere::connection.test());
    EXPECT_FALSE(gridmere::_gameOnline);
    gridmere::onlineSettings.allowPlainHttpOnLoopback = true;
    // With the setting back on, the same address passes, so an earlier failure does not stick.
    EXPECT_TRUE(gridmere::connection.test());
    gridmere::dataServerAddress.clear();
    EXPECT_FALSE(gridmere::connection.test());
}

// The limit is reached by one: 151 messages leave 150, and the oldest, "message 1", is the one
// that goes.
TEST_F(OnlineTest, MessageLogKeepsTheLast150AndSkipsEllipsesAndEmptyTexts) {
    for (int i = 1; i <= 151; ++i) gameStats.logMessage("message " + std::to_string(i));
    gameStats.logMessage("loading...");
    gameStats.logMessage(std::nullopt);
    gameStats.logMessage(std::string());
    // None of the three texts just logged takes a place: otherwise "message 151" would not be
    // last, and older messages would have been pushed out.
    ASSERT_EQ(gameStats.messageLog.size(), 150u);
    EXPECT_EQ(gameStats.messageLog.front().message, "message 2");
    EXPECT_EQ(gameStats.messageLog.back().message, "message 151");
    // The time uses the twelve-hour form with two-digit hours and "am" or "pm", such as
    // 09:05:00pm.
    EXPECT_TRUE(std::regex_match(gameStats.messageLog.back().time,
                                 std::regex("[01][0-9]:[0-5][0-9]:[0-5][0-9](am|pm)")));
}

// The picture's name comes from the server's list and becomes part of both the address and the
// file name, so a name with path parts is turned down before anything is requested.
TEST_F(OnlineTest, GamePicturesGoToTheTemporaryDirectoryUnderPlainNamesOnly) {
    server.reply("GET", "/games/other-1.jpg", 200, "JPEGDATA", "image/jpeg");
    startServer();
    std::vector<std::optional<std::filesystem::path>> files;
    auto keep = [&](const std::optional<std::filesystem::path>& f) { files.push_back(f); };
    gridmere::GameListEntry good, bad;
    good.graphic = "other-1";
    bad.graphic = "../../config";
    gridmere::downloadGamePicture(good, keep);
    gridmere::downloadGamePicture(bad, keep);
    // Both downloads call back, the refused one with an empty path, so the caller is not left
    // waiting.
    ASSERT_TRUE(pumpUntil([&] { return files.size() == 2; }));
    // Which callback comes first is left open, so the test counts the empty results and does not
    // look at positions.
    ASSERT_TRUE(std::count(files.begin(), files.end(), std::nullopt) == 1);
    for (const auto& f : files) {
        if (!f) continue;
        EXPECT_EQ(f->filename(), "other-1.jpg");
        EXPECT_EQ(engine::files::read("other-1.jpg", engine::files::Directory::Temporary).value_or(""),
                  "JPEGDATA");
    }
    // One request in total shows that the refused name did not reach the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(OnlineTest, VisitedCityIsBuiltAsAnotherPlayersAndCountsAView) {
    // The grid has to be square to be taken as a map; two columns of two is a small one that
    // qualifies.
    const json grid = json::array({json::array({"a", "b"}), json::array({"c", "d"})});
    server.reply("GET", "/gridmere2/php/getmap.php", 200, grid.dump());
    startServer();
    std::optional<bool> loaded;
    gameStats.getMap("other-4", [&](bool ok) { loaded = ok; });
    // The answer is handled in a later frame, so right after the call the city is not loaded yet.
    EXPECT_FALSE(gameStats.loaded);
    ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
    EXPECT_TRUE(*loaded);
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_FALSE(gameStats.myMap);  // built as a city that is not the player's
    EXPECT_FALSE(gridmere::buildings.empty());
    // The second request is the view, which getMap sends by itself once the map has loaded. After
    // a failed map request no view is sent.
    ASSERT_TRUE(waitForRequests(2));
    const auto view = requestsTo("logvisitlike.php").at(0);
    EXPECT_EQ(view.header("device"), "other-4");
    EXPECT_EQ(view.params.at("action"), "view");
}
