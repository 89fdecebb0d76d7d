#include "httpsserver.hpp"

#include <openssl/ssl.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "gzip.hpp"

namespace gmserver::https {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" as its byte; a "%" without two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int hi = text[i] == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int lo = hi >= 0 ? hexDigit(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A request the parser refused (as against a connection that ended or timed out).
bool isMalformed(ErrorCode ec) {
    return ec.category() == http::make_error_code(http::error::bad_target).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace

std::string Request::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return {};
}

std::string Response::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return {};
}

// Members in this order: the event loop goes before the counts and the TLS context its connections
// use, and the request threads (whose work holds connections) before the event loop.
struct Server::State {
    Limits limits;
    Front front;
    Work work;
    std::mutex countMutex;
    std::map<std::string, int> perAddress;
    int open = 0;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    asio::io_context loop;
    tcp::acceptor acceptor{loop};
    asio::steady_timer acceptPause{loop};
    asio::thread_pool reads, writes;
    std::atomic<bool> serving{false}, stopped{false};
    // Requests with a large body, from the start of its reading until they are answered. Past
    // `heldCap` no further large body is read until some are answered: each holds its body (a map
    // save holds megabytes), so this bounds the server's memory under any crowd. The bodies that
    // wait are read in the order they came; a small body (a log line, a list of friends) is read
    // at once and holds nothing, as a request without one.
    std::mutex heldMutex;
    int held = 0;
    std::deque<std::function<void()>> heldQueue;  // each resumes one waiting body, the hold its own
    int heldCap() const { return limits.readThreads + limits.writeThreads; }
    // Takes a hold, or queues `resume` to be called with one passed on to it.
    bool hold(std::function<void()> resume) {
        std::lock_guard lock(heldMutex);
        if (held < heldCap() && heldQueue.empty()) {
            ++held;
            return true;
        }
        heldQueue.push_back(std::move(resume));
        return false;
    }
    void unhold() {
        std::function<void()> next;
        {
            std::lock_guard lock(heldMutex);
            if (heldQueue.empty()) {
                --held;
                return;
            }
            next = std::move(heldQueue.front());
            heldQueue.pop_front();
        }
        next();
    }
    // The waiting bodies' connections, let go once nothing runs any more.
    void dropQueued() {
        std::deque<std::function<void()>> queued;
        {
            std::lock_guard lock(heldMutex);
            queued.swap(heldQueue);
        }
    }
    int port = 0;

    explicit State(Limits l, Front f, Work w)
        : limits(std::move(l)),
          front(std::move(f)),
          work(std::move(w)),
          reads(static_cast<std::size_t>(std::max(1, limits.readThreads))),
          writes(static_cast<std::size_t>(std::max(1, limits.writeThreads))) {}

    bool admit(const std::string& address) {
        std::lock_guard lock(countMutex);
        if (open >= limits.connections) return false;
        int& n = perAddress[address];
        if (n >= limits.connectionsPerAddress) {
            if (n == 0) perAddress.erase(address);
            return false;
        }
        ++n;
        ++open;
        return true;
    }
    void release(const std::string& address) {
        std::lock_guard lock(countMutex);
        --open;
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }

    void accept();
};

namespace {

// A body up to this size is read without waiting for a hold.
constexpr std::size_t kSmallBody = 16u << 10;

// One connection, on a strand of its own: handshake, then requests one after the other.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(Server::State& s, tcp::socket socket, std::string address)
        : s_(s), stream_(std::move(socket), s.tls), address_(std::move(address)) {}
    ~Connection() {
        release();
        s_.release(address_);
    }

