#pragma once
// The data server: HTTPS (see httpsserver.hpp), every path the game asks for under "/gridmere2/php/", and
// the web site's few pages from a folder of its own. The "device" and "hash" headers name a city;
// they authenticate nothing. A city's record and map are written only by a request whose
// "device" names that city.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "httpsserver.hpp"
#include "storage.hpp"

namespace gmserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8443;  // 0: any free port
    std::filesystem::path certFile, keyFile;
    std::filesystem::path siteDir;  // the web site's pages; none served when empty
    std::size_t maxBodyBytes = 16u << 20;
    // How long an idle kept-alive connection stays open.
    int keepAliveSeconds = 5;
    // A connection's TLS handshake and request head must arrive within `headSeconds` (a later
    // request's head within that time of its first byte), a body within `bodySeconds` of its head.
    int headSeconds = 10;
    int bodySeconds = 60;
    // Open connections from one address, and in all; more are closed as they come.
    int connectionsPerAddress = 32;
    int connections = 20000;
    // Per address: `ratePerSecond` requests a second on average, up to `rateBurst` at once.
    double ratePerSecond = 20;
    double rateBurst = 200;
    // The threads that run requests on the storage (open connections need none of their own): a
    // half of them for requests that write (PostgreSQL commits them side by side), the rest for
    // those that only read.
    int workerThreads = 48;
    // The server's clock (Unix seconds); the system clock when not set.
    std::function<std::int64_t()> clock;
};

// A token bucket per remote address.
class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    bool allow(const std::string& address);

  private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    double perSecond_, burst_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

// The "hash" header a request carries beside "device": the identifier's MD5 in lower-case hex.
std::string cityHash(const std::string& device);

class DataServer {
  public:
    DataServer(Storage& storage, ServerOptions options);
    ~DataServer();  // stops serving
    DataServer(const DataServer&) = delete;
    DataServer& operator=(const DataServer&) = delete;

    // Loads the certificate pair and the site, binds the address. False, with the reason, when any
    // of that fails.
    bool bind(std::string& error);
    int port() const { return port_; }
    // Serves until stop(); call after bind().
    void serve();
    // bind() and serve() on a thread of its own; returns once the server answers (bounded wait).
    bool start(std::string& error);
    void stop();

    // Answers one data-server request as the served paths do, without sockets or the per-address
    // limit (the fuzzing harness and its replay test use it).
    struct Answer {
        int status = 0;
        std::string body, contentType;
    };
    Answer answer(const std::string& method, const std::string& target,
                  const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body);

  private:
    // One data-server path: GET or POST, and its handler given the request's body.
    struct PhpRoute {
        bool post = false;
        bool writes = false;  // the request writes to the storage
        std::function<void(const https::Request&, https::Response&)> run;
    };
    void routes();  // fills phpRoutes_
    // What needs no storage, on the event loop: the per-address limit, the time, the site, unknown
    // paths. False when the request goes on to `work`.
    https::Server::Lane front(const https::Request& req, https::Response& res, bool limited);
    void work(const https::Request& req, https::Response& res);
    std::int64_t now() const;

    Storage& storage_;
    ServerOptions options_;
    std::unique_ptr<https::Server> server_;
    RateLimiter limiter_;
    std::map<std::string, PhpRoute> phpRoutes_;  // full path -> route
    std::map<std::string, std::string> site_;    // path -> content
    std::thread thread_;
    int port_ = 0;
};

}  // namespace gmserver
