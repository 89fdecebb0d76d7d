/*
 * Builds the bar of a visited city and runs its buttons. The display group lives in
 * levelState.visitingBar and the matching state in a game part, and the two are set and cleared
 * together here. Handlers and delayed callbacks look the state up through live() when they run
 * instead of holding a pointer to it, so they do nothing once the bar has gone. Liking the city
 * opens the rating panel, whose stars call rate(), and that updates the same summary the ratings
 * panel draws. Flags in the state keep likes, ratings, friend requests and the way home from
 * running twice.
 */
#include "scenes/visiting/visitbar.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_draw.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/utf8.hpp"
#include "hud/hud.hpp"
#include "hud/hudbuttons.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/level.hpp"
#include "scenes/level/showing.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/sheeticon.hpp"
#include "utils/touchmarks.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/livecity.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

// The bar's state, kept with the game.
struct VisitBar {
    std::optional<VisitBarState> state;
};
std::optional<VisitBarState>& bar() {
    return gamePart<VisitBar>().state;
}

// The bar's state while the bar it belongs to is the one up.
VisitBarState* live() {
    // State whose group has been reset counts as no bar, so callers need only this one null check.
    std::optional<VisitBarState>& state = bar();
    return state && levelState.visitingBar ? &*state : nullptr;
}

std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& text, double x, double y,
                                    double size) {
    auto t = engine::display::newText(parent, text, x, y, textFont, size, 0, engine::TextAlign::Center);
    t->setAnchor(0.5, 0.5);
    t->setFillColor(1, 1, 1, 1);
    return t;
}

// A band that takes every touch, so none reaches the map.
void band(engine::Group* parent, double y, double height, float alpha) {
    auto r = engine::display::newRect(parent, originX + W / 2, y, W, height);
    r->setFillColor(0, 0, 0, alpha);
    r->setHitTestable(true);
    r->addTouchListener([](engine::TouchEvent&) { return true; });
}

// A button of the bar: `action` runs on an "ended" touch over it after a "began" on it.
void onButton(const engine::DisplayPtr& button, void (*action)()) {
    if (!button) return;
    button->addTouchListener([action](engine::TouchEvent& e) {
        engine::DisplayObject* b = e.target;
        if (!b) return true;
        if (e.phase == Phase::Began) {
            setPressed(*b, true);
        } else if (e.phase == Phase::Ended && isPressed(*b)) {
            // The pressed mark is cleared before the action because the action may remove the
            // button, as addFriend does.
            setPressed(*b, false);
            action();
        }
        return true;
    });
}

void greyOut(const engine::DisplayPtr& button) {
    if (!button) return;
    button->setFillColor(0.4f, 0.4f, 0.4f, 1);
    // Besides the new colour, the button stops receiving touches.
    button->setHitTestable(false);
}

void removePanel(engine::GroupPtr& panel, double ms) {
    if (!panel) return;
    // The state's pointer is emptied at once, so the panel counts as closed while it still fades
    // and a second call returns at the null check. The copy in `p` keeps the group alive until the
    // fade ends and removes it.
    engine::GroupPtr p = std::exchange(panel, nullptr);
    tweenTo(p, {{"alpha", 0}}, ms, engine::easing::linear, 0, [p] { p->removeSelf(); });
}

// Every touch on `o` ends any pan of the map and goes no further; one that ends fades the bar's
// panel out over ms and removes it.
void closesPanel(const engine::DisplayPtr& o, engine::GroupPtr VisitBarState::*panel, double ms) {
    o->setHitTestable(true);
    // The panel is given as a member pointer and resolved at touch time, so the listener holds no
    // reference to a state that a later bar replaces.
    o->addTouchListener([panel, ms](engine::TouchEvent& e) {
        cityView().resetTouch();
        if (e.phase == Phase::Ended)
            if (VisitBarState* b = live()) removePanel(b->*panel, ms);
        return true;
    });
}

// ------------------------------------------------------------------ rating

