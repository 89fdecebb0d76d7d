/*
 * Fills the screen that lists the city's achievements and challenges on two tabs, with a heading
 * and a completion summary. createScene recalculates both sets of progress first, because the
 * lists, their order and the summaries are all read from the records in gameStats. Rows carry only
 * a name, and the row renderers look the record up when a row is drawn. Changing the sort rebuilds
 * both lists, while changing the tab only fades one group out and the other in. From an unfinished
 * challenge row a panel of its buildings can be opened, and a tap on a building not yet placed
 * leads to the catalogue.
 */
#include "scenes/achievements.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "goals/goals.hpp"
#include "goals/goalui.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "scenes/catalogue/openat.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/shaders.hpp"

namespace gridmere {

namespace {

constexpr double designW = 960, rowH = 150, listTop = 100;

engine::Color textColourOf() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

// Works byte by byte, going through unsigned char because std::tolower is undefined for negative
// char values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Unfinished names come first and finished ones last. The partition is stable, so the order made
// by the sort, or the order handed in, survives inside both halves. With c, a, b and only a
// finished, the result is c, b, a unsorted and b, c, a sorted. Sorting compares the untranslated
// keys, so the order need not look alphabetical in another language.
std::vector<std::string> listOrder(std::vector<std::string> names, bool sorted,
                                   const std::function<bool(const std::string&)>& done) {
    if (sorted) std::sort(names.begin(), names.end());
    std::stable_partition(names.begin(), names.end(), [&done](const std::string& n) { return !done(n); });
    return names;
}

// The grey bar with the green fill growing to the percent, "progress" to its left.
void addProgressBar(engine::Group* row, double percent, const std::string& progress) {
    const double x = 560, y = 115, w = 300, h = 22;
    addText(row, x - 20, y, language.translate("progress"), 14, {1, 1, 1, 1}, 150, "right");
    auto back = engine::display::newRect(row, x + w / 2, y, w, h);
    back->setFillColor(0.3f, 0.3f, 0.3f, 1);
    auto fill = engine::display::newRect(row, x, y, w, h);
    // Anchored at its left edge, the fill grows to the right from x = 560, while the grey bar is
    // placed by its centre at 710; both cover 560 to 860.
    fill->setAnchor(0, 0.5);
    fill->setGradient(getGradientFill({0, 0.5f, 0, 1}));
    fill->setXScale(0.01);
    fill->setAlpha(0);
    fill->setName("progressFill");
    // The fill stays invisible at zero percent. Above that it grows to percent / 100 of the bar,
    // so 50 gives 150 of the 300 units, and anything over 100 stops at the full width.
    if (percent > 0)
        tweenTo(fill, {{"xScale", std::min(percent / 100, 1.0)}, {"alpha", 1}}, 1000, engine::easing::inSine);
    addText(row, x + w / 2, y, " " + progress, 14);
}

// The parts a row has in common: the panel, the name, the reward and the task.
void addRowFrame(engine::Group* row, const std::string& name, const std::string& task, double money,
                 double gold) {
    addPanel(row, designW - 20, rowH - 10, designW / 2, rowH / 2);
    addText(row, 30, 30, language.translate(name), 22, textColourOf(), 600, "left");
    addText(row, 30, 70, lower(task), 15, {1, 1, 1, 1}, 520, "left");
    addText(row, 30, 110, language.translate("reward"), 14, {0.7f, 0.7f, 0.7f, 1}, 100, "left");
    if (const std::string reward = goalRewardText(money, gold); !reward.empty())
        addText(row, 110, 110, reward, 16, {1, 1, 0.6f, 1}, 300, "left").text->setName("reward");
}

// Used for both tabs. On a screen too low for the area under the header, the list still keeps the
// height of one row.
engine::widgets::TableViewPtr makeList(engine::Group* group,
                                       std::function<void(engine::widgets::RowEvent&)> render) {
    engine::widgets::TableViewOptions o;
    o.left = 0;
    o.top = listTop;
    o.width = designW;
    o.height = std::max(H - listTop, rowH);
    o.hideBackground = true;
    o.hideScrollBar = true;
    o.onRowRender = std::move(render);
    return engine::widgets::newTableView(group, o);
}

void insertRows(const engine::widgets::TableViewPtr& list, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        engine::widgets::TableView::RowOptions r;
        r.rowHeight = rowH;
        r.rowColor = {0, 0, 0, 0};
        // The name is all a row knows; rowName reads it back when the row is rendered, so the row
        // shows the record as it stands at that moment.
        r.params.set("name", name);
        list->insertRow(r);
    }
}

std::string rowName(const engine::widgets::RowEvent& e) {
    return e.row ? e.row->params.text("name") : "";
}

void renderAchievement(engine::widgets::RowEvent& e) {
    if (!e.row || !e.row->group) return;
    engine::Group* row = e.row->group.get();
    const std::string name = rowName(e);
    // The index operator adds an empty record when the name has none yet, so the row can always be
    // drawn.
    const AchievementProgress& r = gameStats.achievements[name];
    addRowFrame(row, name, r.message, r.rewardMoney, r.rewardGold);
    auto stars = makeStarImage(r.star);
    stars->setPosition(780, 60);
    row->insert(stars);
    // Five stars is the highest level, so there is no next step to show progress for.
    if (r.star < 5) addProgressBar(row, r.percent, r.progress);
}

void renderChallenge(engine::widgets::RowEvent& e) {
    if (!e.row || !e.row->group) return;
    engine::Group* row = e.row->group.get();
    const std::string name = rowName(e);
    const GoalProgress& r = gameStats.challenges[name];
    addRowFrame(row, name, gameStats.language == "en" ? r.message : r.translation, r.rewardMoney,
                r.rewardGold);
    auto tick = uiImage(row, r.complete ? "yes1" : "yes0", std::nullopt, std::nullopt);
    if (tick) {
        tick->setPosition(900, 50);
        tick->setScale(r.complete ? 0.45 : 0.4, r.complete ? 0.45 : 0.4);
        tick->setName(r.complete ? "yes1" : "yes0");
    }
    // A finished challenge shows only its tick: no progress bar and no button.
    if (r.complete) return;
    addProgressBar(row, r.percent, r.progress);
    if (r.buildings.empty()) return;
    ButtonOptions b;
    b.group = row;
    b.x = 780;
    b.y = 50;
    b.width = 160;
    b.height = 40;
    b.size = 16;
    b.text = language.translate("SHOW ME");
    // The button lives inside the row, so a strong pointer in its handler would make the row keep
    // itself alive. With the weak one, a release after the row is gone does nothing.
    std::weak_ptr<engine::Group> weakRow = e.row->group;
    b.onEvent = [weakRow, name](const ButtonEvent& ev) {
        if (ev.phase != "release") return;
        if (auto g = weakRow.lock()) showChallengeBuildings(g.get(), name);
    };
    if (auto button = newButton(b)) button->setName("showMe");
}

// Walks down through nested groups, so a building picture made of several parts turns grey as a
// whole.
void greyAll(engine::DisplayObject& o) {
    o.setFillEffect(shaders::grayscale);
    if (auto* g = dynamic_cast<engine::Group*>(&o))
        for (std::size_t i = 0; i < g->numChildren(); ++i) greyAll(*g->child(i));
}

// Only whole sizes from 1 to 6 have a scale: 1 gives 1.4 and 6 gives 0.2. Others, such as 2.5 or
// 7, give 0, so a caller must not divide by the result unguarded.
double scaleOfSize(double size) {
    static const double scales[] = {1.4, 0.8, 0.5, 0.4, 0.3, 0.2};
    const int s = static_cast<int>(size);
    return (s >= 1 && s <= 6 && s == size) ? scales[s - 1] : 0;
}

}  // namespace

