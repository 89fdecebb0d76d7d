/*
 * Runs HTTP transfers through libcurl's multi interface, with epoll reporting which sockets are
 * ready. A request waits in `outbox_`, crosses to the transport's thread through `commands_`,
 * lives in `active_` while libcurl works on it, and its answer returns through `finished_`.
 * `mutex_` guards the two crossing queues and two flags; the frame thread takes it with try-lock
 * while exchanging work and leaves things queued when that fails. libcurl steers the loop in `run`
 * by calling `onSocket` and `onTimer`, which change the epoll set and `deadline_`. An easy handle
 * has to leave the multi handle before it is freed, which `detach` takes care of.
 */
#include "http_transport.hpp"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <system_error>

namespace engine::http::detail {
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because `std::tolower` is undefined for negative values,
    // which a plain char above 127 may be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

namespace {

// Header lines arrive with their line ending, so "\r\n" counts as blank too: " text/html\r\n"
// becomes "text/html". Blank input gives an empty string.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Headers already received stay in the answer; the status goes to 0 even if a status line had come
// in.
Response failure(Response response, std::string message) {
    response.isError = true;
    response.status = 0;
    response.errorMessage = std::move(message);
    return response;
}

}  // namespace

// The easy handle goes before the header list, because libcurl uses the list without copying it.
// For a transfer that was running, `detach` has already freed the handle and cleared `easy`.
// `closeFile` does nothing if `collect` has closed the file, and otherwise removes the partial
// download.
Transfer::~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
    closeFile(false);
}

// Runs on the transport's thread, so disk work does not hold up a frame. It may return half way
// with a file or handle already made; the destructor releases whatever exists by then.
std::string Transfer::setUp() {
    if (!finalPath.empty()) {
        std::error_code ec;
        // A failure here needs no check of its own: without the directory, the `fopen` below fails
        // and reports it.
        std::filesystem::create_directories(finalPath.parent_path(), ec);
        file = std::fopen(partPath.c_str(), "wb");
        if (!file) return "cannot create download file";
    }
    CURL* e = curl_easy_init();
    if (!e) return "network unavailable";
    easy = e;
    const Request& req = request;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    // `collect` gets from libcurl just the easy handle of an ended transfer; this pointer leads
    // back to the Transfer. It stays valid because the object sits behind a `unique_ptr` and does
    // not move when its owner changes.
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which would not suit a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is followed only to https: a plain-http target would receive the request's
    // headers in the clear. Without following, the redirect itself is the answer.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedCaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, trustedCaFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // A zero or negative timeout takes the default; libcurl would read a zero for the whole
    // transfer as no limit. The same figure bounds connecting and the whole transfer, so
    // connecting uses up part of the total rather than adding to it.
    long ms = static_cast<long>((req.timeout.count() > 0 ? req.timeout : kDefaultTimeout).count());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // An answer that announces more than the cap is refused before its body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    if (req.method == Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes; without it libcurl would measure the
        // data as a C string. The data itself is not copied, so `request.body` must stay unchanged
        // until the handle is gone.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req.body.data());  // owned by the transfer
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [k, v] : req.headers) {
        // libcurl takes "Name:" with nothing after it as an order to leave that header out;
        // "Name;" sends it with an empty value. So {"X-Flag", ""} becomes "X-Flag;" and goes out
        // as "X-Flag:".
        std::string line = v.empty() ? k + ";" : k + ": " + v;
        headerList = curl_slist_append(headerList, line.c_str());
    }
    headerList = curl_slist_append(headerList, "Expect:");  // no 100-continue round trip on large posts
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList);
    return {};
}