void rate(int stars) {
    VisitBarState* s = live();
    // The panel stays up for a while after a rating, so `rated` is what stops a second star from
    // counting during that time.
    if (!s || !s->ratingPanel || s->rated) return;
    cityView().resetTouch();
    s->rated = true;
    // Once a summary is loaded, showRatings does not ask for it again, so the new rating has to be
    // added here for the panel to show it. Without a loaded summary there is nothing to update.
    if (s->ratings) s->ratings->add(stars);
    gameStats.rateMap(s->city.deviceID, stars);
    for (int i = 1; i <= stars; ++i) {
        auto gold = uiImage(s->ratingPanel.get(), "blackstar", 40, 40);
        if (!gold) continue;
        // Each gold star lies exactly over the dark one of the same number: star 1 at -100, star 3
        // at 0, star 5 at 100.
        gold->setPosition(-100 + 50 * (i - 1), 0);
        gold->setFillColor(0.8f, 0.8f, 0.6f, 1);
        gold->setAlpha(0);
        // The stars light up one after another, 50 ms apart. The fifth starts at 200 ms and is
        // done at 325 ms, before the panel begins to fade at 500 ms.
        tweenTo(gold, {{"alpha", 1}}, 125, engine::easing::linear, 50.0 * (i - 1));
    }
    after(500, [] {
        // The bar may have gone during the wait, so it is looked up again. If the player has
        // closed the panel already, its pointer is null and removePanel returns.
        if (VisitBarState* b = live()) removePanel(b->ratingPanel, 250);
    });
}

void openRatingPanel() {
    VisitBarState* s = live();
    if (!s || !s->likeButton) return;
    auto p = engine::display::newGroup(levelState.visitingBar.get());
    p->setPosition(s->likeButton->x() + 110, s->likeButton->y() - 100);
    auto back = engine::display::newRoundedRect(p.get(), 0, 0, 280, 120, 12);
    back->setFillColor(0, 0, 0, 0.75f);
    back->setHitTestable(true);
    // The backing takes touches that miss the stars, so they do not fall through to what lies
    // beneath the panel.
    back->addTouchListener([](engine::TouchEvent&) { return true; });
    label(p.get(), language.translate("rate this city?"), 0, -42, 16);
    if (auto close = uiImage(p.get(), "close", 30, 30)) {
        close->setPosition(125, -45);
        close->setName("close");
        closesPanel(close, &VisitBarState::ratingPanel, 100);
    }
    // Indexed by star number less one, so stars 1, 3 and 5 have a caption and the empty entries
    // draw none.
    const char* captions[] = {"good", "", "very good", "", "masterful"};
    for (int n = 1; n <= 5; ++n) {
        auto star = uiImage(p.get(), "blackstar", 40, 40);
        if (star) {
            star->setPosition(-100 + 50 * (n - 1), 0);
            star->setHitTestable(true);
            star->component<RatingStar>().star = n;
            star->addTouchListener([n](engine::TouchEvent& e) {
                if (e.phase == Phase::Ended) rate(n);
                return true;
            });
        }
        if (*captions[n - 1])
            label(p.get(), language.translate(captions[n - 1]), -100 + 50 * (n - 1), 38, 12);
    }
    s->ratingPanel = p;
}

// ------------------------------------------------------------------ the buttons

void like() {
    VisitBarState* s = live();
    if (!s || s->liked) return;
    s->liked = true;
    gameStats.likeMap(s->city.deviceID);
    // Only the text changes: with 41 likes it shows 42 while the stored count stays 41. The flag
    // above keeps this from being applied twice.
    if (s->likesText) s->likesText->setText(comma_value(s->likes + 1));
    greyOut(s->likeButton);
    // This is the only call that opens the rating panel, so it opens at most once per bar.
    openRatingPanel();
}

void addFriend() {
    VisitBarState* s = live();
    // A tap while canOnFrame is false is dropped before the flag is set, so the player can tap
    // again later.
    if (!s || s->friendAdded || !gameStats.canOnFrame) return;
    s->friendAdded = true;
    gameStats.addFriend(s->city.deviceID);
    gameStats.saveData();
    if (s->friendButton) {
        engine::DisplayPtr old = s->friendButton;
        // The new icon takes the old one's place with the frame used for a city that is already a
        // friend. No handler is attached to it, and the old icon is removed only after its
        // position has been read.
        s->friendButton = hudIcon(levelState.visitingBar.get(), 24, old->x(), old->y(), iconSize);
        old->removeSelf();
    }
}

