#pragma once
// Whether the data server actually answers: the request frame notes every answer and every request
// that got none (refused, time-out, a certificate that does not verify), so that what the game says
// about being online is what it has, not only that the device has a network.
#include <optional>
#include <string>

namespace gridmere::serverreach {

// The data server answered (whatever the HTTP status).
void noteAnswer();
// A request got no answer; `why` is the transport's message.
void noteFailure(const std::string& why);
// Why the data server could not be reached, when no answer came since the last failure.
std::optional<std::string> lastFailure();
// Prints "playing online", or "playing offline" with the reason. Online with no request settled
// yet, the line waits for the first answer or failure.
void reportPlaying(bool online);
void reset();

}  // namespace gridmere::serverreach
