/*
 * Shows one building of the catalogue in a panel over the strip: its preview, figures, conditions,
 * links and main button, with arrows to its neighbours and a dialog for unlocking it early. A
 * single DetailsState carries everything from call to call, and a DetailsHost must be bound before
 * a panel can open. Opening hides the strip's chrome, locks input, builds the panel anew and moves
 * the strip; closing brings the chrome back at once and releases the lock after a delay. Buttons
 * that leave the catalogue go through endCatalogue with a result word, while the arrows and a paid
 * unlock lead back into showBuildingDetails.
 */
#include "scenes/catalogue/details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/warehouse.hpp"
#include "scenes/catalogue/detailspreview.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/unlock.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/shaders.hpp"
#include "utils/touchmarks.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

// The panel in its own coordinates: centred on (0, 0), the tile below its bottom edge.
constexpr double panelW = 840, panelH = 360;
// How far above the tile the panel's centre stands, and how far right of it.
constexpr double panelAboveTile = 220, panelRightOfTile = 400;
// In the strip's coordinates, and the y in use until a caller gives another. The panel's centre
// then stands at 410 - 220 = 190 and its bottom edge at 190 + 180 = 370.
constexpr double tileRowY = 410;

const engine::Color grey{0.6f, 0.6f, 0.6f, 1};
const engine::Color white{1, 1, 1, 1};
const engine::Color paleYellow{1, 1, 0.6f, 1};
const engine::Color darkGrey{0.3f, 0.3f, 0.3f, 1};
const engine::Color affordableColour{0.7f, 0.5f, 0, 1};
const engine::Color unaffordableColour{0.8f, 0, 0, 1};
const engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                           static_cast<float>(textColour.b), 1};

// Outlives the single panel: dropPanel clears the panel's objects and texts but leaves host,
// index, code, locked, x and y, so a panel can be rebuilt over the same tile without being told
// its place again. The host is a plain pointer that is not owned here, so it must stay valid for
// as long as it is bound.
struct DetailsState {
    DetailsHost* host = nullptr;
    std::uint64_t generation = 0;  // changes with every binding, so late timers can tell
    bool open = false;
    int index = 0;
    std::string code;
    bool locked = false;
    double x = 0, y = tileRowY;
    bool night = false;
    std::string mainButton;
    std::string ownership;
    bool hasWarehouseLink = false, hasWebLink = false;
    engine::GroupPtr panel;
    DetailPreview preview;
    engine::DisplayPtr previous, next;
    engine::GroupPtr unlockDialog;
    // Set when the unlock dialog has faded in, cleared when it fades out or the panel goes; a
    // payment needs it set.
    bool unlockArmed = false;
    std::optional<engine::TimerId> inputUnlockTimer;  // the input lock's release after a close
};

// The details panel of the catalogue, kept with the game.
DetailsState& state() {
    return gamePart<DetailsState>();
}

// Indices count from 1, so index 1 is element 0. Zero, negative and too large indices give
// nullptr, which callers must test.
const BuildingSpec* specAt(int index) {
    if (index < 1 || index > static_cast<int>(building_Specs.size())) return nullptr;
    return &building_Specs[static_cast<std::size_t>(index - 1)];
}

double textSize() {
    return gameStats.language == "en" ? 16 : 15;
}

std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& text, double x, double y,
                                    double size, const engine::Color& colour,
                                    engine::TextAlign align = engine::TextAlign::Left) {
    auto t = engine::display::newText(parent, text, x, y, textFont, size, 0, align);
    t->setFillColor(colour);
    // The anchor follows the alignment, so x is the text's left edge, right edge or middle, and y
    // is its vertical middle in each case.
    t->setAnchor(align == engine::TextAlign::Left ? 0 : align == engine::TextAlign::Right ? 1 : 0.5, 0.5);
    return t;
}

std::string money(double amount) {
    return "$" + groupedWholeNumber(amount);
}

// Ends the catalogue with a result word.
void endCatalogue(const std::string& word, const std::string& data = "") {
    handBack(word, data);
}