    void start() {
        tcp().expires_after(s_.limits.headTimeout);
        stream_.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](ErrorCode ec) {
            if (!ec) self->readHead(false);
        });
    }

  private:
    beast::tcp_stream& tcp() { return beast::get_lowest_layer(stream_); }

    // Between two requests: the next one's first byte within the idle time.
    void awaitRequest() {
        if (buffer_.size() > 0) return readHead(true);
        tcp().expires_after(s_.limits.idleTimeout);
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](ErrorCode ec, std::size_t n) {
                                    if (ec) return;
                                    self->buffer_.commit(n);
                                    self->readHead(true);
                                });
    }

    void readHead(bool newDeadline) {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(s_.limits.maxHeadBytes));
        parser_->body_limit(s_.limits.maxBodyBytes);
        if (newDeadline) tcp().expires_after(s_.limits.headTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](ErrorCode ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(ErrorCode ec) {
        // A declared length over the cap is refused before any of the body is read.
        if (ec == http::error::body_limit) return refuseAndClose(413, "request body too large");
        if (ec) return isMalformed(ec) ? refuseAndClose(400, "bad request") : void();
        auto& head = parser_->get();
        const auto expect = head[http::field::expect];
        if (!parser_->is_done() && sameName(std::string_view(expect.data(), expect.size()), "100-continue")) {
            tcp().expires_after(s_.limits.writeTimeout);
            continue_ = std::make_unique<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(stream_, *continue_, [self = shared_from_this()](ErrorCode e, std::size_t) {
                if (!e) self->readBody();
            });
            return;
        }
        readBody();
    }

    void readBody() {
        if (parser_->is_done()) return onBody({});
        const auto declared = parser_->content_length();
        if (!holding_ && (!declared || *declared > kSmallBody)) {
            // The body stays with the client (its time does not run) until its turn comes.
            tcp().expires_never();
            if (!s_.hold([self = shared_from_this()] {
                    asio::post(self->stream_.get_executor(), [self] {
                        self->holding_ = true;
                        self->readBody();
                    });
                }))
                return;
            holding_ = true;
        }
        tcp().expires_after(s_.limits.bodyTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) { self->onBody(ec); });
    }

    void onBody(ErrorCode ec) {
        if (ec == http::error::body_limit) return refuseAndClose(413, "request body too large");
        if (ec) return isMalformed(ec) ? refuseAndClose(400, "bad request") : void();
        tcp().expires_never();  // while the answer is made
        auto message = parser_->release();
        parser_.reset();
        keepAlive_ = message.keep_alive();
        head_ = message.method() == http::verb::head;
        Request r;
        r.method = std::string(message.method_string());
        r.target = std::string(message.target());
        r.path = percentDecoded(std::string_view(r.target).substr(0, r.target.find('?')));
        r.remoteAddr = address_;
        for (const auto& f : message)
            r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        r.body = std::move(message.body());
        const std::string encoding = r.header("Content-Encoding");
        if (!encoding.empty() && !sameName(encoding, "identity")) {
            const bool gzip = sameName(encoding, "gzip") || sameName(encoding, "x-gzip");
            if (!gzip && !sameName(encoding, "deflate"))
                return refuseAndClose(415, "unsupported content encoding");
            bool tooLarge = false;
            auto plain = inflated(r.body, gzip, s_.limits.maxBodyBytes, tooLarge);
            if (!plain)
                return refuseAndClose(tooLarge ? 413 : 400, tooLarge ? "request body too large" : "bad body");
            r.body = std::move(*plain);
        }

        Response res;
        const Server::Lane lane = s_.front(r, res);
        if (lane == Server::Lane::Answered) return reply(std::move(res));
        auto& pool = lane == Server::Lane::Write ? s_.writes : s_.reads;
        asio::post(pool, [self = shared_from_this(), r = std::move(r)]() mutable {
            Response res;
            try {
                self->s_.work(r, res);
            } catch (const std::exception& e) {
                std::cerr << "gridmere-server: " << r.path << ": " << e.what() << "\n";
                res = Response{};
                res.status = 500;
                res.setContent("server failure", "text/plain");
            }
            asio::post(self->stream_.get_executor(),
                       [self, res = std::move(res)]() mutable { self->reply(std::move(res)); });
        });
    }

    void refuseAndClose(int status, const char* why) {
        keepAlive_ = false;
        drain_ = true;
        head_ = false;
        Response res;
        res.status = status;
        res.setContent(why, "text/plain");
        reply(std::move(res));
    }

    void release() {
        if (holding_) s_.unhold();
        holding_ = false;
    }

    void reply(Response res) {
        release();
        answer_ = {};
        answer_.version(11);
        answer_.result(static_cast<unsigned>(res.status));
        if (!res.contentType.empty()) answer_.set(http::field::content_type, res.contentType);
        for (auto& [k, v] : res.headers) answer_.insert(k, v);
        const std::size_t length = res.body.size();
        answer_.body() = head_ ? std::string() : std::move(res.body);
        answer_.keep_alive(keepAlive_);
        answer_.content_length(length);
        tcp().expires_after(s_.limits.writeTimeout);
        http::async_write(stream_, answer_, [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (ec) return;
            if (!self->keepAlive_) return self->drain_ ? self->drainThenClose(0) : self->close();
            // An idle connection keeps no answer and no grown buffer (a map is megabytes).
            self->answer_ = {};
            if (self->buffer_.size() == 0) self->buffer_.shrink_to_fit();
            self->awaitRequest();
        });
    }

    // After a refusal the client may still be sending what was refused: it is read and dropped a
    // short while, so that closing with it unread does not reset the connection before the client
    // has read the refusal.
    void drainThenClose(std::size_t dropped) {
        if (dropped == 0) tcp().expires_after(std::chrono::seconds(2));
        if (dropped > s_.limits.maxBodyBytes) return close();
        buffer_.consume(buffer_.size());
        stream_.async_read_some(buffer_.prepare(1 << 16),
                                [self = shared_from_this(), dropped](ErrorCode ec, std::size_t n) {
                                    if (ec) return;  // the client closed, or the time is up
                                    self->buffer_.commit(n);
                                    self->drainThenClose(dropped + n + 1);
                                });
    }

    void close() {
        tcp().expires_after(std::chrono::seconds(1));
        stream_.async_shutdown([self = shared_from_this()](ErrorCode) {});
    }

    Server::State& s_;
    beast::ssl_stream<beast::tcp_stream> stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::unique_ptr<http::response<http::empty_body>> continue_;
    http::response<http::string_body> answer_;
    bool keepAlive_ = true, head_ = false;
    bool holding_ = false;  // counted in the server's `held`
    bool drain_ = false;    // a refusal closes the connection once what follows it is dropped
};

}  // namespace

