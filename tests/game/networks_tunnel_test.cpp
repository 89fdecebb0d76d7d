// The tunnel tool's tap: a tunnel through a hill previewed on the map with its mouths and
// approaches, the taps that start nothing, the tunnels that cannot be built (drawn only, the map
// left as it was), and an existing tunnel selected whole for removal.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "tools_fixture.hpp"
#include "view/editcache.hpp"

using namespace gridmere;

namespace {

// Taps the tunnel tool on small hand-drawn hills and checks the tiles, the selection in
// gameStats.tunnel and the messages shown to the player. Each map is given as rows of height
// digits, x running along a row and y down the rows, with the tap usually on the middle row. Tests
// that expect no change compare snapshots of the network fields taken before and after the tap.
// Whether the edit cache was restarted between two taps decides if the second one selects a tunnel
// or undoes a preview.
constexpr int O = 20;

// A ridge of height 2 across five rows: the tiles at x + 1 and x + 4 of the middle row slope up
// toward it from either side.
const std::vector<std::string> ridge = {"112211", "112211", "112211", "112211", "112211"};

// Turns a hill that is crossed along x into one crossed along y: the five rows of six digits in
// ridge become six rows of five, reading 11111, 11111, 22222, 22222, 11111, 11111. It needs at
// least one row, and no row longer than the first, since the first sets the size of the result.
std::vector<std::string> transposed(const std::vector<std::string>& rows) {
    std::vector<std::string> out(rows[0].size(), std::string(rows.size(), '.'));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) out[c][r] = rows[r][c];
    return out;
}

// The defaulted comparison checks all six fields, which lets whole vectors of these be compared
// with one EXPECT_EQ. Heights, paths and bridges are not part of it.
struct NetworkCodes {
    bool road, railway, tunnel;
    int indexRoad, indexRailway, indexTunnel;
    bool operator==(const NetworkCodes&) const = default;
};

struct Tunnel : toolstest::ToolsTest {
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeFeedback feedback;
    std::vector<std::string> texts;
    PortBinding drawingBinding, feedbackBinding;

    // The table tests also call this by hand for each case, on top of the call the framework
    // makes, so it must bear repeating and has to empty texts itself.
    void SetUp() override {
        ToolsTest::SetUp();
        texts.clear();
        feedback.text = [this](const std::string& t, double, double) { texts.push_back(t); };
        drawingBinding = testsupport::bindPort(drawing);
        feedbackBinding = testsupport::bindPort(feedback);
        setUiMode("roadTunnel");
        startEditCache();
    }
    static MapTile& at(int x, int y) { return buildings[x][y]; }
    // Covers up to 17 by 17 tiles, clamped to 1..200 on both axes: around x = 197 it reads x from
    // 189 to 200. Two snapshots compare meaningfully only when taken around the same centre.
    static std::vector<NetworkCodes> codesAround(int x0, int y0) {
        std::vector<NetworkCodes> out;
        for (int x = std::max(1, x0 - 8); x <= std::min(200, x0 + 8); ++x)
            for (int y = std::max(1, y0 - 8); y <= std::min(200, y0 + 8); ++y) {
                const MapTile& t = buildings[x][y];
                out.push_back(
                    {t.isRoad, t.isRailway, t.isTunnel, t.indexRoad, t.indexRailway, t.indexTunnel});
            }
        return out;
    }
    static bool selected() { return !gameStats.tunnel.isNull(); }
};

TEST_F(Tunnel, ATunnelThroughTheHillGetsItsMouthsOnBothAxes) {
    struct Case {
        const char* mode;
        bool alongY;
        int lowPiece, lowCode, highPiece, highCode;
    };
    // The expected numbers depend on the axis and the end, not on the mode: a railway must get in
    // indexRailway what a road gets in indexRoad.
    const Case cases[] = {
        {"roadTunnel", false, 28, 1, 30, 3},
        {"roadTunnel", true, 29, 4, 27, 6},
        {"railwayTunnel", false, 28, 1, 30, 3},
        {"railwayTunnel", true, 29, 4, 27, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.alongY ? " y" : " x"));
        SetUp();
        setUiMode(c.mode);
        drawMap(O, O, c.alongY ? transposed(ridge) : ridge);
        // Lets the checks below serve both axes: along = 1 is tile (21, 22) when the hill is
        // crossed on x and (22, 21) when it is crossed on y.
        auto tile = [&](int along) -> MapTile& {
            return c.alongY ? at(O + 2, O + along) : at(O + along, O + 2);
        };
        tile(1).addTunnel();
        EXPECT_TRUE(texts.empty());
        const bool road = uiMode == "roadTunnel";
        for (auto [along, piece, code] :
             {std::tuple{1, c.lowPiece, c.lowCode}, std::tuple{4, c.highPiece, c.highCode}}) {
            MapTile& m = tile(along);
            EXPECT_TRUE(m.isTunnel);
            EXPECT_EQ(m.indexTunnel, code);
            EXPECT_EQ(road ? m.indexRoad : m.indexRailway, piece);
            EXPECT_EQ(road ? m.isRoad : m.isRailway, true);
        }
        // The tiles over the tunnel stay as they are; the approaches join the mouths.
        EXPECT_FALSE(tile(2).isTunnel || tile(2).isRoad || tile(2).isRailway);
        EXPECT_TRUE(road ? tile(0).isRoad : tile(0).isRailway);
        EXPECT_TRUE(road ? tile(5).isRoad : tile(5).isRailway);
        ASSERT_TRUE(selected());
        // The assertion before this guards the dereference, as there is no record to read when
        // nothing is selected.
        const nlohmann::json& rec = *gameStats.tunnel;
        EXPECT_EQ(rec.value("startX", 0), tile(1).gridX);
        EXPECT_EQ(rec.value("startY", 0), tile(1).gridY);
        EXPECT_EQ(rec.value("endX", 0), tile(4).gridX);
        EXPECT_EQ(rec.value("endY", 0), tile(4).gridY);
        // The fallback is the opposite of the expected value, so a record without the field fails.
        EXPECT_TRUE(rec.value("addTunnel", false));
        // No puts the map back.
        redrawFromCache();
        EXPECT_FALSE(tile(1).isTunnel || tile(4).isTunnel || tile(0).isRoad || tile(0).isRailway);
        TearDown();
    }
}

