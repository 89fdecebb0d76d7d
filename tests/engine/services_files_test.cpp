#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "engine/files.hpp"
#include "engine/fonts.hpp"
#include "engine/identity.hpp"
#include "services_tempdir.hpp"

using engine::files::Directory;
namespace files = engine::files;

TEST(Files, RefusesNamesOutsideTheirDirectory) {
    servicestest::ScratchDirs dirs;
    // A file just outside the documents directory that a crafted name would reach.
    std::ofstream(dirs.root() / "outside") << "secret";
    for (const char* bad : {"../outside", "a/../../outside", "..", "/etc/passwd", "", "sub/.."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(files::isSafeName(bad));
        EXPECT_FALSE(files::resolve(bad, Directory::Documents));
        EXPECT_FALSE(files::read(bad, Directory::Documents));
        EXPECT_FALSE(files::write(bad, Directory::Documents, "x"));
        EXPECT_FALSE(files::writeAtomic(bad, Directory::Documents, "x"));
        EXPECT_FALSE(files::remove(bad, Directory::Documents));
    }
    EXPECT_FALSE(files::rename("config", "../outside", Directory::Documents));
    EXPECT_FALSE(files::read("../outside", Directory::Resource));
    std::ifstream in(dirs.root() / "outside");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "secret");
    // Names with dots that are not "..", and subfolders, are fine.
    EXPECT_TRUE(files::isSafeName("data/buildings.json"));
    EXPECT_TRUE(files::isSafeName("..hidden"));
    EXPECT_TRUE(files::isSafeName("./config"));
}

TEST(Files, WriteReadListRenameRemove) {
    servicestest::ScratchDirs dirs;
    EXPECT_FALSE(files::read("config", Directory::Documents));
    ASSERT_TRUE(files::write("config", Directory::Documents, std::string("a\0b", 3)));
    EXPECT_EQ(*files::read("config", Directory::Documents), std::string("a\0b", 3));
    ASSERT_TRUE(files::write("pics/one.png", Directory::Temporary, "png"));
    EXPECT_EQ(files::list("", Directory::Temporary), (std::vector<std::string>{"pics/"}));
    EXPECT_EQ(files::list("pics", Directory::Temporary), (std::vector<std::string>{"one.png"}));

    ASSERT_TRUE(files::write("other", Directory::Documents, "new"));
    ASSERT_TRUE(files::rename("other", "config", Directory::Documents));
    EXPECT_EQ(*files::read("config", Directory::Documents), "new");
    EXPECT_FALSE(files::exists("other", Directory::Documents));

    EXPECT_TRUE(files::remove("config", Directory::Documents));
    EXPECT_FALSE(files::remove("config", Directory::Documents));  // nothing left to remove
    EXPECT_FALSE(files::exists("config", Directory::Documents));

    // The resource directory is read-only for the game.
    std::ofstream(dirs.root() / "res" / "data.json") << "[1]";
    EXPECT_EQ(*files::read("data.json", Directory::Resource), "[1]");
    EXPECT_FALSE(files::write("data.json", Directory::Resource, "[2]"));
    EXPECT_FALSE(files::remove("data.json", Directory::Resource));
}

