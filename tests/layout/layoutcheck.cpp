/*
 * Flattens a display tree into a list of boxes and judges those boxes against the window and each
 * other. look() sends a Walker down from a root, carrying the combined alpha, the clip and the
 * reach of the innermost scroll view, and records what can be seen in the order it is walked.
 * faultsOf() and showingThrough() work on such lists alone, so the order matters: a later entry
 * counts as drawn over an earlier one. Each Seen holds a plain pointer to its object, so that
 * pointer is good only while the tree lives.
 */
#include "layout/layoutcheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/fonts.hpp"
#include "engine/sheet.hpp"
#include "engine/widgets.hpp"
#include "utils/sheeticon.hpp"
#include "utils/ui.hpp"

namespace layoutcheck {

namespace {

// Boxes that do not meet come out inside out instead of clamped: 0..10 with 20..30 gives xMin 20
// and xMax 10. Walker tests empty() before it goes on with such a result.
engine::Bounds intersect(const engine::Bounds& a, const engine::Bounds& b) {
    engine::Bounds r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
                     std::min(a.yMax, b.yMax)};
    return r;
}

// A text of nothing but blanks gives an empty string, which is how walkOwn drops it. Line breaks
// between words stay, and oneLine turns them into spaces for the report.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\n");
    return s.substr(b, e - b + 1);
}

std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    // Lengths are in bytes: 40 stay whole, while 41 are cut to 37 plus three dots, 40 again.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// An image off a sheet, or with a frame number outside its sheet, gives an empty name; walkOwn
// then looks for another label.
std::string frameName(const engine::Image& img) {
    if (img.sheet() && img.frame() >= 0 && static_cast<std::size_t>(img.frame()) < img.sheet()->frames.size())
        return img.sheet()->frames[static_cast<std::size_t>(img.frame())].name;
    return {};
}

// Where a text's letters are: a text with a wrap width is as wide as that width, but a line
// shorter than it sits inside it by the text's alignment. The lines as SDL_ttf measures them,
// placed as the text aligns them, in content space.
engine::Bounds lettersBox(const engine::Text& t) {
    const engine::Bounds box = t.ownBounds();
    if (box.empty() || t.wrapWidth() <= 0) return box;
    // Measured with no wrap width. If that reaches the box, the words wrap and the whole box is
    // kept. Otherwise only the sides move in: with a box of 0..200 and words 80 wide, left gives
    // 0..80, right 120..200 and centre 60..140.
    const engine::TextLayout one = engine::fonts::measure(t.text(), t.font(), t.fontSize(), 0, t.align());
    if (one.width >= box.width()) return box;
    engine::Bounds letters = box;
    if (t.align() == engine::TextAlign::Left) {
        letters.xMax = box.xMin + one.width;
    } else if (t.align() == engine::TextAlign::Right) {
        letters.xMin = box.xMax - one.width;
    } else {
        const double mid = (box.xMin + box.xMax) / 2;
        letters.xMin = mid - one.width / 2;
        letters.xMax = mid + one.width / 2;
    }
    return letters;
}

// Replaces the bounds that seen() took from the whole object with those of the letters. The
// corners go round the rectangle in order; cornersOverlap needs that, as it takes 0 and 2 for
// opposite corners and neighbours for edges.
void placeLetters(const engine::Text& t, Seen& s) {
    const engine::Bounds l = lettersBox(t);
    const engine::Affine m = t.contentTransform();
    s.corners = {m.apply(l.xMin, l.yMin), m.apply(l.xMax, l.yMin), m.apply(l.xMax, l.yMax),
                 m.apply(l.xMin, l.yMax)};
    // A plain shift and scale leaves both of these terms at zero, and then the bounds are the
    // exact shape of the text. The small limit absorbs rounding.
    s.turned = std::abs(m.b) > 1e-6 || std::abs(m.c) > 1e-6;
    s.bounds = engine::transformBounds(m, l);
}

bool isPlaceholder(const engine::Image& img) {
    if (img.sheet()) return frameName(img) == "tmp";
    const auto& t = img.texture();
    return !t || t->width <= 0 || t->height <= 0;
}

