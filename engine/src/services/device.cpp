#include "engine/device.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>

#include "engine/files.hpp"
#include "engine/identity.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

extern char** environ;

namespace engine::device {
namespace {

std::string gPlatform = "linux";
std::string gStore = "none";
bool gSimulator = false;
bool gHeadless = false;
bool gIdleTimer = true;
UrlOpener gOpener;
std::optional<std::filesystem::path> gPhotos;
std::string gIdentifier;
std::filesystem::path gIdentifierDir;  // the documents directory the identifier was read from
std::optional<Machine> gDescribedMachine;

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    if (!urandom.read(raw.data(), static_cast<std::streamsize>(bytes))) {
        std::random_device rd;
        for (auto& c : raw) c = static_cast<char>(rd());
    }
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : raw) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

bool isHexIdentifier(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

bool hasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Starts `xdg-open <url>` without a shell; the child is reaped by a detached thread.
bool spawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string percentEncode(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::filesystem::path newPictureName() {
    const std::tm local = runtime().deviceClock().localTime();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    std::filesystem::path dir = photoLibraryDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int n = 0;; ++n) {
        std::string name = appIdentity().picturePrefix + stamp + (n ? "_" + std::to_string(n) : "") + ".png";
        if (!std::filesystem::exists(dir / name, ec)) return dir / name;
    }
}

}  // namespace

std::string identifier() {
    auto docs = files::directory(files::Directory::Documents);
    if (!gIdentifier.empty() && gIdentifierDir == docs) return gIdentifier;
    gIdentifierDir = docs;
    if (auto kept = files::read(".deviceid", files::Directory::Documents)) {
        std::string id = trim(*kept);
        if (isHexIdentifier(id)) return gIdentifier = id;
    }
    std::string id = randomHex(16);
    if (!files::writeAtomic(".deviceid", files::Directory::Documents, id))
        console::print("Device identifier could not be kept in the documents directory");
    return gIdentifier = id;
}

std::string model() {
    for (const char* path :
         {"/sys/devices/virtual/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
        std::ifstream in(path);
        std::string line;
        if (in && std::getline(in, line)) {
            line = trim(line);
            // Firmware placeholders say nothing about the machine.
            if (!line.empty() && line != "To Be Filled By O.E.M." && line != "System Product Name")
                return line;
        }
    }
    return "PC";
}

std::string platformName() {
    return gPlatform;
}
void setPlatformName(std::string name) {
    gPlatform = std::move(name);
}
std::string storeName() {
    return gStore;
}
void setStoreName(std::string name) {
    gStore = std::move(name);
}
bool isSimulator() {
    return gSimulator;
}
void setSimulator(bool simulator) {
    gSimulator = simulator;
}

Machine machine() {
    if (gDescribedMachine) return *gDescribedMachine;
    Machine m;
    m.platformName = platformName();
    m.model = model();
    m.identifier = identifier();
    struct utsname u {};
    if (uname(&u) == 0) {
        m.platformVersion = u.release;
        m.architecture = u.machine;
    }
    return m;
}
void describeMachineAs(std::optional<Machine> described) {
    gDescribedMachine = std::move(described);
}

Locale preferredLocale() {
    std::string value;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            value = v;
            break;
        }
    }
    // LANGUAGE may list several ("de:en"); the first counts. Drop the encoding and modifier.
    value = value.substr(0, value.find(':'));
    value = value.substr(0, value.find('.'));
    value = value.substr(0, value.find('@'));
    Locale l;
    std::string lang = value.substr(0, value.find('_'));
    bool letters = !lang.empty() && lang.size() <= 3;
    for (char c : lang) letters = letters && std::isalpha(static_cast<unsigned char>(c));
    if (!letters || value == "C" || value == "POSIX") return {"en", "US", "en_US"};
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    l.language = lang;
    if (auto us = value.find('_'); us != std::string::npos) {
        l.country = value.substr(us + 1);
        for (auto& c : l.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    l.identifier = l.country.empty() ? l.language : l.language + "_" + l.country;
    return l;
}

std::string preferredLanguage() {
    return preferredLocale().language;
}

bool openUrl(std::string_view address) {
    std::string url(address);
    auto lowerStarts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!(lowerStarts("http://") || lowerStarts("https://") || lowerStarts("mailto:"))) {
        console::print("Refused to open address: " + url);
        return false;
    }
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    if (gOpener) {
        gOpener(url);
        return true;
    }
    if (!gHeadless && hasDesktop() && spawnOpener(url)) return true;
    console::print("Open URL: " + url);
    return true;
}

std::string mailtoUrl(std::string_view to, std::string_view subject, std::string_view body) {
    std::string url = "mailto:" + percentEncode(to);
    // The address keeps its "@"; everything else of it is encoded like the fields.
    if (auto at = url.find("%40"); at != std::string::npos) url.replace(at, 3, "@");
    url += "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
    return url;
}

bool composeMail(std::string_view to, std::string_view subject, std::string_view body) {
    return openUrl(mailtoUrl(to, subject, body));
}

void setUrlOpener(UrlOpener opener) {
    gOpener = std::move(opener);
}
void setHeadless(bool headless) {
    gHeadless = headless;
}

void setIdleTimer(bool enabled) {
    gIdleTimer = enabled;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (enabled)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
}

bool idleTimer() {
    return gIdleTimer;
}

std::filesystem::path photoLibraryDirectory() {
    if (gPhotos) return *gPhotos;
    return files::directory(files::Directory::Documents) / "Pictures";
}

void setPhotoLibraryDirectory(const std::filesystem::path& path) {
    gPhotos = std::filesystem::absolute(path);
}

std::optional<std::filesystem::path> savePicture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return std::nullopt;
    auto path = newPictureName();
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> savePictureFile(const std::filesystem::path& png) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(png, ec)) return std::nullopt;
    auto path = newPictureName();
    if (!std::filesystem::copy_file(png, path, ec)) return std::nullopt;
    return path;
}

}  // namespace engine::device
