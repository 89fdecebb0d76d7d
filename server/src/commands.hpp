#pragma once
// The operator's command line: start the server, add a notification, export or delete a city.
#include <iosfwd>
#include <string>
#include <vector>

namespace gmserver {

// Runs one command ("start", "notify", "export", "delete", "help") with its options; returns the
// exit code. "start" serves until SIGINT or SIGTERM.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace gmserver
