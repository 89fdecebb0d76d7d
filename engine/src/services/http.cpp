#include "engine/http.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/files.hpp"
#include "engine/identity.hpp"
#include "engine/runtime.hpp"
#include "http_transport.hpp"

namespace engine::http {
namespace {

using detail::Transfer;

bool gForcedOffline = false;
std::string gTrustedCaFile;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header line must not carry line breaks of its own (they would add headers).
bool cleanHeaderPart(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::string Response::header(std::string_view name) const {
    std::string key = detail::lowerAscii(name);
    for (const auto& [k, v] : headers)
        if (k == key) return v;
    return {};
}

// The frame thread's side: every request made and not yet answered, with its callback. The
// transport thread does the network work; its answers wait here for the poll that delivers them.
struct Client::Impl {
    struct Pending {
        Callback callback;
        bool finished = false;
        Response response;
    };
    Handle next = 1;
    std::map<Handle, Pending> pending;
    std::vector<Handle> ready;  // the finished ones among `pending`, not yet delivered
    std::vector<Handle> delivering;
    bool polling = false;
    detail::Transport transport;
    std::vector<detail::Finished> arrived;

    void finish(Handle h, Pending& p, Response response) {
        p.finished = true;
        p.response = std::move(response);
        ready.push_back(h);
    }
    void fail(Handle h, Pending& p, std::string message) {
        Response r;
        r.isError = true;
        r.errorMessage = std::move(message);
        finish(h, p, std::move(r));
    }
    // Hands new work to the transport and files the answers it has finished. An answer for a
    // request that was cancelled or aborted meanwhile goes nowhere, and its file with it.
    void exchange() {
        if (!transport.exchange(arrived)) return;
        for (auto& f : arrived) {
            auto it = pending.find(f.handle);
            if (it != pending.end() && !it->second.finished) {
                finish(f.handle, it->second, std::move(f.response));
            } else if (f.response.file) {
                std::error_code ec;  // a download that was called off as it came in
                std::filesystem::remove(*f.response.file, ec);
            }
        }
        arrived.clear();
    }
};

Client::Client(Runtime& runtime) : Client() {
    pollTask_ = runtime.addEngineTask([this](Runtime&) { poll(); });
}

Client::Client() {
    globalInit();
    impl_ = std::make_unique<Impl>();
}

Client::~Client() {
    cancelAll();
}

Handle Client::request(Request req, Callback callback) {
    const Handle h = impl_->next++;
    Impl::Pending& p = impl_->pending[h];
    p.callback = std::move(callback);

    // Answered at the next poll.
    auto setupFailed = [&](std::string message) {
        impl_->fail(h, p, std::move(message));
        return h;
    };
    if (gForcedOffline) return setupFailed("offline");
    if (!impl_->transport.available()) return setupFailed("network unavailable");
    for (const auto& [k, v] : req.headers)
        if (k.empty() || !cleanHeaderPart(k) || !cleanHeaderPart(v) || k.find(':') != std::string::npos)
            return setupFailed("invalid header");

    auto t = std::make_unique<Transfer>();
    if (req.downloadTo) {
        auto final = files::resolve(*req.downloadTo, files::Directory::Temporary);
        auto part = files::resolve(*req.downloadTo + ".part", files::Directory::Temporary);
        if (!final || !part) return setupFailed("invalid download name");
        t->partPath = *part;
        t->finalPath = *final;
    }
    t->handle = h;
    t->request = std::move(req);
    t->trustedCaFile = gTrustedCaFile;
    t->userAgent = appIdentity().userAgent;
    impl_->transport.start(std::move(t));  // sent from the next poll on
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
    auto it = impl_->pending.find(handle);
    if (it == impl_->pending.end()) return false;
    if (!it->second.finished) impl_->transport.stop(handle);
    impl_->pending.erase(it);
    return true;
}

bool Client::abort(Handle handle, std::string message) {
    auto it = impl_->pending.find(handle);
    if (it == impl_->pending.end()) return false;
    Impl::Pending& p = it->second;
    if (p.finished) return true;
    impl_->transport.stop(handle);
    impl_->fail(handle, p, std::move(message));
    return true;
}

void Client::cancelAll() {
    impl_->pending.clear();
    impl_->ready.clear();
    impl_->transport.stopAll();
}

bool Client::isPending(Handle handle) const {
    return impl_->pending.count(handle) != 0;
}

std::size_t Client::pendingCount() const {
    return impl_->pending.size();
}

void Client::poll() {
    if (impl_->polling || (impl_->pending.empty() && !impl_->transport.hasQueued())) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{impl_->polling};
    impl_->polling = true;
    impl_->exchange();

    // Deliver in the order the requests were made. A callback may start or cancel requests; a
    // cancelled one is skipped, a new one waits for the next poll.
    std::vector<Handle>& done = impl_->delivering;
    done.clear();
    done.swap(impl_->ready);
    std::sort(done.begin(), done.end());  // handles count up as requests are made
    for (Handle h : done) {
        auto it = impl_->pending.find(h);
        if (it == impl_->pending.end()) continue;
        Impl::Pending p = std::move(it->second);
        impl_->pending.erase(it);
        if (p.callback) p.callback(p.response);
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