Seen seen(What what, std::string label, const engine::DisplayObject& o) {
    Seen s;
    s.what = what;
    s.label = std::move(label);
    s.bounds = o.contentBounds();
    s.object = &o;
    return s;
}

// Walks depth first, so a parent's entry comes before its children's and siblings follow the order
// of children(). faultsOf reads "later in the list" as "in front".
struct Walker {
    engine::Bounds window;
    std::vector<Seen> out;

    // What the innermost scroll view above can scroll into its view (content space; empty when
    // there is none).
    engine::Bounds reach;

    // Takes the whole box in s.bounds and stores what the clip leaves of it.
    void add(Seen s, const engine::Bounds& clip) {
        const engine::Bounds whole = s.bounds;
        s.bounds = intersect(s.bounds, clip);
        // A button that a clip cuts where the clip reaches the window's edge is cut by the
        // window, unless a scroll view can bring it in: it is kept whole so that the edge check
        // finds it. (Anything else a clip cuts is a list scrolled on, and shows what lies inside.)
        const bool scrollable = !reach.empty() && whole.xMin >= reach.xMin - kEdge &&
                                whole.xMax <= reach.xMax + kEdge && whole.yMin >= reach.yMin - kEdge &&
                                whole.yMax <= reach.yMax + kEdge;
        if (s.what == What::Button && !scrollable) {
            // With window and clip both 0..1280, a button at 1250..1330 would be clipped to
            // 1250..1280 and pass the edge check. Restored to 1250..1330, it is reported. This
            // also keeps a button wholly past such an edge, whose clipped box is empty and would
            // be dropped below.
            const bool cutAtEdge = (whole.xMax > clip.xMax + kEdge && clip.xMax >= window.xMax - kEdge) ||
                                   (whole.xMin < clip.xMin - kEdge && clip.xMin <= window.xMin + kEdge) ||
                                   (whole.yMax > clip.yMax + kEdge && clip.yMax >= window.yMax - kEdge) ||
                                   (whole.yMin < clip.yMin - kEdge && clip.yMin <= window.yMin + kEdge);
            if (cutAtEdge) s.bounds = whole;
        }
        if (s.bounds.empty()) return;
        out.push_back(std::move(s));
    }

    // Alpha multiplies on the way down and the clip only narrows, so an object that is hidden, too
    // faint or clipped to nothing ends the walk for its whole subtree.
    void walk(const engine::DisplayObject& o, double alpha, const engine::Bounds& clip) {
        if (!o.isVisible()) return;
        alpha *= o.alpha();
        if (alpha < kAlpha) return;
        engine::Bounds here = clip;
        if (auto* c = dynamic_cast<const engine::Container*>(&o))
            here = intersect(clip, engine::transformBounds(o.contentTransform(), c->clipBounds()));
        if (here.empty()) return;
        // Kept so that the siblings after this object see the outer reach again; an inner scroll
        // view replaces the reach for its own subtree only.
        const engine::Bounds outerReach = reach;
        if (auto* v = dynamic_cast<const engine::widgets::ScrollView*>(&o)) {
            // Content smaller than the view counts as large as the view: a scroll height of 200 in
            // a view of 300 gives 300. The visible part is added as well, so what shows now is
            // always within reach.
            reach = engine::transformBounds(v->view()->contentTransform(),
                                            engine::Bounds{0, 0, std::max(v->scrollWidth(), v->viewWidth()),
                                                           std::max(v->scrollHeight(), v->viewHeight())});
            reach.add(here);
        }
        walkOwn(o, alpha, here);
        reach = outerReach;
    }

