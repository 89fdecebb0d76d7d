// The data server answering the game's own client: every request of the protocol, the rule that a
// city is written only under its own identifier, and the refusal of bad or oversized fields.
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "commands.hpp"
#include "form.hpp"
#include "model/mapgridshape.hpp"
#include "server_fixture.hpp"

using namespace servertest;
using engine::http::Method;
using gridmere::CityRow;
using gridmere::gameStats;
using json = nlohmann::json;

namespace {

using Rows = std::optional<std::vector<CityRow>>;

// A failed answer (nullopt) and an empty list both give no ids, so a test that expects no rows has
// to check the rows themselves as well.
std::vector<std::string> idsOf(const Rows& rows) {
    std::vector<std::string> ids;
    if (rows)
        for (const auto& r : *rows) ids.push_back(r.deviceID.text());
    return ids;
}

// Turns the game's callback requests into plain calls that return the answer. Each helper sends
// through gameStats, as whichever city is current there, and pumps until the callback has filled
// its local. The tests can then write through the game's client and read back either through it or
// directly from storage.
struct ServerCalls : ServerTest {
    Rows leaderboard(const std::string& key) {
        // Two layers: the outer optional says that the callback has run, the inner one is its
        // result. A request that fails still fills the outer layer with an empty inner one, so
        // await ends instead of running out of time.
        std::optional<Rows> got;
        gameStats.getLeaderboard(key, [&](const Rows& r) { got = r; });
        EXPECT_TRUE(await(got)) << key;
        // An answer that never came reads as a failed one here; the expectation above has already
        // recorded the difference.
        return got.value_or(std::nullopt);
    }
    Rows search(const std::string& text) {
        std::optional<Rows> got;
        gameStats.searchLeaderboard(text, [&](const Rows& r) { got = r; });
        EXPECT_TRUE(await(got));
        return got.value_or(std::nullopt);
    }
    Rows visitors(const std::string& action) {
        std::optional<Rows> got;
        gameStats.getVisitsAndLikes(action, [&](const Rows& r) { got = r; });
        EXPECT_TRUE(await(got));
        return got.value_or(std::nullopt);
    }
    std::optional<json> record(const std::string& id) {
        std::optional<gridmere::ServerAnswer> got;
        gameStats.requestRecord(id, [&](const gridmere::ServerAnswer& a) { got = a; });
        EXPECT_TRUE(await(got));
        // A network error and an answer without data both become nullopt, which is also how a city
        // unknown to the server reads.
        if (!got || got->networkError || !got->hasData()) return std::nullopt;
        return *got->data;
    }
    std::optional<json> map(const std::string& id) {
        std::optional<gridmere::ServerAnswer> got;
        gameStats.requestMap(id, [&](const gridmere::ServerAnswer& a) { got = a; });
        EXPECT_TRUE(await(got));
        if (!got || got->networkError || !got->hasData()) return std::nullopt;
        return *got->data;
    }
    json myStats() {
        std::optional<gridmere::ServerAnswer> got;
        gameStats.requestMyStats([&](const gridmere::ServerAnswer& a) { got = a; });
        EXPECT_TRUE(await(got));
        // Without data this is JSON null, which equals none of the arrays the tests compare with.
        return got && got->hasData() ? *got->data : json();
    }
};

}  // namespace

TEST_F(ServerCalls, ACityRoundTripsItsRecordAndMapAndTheTimeIsTheServers) {
    gameStats.getTime();
    // The server under test runs on a fixed clock, so the time can be compared exactly.
    ASSERT_TRUE(pumpUntil([] { return gameStats.gameTime == kServerNow; }));

    // A map of the real size (200 x 200 tile texts, megabytes on the wire).
    const json grid = json(
        std::vector<json>(200, json(std::vector<std::string>(200, "g|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"))));
    // The arguments are identifier, name, level, residents and xp; the record read back below
    // holds the name and the xp.
    upload("city-1", "Rivertown", 12, 150, 4000, grid);
    EXPECT_EQ(record("city-1"), (json{{"xp", 4000}, {"cityName", "Rivertown"}}));
    EXPECT_EQ(map("city-1"), grid);
    // The city is alone in the database, so it ranks first.
    EXPECT_EQ(myStats(), json::parse(R"([{"views":0,"likes":0,"rank":1}])"));

    // Below level 10 only the figures go: the last record and map stay as they were.
    upload("city-1", "Rivertown", 9, 150, 10, json::array({json::array({"new"})}));
    EXPECT_EQ(map("city-1"), grid);
    // A city the server has never seen: no record, no map (null).
    EXPECT_EQ(record("city-2"), std::nullopt);
    EXPECT_EQ(map("city-2"), std::nullopt);
}

