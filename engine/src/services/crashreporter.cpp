#include "engine/crashreporter.hpp"

#include <ctime>
#include <deque>
#include <fstream>

#include "engine/files.hpp"
#include "engine/runtime.hpp"

namespace engine::crashreporter {
namespace {
constexpr std::size_t kMaxBreadcrumbs = 100;
bool gEnabled = false;
std::string gLogName;
std::deque<std::string> gCrumbs;

std::string oneLine(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

std::string stamp() {
    const std::tm utc = runtime().deviceClock().utcTime();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}
}  // namespace

void init(std::string_view logName) {
    if (!files::isSafeName(logName)) return;
    gLogName = std::string(logName);
    gEnabled = true;
}

bool isEnabled() {
    return gEnabled;
}

void shutdown() {
    gEnabled = false;
    gCrumbs.clear();
}

void breadcrumb(std::string_view text) {
    if (!gEnabled) return;
    char t[32];
    std::snprintf(t, sizeof t, "[%.0f ms] ", runtime().now());
    gCrumbs.push_back(t + oneLine(text));
    while (gCrumbs.size() > kMaxBreadcrumbs) gCrumbs.pop_front();
}

std::vector<std::string> breadcrumbs() {
    return {gCrumbs.begin(), gCrumbs.end()};
}

std::filesystem::path logPath() {
    auto p = files::resolve(gLogName.empty() ? "crashreports.log" : gLogName, files::Directory::Documents);
    return p ? *p : std::filesystem::path();
}

bool report(std::string_view message, std::string_view trace) {
    if (!gEnabled) return false;
    std::ofstream out(logPath(), std::ios::app | std::ios::binary);
    if (!out) return false;
    out << "=== report " << stamp() << "\n" << message << "\n";
    if (!trace.empty()) out << "--- trace\n" << trace << (trace.back() == '\n' ? "" : "\n");
    out << "--- breadcrumbs (" << gCrumbs.size() << ")\n";
    for (const auto& c : gCrumbs) out << "  " << c << "\n";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace engine::crashreporter
