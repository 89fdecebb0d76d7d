/*
 * Runs the building inspector. Free functions first derive lines, warnings and buttons from a tile
 * as plain values, and the scene's methods then turn them into display objects and keep them in
 * view_. createScene builds the lasting parts once, while drawInfoPane rebuilds the changing ones
 * at the start and whenever inspectAt moves to another building. In a redraw the warnings come
 * before the buttons, because a blocking warning disables upgrades and may put FIX IT in their
 * place. The scene ends through endWith, which hands a word and its data back, including the list
 * of upgraded tiles where there is one.
 */
#include "scenes/inspector/inspector.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "engine/device.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/inspector/actions.hpp"
#include "scenes/inspector/coveragepane.hpp"
#include "scenes/inspector/upgradepanels.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/touchmarks.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr double frameW = 960;
constexpr double labelX = 400, valueX = 620, firstLineY = 60, lineH = 24;
constexpr double buttonW = 170, buttonH = 45, buttonX = 485;

const engine::Color labelGrey{0.7f, 0.7f, 0.7f, 1};
const engine::Color white{1, 1, 1, 1};
const engine::Color upColour{0.2f, 0.8f, 0.2f, 1};
const engine::Color downColour{0.8f, 0.2f, 0.2f, 1};

// The inspector scene while it is up.
struct ShownInspector {
    BuildingInspector* scene = nullptr;
};
// Returned by reference, so that the scene can set the entry in createScene and clear it on
// leaving.
BuildingInspector*& current() {
    return gamePart<ShownInspector>().scene;
}

// How far the screen's right edge lies beyond the 960-unit frame.
double rightMargin() {
    // A screen 1160 wide gives 100, and one narrower than the frame gives 0, so nothing is moved
    // inwards.
    return std::max(0.0, (W - frameW) / 2);
}

const TileDetails& detailsOf(const MapTile& t) {
    return t.details();
}

// A type outside this list shows no income line and no waiting warning, even if the building has a
// yield.
bool hasIncomeType(const MapTile& t) {
    for (const char* type :
         {"commercial", "industrial", "transport", "military", "space", "arcology", "residential"})
        if (t.type == type) return true;
    return false;
}

// A building that earns: it has jobs or a yield, may yield now and is of an earning type.
bool earns(const MapTile& t) {
    return (detailsOf(t).jobs > 0 || t.yield > 0) && t.canYield && hasIncomeType(t);
}

bool collectedInFuture(const MapTile& t) {
    // A yield due exactly now is not in the future and counts as ready.
    return t.timeLastYield > gameStats.gameTime;
}

struct Provided {
    const char* word = nullptr;
    double figure = 0;
};
// The first of power, water, food and trash the building provides.
std::optional<Provided> provided(const MapTile& t) {
    const TileDetails& d = detailsOf(t);
    // The order decides when a building provides more than one: with both power and water it is
    // shown as a power source. Zero and negative figures are passed over.
    for (const Provided p : {Provided{"power", d.power}, Provided{"water", d.water}, Provided{"food", d.food},
                             Provided{"trash", d.trash}})
        if (p.figure > 0) return p;
    return std::nullopt;
}

std::string readyText(double secondsLeft) {
    if (secondsLeft <= 0) return language.translate("ready now");
    return language.translate("ready in <>", convert_minutes(secondsLeft));
}

int runwaysOfKind(const char* kind) {
    return static_cast<int>(std::count_if(validRunways.begin(), validRunways.end(),
                                          [kind](const RunwayEntry& r) { return r.whichOne == kind; }));
}

bool onFormedRunway(int x, int y) {
    // The bars on both sides make the match exact: a search for "|1,2|" does not hit "|11,2|" or
    // "|1,23|".
    return gameStats.runwayTiles.find("|" + std::to_string(x) + "," + std::to_string(y) + "|") !=
           std::string::npos;
}

