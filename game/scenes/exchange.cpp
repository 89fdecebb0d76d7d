/*
 * Runs the exchange overlay: it turns slider and keypad input into an amount, checks it against
 * the current balance and carries the trade out. createScene builds the tabs and panels once, with
 * the balances read at that moment, and afterwards the tabs and side tiles only switch what is
 * visible. Sliders and keypads write the chosen amount into g_ (gold pieces) or A_ (dollars), and
 * EXCHANGE NOW takes a copy of it through confirmThen to a carryOut method. That method makes the
 * trade, hands the result back through endWith, announces it and saves the city.
 */
#include "scenes/exchange.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/openat.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "view/messages.hpp"

namespace gridmere {

namespace {

constexpr double designW = 960;
// The panels stand right of the side tiles.
constexpr double panelX = 570, tilesX = 95;
const engine::Color red{1, 0.25f, 0.25f, 1};
const engine::Color white{1, 1, 1, 1};

// Reads textColour at each call, so a part that is rebuilt later, such as the heading or a chosen
// tile, takes the colour set at that time.
engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

// A text that was never built reads as "". This is how notice() can answer for a side that has no
// notice.
std::string shown(const ShadowedText& t) {
    return t.text ? t.text->text() : std::string();
}

std::string dollars(std::int64_t amount) {
    return "$" + comma_value(static_cast<double>(amount));
}

// The number without a dollar sign, for gold pieces and for translated sentences that carry their
// own "$" before the placeholder.
std::string whole(std::int64_t amount) {
    return comma_value(static_cast<double>(amount));
}

// The way back to the city scene for the close button, a finished exchange and the ad request. The
// word tells the receiver what happened: it is empty for a plain close.
void endWith(const std::string& word, nlohmann::json data) {
    handBack(word, std::move(data));
}

// Passes on a null picture when uiImage gives none, so a caller that goes on to use the result has
// to test it.
engine::DisplayPtr picture(engine::Group* g, const char* name, double x, double y, double size) {
    auto p = uiImage(g, name, size, size);
    if (p) p->setPosition(x, y);
    return p;
}

// A disabled button gets no handler at all, so callers may pass nullptr as onRelease for it. An
// enabled one acts on the "release" phase and ignores the other phases of a press.
UiButtonPtr button(engine::Group* g, double x, double y, double w, const std::string& key, bool disabled,
                   std::function<void()> onRelease) {
    ButtonOptions b;
    b.group = g;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = 50;
    b.size = 18;
    b.text = language.translate(key);
    b.disabled = disabled;
    if (!disabled && onRelease)
        b.onEvent = [fn = std::move(onRelease)](const ButtonEvent& e) {
            if (e.phase == "release") fn();
        };
    return newButton(b);
}

// The two boxes of a panel with their pictures and the label between them.
struct Boxes {
    ShadowedText left, right;
};
// The box centres lie 165 either side of panelX, at 405 and 735. Each box is 210 wide, which
// leaves a gap of 120 (510 to 630) for the label of width 110. The two returned texts are kept by
// the caller, which rewrites them whenever the chosen amount changes.
Boxes addBoxes(engine::Group* g, const char* leftPicture, const char* rightPicture,
               const std::string& leftText, const std::string& rightText, const std::string& between) {
    const double y = 265, lx = panelX - 165, rx = panelX + 165;
    addPanel(g, 680, 130, panelX, y);
    for (double x : {lx, rx}) {
        auto box = addPanel(g, 210, 80, x, y, 1, 6);
        if (box) box->setFillColor(0.15f, 0.15f, 0.15f, 1);
    }
    picture(g, leftPicture, lx - 70, y, 50);
    picture(g, rightPicture, rx - 70, y, 50);
    Boxes b;
    b.left = addText(g, lx + 25, y, leftText, 24, white, 140);
    b.right = addText(g, rx + 25, y, rightText, 24, white, 140);
    // With an empty label the gap stays free; the locked money-to-gold panel puts its padlock
    // there.
    if (!between.empty()) addText(g, panelX, y, between, 16, white, 110);
    return b;
}

// The slider starts at 0, in step with g_ and A_, which also start at 0, and with the "0" and "$0"
// first shown in the boxes. Its values run from 0 ("none") to 100 ("all").
SliderPtr addSlider(engine::Group* g, bool enabled, std::function<void(double)> moved) {
    addText(g, panelX - 250, 360, language.translate("none"), 16, white, 80);
    addText(g, panelX + 250, 360, language.translate("all"), 16, white, 80);
    SliderOptions o;
    o.x = panelX;
    o.y = 360;
    o.width = 400;
    o.value = 0;
    o.enabled = enabled;
    o.listener = [moved = std::move(moved)](const SliderEvent& e) { moved(e.value); };
    return newSlider(g, o);
}

// The "low funds" box naming what is missing of `dollars`.
void tellMoneyShort(std::int64_t dollars) {
    // The shortfall comes from the balance held now, not the one read on opening. The parameter
    // hides the function dollars() here, so the amount is written with whole(), and the "$" comes
    // from the sentence.
    dialogs().showMessage("low funds",
                          language.translate("you do not have enough money to do this.  you need another $<>",
                                             whole(dollars - gameStats.getMoney())));
}

void announce(const std::string& text) {
    addMessage(text, "", "", white, 5000);
    gameStats.logEvent(text);
}

}  // namespace

// ------------------------------------------------------------------ the rules of the exchange

std::int64_t goldOfSlider(double value, std::int64_t held) {
    // Rounding down keeps the choice within what is held: at 50 with 7 pieces, 3.5 becomes 3. At
    // 100 the factor is exactly 1, so the whole holding can be chosen.
    return static_cast<std::int64_t>(std::floor(value / 100 * static_cast<double>(held)));
}

// Rounds down to whole millions before multiplying, so the result is always a multiple of the
// price of one gold piece. At 50 with 3 millions, 1.5 becomes 1 and the choice is $1,000,000.
std::int64_t dollarsOfSlider(double value, std::int64_t millions) {
    return static_cast<std::int64_t>(std::floor(value / 100 * static_cast<double>(millions))) *
           dollarsPerGoldBought;
}

// The two reasons are worked out independently, because the panel can show both at once. The
// lookup uses find() rather than [], which would add an entry for a building the city does not
// have; an entry with a count of 0 is treated like a missing one.
BuyingGoldLock buyingGoldLock() {
    BuyingGoldLock l;
    l.levelTooLow = gameStats.level < levelForBuyingGold;
    const auto it = buildingsPlaced.find(stockExchangeCode);
    l.noStockExchange = it == buildingsPlaced.end() || it->second < 1;
    return l;
}

// Takes gold pieces and derives the dollars from them: 3 pieces give $300,000.
bool tradeGoldForMoney(std::int64_t gold) {
    return gameStats.exchangeGoldForMoney(gold, gold * dollarsPerGoldGiven);
}

// Expects a multiple of dollarsPerGoldBought, since the division drops any remainder: $2,500,000
// would be given for 2 pieces. The amounts from the slider and the keypad are such multiples.
bool tradeMoneyForGold(std::int64_t dollars) {
    return gameStats.exchangeMoneyForGold(dollars, dollars / dollarsPerGoldBought);
}

// ------------------------------------------------------------------ the scene

void CityExchange::exitScene(const SceneEvent&) {
    // Clears the name that createScene set, and dismisses the last keypad opened so that it does
    // not outlast the screen.
    sceneManager.activeScene = "";
    if (keypad_) keypad_->dismiss();
}

// The order matters: onExchangeTab needs the groups, the tab buttons and tradingSide_, so it is
// called after they have been set up.
void CityExchange::createScene(const SceneEvent& e) {
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), 0.9);
    centrePopup(*root_);
    auto header = engine::display::newGroup(root_.get());
    if (auto close = uiImage(header.get(), "close", 50, 50)) {
        close->setPosition(designW - 35, 25);
        close->setName("close");
        onEnded(close, [] { endWith("", ""); });
    }

    trading_ = engine::display::newGroup(root_.get());
    moneySide_ = engine::display::newGroup(trading_.get());
    goldSide_ = engine::display::newGroup(trading_.get());
    sideTiles_ = engine::display::newGroup(trading_.get());
    rewards_ = engine::display::newGroup(root_.get());
    // Both pages start transparent and hidden; the first onExchangeTab call then fades one of them
    // in.
    for (const auto& g : {trading_, rewards_}) {
        g->setAlpha(0);
        g->setVisible(false);
    }

    // Asked once. The answer decides whether the second tab exists for as long as this screen is
    // open.
    adAvailable_ = adManager.isAdAvailable();
    buildTabs(header.get(), adAvailable_);
    sceneManager.activeScene = "cityexchange";

    callProtected("gold to money panel", [this] { buildGoldToMoneyPanel(moneySide_.get()); });
    callProtected("money to gold panel", [this] { buildMoneyToGoldPanel(goldSide_.get()); });
    callProtected("rewards panel", [this] { buildRewardsPanel(rewards_.get()); });

    // The parameter names what the player wants to get: "exchangeGold" opens the side that buys
    // gold. A missing parameter or another value opens the money side.
    tradingSide_ = e.params.has("buyWhat") && e.params.text("buyWhat") == "exchangeGold" ? "gold" : "money";
    // tab_ is still 0 here, so the call is not turned away as a repeat of the current tab.
    onExchangeTab(1);
    crumb("Viewing the exchange");
}