TEST_F(Tunnel, TapsThatStartNoTunnel) {
    // The third tap, at (23, 21), has height 1 beside it and below it, and meets the 2 only
    // diagonally at (24, 22). That raises a single corner, which is not a slope a tunnel can start
    // on.
    drawMap(O, O, {"11111", "11111", "11112", "00111", "00111"});
    const auto before = codesAround(O, O);
    for (auto [x, y] : {std::pair{O, O}, std::pair{O, O + 4}, std::pair{O + 3, O + 1}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        texts.clear();
        at(x, y).addTunnel();
        EXPECT_EQ(texts, std::vector<std::string>{"tunnels must start on a sloping tile"});
        EXPECT_FALSE(selected());
    }
    // Confirms that the drawn heights really gave the one-corner tile the third tap was meant to
    // hit.
    ASSERT_TRUE(at(O + 3, O + 1).isOneCornerUp);
    EXPECT_EQ(codesAround(O, O), before);
}

TEST_F(Tunnel, ATunnelThatCannotBeBuiltIsDrawnButNeverWritten) {
    struct Case {
        const char* name;
        int ox;
        std::vector<std::string> rows;
        int tapX;
        // Changes tiles that drawMap has just laid down, so it has to run after it; nullptr means
        // the heights alone make the case.
        std::function<void()> after;
    };
    // In the edge case the tap is at x = 197 and the height stays 2 from 198 to 200, so no far
    // slope exists. The three cases on ridge spoil only the far tile (24, 22), and the border case
    // puts the near mouth at x = 1.
    const Case cases[] = {
        {"the hill runs to the map edge",
         195,
         {"111222", "111222", "111222", "111222", "111222"},
         197,
         nullptr},
        {"a plateau", O, ridge, O + 1, [] { buildings[O + 4][O + 2] = TilesTest::landTile(O + 4, O + 2); }},
        {"a locked far tile", O, ridge, O + 1, [] { TilesTest::cell(O + 4, O + 2).isLocked = true; }},
        {"a road on the far tile", O, ridge, O + 1, [] { buildings[O + 4][O + 2].isRoad = true; }},
        {"a mouth on the border", 1, {"1221", "1221", "1221", "1221", "1221"}, 1, nullptr},
        {"another tunnel's mouth in the hill",
         O,
         {"1123211", "1123211", "1123211", "1123211", "1123211"},
         O + 1,
         [] {
             buildings[O + 3][O + 2].isTunnel = true;
             buildings[O + 3][O + 2].indexTunnel = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        drawMap(c.ox, O, c.rows);
        if (c.after) c.after();
        // Taken after the case's own edit, so that a road or mouth placed by the case is not
        // mistaken for something the tap wrote.
        const auto before = codesAround(c.tapX, O + 2);
        at(c.tapX, O + 2).addTunnel();
        EXPECT_EQ(texts, std::vector<std::string>{"can't build a tunnel here"});
        EXPECT_FALSE(selected());
        EXPECT_EQ(codesAround(c.tapX, O + 2), before);
        EXPECT_TRUE(uiMoves->empty());
        TearDown();
    }
}

TEST_F(Tunnel, ATapOnEitherMouthSelectsTheWholeTunnel) {
    drawMap(O, O, ridge);
    at(O + 1, O + 2).addTunnel();
    startEditCache();  // the tool's yes keeps the preview
    // Drops the selection left by the building tap, so the first tap below has to make its own.
    gameStats.tunnel = JsonValue();
    const auto built = codesAround(O, O + 2);
    // The tunnel was built as a road, yet a tap in railway mode must select it too.
    for (const char* mode : {"roadTunnel", "railwayTunnel"})
        for (int mouth : {O + 1, O + 4}) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(mouth));
            setUiMode(mode);
            at(mouth, O + 2).addTunnel();
            ASSERT_TRUE(selected());
            const nlohmann::json& rec = *gameStats.tunnel;
            // Start and end do not depend on the mouth tapped: a tap at x = 24 still gives a start
            // of 21 and an end of 24.
            EXPECT_EQ(rec.value("startX", 0), O + 1);
            EXPECT_EQ(rec.value("endX", 0), O + 4);
            EXPECT_FALSE(rec.value("addTunnel", true));
            EXPECT_EQ(codesAround(O, O + 2), built);
            EXPECT_TRUE(texts.empty());
        }
}

TEST_F(Tunnel, ATapOnAMouthJustPreviewedUndoesThePreview) {
    drawMap(O, O, ridge);
    at(O + 1, O + 2).addTunnel();
    ASSERT_TRUE(at(O + 4, O + 2).isTunnel);
    // No startEditCache came between the two taps, so the tunnel is still a preview, and a tap on
    // its far mouth takes back both mouths and the approach instead of selecting it for removal.
    at(O + 4, O + 2).addTunnel();
    EXPECT_FALSE(selected());
    EXPECT_FALSE(at(O + 1, O + 2).isTunnel);
    EXPECT_FALSE(at(O + 4, O + 2).isTunnel);
    EXPECT_FALSE(at(O, O + 2).isRoad);
}

}  // namespace
