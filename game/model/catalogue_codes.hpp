#pragma once
// Interned codes: every building code (and the few other catalogue texts a tile keeps: its type,
// display name, city service and emitter) is held as a small integer id into one table of texts
// that lives for the whole run. The catalogue gives each of its codes an id when it loads; a code
// met elsewhere (a saved map naming a building the catalogue lacks, a lock marker) gets the next
// free id when it is first seen, so every text reads back exactly as it was written.
//
// Ids only grow: emptying or reloading the catalogue keeps them, so a tile holding an id never
// reads a different text. Id 0 is the empty text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gridmere {

namespace interned {
// The first character of each id's text ('\0' for the empty text), for tests on a code's kind
// that read no text.
extern std::vector<char> initials;
}  // namespace interned

class InternedText {
  public:
    using Id = std::uint32_t;

    InternedText() = default;
    InternedText(std::string_view text) : id_(intern(text)) {}
    InternedText(const std::string& text) : id_(intern(text)) {}
    InternedText(const char* text) : id_(intern(text)) {}
    static InternedText fromId(Id id) {
        InternedText t;
        t.id_ = id;
        return t;
    }

    Id id() const { return id_; }
    const std::string& str() const { return textOf(id_); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return id_ == 0; }
    std::size_t size() const { return str().size(); }
    char operator[](std::size_t i) const { return str()[i]; }
    bool starts_with(std::string_view prefix) const { return str().starts_with(prefix); }
    // The first character of the text ('\0' for the empty text).
    char initial() const { return id_ < interned::initials.size() ? interned::initials[id_] : '\0'; }
    void clear() { id_ = 0; }

    bool operator==(const InternedText& o) const { return id_ == o.id_; }
    friend bool operator==(const InternedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const InternedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const InternedText& a, const char* b) { return a.str() == b; }
    friend std::string operator+(const InternedText& a, std::string_view b) {
        return a.str() + std::string(b);
    }
    friend std::string operator+(std::string_view a, const InternedText& b) {
        return std::string(a) + b.str();
    }

    // The id of a text, made on first sight.
    static Id intern(std::string_view text);
    // The text of an id (the empty text for an id never given).
    static const std::string& textOf(Id id);
    // How many ids have been given (the empty text included).
    static std::size_t count();

  private:
    Id id_ = 0;
};

using BuildingCode = InternedText;

// The codes the game logic names (the runway pieces, the stations, the road-side stops, the tolls,
// the lock marker, the buildings that start vehicles or flights).
namespace codes {
inline const BuildingCode padlock{"padlock"};
inline const BuildingCode p1{"p1"}, p2{"p2"}, p3{"p3"}, p4{"p4"}, p5{"p5"}, p6{"p6"};
inline const BuildingCode m1{"m1"}, m2{"m2"}, m94{"m94"}, c254{"c254"};
inline const BuildingCode m23{"m23"}, m24{"m24"}, m25{"m25"}, m26{"m26"}, m27{"m27"}, m28{"m28"};
inline const BuildingCode m39{"m39"}, m40{"m40"}, m41{"m41"}, m42{"m42"}, m43{"m43"};
inline const BuildingCode m66{"m66"}, m67{"m67"}, m68{"m68"}, m69{"m69"}, m70{"m70"};
inline const BuildingCode m81{"m81"}, m82{"m82"}, m83{"m83"}, m84{"m84"}, m85{"m85"};
inline const BuildingCode m71{"m71"}, m96{"m96"}, m97{"m97"};
inline const BuildingCode c25{"c25"}, c42{"c42"}, c148{"c148"}, c149{"c149"}, c153{"c153"}, c173{"c173"};
inline const BuildingCode q12{"q12"};
}  // namespace codes

}  // namespace gridmere