// The tabs share 920 units between margins of 20. Two tabs are 460 wide with centres at 250 and
// 710; a single one is 920 wide with its centre at 480.
void CityExchange::buildTabs(engine::Group* header, bool withRewards) {
    const int n = withRewards ? 2 : 1;
    const double w = (designW - 40) / n;
    const auto tab = [&](const char* key, int which) {
        TabButtonOptions t;
        t.group = header;
        t.x = 20 + w * (which - 0.5);
        t.y = 75;
        t.width = w;
        t.height = 40;
        t.size = 18;
        t.text = language.translate(key);
        t.onEvent = [this, which](const ButtonEvent& ev) {
            if (ev.phase == "release") onExchangeTab(which);
        };
        return newTabButton(t);
    };
    tradingTab_ = tab("TRADING", 1);
    // Without an ad rewardsTab_ stays null, and that null is what tabCount() and the check in
    // onExchangeTab go by.
    if (withRewards) rewardsTab_ = tab("GET REWARDS", 2);
}

// The text and its shadow are separate objects, so both have to be removed before the new heading
// is drawn, or the old one would remain beneath it.
void CityExchange::setHeading(const std::string& key) {
    if (heading_.text) heading_.text->removeSelf();
    if (heading_.shadow) heading_.shadow->removeSelf();
    heading_ = addText(root_.get(), 20, 25, language.translate(key), 24, accent(), 600, "left");
}