std::vector<std::string> achievementListOrder(bool sorted) {
    return listOrder(achievementNames(), sorted, [](const std::string& n) {
        // Looks up with find so that ordering the names adds no records; a name without a record
        // counts as unfinished.
        const auto it = gameStats.achievements.find(n);
        return it != gameStats.achievements.end() && it->second.star >= 5;
    });
}

std::vector<std::string> challengeListOrder(bool sorted) {
    return listOrder(challengeNames(), sorted, [](const std::string& n) {
        const auto it = gameStats.challenges.find(n);
        return it != gameStats.challenges.end() && it->second.complete;
    });
}

// Money wins when both rewards are set. Without either the text is empty, and addRowFrame then
// leaves the reward text out.
std::string goalRewardText(double money, double gold) {
    if (money > 0) return "$" + comma_value(money);
    if (gold > 0) return comma_value(gold) + " " + language.translate("gold");
    return "";
}

// Transport and military share tab 6. An unknown type gives no tab instead of a default one.
std::optional<int> catalogueTabOfType(const std::string& type) {
    static const std::map<std::string, int> tabs = {
        {"residential", 1}, {"commercial", 2}, {"industrial", 3}, {"community", 4},   {"utilities", 5},
        {"transport", 6},   {"military", 6},   {"farming", 8},    {"decorations", 9}, {"trees", 10}};
    const auto it = tabs.find(type);
    if (it == tabs.end()) return std::nullopt;
    return it->second;
}

