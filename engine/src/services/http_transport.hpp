#pragma once
// The network side of the HTTP client: one thread that owns libcurl's multi handle and every
// transfer handed to it. It sets the transfers up, connects, sends, receives (TLS included), and
// answers time-outs and cancellations; the frame thread only hands it work and takes its finished
// answers, both through a small locked queue that the frame thread never waits for.
//
// While transfers run, the thread looks at the queue every couple of milliseconds by itself: a
// frame thread that woke it for each new request could be pre-empted by it on a busy machine,
// for as long as the thread's turn lasts, in the middle of its frame. Only a thread with nothing
// to do sleeps until it is woken.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/http.hpp"

namespace engine::http::detail {

std::string lowerAscii(std::string_view s);  // header names compare in lower case

// One request, described by the frame thread and then owned by the transport until it ends.
struct Transfer {
    Handle handle = 0;
    Request request;
    std::string trustedCaFile, userAgent;       // as they were when the request was made
    std::filesystem::path partPath, finalPath;  // a download's, else empty

    // Set up and used by the transport's thread.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Response response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::FILE* file = nullptr;
    std::size_t received = 0;
    bool tooLarge = false;

    ~Transfer();
    // Opens the download file and makes libcurl's handle: "" when ready, else what failed.
    std::string setUp();
    // Closes the download file: kept under its final name, or removed with its partial contents.
    void closeFile(bool keep);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
};

struct Finished {
    Handle handle;
    Response response;
};

class Transport {
  public:
    Transport();
    ~Transport();  // stops the thread; transfers still running end without answers
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    bool available() const { return multi_ != nullptr; }

    // Frame thread. A new transfer is queued here until the next `exchange`; stops are handed
    // over at once when the queue is free, else by the next `exchange`.
    void start(std::unique_ptr<Transfer> transfer);
    void stop(Handle handle);  // ends it without an answer
    void stopAll();
    bool hasQueued() const { return !outbox_.empty() || !stops_.empty(); }
    // Hands the queued work to the thread and takes the answers finished since the last exchange,
    // in no particular order, unless the thread holds the queue at this moment: then nothing moves
    // and false comes back (the next exchange catches up). Never waits.
    bool exchange(std::vector<Finished>& finished);

  private:
    struct Command {
        enum class Kind { Start, Stop, StopAll } kind;
        Handle handle = 0;
        std::unique_ptr<Transfer> transfer;
    };

    static constexpr int kQueueCheckMs = 2;

    // The transport's thread.
    void run();
    void apply(Command& command, std::vector<Finished>& out);
    void collect(std::vector<Finished>& out);
    void detach(Transfer& t);
    static int onSocket(CURL*, curl_socket_t s, int what, void* self, void*);
    static int onTimer(CURLM*, long timeoutMs, void* self);

    void handOver(bool starts);  // when the queue is free

    // Frame thread only.
    std::vector<Command> outbox_;  // new transfers
    std::vector<Command> stops_;
    bool started_ = false;

    // Shared, under `mutex_`.
    std::mutex mutex_;
    std::vector<Command> commands_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    bool sleeping_ = false;  // waits for the wake-up: it has no transfers to look after

    // Set up before the thread starts, then the thread's own.
    CURLM* multi_ = nullptr;
    int epoll_ = -1;
    int wake_ = -1;  // an eventfd that the frame thread writes when it hands over work
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::map<Handle, std::unique_ptr<Transfer>> active_;
    std::thread thread_;
};

}  // namespace engine::http::detail