void CityExchange::onExchangeTab(int tab) {
    // Ignores the tab already shown, the rewards tab when it was not built, and numbers other than
    // 1 and 2. The later setActive call relies on this, as it uses the chosen button without a
    // null test.
    if (tab == tab_ || (tab == 2 && !rewardsTab_) || (tab != 1 && tab != 2)) return;
    tab_ = tab;
    for (const auto& t : {tradingTab_, rewardsTab_})
        if (t) t->setInactive();
    (tab == 1 ? tradingTab_ : rewardsTab_)->setActive();
    setHeading(tab == 1 ? "trading" : "free rewards");
    if (tab == 1) showTradingSide(tradingSide_);
    auto shownGroup = tab == 1 ? trading_ : rewards_;
    auto hiddenGroup = tab == 1 ? rewards_ : trading_;
    // The fade-out may end after the player has already switched back, so the callback looks at
    // tab_ again and hides the group only if it is not the current page. For example, going from 1
    // to 2 and quickly back to 1 leaves trading_ visible, because it is trading_ and tab_ is 1
    // again.
    std::weak_ptr<engine::Group> weakHidden = hiddenGroup;
    tweenTo(hiddenGroup, {{"alpha", 0}}, 100, engine::easing::linear, 0, [weakHidden, this] {
        if (auto h = weakHidden.lock(); h && (h == trading_) != (tab_ == 1)) h->setVisible(false);
    });
    // Has to be made visible as well as faded in, since an earlier switch may have hidden the
    // group.
    shownGroup->setVisible(true);
    tweenTo(shownGroup, {{"alpha", 1}}, 100, engine::easing::linear, 50);
}