// Does nothing without an open file, so a second call is harmless. `response.file` is set here, on
// success, so a caller that moves the response away has to close the file first.
void Transfer::closeFile(bool keep) {
    if (!file) return;
    // Buffered bytes may reach the disk only at closing, so a failed close means the file may be
    // incomplete, and it is dropped even if it was to be kept.
    if (std::fclose(file) != 0) keep = false;
    file = nullptr;
    std::error_code ec;
    if (keep) {
        std::filesystem::rename(partPath, finalPath, ec);
        if (!ec) response.file = finalPath;
    }
    // A failed rename lands here too: the partial file goes and `response.file` stays unset.
    if (!keep || ec) std::filesystem::remove(partPath, ec);
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // Counts across calls, whether the bytes go to memory or to a file. With a cap of 100, pieces
    // of 60 and 40 bytes pass and one byte more is refused. This covers answers that announced no
    // length, which the size option cannot refuse beforehand.
    t->received += n;
    if (t->received > t->request.maxBytes) {
        // libcurl reports the stop as a plain write error; the flag lets `collect` name the real
        // cause.
        t->tooLarge = true;
        return 0;  // libcurl stops the transfer
    }
    // A short write, on a full disk for instance, returns less than `n`, which makes libcurl end
    // the transfer with an error.
    if (t->file) return std::fwrite(data, 1, n, t->file);
    t->response.body.append(data, n);
    return n;
}

// libcurl passes one header line per call, including the status line and the blank line at the
// end, which has no colon and is skipped. Repeated headers are kept as separate entries in order
// of arrival.
size_t Transfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear();  // a new answer (after a redirect or 100 Continue)
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        t->response.headers.emplace_back(lowerAscii(trim(line.substr(0, colon))),
                                         trim(line.substr(colon + 1)));
    }
    return n;
}

Transport::Transport() {
    multi_ = curl_multi_init();
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wake_;
    // `multi_` doubles as the sign that everything was set up: if one piece fails it is reset to
    // null, `available` turns false, and the client answers requests with an error instead of
    // queueing them.
    if (multi_ && epoll_ >= 0 && wake_ >= 0 && epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev) == 0) {
        curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Transport::onSocket);
        curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Transport::onTimer);
        curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    } else if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
}

Transport::~Transport() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The thread may be waiting without a time limit, so the flag alone would not be noticed.
        // An eventfd keeps its count until it is read, so a write made just before the wait still
        // ends it.
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(wake_, &one, sizeof one);
        thread_.join();
    }
    // The thread has ended its transfers; what it never took ends here.
    outbox_.clear();
    stops_.clear();
    commands_.clear();
    // After the join no other thread uses these. The multi handle goes before the epoll descriptor
    // because `onSocket` needs the latter whenever libcurl calls it.
    if (multi_) curl_multi_cleanup(multi_);
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

void Transport::start(std::unique_ptr<Transfer> transfer) {
    // Braced initialisers are evaluated from left to right, so the handle is read before the
    // pointer is moved away.
    Command c{Command::Kind::Start, transfer->handle, std::move(transfer)};
    outbox_.push_back(std::move(c));
}

void Transport::stop(Handle handle) {
    // Not handed over yet: it never reaches the network.
    for (auto it = outbox_.begin(); it != outbox_.end(); ++it)
        if (it->handle == handle) {
            outbox_.erase(it);
            return;
        }
    // Without a thread nothing was handed over, so there is nothing to end. Otherwise the request
    // may have finished meanwhile; `apply` then finds no such transfer, and the client discards
    // the answer.
    if (!started_) return;
    stops_.push_back({Command::Kind::Stop, handle, nullptr});
    handOver(false);
}

void Transport::stopAll() {
    outbox_.clear();
    if (!started_) return;
    stops_.push_back({Command::Kind::StopAll, 0, nullptr});
    handOver(false);
}

bool Transport::exchange(std::vector<Finished>& finished) {
    if (!started_) {
        // The thread is created with the first request, so a client that makes none costs no
        // thread. Before that there can be no answers, hence true.
        if (outbox_.empty()) return true;
        thread_ = std::thread([this] { run(); });
        started_ = true;
    }
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    for (auto& f : finished_) finished.push_back(std::move(f));
    finished_.clear();
    lock.unlock();
    // Takes the lock a second time, again without waiting. If that fails, the answers have still
    // been taken and true is returned; the new work stays queued for the next exchange.
    handOver(true);
    return true;
}