// A touch that begins and ends on the object calls act; every touch on it is taken.
void onTouchBeganAndEnded(const engine::DisplayPtr& object, std::function<void()> act) {
    if (!object) return;
    object->setHitTestable(true);
    std::weak_ptr<engine::DisplayObject> weak = object;
    object->addTouchListener([weak, act = std::move(act)](engine::TouchEvent& e) {
        // The strong reference lasts until the listener returns and keeps the object alive while
        // act runs, since act may remove it, as the arrows' own action does.
        auto o = weak.lock();
        if (!o) return true;
        if (e.phase == engine::TouchEvent::Phase::Began) {
            setPressed(*o, true);
        } else if (e.phase == engine::TouchEvent::Phase::Ended) {
            // Read before it is cleared, and cleared before act runs. A touch that began elsewhere
            // and merely ends here finds the mark unset and does nothing.
            const bool began = isPressed(*o);
            setPressed(*o, false);
            if (began) act();
        } else if (e.phase == engine::TouchEvent::Phase::Cancelled) {
            setPressed(*o, false);
        }
        return true;
    });
}

// The pointers are reset as well as the objects removed, because buildingDetailsView takes a
// non-null pointer as the sign that an arrow is there.
void removeArrows() {
    for (engine::DisplayPtr* a : {&state().previous, &state().next}) {
        if (*a) (*a)->removeSelf();
        a->reset();
    }
}

// The arrows have to be removed on their own, as they are children of the strip's content and not
// of the panel. The unlock dialog is a child of the panel and goes with it, so dropping its
// pointer is enough. Calling this with no panel up does no harm, and neither the chrome nor the
// input lock is touched.
void dropPanel() {
    removeArrows();
    if (state().panel) state().panel->removeSelf();
    state().panel.reset();
    state().preview = {};
    state().unlockDialog.reset();
    state().unlockArmed = false;
    state().open = false;
    state().mainButton.clear();
    state().ownership.clear();
    state().hasWarehouseLink = state().hasWebLink = false;
}

// Passes done on without checking that the object still exists, so a callback that works on an
// object should hold it weakly, as those of the unlock dialog do.
void fadeTo(const engine::DisplayPtr& object, double alpha, double ms, std::function<void()> done = nullptr) {
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = ms;
    p.onComplete = std::move(done);
    engine::runtime().transitions().to(object, std::move(p));
}

// Needs both pictures; with one missing the look stays as it is. The flag is turned first, and
// both fades then read the new value, so one picture goes to 0 while the other goes to 1.
void switchLook() {
    if (!state().preview.day || !state().preview.night) return;
    state().night = !state().night;
    fadeTo(state().preview.day, state().night ? 0 : 1, 100);
    fadeTo(state().preview.night, state().night ? 1 : 0, 100);
}

// ------------------------------------------------------------------ parts of the panel

void addPreview(engine::Group& panel, const BuildingSpec& spec) {
    // The preview's column, clipped so that a large ground stays out of the figures.
    constexpr double columnX = -270, columnY = -5, baseY = 80;
    auto column = engine::display::newContainer(&panel, 300, 330);
    column->setPosition(columnX, columnY);
    state().preview = makeDetailPreview(column.get(), spec, state().night);
    // The group is placed in the column's coordinates, so the column's own offset is taken off: 80
    // - (-5) = 85 inside the column is y 80 in the panel.
    state().preview.group->setPosition(0, baseY - columnY);
    // The preview area takes the touch that switches the look.
    auto area = engine::display::newRect(&panel, columnX, columnY, 300, 330);
    // The area is invisible, so it is made hit-testable explicitly below. It lies over the column
    // because it is added after it.
    area->setAlpha(0);
    area->setName("preview");
    area->setHitTestable(true);
    area->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) switchLook();
        return true;
    });
    // The size badge at the top of the preview.
    const auto n = static_cast<int>(getPngInfo(spec.name).size);
    auto badge = engine::display::newRoundedRect(&panel, columnX, -155, 60, 24, 6);
    badge->setFillColor(0.2f, 0.2f, 0.2f, 1);
    label(&panel, std::to_string(n) + " x " + std::to_string(n), columnX, -155, 14, white,
          engine::TextAlign::Center);
}

void addFiguresColumn(engine::Group& panel, const BuildingSpec& spec, const BuildPrice& price) {
    constexpr double labelX = -110, valueX = 52;
    label(&panel, language.translate(spec.displayName), labelX, -155, 24, accent);
    // What the player holds is shown in the currency of the price, so that it can be compared with
    // the price row below.
    const std::string have = price.inGold ? groupedWholeNumber(static_cast<double>(gameStats.getGold())) +
                                                " " + language.translate("gold")
                                          : money(static_cast<double>(gameStats.getMoney()));
    label(&panel, language.translate("you have") + " " + have, labelX, -125, textSize(), paleYellow);
    double y = -98;
    for (const auto& [name, value] : detailFigures(spec)) {
        label(&panel, name, labelX, y, textSize(), grey);
        label(&panel, value, valueX, y, textSize(), white);
        // Rows follow each other without gaps for figures that a building lacks: the first stands
        // at -98, the second at -77, the fourth at -35.
        y += 21;
    }
}