TEST_F(ServerCalls, ACityIsWrittenOnlyUnderTheIdentifierOfItsHeaders) {
    upload("city-2", "Hilltop", 12, 10, 500, json::array({json::array({"hill"})}));
    // Decoded, this body carries the record {} and the map [["t"]] for city-2. It is well formed,
    // so the 403 can only come from the headers naming another city.
    const std::string forged = "did=city-2&name=Taken&res=1&xp=1&lev=12&data=%7B%7D&map=%5B%5B%22t%22%5D%5D";
    EXPECT_EQ(post("/gridmere2/php/set.php", forged, "city-1"), 403);
    EXPECT_EQ(post("/gridmere2/php/setgp.php", "gpid=77&id=city-2", "city-1"), 403);
    EXPECT_EQ(get("/gridmere2/php/logbuilding.php?did=city-2&building=house&money=1&gold=0", "city-1"), 403);
    EXPECT_EQ(get("/gridmere2/php/lograting.php?rating=5&did=city-2", "city-1"), 403);
    // The record request names its city in the headers: the address must carry that same city.
    EXPECT_EQ(get("/gridmere2/php/getmap.php?city-21800000000", "city-1"), 400);
    // A digest that does not match the identifier, and the delete request, which the headers
    // cannot authorise.
    EXPECT_EQ(status(Method::Get, "/gridmere2/php/getmyrank.php", {}, "city-2", std::string(32, '0')), 400);
    EXPECT_EQ(get("/gridmere2/php/delete.php", "city-2"), 403);

    // Reading is open to other cities: city-1 may fetch the map of city-2, and it must still be
    // the one city-2 uploaded.
    as("city-1");
    EXPECT_EQ(map("city-2"), json::array({json::array({"hill"})}));
    // The refused setgp.php must not have left a link behind either.
    EXPECT_EQ(storage->findByAccount(gmserver::Provider::Google, "77"), std::nullopt);
    // The same upload under its own headers is taken.
    EXPECT_EQ(post("/gridmere2/php/set.php", forged, "city-2"), 200);
    EXPECT_EQ(map("city-2"), json::array({json::array({"t"})}));
}

namespace {
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
}  // namespace

// The server checks a map's text as it comes, without building it: the same answer as the check of
// the parsed grid.
TEST(FormDecode, DecodesEscapesAndPlusesAndRefusesBrokenEscapes) {
    // nullopt means a broken escape; the empty text is a valid value of its own. "%25%2B+" becomes
    // "%+ ": an escaped plus stays a plus, a bare one becomes a blank, and a decoded percent sign
    // does not start another escape.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", ""},
        {"abc", "abc"},
        {"a+b", "a b"},
        {"%41%62%2c%2C", "Ab,,"},
        {"%c3%A9", "\xc3\xa9"},
        {"%25%2B+", "%+ "},
        {"%5B%5B%22r1%2C3%22%5D%5D", "[[\"r1,3\"]]"},
        {"%", std::nullopt},
        {"a%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%4g", std::nullopt},
        {"%%41", std::nullopt},
        {"ok%", std::nullopt},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(gmserver::formDecode(text), decoded) << text;
}

// The check of the parsed grid serves as the measure for the text check. Parsing runs with
// exceptions off, so broken JSON yields a discarded value that the grid check has to turn down as
// well.
TEST(MapGridText, TakesWhatTheParsedGridCheckTakes) {
    for (const std::string text :
         {R"([["a"]])", R"([["a","b"],["c","d"]])", R"([["a","b"],["c"]])", R"([["a"],["b"]])", R"([[1]])",
          R"([])", R"([[]])", R"(["a"])", R"([[["a"]]])", R"({"a":1})", R"("a")", R"([["a"]] x)", R"([["a")",
          R"([["a",null]])", R"([[{"a":"b"}]])", R"([["a", "b"], ["c", "d"], ["e", "f"]])"})
        EXPECT_EQ(gridmere::isSquareTextMapGridText(text),
                  gridmere::isSquareTextMapGrid(json::parse(text, nullptr, false)))
            << text;
    // Two checks that refuse everything would agree too, so one good grid is pinned to true.
    EXPECT_TRUE(gridmere::isSquareTextMapGridText(R"([["a","b"],["c","d"]])"));
}