void drawRatingsPanel() {
    VisitBarState* s = live();
    // Needs a loaded summary and refuses to open a second panel over one that is still up.
    if (!s || !s->ratings || s->ratingsPanel || !s->ratingsButton) return;
    const RatingSummary& r = *s->ratings;
    auto p = engine::display::newGroup(levelState.visitingBar.get());
    // A touch anywhere closes the panel; none goes further.
    auto catcher = engine::display::newRect(p.get(), originX + W / 2, originY + H / 2, W, H);
    catcher->setFillColor(0, 0, 0, 0.01f);
    closesPanel(catcher, &VisitBarState::ratingsPanel, 200);
    auto box = engine::display::newGroup(p.get());
    box->setPosition(s->ratingsButton->x() + 120, s->ratingsButton->y() - 170);
    auto back = engine::display::newRoundedRect(box.get(), 0, 0, 360, 250, 12);
    back->setFillColor(0, 0, 0, 0.8f);
    std::string average = std::to_string(r.average);
    // std::to_string writes six decimals, so 4.6 becomes "4.600000". Cutting two characters past
    // the start of the point leaves "4.6".
    average = average.substr(0, average.find('.') + 2);
    label(box.get(), average, -120, -95, 36);
    label(box.get(), language.translate(r.total == 1 ? "<> rating" : "<> ratings", comma_value(r.total)), 40,
          -95, 16);
    // These run from 5 stars down, in the order of the summary's lines, which is the reverse of
    // the rating panel's captions.
    const char* captions[] = {"masterful", "", "very good", "", "good"};
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const RatingLine& e = r.lines[i];
        const double y = -50 + 38 * static_cast<double>(i);
        auto strip = get5StarRatingImage(static_cast<double>(e.rating), 100, 20);
        if (strip) {
            box->insert(strip);
            strip->setPosition(-115, y);
        }
        if (*captions[i]) label(box.get(), language.translate(captions[i]), -30, y, 11);
        BarOptions b;
        b.group = box.get();
        b.x = 20;
        b.y = y;
        b.width = 140;
        b.height = 18;
        b.text = comma_value(e.number);
        b.size = 12;
        b.scale = e.percent;
        b.time = 250;
        b.color = engine::Color{0.9f, 0.75f, 0.1f, 1};
        newCoverageBar(b);
    }
    s->ratingsPanel = p;
}

void showRatings() {
    VisitBarState* s = live();
    if (!s) return;
    if (s->ratings) {
        drawRatingsPanel();
        return;
    }
    // Taps made while an answer is pending are ignored, so one request runs at a time.
    if (s->ratingsRequested) return;
    s->ratingsRequested = true;
    // live() cannot tell this bar from a later one, so both callbacks also compare the group that
    // was up when the request was made.
    const engine::GroupPtr shownBar = levelState.visitingBar;
    gameStats.getRatings(
        s->city.deviceID,
        [shownBar](const std::vector<RatingCount>& counts) {
            // An answer for a bar that has gone draws nothing.
            VisitBarState* b = live();
            if (!b || levelState.visitingBar != shownBar) return;
            b->ratingsRequested = false;
            if (!b->ratings) b->ratings = summariseRatings(counts);
            drawRatingsPanel();
        },
        [shownBar] {
            // A failed request: the next tap asks again.
            VisitBarState* b = live();
            if (b && levelState.visitingBar == shownBar) b->ratingsRequested = false;
        });
}

void goHome() {
    VisitBarState* s = live();
    // canOnFrame is cleared further down, which also makes addFriend refuse taps while the bar is
    // leaving.
    if (!s || s->goingHome || !gameStats.canOnFrame) return;
    s->goingHome = true;
    if (s->homeButton) s->homeButton->setHitTestable(false);
    listenForMapTouch(false);
    hideOverlays();
    tweenTo(levelState.visitingBar, {{"alpha", 0}}, 100);
    hideCity(gameStats.cityName, gameStats.residential, gameStats.level, gameStats.myLikes.value_or(0));
    gameStats.canOnFrame = false;
    const engine::GroupPtr leaving = levelState.visitingBar;
    after(1000, [leaving] {
        gameStats.getMyMap([] { cityScene().playGameNow(false); });
        // Another bar may have been put up during the second's wait. The group is compared so that
        // only the bar being left is taken down, together with its state.
        if (levelState.visitingBar == leaving) {
            if (leaving) leaving->removeSelf();
            levelState.visitingBar.reset();
            bar().reset();
        }
    });
}