void addBanner(engine::Group& panel, const std::string& text, const engine::Color& colour, double y) {
    // Centred on 295 and 240 wide, the bar runs from 175 to 415 and ends 5 short of the panel's
    // right edge at 420.
    auto bar = engine::display::newRoundedRect(&panel, 295, y, 240, 26, 8);
    bar->setFillColor(colour);
    label(&panel, text, 295, y, 14, white, engine::TextAlign::Center);
}

// The first rule that holds wins, so a building with several of these flags gets one bar; the
// order of the tests is therefore the order of precedence.
std::string placementRule(const BuildingSpec& spec) {
    if (spec.onRoad) return "must be placed on road";
    if (spec.onWater) return "must be placed on water";
    if (spec.onShore) return "must be placed on a shoreline";
    if (spec.nextToWater) return "must be placed near water";
    if (spec.needsRailway) return "must be placed next to railway";
    return "";
}

void addBanners(engine::Group& panel, const BuildingSpec& spec) {
    // The bars stack upwards from the lower place.
    constexpr double upper = -102, lower = -70;
    // Trees are left out even when they have a gold price.
    const bool freeUpgrades = spec.gold > 0 && !isBuildingATree(spec.name);
    if (freeUpgrades) addBanner(panel, language.translate("this building has free upgrades"), accent, lower);
    const std::string rule = placementRule(spec);
    // The rule takes the lower place when it is alone and moves up to -102 when the upgrades bar
    // already fills -70; with bars 26 high that leaves 6 between them.
    if (!rule.empty())
        addBanner(panel, language.translate(rule), {0.8f, 0.1f, 0.1f, 1}, freeUpgrades ? upper : lower);
}

void addResourceRow(engine::Group& panel, const BuildingSpec& spec) {
    constexpr double y = 140;
    auto bar = engine::display::newRect(&panel, 0, y, panelW - 20, 40);
    bar->setFillColor(0.15f, 0.15f, 0.15f, 1);
    // The figure follows its word, which runs longer in some languages than "xp".
    const auto xpWord = label(&panel, language.translate("xp"), -395, y, textSize(), grey);
    // The figure starts at -360 or 6 past the word, whichever is further right: a word 20 wide
    // would end in -369, so -360 is used, while one 60 wide gives -329.
    label(&panel, groupedWholeNumber(spec.xp), std::max(-360.0, -395 + xpWord->width() + 6), y, textSize(),
          white);
    // The order must match the pictures buildinginfo1 to buildinginfo6. Pollution has its sign
    // turned, so a building with pollution 5 shows -5 and one that reduces it shows a positive
    // figure.
    const double values[6] = {spec.happiness, spec.power, spec.water, -spec.pollution, spec.trash, spec.food};
    for (int i = 0; i < 6; ++i) {
        const double x = -230 + 95 * i;
        auto icon = uiImage(&panel, "buildinginfo" + std::to_string(i + 1), 30, 30);
        if (icon) icon->setPosition(x, y);
        // Happiness, at i = 0, is never dimmed, so its zero goes through comma_value like any
        // other amount. The other five turn their icon black and their figure dark grey at zero.
        const bool zero = i > 0 && values[i] == 0;
        if (zero && icon) {
            icon->setFillEffect(shaders::colourise);
            icon->setEffectParam("r", 0);
            icon->setEffectParam("g", 0);
            icon->setEffectParam("b", 0);
        }
        label(&panel, zero ? "0" : comma_value(values[i], true), x + 22, y, textSize(),
              zero ? darkGrey : white);
    }
}

std::string ownershipLine(const BuildingSpec& spec, bool locked) {
    // Owning comes before being locked: a locked building with two on the map reads as two owned
    // and does not mention its unlock level. A count of zero is treated like a missing entry.
    const auto placed = buildingsPlaced.find(spec.name);
    if (placed != buildingsPlaced.end() && placed->second > 0)
        return language.translate("you have <> of these", placed->second);
    if (locked) return language.translate("unlock") + " - " + language.translate("level <>", spec.unlock);
    return "";
}

