// Clients that hold the data server's connections rather than use them: connections that trickle a
// request's head byte by byte, that never start TLS, that stay idle after an answer, and heads that
// declare a body far above the cap. One address is bounded in what it holds, and every other client
// is answered meanwhile. Nothing here is timed: each wait is a generous bound on an outcome.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "httpsserver.hpp"
#include "server_fixture.hpp"
#include "server_process.hpp"
#include "tlspair.hpp"

using namespace servertest;

namespace {

using Clock = std::chrono::steady_clock;

// One connection made by hand from a chosen loopback address, with TLS or without.
class RawConnection {
  public:
    RawConnection() = default;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) ::close(fd_);
    }

    bool open(const char* source, int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        const timeval wait{30, 0};  // no call here blocks longer
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        return fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
               ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    bool handshake(SSL_CTX* tls) {
        ssl_ = SSL_new(tls);
        SSL_set_fd(ssl_, fd_);
        return SSL_connect(ssl_) == 1;
    }
    bool send(const std::string& bytes) {
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
               static_cast<int>(bytes.size());
    }
    // What the server sends until it closes or `within` passes.
    std::string receive(std::chrono::seconds within) {
        std::string got;
        const auto end = Clock::now() + within;
        while (Clock::now() < end) {
            if (!readable(200)) continue;
            char buf[4096];
            const int n =
                ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
            if (got.find("\r\n\r\n") != std::string::npos) break;
        }
        return got;
    }
    // Whether the server has closed the connection (it became readable and read as its end);
    // waits at most `ms`.
    bool closedByServer(int ms) {
        if (closed_) return true;
        if (!readable(ms)) return false;
        char buf[256];
        const int n =
            ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
        closed_ = n <= 0;
        return closed_;
    }

  private:
    bool readable(int ms) {
        if (ssl_ && SSL_pending(ssl_) > 0) return true;
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool closed_ = false;
};

struct TlsClient {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());  // the test trusts its own loopback server
    ~TlsClient() { SSL_CTX_free(ctx); }
};

// Waits, at most `bound`, until every connection of the list is closed by the server.
bool allClosedWithin(std::vector<std::unique_ptr<RawConnection>>& list, std::chrono::seconds bound) {
    const auto end = Clock::now() + bound;
    for (auto& c : list)
        while (!c->closedByServer(200))
            if (Clock::now() > end) return false;
    return true;
}

std::string gzipped(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

// The program with four request threads and six connections an address. From 127.0.0.2: six
// connections trickling a head (one byte at a time, never finished) or idle after an answer, and
// more beside them, raw or TLS. The cap closes the extra ones at once, the head and idle limits
// close the held ones, and a player on 127.0.0.1 gets every answer all the while.
TEST_F(ServerTest, ConnectionsThatHoldTheServerAreBoundedAndOthersAreAnswered) {
    ::signal(SIGPIPE, SIG_IGN);
    std::filesystem::create_directories(dir / "program");
    ServerProcess program;
    std::string error;
    const int port =
        program.start(testStorageSetting(dir / "program"), loopback.certFile, loopback.keyFile, error,
                      {"--threads", "4", "--per-address", "6", "--head-timeout", "5", "--keep-alive", "5"});
    ASSERT_GT(port, 0) << error;
    TlsClient tls;

    // Twelve connections at once from one address: six are taken, the rest closed as they come.
    std::vector<std::unique_ptr<RawConnection>> held, extra;
    for (int i = 0; i < 12; ++i) {
        auto c = std::make_unique<RawConnection>();
        ASSERT_TRUE(c->open("127.0.0.2", port));
        (i < 6 ? held : extra).push_back(std::move(c));
    }
    int shaken = 0;
    for (auto& c : held) shaken += c->handshake(tls.ctx);
    EXPECT_EQ(shaken, 6);
    for (auto& c : extra) EXPECT_FALSE(c->handshake(tls.ctx));

    // Two of the held ones ask once and then stay idle; four trickle a head that never ends.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(held[i]->send("GET /gridmere2/php/gettime.php HTTP/1.1\r\nHost: a\r\n\r\n"));
        EXPECT_EQ(held[i]->receive(std::chrono::seconds(30)).rfind("HTTP/1.1 200", 0), 0u);
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        const std::string head = "GET /gridmere2/php/gettime.php HTTP/1.1\r\nHost: a\r\nX-Pad: ";
        for (std::size_t at = 0; trickling; ++at) {
            for (int i = 2; i < 6; ++i) held[i]->send(std::string(1, at < head.size() ? head[at] : 'x'));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    // Raw TCP connections that never start TLS, beside them: closed as well.
    std::vector<std::unique_ptr<RawConnection>> raw;
    for (int i = 0; i < 4; ++i) {
        raw.push_back(std::make_unique<RawConnection>());
        ASSERT_TRUE(raw.back()->open("127.0.0.2", port));
    }

    httplib::SSLClient player("127.0.0.1", port);
    player.set_ca_cert_path(loopback.certFile.c_str());
    player.enable_server_certificate_verification(true);
    player.set_connection_timeout(std::chrono::seconds(30));
    player.set_read_timeout(std::chrono::seconds(30));
    int answered = 0;
    for (int i = 0; i < 4; ++i) {
        auto res = player.Get("/gridmere2/php/gettime.php");
        answered += res && res->status == 200;
    }
    EXPECT_EQ(answered, 4);

    EXPECT_TRUE(allClosedWithin(raw, std::chrono::seconds(60)));
    EXPECT_TRUE(allClosedWithin(held, std::chrono::seconds(60)));  // idle and trickling alike
    trickling = false;
    trickler.join();
    // Their address is free again.
    RawConnection again;
    ASSERT_TRUE(again.open("127.0.0.2", port));
    EXPECT_TRUE(again.handshake(tls.ctx));
    EXPECT_EQ(program.stop(), 0);
}

// A body above the cap is refused as soon as its head says so, or as soon as it passes the cap,
// however slowly the rest would come (the server here would wait ten minutes for a body).
TEST_F(ServerTest, ABodyAboveTheCapIsRefusedWithoutWaitingForIt) {
    ::signal(SIGPIPE, SIG_IGN);
    gmserver::ServerOptions o = options();
    o.headSeconds = 600;
    o.bodySeconds = 600;
    startDataServer(o);
    const std::string head = "POST /gridmere2/php/set.php HTTP/1.1\r\nHost: a\r\ndevice: city-1\r\nhash: " +
                             gmserver::cityHash("city-1") +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const std::string bomb = gzipped("did=city-1&pad=" + std::string(64u << 20, 'x'));
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"a length of 10^12, 5 bytes sent", head + "Content-Length: 1000000000000\r\n\r\nhello", "413"},
        {"a chunk declared past the cap, 5 bytes sent",
         head + "Transfer-Encoding: chunked\r\n\r\n700000\r\nhello", "413"},
        {"a gzip body that unpacks past the cap",
         head + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n" +
             bomb,
         "413"},
        {"an encoding the server does not read",
         head + "Content-Encoding: br\r\nContent-Length: 3\r\n\r\nabc", "415"},
    };
    TlsClient tls;
    for (const Case& c : cases) {
        RawConnection conn;
        ASSERT_TRUE(conn.open("127.0.0.1", loopback.port())) << c.what;
        ASSERT_TRUE(conn.handshake(tls.ctx)) << c.what;
        conn.send(c.request);
        EXPECT_EQ(conn.receive(std::chrono::seconds(60)).substr(0, 12), std::string("HTTP/1.1 ") + c.status)
            << c.what;
    }
    EXPECT_FALSE(storage->cityExists("city-1"));
}