std::shared_ptr<engine::Text> addLabel(engine::Group* g, const std::string& text, double x, double y,
                                       double size, const engine::Color& colour) {
    auto t = engine::display::newText(g, text, x, y, textFont, size, 0, engine::TextAlign::Left);
    t->setAnchor(0, 0.5);
    t->setFillColor(colour);
    return t;
}

// A touch that ends on the object calls act; every touch on it is taken.
void onTouchEnded(const engine::DisplayPtr& object, std::function<void()> act) {
    if (!object) return;
    object->setHitTestable(true);
    object->addTouchListener([act = std::move(act)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) act();
        return true;
    });
}

UiButtonPtr addButton(engine::Group* g, const std::string& label, double x, double y, double size,
                      bool enabled, ButtonEventFn onRelease) {
    ButtonOptions o;
    o.group = g;
    o.x = x;
    o.y = y;
    o.width = buttonW;
    o.height = buttonH;
    o.text = language.translate(label);
    o.size = size;
    o.disabled = !enabled;
    // A disabled button gets no handler at all. An enabled one passes its events on unfiltered, so
    // the handlers must test for "release" themselves.
    if (enabled && onRelease) o.onEvent = std::move(onRelease);
    return newButton(o);
}

}  // namespace

// ------------------------------------------------------------------ the rules of the pane

double baseResidents(const MapTile& t) {
    // Each level adds a fifth: 40 residents at level 3 give 64. The divisor must stay 5.0, since a
    // whole-number division would drop the part levels.
    return detailsOf(t).residential * (1 + t.upgrade / 5.0);
}

double baseJobs(const MapTile& t) {
    return detailsOf(t).jobs * (1 + t.upgrade / 5.0);
}

// Residents and jobs must stay the first two lines, under these same conditions. drawFigures
// places the differences and "info" icons by counting rows from the top, and a line put before
// them would shift those to the wrong row.
std::vector<InfoLine> infoLines(const MapTile& t, const BuildingSpec& spec) {
    const TileDetails& d = detailsOf(t);
    std::vector<InfoLine> lines;
    const auto tr = [](const std::string& key) { return language.translate(key); };
    if (d.residential > 0)
        lines.push_back({tr("residents"),
                         d.rt_residential == 0 ? tr("none") : comma_value(std::floor(baseResidents(t)))});
    if (d.jobs > 0)
        lines.push_back({tr("employed"), d.rt_jobs == 0 ? tr("none") : comma_value(std::floor(baseJobs(t)))});
    // While the next collection lies ahead these lines are left out, and inspectorWarnings gives
    // the waiting time instead.
    if (earns(t) && !collectedInFuture(t)) {
        const CurrentYield y = t.getCurrentYield();
        if (t.yieldGold > 0) {
            const std::string gold = comma_value(y.perPeriod) + " " + tr("gold");
            lines.push_back({tr("provides"), gold});
            lines.push_back({"", readyText(y.secondsLeft)});
            lines.push_back({tr("stores (when offline)"), gold});
        } else {
            lines.push_back({tr("income"), "$" + comma_value(y.perPeriod) + " " + tr("every") + " " +
                                               convert_minutes(y.period)});
            // Four periods' income can be stored: 250 a period gives 1000. A gold building stores
            // the amount of a single period.
            lines.push_back({tr("stores (when offline)"), "$" + comma_value(4 * y.perPeriod)});
        }
    }
    if (const auto p = provided(t))
        lines.push_back({tr("provides"),
                         comma_value(std::floor(p->figure * (1 + t.upgrade / 10.0))) + " " + tr(p->word)});
    lines.push_back({tr("upgrade"), t.upgrade >= 10 ? tr("maximum") : std::to_string(t.upgrade) + " / 10"});
    if (!t.cityService.empty()) {
        // The radius grows by one for every two levels: radius 4 at level 5 gives 4 + 2 = 6.
        const double r = t.radius + std::floor(t.upgrade / 2.0);
        lines.push_back(
            {tr("area of effect"),
             tr(t.cityService.str()) + " - " + language.translate("<> tiles", getAreaOfEffectByRadius(r))});
    }
    lines.push_back({tr("value"), "$" + comma_value(d.rt_price)});
    // An arcology is left out here because its mix is spelled out on a second line below. An empty
    // label marks such a line as continuing the one above.
    const bool mixed = spec.residential > 0 && spec.yield > 0 && spec.type != "arcology";
    lines.push_back({tr("type"), mixed ? tr("mixed use") : tr(spec.type)});
    if (t.type == "arcology")
        lines.push_back({"", "(" + tr("residential") + " + " + tr(spec.employment) + ")"});
    const std::string& name = d.displayName.str();
    if (name == "runway" || t.building == "m85") {
        // These counts cover all valid runways in the city, not the one this tile may belong to.
        lines.push_back({tr("runways"), std::to_string(runwaysOfKind("civil")) + " " + tr("passenger")});
        lines.push_back({"", std::to_string(runwaysOfKind("military")) + " " + tr("military")});
    } else if (name == "airfield") {
        lines.push_back({tr("runways"), std::to_string(runwaysOfKind("aircraft"))});
    }
    return lines;
}