// The server reads the common grid (plain tile texts, no blanks) in one pass of its own and hands
// every other text to the game's check: the field is taken exactly when the parsed grid is.
TEST(MapGridText, TheUploadCheckTakesWhatTheParsedGridCheckTakes) {
    const std::vector<gmserver::FieldRule> rule = {{"map", gmserver::FieldKind::MapGrid, 1u << 20, true}};
    // Each text aims at a spot where a scan of the raw bytes could part ways with a JSON parser:
    // an escaped quote or backslash before the closing quote, a byte that is not UTF-8, a bare tab
    // inside a string, blanks between the marks, stray commas and quotes, missing or surplus
    // brackets, and columns whose lengths do not match the number of columns. An empty message
    // from checkFields means the field was taken.
    for (const std::string text : {R"([["a","b"],["c","d"]])",
                                   R"([["a","b"],["c"]])",
                                   R"([["a"],["b","c"]])",
                                   R"([["a","b"]])",
                                   R"([[""]])",
                                   R"([["a\"b"]])",
                                   R"([["a\\"]])",
                                   R"([["\u00e9"]])",
                                   "[[\"\xc3\xa9\"]]",
                                   "[[\"\xff\"]]",
                                   "[[\"a\tb\"]]",
                                   R"( [["a"]])",
                                   R"([["a"]] )",
                                   R"([ ["a"]])",
                                   R"([["a" ]])",
                                   R"([["a",]])",
                                   R"([["a"],])",
                                   R"([["a""b"]])",
                                   R"([["a"]"])",
                                   R"([["a")",
                                   R"([["a"])",
                                   R"([["a"]]])",
                                   R"([[1]])",
                                   R"([["a"],[1]])",
                                   R"([])",
                                   R"([[]])",
                                   R"([["a"],[]])",
                                   R"([[["a"]]])",
                                   R"(["a"])",
                                   R"([["a"]]x)"})
        EXPECT_EQ(gmserver::checkFields({{"map", text}}, rule).empty(),
                  gridmere::isSquareTextMapGrid(json::parse(text, nullptr, false)))
            << text;
    // A full 200 x 200 grid of plain tiles, and the same with one tile escaped or one short.
    std::string column = "[";
    // Tiles read r0 1 0 up to r199 1 0. With quotes they take 8, 9 or 10 bytes, so a column is 80
    // + 810 + 1000 bytes of tiles, 199 commas and 2 brackets: 2091 bytes.
    for (int y = 0; y < 200; ++y) column += std::string(y ? "," : "") + "\"r" + std::to_string(y) + " 1 0\"";
    column += "]";
    std::string grid = "[";
    for (int x = 0; x < 200; ++x) grid += (x ? "," : "") + column;
    grid += "]";
    // The whole grid is 200 * 2091 + 199 + 2 = 418401 bytes, well below the 1048576 given in the
    // rule, so size does not decide the result.
    EXPECT_EQ(gmserver::checkFields({{"map", grid}}, rule), "");
    std::string escaped = grid;
    // The first r7 is replaced by the escape for the letter r, so that tile reads r 1 0. The shape
    // is unchanged and the grid must still be taken, though it now holds an escape.
    escaped.replace(escaped.find("r7 1 0"), 2, "\\u0072");
    EXPECT_EQ(gmserver::checkFields({{"map", escaped}}, rule), "");
    std::string ragged = grid;
    // Cuts from the last comma before a quote through the closing quote of the last tile, the 11
    // bytes of ,"r199 1 0". The last column is left with 199 tiles while the grid has 200 columns.
    ragged.erase(ragged.rfind(",\""), ragged.rfind("\"]") + 1 - ragged.rfind(",\""));
    EXPECT_EQ(gmserver::checkFields({{"map", ragged}}, rule), "map: not valid");
}

