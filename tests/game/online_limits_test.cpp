// Hostile answers of the data server: answers larger than their request can carry, redirects, and
// map grids that are not square.
#include <nlohmann/json.hpp>
#include <optional>

#include "model/mapgridshape.hpp"
#include "online_fixture.hpp"

using namespace onlinetest;
using gridmere::gameStats;
using json = nlohmann::json;

namespace {

// A JSON text padded with blanks to the given size: it decodes as the value itself.
std::string padded(const std::string& text, std::size_t size) {
    return text + std::string(size > text.size() ? size - text.size() : 0, ' ');
}

}  // namespace

TEST_F(OnlineTest, AnswersLargerThanTheirRequestCarriesAreRefused) {
    struct Case {
        const char* script;
        std::size_t fits, tooLarge;  // sizes of an answer that is taken and one that is refused
    };
    const Case cases[] = {
        {"gettime.php", 200, 300},
        {"get.php", 200u << 10, 300u << 10},
        {"getmap.php", 3u << 20, 5u << 20},
    };
    std::atomic<std::size_t> size{0};
    for (const char* script : {"gettime.php", "get.php", "getmap.php"})
        server.on("GET", std::string("/gridmere2/php/") + script,
                  [&size, script](const httplib::Request&, httplib::Response& res) {
                      const std::string value = std::string(script) == "gettime.php" ? "1700000999"
                                                : std::string(script) == "get.php"   ? R"({"xp":900000})"
                                                                                     : R"([["1"]])";
                      res.set_content(padded(value, size.load()), "application/json");
                  });
    startServer();

    for (const auto& c : cases) {
        for (const bool fits : {true, false}) {
            size = fits ? c.fits : c.tooLarge;
            const std::string script = c.script;
            if (script == "gettime.php") {
                gameStats.gameTime = 0;
                gameStats.getTime();
                ASSERT_TRUE(drain());
                EXPECT_EQ(gameStats.gameTime, fits ? 1700000999 : kNow) << size;
                continue;
            }
            std::optional<gridmere::ServerAnswer> got;
            auto onAnswer = [&](const gridmere::ServerAnswer& a) { got = a; };
            if (script == "get.php")
                gameStats.requestRecord("city-1", onAnswer);
            else
                gameStats.requestMap("city-1", onAnswer);
            ASSERT_TRUE(pumpUntil([&] { return got.has_value(); })) << script;
            EXPECT_EQ(got->networkError, !fits) << script << " " << size;
            EXPECT_EQ(got->hasData(), fits) << script << " " << size;
        }
    }
}

// The data server's addresses are fixed: a redirect is an error and its target hears nothing, so
// the city's headers never go elsewhere.
TEST_F(OnlineTest, RedirectsOfTheDataServerAreNotFollowed) {
    testsupport::HttpFixture elsewhere;
    elsewhere.reply("GET", ".*", 200, R"({"xp":900000})");
    ASSERT_TRUE(elsewhere.start());
    const std::string target = elsewhere.url("/steal");
    server.on("GET", ".*", [target](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", target);
        res.set_content(R"({"xp":900000})", "application/json");
    });
    startServer();

    std::optional<gridmere::ServerAnswer> got;
    gameStats.requestRecord("city-1", [&](const gridmere::ServerAnswer& a) { got = a; });
    ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->networkError);
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    elsewhere.stop();
}

TEST(MapGridShape, OnlySquareGridsAreMapGrids) {
    const json side3 = json::array({"1", "1", "1"});
    struct Case {
        json grid;
        bool square;
    };
    const Case cases[] = {
        {json::array({side3, side3, side3}), true},
        {json::array({json::array({"1"})}), true},
        {json::array({side3, side3}), false},                      // fewer columns than its side
        {json::array({side3, side3, json::array({"1"})}), false},  // a short column
        {json::array({side3, side3, side3, side3}), false},        // more columns
        {json::array({side3, side3, json::object()}), false},      // a column that is no list
        {json::array({json::array()}), false},                     // [[]]
        {json{{"a", 1}}, false},
        {json::array({1, 2, 3}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(gridmere::isSquareMapGrid(c.grid), c.square) << c.grid.dump();
    EXPECT_FALSE(gameStats.applySavedMap(json::array({side3, json::array({"1"}), side3})));
}
