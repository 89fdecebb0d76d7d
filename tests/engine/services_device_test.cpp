/*
 * Exercises the engine's view of the device: the installation's identifier, the machine
 * description, the preferred locale, the opening of addresses and mail, and saved pictures. Much
 * of this is state of the whole process, such as environment variables, the URL opener, headless
 * mode and the console sink. The tests therefore put back what they change, and those that touch
 * files work in scratch directories.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "services_tempdir.hpp"

namespace device = engine::device;

namespace {
// Sets environment variables for one test and puts them back afterwards.
class EnvGuard {
  public:
    // A null value removes the variable, which is not the same as setting it to "". Setting one
    // name twice is allowed, since each call saves the value it replaces.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, because the pointer from getenv
        // may not survive setenv.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        // Undone from last to first, so that a name set twice ends on its oldest value: with "a"
        // replaced by "b" and then "c", the saved "b" is put back first and "a" last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
}  // namespace

TEST(Device, IdentifierIsKeptPerInstallation) {
    // Lives outside the block, so it can be compared after the first scratch directories are gone.
    std::string first;
    {
        servicestest::ScratchDirs dirs;
        first = device::identifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(device::identifier(), first);
        EXPECT_EQ(*engine::files::read(".deviceid", engine::files::Directory::Documents), first);
        // A damaged file gives a new identifier rather than garbage.
        engine::files::write(".deviceid", engine::files::Directory::Documents, "../../etc");
        engine::files::setDocumentsDirectory(dirs.root() / "other");
        // Same process, different documents directory: the identifier belongs to the directory,
        // not to the running program.
        std::string other = device::identifier();
        EXPECT_NE(other, first);
        engine::files::setDocumentsDirectory(dirs.root() / "docs");
        EXPECT_NE(device::identifier(), "../../etc");
    }
    servicestest::ScratchDirs fresh;  // another installation, another identifier
    EXPECT_NE(device::identifier(), first);
}

// The machine's description is the platform, the kernel's release and architecture, the model and
// the installation's identifier; a described machine stands in for it until it is cleared.
TEST(Device, MachineDescribesItselfUnlessDescribedOtherwise) {
    servicestest::ScratchDirs dirs;
    const device::Machine real = device::machine();
    EXPECT_EQ(real.platformName, device::platformName());
    EXPECT_EQ(real.identifier, device::identifier());
    EXPECT_EQ(real.model, device::model());
    // The values depend on the machine running the test, so only their presence is checked.
    EXPECT_FALSE(real.platformVersion.empty());
    EXPECT_FALSE(real.architecture.empty());
    device::describeMachineAs(device::Machine{"iPhone OS", "17.1", "iPad7,5", "iPad", "abc"});
    EXPECT_EQ(device::machine().architecture, "iPad7,5");
    EXPECT_EQ(device::machine().identifier, "abc");
    // The description applies to the whole process, so it has to be cleared before other tests ask
    // for the machine.
    device::describeMachineAs(std::nullopt);
    EXPECT_EQ(device::machine().identifier, real.identifier);
}

TEST(Device, PreferredLocaleFromEnvironment) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* expectLanguage;
        const char* expectIdentifier;
    };
    // LANGUAGE wins over LC_ALL, and LC_ALL over LANG. From "fr:en" the first entry is taken,
    // without a region; "pt_BR.utf8@x" loses its charset and modifier and gives "pt_BR".
    // "C.UTF-8", "POSIX" and no setting at all fall back to "en_US".
    for (const Case& c :
         {Case{nullptr, nullptr, "de_AT.UTF-8", "de", "de_AT"}, Case{"fr:en", nullptr, "de_DE", "fr", "fr"},
          Case{nullptr, "pt_BR.utf8@x", "de_DE", "pt", "pt_BR"},
          Case{nullptr, nullptr, "C.UTF-8", "en", "en_US"}, Case{nullptr, nullptr, nullptr, "en", "en_US"},
          Case{nullptr, nullptr, "POSIX", "en", "en_US"}}) {
        SCOPED_TRACE(c.expectIdentifier);
        // Made anew for each case, so the variables are restored before the next one sets its own.
        EnvGuard env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        // Cleared so that a setting of the host cannot decide the outcome.
        env.set("LC_MESSAGES", nullptr);
        env.set("LANG", c.lang);
        EXPECT_EQ(device::preferredLanguage(), c.expectLanguage);
        EXPECT_EQ(device::preferredLocale().identifier, c.expectIdentifier);
    }
}

TEST(Device, OpenUrlAndMail) {
    std::vector<std::string> opened;
    device::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(device::openUrl("https://example.org/games/help.htm"));
    EXPECT_FALSE(device::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(device::openUrl("--help"));
    EXPECT_FALSE(device::openUrl("https://example.org/\nx"));
    // Spaces become %20, line breaks %0A, and "&" and "=" are escaped too, so that "more=yes"
    // stays part of the body instead of starting a field of its own.
    std::string mail = device::mailtoUrl("support@example.org", "I need help", "line one\n\n& more=yes");
    EXPECT_EQ(mail,
              "mailto:support@example.org?subject=I%20need%20help&body=line%20one%0A%0A%26%20more%3Dyes");
    EXPECT_TRUE(device::composeMail("support@example.org", "I need help", "line one\n\n& more=yes"));
    // Just two entries: the refused addresses never reached the opener, and composing a mail opens
    // the very address mailtoUrl builds.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/games/help.htm", mail}));
    // The opener refers to the local list, so it must not stay installed after the test returns.
    device::setUrlOpener(nullptr);

    // Headless, the address is printed.
    std::vector<std::string> lines;
    // This sink also captures a local, so the previous one is kept and put back before the lines
    // are checked.
    auto old = engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    device::setHeadless(true);
    EXPECT_TRUE(device::openUrl("http://example.org/"));
    device::setHeadless(false);
    engine::console::setSink(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"Open URL: http://example.org/"}));
}

TEST(Device, SavePictureToPhotoLibrary) {
    servicestest::ScratchDirs dirs;
    // 4 bytes for each pixel, 3 wide and 2 high: 24 bytes.
    std::vector<std::uint8_t> pixels(4 * 3 * 2, 200);
    auto a = device::savePicture(pixels.data(), 3, 2);
    auto b = device::savePicture(pixels.data(), 3, 2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);  // never overwrites an earlier picture
    EXPECT_EQ(a->parent_path(), engine::files::directory(engine::files::Directory::Documents) / "Pictures");
    std::ifstream in(*a, std::ios::binary);
    char sig[8];
    in.read(sig, 8);
    // A PNG file starts with a byte outside ASCII and then the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(device::savePicture(nullptr, 3, 2));
    EXPECT_FALSE(device::savePictureFile(dirs.root() / "missing.png"));
    auto c = device::savePictureFile(*a);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::filesystem::file_size(*c), std::filesystem::file_size(*a));
}