TEST_F(ServerCalls, BadAndOversizedFieldsAreRefusedAndNothingIsStored) {
    // A body that is good as it stands; the cases spoil it or a copy of it in one respect each. It
    // is posted unchanged at the end to show that the rest of it was not the cause of a refusal.
    const std::string ok = "did=city-1&name=Town&res=1&xp=1&lev=12";
    struct Case {
        std::string body;
        int status;
    };
    // The deeply nested map matters beyond its status: a check that calls itself once per level
    // could use up the stack at 100000 levels and take the server down with it. The padded body of
    // 7 MB is answered 413 and not 400, as the size of a body is a separate refusal from that of
    // its fields.
    const std::vector<Case> cases = {
        {ok + "&lev=3", 400},                                                      // a field given twice
        {"did=city-1&name=" + std::string(300, 'n') + "&res=1&xp=1&lev=12", 400},  // name too long
        {"did=city-1&name=Town&res=many&xp=1&lev=12", 400},                        // not a number
        {"did=city-1&name=Town&res=1&xp=1&lev=inf", 400},                          // not a finite number
        {"did=city-1&name=%FF%FE&res=1&xp=1&lev=12", 400},                         // not UTF-8
        {"did=city-1&name=a%00b&res=1&xp=1&lev=12", 400},                          // a control character
        {"did=city+1&name=Town&res=1&xp=1&lev=12", 400},                           // not an identifier
        {"did=city-1&res=1&xp=1&lev=12", 400},                                     // name missing
        {ok + "&mon=12a", 400},                                                    // money is digits
        {ok + "&data=%7Bbroken&map=%5B%5D", 400},                                  // record not JSON
        {ok + "&data=%5B%5D&map=%5B%5D", 400},                                     // record not an object
        {ok + "&data=%7B%7D", 400},                                                // a record without its map
        {ok + "&data=%7B%7D&map=" + std::string(4u << 20, '1') + "%5D", 400},      // map above 4 MB
        // A map is a square grid of tile texts: not ragged, not numbers, not nested lists, not empty.
        {ok + "&data=%7B%7D&map=%5B%5B%22a%22%2C%22b%22%5D%2C%5B%22c%22%5D%5D", 400},  // [["a","b"],["c"]]
        {ok + "&data=%7B%7D&map=%5B%5B1%5D%5D", 400},                                  // [[1]]
        {ok + "&data=%7B%7D&map=%5B%5D", 400},                                         // []
        {ok + "&data=%7B%7D&map=%5B%22a%22%5D", 400},                                  // ["a"]
        {ok + "&data=%7B%7D&map=" + repeated("%5B", 100000) + repeated("%5D", 100000), 400},  // [[[...]]]
        {ok + "&pad=" + std::string(7u << 20, 'x'), 413},  // body above the cap
        {"did=city-1&name=%ZZ&res=1&xp=1&lev=12", 400},    // broken escape
    };
    // The message shows the first 80 characters, since some bodies run to megabytes.
    for (const Case& c : cases)
        EXPECT_EQ(post("/gridmere2/php/set.php", c.body), c.status) << c.body.substr(0, 80);
    // None of the refused uploads may leave even a city with its figures behind.
    EXPECT_FALSE(storage->cityExists("city-1"));

    struct GetCase {
        std::string query;
        int status;
    };
    // A known script with a bad argument gives 400, an unknown script 404. The last case shows
    // that the leaderboard does answer a proper sort key.
    const std::vector<GetCase> gets = {
        {"getleaderboard.php?sort=name%3B+DROP+TABLE+cities", 400},
        {"getleaderboard.php", 400},
        {"lograting.php?rating=7&did=city-1", 400},
        {"logvisitlike.php?action=hate&did=city-2", 400},
        {"getvisitlike.php?action=views", 400},
        {"getsystemnotifications.php?lan=" + std::string(20, 'e'), 400},
        {"nosuchscript.php", 404},
        {"getleaderboard.php?sort=kz", 200},
    };
    for (const GetCase& g : gets) EXPECT_EQ(get("/gridmere2/php/" + g.query), g.status) << g.query;
    EXPECT_EQ(post("/gridmere2/php/set.php", ok), 200);
}