void addLinks(engine::Group& panel, const BuildingSpec& spec) {
    const int stored = warehouse.getCountOfBuilding(spec.name);
    state().hasWarehouseLink = stored > 0;
    if (state().hasWarehouseLink) {
        auto link = engine::display::newGroup(&panel);
        link->setPosition(280, -20);
        link->setName("warehouseLink");
        uiImage(link.get(), "warehouse", 44, 44);
        label(link.get(), std::to_string(stored), 28, 0, textSize(), white);
        link->setHitTestable(true);
        link->addTouchListener([](engine::TouchEvent& e) {
            if (e.phase != engine::TouchEvent::Phase::Began) return true;
            // The catalogue hands back its result before the warehouse overlay is asked for; the
            // touch acts on its beginning, unlike the web link, which waits for the end.
            endCatalogue("");
            sceneManager.showOverlay("citywarehouse");
            return true;
        });
    }
    state().hasWebLink = gameStats.level >= 5 && _gameOnline && !spec.url.empty();
    if (state().hasWebLink) {
        auto link = uiImage(&panel, "viewurl", 36, 36);
        if (link) {
            link->setPosition(350, -150);
            link->setName("webLink");
            onTouchBeganAndEnded(link, [url = spec.url] { engine::device::openUrl(url); });
        }
    }
}

void addMainButton(engine::Group& panel, const BuildingSpec& spec) {
    state().mainButton = detailMainButton(spec);
    ButtonOptions o;
    o.group = &panel;
    o.x = 290;
    o.y = 75;
    o.width = 250;
    o.height = 50;
    o.text = language.translate(state().mainButton);
    o.size = 16;
    // The listener keeps copies, as it outlives this call and the spec reference. It compares the
    // untranslated word, so the branches work in every language while the button shows the
    // translated text.
    const std::string word = state().mainButton, code = spec.name;
    o.onEvent = [word, code](const ButtonEvent& e) {
        if (e.phase != "release") return;
        if (word == "UNLOCK")
            showUnlockDialog();
        else if (word == "BUILD")
            endCatalogue("building", code);
        else if (word == "GET GOLD")
            endCatalogue("getGold");
        else
            endCatalogue("getMoney");
    };
    auto button = newButton(o);
    button->setName("mainButton");
}

void addNewCorner(engine::Group& panel, const BuildingSpec& spec) {
    const auto placed = buildingsPlaced.find(spec.name);
    const bool onMap = placed != buildingsPlaced.end() && placed->second > 0;
    // The ribbon needs all three: the building is marked new, the player's start version is
    // strictly below the running build, and none of them stands on the map.
    if (!spec.isNew || !(gameStats.startVersion < runningBuildNumber()) || onMap) return;
    auto ribbon = uiImage(&panel, "newribbon", 80, 80);
    if (ribbon) ribbon->setPosition(-panelW / 2 + 40, -panelH / 2 + 40);
    auto word = label(&panel, language.translate("new"), -panelW / 2 + 30, -panelH / 2 + 30, 14, white,
                      engine::TextAlign::Center);
    word->setRotation(-45);
}

void addArrows(const BuildingSpec& spec) {
    // No arrows are made while firstLoad is non-zero or no host is bound. The panel works without
    // them.
    if (gameStats.firstLoad != 0 || !state().host) return;
    // The arrows stand at the screen's edges; they live in the strip's content, which does not move
    // while the panel is up.
    engine::Group* view = state().host->stripContent();
    if (!view) return;
    const std::size_t length = state().host->listLength();
    // Places in the host's list count from 1, so p = 0 means the building is not in it, for
    // example because a filter hides it, and then there are no neighbours to offer.
    std::size_t p = 0;
    for (std::size_t i = 1; i <= length && p == 0; ++i)
        if (const BuildingSpec* s = specAt(state().host->listIndexAt(i)); s && s->name == spec.name) p = i;
    if (p == 0) return;
    auto make = [view](std::size_t target, bool left) {
        auto arrow = uiImage(view, "scroll", 60, 150);
        if (!arrow) return arrow;
        arrow->setName(left ? "previousArrow" : "nextArrow");
        // The screen position is converted for where the strip stands at this moment, so the
        // arrows must be made after the strip has jumped.
        const engine::Point at =
            view->contentToLocal(left ? originX + 30 : originX + W - 30, originY + centreY);
        arrow->setPosition(at.x, at.y);
        // One picture serves both sides; the left arrow is its mirror image.
        if (left) arrow->setXScale(-arrow->xScale());
        onTouchBeganAndEnded(arrow, [target] {
            // The list may have become shorter since the arrow was made, so the remembered place
            // is tested again before it is used.
            if (!state().host || target > state().host->listLength()) return;
            removeArrows();
            showBuildingDetails(state().host->listIndexAt(target), state().host->listXAt(target), tileRowY);
        });
        return arrow;
    };
    // The ends do not wrap round: in a list of five, the first building gets only a next arrow and
    // the fifth only a previous one.
    if (p > 1) state().previous = make(p - 1, true);
    if (p < length) state().next = make(p + 1, false);
}

