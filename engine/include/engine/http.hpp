#pragma once
// Asynchronous HTTP requests answered as events on the engine loop. Each client runs its transfers
// (connections, TLS, time-outs) on a thread of its own; `poll()` hands that thread the requests
// made since the last poll and takes the answers it has finished, and never waits for the network.
// Every finished request's callback is called from `poll()` (once a frame, from the runtime) on the
// polling thread, never from inside `request()`. A cancelled request never calls back; an aborted
// one answers as a failure. HTTPS certificates are always verified.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"

namespace engine::http {

enum class Method { Get, Post };

struct Request {
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // sent with POST
    std::chrono::milliseconds timeout{0};                      // 0: the default time-out
    // When set, the answer body is written to this file name in the temporary directory instead of
    // being kept in `Response::body`.
    std::optional<std::string> downloadTo;
    // A larger answer is cut off and reported as an error ("answer too large").
    std::size_t maxBytes = 64u << 20;
    // Redirects are followed (to https addresses only) unless this is false.
    bool followRedirects = true;
};

struct Response {
    bool isError = false;  // no answer: refused, time-out, bad address, offline, certificate...
    int status = 0;        // HTTP status when an answer came (a 404 is an answer, not an error)
    std::string body;
    std::string errorMessage;                                  // set when isError
    std::vector<std::pair<std::string, std::string>> headers;  // answer headers, names in lower case
    std::optional<std::filesystem::path> file;                 // the downloaded file (2xx answers only)
    std::string header(std::string_view name) const;           // "" when absent; case-insensitive
};

using Handle = std::uint64_t;  // 0 is never a valid handle
using Callback = std::function<void(const Response&)>;

// Used when a request gives no time-out.
inline constexpr std::chrono::milliseconds kDefaultTimeout{30000};

class Client {
  public:
    Client();                           // a client that the caller polls
    explicit Client(Runtime& runtime);  // a client that `runtime` polls every frame (an engine task)
    ~Client();  // cancels what is still pending, without callbacks, and ends the client's thread
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts a request; the callback comes from a later poll(). Never blocks.
    Handle request(Request request, Callback callback);
    Handle get(std::string url, Callback callback);
    Handle post(std::string url, std::string body, Callback callback);

    // Stops a pending request; its callback is never called. False when the handle is not pending.
    bool cancel(Handle handle);
    void cancelAll();
    // Stops a pending request and answers it at the next poll as an error with `message`, so that
    // whoever waits for it hears that it ended. A request whose answer is already in keeps it.
    // False when the handle is not pending.
    bool abort(Handle handle, std::string message = "cancelled");

    // Advances the transfers and calls the callbacks of the finished ones.
    void poll();

    bool isPending(Handle handle) const;
    std::size_t pendingCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    EngineTask pollTask_;  // after impl_: removed before the transfers go
};

// The engine's client, polled once a frame by the process's runtime (engine::runtime()) as an
// engine task, which a runtime reset leaves in place.
Client& client();
// The same as client().request(...) and client().cancel(...).
Handle request(Request request, Callback callback);
bool cancel(Handle handle);

// Network status: online unless forced offline. While forced offline a new request is not sent:
// it comes back at the next poll as an error with the message "offline".
bool isOnline();
void setForcedOffline(bool offline);

// A PEM file of certificates trusted as authorities for HTTPS, in place of the system's bundle
// (a data server's own certificate for local play); "" for the system's bundle. Certificates are
// verified either way.
void setTrustedCaFile(std::string path);
const std::string& trustedCaFile();

}  // namespace engine::http
