/*
 * Runs the daily bonus wheel and moves the game on by one day. showDailyBonus rolls the prizes and
 * the winner before anything is touched, so the spin only plays out a settled result. A touch
 * leads to spin, its end to showCloseButton, and the button to collect, which pays the prize,
 * calls newDay and saves. The open wheel is kept in a game part, and its flags let each step
 * happen once. The frame updates stopped when the wheel opens start again only after it is
 * collected.
 */
#include "scenes/dailybonus.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/crashreporter.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "goals/goalui.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"

namespace gridmere {

// Days 6, 7, 12, 14, 18 and 21 are gold days, and so is day 0, whose remainder is 0.
bool isGoldDay(double day) {
    return std::fmod(day, 6) == 0 || std::fmod(day, 7) == 0;
}

// One weight per row of dailyBonusPrizes, in the same order and number. They add up to 45, so each
// of the first three rows wins 5 times in 45 and each of the last two 2 times in 45.
const std::vector<int>& dailyBonusWeights() {
    static const std::vector<int> weights{5, 5, 5, 4, 4, 4, 4, 4, 3, 3, 2, 2};
    return weights;
}

// Day 10 is a money day with m = 500,000 and g = 5: rows from 500,000 up to 2,000,000, then gold
// 3, 4, 4, 5, 5 after rounding up. Day 14 is a gold day with g = 7 and gives 4, 7, 11 and 14. The
// limits hold g at 2 through day 4 and at 250 from day 500. Both lists need twelve rows, to match
// the weights and the twelve 30-degree segments of the wheel.
std::vector<DailyPrize> dailyBonusPrizes(double day) {
    const double m = 50000 * day;
    const double g = std::clamp(day / 2, 2.0, 250.0);
    auto money = [](double a) { return DailyPrize{"money", std::ceil(a), false}; };
    auto gold = [](double a) { return DailyPrize{"gold", std::ceil(a), false}; };
    if (isGoldDay(day))
        return {gold(g / 2), gold(g / 2), gold(g / 2), gold(g),       gold(g),       gold(g),
                gold(g),     gold(g),     gold(g),     gold(1.5 * g), gold(1.5 * g), gold(2 * g)};
    return {money(m),     money(m),    money(m),      money(2 * m),  money(2 * m), money(3 * m),
            money(4 * m), gold(g / 2), gold(g / 1.5), gold(g / 1.5), gold(g),      gold(g)};
}

// Each row number is entered as often as its weight, so one even draw over the 45 entries is a
// weighted draw over the rows.
int drawDailyBonusRow() {
    std::vector<int> entries;
    const auto& weights = dailyBonusWeights();
    for (std::size_t row = 0; row < weights.size(); ++row)
        entries.insert(entries.end(), static_cast<std::size_t>(weights[row]), static_cast<int>(row));
    return entries[static_cast<std::size_t>(engine::randomInt(1, static_cast<long long>(entries.size())) -
                                            1)];
}

DailyBonusRoll rollDailyBonus(double day) {
    DailyBonusRoll roll;
    roll.segments = dailyBonusPrizes(day);
    // The winner is marked before the shuffle, because the weights belong to the unshuffled rows.
    // The flag travels with its prize, and the loop below finds where it ended up.
    roll.segments[static_cast<std::size_t>(drawDailyBonusRow())].winner = true;
    shuffleArray(roll.segments);
    for (std::size_t i = 0; i < roll.segments.size(); ++i)
        if (roll.segments[i].winner) roll.winner = static_cast<int>(i);
    return roll;
}

// One turn for each 15 units of swipe, rounded up: 100 gives 7, a plain tap still gives 4, and 200
// is held at 10.
int wheelTurns(double distance) {
    return static_cast<int>(std::clamp(std::ceil(distance / 15), 4.0, 10.0));
}

std::string dailyPrizeLabel(const DailyPrize& prize) {
    if (prize.kind == "money") return "$" + comma_value(prize.amount);
    return comma_value(prize.amount) + " " + language.translate("gold");
}

namespace {

constexpr const char* historySeries[] = {
    "residential", "commercial", "industrial",   "community", "utilities", "transport", "netWorth",
    "ecology",     "happiness",  "rt_happiness", "income",    "pollution", "food"};
constexpr std::size_t historyDays = 60;

}  // namespace

// Index 0 is the newest day. The length of `residential` sets how many days are moved for every
// series: with [7, 5] it becomes [0, 7, 5], and a shorter [3] becomes [0, 3, 0], so the series
// stay aligned by day.
void shiftHistory() {
    nlohmann::json& days = gameStats.lastThirtyDays.get();
    if (!days.is_object()) days = nlohmann::json::object();
    const nlohmann::json& residential = days["residential"];
    // Taken before the loop, since the loop replaces `residential` itself.
    const std::size_t held = residential.is_array() ? std::min(residential.size(), historyDays) : 0;
    for (const char* name : historySeries) {
        nlohmann::json& series = days[name];
        if (!series.is_array()) series = nlohmann::json::array();
        nlohmann::json shifted = nlohmann::json::array();
        shifted.push_back(0);
        // Entries 1 .. held move on one day; the 60th falls off; a shorter series is padded with 0.
        for (std::size_t i = 0; i < held && shifted.size() < historyDays; ++i)
            shifted.push_back(i < series.size() && series[i].is_number() ? series[i] : nlohmann::json(0));
        // Days a longer series holds beyond `residential` stay where they are.
        for (std::size_t i = shifted.size(); i < std::min(series.size(), historyDays); ++i)
            shifted.push_back(series[i]);
        series = std::move(shifted);
    }
}

void newDay() {
    GameStats& g = gameStats;
    // The day moves on as a whole or not at all: the history is shifted first, and a shift that
    // fails puts the history back and leaves the day and its counters where they were.
    const nlohmann::json before = g.lastThirtyDays.get();
    try {
        shiftHistory();
    } catch (const std::exception& e) {
        g.lastThirtyDays = before;
        engine::console::print(std::string("history shift failed: ") + e.what());
        return;
    }
    // The prize was rolled from the old count, so the count goes up only once the wheel is
    // collected.
    g.daysPlayed += 1;
    g.timeLastDailyBonus = static_cast<double>(g.gameTime);
    g.otherCityFires_Today = 0;
    g.adsShown_Today = 0;
    reCalculateStats();
}

namespace {

constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color titleGold{0.7f, 0.5f, 0, 1};
constexpr double startRotation = 15;

// The flags only go from false to true, in the order marked, spun, collected. roll.winner is the
// index of the winning segment after the shuffle.
struct Wheel {
    DailyBonusRoll roll;
    engine::GroupPtr popup, wheel;
    std::vector<EmitterPtr> emitters;
    bool marked = false, spun = false, collected = false;
};
// The wheel on screen, held until it is collected (its touch and tween closures hold it weakly).
struct DailyBonusWheel {
    std::shared_ptr<Wheel> open;
};
std::shared_ptr<Wheel>& openWheel() {
    return gamePart<DailyBonusWheel>().open;
}

void collect(const std::shared_ptr<Wheel>& w) {
    if (w->collected) return;
    // Set at once, because the button can still be released again during the fade, and that must
    // not pay twice.
    w->collected = true;
    // The closure keeps the wheel alive until the prize has been paid. Nothing is credited before
    // the fade ends, so a wheel that is never closed neither pays nor uses up the day.
    tweenTo(w->popup, {{"alpha", 0}}, 150, engine::easing::linear, 0, [w] {
        // Overlays are allowed right away, frame updates 750 ms later.
        after(750, [] { gameStats.canOnFrame = true; });
        sceneManager.canOverlay = true;
        w->popup->removeSelf();
        const DailyPrize& prize = w->roll.segments[static_cast<std::size_t>(w->roll.winner)];
        std::string text = language.translate("daily bonus") + ": ";
        if (prize.kind == "money") {
            gameStats.addMoney(prize.amount);
            text += "$" + comma_value(prize.amount);
            cityHud().animateResourcesIcon("money", prize.amount);
            gameStats.logEvent("daily bonus: $" + comma_value(prize.amount));
        } else {
            gameStats.addGold(prize.amount);
            text += comma_value(prize.amount) + " " + language.translate("gold");
            cityHud().animateResourcesIcon("gold", prize.amount);
            gameStats.logEvent("daily bonus: " + comma_value(prize.amount) + " gold");
        }
        // Before the save, so the forced save holds the prize and the new day together.
        newDay();
        gameStats.logMessage(text);
        gameStats.saveMap(true);
        // Gives up the held reference only if it is still this wheel.
        if (openWheel() == w) openWheel().reset();
    });
}

// The dial stands between the title and the bottom edge: a landscape screen is too low for the
// full-size wheel under the title, so it shrinks (never grows) and sits just below the title.
void fitDial(engine::Group& dial, double titleBottom) {
    constexpr double pointerTop = 255 + 15, wheelBottom = 255, gap = 6;
    // Coordinates count from the middle of the popup, so centreY is the bottom edge. With centreY
    // 300 and the title ending at -150 the room is 294 + 144 = 438, the scale 438 / 525 = 0.834
    // and y about 81, which puts the wheel's lower rim at 294. With plenty of room the scale is 1
    // and the dial stays centred at 0.
    const double room = (centreY - gap) - (titleBottom + gap);
    const double scale = std::min(1.0, room / (pointerTop + wheelBottom));
    dial.setScale(scale, scale);
    dial.setY(std::max(0.0, titleBottom + gap + pointerTop * scale));
    // Holding y at 0 or more can push a shrunken wheel past the bottom edge; this moves it back
    // up.
    if (dial.y() + wheelBottom * scale > centreY - gap) dial.setY(centreY - gap - wheelBottom * scale);
}

// What the wheel landed on, beside it at the left, once it has stopped.
void showPrize(const std::shared_ptr<Wheel>& w) {
    const DailyPrize& prize = w->roll.segments[static_cast<std::size_t>(w->roll.winner)];
    const double x = -centreX + 30;
    addText(w->popup.get(), x, -24, language.translate("daily bonus"), 24, white, 240, "left");
    addText(w->popup.get(), x, 16, dailyPrizeLabel(prize), 40, titleGold, 240, "left", "", std::nullopt,
            monserratBlack)
        .text->setName("prize");
}

void showCloseButton(const std::shared_ptr<Wheel>& w) {
    showPrize(w);
    ButtonOptions b;
    b.group = w->popup.get();
    b.x = 0;
    b.y = centreY - 50;
    b.width = 250;
    b.height = 55;
    b.text = language.translate("CLOSE");
    // The wheel owns the popup and so the button; a strong pointer here would close a cycle and
    // keep them all alive.
    b.onEvent = [weak = std::weak_ptr<Wheel>(w)](const ButtonEvent& e) {
        if (e.phase != "release") return;
        if (auto wheel = weak.lock()) collect(wheel);
    };
    if (auto button = newButton(b)) button->setName("CLOSE");
    addFireworks(10);
}

void spin(const std::shared_ptr<Wheel>& w, double distance) {
    // Set before the tween starts, so that further touches cannot start a second spin.
    w->spun = true;
    // Segment i stands at (i + 1) * 30 - 15 degrees on the wheel, and this angle cancels that,
    // bringing the winner to the top under the pointer. Winner 3 with 7 turns: 2520 - 120 + 15 =
    // 2415, and its own 105 degrees make 2520, exactly 7 full turns. startRotation must therefore
    // stay equal to the 15 in addSegments.
    const double end = wheelTurns(distance) * 360.0 - 30.0 * (w->roll.winner + 1) + startRotation;
    for (const EmitterPtr& e : w->emitters)
        if (e) {
            e->start();
            particleEffects().killEmitter(e, 10000);
        }
    tweenTo(w->wheel, {{"rotation", end}}, 5500, engine::easing::outCubic, 0, [w] { showCloseButton(w); });
}

// One segment per prize: the icon near the rim, the label along the radius, a stopped emitter.
void addSegments(const std::shared_ptr<Wheel>& w) {
    for (std::size_t i = 0; i < w->roll.segments.size(); ++i) {
        const DailyPrize& prize = w->roll.segments[i];
        auto segment = engine::display::newGroup(w->wheel.get());
        // Thirty degrees each, so twelve segments fill the circle.
        segment->setRotation((i + 1) * 30.0 - 15);
        segment->setName("segment" + std::to_string(i + 1));
        if (auto icon = uiImage(segment.get(), prize.kind, 60, 60)) {
            icon->setPosition(0, -250);
            icon->setAlpha(0.75);
        }
        auto label = engine::display::newText(segment.get(), dailyPrizeLabel(prize), 0, -150, defaultTextFont,
                                              24, 0, engine::TextAlign::Center);
        label->setFillColor(1, 1, 1, 1);
        // Turned a quarter so that the text runs along the radius.
        label->setRotation(90);
        label->setName("label");
        if (EmitterPtr e = particleEffects().newEmitter("effects/dailybonus.json", segment.get())) {
            if (e->display) e->display->setPosition(0, -280);
            // Kept stopped until spin starts all the emitters together.
            e->stop();
            w->emitters.push_back(e);
        }
    }
}

void addDecoration(engine::Group* popup, double day) {
    // Two layers of half black leave a quarter of the light, darker than one layer.
    for (int i = 0; i < 2; ++i) {
        auto shade = engine::display::newRect(popup, 0, centreY - 100, W, 200);
        shade->setFillColor(0, 0, 0, 0.5f);
    }
    if (auto burst = uiImage(popup, "sunburst", 900, 900)) {
        engine::TweenParams turn;
        turn.values = {{"rotation", -360}};
        turn.time = 60000;
        turn.iterations = 0;
        turn.delta = true;
        engine::runtime().transitions().to(burst, turn);
        engine::TweenParams pulse;
        pulse.values = {{"alpha", 0.5}};
        pulse.time = 4000;  // 2000 ms down, 2000 ms back
        pulse.iterations = 0;
        // Half a sine wave runs from 0 to 1 and back to 0, so each pass ends at the alpha it began
        // with and the repeat shows no jump.
        pulse.easing = [](double t) { return std::sin(t * 3.14159265358979); };
        engine::runtime().transitions().to(burst, pulse);
    }
    addText(popup, centreX - 20, centreY - 60, language.translate("days played") + "  " + comma_value(day),
            20, white, 400, "right")
        .text->setName("daysPlayed");
    addText(popup, centreX - 20, centreY - 30, language.translate("play daily for more bonuses"), 20, white,
            400, "right");
}

}  // namespace

void CityPopupsModule::showDailyBonus() {
    if (isGoogle) engine::crashreporter::breadcrumb("Daily bonus");
    GameStats& g = gameStats;
    if (!popupDisplayGroup) {
        // No scene to show the wheel in: the lock on overlays goes back and the bonus stays due.
        sceneManager.canOverlay = true;
        return;
    }
    auto w = std::make_shared<Wheel>();
    w->popup = engine::display::newGroup(nullptr);
    w->popup->setName("dailyBonusPopup");
    w->popup->setPosition(originX + centreX, originY + centreY);
    createScreenLock(w->popup.get(), 0.75);
    // Stays false until collect sets it back, so each path that closes the wheel must go through
    // there.
    g.canOnFrame = false;
    cityInput().resetTouch();

    // Read before newDay raises it; the same number sets the prizes and is shown as the days
    // played.
    const double day = g.daysPlayed;
    addDecoration(w->popup.get(), day);
    w->roll = rollDailyBonus(day);

    // The wheel, its pointer and its hub turn and scale as one dial.
    auto dial = engine::display::newGroup(w->popup.get());
    dial->setName("dial");
    w->wheel = engine::display::newGroup(dial.get());
    w->wheel->setName("wheel");
    w->wheel->setScale(0.85, 0.85);
    // The extra 15 degrees bring segment 12, at 345, to the top, so the wheel starts with a
    // segment centred under the pointer.
    w->wheel->setRotation(startRotation);
    // Without the image a plain disc of the same 600 diameter keeps the wheel usable.
    if (!engine::display::newImageRect(w->wheel.get(), "images/dailybonus.png", 600, 600)) {
        auto disc = engine::display::newCircle(w->wheel.get(), 0, 0, 300);
        disc->setFillColor(0.2f, 0.3f, 0.6f, 1);
    }
    addSegments(w);
    // The pointer is a child of the dial, not of the wheel, so it stands still while the wheel
    // turns. The second copy lies on the first with screen blending and brightens it.
    for (int copy = 0; copy < 2; ++copy)
        if (auto ticker = uiImage(dial.get(), "dailybonusticker", std::nullopt, std::nullopt)) {
            ticker->setScale(0.75, 0.75);
            ticker->setY(-255);
            ticker->setName("pointer");
            if (copy == 1) ticker->setBlendMode(engine::BlendMode::Screen);
        }
    uiImage(dial.get(), "dailybonuscentre", std::nullopt, std::nullopt);

    auto title = addText(w->popup.get(), 0, -centreY + 50 - (H > 600 ? (H - 560) / 4 : 0),
                         language.translate("DAILY BONUS"), 68, titleGold, 900, "center", "", std::nullopt,
                         monserratBlack);
    // A tall screen raises the title, but never past the top edge of the window.
    if (title) {
        // The highest place at which the whole title fits, 6 units below the edge. With H 800 and
        // centreY 400 the title starts at -410; a height of 80 gives a limit of -354, so title and
        // shadow both move down by 56.
        const double lowest = -centreY + 6 + title.text->height() * title.text->yScale() / 2;
        if (const double down = lowest - title.text->y(); down > 0) {
            title.text->setY(title.text->y() + down);
            title.shadow->setY(title.shadow->y() + down);
        }
    }
    if (title && g.language == "en") {
        title.text->setXScale(1.2);
        title.shadow->setXScale(1.2);
    }
    // Last, because it needs the title's final place.
    if (title) fitDial(*dial, title.text->y() + title.text->height() / 2);

    // A touch begun on the wheel marks it; the end of a touch on the marked wheel spins it, once.
    w->wheel->addTouchListener([weak = std::weak_ptr<Wheel>(w)](engine::TouchEvent& e) {
        auto wheel = weak.lock();
        // Once spun, the wheel still swallows touches; only when it no longer exists are they
        // passed on.
        if (!wheel || wheel->spun) return wheel != nullptr;
        using P = engine::TouchEvent::Phase;
        if (e.phase == P::Began) wheel->marked = true;
        // A cancelled touch spins as well. The distance is the straight line from start to end: 30
        // across and 40 down make 50, which is 4 turns.
        if ((e.phase == P::Ended || e.phase == P::Cancelled) && wheel->marked)
            spin(wheel, std::hypot(e.x - e.xStart, e.y - e.yStart));
        return true;
    });
    // The touch listener holds only a weak pointer, so without this reference the wheel would be
    // destroyed when the function returns.
    openWheel() = w;
    popupDisplayGroup->insert(w->popup);
    w->popup->setAlpha(0);
    tweenTo(w->popup, {{"alpha", 1}}, 250);
}

}  // namespace gridmere