std::optional<FigureDifference> figureDifference(double base, double runTime) {
    // With nothing at run time the line already says "none", so no difference is given.
    if (runTime <= 0) return std::nullopt;
    // Rounding down treats the two directions differently: half a resident more than the base
    // gives 0 and shows nothing, while half a resident fewer gives -1 and shows "- 1".
    const double d = std::floor(runTime - base);
    if (d == 0) return std::nullopt;
    FigureDifference f;
    f.up = d > 0;
    f.text = (f.up ? "+ " : "- ") + comma_value(std::abs(d));
    // The offset leaves room for the digits of the base figure, which stands at the same x: a base
    // of 64 moves the difference by 30 and one of 640 by 50.
    f.offset = base < 10 ? 20 : base < 100 ? 30 : base < 1000 ? 50 : base < 10000 ? 65 : 80;
    return f;
}

// Collects what keeps the building from working. The order of the checks is their priority, since
// all icons are kept but the text and its remedy come from the first problem found.
InspectorWarnings inspectorWarnings(const MapTile& t) {
    InspectorWarnings w;
    const auto warn = [&w](const char* icon, const std::string& text, const char* fixit) {
        if (icon) w.icons.emplace_back(icon);
        w.blocking = true;
        // Text and remedy are set together, so FIX IT fits the message on the strip. A building
        // without road and power shows both icons and the road text, and as that has no remedy
        // there is no FIX IT.
        if (w.text.empty()) {
            w.text = text;
            w.fixit = fixit;
        }
    };
    const auto tr = [](const char* key) { return language.translate(key); };
    if (earns(t) && collectedInFuture(t)) warn(nullptr, readyText(t.getCurrentYield().secondsLeft), "");
    if ((t.needsRoad && !t.hasRoad) || (t.onRoad && !t.isOnRoad))
        warn("popupnoroad",
             tr(t.onRoad && !t.isOnRoad ? "must be placed on a valid road"
                                        : "this building needs a road connection"),
             "");
    if (t.needsRailway && !t.hasRailway)
        warn("popupnorail", tr("this building needs a railway connection"), "");
    if (t.needsPower && !t.hasPower)
        warn("popupnopower", tr("you do not have enough power to run your city"), "power");
    if (t.needsWater && !t.hasWater)
        warn("popupnowater", tr("you do not have enough water to run your city"), "water");
    if ((t.nextToWater && !t.hasWater) || (t.onWater && !t.isOnWater))
        warn("popupnofreshwater",
             tr(t.nextToWater && !t.hasWater ? "must be placed near water" : "must be placed on water"), "");
    if (t.needsFood && !t.hasFood)
        warn("popupnofood", tr("you do not have enough food to run your city"), "food");
    if (t.needsTrash && !t.hasTrash)
        warn("popupnotrash", tr("you do not have enough trash collection to run your city"), "trash");
    if (detailsOf(t).displayName.str() == "runway" && !onFormedRunway(t.gridX, t.gridY)) {
        // Not a blocking problem: the piece can still be upgraded.
        w.runwayPicture = true;
        if (w.text.empty())
            w.text = tr("runway is not long enough to function.  it must be at least 5 tiles long");
    }
    return w;
}

