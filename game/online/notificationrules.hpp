#pragma once
// Which of the data server's notifications the player is shown: the HUD's badge counts them and
// the notifications screen lists them.
#include <optional>

#include "online/serverrecords.hpp"

namespace gridmere {

// The expiry date in Unix seconds: a number, a text of digits, or a date "YYYY-MM-DD" with an
// optional time "HH:MM[:SS]" (UTC); nothing for an empty, zero or unreadable date.
std::optional<double> notificationExpiry(const ServerValue& date);
// Whether a received notification is shown at game time `now`: not expired, and when it is meant
// for signed-in players only, the city has a linked account.
bool isNotificationShown(const NotificationRow& row, double now);

}  // namespace gridmere