void cancelInputUnlock() {
    if (state().inputUnlockTimer) engine::runtime().timers().cancel(*state().inputUnlockTimer);
    state().inputUnlockTimer.reset();
}

// An earlier timer is cancelled first, so at most one release is pending. The generation is copied
// into the timer, and a release that belongs to an earlier binding then leaves the present host's
// lock alone.
void clearInputLockLater() {
    cancelInputUnlock();
    const std::uint64_t generation = state().generation;
    state().inputUnlockTimer =
        engine::runtime().timers().performWithDelay(500, [generation](const engine::TimerEvent&) {
            // The timer has fired, so its id is forgotten before anything else; otherwise a later
            // cancelInputUnlock would cancel an id that is spent.
            state().inputUnlockTimer.reset();
            if (state().host && state().generation == generation) state().host->setInputLock(false);
        });
}

}  // namespace

// ------------------------------------------------------------------ figures and the button rule

std::vector<std::pair<std::string, std::string>> detailFigures(const BuildingSpec& spec) {
    // The rows come out in display order, each a translated word and a finished text;
    // addFiguresColumn draws them as they are. Price, xp and type are present for every building,
    // the rest depend on its figures.
    std::vector<std::pair<std::string, std::string>> rows;
    auto row = [&rows](const char* key, std::string value) {
        rows.emplace_back(language.translate(key), value);
    };
    const BuildPrice price = getBuildPrice(spec.name);
    row("price", price.inGold ? std::to_string(price.price) + " " + language.translate("gold")
                              : money(static_cast<double>(price.price)));
    row("xp", groupedWholeNumber(spec.xp));
    if (spec.residential > 0) row("residents", groupedWholeNumber(spec.residential));
    if (spec.jobs > 0) {
        std::string jobs = groupedWholeNumber(spec.jobs);
        if (spec.type == "arcology") jobs += " (" + language.translate(spec.employment) + ")";
        row("employs", jobs);
    }
    // A gold yield takes precedence: a building with both yields lists just the gold one.
    if (spec.yieldGold > 0) {
        row("income",
            language.translate("<> gold every <>", spec.yieldGold, convert_minutes(spec.timeToYield)));
        row("stores (when offline)", groupedWholeNumber(spec.yieldGold) + " " + language.translate("gold"));
    } else if (spec.yield > 0) {
        row("income",
            money(spec.yield) + " " + language.translate("every") + " " + convert_minutes(spec.timeToYield));
        // Offline the store is shown as four yields, so a yield of 250 gives 1000; the gold branch
        // above shows a single yield.
        row("stores (when offline)", money(4 * spec.yield));
    }
    // Homes together with a money yield count as mixed use whatever the spec's type says, except
    // for an arcology, which keeps its own.
    const bool mixedUse = spec.residential > 0 && spec.yield > 0 && spec.type != "arcology";
    row("type", language.translate(mixedUse ? "mixed use" : spec.type));
    if (isCityService(spec.name)) {
        const std::string kind = spec.cityService == "emergency"
                                     ? language.translate("police") + ", " + language.translate("fire") +
                                           ", " + language.translate("health")
                                     : language.translate(spec.cityService);
        row("area of effect",
            kind + " - " + language.translate("<> tiles", getAreaOfEffectByRadius(spec.radius)));
    }
    if (spec.type == "utilities") {
        const struct {
            double amount;
            const char* word;
        } provided[] = {{spec.power, "power"}, {spec.water, "water"}, {spec.trash, "trash"}};
        for (const auto& p : provided) {
            // Rounded down before the test, so an amount of 0.4 counts as nothing and the next one
            // is tried.
            if (std::floor(p.amount) <= 0) continue;
            row("provides", groupedWholeNumber(p.amount) + " " + language.translate(p.word));
            if (std::string_view(p.word) == "power") row("type", language.translate(getPowerType(spec.name)));
            // Just the first amount of at least 1 is listed, in the order power, water, trash.
            // With power 0, water 120 and trash 30 the row names the 120 water.
            break;
        }
    }
    if (spec.type == "farming" && spec.food > 0)
        row("provides", groupedWholeNumber(spec.food) + " " + language.translate("food"));
    return rows;
}