// Any value but "gold" counts as "money". The argument is read before the tiles are removed and
// not afterwards: it may be tradingSide_ itself or the string held by the tapped tile's own
// handler. The tiles are then rebuilt with the chosen one highlighted.
void CityExchange::showTradingSide(const std::string& side) {
    tradingSide_ = side == "gold" ? "gold" : "money";
    while (sideTiles_->numChildren() > 0) sideTiles_->child(0)->removeSelf();
    const auto tile = [this](const char* which, double y) {
        const bool chosen = tradingSide_ == which;
        auto back = addPanel(sideTiles_.get(), 130, 130, tilesX, y, chosen ? 3 : 1, 8);
        if (back) {
            back->setName(std::string(which) + "Tile");
            if (chosen)
                back->setStrokeColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                                     static_cast<float>(textColour.b));
            back->setFillColor(chosen ? 0.22f : 0.1f, chosen ? 0.22f : 0.1f, chosen ? 0.3f : 0.1f, 1);
            const std::string s = which;
            onEnded(back, [this, s] { showTradingSide(s); });
        }
        picture(sideTiles_.get(), which, tilesX, y, 80);
    };
    tile("money", 210);
    tile("gold", 360);
    // Both panels stay built and only their visibility changes, so an amount chosen on one side is
    // still there after a look at the other.
    moneySide_->setVisible(tradingSide_ == "money");
    goldSide_->setVisible(tradingSide_ == "gold");
}

// ------------------------------------------------------------------ gold to money

void CityExchange::buildGoldToMoneyPanel(engine::Group* group) {
    // This reading is the scale for the slider and the upper limit for the keypad. It is not
    // refreshed while the screen is open, which is why exchangeGoldNow asks for the balance again.
    G_ = gameStats.getGold();
    addText(group, panelX, 140, language.translate("running low on money?"), 24, accent(), 640);
    addText(group, panelX, 180,
            language.translate("you can exchange your gold for money") + language.translate(".  ") +
                language.translate("you have <> <>", whole(G_), language.translate("gold")),
            16, white, 640);
    const Boxes b = addBoxes(group, "gold", "money", "0", "$0", "x " + whole(dollarsPerGoldGiven) + " =");
    goldBox_ = b.left;
    moneyBox_ = b.right;
    goldSlider_ = addSlider(group, G_ > 0, [this](double v) { chooseGold(v); });
    // With no gold the panel ends here: the slider and the button are disabled, the red notice is
    // shown, and no keypad icon is made.
    if (G_ == 0) {
        goldNotice_ =
            addText(group, panelX, 420,
                    language.translate("you do not have enough gold to perform this exchange"), 18, red, 700);
        goldToMoneyButton_ = button(group, panelX, 480, 260, "EXCHANGE NOW", true, nullptr);
        return;
    }
    goldToMoneyButton_ =
        button(group, panelX, 480, 260, "EXCHANGE NOW", false, [this] { exchangeGoldNow(); });
    goldKeypadIcon_ = calculator::newKeypadIcon(group, panelX + 308, 265, [this] { openKeypad("money"); });
}

void CityExchange::showGoldChoice() {
    setShadowedText(goldBox_, whole(g_));
    setShadowedText(moneyBox_, dollars(g_ * dollarsPerGoldGiven));
}

void CityExchange::chooseGold(double sliderValue) {
    g_ = goldOfSlider(sliderValue, G_);
    showGoldChoice();
}

