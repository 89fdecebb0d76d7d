// The document store: round trips, plain data files, unreadable documents kept aside, the cipher
// as standard tools read it, and crash safety of a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "buildsettings.hpp"
#include "engine/crypto.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace gridmere;

namespace {

// Each test gets an empty documents directory of its own, with console lines collected in a
// vector. The directory setting, the store's state, _customerDebug and the console sink are shared
// by the whole process, so SetUp sets them and TearDown puts them back, even after a failed ASSERT
// has left the test body early.
class DocumentStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one of them. A leftover directory with the same name is cleared
        // before use.
        dir = fs::temp_directory_path() / ("gridmere-docs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::files::setDocumentsDirectory(dir);
        documents::resetForTests();
        _customerDebug = false;
        // The sink's lambda holds this, so it must be replaced before the fixture is destroyed;
        // TearDown does that first.
        previousSink =
            engine::console::setSink([this](std::string_view line) { console.emplace_back(line); });
    }
    void TearDown() override {
        engine::console::setSink(previousSink);
        engine::files::resetDirectories();
        documents::resetForTests();
        _customerDebug = false;
        fs::remove_all(dir);
    }
    // Goes round the store, so the bytes on disk are exactly those given. The stream is a
    // temporary, closed by the end of the statement, so the file is complete on return. It creates
    // no folders: a name such as "data/x" needs its directory made beforehand.
    void writeRaw(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    // A file that is missing or cannot be opened gives an empty string, so comparing with
    // non-empty content also proves that the file is there.
    std::string readRaw(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directory order is unspecified; sorting lets tests use an index, with "config" ahead of
    // "config.unreadable.". It does not descend, so a subdirectory counts as one entry.
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Searches everything collected since the last console.clear(), so a test that loops must
    // clear it to judge one round alone.
    bool consoleHas(std::string_view text) {
        for (auto& line : console)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::vector<std::string> console;
    engine::console::Sink previousSink;
};

// The inner lists are spelled json::array because the library would turn a braced list of
// string-first pairs, such as {{"1", "0,,5"}}, into an object. 0.25 is exact in binary, so
// comparing for equality is sound.
const json sample = {{"money", 2000000},
                     {"name", "Ünïcode city"},
                     {"flag", true},
                     {"ratio", 0.25},
                     {"list", json::array({json::array({"1", "0,,5"}), json::array()})},
                     {"nested", {{"a", nullptr}}}};

}  // namespace

TEST_F(DocumentStore, MissingDocumentIsAbsentAndDeleteIsSilent) {
    EXPECT_FALSE(documents::load("config").has_value());
    documents::deleteDocument("config");
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(entries().empty());
}

TEST_F(DocumentStore, SaveAndLoadGiveAnEqualValue) {
    ASSERT_TRUE(documents::save("config", sample));
    EXPECT_EQ(entries(), std::vector<std::string>{"config"});  // no temporary file left behind
    // Resetting the store makes the load start afresh instead of straight after the save.
    documents::resetForTests();
    auto back = documents::load("config");
    // Must be an ASSERT: dereferencing an empty optional on the next line would be undefined.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sample);
    // The file is not the plain text.
    EXPECT_EQ(readRaw("config").find("money"), std::string::npos);
}

TEST_F(DocumentStore, DataNamesAreReadAsPlainJson) {
    fs::create_directories(dir / "data");
    writeRaw("data/startcity.json", R"([["1","2"]])");
    auto value = documents::load("data/startcity.json");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, json::parse(R"([["1","2"]])"));
    // An enciphered text under a data/ name is not deciphered.
    writeRaw("data/other.json", *documents::encipher(sample));
    EXPECT_FALSE(documents::load("data/other.json").has_value());
}

// The three contents fail at successive stages: base64, cipher, JSON. The 32 bytes of the second
// are two whole AES blocks, so its length alone does not rule it out.
TEST_F(DocumentStore, UnreadableDocumentsAreKeptAsideAndCountAsAbsent) {
    const std::string notBase64 = "@@@ not base64 @@@";
    // Base64 of bytes that do not decipher, and a ciphertext of a text that is not JSON.
    const std::string badCipher = engine::crypto::base64Encode(std::string(32, 'x'));
    // Enciphered with the same passphrase the other tests use for reading documents, so only the
    // JSON step can fail.
    const std::string notJson =
        *engine::crypto::encipherDocument(buildsettings::savePassphrase, "{this is not json");
    for (const auto& content : {notBase64, badCipher, notJson}) {
        // Without this, the "file is corrupt" line of the first content would still be found in
        // the later rounds, where it must be absent.
        console.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        documents::resetForTests();
        writeRaw("config", content);

        EXPECT_FALSE(documents::load("config").has_value());
        EXPECT_EQ(consoleHas("file is corrupt"), content == notBase64);
        auto names = entries();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 is a starts-with test; what follows the prefix is left open.
        EXPECT_EQ(names[0].rfind("config.unreadable.", 0), 0u) << names[0];
        EXPECT_EQ(readRaw(names[0]), content);
        EXPECT_TRUE(consoleHas("kept as"));

        // A save afterwards writes a new document and leaves the kept file alone.
        ASSERT_TRUE(documents::save("config", sample));
        EXPECT_EQ(entries().size(), 2u);
        EXPECT_EQ(readRaw(names[0]), content);
    }
}

// No load comes first here, so save itself has to look at what is already under the name before
// replacing it.
TEST_F(DocumentStore, SaveOverAnUnreadDocumentKeepsAnUnreadableOne) {
    writeRaw("config", "garbage");
    ASSERT_TRUE(documents::save("config", sample));
    auto names = entries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(readRaw(names[1]), "garbage");
    EXPECT_EQ(*documents::load("config"), sample);
}

// Something at a document's name that cannot be opened at all (a directory here) is kept aside
// whole, and the player is told; it is never taken for an empty place and saved over.
TEST_F(DocumentStore, DocumentThatCannotBeOpenedIsKeptAside) {
    for (const char* name : {"config", "data"}) {
        documents::resetForTests();
        std::vector<std::string> told;
        testsupport::FakeDialogs dialogs;
        dialogs.message = [&](const std::string&, const std::string& t) { told.push_back(t); };
        auto bound = testsupport::bindPort(dialogs);
        fs::create_directories(dir / name);
        // A file inside shows that the directory is moved with its contents and not emptied or
        // recreated.
        writeRaw(std::string(name) + "/inside", "the player's");

        EXPECT_FALSE(documents::load(name).has_value());
        EXPECT_TRUE(consoleHas("cannot be opened"));
        ASSERT_EQ(told.size(), 1u) << name;
        ASSERT_TRUE(documents::save(name, sample));
        std::string kept;
        for (const auto& e : entries())
            if (e.rfind(std::string(name) + ".unreadable.", 0) == 0) kept = e;
        ASSERT_FALSE(kept.empty()) << name;
        EXPECT_EQ(readRaw(kept + "/inside"), "the player's");
        EXPECT_EQ(*documents::load(name), sample);
    }
}

// The same for a file the player cannot read (mode 000), run as an ordinary user: kept aside when
// the folder allows it, else left in place and never saved over in this run.
TEST_F(DocumentStore, DocumentWithoutReadPermissionIsNeverOverwritten) {
    // A valid document, so permission is the only reason it cannot be read.
    const std::string original = *documents::encipher(sample);
    for (const bool folderWritable : {true, false}) {
        for (const char* name : {"config", "data"}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            writeRaw(name, original);
            fs::permissions(dir / name, fs::perms::none);
            // As root every file is readable: the child runs as "nobody", owning what it may change.
            const bool root = ::geteuid() == 0;
            // To rename an entry, the child needs write access to the folder, hence the ownership
            // change. In the other case the folder stays with root and others may only list and
            // enter it.
            if (root && folderWritable) {
                ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
                ASSERT_EQ(::chown((dir / name).c_str(), 65534, 65534), 0);
            }
            if (!folderWritable)
                fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child leaves through _exit, so it never runs the fixture's TearDown, which would
            // delete the parent's directory. The code names the failed step: 10 changing user, 11
            // load returned a value, 12 wrong save result, 13 not exactly one message.
            if (child == 0) {
                // The group goes first: once the user id is no longer root, setgid would be
                // refused.
                if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
                documents::resetForTests();
                int told = 0;
                testsupport::FakeDialogs dialogs;
                dialogs.message = [&](const std::string&, const std::string&) { ++told; };
                auto bound = testsupport::bindPort(dialogs);
                if (documents::load(name)) ::_exit(11);
                const bool saved = documents::save(name, json{{"money", 1}});
                if (saved != folderWritable) ::_exit(12);
                ::_exit(told == 1 ? 0 : 13);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << name << " writable " << folderWritable << " status " << WEXITSTATUS(status);
            // Access to the folder comes back before anything else, since the file's mode cannot
            // be changed, nor the next round's cleanup done, without it.
            fs::permissions(dir, fs::perms::owner_all);
            // Starts as the plain name, so when nothing was set aside the checks below look at the
            // file left in place.
            std::string kept = name;
            for (const auto& e : entries())
                if (e.rfind(std::string(name) + ".unreadable.", 0) == 0) kept = e;
            EXPECT_EQ(kept != name, folderWritable) << name;
            // The file still has mode 000 under its new name; an ordinary user would read an empty
            // string without this.
            fs::permissions(dir / kept, fs::perms::owner_read);
            EXPECT_EQ(readRaw(kept), original) << name << " writable " << folderWritable;
        }
    }
}

TEST_F(DocumentStore, CustomerDebugWritesNothing) {
    ASSERT_TRUE(documents::save("config", sample));
    const std::string before = readRaw("config");
    _customerDebug = true;
    EXPECT_FALSE(documents::save("config", json{{"money", 1}}));
    EXPECT_EQ(readRaw("config"), before);
    EXPECT_EQ(entries(), std::vector<std::string>{"config"});
}

TEST_F(DocumentStore, FailedTemporaryFileLeavesThePreviousDocument) {
    ASSERT_TRUE(documents::save("config", sample));
    fs::create_directories(dir / "configtmp");  // the temporary file cannot be opened
    EXPECT_FALSE(documents::save("config", json{{"money", 1}}));
    EXPECT_EQ(*documents::load("config"), sample);
}

TEST_F(DocumentStore, TemporaryFileIsReadWhenTheDocumentIsMissing) {
    writeRaw("configtmp", *documents::encipher(sample));
    auto value = documents::load("config");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, sample);
    EXPECT_EQ(entries(), std::vector<std::string>{"config"});  // put back in its place

    // A save cut off while writing its temporary file leaves the previous document in charge.
    const std::string whole = *documents::encipher(json{{"money", 5}});
    // Half of the text cannot load whole, and money 5 differs from the sample, so the result shows
    // which file was used.
    writeRaw("configtmp", whole.substr(0, whole.size() / 2));
    documents::resetForTests();
    EXPECT_EQ(*documents::load("config"), sample);
    ASSERT_TRUE(documents::save("config", json{{"money", 5}}));
    EXPECT_EQ(entries(), std::vector<std::string>{"config"});
    EXPECT_EQ(*documents::load("config"), (json{{"money", 5}}));
}

TEST_F(DocumentStore, OpensslReadsTheDocument) {
    if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    ASSERT_TRUE(documents::save("config", sample));
    // The key is the 32 ASCII characters of the hex digest, not its 16 raw bytes, which gives
    // AES-256 its 32 bytes.
    const std::string key = engine::crypto::md5Hex(buildsettings::savePassphrase);
    std::string keyHex;
    // Each character is written as its own two hex digits, as -K expects: 'a' becomes "61", making
    // 64 digits in all.
    for (unsigned char c : key) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        keyHex += buf;
    }
    const std::string command = "openssl enc -d -aes-256-cbc -a -A -K " + keyHex +
                                " -iv 00000000000000000000000000000000 -in '" + (dir / "config").string() +
                                "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) plain.append(buf, n);
    // pclose returns the command's exit status, so a failed decryption is caught here before the
    // output is parsed.
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(json::parse(plain), sample);
}