    void walkOwn(const engine::DisplayObject& o, double alpha, const engine::Bounds& here) {
        // No return after a button: a pressable that is a group goes on to its children, so its
        // caption and background get entries of their own after it.
        if (auto* b = dynamic_cast<const gridmere::UiPressable*>(&o)) {
            Seen s = seen(What::Button, b->id, o);
            if (s.label.empty() && b->text) s.label = trimmed(b->text->text());
            add(std::move(s), here);
        }
        if (o.isGroup()) {
            for (const auto& c : static_cast<const engine::Group&>(o).children()) walk(*c, alpha, here);
            return;
        }
        // The object's alpha with its ancestors' times the alpha of its own colour: 0.8 and 0.6
        // make 0.48, too little for an image to count as opaque below.
        const double fill = alpha * o.fillColor().a;
        if (auto* t = dynamic_cast<const engine::Text*>(&o)) {
            const std::string words = trimmed(t->text());
            if (words.empty() || fill < kAlpha) return;
            Seen s = seen(What::Text, words, o);
            s.font = t->font();
            placeLetters(*t, s);
            add(std::move(s), here);
            return;
        }
        if (auto* img = dynamic_cast<const engine::Image*>(&o)) {
            // The label is for the report, and the first source that is not empty wins: the
            // frame's name, the sheet icon's frame number, the object's name, then the texture's
            // key.
            Seen s = seen(img->sheet() ? What::Icon : What::Picture, frameName(*img), o);
            if (s.label.empty() && gridmere::hasSheetIconFrame(o))
                s.label = "frame " + std::to_string(gridmere::sheetIconFrameOf(o));
            if (s.label.empty()) s.label = o.name();
            if (s.label.empty()) s.label = img->texture() ? img->texture()->key : std::string();
            if (s.label.empty()) s.label = o.name();
            s.placeholder = isPlaceholder(*img);
            s.opaque = fill >= 0.5;
            // A glow (drawn adding light) is no control: it may fade out past an edge.
            s.glow = o.blendMode() == engine::BlendMode::Add || o.blendMode() == engine::BlendMode::Screen;
            add(std::move(s), here);
            return;
        }
        switch (o.kind()) {
            case engine::DisplayObject::Kind::Rect:
            case engine::DisplayObject::Kind::RoundedRect:
            case engine::DisplayObject::Kind::Circle:
            case engine::DisplayObject::Kind::Polygon: {
                if (fill < 0.3) return;  // a light tint or a tap area: nothing is hidden under it
                Seen s = seen(What::Shape, o.name(), o);
                // A shape hides what is under it from 0.3 on, where an image needs 0.5. The exact
                // alpha is kept for coverOf.
                s.opaque = true;
                s.alpha = fill;
                add(std::move(s), here);
                return;
            }
            default:
                return;
        }
    }
};

// Rounded to whole units, so a box that ends at 1280.4 prints as 1280.
std::string boxText(const engine::Bounds& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f .. %.0f,%.0f]", b.xMin, b.yMin, b.xMax, b.yMax);
    return buf;
}

// How far two boxes share space in each direction (negative: apart).
double shareX(const engine::Bounds& a, const engine::Bounds& b) {
    // 0..10 and 8..20 share 2; 0..10 and 15..20 give -5.
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
}
double shareY(const engine::Bounds& a, const engine::Bounds& b) {
    return std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
}
bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return shareX(a, b) > kOverlap && shareY(a, b) > kOverlap;
}

// Two turned rectangles, each shrunk by the tolerance towards its middle, overlap when no edge
// of either separates them.
bool cornersOverlap(const std::array<engine::Point, 4>& a0, const std::array<engine::Point, 4>& b0) {
    auto shrink = [](const std::array<engine::Point, 4>& q) {
        std::array<engine::Point, 4> r = q;
        const double cx = (q[0].x + q[2].x) / 2, cy = (q[0].y + q[2].y) / 2;
        for (engine::Point& p : r) {
            const double dx = p.x - cx, dy = p.y - cy, len = std::hypot(dx, dy);
            // A corner nearer the middle than the tolerance lands on the middle, so a tiny box
            // shrinks to a point instead of turning inside out.
            const double k = len > kOverlap ? (len - kOverlap) / len : 0;
            p = {cx + dx * k, cy + dy * k};
        }
        return r;
    };
    const auto a = shrink(a0), b = shrink(b0);
    // The edges of both are tried, since the one line that separates them may run along an edge of
    // either.
    for (const auto* q : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            const engine::Point p0 = (*q)[i], p1 = (*q)[(i + 1) % 4];
            // The edge turned by a right angle: from (0,0) to (4,0) it gives (0,4). Its length is
            // left as it is, because both rectangles are measured along it and only compared with
            // each other.
            const double nx = p0.y - p1.y, ny = p1.x - p0.x;
            double aMin = 1e18, aMax = -1e18, bMin = 1e18, bMax = -1e18;
            for (const engine::Point& p : a)
                aMin = std::min(aMin, p.x * nx + p.y * ny), aMax = std::max(aMax, p.x * nx + p.y * ny);
            for (const engine::Point& p : b)
                bMin = std::min(bMin, p.x * nx + p.y * ny), bMax = std::max(bMax, p.x * nx + p.y * ny);
            if (aMax < bMin || bMax < aMin) return false;
        }
    return true;
}

