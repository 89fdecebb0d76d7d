#include "engine/http.hpp"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/files.hpp"
#include "engine/identity.hpp"
#include "engine/runtime.hpp"

namespace engine::http {
namespace {

bool gForcedOffline = false;
std::string gTrustedCaFile;
// A transfer's start costs a connect (on loopback the kernel runs the handshake inside it, some
// 50 to 150 us on a busy machine) and a finished one a close: two starts a poll keep a poll well
// under a millisecond while still starting 60 requests a second at 30 frames a second.
constexpr size_t kMaxStartsPerPoll = 2;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// A header line must not carry line breaks of its own (they would add headers).
bool cleanHeaderPart(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::string Response::header(std::string_view name) const {
    std::string key = lower(std::string(name));
    for (const auto& [k, v] : headers)
        if (k == key) return v;
    return {};
}

struct Transfer {
    Handle handle = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Callback callback;
    Response response;
    std::string url;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::FILE* file = nullptr;
    std::filesystem::path partPath, finalPath;
    bool finished = false;
    bool started = false;  // handed to the multi handle
    std::size_t maxBytes = 0, received = 0;
    bool tooLarge = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        closeFile(false);
    }
    void closeFile(bool keep) {
        if (file) {
            if (std::fclose(file) != 0) keep = false;
            file = nullptr;
            std::error_code ec;
            if (keep) {
                std::filesystem::rename(partPath, finalPath, ec);
                if (!ec) response.file = finalPath;
            }
            if (!keep || ec) std::filesystem::remove(partPath, ec);
        }
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        t->received += n;
        if (t->received > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // libcurl stops the transfer
        }
        if (t->file) return std::fwrite(data, 1, n, t->file);
        t->response.body.append(data, n);
        return n;
    }
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer (after a redirect or 100 Continue)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.emplace_back(lower(trim(line.substr(0, colon))),
                                             trim(line.substr(colon + 1)));
        }
        return n;
    }
};

struct Client::Impl {
    CURLM* multi = nullptr;
    Handle next = 1;
    std::vector<Handle> waiting;  // made but not yet handed to libcurl
    std::map<Handle, std::unique_ptr<Transfer>> transfers;
    bool polling = false;
    // libcurl's socket interface: it tells which sockets to watch (kept in an epoll set) and when
    // it next wants to run its timers, so a poll only touches sockets that are ready.
    int epoll = -1;
    std::optional<std::chrono::steady_clock::time_point> deadline;

    static int onSocket(CURL*, curl_socket_t s, int what, void* self, void*) {
        auto* impl = static_cast<Impl*>(self);
        if (what == CURL_POLL_REMOVE) {
            epoll_ctl(impl->epoll, EPOLL_CTL_DEL, s, nullptr);
            return 0;
        }
        epoll_event ev{};
        ev.data.fd = s;
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) ev.events |= EPOLLIN;
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) ev.events |= EPOLLOUT;
        if (epoll_ctl(impl->epoll, EPOLL_CTL_MOD, s, &ev) != 0) epoll_ctl(impl->epoll, EPOLL_CTL_ADD, s, &ev);
        return 0;
    }
    static int onTimer(CURLM*, long timeoutMs, void* self) {
        auto* impl = static_cast<Impl*>(self);
        if (timeoutMs < 0)
            impl->deadline.reset();
        else
            impl->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        return 0;
    }
    void drive() {
        int running = 0;
        // A bounded number of ready sockets a poll (a finished answer costs its close): the rest stay
        // ready and are served by the next polls.
        constexpr int kMaxEvents = 8;
        epoll_event events[kMaxEvents];
        const int n = epoll_wait(epoll, events, kMaxEvents, 0);
        for (int i = 0; i < n; ++i) {
            int flags = 0;
            if (events[i].events & EPOLLIN) flags |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT) flags |= CURL_CSELECT_OUT;
            if (events[i].events & (EPOLLERR | EPOLLHUP)) flags |= CURL_CSELECT_ERR;
            curl_multi_socket_action(multi, events[i].data.fd, flags, &running);
        }
        if (deadline && std::chrono::steady_clock::now() >= *deadline) {
            deadline.reset();
            curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
        }
    }

    void detach(Transfer& t) {
        if (t.easy) {
            if (t.started) curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
    }
    void fail(Transfer& t, std::string message) {
        t.response.isError = true;
        t.response.status = 0;
        t.response.errorMessage = std::move(message);
        t.finished = true;
    }
};

Client::Client(Runtime& runtime) : Client() {
    pollTask_ = runtime.addEngineTask([this](Runtime&) { poll(); });
}