InspectorButtons inspectorButtons(const MapTile& t, const InspectorWarnings& w, int ofKind, int atTopLevel,
                                  bool ownCity) {
    InspectorButtons b;
    // Under a blocking warning or with the buildings hidden, the action stays at its default, even
    // for a building that provides something.
    if (!w.blocking && !gameStats.buildingsHidden) {
        if (provided(t))
            b.action = InspectorAction::Trading;
        else if (t.building == "c54" && (detailsOf(t).jobs > 0 || t.yield > 0))
            b.action = InspectorAction::ExchangeNow;
    }
    // Must follow the choice of action, because the question belongs to DELETE alone.
    b.askBeforeDelete = b.action == InspectorAction::Delete && t.gold > 0;
    b.actionEnabled = ownCity;
    b.fixit = !w.fixit.empty();
    b.fixitEnabled = ownCity;
    b.upgradeEnabled = ownCity && t.upgrade < 10 && !w.blocking;
    b.upgradeAll = ofKind > 1;
    // At least two buildings must be below the top level: of 5 with 3 at the top the button is
    // enabled, and with 4 at the top it is disabled, as UPGRADE serves the last one.
    b.upgradeAllEnabled = ownCity && b.upgradeAll && ofKind - atTopLevel >= 2 && !w.blocking;
    return b;
}

// ------------------------------------------------------------------ the scene

BuildingInspector* shownInspector() {
    return current();
}

MapTile* BuildingInspector::inspectedTile() {
    // The tile is looked up anew on each call, so no pointer is kept while the city changes.
    // Callers must test for null.
    return buildings.at(x_, y_);
}

bool BuildingInspector::isOwnCity() const {
    return gameStats.myMap;
}

void BuildingInspector::createScene(const SceneEvent& e) {
    current() = this;
    root_ = engine::display::newGroup(view.get());
    centrePopup(*root_);
    // The lock is added before the other groups so that it lies beneath them and their icons still
    // get their touches.
    createScreenLock(root_.get(), 0.9);
    x_ = static_cast<int>(e.params.number("x"));
    y_ = static_cast<int>(e.params.number("y"));
    if (const MapTile* t = buildings.at(x_, y_)) code_ = t->building.str();
    sceneManager.activeScene = "buildingInfo";

    popup_ = engine::display::newGroup(root_.get());
    // A screen 860 high moves the pop-up down by 100. The header hangs on root_ and stays at the
    // top.
    if (H > 600) popup_->setY((H - 560) / 3);
    header_ = engine::display::newGroup(root_.get());
    addHeader();
    // Must come before the kind strip and the info pane, because it sets the picture's place and
    // the height of the button row that both of them use.
    addPicture();
    addKindStrip();
    // Must be set before drawInfoPane, whose buttons read it to decide whether to open the upgrade
    // panel at once.
    autoOpen_ = e.params.text("mode") == "upgrade";
    coverage_ = engine::display::newGroup(popup_.get());
    info_ = engine::display::newGroup(popup_.get());
    drawInfoPane();
    if (MapTile* t = inspectedTile()) coverageBars_ = drawCoveragePane(coverage_.get(), *t);
}

void BuildingInspector::exitScene(const SceneEvent&) {
    closeUpgradePanel();
    sceneManager.activeScene.reset();
    // The entry is cleared only if it still names this scene, so a newer inspector that has
    // registered itself is not lost.
    if (current() == this) current() = nullptr;
}