void CityExchange::chooseGoldTyped(double gold) {
    // Typed numbers are rounded down, then held between 0 and the gold read on opening: with 10
    // pieces, 12.7 becomes 10.
    g_ = std::clamp(static_cast<std::int64_t>(std::floor(gold)), std::int64_t{0}, G_);
    showGoldChoice();
    // Moves the slider to match the typed number: 5 of 20 pieces puts it at 25. The test of G_
    // avoids a division by zero.
    if (goldSlider_ && G_ > 0) goldSlider_->setValue(static_cast<double>(g_) / static_cast<double>(G_) * 100);
}

// Works on a copy of the choice and does nothing at 0. The balance is checked before the question,
// so the player is not asked to confirm an exchange that cannot be paid for.
void CityExchange::exchangeGoldNow() {
    const std::int64_t g = g_;
    if (g == 0) return;
    if (gameStats.getGold() < g) {
        dialogs().showMessage("low funds", "you do not have enough gold to perform this exchange");
        return;
    }
    // 49 pieces are exchanged at once, 50 bring up the question.
    confirmThen(g >= goldAskedToConfirm, "exchange your gold for money?", g,
                &CityExchange::carryOutGoldForMoney);
}

// Shared by both directions; carryOut is the method that completes the one in hand. The amount is
// captured by value, so the answer applies to the amount that was asked about, whatever g_ or A_
// hold by then.
void CityExchange::confirmThen(bool ask, const char* questionKey, std::int64_t amount,
                               void (CityExchange::*carryOut)(std::int64_t)) {
    if (!ask) {
        (this->*carryOut)(amount);
        return;
    }
    // The question can outlast the screen. A weak pointer does not keep the scene alive, and if
    // the scene is gone, or the answer is not "YES", nothing is exchanged.
    std::weak_ptr<Scene> weak = shared_from_this();
    dialogs().askYesNo(
        "exchange now?",
        language.translate(questionKey) + "\n\n" + language.translate("are you sure you want to continue?"),
        [weak, amount, carryOut](const std::string& answer) {
            auto self = std::static_pointer_cast<CityExchange>(weak.lock());
            if (self && answer == "YES") (self.get()->*carryOut)(amount);
        });
}

void CityExchange::carryOutGoldForMoney(std::int64_t gold) {
    // The balance is checked again: it may have changed while the question was up.
    if (!tradeGoldForMoney(gold)) {
        dialogs().showMessage("low funds", "you do not have enough gold to perform this exchange");
        return;
    }
    // From here on only local values and global services are used, not the scene's own members, as
    // endWith hands control back to the city scene. For 3 pieces the result is "money" with
    // 300000.
    const std::int64_t d = gold * dollarsPerGoldGiven;
    endWith("exchange", nlohmann::json::array({"money", d}));
    announce(language.translate("<> gold exchanged for $<>", whole(gold), whole(d)));
    gameStats.saveMap(true);
}

// ------------------------------------------------------------------ money to gold

