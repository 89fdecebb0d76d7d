/*
 * Draws the shadowed texts, floating messages and fireworks of the game screen and builds its
 * modal boxes. Each box starts in makeBox, which supplies the lock, panel, title and a close icon
 * that is not yet wired; the caller adds its texts and buttons and connects the icon and the back
 * key. Closing goes through a shared closed flag and removeAfterFade, so a box can be answered
 * once even though its controls stay on screen during the fade. UiFeedback and UiDialogs are thin
 * adapters that pass their calls on to these functions.
 */
#include "utils/levelfunctions_ui.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "buildsettings.hpp"
#include "engine/crashreporter.hpp"
#include "engine/device.hpp"
#include "engine/easing.hpp"
#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/reviewprompt.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/backkey.hpp"
#include "utils/helper.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/sfx.hpp"
#include "utils/shaders.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

engine::Color textColourC() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), static_cast<float>(textColour.a)};
}
const engine::Color kPaleYellow{1, 1, 0.75f, 1};

std::string shortNumber(double v) {
    // Fifteen digits keep 1234567 as it is, where the stream's default of six would print
    // 1.23457e+06. Trailing zeros are dropped, so 2.50 gives "2.5", and rounding noise such as 0.1
    // + 0.2 prints as 0.3.
    std::ostringstream os;
    os.precision(15);
    os << v;
    return os.str();
}

// Starts an alpha tween and returns its id; done runs when the tween completes, and times are in
// milliseconds.
engine::TweenId fadeTo(const engine::DisplayPtr& obj, double alpha, double time,
                       engine::easing::Function ease, std::function<void()> done = nullptr,
                       double delay = 0) {
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = time;
    p.delay = delay;
    p.easing = ease;
    p.onComplete = std::move(done);
    return engine::runtime().transitions().to(obj, std::move(p));
}

double screenCentreX() {
    return originX + centreX;
}
double screenCentreY() {
    return originY + centreY;
}
}  // namespace

// ------------------------------------------------------------------ texts

ShadowedText addText(engine::Group* parent, double x, double y, const std::optional<std::string>& text,
                     double size, engine::Color colour, double width, const std::string& align,
                     const std::string& anchor, std::optional<double>, const std::string& font) {
    // Without a parent or a text nothing is created and both pointers of the result stay null, so
    // callers that may pass either must test them.
    if (!parent || !text) return {};
    // x means the left edge, the right edge or the centre, depending on align, while the text
    // object is placed by its centre. Left-aligned at x = 10 with width 200, the centre cx becomes
    // 110.
    engine::TextAlign a = engine::TextAlign::Center;
    double cx = x;
    if (align == "left") {
        a = engine::TextAlign::Left;
        cx = x + width / 2;
    } else if (align == "right") {
        a = engine::TextAlign::Right;
        cx = x - width / 2;
    }
    // An unknown anchor word falls back to the middle, like an empty one. With "top" the text
    // hangs below y, with "bottom" it stands on it.
    const double anchorY = anchor == "top" ? 0 : anchor == "bottom" ? 1 : 0.5;
    const std::string f = font.empty() ? textFont : font;
    ShadowedText out;
    out.shadow = engine::display::newText(parent, *text, cx, y, f, size, width, a);
    // Black words would vanish on a black shadow, so they get a light grey one. The shadow takes
    // the alpha of the text colour in either case.
    const bool black = colour.r == 0 && colour.g == 0 && colour.b == 0;
    if (black)
        out.shadow->setFillColor(0.8f, 0.8f, 0.8f, colour.a);
    else
        out.shadow->setFillColor(0, 0, 0, colour.a);
    // Created after the shadow so that it lies on top, and shifted one unit up and left so that
    // the shadow shows at the lower right.
    out.text = engine::display::newText(parent, *text, cx - 1, y - 1, f, size, width, a);
    out.text->setFillColor(colour);
    out.shadow->setAnchorY(anchorY);
    out.text->setAnchorY(anchorY);
    return out;
}

ShadowedText addText(engine::Group* parent, double x, double y, double number, double size,
                     engine::Color colour, double width, const std::string& align, const std::string& anchor,
                     std::optional<double> height, const std::string& font) {
    return addText(parent, x, y, std::optional<std::string>(shortNumber(number)), size, colour, width, align,
                   anchor, height, font);
}