TEST_F(ServerCalls, VisitsLikesAndRatingsReachTheVisitedCity) {
    upload("city-2", "Hilltop", 12, 10, 500);
    upload("city-1", "Rivertown", 14, 300, 900);
    gameStats.visitMap("city-2");
    gameStats.visitMap("city-2");
    gameStats.likeMap("city-2");
    gameStats.likeMap("city-2");  // a visitor likes a city once
    gameStats.rateMap("city-2", 5);
    gameStats.rateMap("city-2", 3);
    // The visits, likes and ratings hand nothing back to wait for, so they must be through before
    // their effects are read.
    ASSERT_TRUE(drain());

    as("city-2");
    const Rows views = visitors("view"), likes = visitors("likes");
    // Two visits give one row per visitor here, while the view count below is 2.
    EXPECT_EQ(idsOf(views), std::vector<std::string>{"city-1"});
    EXPECT_EQ(idsOf(likes), std::vector<std::string>{"city-1"});
    ASSERT_TRUE(views && !views->empty());
    EXPECT_EQ(views->front().name.text(), "Rivertown");
    EXPECT_EQ(views->front().level.number(), 14);
    EXPECT_EQ(views->front().action.number(), 0);  // not visited back yet
    // city-2 is behind city-1 in level, residents and xp, hence rank 2 of two.
    EXPECT_EQ(myStats(), json::parse(R"([{"views":2,"likes":1,"rank":2}])"));
    // A visit back marks the visitor's row; the likes list stays unmarked until a like back.
    gameStats.visitMap("city-1");
    ASSERT_TRUE(drain());
    EXPECT_EQ(visitors("view")->front().action.number(), 1);
    EXPECT_EQ(visitors("likes")->front().action.number(), 0);

    std::optional<std::vector<gridmere::RatingCount>> counts;
    gameStats.getRatings("city-2", [&](const std::vector<gridmere::RatingCount>& c) { counts = c; });
    ASSERT_TRUE(await(counts));
    std::vector<double> numbers;
    // A missing number becomes -1, which cannot pass for a count.
    for (const auto& c : *counts) numbers.push_back(c.number.number().value_or(-1));
    // The counts run from five stars down to one: the 5 lands in the first place and the 3 in the
    // third. Both ratings by the same visitor count.
    EXPECT_EQ(numbers, (std::vector<double>{1, 0, 1, 0, 0}));
    // The rating shows in the city's rows.
    const Rows rated = leaderboard("rating");
    ASSERT_TRUE(rated && !rated->empty());
    EXPECT_EQ(rated->front().deviceID.text(), "city-2");
    // The mean of the two ratings, (5 + 3) / 2.
    EXPECT_EQ(rated->front().cityRating.number(), 4);
}

TEST_F(ServerCalls, LeaderboardsSearchAndFriendsComeFromTheDatabase) {
    auto city = [&](const std::string& id, const std::string& name, int level, double res, double xp,
                    double hap, double net, double eco) {
        // These figures are not parameters of upload; they have to stand in gameStats before it is
        // called, since the upload sends what is there.
        gameStats.happiness = hap;
        gameStats.netWorth = net;
        gameStats.ecology = eco;
        upload(id, name, level, res, xp);
    };
    city("city-a", "Rivertown", 12, 100, 3000, 50, 9000, 5);
    city("city-b", "Riverside", 20, 900, 1000, 90, 100, 1);
    city("city-c", "Hilltop", 15, 400, 2000, 10, 500, 70);
    // The uploads leave another city current, so city-c has to be chosen before its score is sent.
    // With 77 it must lead the score list.
    as("city-c");
    gameStats.score = 77;
    gameStats.updateScore();
    ASSERT_TRUE(drain());

    struct Case {
        const char* key;
        std::vector<std::string> order;
    };
    // The orders follow from the figures above, highest first. kz goes by xp: 3000, 2000, 1000
    // gives a, c, b. Residents 900, 400, 100 give b, c, a; happiness 90, 50, 10 gives b, a, c; net
    // worth 9000, 500, 100 gives a, c, b; ecology 70, 5, 1 gives c, a, b.
    const std::vector<Case> cases = {
        {"kz", {"city-a", "city-c", "city-b"}},        {"residential", {"city-b", "city-c", "city-a"}},
        {"happiness", {"city-b", "city-a", "city-c"}}, {"net", {"city-a", "city-c", "city-b"}},
        {"ecology", {"city-c", "city-a", "city-b"}},   {"score", {"city-c", "city-a", "city-b"}}};
    for (const Case& c : cases) EXPECT_EQ(idsOf(leaderboard(c.key)), c.order) << c.key;
    const Rows net = leaderboard("net");
    ASSERT_TRUE(net && net->size() == 3);
    EXPECT_EQ(net->front().value.number(), 9000);
    // Both halves are needed: the board must have answered, and with no rows.
    EXPECT_TRUE(leaderboard("kz250") && leaderboard("kz250")->empty());
    // The order is left open, so the number of rows is what can be checked.
    EXPECT_EQ(leaderboard("random")->size(), 3u);

    // Search by the start of the name, in any case; pattern characters match only themselves.
    EXPECT_EQ(idsOf(search("riv")), (std::vector<std::string>{"city-b", "city-a"}));
    // Six letters are the fewest that tell Rivertown from Riverside, and capitals must not matter.
    EXPECT_EQ(idsOf(search("RIVERT")), std::vector<std::string>{"city-a"});
    // Taken as a pattern, the percent sign would match all three names.
    EXPECT_TRUE(search("%") && search("%")->empty());
    EXPECT_TRUE(search("hill' OR '1'='1") && search("hill' OR '1'='1")->empty());

    // Friends: most populated first, their value the population; unknown ids are skipped.
    gameStats.friends = "'city-a','nobody','city-b',";
    std::optional<Rows> friends;
    gameStats.getFriends([&](const Rows& r) { friends = r; });
    ASSERT_TRUE(await(friends));
    EXPECT_EQ(idsOf(*friends), (std::vector<std::string>{"city-b", "city-a"}));
    EXPECT_EQ((*friends)->front().value.number(), 900);
}

