/*
 * Turns the English wording used in the code into the player's language. A JSON table fills
 * table_, keyed by English text and then by language code; setLanguage stores the code in
 * current_, and translate looks both up on every call, so table and language may be set in either
 * order. A gap in the table falls back to the English key. Choosing a language also switches the
 * text font, but strings already handed out stay as they were.
 */
#include "text/translate.hpp"

#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/files.hpp"
#include "engine/fonts.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "model/cityrecord.hpp"
#include "model/constants.hpp"

namespace gridmere {

TrArg::TrArg(double v) : text_(engine::json::numberText(v)) {}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {
// The device's preferred language and locale ("de_AT"); the same for both groups on a desktop.
std::string localePreference(std::string_view) {
    return engine::device::preferredLocale().identifier;
}

bool usesSystemFont(std::string_view code) {
    return code == "ru" || code == "ja" || code == "ko";
}
// The text font of the language, which the platform's own faces (the kit's default for buttons,
// tabs, bars and the text field) stand for, so that every text of the kit shares one face.
void useTextFont(const char* font) {
    // textFont changes even when no file is found for it; in that case the aliases keep whatever
    // they pointed to before.
    textFont = font;
    const std::string file = engine::fonts::resolve(textFont);
    if (file.empty()) return;  // no resources: the engine's own faces stay
    for (const char* platformFace : {"", "native.systemFont", "native.systemFontBold"})
        engine::fonts::setAlias(platformFace, file);
}

}  // namespace

void Language::reset() {
    current_.clear();
    table_.clear();
    devicePreference = nullptr;
    useTextFont(defaultTextFont);
}

bool Language::loadTableText(std::string_view jsonText) {
    // Cleared before parsing, so a failed load leaves an empty table instead of the previous one.
    // The last argument of parse turns exceptions off, and bad JSON comes back as a discarded
    // value.
    table_.clear();
    nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_object()) continue;
        // The entry exists even if none of its values is a string, so translate then treats the
        // key as known and logs nothing.
        auto& entry = table_[it.key()];
        for (auto l = it.value().begin(); l != it.value().end(); ++l)
            if (l.value().is_string()) entry[l.key()] = l.value().get<std::string>();
    }
    return true;
}

bool Language::loadTable(std::string_view resourceName) {
    auto text = engine::files::read(resourceName, engine::files::Directory::Resource);
    if (!text) {
        table_.clear();
        engine::console::print("translation table \"" + std::string(resourceName) + "\" could not be read");
        return false;
    }
    if (!loadTableText(*text)) {
        engine::console::print("translation table \"" + std::string(resourceName) +
                               "\" is not a JSON object");
        return false;
    }
    return true;
}

std::string Language::setLanguage(std::optional<std::string_view> code) {
    std::string chosen;
    const char* font = defaultTextFont;
    if (!code) {
        auto pref = devicePreference ? devicePreference : localePreference;
        const std::string ui = pref("ui");
        const std::string locale = pref("locale");
        engine::console::print("ui language " + ui);
        engine::console::print("locale language " + locale);
        // Only the first two letters count: "de_AT" becomes "de". Android reads the locale group,
        // other platforms the ui group.
        const std::string two = lowerAscii(std::string_view(isAndroid ? locale : ui).substr(0, 2));
        if (usesSystemFont(two)) {
            chosen = two;
            font = systemBoldFont;
        } else if (two == "id" || two == "in") {
            chosen = "id";
        } else if (two == "en" || two == "fr" || two == "de" || two == "es" || two == "pt" || two == "nl" ||
                   two == "it") {
            chosen = two;
        } else {
            chosen = "en";
        }
    } else {
        // An unknown code is kept as it is; translate then finds no text for it and shows the
        // English key.
        chosen = lowerAscii(*code);
        if (usesSystemFont(chosen)) font = systemBoldFont;
    }
    useTextFont(font);
    current_ = chosen;
    engine::console::print("language set to " + chosen);
    cityRecord.chooseLanguage(chosen);
    return chosen;
}

std::string Language::translate(std::string_view key, const TrArg& a, const TrArg& b) const {
    std::string text(key);
    if (current_ != "en") {
        auto it = table_.find(text);
        if (it != table_.end()) {
            auto l = it->second.find(current_);
            if (l != it->second.end()) text = l->second;
        } else {
            engine::console::print("missing " + std::string(key));
        }
    }
    // Each argument replaces the first "<>" still in the text: "<> of <>" with 3 and 10 gives "3
    // of 10". Without a, b takes the first placeholder.
    if (a.given())
        if (auto p = text.find("<>"); p != std::string::npos) text.replace(p, 2, a.text());
    if (b.given())
        if (auto p = text.find("<>"); p != std::string::npos) text.replace(p, 2, b.text());
    // The case is forced after filling in, so the arguments change too: a name like "Mill" becomes
    // "mill" under a lower-case key. A key without letters counts as upper case.
    return upperAscii(key) == key ? upperAscii(text) : lowerAscii(text);
}

}  // namespace gridmere