// Both copies must change together, or the old words would remain visible behind the new ones. An
// empty ShadowedText is accepted.
void setShadowedText(const ShadowedText& t, const std::string& words) {
    if (t.text) t.text->setText(words);
    if (t.shadow) t.shadow->setText(words);
}

double floatingTextSize(double zoom) {
    // The size grows as the map is zoomed out, to keep the words readable: zoom 1 gives 12, 0.6
    // gives 20, and 0.5 would give 24 but is held at 22. A zoom of 0 or less takes 22 and avoids
    // the division.
    const double s = zoom > 0 ? 12 / zoom : 22;
    return std::clamp(s, 12.0, 22.0);
}

void animateText(std::optional<double> tileX, std::optional<double> tileY, const std::string& text,
                 std::optional<double> delay) {
    // A delayed call needs both coordinates and is dropped without them. The timer then calls this
    // function again with no delay, so the second pass draws instead of scheduling once more; the
    // text is captured by value because the caller's string may be gone by then.
    if (delay) {
        if (!tileX || !tileY) return;
        const double tx = *tileX, ty = *tileY;
        engine::runtime().timers().performWithDelay(
            *delay, [tx, ty, text](const engine::TimerEvent&) { animateText(tx, ty, text); });
        return;
    }
    try {
        auto group = std::make_shared<engine::Group>();
        const double gx = tileX.value_or(0), gy = tileY.value_or(0);
        // When a coordinate is missing or 0 the group keeps its default position in the layer.
        if (gx != 0 && gy != 0) {
            const MapPoint p = gridToScreenXY(gx, gy);
            group->setPosition(p.x, p.y - tileH / 2);
        }
        addText(group.get(), 0, 0, text, floatingTextSize(cityView().zoom()), {1, 1, 1, 1}, 500);
        engine::Group* layer = cityView().messageLayer();
        if (!layer) layer = &engine::runtime().stage();
        layer->insert(group);
        fadeTo(group, 0, 2000, engine::easing::inSine);
        engine::TweenParams rise;
        rise.values = {{"y", group->y() - 90}};
        rise.time = 2000;
        // The rise lasts exactly as long as the fade, so its completion can remove the group just
        // when it has become invisible. The weak pointer covers a group that was removed earlier.
        std::weak_ptr<engine::Group> weak = group;
        rise.onComplete = [weak] {
            if (auto g = weak.lock()) g->removeSelf();
        };
        engine::runtime().transitions().to(group, std::move(rise));
    } catch (const std::exception& e) {
        engine::console::print(std::string("animateText: ") + e.what());
    }
}

void UiFeedback::playSound(const std::string& name) {
    sfx.playNamed(name);
}

void UiFeedback::floatText(const std::string& text, double gx, double gy) {
    animateText(gx, gy, text);
}

void UiFeedback::floatCollection(const CollectionShown& shown, double gx, double gy) {
    // An empty collection gives neither the sound nor a text.
    if (shown.empty()) return;
    playSound("collect");
    floatText(collectionText(shown.money, shown.xp, shown.gold), gx, gy);
}

void UiDialogs::showMessage(const std::string& title, const std::string& text) {
    msgbox(title, text);
}

void UiDialogs::askYesNo(const std::string& title, const std::string& text,
                         std::function<void(const std::string&)> answer) {
    // The box also reports whether the choice should be remembered; that flag is dropped here
    // because the remember toggle is switched off. The last argument turns on the warning picture.
    yesNoBox(
        title, text,
        [answer](const std::string& a, bool) {
            if (answer) answer(a);
        },
        false, true);
}

void UiDialogs::handBack(const std::string& word, const std::string& data) {
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function.
    gridmere::handBack(word, data);
}

// ------------------------------------------------------------------ fireworks

void killEmitter(const engine::DisplayPtr& object, double delay) {
    if (!object) return;
    // The timer does not keep the object alive, so one that is removed or destroyed during the
    // delay is left alone.
    std::weak_ptr<engine::DisplayObject> weak = object;
    engine::runtime().timers().performWithDelay(delay, [weak](const engine::TimerEvent&) {
        if (auto o = weak.lock(); o && !o->isRemoved()) {
            // Any display object may be passed; only an emitter is stopped before its removal.
            if (auto* em = dynamic_cast<engine::Emitter*>(o.get())) em->stop();
            o->removeSelf();
        }
    });
}