bool textsOverlap(const Seen& a, const Seen& b) {
    // Clipping narrows the bounds but not the corners, so this test also rules out letters that
    // only meet where a clip hides them. For texts that are not turned it decides alone.
    if (!overlap(a.bounds, b.bounds)) return false;
    return !(a.turned || b.turned) || cornersOverlap(a.corners, b.corners);
}

// A text's shadow is the same words drawn a unit or two beside it.
bool shadowPair(const Seen& a, const Seen& b) {
    return a.label == b.label && std::abs(a.bounds.xMin - b.bounds.xMin) <= 3 &&
           std::abs(a.bounds.yMin - b.bounds.yMin) <= 3;
}

bool isBackdrop(const Seen& s, const engine::Bounds& window) {
    // One direction is enough: in a window of 1280x720, a width of 1152 or a height of 648.
    // coverOf asks for both.
    return s.bounds.width() >= 0.9 * window.width() || s.bounds.height() >= 0.9 * window.height();
}

}  // namespace

std::string describe(const Seen& s) {
    const char* kind = "shape";
    switch (s.what) {
        case What::Text:
            kind = "text";
            break;
        case What::Button:
            kind = "button";
            break;
        case What::Icon:
            kind = "icon";
            break;
        case What::Picture:
            kind = "picture";
            break;
        case What::Shape:
            kind = "shape";
            break;
    }
    return std::string(kind) + " '" + oneLine(s.label) + "'";
}

std::vector<Seen> look(const engine::DisplayObject& root, const engine::Bounds& window) {
    Walker w{window, {}};
    double alpha = 1;
    // Starts at the parent because walk() applies the root's own visibility and alpha. A hidden
    // ancestor means nothing is seen.
    for (const engine::DisplayObject* p = root.parent(); p; p = p->parent()) {
        if (!p->isVisible()) return {};
        alpha *= p->alpha();
    }
    // Not the window: clipped to it, every box would lie inside and the edge check could find
    // nothing.
    engine::Bounds everywhere{-1e9, -1e9, 1e9, 1e9};
    w.walk(root, alpha, everywhere);
    // A member of a local is not moved by a plain return, so without std::move the list would be
    // copied.
    return std::move(w.out);
}

// Each full-window shape lets 1 - alpha through, and the layers multiply: 0.5 and 0.6 let 0.5 x
// 0.4 = 0.2 through, a cover of 0.8. With no such shape the cover is 0.
double coverOf(const std::vector<Seen>& front, const engine::Bounds& window) {
    double through = 1;
    for (const Seen& s : front)
        if (s.what == What::Shape && s.bounds.width() >= 0.9 * window.width() &&
            s.bounds.height() >= 0.9 * window.height())
            through *= 1 - std::min(1.0, s.alpha);
    return 1 - through;
}

std::vector<Fault> showingThrough(const std::vector<Seen>& front, const std::vector<Seen>& behind,
                                  double cover) {
    std::vector<Fault> faults;
    // Behind a dense enough cover the texts are taken as unreadable, and no pair is compared.
    if (cover >= kShowThrough) return faults;
    for (const Seen& b : behind) {
        if (b.what != What::Text) continue;
        for (const Seen& t : front)
            if (t.what == What::Text && overlap(t.bounds, b.bounds))
                faults.push_back({"through", describe(t),
                                  boxText(t.bounds) + " over " + describe(b) + " " + boxText(b.bounds) +
                                      " behind the screen"});
    }
    return faults;
}