void Transport::handOver(bool starts) {
    if (stops_.empty() && (!starts || outbox_.empty())) return;
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the next poll hands them over
    // Stops first: a stop of everything comes before the requests made after it, and a single
    // stop never concerns a request that is still queued here.
    for (auto& c : stops_) commands_.push_back(std::move(c));
    stops_.clear();
    if (starts) {
        for (auto& c : outbox_) commands_.push_back(std::move(c));
        outbox_.clear();
    }
    // Clearing the flag here means one wake-up per sleep: a second hand-over before the thread
    // runs sees false and skips the system call. The write comes after unlocking, so the woken
    // thread does not run straight into a held mutex.
    const bool wake = sleeping_;
    sleeping_ = false;
    lock.unlock();
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(wake_, &one, sizeof one);
    }
}

void Transport::run() {
    // Signals are the frame thread's to take (a stop signal, for one); faults stay with the thread
    // that makes them.
    sigset_t mask;
    sigfillset(&mask);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&mask, fault);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    pthread_setname_np(pthread_self(), "http");
    std::vector<Command> commands;
    std::vector<Finished> out;
    constexpr int kMaxEvents = 64;
    epoll_event events[kMaxEvents];
    int running = 0;
    for (;;) {
        int waitMs = -1;
        if (deadline_) {
            // Rounded up, because 0.4 ms left would otherwise become a wait of 0 and the loop
            // would spin until the deadline. A passed deadline gives 0; a distant one is cut to
            // 60000 ms, after which the loop simply computes the rest again.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 60000));
        }
        if (!active_.empty()) {
            // With transfers running, a deadline 30 ms away gives a wait of 2, one 1 ms away stays
            // at 1, and no deadline (-1) also becomes 2.
            if (waitMs < 0 || waitMs > kQueueCheckMs) waitMs = kQueueCheckMs;
        } else {
            std::lock_guard lock(mutex_);
            // The check for work and the setting of `sleeping_` share one lock, so work cannot
            // slip in between: it is either seen here, or handed over later by a frame thread that
            // sees the flag and writes to `wake_`.
            if (commands_.empty() && !stopping_)
                sleeping_ = true;
            else
                waitMs = 0;
        }
        const int n = epoll_wait(epoll_, events, kMaxEvents, waitMs);
        for (int i = 0; i < n; ++i) {
            if (events[i].data.fd == wake_) {
                std::uint64_t count = 0;
                // Reading resets the count; otherwise the descriptor would stay readable and the
                // following waits would return at once.
                [[maybe_unused]] ssize_t r = ::read(wake_, &count, sizeof count);
                continue;
            }
            int flags = 0;
            if (events[i].events & EPOLLIN) flags |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT) flags |= CURL_CSELECT_OUT;
            if (events[i].events & (EPOLLERR | EPOLLHUP)) flags |= CURL_CSELECT_ERR;
            curl_multi_socket_action(multi_, events[i].data.fd, flags, &running);
        }
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            // The thread may have woken for a deadline by itself; with the flag cleared, the frame
            // thread saves a needless write.
            sleeping_ = false;
            // `commands` is empty at this point, so the swap empties the shared queue in one short
            // step and the work is done outside the lock.
            commands.swap(commands_);
            stopping = stopping_;
        }
        if (stopping) break;
        for (auto& c : commands) apply(c, out);
        commands.clear();
        // Comes after the commands on purpose: adding a transfer makes libcurl ask for a timer of
        // 0 ms, so the new transfer gets going in this same round.
        if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
            // Reset before the call, because libcurl may set the next deadline through `onTimer`
            // during it, and a later reset would wipe that out.
            deadline_.reset();
            curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
        }
        collect(out);
        if (!out.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& f : out) finished_.push_back(std::move(f));
        }
        out.clear();
    }
    commands.clear();
    // Handles leave the multi handle while it still exists; clearing the map then destroys the
    // transfers and removes their partial downloads.
    for (auto& [h, t] : active_) detach(*t);
    active_.clear();
}

