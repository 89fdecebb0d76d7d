#pragma once
// Translation of every text the player sees. Texts are written in the code as their English
// wording; `language.translate(key, a, b)` looks the key up for the chosen language, fills in the
// "<>" placeholders and forces the result to the key's own case (upper case when the key has no
// lower-case letter, lower case otherwise).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gridmere {

// One argument of translate: a text or a number (written in its plain decimal form). Absent,
// nullptr and false count as no argument.
class TrArg {
  public:
    TrArg() = default;
    TrArg(std::nullopt_t) {}
    TrArg(std::nullptr_t) {}
    TrArg(const char* s) {
        if (s) text_ = s;
    }
    TrArg(std::string s) : text_(std::move(s)) {}
    TrArg(std::string_view s) : text_(std::string(s)) {}
    TrArg(bool b) {
        if (b) text_ = "true";
    }
    TrArg(double v);
    TrArg(float v) : TrArg(static_cast<double>(v)) {}
    TrArg(int v) : TrArg(static_cast<double>(v)) {}
    TrArg(long v) : TrArg(static_cast<double>(v)) {}
    TrArg(long long v) : TrArg(static_cast<double>(v)) {}
    TrArg(unsigned v) : TrArg(static_cast<double>(v)) {}
    TrArg(unsigned long v) : TrArg(static_cast<double>(v)) {}
    template <class T>
    TrArg(const std::optional<T>& v) {
        if (v) *this = TrArg(*v);
    }
    bool given() const { return text_.has_value(); }
    const std::string& text() const { return *text_; }

  private:
    std::optional<std::string> text_;
};

class Language {
  public:
    // Supported languages in the order the settings screen offers them.
    static constexpr const char* supported[] = {"en", "de", "es", "fr", "it", "id",
                                                "ja", "ko", "nl", "pt", "ru"};

    // Loads the translation table (a JSON object: English key -> {code -> text}) from a file of the
    // resource directory. False (and an empty table) when it cannot be read.
    bool loadTable(std::string_view resourceName = "translations/translations.json");
    bool loadTableText(std::string_view jsonText);
    std::size_t tableSize() const { return table_.size(); }

    // Without a code: the device's preferred language, mapped to a supported one. With a code: that
    // code lower-cased, unchecked. Sets textFont and gameStats.language; returns the code.
    std::string setLanguage(std::optional<std::string_view> code = std::nullopt);
    const std::string& getLanguage() const { return current_; }

    std::string translate(std::string_view key, const TrArg& a = {}, const TrArg& b = {}) const;
    std::string translate(std::nullopt_t, const TrArg& a = {}, const TrArg& b = {}) const {
        return translate(std::string_view{}, a, b);
    }

    // The device's preference "language" of a preference group ("ui" or "locale"). Defaults to the
    // device's preferred locale; tests replace it.
    std::function<std::string(std::string_view group)> devicePreference;

    // Back to the state before the first setLanguage, with an empty table (tests).
    void reset();

  private:
    std::string current_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> table_;
};

extern Language& language;

// Upper / lower case of the letters A-Z and a-z only; every other byte stays.
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

}  // namespace gridmere