void BuildingInspector::destroyScene(const SceneEvent&) {
    // Done here as well, so that no dangling pointer remains if the scene is destroyed without
    // exitScene having run.
    if (current() == this) current() = nullptr;
}

void BuildingInspector::addHeader() {
    const BuildingSpec* spec = getBuilding(code_);
    // A code without a catalogue entry is itself used as the title.
    std::string title = language.translate(spec ? spec->displayName : code_);
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto heading = addLabel(header_.get(), title, 20, 25, 24,
                            {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                             static_cast<float>(textColour.b), 1});
    heading->setName("title");
    closeIcon_ = uiImage(header_.get(), "close", 50, 50);
    if (closeIcon_) {
        closeIcon_->setPosition(frameW - 35 + rightMargin(), 25);
        closeIcon_->setName("close");
        onTouchEnded(closeIcon_, [this] { close(); });
    }
    if (spec && gameStats.level >= 5 && _gameOnline && !spec->url.empty()) {
        if (auto url = uiImage(header_.get(), "viewurl", 50, 50)) {
            // Tells drawWarnings to start its column of icons lower, clear of this one.
            urlShown_ = true;
            url->setPosition(45, 75);
            url->setName("viewurl");
            url->setHitTestable(true);
            // The listener keeps its own copy of the address and does not depend on the catalogue
            // entry.
            const std::string address = spec->url;
            url->addTouchListener([address](engine::TouchEvent& ev) {
                if (ev.phase == engine::TouchEvent::Phase::Began) {
                    if (ev.target) setPressed(*ev.target, true);
                } else if (ev.phase == engine::TouchEvent::Phase::Ended && ev.target &&
                           isPressed(*ev.target)) {
                    setPressed(*ev.target, false);
                    engine::device::openUrl(address);
                }
                return true;
            });
        }
    }
}

void BuildingInspector::addPicture() {
    const PngInfo png = getPngInfo(code_);
    const double w = png.width, h = png.height, n = png.size;
    double f = 1;
    // Pictures of buildings larger than one tile are fitted to the width first: 400 wide on a 960
    // screen gives 0.4. The height limit follows and can only shrink f further: a height of 500 at
    // 0.5 would be 250, so f becomes 0.44.
    if (n > 1) f = std::min(1.0, 160 * (W / frameW) / w);
    if (f * h > 220) f = 220 / h;
    pictureX_ = 200 + originX / 2;
    pictureY_ = 390 * (H / 560) - (100 - h * f * 0.9);
    if (H > 560) pictureY_ -= (H - 560) / 3;
    auto holder = engine::display::newGroup(popup_.get());
    holder->setPosition(pictureX_, pictureY_);
    const MapTile* t = inspectedTile();
    const double mirror = t && t->mirrorBuilding == 1 ? -1 : 1;
    // The negative horizontal scale mirrors the picture as the building is mirrored in the city. f
    // is doubled here, so the limits above apply to half the drawn size.
    holder->setScale(2 * f * mirror, 2 * f);
    holder->setName("picture");
    callProtected("inspectorPicture", [&] { getBuildingImage(code_, holder.get()); });
    addEmitter(pictureX_, pictureY_, w, h, n, f);
    // The row is placed from the top of the screen, whatever the pop-up's shift on a tall screen.
    buttonRowY_ = std::clamp(495 * (H / 560), 495.0, 560.0) - popup_->y();
}

void BuildingInspector::addEmitter(double px, double py, double w, double h, double n, double f) {
    callProtected("inspectorEmitter", [&] {
        EmitterPtr e = particleEffects().newEmitter("effects/upgradebuilding.json", popup_.get());
        if (!e) return;
        if (e->display) e->display->setPosition(px, py - 50 * n * f);
        if (e->emitter) {
            e->emitter->params().speed = 200 + h * f / 2;
            // The spread of the particles follows the scaled picture: 200 wide at 0.5 gives 75.
            e->emitter->params().positionVarianceX = 0.75 * w * f;
        }
        // The emitter is prepared at opening but kept still until startUpgradeEmitter. If loading
        // fails, emitter_ stays empty and upgrades go without the effect.
        e->stop();
        emitter_ = e;
    });
}