// Commands are applied in queue order, so a stop handed over after its start finds the transfer
// running. A start that fails gives its answer through `out`, like a finished transfer, and its
// Transfer is destroyed when `run` clears the commands.
void Transport::apply(Command& command, std::vector<Finished>& out) {
    switch (command.kind) {
        case Command::Kind::Start: {
            Transfer& t = *command.transfer;
            std::string problem = t.setUp();
            if (problem.empty() && curl_multi_add_handle(multi_, t.easy) != CURLM_OK)
                problem = "network unavailable";
            if (problem.empty())
                active_.emplace(command.handle, std::move(command.transfer));
            else
                out.push_back({command.handle, failure({}, std::move(problem))});
            break;
        }
        case Command::Kind::Stop:
            if (auto it = active_.find(command.handle); it != active_.end()) {
                detach(*it->second);
                active_.erase(it);  // the destructor drops a partial download
            }
            break;
        case Command::Kind::StopAll:
            for (auto& [h, t] : active_) detach(*t);
            active_.clear();
            break;
    }
}

void Transport::collect(std::vector<Finished>& out) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied now, since the message is no longer valid once `detach` has removed the handle.
        const CURLcode code = msg->data.result;
        Response response;
        // CURLE_OK means an answer arrived, whatever its status: a 404 comes through here with its
        // status and without an error mark from this function. For a download, just the 2xx range
        // keeps the file.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            t->closeFile(status >= 200 && status < 300);
            response = std::move(t->response);
        } else {
            // The buffer holds libcurl's detailed text when there is one; the general text for the
            // code fills in otherwise.
            std::string message = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
            t->closeFile(false);
            t->response.body.clear();
            // Two ways to exceed the cap: `onBody` counted too many bytes, or libcurl refused the
            // announced length.
            const bool tooLarge = t->tooLarge || code == CURLE_FILESIZE_EXCEEDED;
            if (tooLarge)
                message = "answer too large";
            else if (code == CURLE_OPERATION_TIMEDOUT)
                message = "timed out: " + message;
            response = failure(std::move(t->response), std::move(message));
        }
        // The handle is copied first because erasing the entry destroys the Transfer.
        const Handle h = t->handle;
        detach(*t);
        active_.erase(h);
        out.push_back({h, std::move(response)});
    }
}

void Transport::detach(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    // Cleared so that the destructor does not free the handle again, and a second `detach` returns
    // at once.
    t.easy = nullptr;
}

// libcurl calls this when its interest in a socket changes. The events given replace the earlier
// ones, so moving from sending to receiving drops EPOLLOUT, which would otherwise keep ending the
// wait on a writable socket.
int Transport::onSocket(CURL*, curl_socket_t s, int what, void* self, void*) {
    auto* transport = static_cast<Transport*>(self);
    if (what == CURL_POLL_REMOVE) {
        epoll_ctl(transport->epoll_, EPOLL_CTL_DEL, s, nullptr);
        return 0;
    }
    epoll_event ev{};
    ev.data.fd = s;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) ev.events |= EPOLLIN;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) ev.events |= EPOLLOUT;
    // Changing fails for a socket epoll does not hold yet, and it is then added; this way no list
    // of known sockets is needed.
    if (epoll_ctl(transport->epoll_, EPOLL_CTL_MOD, s, &ev) != 0)
        epoll_ctl(transport->epoll_, EPOLL_CTL_ADD, s, &ev);
    return 0;
}

// libcurl keeps a single timer per multi handle, so a new value replaces the old one. A negative
// value cancels it, and 0 makes it due at once.
int Transport::onTimer(CURLM*, long timeoutMs, void* self) {
    auto* transport = static_cast<Transport*>(self);
    if (timeoutMs < 0)
        transport->deadline_.reset();
    else
        transport->deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
}

}  // namespace engine::http::detail