engine::DisplayPtr makeStarImage(std::optional<double> stars) {
    // A missing value counts as 0, and the value is cut to 0 to 5 and then rounded down, so 3.7
    // lights three stars.
    const int n = static_cast<int>(std::clamp(stars.value_or(0), 0.0, 5.0));
    struct Place {
        double x, y, rotation, scale;
    };
    static const Place places[5] = {{-130, 11, -40, 0.15},
                                    {-105, -12, -30, 0.25},
                                    {-60, -25, -20, 0.4},
                                    {15, -23, -10, 0.6},
                                    {100, 21, 0, 0.85}};
    auto canvas = engine::newCanvasTexture(300, 140);
    engine::Group* g = canvas->canvas().get();
    const auto draw = [g](const Place& p, engine::Color colour, const char* name) {
        auto star = uiImage(g, "blackstar", std::nullopt, std::nullopt);
        if (!star) return;
        star->setPosition(p.x, p.y);
        star->setRotation(p.rotation);
        star->setScale(p.scale, p.scale);
        star->setFillColor(colour);
        star->setName(name);
    };
    // All five grey stars go in first and the gold ones are drawn over the first n at the same
    // places, growing in size from left to right.
    for (const Place& p : places) draw(p, {0.3f, 0.3f, 0.3f, 1}, "grey");
    for (int i = 0; i < n; ++i) draw(places[i], {0.8f, 0.8f, 0.6f, 1}, "gold");
    // Asked for after the last star is in the canvas, so that the redrawn texture holds all of
    // them.
    canvas->invalidate();
    auto image = std::make_shared<CanvasImage>(canvas);
    image->setSize(270, 130);
    image->setName("stars");
    return image;
}

