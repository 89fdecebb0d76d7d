// The operator's commands on a database file, and the self-signed pair of a first start.
#include "commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "loopback_server.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace {

using json = nlohmann::json;

// Fixture for running the operator's commands in this process against a database of the test's
// own. The db setting is the one thing that ties the two sides together: run() hands it to a
// command through --db, and open() reaches the same data directly to prepare or check it. Tests
// that do both close their storage before the command runs, so what the command sees has come
// through the database and not through a shared object. Exit codes are part of what is checked: 0
// for done, 2 for arguments that cannot be used, 1 for a well-formed command that fails.
struct Commands : ::testing::Test {
    std::filesystem::path dir;
    std::string db;
    std::ostringstream out, err;

    void SetUp() override {
        // The process id keeps test programs running side by side apart; tests within one process
        // reuse the path, so it is emptied first.
        dir = std::filesystem::temp_directory_path() / ("gm2-server-cmd-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = servertest::testStorageSetting(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Both streams are emptied first, so err.str() in a failed assertion shows the last command's
    // words and not those of an earlier one.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return gmserver::runCommand(args, out, err);
    }
    // The caller owns the connection. A failed open records a test failure but still returns null,
    // which the callers dereference without a check.
    std::unique_ptr<gmserver::Storage> open() {
        std::string error;
        auto s = gmserver::openStorage(db, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
};

TEST_F(Commands, ExportAndDeleteTakeEverythingKeptAboutACity) {
    {
        auto s = open();
        gmserver::CityUpload u;
        u.deviceId = "city-1";
        u.name = "Rivertown";
        u.level = 12;
        u.record = R"({"xp":5})";
        u.map = R"(["t"])";
        s->saveCity(u);
        u.deviceId = "city-2";
        // city-2 is saved without a record but keeps the name, level and map still set in u.
        u.record.reset();
        s->saveCity(u);
        // The visited city comes first and the visitor second: city-1 likes city-2, so this row
        // belongs to the visits that city-1's export must hold.
        s->logVisit("city-2", "city-1", gmserver::VisitKind::Like, 10);
        s->logEvent("city-1", "model", "hello", 10);
    }
    const auto file = dir / "city-1.json";
    ASSERT_EQ(run({"export", "--db", db, "--city", "city-1", "--out", file.string()}), 0) << err.str();
    std::ifstream in(file);
    const json exported = json::parse(in);
    EXPECT_EQ(exported["name"], "Rivertown");
    EXPECT_EQ(exported["record"], json::parse(R"({"xp":5})"));
    EXPECT_EQ(exported["map"], json::parse(R"(["t"])"));
    EXPECT_EQ(exported["visits"].size(), 1u);
    EXPECT_EQ(exported["logs"][0]["event"], "hello");

    ASSERT_EQ(run({"delete", "--db", db, "--city", "city-1"}), 0) << err.str();
    {
        auto s = open();
        EXPECT_FALSE(s->cityExists("city-1"));
        EXPECT_EQ(s->cityRecord("city-1"), std::nullopt);
        // The like it gave is taken back from the city it liked.
        EXPECT_EQ(s->ownFigures("city-2")->likes, 0);
        EXPECT_TRUE(s->visitors("city-2", gmserver::VisitKind::Like, 10).empty());
    }
    // Deleting again is a valid command that finds no city, hence 1; the city name on the next
    // line is not an identifier at all, hence 2.
    EXPECT_EQ(run({"delete", "--db", db, "--city", "city-1"}), 1);
    EXPECT_EQ(run({"export", "--db", db, "--city", "../etc"}), 2);
}

TEST_F(Commands, NotifyAddsANotificationThatExpires) {
    ASSERT_EQ(run({"notify", "--db", db, "--header", "Gift", "--text", "For you", "--language", "en",
                   "--gold", "20", "--expires-in", "2", "--signed-in-only"}),
              0)
        << err.str();
    auto s = open();
    // Taken after the command has run, so the notification's own date does not lie in the future.
    const std::int64_t now = std::time(nullptr);
    EXPECT_TRUE(s->notifications("en", now, false).empty());  // for signed-in cities only
    const auto live = s->notifications("en", now, true);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].gold, 20);
    // Three days on, 3 * 86400 = 259200 seconds, lies beyond the 2 given to --expires-in.
    EXPECT_TRUE(s->notifications("en", now + 3 * 86400, true).empty());
    EXPECT_TRUE(s->notifications("de", now, true).empty());

    EXPECT_EQ(run({"notify", "--db", db, "--header", "Gift"}), 2);
    EXPECT_EQ(run({"notify", "--db", db, "--header", "G", "--text", "T", "--money", "-5"}), 2);
}

TEST_F(Commands, StartRefusesWhatItCannotServe) {
    EXPECT_EQ(run({"start", "--db", "mysql://x"}), 1);
    EXPECT_NE(err.str().find("unknown database"), std::string::npos);
    // A certificate without its key is refused as bad arguments, before the missing file matters.
    EXPECT_EQ(run({"start", "--db", db, "--cert", (dir / "missing.pem").string()}), 2);  // --key missing
    EXPECT_EQ(run({"start", "--db", db, "--listen", "127.0.0.1"}), 2);
    // A database on a server has no folder to keep a pair in: it must be named.
    if (db.rfind("postgres", 0) == 0) {
        // Port 0 lets the system choose a free port, so the refusal cannot come from a port in
        // use.
        EXPECT_EQ(run({"start", "--db", db, "--listen", "127.0.0.1:0"}), 2);
    }
    EXPECT_EQ(run({"bogus"}), 2);
}

TEST_F(Commands, TheSelfSignedPairIsMadeOnceAndKept) {
    const auto cert = dir / "cert.pem", key = dir / "key.pem";
    std::string error;
    ASSERT_TRUE(gmserver::ensureSelfSignedPair(cert, key, error)) << error;
    std::stringstream first;
    first << std::ifstream(cert).rdbuf();
    // Masking with perms::all leaves the mode bits alone; they must be exactly 600.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(gmserver::ensureSelfSignedPair(cert, key, error));
    std::stringstream second;
    second << std::ifstream(cert).rdbuf();
    EXPECT_EQ(first.str(), second.str());
    // Half a pair is not completed silently.
    std::filesystem::remove(key);
    EXPECT_FALSE(gmserver::ensureSelfSignedPair(cert, key, error));
}

// The database, its journal files and an export hold the players' cities: the owner's alone.
// A key that others can read is used, but the operator is told.
TEST_F(Commands, FilesTheServerMakesAreItsOwnersAndAReadableKeyIsWarnedOf) {
    namespace fs = std::filesystem;
    // True if group or others hold even one permission: 640 leaves the group's read bit, 600
    // leaves nothing.
    const auto othersMay = [](const fs::path& p) {
        return (fs::status(p).permissions() & (fs::perms::group_all | fs::perms::others_all)) !=
               fs::perms::none;
    };
    // Names SQLite outright instead of using db, because the checks below look at files on disk.
    const fs::path file = dir / "private.db";
    {
        std::string error;
        auto s = gmserver::openStorage("sqlite:" + file.string(), error);
        ASSERT_TRUE(s) << error;
        gmserver::CityUpload u;
        u.deviceId = "city-1";
        u.name = "Rivertown";
        s->saveCity(u);
        // Checked while the storage is still open: SQLite normally removes the -wal and -shm files
        // when the last connection closes. The empty suffix stands for the database file itself.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path made = file.string() + suffix;
            ASSERT_TRUE(fs::exists(made)) << made;
            EXPECT_FALSE(othersMay(made)) << made;
        }
    }
    const auto out = dir / "city-1.json";
    ASSERT_EQ(run({"export", "--db", "sqlite:" + file.string(), "--city", "city-1", "--out", out.string()}),
              0)
        << err.str();
    EXPECT_FALSE(othersMay(out));

    const auto cert = dir / "cert.pem", key = dir / "key.pem";
    std::string error;
    ASSERT_TRUE(gmserver::makeSelfSignedPair(cert, key, error)) << error;
    struct Case {
        fs::perms mode;
        const char* said;  // "" for no warning
    };
    for (const Case& c :
         {Case{fs::perms::owner_read | fs::perms::owner_write, ""},
          Case{fs::perms::owner_read | fs::perms::group_read, "mode 440"},
          Case{fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, "mode 604"}}) {
        // Replaces the whole mode, so nothing carries over from the case before.
        fs::permissions(key, c.mode);
        const std::string warning = gmserver::keyFileWarning(key);
        if (*c.said)
            EXPECT_NE(warning.find(c.said), std::string::npos) << warning;
        else
            EXPECT_EQ(warning, "");
    }
}

TEST_F(Commands, AReopenedDatabaseKeepsItsSchemaAndData) {
    {
        auto s = open();
        gmserver::CityUpload u;
        u.deviceId = "city-1";
        u.name = "Rivertown";
        s->saveCity(u);
    }
    // The first storage was closed at the end of its block, so this is a real second open of an
    // existing database.
    auto s = open();
    EXPECT_TRUE(s->cityExists("city-1"));
}

}  // namespace
