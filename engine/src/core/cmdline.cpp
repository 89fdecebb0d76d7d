/*
 * Holds a table of known flags, parses arguments against it and answers questions about the
 * result. Flags must be added before parse, which refuses names it does not find in the table.
 * parse stores values as text after checking the built-in numeric ones; number converts them again
 * on each request. It only records --help, so the caller has to look for it and print the text
 * from help.
 */
#include "engine/cmdline.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/checkednumber.hpp"

namespace engine {

CommandLine::CommandLine() {
    addFlag("help", "print this list of flags and exit");
    addFlag("headless", "run without a window: null renderer, silent audio");
    addFlag("virtual-clock",
            "time is virtual and runs as fast as the machine allows (at the wall clock's pace while a "
            "network request is in flight)");
    addOption("frames", "N", "stop after N frames");
    addOption("seconds", "S", "stop after S seconds of (virtual or real) time");
    addOption("seed", "N", "seed of every random source, for repeatable runs");
    addOption("script", "FILE",
              "timed input: '<ms> tap X Y', '<ms> drag X1 Y1 X2 Y2 [MS]', '<ms> key NAME' ...");
    addOption("documents", "DIR", "the documents directory (default under the XDG data directory)");
    addOption("screenshot", "FILE", "capture the screen to a PNG file (after --after MS) and exit");
    addOption("after", "MS", "when to take the --screenshot, in ms from the start (default 0)");
    addOption("window", "WxH", "window size in pixels (default: fitted to the display)");
}

// Adding a name again replaces its entry but keeps its place in the help, because order_ takes a
// name only once.
void CommandLine::addFlag(const std::string& name, const std::string& help) {
    if (!specs_.count(name)) order_.push_back(name);
    specs_[name] = {false, "", help};
}

void CommandLine::addOption(const std::string& name, const std::string& valueName, const std::string& help) {
    if (!specs_.count(name)) order_.push_back(name);
    specs_[name] = {true, valueName, help};
}

bool CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

// Earlier results are cleared first, so one object can parse repeatedly. On false, error_ tells
// why, and values_ may hold the flags read before the fault.
bool CommandLine::parse(const std::vector<std::string>& args) {
    values_.clear();
    positional_.clear();
    error_.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional_.push_back(a);
            continue;
        }
        std::string name = a.substr(2), value;
        bool inlineValue = false;
        // Only the first = splits, so "--script=a=b" gives the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        auto it = specs_.find(name);
        if (it == specs_.end()) {
            error_ = "unknown flag --" + name;
            return false;
        }
        if (it->second.takesValue) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    error_ = "--" + name + " needs a value (" + it->second.valueName + ")";
                    return false;
                }
                // The next argument is taken as it stands, even when it begins with dashes, and
                // the loop then skips it.
                value = args[++i];
            }
        } else if (inlineValue) {
            error_ = "--" + name + " takes no value";
            return false;
        }
        // A repeated flag keeps its last value. A plain flag is stored with an empty value, so has
        // finds it but number gives nothing.
        values_[name] = value;
    }
    // This check comes first because the two loops below dereference number without testing it. A
    // new numeric option must be added to these lists to be checked here.
    for (const char* numeric : {"frames", "seconds", "seed", "after"}) {
        if (has(numeric) && !number(numeric)) {
            error_ = std::string("--") + numeric + " needs a number, not \"" + *value(numeric) + "\"";
            return false;
        }
    }
    // Counts are whole numbers; times are finite and not negative.
    for (const char* count : {"frames", "seed"}) {
        if (has(count) && !toWholeNumber<std::uint64_t>(*number(count))) {
            error_ = std::string("--") + count + " needs a whole number from 0 to 2^64-1, not \"" +
                     *value(count) + "\"";
            return false;
        }
    }
    for (const char* time : {"seconds", "after"}) {
        // strtod also accepts "inf" and "nan", so being a number is not enough for a time.
        if (has(time) && !(std::isfinite(*number(time)) && *number(time) >= 0)) {
            error_ =
                std::string("--") + time + " needs a finite number from 0 up, not \"" + *value(time) + "\"";
            return false;
        }
    }
    return true;
}

bool CommandLine::has(const std::string& name) const {
    return values_.count(name) != 0;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> CommandLine::number(const std::string& name) const {
    auto v = value(name);
    if (!v || v->empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    // Text left after the number makes it invalid: "10" gives 10, but "10ms" gives nothing.
    if (end == v->c_str() || *end != '\0') return std::nullopt;
    return d;
}

std::string CommandLine::help(const std::string& program) const {
    std::ostringstream os;
    os << "Usage: " << program << " [flags]\n\nFlags:\n";
    for (const auto& name : order_) {
        const Spec& s = specs_.at(name);
        std::string left = "  --" + name + (s.takesValue ? " " + s.valueName : "");
        // Help texts line up at column 26: "  --frames N" has 12 characters and gets 14 spaces. A
        // longer left part is not cut but followed by two spaces.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "  ";
        os << left << s.help << "\n";
    }
    return os.str();
}

}  // namespace engine
