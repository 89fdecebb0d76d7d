#pragma once
// A loopback HTTP server for tests: it listens on a free port of 127.0.0.1, answers with the
// handlers a test registers, and records every request it receives (method, path, query, headers,
// body) before its handler answers, so a test that has its answer can read the record at once.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the raw text after "?", "" when none
    std::string body;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::map<std::string, std::string> params;        // decoded query (and form body) pairs

    bool hasHeader(const std::string& name) const;
    std::string header(const std::string& name) const;  // "" when absent
};

class HttpFixture {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    HttpFixture();
    ~HttpFixture();  // stops the server
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;

    // Binds a free port and serves on a thread; false when it could not start within a few seconds.
    bool start();
    void stop();
    bool running() const;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "") const;

    // Handlers by method ("GET", "POST") and path pattern (a regular expression, as in httplib).
    // Register them before start(). Unhandled paths answer 404 and are still recorded.
    void on(const std::string& method, const std::string& pattern, Handler handler);
    // A fixed answer.
    void reply(const std::string& method, const std::string& pattern, int status, std::string body,
               std::string contentType = "application/json");

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    RecordedRequest lastRequest() const;  // an empty record when none came
    void clearRequests();
    // Waits (bounded) until at least n requests have been recorded.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  private:
    void record(const httplib::Request& req);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace testsupport