void CityExchange::buildMoneyToGoldPanel(engine::Group* group) {
    M_ = gameStats.getMoney();
    // Integer division keeps whole millions: $3,400,000 gives 3. The slider and the keypad choose
    // among these, and the rest cannot be spent here.
    N_ = M_ / dollarsPerGoldBought;
    // Read once on opening; later choices and EXCHANGE NOW test this stored lock.
    lock_ = buyingGoldLock();
    const bool locked = lock_.locked();
    addText(group, panelX, 140, language.translate("running low on gold?"), 24, accent(), 640);
    // The amount already carries its "$", so the second placeholder, which names the gold on the
    // other side, is filled with nothing.
    addText(group, panelX, 180,
            language.translate("you can exchange your money for gold") + language.translate(".  ") +
                language.translate("you have <> <>", dollars(M_), ""),
            16, white, 640);
    const Boxes b = addBoxes(group, "money", "gold", "$0", "0", locked ? "" : "/ 1 mil =");
    dollarsBox_ = b.left;
    boughtBox_ = b.right;
    moneySlider_ =
        addSlider(group, !locked && M_ >= dollarsPerGoldBought, [this](double v) { chooseMillions(v); });
    // A locked panel gets neither an exchange button nor a keypad icon, so exchangeButton("gold")
    // is null in this state. When both reasons apply, the level notice and the stock exchange
    // strip appear together, one below the other. When just the building is missing,
    // notice("gold") is "" because the strip's text is not stored as a notice.
    if (locked) {
        padlock_ = picture(group, "padlock", panelX, 265, 90);
        if (lock_.levelTooLow)
            moneyNotice_ =
                addText(group, panelX, 410,
                        language.translate("sorry, this exchange is not available until you reach level <>",
                                           std::to_string(levelForBuyingGold)),
                        18, red, 700);
        if (lock_.noStockExchange) {
            stockExchangeStrip_ = engine::display::newGroup(group);
            stockExchangeStrip_->setName("stockExchangeStrip");
            engine::Group* s = stockExchangeStrip_.get();
            addPanel(s, 640, 80, panelX, 480);
            if (auto pic = getBuildingImage(stockExchangeCode, s, true)) {
                pic->setPosition(panelX - 260, 480);
                // The strip is low: the picture keeps 90 % of its size but no more than the strip.
                pic->setScale(0.9 * 0.35, 0.9 * 0.35);
            }
            addText(s, panelX - 20, 480, language.translate("a stock exchange is required"), 18, red, 300);
            button(s, panelX + 220, 480, 160, "SHOW ME", false,
                   [this] { showInCatalogue(2, stockExchangeCode); });
        }
        return;
    }
    // Less than one million buys nothing, so the notice names the gap to the first piece: with
    // $400,000 it is 600,000.
    if (M_ < dollarsPerGoldBought) {
        moneyNotice_ =
            addText(group, panelX, 420,
                    language.translate("you do not have enough money to do this.  you need another $<>",
                                       whole(dollarsPerGoldBought - M_)),
                    18, red, 700);
        moneyToGoldButton_ = button(group, panelX, 480, 260, "EXCHANGE NOW", true, nullptr);
        return;
    }
    moneyToGoldButton_ =
        button(group, panelX, 480, 260, "EXCHANGE NOW", false, [this] { exchangeMoneyNow(); });
    moneyKeypadIcon_ = calculator::newKeypadIcon(group, panelX + 308, 265, [this] { openKeypad("gold"); });
}

void CityExchange::showMillionsChoice() {
    setShadowedText(dollarsBox_, dollars(A_));
    setShadowedText(boughtBox_, whole(A_ / dollarsPerGoldBought));
}

void CityExchange::chooseMillions(double sliderValue) {
    // Keeps A_ at 0 while the side is locked, even if this is called by something other than the
    // disabled slider.
    if (lock_.locked()) return;
    A_ = dollarsOfSlider(sliderValue, N_);
    showMillionsChoice();
}

void CityExchange::chooseMillionsTyped(double millions) {
    if (lock_.locked()) return;
    // The typed number counts millions, not dollars. With 3 millions held, 2.9 becomes 2 and 7
    // becomes 3, which sets A_ to $3,000,000 and the slider to 100.
    const std::int64_t m = std::clamp(static_cast<std::int64_t>(std::floor(millions)), std::int64_t{0}, N_);
    A_ = m * dollarsPerGoldBought;
    showMillionsChoice();
    if (moneySlider_ && N_ > 0)
        moneySlider_->setValue(static_cast<double>(m) / static_cast<double>(N_) * 100);
}

// As on the gold side, the choice is copied and the balance of this moment checked before any
// question; the stored lock is tested here as well.
void CityExchange::exchangeMoneyNow() {
    const std::int64_t a = A_;
    if (a == 0 || lock_.locked()) return;
    if (gameStats.getMoney() < a) {
        tellMoneyShort(a);
        return;
    }
    // $49,000,000 goes through at once and $50,000,000 asks first, which at this price is also a
    // limit of 50 gold pieces.
    confirmThen(a >= dollarsAskedToConfirm, "exchange your money for gold?", a,
                &CityExchange::carryOutMoneyForGold);
}