engine::DisplayPtr barIcon(int frame, double x, double y) {
    return hudIcon(levelState.visitingBar.get(), frame, x, y, iconSize);
}

ListedCity cityOf(const std::string& json) {
    // Parsing with exceptions off turns malformed text into a discarded value. That is not an
    // object, so the reader returns nothing and a default city is used in its place.
    const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
    return listedCityFromJson(data).value_or(ListedCity{});
}

}  // namespace

// ------------------------------------------------------------------ the bar

void VisitBarModule::showVisitedCityBar(const std::string& cityRowJson) {
    gridmere::showVisitedCityBar(cityOf(cityRowJson));
}

void showVisitedCityBar(const ListedCity& city) {
    // The open panels are children of this group, so removing it takes them along. Resetting the
    // state as well keeps the old city's flags from carrying over.
    if (levelState.visitingBar) levelState.visitingBar->removeSelf();
    levelState.visitingBar.reset();
    bar().reset();
    // Without a group to draw in there is no bar, but play on the city still starts.
    if (!uiDisplayGroup) {
        cityScene().playGameNow(false);
        return;
    }
    VisitBarState s;
    s.city = city;
    s.likes = city.likes.number().value_or(0);
    crumb("Visiting another city.  ID is " + city.deviceID);

    levelState.visitingBar = engine::display::newGroup(uiDisplayGroup.get());
    engine::Group* g = levelState.visitingBar.get();
    g->setAlpha(0.6);
    // The bar stays at 0.6 opacity for a second, then rises to full in 250 ms.
    tweenTo(levelState.visitingBar, {{"alpha", 1}}, 250, engine::easing::linear, 1000);

    const double L = originX, R = originX + W, bottom = originY + H - 35, top = originY + 25;
    band(g, bottom, 70, 0.6f);
    band(g, top, 50, 0.5f);
    label(g, language.translate("population:"), originX + W / 2 - 80, bottom - 12, 13);
    s.populationText =
        label(g, comma_value(city.residential.number().value_or(0)), originX + W / 2 - 80, bottom + 10, 16);
    label(g, language.translate("likes:"), originX + W / 2 + 80, bottom - 12, 13);
    s.likesText = label(g, comma_value(s.likes), originX + W / 2 + 80, bottom + 10, 16);
    s.nameText = label(g, engine::utf8::sub(city.name, 1, 30), originX + W / 2, top, 20);

    // A city without an ID is never looked up in the friends list and so gets the add button.
    const bool alreadyFriend = !city.deviceID.empty() && isFriend(gameStats.friends, city.deviceID);
    s.friendAdded = alreadyFriend;
    s.likeButton = barIcon(1, L + 40, bottom);
    s.friendButton = barIcon(alreadyFriend ? 24 : 23, L + 100, bottom);
    s.heatmapButton = barIcon(7, L + 160, bottom);
    s.ratingsButton = barIcon(35, L + 220, bottom);
    s.homeButton = barIcon(22, R - 40, bottom);
    s.leaderboardButton = barIcon(_gameOnline ? 21 : 25, R - 100, bottom);
    s.cityMapButton = barIcon(33, R - 160, bottom);
    onButton(s.likeButton, like);
    if (!alreadyFriend) onButton(s.friendButton, addFriend);
    attachHudTouch(s.heatmapButton, onHeatmapButton);
    onButton(s.ratingsButton, showRatings);
    onButton(s.homeButton, goHome);
    attachHudTouch(s.leaderboardButton, onLeaderboardButton);
    attachHudTouch(s.cityMapButton, onMapButtonPress);
    // The state is stored only when complete. Moving it is harmless to the handlers, since they
    // are plain functions that reach it through live() and hold no reference to the local one.
    bar() = std::move(s);

    cityScene().playGameNow(false);
}

const VisitBarState* visitBar() {
    return live();
}

int visitBarFrame(const engine::DisplayPtr& button) {
    return button ? sheetIconFrameOf(*button) : 0;
}

}  // namespace gridmere