void addFireworks(int count) {
    // Fireworks are skipped on a first load and when the average frame rate is under 15.
    if (gameStats.firstLoad != 0 || gameStats.avgFPS < 15) return;
    count = std::clamp(count, 0, 10);
    for (int i = 1; i <= count; ++i) {
        auto burst = [i](const engine::TimerEvent&) {
            auto emitter = engine::particles::newEmitter(&engine::runtime().stage(), "effects/firework.json");
            if (emitter) {
                // The burst stays 150 units inside the edges. On a screen too small for that the
                // upper bound would fall below the lower one, so the std::max below collapses the
                // range to its lower bound and keeps randomInt's arguments in order.
                const long long x0 = static_cast<long long>(std::ceil(originX + 150));
                const long long x1 = static_cast<long long>(std::floor(W - 150));
                const long long y0 = static_cast<long long>(std::ceil(originY + 150));
                const long long y1 = static_cast<long long>(std::floor(H - 150));
                emitter->setPosition(static_cast<double>(engine::randomInt(x0, std::max(x0, x1))),
                                     static_cast<double>(engine::randomInt(y0, std::max(y0, y1))));
                emitter->params().startColour = {1, 1, 1, 1};
                emitter->params().speed = static_cast<double>(engine::randomInt(100, 200));
                // Gives a duration of 0.2 to 0.5 in steps of 0.1; the emitter is removed 4000 ms
                // after its burst starts.
                emitter->params().duration = static_cast<double>(engine::randomInt(2, 5)) / 10.0;
                killEmitter(emitter, 4000);
            }
            // Only the even bursts are heard, so a single firework is silent and five make two
            // sounds.
            if (i % 2 == 0) sfx.play(sfx.firework);
        };
        // The first burst runs at once and the others follow 300 ms apart: a count of 3 fires at
        // 0, 300 and 600 ms.
        if (i == 1)
            burst({});
        else
            engine::runtime().timers().performWithDelay((i - 1) * 300.0, burst);
    }
}

void centrePopup(engine::Group& group) {
    // Centres content laid out 960 units wide: with W = 1136 it moves 88 units right of originX.
    // The vertical position is not centred.
    group.setPosition(originX + (W - 960) / 2, originY);
}

// ------------------------------------------------------------------ the boxes

namespace {
constexpr double kBoxW = 520, kBoxH = 280, kTitleH = 50;

// The common anatomy: lock, panel, title bar, title, close icon; the box stands at the screen centre
// above everything and fades in over 200 ms.
struct Box {
    engine::GroupPtr group;
    std::shared_ptr<engine::RoundedRect> panel;
    engine::DisplayPtr close;
    ShadowedText title;
};

Box makeBox(const std::string& title, const engine::Color& titleColour, double w = kBoxW, double h = kBoxH) {
    Box b;
    b.group = std::make_shared<engine::Group>();
    engine::runtime().stage().insert(b.group);
    // The group's origin is the middle of the box, so children use offsets from there: in the
    // default size the top edge is y = -140 and the title bar is centred on -115.
    b.group->setPosition(screenCentreX(), screenCentreY());
    // The lock goes in before the panel, so it lies beneath the panel and everything added later.
    createScreenLock(b.group.get(), 0.3);
    b.panel = addPanel(b.group.get(), w, h, 0, 0, 2);
    auto bar = engine::display::newRect(b.group.get(), 0, -h / 2 + kTitleH / 2, w, kTitleH);
    bar->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
    b.title = addText(b.group.get(), 0, -h / 2 + kTitleH / 2, title, 24, titleColour, w - 100);
    b.close = uiImage(b.group.get(), "close", 40, 40);
    if (b.close) b.close->setPosition(w / 2 - 25, -h / 2 + kTitleH / 2);
    b.group->setAlpha(0);
    fadeTo(b.group, 1, 200, engine::easing::inQuad);
    return b;
}

}  // namespace

// A null object is accepted, so callers can pass the result of uiImage unchecked. The listener
// returns true for each phase, not just the last, so it claims the whole touch.
void onEnded(const engine::DisplayPtr& obj, std::function<void()> fn) {
    if (!obj) return;
    obj->setHitTestable(true);
    obj->addTouchListener([fn = std::move(fn)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) fn();
        return true;
    });
}

