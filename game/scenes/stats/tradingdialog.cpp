// The trade dialog of the statistics overlay's trading tab: the sell half above, the buy half
// below, each with its figures, its amount and money boxes, a slider and a keypad.
#include <cmath>

#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tradingtab.hpp"
#include "text/translate.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/shaders.hpp"

namespace gridmere {

namespace {

using namespace tradecolours;

// The trading dialog on screen.
struct ShownTradeDialog {
    std::weak_ptr<TradeDialog> dialog;
};
// Held weakly, so this entry does not keep a dialog alive. The dialog belongs to its group, and
// once that is gone lock() yields null here.
std::weak_ptr<TradeDialog>& shownDialog() {
    return gamePart<ShownTradeDialog>().dialog;
}

// The text's present alpha is passed back in with the new colour, so the dimmed figures of a
// disabled half stay dimmed when showAmount recolours them. The shadow takes the new string but
// keeps its own colour.
void setShadowed(const ShadowedText& t, const std::string& text, const engine::Color& colour) {
    if (t.text) {
        t.text->setText(text);
        t.text->setFillColor(colour.r, colour.g, colour.b, t.text->fillColor().a);
    }
    if (t.shadow) t.shadow->setText(text);
}

void setAlpha(const ShadowedText& t, double a) {
    if (t.text) t.text->setAlpha(a);
    if (t.shadow) t.shadow->setAlpha(a);
}

// "none" for nothing, else the figure.
std::string figureOrNone(double v) {
    // Negative figures count as nothing too: a city with 100 units that uses 130 has -30 to sell,
    // which reads "none".
    return v <= 0 ? language.translate("none") : formatStatsNumber(v);
}

// Layout of a half, from the top of its title bar (the dialog's centre is its origin).
constexpr double labelDy = 38, valueDy = 62, boxDy = 112, sliderDy = 165;
// The slider is centred on sliderX, so its track runs from -355 to 315. The "none" and "all"
// labels and the keypad icon are placed from those two ends.
constexpr double amountX = -250, pictureX = -90, moneyX = 90, valueX = 250, sliderX = -20, sliderW = 670;

// An arrow 44 units long pointing right (or left), in `colour`.
engine::DisplayPtr arrow(engine::Group* g, double x, double y, const engine::Color& colour, bool pointsLeft) {
    // Mirrors each x of the outline, so one list of points serves both directions.
    const double d = pointsLeft ? -1 : 1;
    auto a = engine::display::newPolygon(
        g, x, y,
        {{-22 * d, -6}, {6 * d, -6}, {6 * d, -14}, {22 * d, 0}, {6 * d, 14}, {6 * d, 6}, {-22 * d, 6}});
    a->setFillColor(colour);
    a->setName("tradeArrow");
    return a;
}

}  // namespace

// A closed dialog still exists while it fades out, so a live pointer is not enough: isOpen() hides
// it from the moment fadeOut starts.
TradeDialogPtr shownTradeDialog() {
    auto d = shownDialog().lock();
    return d && d->isOpen() ? d : nullptr;
}

std::shared_ptr<TradeDialog> TradeDialog::open(engine::Group& host, const TradeOffer& offer,
                                               ConfirmFn onConfirm) {
    // The group takes the lasting strong reference through userObject, while the dialog refers
    // back to it weakly. The callbacks below capture a weak pointer as well; a strong one would
    // let the group own a button whose handler owns the dialog.
    auto d = std::make_shared<TradeDialog>();
    d->offer_ = offer;
    d->onConfirm_ = std::move(onConfirm);
    // Maxima are whole units, rounded up: a surplus of 12.3 gives a maximum of 13. A negative
    // surplus stays at or below zero.
    d->sellMax_ = std::ceil(offer.sellingMax);
    d->buyMax_ = std::ceil(offer.buyingMax);
    d->selling_ = offer.selling;
    d->buying_ = offer.buying;
    // Tested on the unrounded surplus. With a surplus of 0.2 the half is enabled and its maximum
    // is 1, so an enabled half has at least one unit to offer.
    d->sellEnabled_ = offer.cityHas - offer.cityUsing > 0;
    d->buyEnabled_ = d->buyMax_ > 0;

    auto g = engine::display::newGroup(&host);
    g->setName("tradeDialog");
    g->userObject = d;
    d->group_ = g;
    // Centred on the screen: the host is laid out on the 960-wide design from the screen's top.
    g->setPosition(480, centreY);
    createScreenLock(g.get(), 0.5);
    addPanel(g.get(), 900, 510, 0, 0, 2);
    std::weak_ptr<TradeDialog> weak = d;
    if (auto close = uiImage(g.get(), "close", 50, 50)) {
        // Right over the screen's own close icon, so the two never show side by side: the icon's
        // place on the screen, in the dialog's own space (the host stands where the screen puts it).
        const engine::Point at = g->contentToLocal(closeButtonX, closeButtonY);
        close->setPosition(at.x, at.y);
        close->setName("close");
        onEnded(close, [weak] {
            if (auto self = weak.lock()) self->close();
        });
    }
    // buildHalf reads the offer, the maxima, the enabled flags and group_, so all of them have to
    // be set by now. It also calls weak_from_this, which needs the shared pointer made above.
    d->buildHalf(sell, -225);
    d->buildHalf(buy, 12);

    ButtonOptions b;
    b.group = g.get();
    b.x = 0;
    b.y = 230;
    b.width = 220;
    b.height = 40;
    b.size = 18;
    b.text = language.translate("CONFIRM");
    b.onEvent = [weak](const ButtonEvent& e) {
        if (e.phase != "release") return;
        if (auto self = weak.lock()) self->confirm();
    };
    if (auto confirm = newButton(b)) confirm->id = "CONFIRM";

    g->setAlpha(0);
    tweenTo(g, {{"alpha", 1}}, 150);
    shownDialog() = d;
    return d;
}

// Builds one half from top to bottom: title bar, four figures, the two boxes, the slider, then the
// keypad icon and arrow if the half can trade. The widgets that change later are kept in members,
// and showAmount fills them at the end on either path.
void TradeDialog::buildHalf(Half half, double top) {
    auto g = group_.lock();
    if (!g) return;
    const bool isSell = half == sell;
    const bool on = enabled(half);
    const double dim = on ? 1 : 0.4, labelDim = on ? 1 : (isSell ? 0.4 : 0.3);
    const std::string name = language.translate(offer_.id);

    if (auto bar = addPanel(g.get(), 860, 36, 0, top, 0)) bar->setFillColor(0.2f, 0.2f, 0.2f, 1);
    setAlpha(addText(g.get(), 0, top, language.translate(isSell ? "sell your <> ?" : "buy your <> ?", name),
                     20, accent, 800),
             dim);

    // The sell half shows the exact surplus, which may be negative, while the buy half shows its
    // rounded limit.
    const double lastFigure = isSell ? offer_.cityHas - offer_.cityUsing : buyMax_;
    const std::pair<const char*, std::string> figures[] = {
        {"per unit", "$" + formatStatsNumber(offer_.exchangeRate)},
        {"total", figureOrNone(offer_.cityHas)},
        {"using", figureOrNone(offer_.cityUsing)},
        {isSell ? "can sell" : "can purchase", figureOrNone(lastFigure)}};
    // Four columns 220 apart, centred at -330, -110, 110 and 330.
    double x = -330;
    for (const auto& [key, value] : figures) {
        setAlpha(addText(g.get(), x, top + labelDy, language.translate(key), 15, white, 200), labelDim);
        setAlpha(addText(g.get(), x, top + valueDy, value, 17, white, 200), labelDim);
        x += 220;
    }

    const double y = top + boxDy;
    for (double bx : {amountX, valueX})
        if (auto box = addPanel(g.get(), 200, 56, bx, y, 1, 6)) box->setFillColor(0.15f, 0.15f, 0.15f, 1);
    auto picture = tradeProducerPicture(g.get(), offer_.id, pictureX, y + 8, 60);
    auto money = uiImage(g.get(), "money", 50, 50);
    if (money) money->setPosition(moneyX, y);
    // References to the members, so the texts made here are the ones showAmount and the getters
    // use later.
    ShadowedText& amountBox = isSell ? sellAmount_ : buyAmount_;
    ShadowedText& valueBox = isSell ? sellValue_ : buyValue_;
    amountBox = addText(g.get(), amountX, y, std::string("0"), 24, amber, 190);
    valueBox = addText(g.get(), valueX, y, std::string("$0"), 24, amber, 190);
    setAlpha(amountBox, dim);
    setAlpha(valueBox, dim);

    std::weak_ptr<TradeDialog> weak = weak_from_this();
    SliderOptions o;
    o.x = sliderX;
    o.y = top + sliderDy;
    o.width = sliderW;
    const double max = maximum(half);
    // The slider works in percent: 30 units of a maximum of 120 put it at 25. A maximum of zero
    // would divide by zero, so it rests at 0.
    o.value = max > 0 ? amount(half) / max * 100 : 0;
    o.enabled = on;
    // The dialog owns the slider, so a strong capture here would make the two keep each other
    // alive.
    o.listener = [weak, half](const SliderEvent& e) {
        if (auto self = weak.lock()) self->slide(half, e.value);
    };
    SliderPtr slider = newSlider(g.get(), o);
    addText(g.get(), sliderX - sliderW / 2 - 40, top + sliderDy, language.translate("none"), 15, white, 80);
    addText(g.get(), sliderX + sliderW / 2 + 30, top + sliderDy, language.translate("all"), 15, white, 60);
    (isSell ? sellSlider_ : buySlider_) = slider;

    if (!on) {
        slider->setAlpha(0.4);
        // The greyed pictures of a half that cannot trade.
        for (const engine::DisplayPtr& p :
             {std::static_pointer_cast<engine::DisplayObject>(picture), money}) {
            if (!p) continue;
            // Walks the picture's tree with a stack of its own, since groups may be nested. The
            // effect is set on the leaves, not on the groups.
            std::vector<engine::DisplayObject*> todo{p.get()};
            while (!todo.empty()) {
                engine::DisplayObject* o2 = todo.back();
                todo.pop_back();
                if (o2->isGroup())
                    for (const auto& c : static_cast<engine::Group*>(o2)->children()) todo.push_back(c.get());
                else
                    o2->setFillEffect(shaders::colourise);
            }
        }
        // A disabled half ends here with its figures filled in, but without keypad icon or arrow,
        // so hasKeypadIcon stays false for it.
        showAmount(half);
        return;
    }
    (isSell ? sellKeypadIcon_ : buyKeypadIcon_) =
        calculator::newKeypadIcon(g.get(), sliderX + sliderW / 2 + 95, top + sliderDy, [weak, half] {
            if (auto self = weak.lock()) self->openKeypad(half);
        });
    // Goods to money when selling, money to goods when buying, over and over.
    const double from = isSell ? pictureX + 45 : moneyX - 40, to = isSell ? moneyX - 40 : pictureX + 45;
    auto a = arrow(g.get(), from, y, isSell ? green : red, !isSell);
    engine::TweenParams p;
    p.values = {{"x", to}, {"alpha", 0}};
    p.time = 2000;
    p.iterations = 0;
    engine::runtime().transitions().to(a, std::move(p));
    showAmount(half);
}

void TradeDialog::showAmount(Half half) {
    const double a = amount(half);
    engine::Color colour = amber;
    // Red marks a purchase that leaves a shortage. With 80 units in hand and 100 in use, buying 15
    // is red and buying 20 is amber.
    if (half == buy && a < offer_.cityUsing - offer_.cityHas) colour = red;
    setShadowed(half == sell ? sellAmount_ : buyAmount_, formatStatsNumber(a, false, true), colour);
    setShadowed(half == sell ? sellValue_ : buyValue_,
                "$" + formatStatsNumber(a * offer_.exchangeRate, false, true), amber);
}

void TradeDialog::slide(Half half, double percent) {
    if (!open_ || !enabled(half)) return;
    // Whole units only: 33 percent of a maximum of 10 is 3.3 and becomes 3.
    const double a = std::round(percent / 100 * maximum(half));
    (half == sell ? selling_ : buying_) = a;
    showAmount(half);
}

calculator::KeypadPtr TradeDialog::openKeypad(Half half) {
    if (!open_ || !enabled(half)) return nullptr;
    // Both halves share one keypad, so opening it for one dismisses the other's.
    if (keypad_) keypad_->dismiss();
    std::weak_ptr<TradeDialog> weak = weak_from_this();
    keypad_ = calculator::create(maximum(half), "", [weak, half](double v) {
        if (auto self = weak.lock()) self->type(half, v);
    });
    return keypad_;
}

// Takes a typed figure and moves the slider to match, whereas slide gets its value from the slider
// and leaves it alone.
void TradeDialog::type(Half half, double value) {
    if (!open_ || !enabled(half)) return;
    const double max = maximum(half);
    // With a maximum of 120, typing 500 gives 120. The inner max keeps the upper bound from
    // falling below 0, as std::clamp requires.
    const double a = std::clamp(value, 0.0, std::max(0.0, max));
    (half == sell ? selling_ : buying_) = a;
    showAmount(half);
    if (const SliderPtr& s = slider(half); s && max > 0) s->setValue(a / max * 100);
}

void TradeDialog::confirm() {
    if (!open_) return;
    fadeOut();
    // The amounts go with the callback: it may rebuild the tab and with it the dialog's host.
    auto done = std::move(onConfirm_);
    if (done) done(offer_.id, selling_, buying_);
}

void TradeDialog::close() {
    if (!open_) return;
    fadeOut();
}

// Shared end of confirm and close. Clearing open_ first makes slide, type, confirm and a second
// close do nothing during the 150 ms fade, after which the group is removed.
void TradeDialog::fadeOut() {
    open_ = false;
    if (keypad_) keypad_->dismiss();
    auto g = group_.lock();
    if (!g) return;
    std::weak_ptr<engine::Group> weak = g;
    tweenTo(g, {{"alpha", 0}}, 150, engine::easing::linear, 0, [weak] {
        if (auto dialog = weak.lock()) dialog->removeSelf();
    });
}

std::string TradeDialog::amountText(Half half) const {
    const ShadowedText& t = half == sell ? sellAmount_ : buyAmount_;
    return t.text ? t.text->text() : std::string();
}

std::string TradeDialog::valueText(Half half) const {
    const ShadowedText& t = half == sell ? sellValue_ : buyValue_;
    return t.text ? t.text->text() : std::string();
}

engine::Color TradeDialog::amountColour(Half half) const {
    const ShadowedText& t = half == sell ? sellAmount_ : buyAmount_;
    return t.text ? t.text->fillColor() : engine::Color{};
}

}  // namespace gridmere