TEST_F(ServerCalls, ASignInLinkFindsTheCityUntilItIsRemoved) {
    gameStats.gpId = "g-77";
    // A second city on the same account but at level 9: the look-up below must give city-1, at
    // level 12, and not this one.
    upload("city-low", "Low", 9, 10, 10);
    gameStats.googlePlaySync();
    gameStats.gpId = "g-77";
    upload("city-1", "Rivertown", 12, 150, 4000);
    gameStats.googlePlaySync();
    ASSERT_TRUE(drain());

    auto lookUp = [&] {
        // The outer optional tells that the answer has come, the inner one whether a city was
        // found.
        std::optional<std::optional<gridmere::ExistingCityRecord>> got;
        gameStats.checkForExistingGameGooglePlay([&](const auto& r) { got = r; });
        EXPECT_TRUE(await(got));
        return got.value_or(std::nullopt);
    };
    // Asks as a city that has uploaded nothing, so what is found comes from the account and not
    // from the asking identifier.
    as("city-new");
    const auto found = lookUp();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->deviceID.text(), "city-1");
    EXPECT_EQ(found->gpID.text(), "g-77");
    EXPECT_EQ(found->level.number(), 12);
    EXPECT_EQ(found->name.text(), "Rivertown");

    as("city-1");
    // Syncing the account id 0 removes the link. Both cities go through it, because a link left on
    // city-low could still be found under g-77.
    gameStats.gpId = "0";
    gameStats.googlePlaySync();
    as("city-low");
    gameStats.googlePlaySync();
    ASSERT_TRUE(drain());
    gameStats.gpId = "g-77";
    EXPECT_EQ(lookUp(), std::nullopt);
}

TEST_F(ServerCalls, NotificationsFollowLanguageExpiryAndSignIn) {
    upload("city-1", "Rivertown", 12, 150, 4000);
    // Adds a notification dated 10 seconds ago, so that it is already due, and returns its id for
    // comparison. An expiry of 0 means that it does not expire.
    auto add = [&](const std::string& lan, std::int64_t expiry, bool signedInOnly, double gold = 0) {
        gmserver::Notification n;
        n.language = lan;
        n.header = "news " + lan;
        n.text = "text";
        n.date = kServerNow - 10;
        n.expiry = expiry;
        n.signedInOnly = signedInOnly;
        n.gold = gold;
        return storage->addNotification(n);
    };
    // The empty language reaches every player, whatever language they ask for.
    const auto en = add("en", 0, false, 25), all = add("", kServerNow + 60, false);
    add("de", 0, false);
    add("en", kServerNow - 1, false);  // expired
    const auto signedIn = add("en", 0, true);

    auto fetch = [&] {
        gameStats.language = "en";
        std::optional<std::optional<std::vector<gridmere::NotificationRow>>> got;
        gameStats.getSystemNotifications([&](const auto& rows) { got = rows; });
        EXPECT_TRUE(await(got));
        std::vector<std::pair<double, bool>> out;
        if (got && *got)
            for (const auto& r : **got) out.emplace_back(r.id.value_or(-1), r.fbOnly);
        return out;
    };
    using V = std::vector<std::pair<double, bool>>;
    // The German, the expired and the signed-in row are left out; the other two come in the order
    // they were added.
    EXPECT_EQ(fetch(), (V{{en, false}, {all, false}}));
    // Linking an account is what makes the city count as signed in; the same fetch then holds one
    // row more, marked by its flag.
    gameStats.appleId = "apple-1";
    gameStats.appleSync();
    ASSERT_TRUE(drain());
    EXPECT_EQ(fetch(), (V{{en, false}, {all, false}, {signedIn, true}}));
}

