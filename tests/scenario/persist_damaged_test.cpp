// Damaged documents at start-up and saves that fail: whatever the game cannot use is kept, byte
// for byte, with a console line and a word to the player, and the game plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "text/translate.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PersistDamaged : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("persist-damaged");
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
        quit();
    }
    void TearDown() override {
        quit();
        testsupport::resetGame();
        engine::console::setSink(previous);
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    // Everything of a run goes; the documents stay.
    void quit() {
        testsupport::resetGame();
        dialogs.message = [this](const std::string&, const std::string& text) { told.push_back(text); };
        dialogsBound = testsupport::bindPort(dialogs);
        lines.clear();
        told.clear();
    }
    std::string readRaw(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The entry the store kept a document as, or "" when none.
    std::string keptAs(const std::string& name) const {
        for (const auto& e : fs::directory_iterator(docs))
            if (e.path().filename().string().rfind(name + ".unreadable.", 0) == 0) return e.path().filename();
        return "";
    }
    std::vector<std::string> told;
    testsupport::FakeDialogs dialogs;
    gridmere::PortBinding dialogsBound;
    // A debug start (short waits), offline, played until the city is live.
    void startAndPlay() {
        testsupport::launchOfflineDebugGame("scenario-city", 42);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame); ++i) runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(500);  // the save of the first play has stepped
    }
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> tileTexts() {
        std::vector<std::string> out;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) out.push_back(tileStringOf(buildings[x][y]));
        return out;
    }
    fs::path docs;
    std::vector<std::string> lines;
    engine::console::Sink previous;
};

}  // namespace

TEST_F(PersistDamaged, DocumentsOfTheWrongShapeOrThatCannotBeOpenedAreKept) {
    struct Case {
        const char* name;
        json content;      // enciphered as the document; null: a directory in its place
        const char* line;  // the console line that names the problem
    };
    const Case cases[] = {
        {"config", json::array({1, 2, 3}), "document config is not a city record"},
        {"config", nullptr, "document config cannot be opened"},
        {"data", json{{"a", 1}}, "document data is not a map grid"},
        {"data", json::array({json::array()}), "document data is not a map grid"},
        {"data", nullptr, "document data cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.content.dump());
        fs::remove_all(docs);
        fs::create_directories(docs);
        std::string original;
        if (c.content.is_null()) {
            fs::create_directories(docs / c.name);
            std::ofstream(docs / c.name / "inside") << "the player's";
        } else {
            original = *documents::encipher(c.content);
            std::ofstream(docs / c.name, std::ios::binary) << original;
        }
        startAndPlay();
        EXPECT_TRUE(printed(c.line));
        EXPECT_EQ(told.size(), 1u);
        const std::string kept = keptAs(c.name);
        ASSERT_FALSE(kept.empty());
        if (c.content.is_null())
            EXPECT_EQ(readRaw(docs / kept / "inside"), "the player's");
        else
            EXPECT_EQ(readRaw(docs / kept), original);
        // The game plays on and its new city is saved in the document's place.
        EXPECT_TRUE(documents::load(c.name).has_value());
        quit();
    }
}

TEST_F(PersistDamaged, FailedSavesAreReportedAndLeaveTheLastSavedCity) {
    startAndPlay();
    const std::string config = readRaw(docs / "config"), data = readRaw(docs / "data");
    // The temporary files cannot be made: neither document can be replaced.
    fs::create_directories(docs / "configtmp");
    fs::create_directories(docs / "datatmp");
    fs::create_directories(docs / "data.next");  // where the map save puts its new texts first
    told.clear();
    lines.clear();
    gameStats.saveData();
    EXPECT_TRUE(printed("save failed: the record could not be written"));
    gameStats.saveMap(true, [] {});
    EXPECT_TRUE(printed("save failed: the map could not be written"));
    EXPECT_EQ(told.size(), 1u);  // one word to the player, not one per save
    EXPECT_EQ(readRaw(docs / "config"), config);
    EXPECT_EQ(readRaw(docs / "data"), data);
}
