// Tween properties of display objects: names resolve to keys once, and keys read and write the
// object's fields through its setters, so a tween changes what a setter would.
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

namespace {
// Three ranges share one int: 0 to 13 for the plain fields, 20 to 27 for the corner offsets, and
// 100 upwards for effect parameters. The last range has no upper end because names are added at
// run time, so a new fixed key has to fit below 100 without touching 20 to 27.
enum PropKey {
    PX,
    PY,
    PRot,
    PXS,
    PYS,
    PAlpha,
    PW,
    PH,
    PAX,
    PAY,
    PFR,
    PFG,
    PFB,
    PFA,
    PCorner0 = 20,  // .. 27
    PEffect0 = 100  // effect parameters, by the number of their name in effectParamNames()
};

// Names of effect parameters that tweens drive, numbered once for the whole process, so that
// resolving one changes no object.
std::vector<std::string>& effectParamNames() {
    // Names are only ever appended, which keeps a number valid once it has been handed out.
    static std::vector<std::string> names;
    return names;
}
// The number is the index in the list. The first name ever resolved gets 0 and so key 100, the
// next new one 1 and key 101; a known name gets its old number back.
int effectParamNumber(std::string_view name) {
    auto& names = effectParamNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}
// Reverses effectParamNumber(), giving null for a key that names no effect parameter. The pointer
// leads into the vector, so use it before another name is registered: growth can move the strings.
const std::string* effectParamName(int key) {
    const auto& names = effectParamNames();
    const auto i = static_cast<std::size_t>(key - PEffect0);
    // The lower bound must be tested as well, since a key under 100 turns into a huge index when
    // cast to an unsigned type.
    return key >= PEffect0 && i < names.size() ? &names[i] : nullptr;
}
}  // namespace

// Returns -1 for an unknown name. The key depends on the name alone and not on this object, so one
// key serves any number of objects.
int DisplayObject::propertyKey(std::string_view n) const {
    static const std::pair<std::string_view, int> table[] = {{"x", PX},
                                                             {"y", PY},
                                                             {"rotation", PRot},
                                                             {"xScale", PXS},
                                                             {"yScale", PYS},
                                                             {"alpha", PAlpha},
                                                             {"width", PW},
                                                             {"height", PH},
                                                             {"anchorX", PAX},
                                                             {"anchorY", PAY},
                                                             {"fill.r", PFR},
                                                             {"fill.g", PFG},
                                                             {"fill.b", PFB},
                                                             {"fill.a", PFA},
                                                             {"path.x1", PCorner0},
                                                             {"path.y1", PCorner0 + 1},
                                                             {"path.x2", PCorner0 + 2},
                                                             {"path.y2", PCorner0 + 3},
                                                             {"path.x3", PCorner0 + 4},
                                                             {"path.y3", PCorner0 + 5},
                                                             {"path.x4", PCorner0 + 6},
                                                             {"path.y4", PCorner0 + 7}};
    for (auto [name, key] : table)
        if (name == n) return key;
    // Drops the seven characters of the prefix. Whatever follows is accepted and registered, so a
    // misspelt parameter yields a key of its own and not -1.
    if (n.starts_with("effect.")) return PEffect0 + effectParamNumber(n.substr(7));
    return -1;
}

// Mirrors setProperty() key for key. A key outside the three ranges, such as the -1 of a failed
// lookup, reads as 0.
double DisplayObject::getProperty(int key) const {
    switch (key) {
        case PX:
            return x_;
        case PY:
            return y_;
        case PRot:
            return rotation_;
        case PXS:
            return xScale_;
        case PYS:
            return yScale_;
        case PAlpha:
            return alpha_;
        case PW:
            return width();
        case PH:
            return height();
        case PAX:
            return anchorX_;
        case PAY:
            return anchorY_;
        case PFR:
            return fill_.r;
        case PFG:
            return fill_.g;
        case PFB:
            return fill_.b;
        case PFA:
            return fill_.a;
        default:
            break;
    }
    // Key 23, for example, is index 3, which the name table calls path.y2.
    if (key >= PCorner0 && key < PCorner0 + 8)
        return cornerOffsets()[static_cast<std::size_t>(key - PCorner0)];
    if (const std::string* p = effectParamName(key)) return effectParam(*p, 0);
    return 0;
}

// A key that matches nothing is ignored. Values are passed on as they come, so one from an easing
// that overshoots its end reaches the setter unclamped.
void DisplayObject::setProperty(int key, double v) {
    switch (key) {
        case PX:
            setX(v);
            return;
        case PY:
            setY(v);
            return;
        case PRot:
            setRotation(v);
            return;
        // The setter takes both axes, so the other one is passed with its current value. That lets
        // separate tweens drive xScale and yScale without undoing each other; the anchor cases
        // work alike.
        case PXS:
            setScale(v, yScale_);
            return;
        case PYS:
            setScale(xScale_, v);
            return;
        case PAlpha:
            setAlpha(v);
            return;
        case PW:
            setWidth(v);
            return;
        case PH:
            setHeight(v);
            return;
        case PAX:
            setAnchor(v, anchorY_);
            return;
        case PAY:
            setAnchor(anchorX_, v);
            return;
        // The three other channels are read at the moment of the call, so tweens of single
        // channels add up within a frame.
        case PFR:
            setFillColor(static_cast<float>(v), fill_.g, fill_.b, fill_.a);
            return;
        case PFG:
            setFillColor(fill_.r, static_cast<float>(v), fill_.b, fill_.a);
            return;
        case PFB:
            setFillColor(fill_.r, fill_.g, static_cast<float>(v), fill_.a);
            return;
        case PFA:
            setFillColor(fill_.r, fill_.g, fill_.b, static_cast<float>(v));
            return;
        default:
            break;
    }
    if (key >= PCorner0 && key < PCorner0 + 8) {
        setCornerOffset(key - PCorner0, v);
    } else if (const std::string* p = effectParamName(key)) {
        setEffectParam(*p, v);
    }
}

}  // namespace engine