TEST_F(ServerCalls, LogsAndLinksAreKeptForTheCity) {
    upload("city-9", "Found", 12, 10, 100);
    upload("city-1", "Rivertown", 12, 150, 4000);
    gameStats.logBuilding("house", 100, 2);
    gameStats.logEvent("daily bonus: 5 gold");
    gameStats.logError("boom\nstack");
    EXPECT_EQ(get("/gridmere2/php/linkgames.php?linkdid=city-9"), 200);
    // The log calls report nothing back, so the export is polled until all three logs and the link
    // are in it. Checking for one of them would let the reads below run ahead of the others.
    ASSERT_TRUE(pumpUntil([&] {
        const auto e = storage->exportCity("city-1");
        return e && json::parse(e->json)["logs"].size() >= 3 && !json::parse(e->json)["links"].empty();
    }));
    const json exported = json::parse(storage->exportCity("city-1")->json);
    const json& logs = exported["logs"];
    // The logs are read by position: they must be exported in the order the game sent them.
    EXPECT_EQ(logs[0]["building"], "house");
    EXPECT_EQ(logs[0]["gold"], 2);
    EXPECT_EQ(logs[1]["event"], "daily bonus: 5 gold");
    EXPECT_FALSE(logs[1]["device"].get<std::string>().empty());  // the device model
    EXPECT_EQ(logs[2]["errortext"], "boom\r\nstack");  // the form encoding sends a line break as CR LF
    EXPECT_EQ(exported["links"][0]["to"], "city-9");
}

// A city's links are its own rows: to cities that exist, each once, a bounded number of them, and
// never written into another city's export.
TEST_F(ServerCalls, ACityLinksOnlyItselfToCitiesThatExistABoundedNumberOfTimes) {
    upload("city-a", "A", 12, 10, 100);
    for (int i = 0; i < 40; ++i) upload("found-" + std::to_string(i), "F", 12, 10, 100);
    // Exports the city afresh on each call, so the result shows the state at that moment.
    const auto links = [&](const std::string& id) {
        return json::parse(storage->exportCity(id)->json)["links"];
    };
    // City B names A, ids that do not exist, and many cities, some twice.
    upload("city-b", "B", 12, 10, 100);
    // A link that is not kept, whether to an unknown city, to itself, repeated or over the bound,
    // is still answered 200; what was kept shows only in the export.
    EXPECT_EQ(get("/gridmere2/php/linkgames.php?linkdid=city-a", "city-b"), 200);
    EXPECT_EQ(get("/gridmere2/php/linkgames.php?linkdid=nowhere", "city-b"), 200);
    EXPECT_EQ(get("/gridmere2/php/linkgames.php?linkdid=city-b", "city-b"), 200);
    for (int i = 0; i < 40; ++i)
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(get("/gridmere2/php/linkgames.php?linkdid=found-" + std::to_string(i), "city-b"), 200);

    EXPECT_EQ(links("city-a"), json::array());  // B's row naming A is B's, not A's
    const json own = links("city-b");
    // There are 41 cities that could be linked, city-a and the 40 found ones, but 16 rows are the
    // limit. city-a was named first and so must be among them.
    EXPECT_EQ(own.size(), 16u);
    std::set<std::string> to;
    for (const json& l : own) {
        EXPECT_EQ(l["from"], "city-b");
        to.insert(l["to"].get<std::string>());
    }
    // A set drops duplicates, so equal sizes mean that no city is linked twice.
    EXPECT_EQ(to.size(), own.size());  // each city once
    EXPECT_EQ(to.count("city-a"), 1u);
    EXPECT_EQ(to.count("nowhere") + to.count("city-b"), 0u);
}