namespace {

// The label is already translated, while id stays the same in every language and can identify the
// button. The action runs on release, not on press.
UiButtonPtr boxButton(engine::Group* g, const std::string& label, const std::string& id, double x, double y,
                      std::function<void()> onRelease) {
    ButtonOptions o;
    o.group = g;
    o.x = x;
    o.y = y;
    o.width = 170;
    o.height = 45;
    o.text = label;
    o.font = textFont;
    o.size = 18;
    o.onEvent = [fn = std::move(onRelease)](const ButtonEvent& e) {
        if (e.phase == "release") fn();
    };
    auto b = newButton(o);
    b->id = id;
    return b;
}

void removeAfterFade(const engine::GroupPtr& g, double time, std::function<void()> then = nullptr) {
    std::weak_ptr<engine::Group> weak = g;
    // The group is removed before then is called, and then runs even if the group has already
    // gone.
    fadeTo(g, 0, time, engine::easing::linear, [weak, then = std::move(then)] {
        if (auto s = weak.lock()) s->removeSelf();
        if (then) then();
    });
}
}  // namespace

// Both keys are translated here, so callers pass untranslated texts.
engine::GroupPtr msgbox(const std::string& titleKey, const std::string& textKey,
                        std::function<void()> onClose, std::optional<engine::Color> titleColour) {
    Box b = makeBox(language.translate(titleKey), titleColour.value_or(textColourC()));
    addText(b.group.get(), 0, 0, language.translate(textKey), 18, {1, 1, 1, 1}, kBoxW - 60);
    // The button, the close icon and the back key each hold a copy of close, and the copies share
    // this flag. Without it a second tap during the 200 ms fade would start another fade and run
    // onClose twice.
    auto closed = std::make_shared<bool>(false);
    // The listeners belong to the box's children, so a strong pointer in them would keep the box
    // alive in a cycle.
    std::weak_ptr<engine::Group> weak = b.group;
    auto close = [closed, weak, onClose] {
        if (*closed) return;
        *closed = true;
        if (auto g = weak.lock()) removeAfterFade(g, 200, onClose);
    };
    boxButton(b.group.get(), language.translate("CLOSE"), "CLOSE", 0, kBoxH / 2 - 40, close);
    onEnded(b.close, close);
    closeOnBackKey(b.group, close);
    return b.group;
}

engine::GroupPtr yesNoBox(const std::string& titleKey, const std::string& textKey, YesNoCallback callback,
                          bool showRemember, bool showWarning) {
    Box b = makeBox(language.translate(titleKey), textColourC());
    auto closed = std::make_shared<bool>(false);
    auto remember = std::make_shared<bool>(false);
    engine::Group* g = b.group.get();
    // The two options exclude each other: with showRemember the text moves up to make room for the
    // toggle, and showWarning is not looked at.
    if (showRemember) {
        addText(g, 0, -40, language.translate(textKey), 18, {1, 1, 1, 1}, kBoxW - 60);
        auto toggle = std::make_shared<engine::GroupPtr::element_type>();
        g->insert(toggle);
        toggle->setPosition(-kBoxW / 2 + 50, 45);
        // The picture pointer is itself shared because flip is copied into two listeners, the
        // toggle's and the label's. Each must see the picture that the other put there, or it
        // would remove one that has already gone.
        auto image = std::make_shared<engine::DisplayPtr>(uiImage(toggle.get(), "off", 40, 40));
        auto label = addText(g, -kBoxW / 2 + 80, 45,
                             language.translate("remember my choice and don't show this again"), 14,
                             {1, 1, 1, 1}, kBoxW - 120, "left");
        std::weak_ptr<engine::Group> weakToggle = toggle;
        auto flip = [remember, image, weakToggle] {
            *remember = !*remember;
            auto t = weakToggle.lock();
            if (!t) return;
            if (*image) (*image)->removeSelf();
            *image = uiImage(t.get(), *remember ? "on" : "off", 40, 40);
            if (*image) (*image)->setName(*remember ? "on" : "off");
        };
        toggle->setName("remember");
        toggle->addTouchListener([flip](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) flip();
            return true;
        });
        // The label is a second, larger target for the same toggle.
        if (label.text) onEnded(label.text, flip);
    } else {
        if (showWarning) {
            auto warn = uiImage(g, "warning", 50, 50);
            if (warn) warn->setPosition(-kBoxW / 2 + 35, -kBoxH / 2 + kTitleH + 35);
        }
        addText(g, 0, 0, language.translate(textKey), 18, {1, 1, 1, 1}, kBoxW - 60);
    }
    std::weak_ptr<engine::Group> weak = b.group;
    auto answer = [closed, remember, weak, callback](const std::string& a) {
        if (*closed) return;
        *closed = true;
        if (auto box = weak.lock()) removeAfterFade(box, 150);
        // The choice is copied at the moment of the answer, so a tap on the toggle during the fade
        // cannot change what the callback receives.
        const bool r = *remember;
        // The box has faded after 150 ms and the callback follows at 250 ms, so a box opened by
        // the callback does not overlap this one. The timer holds its own copies and needs nothing
        // from the box.
        engine::runtime().timers().performWithDelay(250, [callback, a, r](const engine::TimerEvent&) {
            if (callback) callback(a, r);
        });
    };
    boxButton(g, language.translate("YES"), "YES", kBoxW / 4, kBoxH / 2 - 40, [answer] { answer("YES"); });
    boxButton(g, language.translate("NO"), "NO", -kBoxW / 4, kBoxH / 2 - 40, [answer] { answer("NO"); });
    // Closing by the icon or the back key counts as "NO", and the remember flag is passed along
    // with it.
    onEnded(b.close, [answer] { answer("NO"); });
    closeOnBackKey(b.group, [answer] { answer("NO"); });
    return b.group;
}

