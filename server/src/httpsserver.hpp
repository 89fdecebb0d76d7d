#pragma once
// The data server's HTTP layer: HTTPS/1.1 with kept-alive connections on Boost.Beast. A few
// event-loop threads carry every connection, so an open connection costs memory and no thread; the
// storage's work runs on a pool of request threads of its own. What one connection and one address
// may hold is bounded: the TLS handshake and a request's head must arrive in time, a body too, an
// idle kept-alive connection is closed, and one address holds at most so many connections.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gmserver::https {

struct Request {
    std::string method;
    std::string target;  // as sent: the path and the query
    std::string path;    // the target before "?", percent-decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // decoded when it came gzip- or deflate-encoded
    std::string remoteAddr;
    // The first header of that name (names compare without case); "" when there is none.
    std::string header(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string body, contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    void setContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
    std::string header(std::string_view name) const;
};

struct Limits {
    std::size_t maxBodyBytes = 16u << 20;  // a larger declared body is refused (413) before it is read
    std::size_t maxHeadBytes = 16u << 10;
    // From the accepted connection to the end of the first request's head (TLS handshake included),
    // and from a later request's first byte to the end of its head.
    std::chrono::milliseconds headTimeout{10000};
    // From the end of a head to the end of its body.
    std::chrono::milliseconds bodyTimeout{60000};
    // A kept-alive connection with no new request for this long is closed.
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds writeTimeout{30000};
    int connectionsPerAddress = 32;  // further connections from that address are closed at once
    int connections = 20000;         // in all
    int loopThreads = 0;             // 0: one per core, at most 8
    // The threads that run `work`: those of requests that write and of those that only read, apart,
    // so that reads do not queue behind writes waiting for the database's one writer.
    int writeThreads = 8;
    int readThreads = 24;
};

class Server {
  public:
    // `front` runs on an event-loop thread and answers what needs no storage (Answered); the rest
    // goes to `work` on a request thread of the lane it names.
    enum class Lane { Answered, Read, Write };
    using Front = std::function<Lane(const Request&, Response&)>;
    using Work = std::function<void(const Request&, Response&)>;
    Server(Limits limits, Front front, Work work);
    ~Server();  // stops serving
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the certificate pair and binds the address (port 0: any free port). False, with the
    // reason, when either fails.
    bool bind(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
              const std::string& host, int port, std::string& error);
    int port() const;
    // Serves until stop() (from any thread); call after bind().
    void serve();
    bool running() const;
    void stop();

    struct State;  // the event loop, the connections' counts and the request threads

  private:
    std::unique_ptr<State> state_;
};

}  // namespace gmserver::https
