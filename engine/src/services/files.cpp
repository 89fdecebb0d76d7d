#include "engine/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/identity.hpp"

namespace engine::files {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> gResource;
std::optional<fs::path> gDocuments;
std::optional<fs::path> gTemporary;

fs::path executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path defaultDocuments() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string& name = appIdentity().documentsDirectory;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / name;
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / name;
    return fs::current_path() / "documents";
}

fs::path userTemporary() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    return base / (appIdentity().temporaryPrefix + std::to_string(::getuid()));
}

// The process's own folder inside the user's: two games of one user never write the same
// temporary file. It goes when the process ends normally.
fs::path gProcessTemporary;
void removeProcessTemporary() {
    std::error_code ec;
    if (!gProcessTemporary.empty()) fs::remove_all(gProcessTemporary, ec);
}
fs::path defaultTemporary() {
    return userTemporary() / std::to_string(::getpid());
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes a file through a descriptor so that it can be flushed to disk before a rename.
bool writeFile(const fs::path& path, std::string_view content, bool sync) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, content);
    if (ok && sync) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool makeParent(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return !ec;
}

}  // namespace

fs::path directory(Directory dir) {
    switch (dir) {
        case Directory::Resource:
            if (!gResource) gResource = defaultResourceDirectory(executableDirectory());
            return *gResource;
        case Directory::Documents: {
            // The default follows the app identity and the environment as they are now.
            const fs::path dir = gDocuments ? *gDocuments : defaultDocuments();
            std::error_code ec;
            fs::create_directories(dir, ec);
            return dir;
        }
        case Directory::Temporary: {
            std::error_code ec;
            if (gTemporary) {
                if (fs::create_directories(*gTemporary, ec))
                    fs::permissions(*gTemporary, fs::perms::owner_all, ec);
                return *gTemporary;
            }
            const fs::path user = userTemporary(), dir = defaultTemporary();
            if (fs::create_directories(user, ec)) fs::permissions(user, fs::perms::owner_all, ec);
            if (fs::create_directories(dir, ec)) fs::permissions(dir, fs::perms::owner_all, ec);
            if (gProcessTemporary != dir) {
                // Registered once per process: a fork that resolves it anew changes the folder named.
                if (gProcessTemporary.empty()) std::atexit(removeProcessTemporary);
                gProcessTemporary = dir;
            }
            return dir;
        }
    }
    return {};
}

fs::path defaultResourceDirectory(const fs::path& executableDirectory) {
    if (executableDirectory.filename() == "bin") {
        const fs::path installed = executableDirectory.parent_path() / "share" / appIdentity().resourceFolder;
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed;
    }
    return executableDirectory;
}

void setResourceDirectory(const fs::path& path) {
    gResource = fs::absolute(path);
}
void setDocumentsDirectory(const fs::path& path) {
    gDocuments = fs::absolute(path);
}
void setTemporaryDirectory(const fs::path& path) {
    gTemporary = fs::absolute(path);
}

void resetDirectories() {
    gResource.reset();
    gDocuments.reset();
    gTemporary.reset();
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    fs::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<fs::path> resolve(std::string_view name, Directory dir) {
    if (!isSafeName(name)) return std::nullopt;
    return directory(dir) / fs::path(std::string(name));
}

bool exists(std::string_view name, Directory dir) {
    auto path = resolve(name, dir);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> read(std::string_view name, Directory dir) {
    auto path = resolve(name, dir);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

bool write(std::string_view name, Directory dir, std::string_view content) {
    if (dir == Directory::Resource) return false;
    auto path = resolve(name, dir);
    if (!path || !makeParent(*path)) return false;
    return writeFile(*path, content, false);
}

bool writeAtomic(std::string_view name, Directory dir, std::string_view content,
                 std::string_view tempSuffix) {
    if (dir == Directory::Resource || tempSuffix.empty()) return false;
    auto path = resolve(name, dir);
    auto temp = resolve(std::string(name) + std::string(tempSuffix), dir);
    if (!path || !temp || !makeParent(*path)) return false;
    std::error_code ec;
    if (!writeFile(*temp, content, true)) {
        fs::remove(*temp, ec);
        return false;
    }
    fs::rename(*temp, *path, ec);  // rename(2) replaces the target in one step
    if (ec) {
        fs::remove(*temp, ec);
        return false;
    }
    syncDirectory(path->parent_path());
    return true;
}

bool syncFile(std::string_view name, Directory dir) {
    if (dir == Directory::Resource) return false;
    auto path = resolve(name, dir);
    if (!path) return false;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool syncDirectory(Directory dir) {
    if (dir == Directory::Resource) return false;
    int fd = ::open(directory(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool rename(std::string_view from, std::string_view to, Directory dir) {
    if (dir == Directory::Resource) return false;
    auto a = resolve(from, dir);
    auto b = resolve(to, dir);
    if (!a || !b || !makeParent(*b)) return false;
    std::error_code ec;
    fs::rename(*a, *b, ec);
    return !ec;
}

bool remove(std::string_view name, Directory dir) {
    if (dir == Directory::Resource) return false;
    auto path = resolve(name, dir);
    if (!path) return false;
    std::error_code ec;
    return fs::remove(*path, ec);
}

std::vector<std::string> list(std::string_view subdirectory, Directory dir) {
    std::vector<std::string> names;
    fs::path base = directory(dir);
    if (!subdirectory.empty()) {
        auto sub = resolve(subdirectory, dir);
        if (!sub) return names;
        base = *sub;
    }
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (it->is_directory(ec)) entry += '/';
        names.push_back(std::move(entry));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::files
