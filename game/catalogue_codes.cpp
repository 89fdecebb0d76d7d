/*
 * Gives each distinct text a number, its position in a deque that lives as long as the program, so
 * equal texts share one id and 0 is the empty text.
 */
#include "catalogue_codes.hpp"

#include <deque>
#include <unordered_map>

namespace gridmere {

namespace interned {
constinit std::vector<char> initials;
}  // namespace interned

namespace {
struct TextTable {
    std::deque<std::string> texts{std::string()};  // a deque: references stay valid as it grows
    std::unordered_map<std::string_view, InternedText::Id> ids{{std::string_view(), 0}};
};
TextTable& table() {
    static TextTable t;
    return t;
}
}  // namespace

InternedText::Id InternedText::intern(std::string_view text) {
    if (text.empty()) return 0;
    TextTable& t = table();
    // Slot 0 stands for the empty text, so that initials[id] is the first character of text id.
    if (interned::initials.empty()) interned::initials.push_back('\0');
    if (auto it = t.ids.find(text); it != t.ids.end()) return it->second;
    const auto id = static_cast<Id>(t.texts.size());
    const std::string& stored = t.texts.emplace_back(text);
    // The key views the stored copy, because the caller's text may not outlive this call.
    t.ids.emplace(stored, id);
    interned::initials.push_back(stored.front());
    return id;
}

const std::string& InternedText::textOf(Id id) {
    const TextTable& t = table();
    return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

std::size_t InternedText::count() {
    return table().texts.size();
}

}  // namespace gridmere