void BuildingInspector::startUpgradeEmitter() {
    if (!emitter_) return;
    // Starting from invisible lets the effect fade in over half a second, also when it is started
    // again.
    if (emitter_->display) emitter_->display->setAlpha(0);
    emitter_->start();
    tweenTo(emitter_->display, {{"alpha", 1}}, 500);
}

void BuildingInspector::addKindStrip() {
    const auto it = buildingsPlaced.find(code_);
    const int count = it == buildingsPlaced.end() ? 0 : it->second;
    // A single building has no neighbour to step to, so the strip and both arrows are left out.
    if (count <= 1) return;
    auto strip = engine::display::newRoundedRect(popup_.get(), pictureX_, buttonRowY_, 320, 30, 8);
    strip->setFillColor(0, 0, 0, 0.6f);
    auto text =
        engine::display::newText(popup_.get(), language.translate("you have <> of these", comma_value(count)),
                                 pictureX_, buttonRowY_, textFont, 14, 0, engine::TextAlign::Center);
    text->setFillColor(0.8f, 0.8f, 0.8f, 1);
    text->setName("ofKind");
    previous_ = uiImage(popup_.get(), "previous", 40, 30);
    next_ = uiImage(popup_.get(), "next", 40, 30);
    if (previous_) {
        previous_->setPosition(pictureX_ - 135, buttonRowY_);
        previous_->setHitTestable(true);
        previous_->addTouchListener([](engine::TouchEvent& ev) { return onPreviousBuilding(ev); });
    }
    if (next_) {
        next_->setPosition(pictureX_ + 135, buttonRowY_);
        next_->setHitTestable(true);
        next_->addTouchListener([](engine::TouchEvent& ev) { return onNextBuilding(ev); });
    }
}

void BuildingInspector::removeControls() {
    // These objects hang directly on popup_, where clearing info_ does not reach them. Anything a
    // redraw adds to popup_ must be put in controls_, or it will pile up with each step to another
    // building.
    for (const engine::DisplayPtr& c : controls_)
        if (c) c->removeSelf();
    controls_.clear();
}

void BuildingInspector::drawInfoPane() {
    // False while the pane is being rebuilt. Both ways out set it to true again, including the one
    // that leaves the pane empty.
    ready_ = false;
    info_->removeAll();
    removeControls();
    // The old handles must go before the new ones come, as differences and warning icons are
    // appended to their lists.
    view_ = InfoPaneView{};
    MapTile* t = inspectedTile();
    const BuildingSpec* spec = getBuilding(code_);
    // If the building has gone, or another kind stands in its place, the pane stays empty, since
    // the title and picture still belong to code_.
    if (!t || !spec || t->building != code_) {
        ready_ = true;
        return;
    }
    drawFigures(*t, *spec);
    // Marks a building that provides power and has a negative pollution figure.
    if (spec->power > 0 && spec->pollution < 0) {
        if (auto badge = uiImage(info_.get(), "greenenergy", 75, 75)) {
            badge->setPosition(60, 60);
            badge->setAlpha(0.4);
            badge->setRotation(90);
            badge->setName("greenenergy");
        }
    }
    drawWarnings(*t);
    drawButtons(*t);
    ready_ = true;
}

