// The script parser of scenario runs, and the engine's command line, on any text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ScriptStep> steps;
    std::string error;
    (void)engine::parseScript(text, steps, error);

    std::vector<std::string> args;
    std::istringstream in(text);
    for (std::string a; in >> a && args.size() < 16;) args.push_back(a);
    engine::CommandLine cl;
    if (cl.parse(args)) (void)engine::AppOptions::fromCommandLine(cl);
    return 0;
}