// The items of front are checked against each other; those of above are checked for edge, picture
// and face, and then only as things that may cover front's texts.
std::vector<Fault> faultsOf(const std::vector<Seen>& front, const std::vector<Seen>& above,
                            const engine::Bounds& window, const std::string& face) {
    std::vector<Fault> faults;
    // The game's faces are the font files it ships beside the kit's text face; a text that
    // resolves anywhere else (a system font, an alias) is drawn in a foreign face.
    const std::string kitFace = engine::fonts::resolve(face);
    // Keeps the last slash, so a folder whose name merely starts the same does not match. A path
    // without a slash gives an empty folder, as npos + 1 wraps to 0.
    const std::string fontFolder = kitFace.substr(0, kitFace.find_last_of('/') + 1);
    auto foreign = [&](const std::string& font) {
        const std::string file = engine::fonts::resolve(font);
        // The empty folder is tested first because every path starts with an empty string and
        // would pass as the game's own.
        return fontFolder.empty() || file.rfind(fontFolder, 0) != 0;
    };
    auto edgeAndFace = [&](const std::vector<Seen>& list) {
        for (const Seen& s : list) {
            // Texts, buttons and icons must lie inside the window; a picture (a backdrop, the
            // tutorial's presenter rising from the bottom edge) may be cut by it.
            if (s.what == What::Shape) continue;
            const engine::Bounds& b = s.bounds;
            const bool out = b.xMin < window.xMin - kEdge || b.yMin < window.yMin - kEdge ||
                             b.xMax > window.xMax + kEdge || b.yMax > window.yMax + kEdge;
            if (out && s.what != What::Picture && !s.glow && !(s.what == What::Icon && isBackdrop(s, window)))
                faults.push_back({"outside", describe(s), boxText(b) + " window " + boxText(window)});
            if ((s.what == What::Picture || s.what == What::Icon) && s.placeholder)
                faults.push_back({"placeholder", describe(s), boxText(b)});
            if (s.what == What::Text && foreign(s.font))
                faults.push_back({"face", describe(s), "font '" + s.font + "'"});
        }
    };
    edgeAndFace(front);
    edgeAndFace(above);
    // A text that something opaque drawn later on the same screen covers whole is not seen: a
    // panel over the screen behind it hides that screen's texts.
    auto hidden = [&](std::size_t i) {
        const engine::Bounds& t = front[i].bounds;
        // Only later entries can lie over the text. One of them must cover it whole by itself; two
        // panels that each cover half do not count.
        for (std::size_t j = i + 1; j < front.size(); ++j) {
            const Seen& o = front[j];
            if (!o.opaque || o.what == What::Button || o.what == What::Text) continue;
            if (o.bounds.xMin <= t.xMin + kOverlap && o.bounds.yMin <= t.yMin + kOverlap &&
                o.bounds.xMax >= t.xMax - kOverlap && o.bounds.yMax >= t.yMax - kOverlap)
                return true;
        }
        return false;
    };
    // Hidden texts are left out once here, so neither the overlap check nor the covered check
    // reports them. The pointers hold because front does not change.
    std::vector<const Seen*> texts;
    for (std::size_t i = 0; i < front.size(); ++i)
        if (front[i].what == What::Text && !hidden(i)) texts.push_back(&front[i]);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (textsOverlap(*texts[i], *texts[j]) && !shadowPair(*texts[i], *texts[j]))
                faults.push_back({"overlap", describe(*texts[i]),
                                  boxText(texts[i]->bounds) + " over " + describe(*texts[j]) + " " +
                                      boxText(texts[j]->bounds)});
    for (const Seen& a : above) {
        // A button's entry is only its area; what it draws has entries of its own and is judged by
        // those.
        if (a.what == What::Button || (a.what != What::Text && !a.opaque)) continue;
        for (const Seen* t : texts)
            if (overlap(a.bounds, t->bounds))
                faults.push_back({"covered", describe(*t),
                                  boxText(t->bounds) + " under " + describe(a) + " " + boxText(a.bounds)});
    }
    return faults;
}

}  // namespace layoutcheck
