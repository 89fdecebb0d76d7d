#pragma once
// Console output of the engine and the game. Everything printed goes through here so that
// release builds can silence it and tests can capture it.
#include <functional>
#include <string>
#include <string_view>

namespace engine::console {

// Prints one line (a newline is added) unless output is disabled.
void print(std::string_view line);

// Enables or disables printing (release builds silence the console).
void setEnabled(bool enabled);
bool enabled();

// Installs a sink that receives every line, printed or not (tests use it to read the console).
// Returns the previous sink. Pass an empty function to remove it.
using Sink = std::function<void(std::string_view)>;
Sink setSink(Sink sink);

}  // namespace engine::console