// The trade checks the balance again, because money may have been spent while the question was up.
// If it fails, the overlay stays open and the shortfall is worked out anew.
void CityExchange::carryOutMoneyForGold(std::int64_t dollarsGiven) {
    if (!tradeMoneyForGold(dollarsGiven)) {
        tellMoneyShort(dollarsGiven);
        return;
    }
    const std::int64_t k = dollarsGiven / dollarsPerGoldBought;
    endWith("exchange", nlohmann::json::array({"gold", k}));
    announce(language.translate("$<> exchanged for <> gold", whole(dollarsGiven), whole(k)));
    gameStats.saveMap(true);
}

// The side is named after what the player receives, so "gold" takes millions of dollars and
// "money" takes gold pieces. A keypad already open is dismissed first, even when the call then
// returns null because the side is locked or has nothing to choose from.
calculator::KeypadPtr CityExchange::openKeypad(const std::string& side) {
    if (keypad_) keypad_->dismiss();
    std::weak_ptr<Scene> weak = shared_from_this();
    const bool gold = side == "gold";
    if (gold && (lock_.locked() || N_ == 0)) return nullptr;
    if (!gold && G_ == 0) return nullptr;
    // The keypad holds the scene weakly, so a number that arrives after the scene is gone is
    // dropped.
    keypad_ =
        calculator::create(static_cast<double>(gold ? N_ : G_), gold ? "$" : "", [weak, gold](double v) {
            auto self = std::static_pointer_cast<CityExchange>(weak.lock());
            if (!self) return;
            if (gold)
                self->chooseMillionsTyped(v);
            else
                self->chooseGoldTyped(v);
        });
    return keypad_;
}

// ------------------------------------------------------------------ rewards and the catalogue

void CityExchange::buildRewardsPanel(engine::Group* group) {
    addText(group, designW / 2, 150, language.translate("watch an ad for a reward"), 24, accent(), 700);
    if (auto video = uiImage(group, "video", 128, 128)) {
        video->setPosition(designW / 2, 270);
        video->setScale(1.2, 1.2);
        video->setName("video");
        onEnded(video, [this] { getReward(); });
    }
    addText(group, designW / 2, 375, language.translate("rewards: 1 gold"), 20, white, 500);
    button(group, designW / 2, 450, 300, "GET A REWARD", false, [this] { getReward(); });
}

// Only passes the request back and leaves this screen's balances alone: no gold is paid here.
void CityExchange::getReward() {
    endWith("showVideoAd", "reward");
}

// Opens the catalogue directly instead of handing a word back through endWith. The menu state is
// prepared with the wanted tab and a position of 0, and the code names the building to open at.
void CityExchange::showInCatalogue(int tab, const std::string& code) {
    BuildingMenu menu;
    menu.lastMenu = tab;
    menu.lastMenuX = 0;
    showCatalogueAt(code, std::move(menu));
}

// ------------------------------------------------------------------ what the screen shows

std::string CityExchange::goldBoxText() const {
    return shown(goldBox_);
}
std::string CityExchange::moneyBoxText() const {
    return shown(moneyBox_);
}
std::string CityExchange::dollarsBoxText() const {
    return shown(dollarsBox_);
}
std::string CityExchange::boughtBoxText() const {
    return shown(boughtBox_);
}
// Here too "gold" means the side that gives gold, so it selects the notice stored in moneyNotice_;
// any other value selects the gold-to-money side. The accessors below follow the same rule.
std::string CityExchange::notice(const std::string& side) const {
    return shown(side == "gold" ? moneyNotice_ : goldNotice_);
}
// The reference is to the scene's own member, so it must not be kept longer than the scene.
const UiButtonPtr& CityExchange::exchangeButton(const std::string& side) const {
    return side == "gold" ? moneyToGoldButton_ : goldToMoneyButton_;
}
const SliderPtr& CityExchange::slider(const std::string& side) const {
    return side == "gold" ? moneySlider_ : goldSlider_;
}
bool CityExchange::hasKeypadIcon(const std::string& side) const {
    return (side == "gold" ? moneyKeypadIcon_ : goldKeypadIcon_) != nullptr;
}
const engine::GroupPtr& CityExchange::sideGroup(const std::string& side) const {
    return side == "gold" ? goldSide_ : moneySide_;
}

}  // namespace gridmere