void Server::State::accept() {
    acceptor.async_accept(asio::make_strand(loop), [this](ErrorCode ec, tcp::socket socket) {
        if (stopped || !acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors or the like: try again shortly rather than spin.
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](ErrorCode) {
                if (!stopped) accept();
            });
            return;
        }
        ErrorCode e;
        const auto peer = socket.remote_endpoint(e);
        if (!e) {
            std::string address = peer.address().to_string();
            if (admit(address)) {
                socket.set_option(tcp::no_delay(true), e);
                std::make_shared<Connection>(*this, std::move(socket), std::move(address))->start();
            } else {
                socket.close(e);
            }
        }
        accept();
    });
}

Server::Server(Limits limits, Front front, Work work)
    : state_(std::make_unique<State>(std::move(limits), std::move(front), std::move(work))) {}

Server::~Server() {
    stop();
    state_->reads.join();
    state_->writes.join();
    state_->dropQueued();
}

bool Server::bind(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                  const std::string& host, int port, std::string& error) {
    State& s = *state_;
    ErrorCode ec;
    s.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_compression);
    SSL_CTX_set_min_proto_version(s.tls.native_handle(), TLS1_2_VERSION);
    static const unsigned char kSessionContext[] = "gridmere-server";
    SSL_CTX_set_session_id_context(s.tls.native_handle(), kSessionContext, sizeof kSessionContext - 1);
    s.tls.use_certificate_chain_file(certFile.string(), ec);
    if (!ec) s.tls.use_private_key_file(keyFile.string(), asio::ssl::context::pem, ec);
    if (ec) {
        error = "the certificate or key cannot be used: " + certFile.string() + ", " + keyFile.string();
        return false;
    }
    // Each connection is a descriptor: take what the system allows this process.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) {
        error = "cannot bind " + host + ": not an address";
        return false;
    }
    const tcp::endpoint at(address, static_cast<unsigned short>(port));
    s.acceptor.open(at.protocol(), ec);
    // One server per address: no SO_REUSEPORT, so a second server on a port in use fails to bind.
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(at, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot bind " + host + ":" + std::to_string(port);
        ErrorCode ignored;
        s.acceptor.close(ignored);
        return false;
    }
    s.port = s.acceptor.local_endpoint(ec).port();
    return true;
}

int Server::port() const {
    return state_->port;
}

bool Server::running() const {
    return state_->serving;
}

void Server::serve() {
    State& s = *state_;
    if (!s.acceptor.is_open() || s.stopped) return;
    s.accept();
    int threads = s.limits.loopThreads;
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> more;
    for (int i = 1; i < threads; ++i) more.emplace_back([&s] { s.loop.run(); });
    s.serving = true;
    s.loop.run();
    for (auto& t : more) t.join();
    s.serving = false;
}

void Server::stop() {
    State& s = *state_;
    if (s.stopped.exchange(true)) return;
    asio::post(s.loop, [&s] {
        ErrorCode ignored;
        s.acceptor.close(ignored);
        s.acceptPause.cancel();
    });
    s.loop.stop();
}

}  // namespace gmserver::https