// Lays a panel over the row with one picture for each building the challenge lists. The panel is a
// child of the row and goes away with it, or earlier through its close button. Returns null
// without a row or a record for the challenge.
engine::GroupPtr showChallengeBuildings(engine::Group* row, const std::string& challenge) {
    if (!row) return nullptr;
    const auto record = gameStats.challenges.find(challenge);
    if (record == gameStats.challenges.end()) return nullptr;
    auto panel = engine::display::newGroup(row);
    panel->setName("challengeBuildings");
    auto back = addPanel(panel.get(), designW - 20, rowH - 10, designW / 2, rowH / 2, 0);
    if (back) back->setHitTestable(true);

    std::vector<std::string> list = record->second.buildings;
    std::sort(list.begin(), list.end());
    std::map<std::string, int> seen;
    double x = 40;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& code = list[i];
        // A code may be listed several times, and k is the number of this copy. With two copies
        // listed and one placed in the city, the first shows as placed and the second can still be
        // tapped.
        const int k = ++seen[code];
        const PngInfo info = getPngInfo(code);
        double scale = scaleOfSize(info.size);
        // Keeps tall buildings inside the row: a height of 250 at scale 0.5 would be 125, so the
        // scale drops to 0.4.
        if (info.height * scale > 100) scale = 100 / info.height;
        auto picture = getBuildingImage(code, panel.get(), true);
        if (!picture) continue;
        const auto placedIt = buildingsPlaced.find(code);
        const bool placed = placedIt != buildingsPlaced.end() && placedIt->second >= k;
        picture->component<ChallengePicture>().code = code;
        picture->component<ChallengePicture>().placed = placed;
        if (placed) {
            // Runs before the tick is added, so the tick keeps its colours.
            greyAll(*picture);
            if (auto tick = uiImage(picture.get(), "yes1", std::nullopt, std::nullopt)) {
                // The tick inherits the scale of the picture, and dividing by it cancels that: at
                // scale 0.4 the tick gets 0.5, which shows as 0.2. The lower bound of 0.01 avoids
                // a division by zero.
                tick->setScale(0.2 / std::max(scale, 0.01), 0.2 / std::max(scale, 0.01));
                tick->setName("tick");
            }
        } else {
            // The handler holds its own copy of the code, since the local list is gone by the time
            // of a tap.
            picture->addTapListener([code](engine::TouchEvent&) {
                openCatalogueAt(code);
                return true;
            });
        }
        // A picture 200 wide at scale 0.4 takes 80 plus a gap of 20, so the first one is centred
        // at 40 + 50 = 90. Narrow pictures still take 60 plus the gap.
        const double slot = std::clamp(info.width * scale, 60.0, 500.0) + 20;
        picture->setPosition(x + slot / 2, 110);
        x += slot;
        picture->setScale(0.01, 0.01);
        picture->setAlpha(0);
        // Each picture starts 60 ms later than the list position before it, so they pop up from
        // left to right.
        tweenTo(picture, {{"xScale", scale}, {"yScale", scale}, {"alpha", 1}}, 400, engine::easing::outBack,
                60.0 * static_cast<double>(i));
    }
    addText(panel.get(), 30, 22, language.translate(challenge), 18, textColourOf(), 600, "left");
    ButtonOptions b;
    b.group = panel.get();
    b.x = designW - 100;
    b.y = 30;
    b.width = 140;
    b.height = 36;
    b.size = 16;
    b.text = language.translate("CLOSE");
    std::weak_ptr<engine::Group> weak = panel;
    b.onEvent = [weak](const ButtonEvent& e) {
        if (e.phase != "release") return;
        if (auto p = weak.lock()) p->removeSelf();
    };
    newButton(b);
    return panel;
}

// Does nothing for a code without a building spec. A type without a tab leaves lastMenu empty.
void openCatalogueAt(const std::string& code) {
    const BuildingSpec* spec = getBuilding(code);
    if (!spec) return;
    BuildingMenu menu;
    menu.lastMenu = catalogueTabOfType(spec->type);
    showCatalogueAt(code, std::move(menu));
}

void CityAchievements::createScene(const SceneEvent&) {
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), 0.9);
    centrePopup(*root_);
    auto header = engine::display::newGroup(root_.get());
    heading_ =
        addText(header.get(), 20, 25, language.translate("achievements"), 26, textColourOf(), 400, "left");

    if (auto close = uiImage(header.get(), "close", 50, 50)) {
        close->setPosition(designW - 35, 25);
        close->setHitTestable(true);
        close->setName("close");
        // The listener has to know its own id, which exists only once addTouchListener has
        // returned, so both share it through this pointer.
        auto id = std::make_shared<engine::ListenerId>();
        std::weak_ptr<engine::DisplayObject> weak = close;
        *id = close->addTouchListener([id, weak](engine::TouchEvent& e) {
            if (e.phase != engine::TouchEvent::Phase::Ended) return true;
            // Removed before handing back, so a second touch on the button cannot hand back again.
            if (auto c = weak.lock()) c->removeTouchListener(*id);
            handBack("");
            return true;
        });
    }
    arrow_ = uiImage(header.get(), "uparrow", 30, 30);
    if (arrow_) {
        arrow_->setPosition(215, 25);
        arrow_->setFillColor(textColourOf());
        // Pointing down stands for the unsorted order, which is how the lists are first built
        // below; toggleSort turns it up for the sorted one.
        arrow_->setRotation(180);
        arrow_->setHitTestable(true);
        arrow_->addTouchListener([this](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) toggleSort();
            return true;
        });
    }
    summaryText_ = addText(header.get(), 235, 25, std::string(" "), 15, {1, 1, 1, 1}, 150, "left").text;
    const auto tab = [&](const char* key, double x, int which) {
        TabButtonOptions t;
        t.group = header.get();
        t.x = x;
        t.y = 25;
        t.width = 250;
        t.height = 40;
        t.size = 18;
        t.text = language.translate(key);
        t.onEvent = [this, which](const ButtonEvent& e) {
            if (e.phase == "release") showTab(which);
        };
        return newTabButton(t);
    };
    achievementsTab_ = tab("ACHIEVEMENTS", 515, 1);
    challengesTab_ = tab("CHALLENGES", 765, 2);
    if (achievementsTab_) achievementsTab_->setActive();
    if (challengesTab_) challengesTab_->setInactive();

    // Has to come before the lists are built: their order and summaries are worked out from the
    // star and complete values of the records.
    recalculateAchievements();
    recalculateChallenges();
    achievementGroup_ = engine::display::newGroup(root_.get());
    challengeGroup_ = engine::display::newGroup(root_.get());
    listAchievements(achievementGroup_.get(), false);
    listChallenges(challengeGroup_.get(), false);
    // The challenges start both transparent and invisible, so the first change of tab can fade
    // them in from nothing.
    challengeGroup_->setAlpha(0);
    challengeGroup_->setVisible(false);
    showSummary();
    crumb("Viewing achievements");
}