std::string detailMainButton(const BuildingSpec& spec) {
    // The lock is asked about before the price, so a locked building offers its unlocking even to
    // a player who could not pay for it.
    if (!countsAsUnlocked(spec)) return "UNLOCK";
    const BuildPrice price = getBuildPrice(spec.name);
    // The comparison is strict, here and for money: a price of 500 with exactly 500 in hand is
    // BUILD, and 501 leads to the purchase of more.
    if (price.inGold) return price.price > gameStats.getGold() ? "GET GOLD" : "BUILD";
    return price.price > gameStats.getMoney() ? "GET MONEY" : "BUILD";
}

// ------------------------------------------------------------------ the panel

namespace {

// The strip stops at its ends, so for the last tiles of a category or a short filtered list the
// jump cannot centre the panel: it slides back inside the visible area, its pointer still over
// the tile (as far as the panel's edge allows).
void keepPanelOnScreen(engine::Group& panel, const engine::DisplayObject& back,
                       engine::DisplayObject& pointer) {
    constexpr double margin = 8;
    const engine::Bounds b = back.contentBounds();
    double dx = 0;
    // Bounds and limits are both in screen coordinates. A right edge 100 past the screen's gives
    // dx = -108, which leaves the margin of 8 free.
    if (b.xMax > originX + W - margin) dx = originX + W - margin - b.xMax;
    // Tested with the first shift already counted in, so when both sides cannot fit the left
    // margin wins.
    if (b.xMin + dx < originX + margin) dx = originX + margin - b.xMin;
    if (dx == 0) return;
    panel.setX(panel.x() + dx);
    // The pointer is the panel's child and has moved with it, so it goes back by the same amount:
    // after a shift of -108 it stands at -400 + 108 = -292, still over the tile. The clamp keeps
    // it within -396 to 396, clear of the panel's rounded corners.
    pointer.setX(std::clamp(pointer.x() - dx, -panelW / 2 + 24, panelW / 2 - 24));
}

}  // namespace

// Call it with the host when the catalogue opens and with nullptr before the host goes. Without a
// host no panel opens and a close merely drops the panel. The old release timer is cancelled and
// the generation raised, so nothing left from the earlier binding reaches the new host; the
// remembered place starts again too.
void bindCatalogueDetails(DetailsHost* host) {
    dropPanel();
    cancelInputUnlock();
    state().host = host;
    ++state().generation;
    state().x = 0;
    state().y = tileRowY;
}