Client::Client() : impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->multi = curl_multi_init();
    impl_->epoll = epoll_create1(EPOLL_CLOEXEC);
    if (impl_->multi && impl_->epoll >= 0) {
        curl_multi_setopt(impl_->multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
        curl_multi_setopt(impl_->multi, CURLMOPT_SOCKETDATA, impl_.get());
        curl_multi_setopt(impl_->multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
        curl_multi_setopt(impl_->multi, CURLMOPT_TIMERDATA, impl_.get());
    } else if (impl_->multi) {
        curl_multi_cleanup(impl_->multi);
        impl_->multi = nullptr;
    }
}

Client::~Client() {
    cancelAll();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    if (impl_->epoll >= 0) ::close(impl_->epoll);
}

Handle Client::request(Request req, Callback callback) {
    auto t = std::make_unique<Transfer>();
    t->handle = impl_->next++;
    t->callback = std::move(callback);
    t->url = std::move(req.url);
    t->body = std::move(req.body);
    t->maxBytes = req.maxBytes;
    Handle h = t->handle;

    auto setupFailed = [&](std::string message) {
        impl_->fail(*t, std::move(message));
        impl_->transfers.emplace(h, std::move(t));
        return h;
    };

    if (gForcedOffline) return setupFailed("offline");
    if (!impl_->multi) return setupFailed("network unavailable");
    for (const auto& [k, v] : req.headers)
        if (k.empty() || !cleanHeaderPart(k) || !cleanHeaderPart(v) || k.find(':') != std::string::npos)
            return setupFailed("invalid header");

    if (req.downloadTo) {
        auto final = files::resolve(*req.downloadTo, files::Directory::Temporary);
        auto part = files::resolve(*req.downloadTo + ".part", files::Directory::Temporary);
        if (!final || !part) return setupFailed("invalid download name");
        std::error_code ec;
        std::filesystem::create_directories(final->parent_path(), ec);
        t->file = std::fopen(part->c_str(), "wb");
        if (!t->file) return setupFailed("cannot create download file");
        t->partPath = *part;
        t->finalPath = *final;
    }

    CURL* e = curl_easy_init();
    if (!e) return setupFailed("network unavailable");
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is followed only to https: a plain-http target would receive the request's
    // headers in the clear. Without following, the redirect itself is the answer.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!gTrustedCaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, gTrustedCaFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, appIdentity().userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    long ms = static_cast<long>((req.timeout.count() > 0 ? req.timeout : kDefaultTimeout).count());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // An answer that announces more than the cap is refused before its body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (req.method == Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());  // owned by the transfer
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_slist* list = nullptr;
    for (const auto& [k, v] : req.headers) {
        std::string line = v.empty() ? k + ";" : k + ": " + v;
        list = curl_slist_append(list, line.c_str());
    }
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip on large posts
    t->headerList = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    // Handed to libcurl by the next poll: starting a transfer (socket, connect) is the costly part
    // of a poll, so a poll starts a bounded number of them.
    impl_->waiting.push_back(h);
    impl_->transfers.emplace(h, std::move(t));
    return h;
}

Handle Client::get(std::string url, Callback callback) {
    Request r;
    r.url = std::move(url);
    return request(std::move(r), std::move(callback));
}

Handle Client::post(std::string url, std::string body, Callback callback) {
    Request r;
    r.method = Method::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    return request(std::move(r), std::move(callback));
}

bool Client::cancel(Handle handle) {
    auto it = impl_->transfers.find(handle);
    if (it == impl_->transfers.end()) return false;
    impl_->detach(*it->second);
    impl_->transfers.erase(it);  // the destructor drops a partial download
    return true;
}

bool Client::abort(Handle handle, std::string message) {
    auto it = impl_->transfers.find(handle);
    if (it == impl_->transfers.end()) return false;
    Transfer& t = *it->second;
    if (t.finished) return true;
    t.closeFile(false);
    t.response.body.clear();
    t.response.headers.clear();
    impl_->detach(t);
    impl_->fail(t, std::move(message));
    return true;
}

void Client::cancelAll() {
    for (auto& [h, t] : impl_->transfers) impl_->detach(*t);
    impl_->transfers.clear();
    impl_->waiting.clear();
}

bool Client::isPending(Handle handle) const {
    return impl_->transfers.count(handle) != 0;
}

std::size_t Client::pendingCount() const {
    return impl_->transfers.size();
}

void Client::poll() {
    if (impl_->polling || impl_->transfers.empty()) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{impl_->polling};
    impl_->polling = true;
    size_t started = 0, kept = 0;
    for (; started < impl_->waiting.size(); ++started) {
        if (started - kept >= kMaxStartsPerPoll) break;
        auto it = impl_->transfers.find(impl_->waiting[started]);
        if (it == impl_->transfers.end() || !it->second->easy) {
            ++kept;  // cancelled meanwhile: costs nothing
            continue;
        }
        Transfer& t = *it->second;
        if (curl_multi_add_handle(impl_->multi, t.easy) == CURLM_OK) {
            t.started = true;
        } else {
            impl_->fail(t, "network unavailable");
        }
    }
    impl_->waiting.erase(impl_->waiting.begin(), impl_->waiting.begin() + static_cast<long>(started));
    impl_->drive();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        CURLcode code = msg->data.result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            t->closeFile(status >= 200 && status < 300);
        } else {
            std::string message = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
            t->closeFile(false);
            t->response.body.clear();
            const bool tooLarge = t->tooLarge || code == CURLE_FILESIZE_EXCEEDED;
            impl_->fail(*t, tooLarge ? "answer too large" : message);
            if (code == CURLE_OPERATION_TIMEDOUT) t->response.errorMessage = "timed out: " + message;
        }
        t->finished = true;
        impl_->detach(*t);
    }

    // Deliver in the order the requests were made. A callback may start or cancel requests; a
    // cancelled one is skipped, a new one waits for the next poll.
    std::vector<Handle> done;
    for (const auto& [h, t] : impl_->transfers)
        if (t->finished) done.push_back(h);
    for (Handle h : done) {
        auto it = impl_->transfers.find(h);
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        if (t->callback) t->callback(t->response);
    }
}

Client& client() {
    static Client instance(runtime());
    return instance;
}

Handle request(Request req, Callback callback) {
    return client().request(std::move(req), std::move(callback));
}

bool cancel(Handle handle) {
    return client().cancel(handle);
}

bool isOnline() {
    return !gForcedOffline;
}
void setForcedOffline(bool offline) {
    gForcedOffline = offline;
}

void setTrustedCaFile(std::string path) {
    gTrustedCaFile = std::move(path);
}
const std::string& trustedCaFile() {
    return gTrustedCaFile;
}

}  // namespace engine::http