void BuildingInspector::drawFigures(const MapTile& t, const BuildingSpec& spec) {
    view_.lines = infoLines(t, spec);
    double y = firstLineY;
    for (const InfoLine& line : view_.lines) {
        if (!line.label.empty()) addLabel(info_.get(), line.label, labelX, y, 16, labelGrey);
        addLabel(info_.get(), line.value, valueX, y, 16, white);
        y += lineH;
    }
    // The differences from the base and the breakdown icons, on the residents and jobs rows.
    const TileDetails& d = t.details();
    // Left of the close icon, which stands above the first row at the top right.
    const double rightX = frameW - 85 + rightMargin();
    // Starts again at the first line, and moves down one line for each of the residents and jobs
    // rows that infoLines has put there.
    double rowY = firstLineY;
    const auto figureRow = [&](double base, double runTime, engine::DisplayPtr& icon) {
        auto diff = figureDifference(base, runTime);
        if (diff) {
            addLabel(info_.get(), diff->text, valueX + diff->offset, rowY, 16,
                     diff->up ? upColour : downColour)
                ->setName("difference");
        }
        // The breakdown explains a run-time figure, so a row without one gets no icon.
        if (runTime > 0) {
            icon = uiImage(info_.get(), "info", 42, 42);
            if (icon) icon->setPosition(rightX - 50, rowY);
        }
        // An empty difference is stored too, so the list has one entry for each row drawn here.
        view_.differences.push_back(diff);
        rowY += lineH;
    };
    if (d.residential > 0) figureRow(baseResidents(t), d.rt_residential, view_.residentsInfo);
    if (d.jobs > 0) figureRow(baseJobs(t), d.rt_jobs, view_.jobsInfo);
    view_.statsIcon = uiImage(info_.get(), "stats", 42, 42);
    if (view_.statsIcon) view_.statsIcon->setPosition(rightX, firstLineY);
    // Comes last because the icons must already be in view_ to be wired.
    wireFigureIcons(*this);
}

void BuildingInspector::drawWarnings(const MapTile& t) {
    view_.warnings = inspectorWarnings(t);
    const InspectorWarnings& w = view_.warnings;
    double iconY = urlShown_ ? 130 : 110;
    for (const std::string& icon : w.icons) {
        if (auto i = uiImage(popup_.get(), icon, 60, 60)) {
            i->setPosition(40, iconY);
            i->setName(icon);
            controls_.push_back(i);
            view_.warningIcons.push_back(i);
        }
        // The step is taken even if the picture could not be made, so the places of the icons
        // below do not depend on it.
        iconY += 60;
    }
    if (w.runwayPicture) {
        auto runway =
            engine::display::newImage(info_.get(), "images/assets/runway.png", pictureX_, pictureY_ - 40);
        if (runway) {
            runway->setAlpha(0.6);
            runway->setYScale(0.9);
        }
    }
    if (w.text.empty()) return;
    auto strip = engine::display::newGroup(popup_.get());
    // The pop-up's own shift is taken off, so the strip keeps its height on the screen. On screens
    // higher than 700 it stands 25 above the centre.
    double y = centreY - (H > 700 ? 25 : 0) - popup_->y();
    strip->setPosition(frameW / 2, y);
    auto band = engine::display::newRect(strip.get(), 0, 0, W, 40);
    band->setFillColor(0.8f, 0.2f, 0.2f, 0.8f);
    band->setStrokeWidth(1);
    band->setStrokeColor(1, 0, 0, 1);
    auto text =
        engine::display::newText(strip.get(), w.text, 0, 0, textFont, 18, 940, engine::TextAlign::Center);
    text->setFillColor(1, 1, 1, 1);
    text->setName("warning");
    controls_.push_back(strip);
    view_.warningStrip = strip;
}