// Serves the first opening, the arrows and the rebuilding after an unlock. Without x or y the last
// place is used. An unknown index, a missing host or missing strip content returns before anything
// is changed, so a panel already up stays.
void showBuildingDetails(int index, std::optional<double> x, std::optional<double> y) {
    const BuildingSpec* spec = specAt(index);
    if (!state().host || !spec) return;
    engine::Group* content = state().host->stripContent();
    if (!content) return;
    DetailsHost& host = *state().host;

    // The look of the city, the strip's chrome hidden, the place taken and remembered.
    state().night = gameStats.isNight;
    host.setChromeVisible(false);
    // A panel opened within 500 ms of a close keeps the lock.
    cancelInputUnlock();
    host.setInputLock(true);
    host.clearBuildingToOpen();
    // The old panel has to go before the new values are written, because dropPanel also clears
    // open, mainButton and ownership.
    dropPanel();
    if (x) state().x = *x;
    if (y) state().y = *y;
    state().open = true;
    state().index = index;
    state().code = spec->name;
    // Asked afresh on each opening; the ownership line and showUnlockDialog rely on it, so it must
    // be set before the parts are built.
    state().locked = !countsAsUnlocked(*spec);
    const BuildPrice price = getBuildPrice(spec->name);

    // The panel with its pointer down to the tile, and the screen lock behind it.
    state().panel = engine::display::newGroup(content);
    engine::Group& panel = *state().panel;
    panel.setPosition(state().x + panelRightOfTile, state().y - panelAboveTile);
    // Three screens each way: the panel stands near the screen's centre.
    auto lock = engine::display::newRect(&panel, 0, 0, W * 3, H * 3);
    lock->setFillColor(0, 0, 0, 0.01f);
    lock->setName("screenLock");
    // Taps are taken as well as touches, so neither kind reaches the strip behind; the touch
    // listener added next closes the panel. The lock is the group's first child and so lies behind
    // the rest.
    lock->addTapListener([](engine::TouchEvent&) { return true; });
    onTouchBeganAndEnded(lock, [] { closeBuildingDetails(); });
    auto back = engine::display::newRoundedRect(&panel, 0, 0, panelW, panelH, 8);
    back->setName("panelBack");
    back->setFillColor(0, 0, 0, 1);
    back->setStrokeColor(0.25f, 0.25f, 0.25f, 1);
    back->setStrokeWidth(1);
    // An x of -400 cancels the panel's offset to the right of the tile. The upper edge lies at 189
    // - 10 = 179, one inside the panel's bottom edge at 180, so that no gap shows, and the tip
    // reaches 199.
    auto pointer = engine::display::newPolygon(&panel, -panelRightOfTile, panelH / 2 + 9,
                                               {{-14, -10}, {14, -10}, {0, 10}});
    pointer->setFillColor(0, 0, 0, 1);
    if (auto close = uiImage(&panel, "close", 36, 36)) {
        close->setName("panelClose");
        close->setPosition(panelW / 2 - 24, -panelH / 2 + 24);
    }

    // What it shows of the building.
    addPreview(panel, *spec);
    addFiguresColumn(panel, *spec, price);
    addBanners(panel, *spec);
    addResourceRow(panel, *spec);
    state().ownership = ownershipLine(*spec, state().locked);
    if (!state().ownership.empty())
        label(&panel, state().ownership, 290, 30, textSize(), paleYellow, engine::TextAlign::Center);
    addLinks(panel, *spec);
    if (spec->type == "utilities" && spec->power >= 1 && spec->pollution < 0)
        if (auto green = uiImage(&panel, "greenenergy", 50, 50))
            green->setPosition(-panelW / 2 + 35, -panelH / 2 + 35);
    addMainButton(panel, *spec);
    addNewCorner(panel, *spec);

    // The strip jumps so that the tile stands 400 px left of the screen's centre.
    host.jumpStripTo(centreX - panelRightOfTile - state().x);
    // Must follow the jump, as it measures where the panel has come to stand on the screen, and
    // precede the arrows, which are placed last.
    keepPanelOnScreen(panel, *back, *pointer);

    // The arrows to the neighbouring records.
    addArrows(*spec);
}

