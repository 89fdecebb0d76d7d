#pragma once
// The command line: flags and options registered by the engine and the game, parsed once.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
  public:
    CommandLine();  // registers the engine's own flags

    // A switch without a value (--headless).
    void addFlag(const std::string& name, const std::string& help);
    // An option with a value (--frames N); `valueName` is shown in the help.
    void addOption(const std::string& name, const std::string& valueName, const std::string& help);

    // Parses argv; false with `error()` set on an unknown flag or a missing value.
    bool parse(int argc, const char* const* argv);
    bool parse(const std::vector<std::string>& args);
    const std::string& error() const { return error_; }

    bool has(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;
    std::optional<double> number(const std::string& name) const;
    std::string help(const std::string& program) const;
    const std::vector<std::string>& positional() const { return positional_; }

  private:
    struct Spec {
        bool takesValue;
        std::string valueName, help;
    };
    std::map<std::string, Spec> specs_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

}  // namespace engine
