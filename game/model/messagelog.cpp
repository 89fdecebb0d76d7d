// The run state's message log: what the city's messages said, and when.
#include <cctype>
#include <ctime>

#include "engine/clock.hpp"
#include "engine/runtime.hpp"
#include "model/runstate.hpp"

namespace gridmere {

void RunState::logMessage(const std::optional<std::string>& text) {
    const std::string message = text.value_or("");
    // An absent text counts as empty; a text with three dots anywhere is skipped too.
    if (message.empty() || message.find("...") != std::string::npos) return;
    // Keeps the newest 149, so the entry added below makes 150 at most.
    if (messageLog.size() >= 150) messageLog.erase(messageLog.begin(), messageLog.end() - 149);
    const std::tm local = engine::DeviceClock::localTime(engine::deviceUnixTime());
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%I:%M:%S%p", &local);
    std::string time = buffer;
    // Turns "01:05:09PM" into "01:05:09pm"; the unsigned cast matters because tolower is undefined
    // for negative char values.
    for (char& ch : time) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    messageLog.push_back({message, time});
}

}  // namespace gridmere
