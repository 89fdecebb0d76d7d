#pragma once
// Device information and services: identifier, model, platform and store build, preferred
// language, opening addresses and mails, the idle timer, and the folder standing for the photo
// library.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

// A random identifier made on first use and kept in the documents directory (".deviceid"), so it
// stays the same for an installation: 32 lower-case hexadecimal digits.
std::string identifier();

// The machine's model name (from the firmware tables where readable), else "PC".
std::string model();

// Platform name: "linux" unless set. The store build: "none" unless set (the game's build setting
// names the store it targets). The simulator flag marks a desktop run standing for the simulator.
std::string platformName();
void setPlatformName(std::string name);
std::string storeName();
void setStoreName(std::string name);
bool isSimulator();
void setSimulator(bool simulator);

// The machine as it describes itself: the platform name, the operating system's release and the
// processor architecture (uname), the model and the identifier above.
struct Machine {
    std::string platformName;
    std::string platformVersion;  // "6.1.0-18-amd64"
    std::string architecture;     // "x86_64"
    std::string model;
    std::string identifier;
};
Machine machine();
// Tests: machine() answers with this description instead of the real machine's; nothing puts the
// real one back.
void describeMachineAs(std::optional<Machine> described);

// Preferred language and locale from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// "de_AT.UTF-8" gives language "de", country "AT", identifier "de_AT". "C", "POSIX" or nothing
// give "en", "US", "en_US".
struct Locale {
    std::string language;
    std::string country;
    std::string identifier;
};
Locale preferredLocale();
std::string preferredLanguage();

// Opens an http, https or mailto address in the system's program for it (xdg-open, run without a
// shell). Headless, without a desktop session, or with an opener installed, the address goes to
// the opener or is printed as "Open URL: <address>". Any other scheme is refused (false).
bool openUrl(std::string_view url);
// The mailto address of a mail (recipient, subject, body), percent-encoded.
std::string mailtoUrl(std::string_view to, std::string_view subject, std::string_view body);
// Composes a mail: opens its mailto address.
bool composeMail(std::string_view to, std::string_view subject, std::string_view body);

// Where addresses go instead of the system (tests, scenario runs). An empty function removes it.
using UrlOpener = std::function<void(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
// Headless runs print addresses instead of starting programs.
void setHeadless(bool headless);

// The idle timer: when disabled the screen saver stays off while the game runs.
void setIdleTimer(bool enabled);
bool idleTimer();

// The folder standing for the photo library: <documents>/Pictures unless set.
std::filesystem::path photoLibraryDirectory();
void setPhotoLibraryDirectory(const std::filesystem::path& path);
// Saves RGBA pixels (top row first) as a PNG file in the photo library under a new name;
// the path of the file, or nothing on failure.
std::optional<std::filesystem::path> savePicture(const std::uint8_t* rgba, int width, int height);
// Copies a PNG file (a screen capture) into the photo library.
std::optional<std::filesystem::path> savePictureFile(const std::filesystem::path& png);

}  // namespace engine::device