void BuildingInspector::drawButtons(const MapTile& t) {
    const BuildingCount count = getCountOfBuildings(t.building);
    view_.buttons = inspectorButtons(t, view_.warnings, count.count, count.atTopUpgrade, isOwnCity());
    const InspectorButtons& b = view_.buttons;
    const double y = buttonRowY_;

    const char* actionLabel = b.action == InspectorAction::Trading       ? "TRADING"
                              : b.action == InspectorAction::ExchangeNow ? "EXCHANGE NOW"
                                                                         : "DELETE";
    // This button hangs on info_ and goes when that group is cleared. The others hang on popup_
    // and are therefore put in controls_.
    view_.action = addButton(info_.get(), actionLabel, frameW - 100 + rightMargin(), y, 13, b.actionEnabled,
                             [](const ButtonEvent& e) { onActionButton(e); });
    if (view_.action) {
        ActionButtonMarks& marks = view_.action->component<ActionButtonMarks>();
        if (b.action == InspectorAction::Trading) marks.trading = true;
        if (b.action == InspectorAction::Delete) marks.del = true;
        if (b.askBeforeDelete) marks.showWarning = true;
    }

    if (b.fixit) {
        const std::string resource = view_.warnings.fixit;
        view_.fixit = addButton(popup_.get(), "FIX IT", buttonX, y, 14, b.fixitEnabled,
                                [this, resource](const ButtonEvent& e) {
                                    if (e.phase == "release") endWith("fixit", resource);
                                });
        controls_.push_back(view_.fixit);
        // FIX IT takes the place of UPGRADE, so neither upgrade button is made and the panel does
        // not open by itself.
        return;
    }
    view_.upgrade = addButton(popup_.get(), "UPGRADE", buttonX, y, 14, b.upgradeEnabled,
                              [this](const ButtonEvent& e) { onUpgradeRelease(*this, e); });
    controls_.push_back(view_.upgrade);
    if (b.upgradeAll) {
        view_.upgradeAll =
            addButton(popup_.get(), "UPGRADE ALL", buttonX + 180 * (W / frameW), y, 13, b.upgradeAllEnabled,
                      [this](const ButtonEvent& e) { onUpgradeAllRelease(*this, e); });
        controls_.push_back(view_.upgradeAll);
    }
    if (autoOpen_ && b.upgradeEnabled) {
        // Cleared before the panel opens, so that a later redraw, such as a step to the next
        // building, does not open it again.
        autoOpen_ = false;
        std::weak_ptr<UiButton> button = view_.upgrade;
        std::weak_ptr<Scene> self = weak_from_this();
        // The panel opens only after this drawing has finished, through the same handler as a real
        // touch. By then the scene or the button may have gone, so both are held weakly and
        // checked first, and keep holds the scene alive during the call.
        after(1, [this, button, self] {
            auto keep = self.lock();
            auto pressed = button.lock();
            if (!keep || !pressed || current() != this) return;
            ButtonEvent e;
            e.phase = "release";
            e.target = pressed.get();
            onUpgradeRelease(*this, e);
        });
    }
}

nlohmann::json BuildingInspector::tileListJson() const {
    nlohmann::json list = nlohmann::json::array();
    // Without upgrades this gives an empty array, not null.
    for (const InspectedPosition& p : tileList_) list.push_back({{"x", p.x}, {"y", p.y}});
    return list;
}

void BuildingInspector::endWith(const std::string& word, const nlohmann::json& data) {
    // Handing back may release the last other owner of the scene, so this reference keeps it alive
    // until the call returns.
    auto keep = shared_from_this();
    handBack(word, data);
}

void BuildingInspector::endWithResult(const std::string& word) {
    // Upgrades bought before GET MONEY still need the city's rebuild, recalculation and save:
    // their tiles ride along as the data, and the city scene applies them first.
    if (word == "upgrade" || (word == "getMoney" && upgraded_))
        endWith(word, tileListJson());
    else
        endWith(word, "");
}

void BuildingInspector::close() {
    // Closing after an upgrade ends with the same word and tiles as an upgrade does, so the city
    // still gets the follow-up work described in endWithResult.
    if (upgraded_)
        endWith("upgrade", tileListJson());
    else
        endWith("", "");
}

// Moves the open inspector to another building of the same kind. code_, the title, the picture and
// the kind strip stay as they are, so (x, y) must hold a building of that kind or the pane comes
// out empty.
void BuildingInspector::inspectAt(int x, int y) {
    x_ = x;
    y_ = y;
    drawInfoPane();
    if (MapTile* t = inspectedTile()) coverageBars_ = drawCoveragePane(coverage_.get(), *t);
    centreOn(x, y);
}

}  // namespace gridmere
