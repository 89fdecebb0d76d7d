// A preload library for the save kill test: fsync, fdatasync and the renames sleep
// GRIDMERE_SLOW_DISK_MS milliseconds (default 40) before they run, as on a slow disk, so that a
// kill at a random moment lands inside a save more often than not.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void slow() {
    static const long ms = [] {
        const char* text = std::getenv("GRIDMERE_SLOW_DISK_MS");
        return text ? std::strtol(text, nullptr, 10) : 40L;
    }();
    if (ms > 0) ::usleep(static_cast<useconds_t>(ms * 1000));
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    slow();
    return real(fd);
}

int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    slow();
    return real(fd);
}

int rename(const char* from, const char* to) {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    slow();
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    slow();
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    slow();
    return real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