// Serves the first build and each rebuild: it empties the group first, always removing child 0
// because the rest move up. The group itself stays, and with it its alpha and visibility.
void CityAchievements::listAchievements(engine::Group* group, bool sorted) {
    while (group->numChildren() > 0) group->child(0)->removeSelf();
    achievementList_ = makeList(group, renderAchievement);
    insertRows(achievementList_, achievementListOrder(sorted));
    // Adds up stars, not finished achievements, so a single name can add up to five.
    int stars = 0;
    for (const auto& name : achievementNames()) stars += gameStats.achievements[name].star;
    achievementSummary_ =
        language.translate("<> of <> completed", std::to_string(stars), std::to_string(achievements.size()));
}

void CityAchievements::listChallenges(engine::Group* group, bool sorted) {
    while (group->numChildren() > 0) group->child(0)->removeSelf();
    challengeList_ = makeList(group, renderChallenge);
    insertRows(challengeList_, challengeListOrder(sorted));
    int complete = 0;
    for (const auto& name : challengeNames()) complete += gameStats.challenges[name].complete ? 1 : 0;
    challengeSummary_ =
        language.translate("<> of <> completed", std::to_string(complete), std::to_string(challenges.size()));
}

void CityAchievements::showSummary() {
    setShadowedText(heading_, language.translate(tab_ == 1 ? "achievements" : "challenges"));
    if (summaryText_) summaryText_->setText(summary());
}

// Ignores the tab already shown and any number other than 1 and 2.
void CityAchievements::showTab(int tab) {
    if (tab == tab_ || (tab != 1 && tab != 2)) return;
    tab_ = tab;
    auto shown = tab == 1 ? achievementGroup_ : challengeGroup_;
    auto hidden = tab == 1 ? challengeGroup_ : achievementGroup_;
    if (tab == 1) {
        achievementsTab_->setActive();
        challengesTab_->setInactive();
    } else {
        challengesTab_->setActive();
        achievementsTab_->setInactive();
    }
    showSummary();
    // The old group is made invisible only when its fade ends, while the new one must be visible
    // before its own fade starts. The new one begins after 75 of the 150 ms, so the two overlap.
    tweenTo(hidden, {{"alpha", 0}}, 150, engine::easing::linear, 0, [hidden] { hidden->setVisible(false); });
    shown->setVisible(true);
    tweenTo(shown, {{"alpha", 1}}, 150, engine::easing::linear, 75);
    crumb(tab == 1 ? "Viewing achievements" : "Viewing challenges");
}

// Rebuilds the hidden list as well, so both tabs keep the same order when the player changes
// between them. Progress is not recalculated here.
void CityAchievements::toggleSort() {
    sorted_ = !sorted_;
    listAchievements(achievementGroup_.get(), sorted_);
    listChallenges(challengeGroup_.get(), sorted_);
    showSummary();
    if (arrow_) arrow_->setRotation(sorted_ ? 0 : 180);
}

}  // namespace gridmere
