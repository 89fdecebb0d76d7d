/*
 * Serves canned or custom HTTP answers on the loopback address and keeps a log of what arrived.
 * Routes are added first, then start() appends the catch-all routes, binds a port and listens on a
 * second thread. POST and PUT requests pass through withBody, which gathers the body and its form
 * fields before the request is logged and answered. The server side appends to the log while the
 * test reads it, so both sides take the same mutex.
 */
#include "support/httpfixture.hpp"

#include <algorithm>
#include <cctype>

namespace testsupport {
namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string formDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // Only a percent sign with two hex digits after it is decoded, so "%41" gives 4 * 16 +
            // 1 = 65, "A", while the sign in "100%" stays as it is.
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void parseForm(std::string_view text, httplib::Params& params) {
    size_t pos = 0;
    // With text ending in "&", pos equals the size here; substr then yields an empty pair, which
    // is skipped, and the loop breaks.
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string_view pair =
            text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        if (!pair.empty()) {
            // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c".
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                params.emplace(formDecode(pair), "");
            else
                params.emplace(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        pos = amp + 1;
    }
}

// POST and PUT handlers read their body themselves: the library's own form reading refuses form
// bodies above a few kilobytes, and the game posts whole maps as forms.
httplib::Server::HandlerWithContentReader withBody(HttpFixture::Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        httplib::Request full = req;
        full.body.clear();
        reader([&](const char* data, size_t n) {
            full.body.append(data, n);
            return true;
        });
        // Matching just the start of the value lets a suffix such as "; charset=utf-8" through.
        if (full.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == 0)
            parseForm(full.body, full.params);
        handler(full, res);
    };
}
}  // namespace

bool RecordedRequest::hasHeader(const std::string& name) const {
    // Names are stored in lower case by record(), so lowering the asked name makes the lookup
    // ignore case.
    return headers.count(lower(name)) != 0;
}

std::string RecordedRequest::header(const std::string& name) const {
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

HttpFixture::HttpFixture() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a client that keeps its connections (the engine's shared client
    // does) would otherwise hold stop() for the server's whole keep-alive time-out.
    server_->set_keep_alive_max_count(1);
}

void HttpFixture::record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    auto q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace(lower(k), v);
    // A name that occurs more than once keeps only its last value here.
    for (const auto& [k, v] : req.params) r.params[k] = v;
    // The record is built before the lock is taken, so the mutex is held just for the append.
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(r));
}

HttpFixture::~HttpFixture() {
    stop();
}

bool HttpFixture::start() {
    // A second call while the thread exists must not add the catch-all routes or bind again.
    if (thread_.joinable()) return true;
    // Last in the routing order: whatever no handler took is recorded and answered 404.
    auto unhandled = [this](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.status = 404;
        res.set_content("not found", "text/plain");
    };
    server_->Get(".*", unhandled);
    server_->Post(".*", withBody(unhandled));
    server_->Put(".*", withBody(unhandled));
    server_->Delete(".*", unhandled);
    // Binding happens on the caller's thread, so port_ is set before url() is needed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // listen_after_bind() blocks until the server stops, hence its own thread; the wait below
    // lasts at most 500 * 10 ms, about five seconds.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // This httplib has no wait_until_ready(): poll, bounded.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server_->is_running();
}

void HttpFixture::stop() {
    // The stop must come before the join, since the thread ends only when listening does.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool HttpFixture::running() const {
    return server_ && server_->is_running();
}

std::string HttpFixture::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpFixture::on(const std::string& method, const std::string& pattern, Handler user) {
    // Recorded before the handler answers, so the record is there once the client has its answer.
    auto handler = [this, user = std::move(user)](const httplib::Request& req, httplib::Response& res) {
        record(req);
        user(req, res);
    };
    if (method == "GET")
        server_->Get(pattern, std::move(handler));
    else if (method == "POST")
        server_->Post(pattern, withBody(std::move(handler)));
    else if (method == "PUT")
        server_->Put(pattern, withBody(std::move(handler)));
    else if (method == "DELETE")
        server_->Delete(pattern, std::move(handler));
}

void HttpFixture::reply(const std::string& method, const std::string& pattern, int status, std::string body,
                        std::string contentType) {
    on(method, pattern,
       [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                              httplib::Response& res) {
           res.status = status;
           res.set_content(body, contentType.c_str());
       });
}

std::vector<RecordedRequest> HttpFixture::requests() const {
    // The caller gets a copy, so it can walk the list while new requests arrive.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t HttpFixture::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

RecordedRequest HttpFixture::lastRequest() const {
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

void HttpFixture::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool HttpFixture::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // requestCount() takes the mutex itself, so this loop must not hold it.
        if (requestCount() >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look catches a request that came during the final sleep.
    return requestCount() >= n;
}

}  // namespace testsupport
