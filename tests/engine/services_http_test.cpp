/*
 * Runs the HTTP client against small servers on the loopback address and checks what each side
 * receives. A request only queues work; its callback runs later, from poll(), on the thread that
 * polls. Most tests therefore start a server, issue requests whose callbacks fill local optionals,
 * pump the client until these are set and then compare. The engine's shared client is the
 * exception, as it is driven by the runtime's steps. Errors, timeouts, cancelling, redirects,
 * downloads, certificates and the client's destruction are covered, often by showing that
 * something does not happen.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/identity.hpp"
#include "engine/runtime.hpp"
#include "services_tempdir.hpp"
#include "support/httpfixture.hpp"

using namespace std::chrono_literals;
namespace http = engine::http;

namespace {

// Polls like the frame loop would until the condition holds (bounded).
template <class Pred>
bool pumpUntil(http::Client& c, Pred done, std::chrono::milliseconds limit = 5s) {
    // The limit is measured on the steady clock, so a change of the system time neither shortens
    // nor extends it.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        c.poll();
        std::this_thread::sleep_for(1ms);
    }
    // Asked once more after the loop, so an answer brought by the last poll still counts when time
    // has run out. False means the limit passed, which callers turn into a failed assertion.
    return done();
}

// Used where nothing should arrive: it has no condition to end it early, so late callbacks get the
// full span to show themselves.
void pumpFor(http::Client& c, std::chrono::milliseconds span) {
    auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        c.poll();
        std::this_thread::sleep_for(1ms);
    }
}

int closedPort() {
    // Finds a port that refuses connections. The address starts zeroed, so the port is 0 and the
    // system picks a free one; getsockname then tells which. The socket never listens, and it is
    // closed before the number is returned.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Goes in as the size of the buffer and comes back as the size of the address.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);  // nothing listens there now
    return ntohs(a.sin_port);
}

}  // namespace

TEST(Http, HeadersQueryAndBodyArriveAsSent) {
    testsupport::HttpFixture server;
    server.on("POST", "/gridmere2/php/set.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Answer", "yes");
        res.set_content("{\"ok\":1}", "application/json");
    });
    server.reply("GET", "/time", 200, "1700000000", "text/plain");
    ASSERT_TRUE(server.start());

    http::Client client;
    http::Request req;
    req.method = http::Method::Post;
    req.url = server.url("/gridmere2/php/set.php?did=abc");
    req.headers = {{"device", "abc"},
                   {"hash", "900150983cd24fb0d6963f7d28e17f72"},
                   {"Content-Type", "application/x-www-form-urlencoded"}};
    req.body = "did=abc&name=Port+Example%3D1&data=" + std::string(200000, 'x');  // large, as a map upload
    // Empty until the callback runs, so it doubles as the sign that the request is finished. It is
    // destroyed before the client declared above it, which relies on a client making no callbacks
    // while it goes; the last test checks that.
    std::optional<http::Response> got;
    client.request(req, [&](const http::Response& r) { got = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->isError) << got->errorMessage;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "{\"ok\":1}");
    // Set as "X-Answer" and found as "x-answer": header names are looked up without regard to
    // case.
    EXPECT_EQ(got->header("x-answer"), "yes");

    auto rec = server.lastRequest();
    EXPECT_EQ(rec.method, "POST");
    EXPECT_EQ(rec.path, "/gridmere2/php/set.php");
    EXPECT_EQ(rec.query, "did=abc");
    EXPECT_EQ(rec.header("device"), "abc");
    EXPECT_EQ(rec.header("hash"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(rec.header("content-type"), "application/x-www-form-urlencoded");
    // With an Expect header the sender would hold back the large body until the server agrees to
    // take it.
    EXPECT_FALSE(rec.hasHeader("expect"));
    // Compared as a bool so that a mismatch prints the two sizes instead of 200000 characters.
    EXPECT_TRUE(rec.body == req.body) << "body of " << rec.body.size() << " bytes, sent " << req.body.size();
    EXPECT_EQ(rec.params["name"], "Port Example=1");  // the fixture decodes forms for later tests

    // A GET carries only what it is given; a 404 is an answer, not an error.
    std::optional<http::Response> time, missing;
    client.get(server.url("/time"), [&](const http::Response& r) { time = r; });
    client.get(server.url("/nothing/here"), [&](const http::Response& r) { missing = r; });
    // Both requests are in flight on one client and may finish in either order.
    ASSERT_TRUE(pumpUntil(client, [&] { return time && missing; }));
    EXPECT_EQ(time->body, "1700000000");
    EXPECT_FALSE(missing->isError);
    EXPECT_EQ(missing->status, 404);
    // One POST and two GETs; the request that got the 404 counts as well.
    EXPECT_EQ(server.requestCount(), 3u);
    for (const auto& r : server.requests())
        if (r.path == "/time") {
            // The headers given to the POST must not stick to later requests of the same client.
            EXPECT_FALSE(r.hasHeader("device"));
        }
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(Http, TimeoutAndRefusedConnectionAreErrors) {
    testsupport::HttpFixture server;
    server.on("GET", "/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(600ms);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    http::Client client;

    std::optional<http::Response> slow, refused;
    http::Request req;
    req.url = server.url("/slow");
    // Well below the 600 ms the handler sleeps, so the client gives up long before the answer is
    // ready.
    req.timeout = 150ms;
    client.request(req, [&](const http::Response& r) { slow = r; });
    client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/",
               [&](const http::Response& r) { refused = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return slow && refused; }));
    EXPECT_TRUE(slow->isError);
    // Status 0 stands for no answer at all, unlike the 404 above, which is an answer with isError
    // unset.
    EXPECT_EQ(slow->status, 0);
    EXPECT_TRUE(slow->body.empty());
    EXPECT_NE(slow->errorMessage.find("timed out"), std::string::npos) << slow->errorMessage;
    EXPECT_TRUE(refused->isError);
    EXPECT_FALSE(refused->errorMessage.empty());

    // Addresses that are not http(s), and headers that would smuggle in lines, are refused.
    std::optional<http::Response> file, smuggled;
    client.get("file:///etc/passwd", [&](const http::Response& r) { file = r; });
    http::Request bad;
    bad.url = server.url("/slow");
    // Sent as it is, the value would end the "device" line and add "X-Evil: 1" as a header of its
    // own. The address is a valid one, so that the header is the reason for the refusal.
    bad.headers = {{"device", "abc\r\nX-Evil: 1"}};
    client.request(bad, [&](const http::Response& r) { smuggled = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return file && smuggled; }));
    EXPECT_TRUE(file->isError);
    EXPECT_TRUE(file->body.empty());
    EXPECT_TRUE(smuggled->isError);

    // An answer larger than the request allows is cut off and reported, not kept.
    server.stop();
    testsupport::HttpFixture big;
    big.reply("GET", "/big", 200, std::string(300000, 'x'), "text/plain");
    ASSERT_TRUE(big.start());
    std::optional<http::Response> tooBig;
    http::Request large;
    large.url = big.url("/big");
    // The answer has 300000 bytes, three times this limit. The caller gets an error with an empty
    // body, not the first 100000 bytes.
    large.maxBytes = 100000;
    client.request(large, [&](const http::Response& r) { tooBig = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return tooBig.has_value(); }));
    EXPECT_TRUE(tooBig->isError);
    EXPECT_EQ(tooBig->errorMessage, "answer too large");
    EXPECT_TRUE(tooBig->body.empty());
}

// A redirect to a plain-http address is never followed, so its host never sees the request's
// headers; without following, the redirect itself is the answer.
TEST(Http, RedirectsLeadOnlyToHttps) {
    testsupport::HttpFixture target;
    target.reply("GET", "/elsewhere", 200, "{}");
    ASSERT_TRUE(target.start());
    testsupport::HttpFixture server;
    const std::string plain = target.url("/elsewhere");
    // The address is captured by value, so the handler does not depend on the local string when it
    // runs on the server's side.
    server.on("GET", "/moved", [plain](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", plain);
    });
    ASSERT_TRUE(server.start());

    http::Client client;
    // The same redirect is met twice: when following, the plain-http target makes the request an
    // error; when not, the 302 comes back as an ordinary answer.
    for (bool follow : {true, false}) {
        http::Request req;
        req.url = server.url("/moved");
        req.headers = {{"device", "abc"}, {"hash", "900150983cd24fb0d6963f7d28e17f72"}};
        req.followRedirects = follow;
        std::optional<http::Response> got;
        client.request(req, [&](const http::Response& r) { got = r; });
        ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
        if (follow) {
            EXPECT_TRUE(got->isError) << follow;
        } else {
            EXPECT_FALSE(got->isError) << got->errorMessage;
            EXPECT_EQ(got->status, 302);
        }
    }
    // Gives a request that was wrongly sent on to the target time to arrive before the counts are
    // read. The server itself has one request for each pass of the loop.
    pumpFor(client, 100ms);
    EXPECT_EQ(target.requestCount(), 0u);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST(Http, CancelledRequestNeverCallsBack) {
    testsupport::HttpFixture server;
    server.on("GET", "/wait", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(100ms);
        res.set_content("done", "text/plain");
    });
    ASSERT_TRUE(server.start());
    http::Client client;

    int calls = 0;
    http::Handle h = client.get(server.url("/wait"), [&](const http::Response&) { ++calls; });
    // The two callbacks add different amounts, so the total tells who called: 10 is the kept
    // request alone, 11 would be both, and 20 the kept one twice.
    http::Handle kept = client.get(server.url("/wait"), [&](const http::Response&) { calls += 10; });
    EXPECT_NE(h, 0u);
    EXPECT_NE(h, kept);
    client.poll();
    EXPECT_TRUE(client.cancel(h));
    // The handle is already spent, so a second cancel reports that there was nothing to stop.
    EXPECT_FALSE(client.cancel(h));
    ASSERT_TRUE(pumpUntil(client, [&] { return calls != 0; }));
    // The kept answer ends the wait above; a late one for the cancelled request would turn up
    // during this span.
    pumpFor(client, 150ms);
    EXPECT_EQ(calls, 10);

    // A request cancelled by the callback of another that finished in the same poll stays silent.
    http::setForcedOffline(true);
    int second = 0;
    // Captured by reference because the second handle does not exist yet when the first callback
    // is written. It is set by the time it is read, since callbacks run only from poll().
    http::Handle b = 0;
    client.get(server.url("/wait"), [&](const http::Response&) { client.cancel(b); });
    b = client.get(server.url("/wait"), [&](const http::Response&) { ++second; });
    // Both requests were made while offline and already have their failure waiting, so lifting the
    // state does not send them. That makes both answers due in the same poll without any timing.
    http::setForcedOffline(false);
    pumpFor(client, 20ms);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(Http, AnAbortedRequestAnswersOnceAsAFailureAtTheNextPoll) {
    testsupport::HttpFixture server;
    server.on("GET", "/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(300ms);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    http::Client client;
    std::vector<http::Response> answers;
    http::Handle h = client.get(server.url("/slow"), [&](const http::Response& r) { answers.push_back(r); });
    client.poll();
    // Unlike cancel, which silences a request, abort still owes its callback one answer, and that
    // comes as an error.
    EXPECT_TRUE(client.abort(h));
    EXPECT_TRUE(answers.empty());  // never from inside the call
    client.poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].isError);
    EXPECT_EQ(answers[0].errorMessage, "cancelled");
    EXPECT_TRUE(answers[0].body.empty());
    EXPECT_FALSE(client.abort(h));
    // Longer than the 300 ms the handler sleeps, so the server's answer falls within the span.
    pumpFor(client, 400ms);  // the late answer of the server goes nowhere
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(Http, ForcedOfflineSendsNothing) {
    testsupport::HttpFixture server;
    server.reply("GET", "/x", 200, "[]");
    ASSERT_TRUE(server.start());
    http::Client client;
    EXPECT_TRUE(http::isOnline());
    http::setForcedOffline(true);
    EXPECT_FALSE(http::isOnline());
    bool calledInside = false;
    std::optional<http::Response> got;
    client.get(server.url("/x"), [&](const http::Response& r) { got = r; });
    // Noted before the first poll, to tell an answer given inside get() from one delivered later.
    calledInside = got.has_value();
    // The forced state holds for the whole process, so it is lifted before anything can end the
    // test early. The request still fails as "offline", because the state counted when it was
    // made.
    http::setForcedOffline(false);
    EXPECT_FALSE(calledInside);  // answers only ever come from poll()
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->isError);
    EXPECT_EQ(got->errorMessage, "offline");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(Http, DownloadGoesToTheTemporaryDirectory) {
    servicestest::ScratchDirs dirs;
    testsupport::HttpFixture server;
    // A byte outside ASCII throughout, so any treatment of the download as text would show in the
    // comparison.
    std::string picture(50000, '\x89');
    server.reply("GET", "/pics/game.png", 200, picture, "image/png");
    ASSERT_TRUE(server.start());
    http::Client client;

    std::optional<http::Response> ok, missing, outside;
    http::Request req;
    req.url = server.url("/pics/game.png");
    req.downloadTo = "game.png";
    client.request(req, [&](const http::Response& r) { ok = r; });
    // One request object serves all three calls and is changed while earlier ones are pending.
    // This works because the client keeps what the object held at the time of the call.
    req.url = server.url("/pics/none.png");
    req.downloadTo = "none.png";
    client.request(req, [&](const http::Response& r) { missing = r; });
    // The address stays that of the missing picture; here the file name is what gets the request
    // refused.
    req.downloadTo = "../escape.png";
    client.request(req, [&](const http::Response& r) { outside = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return ok && missing && outside; }));

    ASSERT_TRUE(ok->file);
    EXPECT_EQ(*ok->file, engine::files::directory(engine::files::Directory::Temporary) / "game.png");
    EXPECT_TRUE(ok->body.empty());
    EXPECT_EQ(*engine::files::read("game.png", engine::files::Directory::Temporary), picture);
    EXPECT_EQ(missing->status, 404);
    // An error page is not saved as the picture: the 404 is reported, but no file is made.
    EXPECT_FALSE(missing->file);
    EXPECT_TRUE(outside->isError);
    // The full listing also rules out leftovers such as a partial file or "none.png".
    EXPECT_EQ(engine::files::list("", engine::files::Directory::Temporary),
              (std::vector<std::string>{"game.png"}));
}

TEST(Http, EngineClientAnswersOnTheFrameLoop) {
    testsupport::HttpFixture server;
    server.reply("GET", "/gridmere2/php/gettime.php", 200, "1700000000", "text/plain");
    ASSERT_TRUE(server.start());
    engine::runtime().reset();  // clears frame tasks: the next request must hook itself in again
    std::optional<http::Response> got;
    http::Request req;
    req.url = server.url("/gridmere2/php/gettime.php");
    // The test never polls this shared client itself; the runtime's steps have to do it.
    http::client().request(req, [&](const http::Response& r) { got = r; });
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < end) {
        engine::runtime().step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "1700000000");
    engine::runtime().reset();
}

TEST(Http, ARequestInFlightAcrossARuntimeResetStillAnswers) {
    // The engine client is polled by an engine task, which a reset (the game's state going, as
    // between tests) leaves in place: no request has to come after the reset to hook it in again.
    testsupport::HttpFixture server;
    server.reply("GET", "/slow", 200, "late", "text/plain");
    ASSERT_TRUE(server.start());
    engine::AppIdentity id;
    id.userAgent = "TestApp/1";
    engine::setAppIdentity(id);
    std::optional<http::Response> got;
    http::Request req;
    req.url = server.url("/slow");
    http::client().request(req, [&](const http::Response& r) { got = r; });
    // No step lies between the request and the reset, so the answer can only be delivered by
    // polling that outlives the reset.
    engine::runtime().reset();
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < end) {
        engine::runtime().step();
        std::this_thread::sleep_for(1ms);
    }
    // Put back before the assertion, which returns on failure and would leave the identity set for
    // later tests.
    engine::setAppIdentity({});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "late");
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().header("user-agent"), "TestApp/1");  // the app's, not the engine's
    engine::runtime().reset();
}

TEST(Http, HttpsRefusesACertificateItCannotVerify) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl tool not installed";
    servicestest::ScratchDirs dirs;
    auto cert = dirs.root() / "cert.pem", key = dirs.root() / "key.pem";
    // -nodes leaves the key without a pass phrase and -subj answers the certificate's questions,
    // so the tool never stops to ask for input.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                       key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // Binding happens on this thread so that the port is known before the serving thread starts.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    // Waits up to 500 times 10 ms, about 5 seconds, for the server to come up.
    for (int i = 0; i < 500 && !tls.is_running(); ++i) std::this_thread::sleep_for(10ms);

    http::Client client;
    std::optional<http::Response> got;
    client.get("https://127.0.0.1:" + std::to_string(port) + "/", [&](const http::Response& r) { got = r; });
    // Kept in a variable instead of asserted here: an assertion that returned now would destroy a
    // thread still to be joined, which ends the whole program.
    bool answered = pumpUntil(client, [&] { return got.has_value(); });
    // Has to come before the join, because the serving thread returns only once the server stops.
    tls.stop();
    serving.join();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(got->isError);  // a self-signed certificate is not trusted
    EXPECT_TRUE(got->body.empty());
    EXPECT_FALSE(got->errorMessage.empty());
}

// A client that goes while its transfers are under way ends them with it: its thread is gone, no
// callback comes, and a download it had begun leaves no partial file behind.
TEST(Http, AClientGoneWithTransfersUnderWayLeavesNothingBehind) {
    servicestest::ScratchDirs dirs;
    testsupport::HttpFixture server;
    server.on("GET", "/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(300ms);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    // Linux lists each thread of the process under /proc/self/task, with its name in "comm". A
    // thread that ends during the walk just fails to read and adds 0.
    auto threads = [] {  // the clients' threads, by name
        int n = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            n += std::getline(comm, name) && name == "http";
        }
        return n;
    };
    // A baseline and not zero, since the engine's shared client may already have a thread from an
    // earlier test.
    const auto before = threads();
    // Declared outside the block, so the callbacks' target outlives the client.
    int calls = 0;
    {
        http::Client client;
        http::Request req;
        req.url = server.url("/slow");
        req.downloadTo = "map.bin";
        client.request(req, [&](const http::Response&) { ++calls; });
        client.get(server.url("/slow"), [&](const http::Response&) { ++calls; });
        // The partial file shows that the download has begun, while the handler's 300 ms sleep
        // keeps the answer back. The client is therefore destroyed in the middle of its transfers.
        ASSERT_TRUE(pumpUntil(client, [] {
            return engine::files::exists("map.bin.part", engine::files::Directory::Temporary);
        }));
        EXPECT_GT(threads(), before);
    }
    // Checked straight after the block without waiting, so the client's destructor has to see its
    // thread end before it returns.
    EXPECT_EQ(threads(), before);
    EXPECT_EQ(calls, 0);
    // Neither "map.bin" nor "map.bin.part" may remain.
    EXPECT_EQ(engine::files::list("", engine::files::Directory::Temporary), std::vector<std::string>{});
}
