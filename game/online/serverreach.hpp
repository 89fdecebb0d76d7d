#pragma once
// Whether the data server actually answers: the request frame notes every answer and every request
// that got none (refused, time-out, a certificate that does not verify), so that what the game says
// about being online is what it has, not only that the device has a network.
#include <optional>
#include <string>

namespace gridmere::serverreach {

// The data server answered with this HTTP status. Errors and redirects (which the game never
// follows) with no success since the last missing answer count against playing online as a missing
// answer does; a success clears both.
void noteAnswer(int status);
// A request got no answer; `why` is the transport's message.
void noteFailure(const std::string& why);
// Prints "playing online", or "playing offline" with the reason (no answer, or only error or
// redirect answers). Online with no request settled
// yet, the line waits for the first answer or failure.
void reportPlaying(bool online);
void reset();

}  // namespace gridmere::serverreach
