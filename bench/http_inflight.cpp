// How long one frame's poll of the HTTP client takes with 100 requests in flight. The target: a
// frame is never delayed by more than 1 ms. A small loopback server answers each request a while
// after it arrives (never, within the run, or 100 to 500 ms later); finished requests are replaced
// at once, so 100 stay in flight throughout. The counters give the median, 99th percentile and
// worst poll; worst values also catch the scheduler's pauses on a busy machine. The same figures in
// the polling thread's CPU time ("cpu_" counters) tell the client's own work from those pauses, and
// "preempted_polls" / "waited_polls" count the polls during which the thread was switched out by
// the scheduler or waited for something. The network work itself runs on the client's own thread:
// what a poll measures is the frame thread's share.
//
// Every repetition has a server of its own, which closes its connections when the repetition ends:
// connections left open from earlier repetitions would make the process grow its descriptor table
// (past 256, then 512), and socket() blocks while the kernel does that, so the worst poll would
// measure the kernel rather than the client. Each repetition reports its own worst poll, where it
// came, and the worst after the start-up polls.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cputime.hpp"
#include "engine/http.hpp"

namespace {

// One thread, poll(2) over every connection: reads a request, answers it a while later and
// closes the connection. A single thread keeps the server from competing with the client for cores.
class SlowServer {
  public:
    // Answers come `minMs` to `maxMs` after the request (spread evenly by a counter).
    SlowServer(int minMs, int maxMs) : minMs_(minMs), maxMs_(maxMs) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 512);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { loop(); });
    }
    ~SlowServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    struct Conn {
        int fd;
        std::string in;
        std::chrono::steady_clock::time_point answerAt{};
        bool ready = false;
    };
    void loop() {
        std::vector<Conn> conns;
        const char* out = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        while (!stop_) {
            std::vector<pollfd> fds{{fd_, POLLIN, 0}};
            for (auto& c : conns) fds.push_back({c.fd, static_cast<short>(c.ready ? 0 : POLLIN), 0});
            ::poll(fds.data(), fds.size(), 2);
            if (fds[0].revents & POLLIN) {
                for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
                    conns.push_back({c, {}});
            }
            auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < conns.size(); ++i) {
                Conn& c = conns[i];
                if (!c.ready && (fds.size() > i + 1) && (fds[i + 1].revents & (POLLIN | POLLHUP))) {
                    char buf[4096];
                    ssize_t n = ::read(c.fd, buf, sizeof buf);
                    if (n > 0) c.in.append(buf, static_cast<size_t>(n));
                    if (c.in.find("\r\n\r\n") != std::string::npos) {
                        c.ready = true;
                        int spread =
                            maxMs_ > minMs_ ? static_cast<int>((served_++ * 37) % (maxMs_ - minMs_ + 1)) : 0;
                        c.answerAt = now + std::chrono::milliseconds(minMs_ + spread);
                    }
                }
            }
            for (size_t i = 0; i < conns.size();) {
                if (conns[i].ready && now >= conns[i].answerAt) {
                    ssize_t w = ::write(conns[i].fd, out, std::char_traits<char>::length(out));
                    (void)w;
                    ::close(conns[i].fd);
                    conns[i] = conns.back();
                    conns.pop_back();
                } else {
                    ++i;
                }
            }
        }
        for (auto& c : conns) ::close(c.fd);
    }
    int minMs_, maxMs_;
    long served_ = 0;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Polls like a frame loop (a poll, then the rest of the frame) while 100 requests stay in flight;
// every finished request is replaced at once from its callback.
void pollWhile100InFlight(benchmark::State& state, SlowServer& server) {
    engine::http::Client client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/x";
    long completed = 0;
    std::function<void(const engine::http::Response&)> again;
    again = [&](const engine::http::Response&) {
        ++completed;
        client.get(url, again);
    };
    for (int i = 0; i < 100; ++i) client.get(url, again);
    std::vector<double> times, cpuTimes;
    long preempted = 0, waited = 0;
    for (auto _ : state) {
        rusage r0{}, r1{};
        getrusage(RUSAGE_THREAD, &r0);
        const double c0 = benchclock::cpuMs();
        auto t0 = std::chrono::steady_clock::now();
        client.poll();
        auto t1 = std::chrono::steady_clock::now();
        cpuTimes.push_back((benchclock::cpuMs() - c0) * 1000);
        getrusage(RUSAGE_THREAD, &r1);
        preempted += r1.ru_nivcsw > r0.ru_nivcsw;
        waited += r1.ru_nvcsw > r0.ru_nvcsw;
        double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        std::this_thread::sleep_for(std::chrono::microseconds(500));  // the rest of a frame
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // The first poll hands the first 100 requests over and starts the client's thread.
    state.counters["first_poll_us"] = times.empty() ? 0 : times.front();
    state.counters["p50_poll_us"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["p99_poll_us"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    state.counters["worst_poll_us"] = sorted.empty() ? 0 : sorted.back();
    const auto worst = std::max_element(times.begin(), times.end());
    state.counters["worst_poll_at"] = worst == times.end() ? 0 : static_cast<double>(worst - times.begin());
    // After that first poll.
    constexpr std::size_t startPolls = 1;
    state.counters["worst_after_start_us"] =
        times.size() > startPolls ? *std::max_element(times.begin() + startPolls, times.end()) : 0;
    state.counters["polls_over_1ms"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double us) { return us > 1000; }));
    std::sort(cpuTimes.begin(), cpuTimes.end());
    state.counters["cpu_p99_poll_us"] = cpuTimes.empty() ? 0 : cpuTimes[cpuTimes.size() * 99 / 100];
    state.counters["cpu_worst_poll_us"] = cpuTimes.empty() ? 0 : cpuTimes.back();
    state.counters["preempted_polls"] = static_cast<double>(preempted);
    state.counters["waited_polls"] = static_cast<double>(waited);
    state.counters["completed"] = static_cast<double>(completed);
    state.counters["in_flight"] = static_cast<double>(client.pendingCount());
}

// 100 requests waiting for a slow server: the steady cost of having them in flight.
void BM_Poll100Waiting(benchmark::State& state) {
    SlowServer server(60000, 60000);
    pollWhile100InFlight(state, server);
}
BENCHMARK(BM_Poll100Waiting)
    ->Iterations(3000)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 100 in flight with answers spread over 100 to 500 ms, each replaced by a new request.
void BM_Poll100Churning(benchmark::State& state) {
    SlowServer server(100, 500);
    pollWhile100InFlight(state, server);
}
BENCHMARK(BM_Poll100Churning)
    ->Iterations(4000)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