// ------------------------------------------------------------------ help, support and rating

void writeSupportMail() {
    const std::string body = getDebugInfo() + "\n\nPlease include as much information as possible.\n\n";
    // The simulator opens a mailto link in place of the mail composer.
    if (engine::device::isSimulator()) {
        engine::device::openUrl(engine::device::mailtoUrl(buildsettings::supportMail, "debug", body));
    } else {
        engine::device::composeMail(buildsettings::supportMail, "I need help with Gridmere II", body);
    }
}

namespace {
void writeFeedbackMail() {
    const std::string body = getDebugInfo() + "\n\nYour suggestions...\n";
    // On Windows the mail goes out through a mailto link; the other platforms use the composer.
    if (engine::device::platformName() == "win32" || engine::device::platformName() == "windows") {
        engine::device::openUrl(
            engine::device::mailtoUrl(buildsettings::supportMail, "my suggestions", body));
    } else {
        engine::device::composeMail(buildsettings::supportMail, "my suggestions", body);
        if (isGoogle) engine::crashreporter::breadcrumb("Left feedback");
    }
}
}  // namespace

engine::GroupPtr contactSupport(std::optional<bool> ask) {
    // Only an explicit false skips the question and goes straight to the mail, in which case no
    // box is returned. An empty value asks, just like true.
    if (ask && !*ask) {
        writeSupportMail();
        return nullptr;
    }
    Box b = makeBox(language.translate("need help?"), textColourC());
    engine::Group* g = b.group.get();
    addText(g, -30, 0,
            language.translate(
                "have you read the player guide? the guide will most likely answer any questions you "
                "may have.\n\n\nif you feel you need technical support would you like to email our "
                "support team?"),
            16, kPaleYellow, kBoxW - 140);
    auto faq = uiImage(g, "buttonviewquestion", 50, 50);
    if (faq) faq->setPosition(kBoxW / 2 - 40, -40);
    auto guide = uiImage(g, "buttonviewinformation", 50, 50);
    if (guide) guide->setPosition(kBoxW / 2 - 40, 20);
    // The two help icons open their pages and leave the box open, so the player can come back and
    // still answer.
    onEnded(faq, [] { engine::device::openUrl(websitePage(buildsettings::faqPage)); });
    onEnded(guide, [] { engine::device::openUrl(websitePage(buildsettings::guidePage)); });
    auto closed = std::make_shared<bool>(false);
    std::weak_ptr<engine::Group> weak = b.group;
    auto close = [closed, weak] {
        if (*closed) return;
        *closed = true;
        if (auto box = weak.lock()) removeAfterFade(box, 150);
    };
    boxButton(g, language.translate("YES"), "YES", kBoxW / 4, kBoxH / 2 - 40, [close, closed] {
        // Tested before the mail is written, since close alone would stop a second fade but not a
        // second mail.
        if (*closed) return;
        writeSupportMail();
        close();
    });
    boxButton(g, language.translate("NO"), "NO", -kBoxW / 4, kBoxH / 2 - 40, close);
    onEnded(b.close, close);
    closeOnBackKey(b.group, close);
    return b.group;
}