TEST(Files, AtomicReplaceKeepsOldOrNewNeverNeither) {
    servicestest::ScratchDirs dirs;
    ASSERT_TRUE(files::writeAtomic("config", Directory::Documents, "old"));
    EXPECT_FALSE(files::exists("configtmp", Directory::Documents));

    // A temporary file that cannot be written (a directory stands in its way): the old file stays.
    std::filesystem::create_directories(files::directory(Directory::Documents) / "configtmp");
    EXPECT_FALSE(files::writeAtomic("config", Directory::Documents, "new"));
    EXPECT_EQ(*files::read("config", Directory::Documents), "old");
    std::filesystem::remove(files::directory(Directory::Documents) / "configtmp");

    // A documents directory that refuses new files: the write fails and the old file is intact.
    if (::geteuid() != 0) {  // root ignores permissions
        auto docs = files::directory(Directory::Documents);
        std::filesystem::permissions(docs,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(files::writeAtomic("config", Directory::Documents, "new"));
        std::filesystem::permissions(docs, std::filesystem::perms::owner_all);
        EXPECT_EQ(*files::read("config", Directory::Documents), "old");
    }

    ASSERT_TRUE(files::writeAtomic("config", Directory::Documents, "new"));
    EXPECT_EQ(*files::read("config", Directory::Documents), "new");
    EXPECT_EQ(files::list("", Directory::Documents), (std::vector<std::string>{"config"}));
}

TEST(Files, DefaultDocumentsFollowXdgDataHome) {
    files::resetDirectories();
    engine::AppIdentity id;
    id.documentsDirectory = "testapp-docs";
    id.temporaryPrefix = "testapp-tmp-";
    engine::setAppIdentity(id);
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string keep = saved ? saved : "";
    auto base = std::filesystem::temp_directory_path() / ("gm2-xdg-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    // The names come from the app identity (the engine knows no product).
    EXPECT_EQ(files::directory(Directory::Documents), base / "testapp-docs");
    EXPECT_TRUE(std::filesystem::is_directory(base / "testapp-docs"));
    const std::filesystem::path temporary = files::directory(Directory::Temporary);
    EXPECT_EQ(temporary.parent_path().filename().string(), "testapp-tmp-" + std::to_string(::getuid()));
    // Another process of the same user gets a temporary folder of its own.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string theirs = files::directory(Directory::Temporary).string();
        const ssize_t n = ::write(pipeEnds[1], theirs.data(), theirs.size());
        ::_exit(n == static_cast<ssize_t>(theirs.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string theirs;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) theirs.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(std::filesystem::path(theirs).parent_path(), temporary.parent_path());
    EXPECT_NE(theirs, temporary.string());
    std::error_code ec;
    std::filesystem::remove(theirs, ec);
    std::filesystem::remove(temporary, ec);
    std::filesystem::remove(temporary.parent_path(), ec);
    std::filesystem::remove_all(base, ec);
    engine::setAppIdentity({});
    if (saved)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    files::resetDirectories();
    std::filesystem::remove_all(base);
    // The resource directory defaults to the directory of the running program.
    EXPECT_EQ(files::directory(Directory::Resource),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

// An installed program (<prefix>/bin) reads <prefix>/share/<resource folder>; a program anywhere
// else, or one whose share folder is missing, reads beside itself.
TEST(Files, DefaultResourcesFollowTheInstalledLayout) {
    servicestest::ScratchDirs dirs;
    engine::AppIdentity id;
    id.resourceFolder = "testapp";
    engine::setAppIdentity(id);
    const auto root = dirs.root();
    for (const auto& d : {root / "usr/bin", root / "usr/share/testapp", root / "build/bin", root / "opt/game",
                          root / "opt/share/testapp", root / "local/bin"})
        std::filesystem::create_directories(d);
    struct Case {
        std::filesystem::path exe, expected;
    };
    const Case cases[] = {
        {root / "usr/bin", root / "usr/share/testapp"},
        {root / "build/bin", root / "build/bin"},  // a build folder: no share/ beside it
        {root / "opt/game", root / "opt/game"},    // not in a bin/ folder
        {root / "local/bin", root / "local/bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(files::defaultResourceDirectory(c.exe), c.expected) << c.exe;
    engine::setAppIdentity({});
}

// A font name resolves in the resource directory of the moment: a name looked up while another
// directory was set (and not found there) is found once the directory holds it.
TEST(Files, FontNamesResolveInTheCurrentResourceDirectory) {
    servicestest::ScratchDirs dirs;
    EXPECT_EQ(engine::fonts::resolve("fonts/face.ttf"), "");
    servicestest::ScratchDirs other;
    std::filesystem::create_directories(other.root() / "res/fonts");
    std::ofstream(other.root() / "res/fonts/face.ttf") << "not a real face";
    EXPECT_NE(engine::fonts::resolve("fonts/face.ttf"), "");
}