void showUnlockDialog() {
    // Does nothing unless a panel of a locked building is open, since the dialog is built inside
    // that panel and takes its building from the state.
    if (!state().open || !state().panel || !state().locked) return;
    const BuildingSpec* spec = specAt(state().index);
    if (!spec) return;
    // Asking twice replaces the dialog rather than stacking a second one, and the new one starts
    // unarmed.
    if (state().unlockDialog) state().unlockDialog->removeSelf();
    auto dialog = engine::display::newGroup(state().panel.get());
    state().unlockDialog = dialog;
    state().unlockArmed = false;
    createScreenLock(dialog.get(), 0.01)->setPosition(0, 0);
    auto back = engine::display::newRoundedRect(dialog.get(), 0, 0, panelW, panelH, 8);
    back->setFillColor(0, 0, 0, 1);
    back->setHitTestable(true);
    back->addTouchListener([](engine::TouchEvent&) { return true; });
    back->addTapListener([](engine::TouchEvent&) { return true; });
    std::weak_ptr<engine::Group> weakDialog = dialog;
    // Disarms at once and removes the dialog when the fade ends. Both steps go through the weak
    // pointer, so a dialog that has already gone with its panel is simply skipped.
    auto fadeOut = [weakDialog] {
        if (auto d = weakDialog.lock()) {
            state().unlockArmed = false;
            fadeTo(d, 0, 100, [weakDialog] {
                if (auto g = weakDialog.lock()) g->removeSelf();
            });
        }
    };
    if (auto close = uiImage(dialog.get(), "close", 36, 36)) {
        close->setPosition(panelW / 2 - 24, -panelH / 2 + 24);
        close->setName("unlockClose");
        close->setHitTestable(true);
        close->addTouchListener([fadeOut](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) fadeOut();
            return true;
        });
    }
    label(dialog.get(), language.translate("unlock the <>?", language.translate(spec->displayName)), 0,
          -panelH / 2 + 40, 24, accent, engine::TextAlign::Center);

    // Worked out once and copied into both options, so the amount shown is the amount passed on
    // when the player pays.
    const UnlockCost cost = unlockCost(spec->unlock);
    const std::string code = spec->name;
    const int index = state().index;
    auto option = [&](UnlockCurrency currency, double x) {
        const bool gold = currency == UnlockCurrency::gold;
        auto canPay = [gold, cost] {
            return gold ? cost.gold <= gameStats.getGold() : cost.money <= gameStats.getMoney();
        };
        // Decides the colour of the label and nothing more; the touch below asks canPay again.
        const bool payable = canPay();
        auto area = engine::display::newRect(dialog.get(), x, 30, 200, 230);
        area->setAlpha(0);
        area->setName(gold ? "unlockGold" : "unlockMoney");
        area->setHitTestable(true);
        if (auto icon = uiImage(dialog.get(), gold ? "gold" : "money", 90, 90)) icon->setPosition(x, 0);
        label(dialog.get(),
              gold ? std::to_string(cost.gold) + " " + language.translate("gold")
                   : money(static_cast<double>(cost.money)),
              x, 85, 22, payable ? affordableColour : unaffordableColour, engine::TextAlign::Center);
        // Captured by value, because the listener runs long after this function and its locals are
        // gone.
        area->addTouchListener([=](engine::TouchEvent& e) {
            if (e.phase != engine::TouchEvent::Phase::Ended) return true;
            // Asked again at the touch: what the player holds may have changed since the dialog opened.
            if (!canPay()) {
                endCatalogue(gold ? "getGold" : "getMoney");
                return true;
            }
            // This comes after the test for means, so an option the player can't pay leads to the
            // shop even during the fade-in, while a payment waits until the dialog is armed.
            if (!state().unlockArmed) return true;
            fadeOut();
            // By now fadeOut has disarmed the dialog, so a second touch cannot pay again. The
            // unlock is recorded before the tiles are refreshed and the panel rebuilt, since the
            // rebuilding asks again whether the building is unlocked.
            recordEarlyUnlock(code, currency, cost);
            if (state().host) state().host->refreshTileStates();
            showBuildingDetails(index);
            return true;
        });
    };
    option(UnlockCurrency::money, -170);
    label(dialog.get(), language.translate("or"), 0, 30, 20, white, engine::TextAlign::Center);
    option(UnlockCurrency::gold, 170);

    // It takes every touch from the start, also while it fades in unarmed.
    dialog->setHitTestable(true);
    dialog->setAlpha(0);
    fadeTo(dialog, 1, 100, [weakDialog] {
        // Compared with the current dialog, so the late end of a replaced dialog's fade does not
        // arm its successor.
        if (auto d = weakDialog.lock(); d && d == state().unlockDialog) state().unlockArmed = true;
    });
}

bool isBuildingDetailsOpen() {
    return state().open;
}

int buildingDetailsIndex() {
    return state().open ? state().index : 0;
}

// Takes just the panel away: the chrome stays hidden and the input lock stays set, unlike
// closeBuildingDetails, which restores both.
void removeBuildingDetails() {
    dropPanel();
}

void closeBuildingDetails() {
    // The panel goes even when no host is bound; the steps after it need the host.
    dropPanel();
    if (!state().host) return;
    state().host->setChromeVisible(true);
    state().host->setStripWorker(false);
    // The lock outlasts the panel by 500 ms, and a panel opened in that time cancels the release.
    clearInputLockLater();
}

BuildingDetailsView buildingDetailsView() {
    BuildingDetailsView v;
    // With no panel open the caller gets the default view, not the code and lock state that are
    // still remembered from the last one.
    if (!state().open) return v;
    v.code = state().code;
    v.locked = state().locked;
    v.mainButton = state().mainButton;
    v.hasPrevious = state().previous != nullptr;
    v.hasNext = state().next != nullptr;
    v.hasWarehouseLink = state().hasWarehouseLink;
    v.hasWebLink = state().hasWebLink;
    v.ownership = state().ownership;
    v.nightShown = state().night;
    v.panel = state().panel;
    return v;
}

}  // namespace gridmere