// A child process saves two versions of a large document over and over and is killed at a random
// moment; every time, the document that is left loads whole as one of the two versions.
TEST_F(DocumentStore, SaveKilledMidwayLeavesAWholeDocument) {
    // 40,000 entries per version make a save long enough to be interrupted, and the differing
    // entries make a mixture of the two equal to neither.
    json versionA = json::array(), versionB = json::array();
    for (int x = 0; x < 200; ++x) {
        json columnA = json::array(), columnB = json::array();
        for (int y = 0; y < 200; ++y) {
            columnA.push_back("1,r" + std::to_string(x * 200 + y) + ",5");
            columnB.push_back("2");
        }
        versionA.push_back(std::move(columnA));
        versionB.push_back(std::move(columnB));
    }
    // Written before the first fork, so a child killed before finishing any save still leaves a
    // whole document.
    ASSERT_TRUE(documents::save("data", versionA));
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never returns; only SIGKILL ends the child. The first save writes versionB, so the
            // content changes from the start.
            for (int i = 0;; ++i) documents::save("data", (i % 2) ? versionA : versionB);
        }
        // Waits from 2 ms to just under 32 ms. The seed fixes the delays, but not where in a save
        // the kill lands.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The child has been reaped by now, so nothing is still writing while the parent loads.
        documents::resetForTests();
        auto value = documents::load("data");
        ASSERT_TRUE(value.has_value()) << "round " << round;
        EXPECT_TRUE(*value == versionA || *value == versionB) << "round " << round;
        // Checks names only for "unreadable", not their number, as an interrupted save may leave
        // its temporary file.
        for (const auto& name : entries()) EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
    }
}
