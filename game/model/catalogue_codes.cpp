#include "model/catalogue_codes.hpp"

#include <array>
#include <cstring>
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

// The ids of short texts met lately, by their first eight characters: a direct-mapped table in
// front of the hash map (a building code is a few characters), checked against the text.
struct RecentShortTexts {
    static constexpr int bits = 10;
    std::array<std::uint64_t, 1u << bits> keys{};  // 0: empty (no text is "")
    std::array<InternedText::Id, 1u << bits> ids{};
    static std::uint64_t keyOf(std::string_view text) {
        std::uint64_t key = 0;
        std::memcpy(&key, text.data(), text.size());
        return key;
    }
    static std::size_t slotOf(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }
};
constinit RecentShortTexts recent;
}  // namespace

InternedText::Id InternedText::intern(std::string_view text) {
    if (text.empty()) return 0;
    std::uint64_t key = 0;
    std::size_t slot = 0;
    if (text.size() <= sizeof(std::uint64_t)) {
        key = RecentShortTexts::keyOf(text);
        slot = RecentShortTexts::slotOf(key);
        if (recent.keys[slot] == key && textOf(recent.ids[slot]) == text) return recent.ids[slot];
    }
    TextTable& t = table();
    if (interned::initials.empty()) interned::initials.push_back('\0');
    Id id = 0;
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id = it->second;
    } else {
        id = static_cast<Id>(t.texts.size());
        const std::string& stored = t.texts.emplace_back(text);
        t.ids.emplace(stored, id);
        interned::initials.push_back(stored.front());
    }
    if (key != 0) {
        recent.keys[slot] = key;
        recent.ids[slot] = id;
    }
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
