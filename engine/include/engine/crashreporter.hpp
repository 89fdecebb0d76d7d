#pragma once
// The crash reporter: no reporting service exists in this build, so reports are appended to a
// local log file in the documents directory, each with the breadcrumbs left before it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crashreporter {

// Starts recording; reports go to `<documents>/<logName>`. Before init nothing is recorded.
void init(std::string_view logName = "crashreports.log");
bool isEnabled();
void shutdown();  // stops recording and forgets the breadcrumbs (tests)

// A short note of what the program was doing; the last 100 are kept (line breaks become spaces).
void breadcrumb(std::string_view text);
std::vector<std::string> breadcrumbs();

// Appends a report (message, optional trace, the breadcrumbs so far) to the log file; false when
// not enabled or the file cannot be written.
bool report(std::string_view message, std::string_view trace = {});

std::filesystem::path logPath();

}  // namespace engine::crashreporter