// Large bodies past what the server holds at once wait their turn, and are read once a held one is
// answered; a small body is read at once meanwhile rather than behind them.
TEST(HttpsBodies, LargeBodiesWaitTheirTurnAndASmallOneIsAnsweredMeanwhile) {
    ::signal(SIGPIPE, SIG_IGN);
    const auto dir = std::filesystem::temp_directory_path() / ("gm2-bodies-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(gmserver::makeSelfSignedPair(dir / "cert.pem", dir / "key.pem", error)) << error;
    std::mutex m;
    std::condition_variable cv;
    int entered = 0;
    bool released = false;
    gmserver::https::Limits limits;
    limits.readThreads = 1;  // two large bodies held at once: one per lane
    limits.writeThreads = 1;
    using Lane = gmserver::https::Server::Lane;
    gmserver::https::Server server(
        limits,
        [](const gmserver::https::Request& req, gmserver::https::Response& res) {
            if (req.path == "/small") {
                res.setContent("small", "text/plain");
                return Lane::Answered;
            }
            return req.path == "/write" ? Lane::Write : Lane::Read;
        },
        [&](const gmserver::https::Request&, gmserver::https::Response& res) {
            std::unique_lock lock(m);
            ++entered;
            cv.notify_all();
            cv.wait(lock, [&] { return released; });
            res.setContent("large", "text/plain");
        });
    ASSERT_TRUE(server.bind(dir / "cert.pem", dir / "key.pem", "127.0.0.1", 0, error)) << error;
    std::thread serving([&] { server.serve(); });
    auto post = [](const char* path, std::size_t bytes) {
        return std::string("POST ") + path +
               " HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n" +
               std::string(bytes, 'x');
    };
    TlsClient tls;
    std::vector<std::unique_ptr<RawConnection>> large;
    for (const char* path : {"/read", "/write", "/read"}) {
        large.push_back(std::make_unique<RawConnection>());
        ASSERT_TRUE(large.back()->open("127.0.0.1", server.port()));
        ASSERT_TRUE(large.back()->handshake(tls.ctx));
        ASSERT_TRUE(large.back()->send(post(path, 200000)));
        if (large.size() == 2) {
            // Both lanes are at work on a large body: the server holds all it may.
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return entered == 2; }));
        }
    }
    RawConnection small;
    ASSERT_TRUE(small.open("127.0.0.1", server.port()));
    ASSERT_TRUE(small.handshake(tls.ctx));
    ASSERT_TRUE(small.send(post("/small", 300)));
    EXPECT_EQ(small.receive(std::chrono::seconds(60)).substr(0, 12), "HTTP/1.1 200");
    {
        std::lock_guard lock(m);
        EXPECT_EQ(entered, 2);  // the third large body still waits
        released = true;
    }
    cv.notify_all();
    for (auto& c : large) EXPECT_EQ(c->receive(std::chrono::seconds(60)).substr(0, 12), "HTTP/1.1 200");
    server.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}
