#pragma once
// The built server program, run as the operator runs it (`gridmere-server start` on loopback), for
// the tests that kill it or hold its connections. GRIDMERE_SERVER_PROGRAM names it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace servertest {

// The built program, run as the operator runs it: `gridmere-server start` on loopback.
class ServerProcess {
  public:
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            reap();
        }
    }

    // Starts the program on a port of the system's choosing; the port it serves, 0 on failure.
    // `more` adds options of start's own.
    int start(const std::string& db, const std::filesystem::path& cert, const std::filesystem::path& key,
              std::string& error, const std::vector<std::string>& more = {}) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            error = "pipe failed";
            return 0;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::vector<std::string> args = {
            GRIDMERE_SERVER_PROGRAM, "start",  "--db",        db,      "--listen",
            "127.0.0.1:0",           "--cert", cert.string(), "--key", key.string()};
        std::vector<char*> argv;
        std::vector<std::string> all = args;
        all.insert(all.end(), more.begin(), more.end());
        for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, GRIDMERE_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            error = "cannot run " + std::string(GRIDMERE_SERVER_PROGRAM);
            return 0;
        }
        output_ = out[0];
        // The program says where it serves once it has bound: "serving https://HOST:PORT (...".
        std::string said;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(output_, buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<std::size_t>(n));
        }
        const std::string marker = "serving https://127.0.0.1:";
        const auto at = said.find(marker);
        if (at == std::string::npos) {
            error = "the program did not start: " + said;
            return 0;
        }
        return std::atoi(said.c_str() + at + marker.size());
    }

    void killHard() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }

    // Stops the program as the operator does; its exit status (-1 when it did not exit by itself).
    int stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        return reap();
    }

  private:
    int reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace servertest