TEST_F(ServerCalls, TheWebSiteServesItsPagesAndTheGamesList) {
    std::optional<std::optional<std::vector<gridmere::GameListEntry>>> games;
    gameStats.getGames([&](const auto& e) { games = e; });
    ASSERT_TRUE(await(games));
    // The list itself must have arrived; an unreadable answer would otherwise be taken for the
    // empty list expected next.
    ASSERT_TRUE(*games);
    EXPECT_TRUE((*games)->empty());  // the list holds only this game
    for (const char* page : {"/games/gridmere2/help.htm", "/games/gridmere2/FAQ.htm",
                             "/games/gridmere2/whatsnew.htm", "/privacy.htm"})
        EXPECT_EQ(get(page), 200) << page;
    // Answered just like a page that does not exist, so the status does not reveal whether there
    // is such a file.
    EXPECT_EQ(get("/games/../CMakeLists.txt"), 404);
    EXPECT_EQ(get("/nothing.htm"), 404);
}

TEST_F(ServerCalls, ABurstFromOneAddressIsRefused) {
    auto o = options();
    // Three requests may come at once, after which 0.01 per second allows one more every 100
    // seconds. Even on a slow machine the fourth request comes too early.
    o.rateBurst = 3;
    o.ratePerSecond = 0.01;
    startDataServer(o);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 200);
    EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 429);
}

TEST_F(ServerCalls, ASecondServerOnAPortInUseIsRefused) {
    auto o = options();
    // The port the running server really holds, so that the second one is sure to collide with it.
    o.port = dataServer->port();
    gmserver::DataServer second(*storage, o);
    std::string error;
    EXPECT_FALSE(second.bind(error));
    EXPECT_NE(error.find(std::to_string(o.port)), std::string::npos) << error;
    // The failed bind must not have disturbed the server already on that port.
    EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 200);
}

TEST_F(ServerCalls, TheClientVerifiesTheServerWithoutItsCaFile) {
    engine::http::setTrustedCaFile("");
    // 0 stands for no HTTP status at all: the connection failed before a request could be
    // answered.
    EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 0);
    // A CA file of another pair does not vouch for this server either.
    const auto otherCert = dir / "other-cert.pem", otherKey = dir / "other-key.pem";
    std::string error;
    ASSERT_TRUE(gmserver::makeSelfSignedPair(otherCert, otherKey, error));
    engine::http::setTrustedCaFile(otherCert.string());
    EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 0);
    // With the right file back the same request succeeds, so the failures above were a matter of
    // trust and not of a server that was down.
    engine::http::setTrustedCaFile(loopback.certFile.string());
    EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 200);
}

TEST_F(ServerCalls, ANotificationTheOperatorAddsWhileItServesIsSentAtOnce) {
    // The command dates the notification by the wall clock: the server serves by it too.
    auto o = options();
    // Without a clock of its own in the options the server goes by the wall clock instead of the
    // fixed test time.
    o.clock = nullptr;
    startDataServer(o);
    upload("city-1", "Rivertown", 12, 150, 4000);
    // An ordinary request first shows that the server is already working on its database before
    // the command writes to it; the notification has to appear without a restart.
    EXPECT_EQ(get("/gridmere2/php/getleaderboard.php?sort=kz"), 200);
    // The command writes through a connection of its own, as an operator's shell does.
    std::ostringstream out, err;
    ASSERT_EQ(gmserver::runCommand({"notify", "--db", testStorageSetting(dir), "--header", "Hello", "--text",
                                    "News", "--language", "en"},
                                   out, err),
              0)
        << err.str();
    gameStats.language = "en";
    std::optional<std::optional<std::vector<gridmere::NotificationRow>>> got;
    gameStats.getSystemNotifications([&](const auto& rows) { got = rows; });
    ASSERT_TRUE(await(got));
    // Checked in this order because front() needs a row: first that the answer was readable, then
    // that it holds exactly the one notification.
    ASSERT_TRUE(*got && (*got)->size() == 1);
    EXPECT_EQ((*got)->front().header.text(), "Hello");
}