namespace {
// What the listeners of one rating box share: the chosen stars, whether the box has moved on to
// the feedback question, and the objects that this change has to fade out. The box pointer is weak
// because the box owns the state.
struct RatingState {
    std::optional<int> rating;
    bool feedback = false;
    bool closed = false;
    std::vector<engine::DisplayPtr> grey, gold;
    ShadowedText question;
    UiButtonPtr yes;
    std::weak_ptr<engine::Group> box;
};
}  // namespace

engine::GroupPtr rateAppBox() {
    Box b = makeBox(language.translate("do you enjoy playing Gridmere 2?"), textColourC());
    engine::Group* g = b.group.get();
    auto st = std::make_shared<RatingState>();
    st->box = b.group;
    // The box owns its state; the listeners inside it hold the state weakly, so nothing keeps a
    // closed box alive in a cycle.
    b.group->userObject = st;
    std::weak_ptr<RatingState> ws = st;
    if (isGoogle) engine::crashreporter::breadcrumb("Rating game");
    st->question = addText(g, 0, -kBoxH / 2 + kTitleH + 25,
                           language.translate("how would you rate the game?"), 18, kPaleYellow, kBoxW - 60);
    auto stars = std::make_shared<engine::Group>();
    g->insert(stars);
    auto goldLayer = std::make_shared<engine::Group>();
    g->insert(goldLayer);
    for (int i = 1; i <= 5; ++i) {
        // The stars grow from left to right: star 1 has scale 0.8, star 3 has 1.0 and star 5 has
        // 1.2, at x from -180 to 180.
        const double scale = 1.2 - (5 - i) / 10.0;
        const double x = (i - 3) * 90.0;
        auto star = uiImage(stars.get(), "blackstar", 70, 70);
        if (!star) continue;
        star->setPosition(x, 10);
        star->setScale(scale, scale);
        star->setFillColor(0.3f, 0.3f, 0.3f, 1);
        star->setName("star" + std::to_string(i));
        auto number = engine::display::newText(stars.get(), std::to_string(i), x, 10, textFont, 20 * scale);
        // The numbers brighten with the rating: 0.7 for 1, 0.9 for 2, and full from 3 on, where
        // the sum passes 1 and is capped.
        number->setFillColor(1, 1, 1, static_cast<float>(std::min(1.0, 0.5 + i / 5.0)));
        st->grey.push_back(star);
        st->grey.push_back(number);
        star->setHitTestable(true);
        std::weak_ptr<engine::Group> weakGold = goldLayer;
        star->addTouchListener([ws, i, weakGold, x](engine::TouchEvent& e) {
            auto st = ws.lock();
            // Once the feedback question is showing, the stars are fading out and must no longer
            // change the rating.
            if (!st || st->feedback) return true;
            if (e.phase == engine::TouchEvent::Phase::Began) {
                // The focus directs the rest of this touch to the star even when the finger slides
                // off it, so the end of the touch arrives here and the focus can be released.
                engine::runtime().input().setFocus(e.target->shared_from_this(), e.id);
                return true;
            }
            if (e.phase == engine::TouchEvent::Phase::Moved) return true;
            // Released for a cancelled touch as well as an ended one, before the test that may
            // return early; otherwise the star would keep hold of the touch id.
            engine::runtime().input().setFocus(nullptr, e.id);
            // Lifting the finger outside the star cancels the choice.
            if (e.phase != engine::TouchEvent::Phase::Ended || !e.target->contentBounds().contains(e.x, e.y))
                return true;
            cityView().resetTouch();
            auto gold = weakGold.lock();
            if (!gold) return true;
            // A new choice replaces the old row, so going from 4 to 2 leaves two highlighted
            // stars, not four.
            for (auto& s : st->gold) s->removeSelf();
            st->gold.clear();
            for (int j = 1; j <= i; ++j) {
                auto star = uiImage(gold.get(), "blackstar", 80, 80);
                if (!star) continue;
                const double s = 1 - (5 - j) / 10.0;
                star->setPosition((j - 3) * 90.0, 10);
                star->setScale(s, s);
                star->setFillColor(0.8f, 0.8f, 0.6f, 1);
                star->setAlpha(0);
                // The stars light up one after another: the first after 33 ms, the fifth after 165
                // ms.
                fadeTo(star, 1, 150, engine::easing::linear, nullptr, j * 33.0);
                st->gold.push_back(star);
            }
            (void)x;
            st->rating = i;
            // Runs on every choice, so a player who changes from 3 to 5 reports both, in that
            // order.
            gameStats.rateApp(i);
            if (st->yes) st->yes->setActive();
            return true;
        });
    }
    // The button, close icon and back key all end here. The rating is marked finished and saved
    // even if no star was chosen, and the closed flag keeps that to one time per box.
    auto close = [ws] {
        auto st = ws.lock();
        if (!st || st->closed) return;
        st->closed = true;
        gameStats.finishAppRating();
        gameStats.saveData();
        if (auto box = st->box.lock()) removeAfterFade(box, 150);
    };
    st->yes = boxButton(g, language.translate("YES"), "YES", kBoxW / 4, kBoxH / 2 - 40, [ws, close] {
        auto st = ws.lock();
        if (!st || st->closed) return;
        // The feedback stage is tested first, so after a "NO" this button writes the mail even
        // when five stars had been chosen. In the rating stage only 5 opens the review prompt; 1
        // to 4 just close the box.
        if (st->feedback) {
            writeFeedbackMail();
        } else if (st->rating == 5) {
            engine::reviewprompt::show(buildsettings::packageId);
            if (isGoogle) engine::crashreporter::breadcrumb("Rated game");
        }
        close();
    });
    // There is nothing to confirm yet; choosing a star or moving on to the feedback question
    // activates the button.
    st->yes->setInactive();
    std::weak_ptr<engine::Group> weakBox = b.group;
    boxButton(g, language.translate("NO"), "NO", -kBoxW / 4, kBoxH / 2 - 40, [ws, close, weakBox] {
        auto st = ws.lock();
        if (!st || st->closed) return;
        // The first "NO" turns the box into the feedback question and the second one closes it.
        if (st->feedback) {
            close();
            return;
        }
        st->feedback = true;
        // The same button now answers the new question, so it has to work even if no star was
        // chosen.
        if (st->yes) st->yes->setActive();
        // The objects are collected in a local list so that the state can let go of them below,
        // while each fade removes its own object at the end.
        std::vector<engine::DisplayPtr> gone = st->grey;
        gone.insert(gone.end(), st->gold.begin(), st->gold.end());
        if (st->question.text) gone.push_back(st->question.text);
        if (st->question.shadow) gone.push_back(st->question.shadow);
        for (auto& o : gone) {
            std::weak_ptr<engine::DisplayObject> w = o;
            fadeTo(o, 0, 200, engine::easing::linear, [w] {
                if (auto s = w.lock()) s->removeSelf();
            });
        }
        st->grey.clear();
        st->gold.clear();
        if (auto box = weakBox.lock()) {
            auto t = addText(
                box.get(), 0, 0,
                language.translate("your opinion is important to us.\n\nwould you like to tell us what "
                                   "could be improved?"),
                18, kPaleYellow, kBoxW - 60);
            // Both copies start invisible and fade in while the old content fades out over the
            // same 200 ms.
            t.text->setAlpha(0);
            t.shadow->setAlpha(0);
            fadeTo(t.text, 1, 200, engine::easing::linear);
            fadeTo(t.shadow, 1, 200, engine::easing::linear);
        }
    });
    onEnded(b.close, close);
    closeOnBackKey(b.group, close);
    return b.group;
}

void addNightFilter(engine::DisplayObject* object, bool force) {
    if (!object || (!gameStats.isNight && !force)) return;
    // A group is left as it is and its children are not visited, so the filter has to be applied
    // to each child separately.
    if (dynamic_cast<engine::Group*>(object)) return;
    object->setFillColor(0.8f, 0.8f, 0.8f);
    object->setFillEffect(shaders::monotone);
    object->setEffectParam("r", 0.4);
    object->setEffectParam("g", 0.4);
    object->setEffectParam("b", 0.6);
    object->setEffectParam("a", 0.4);
}

}  // namespace gridmere
