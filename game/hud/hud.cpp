// The HUD's two bars: building them, the figures the game tick writes, the badges, the icons that
// fly to the counters and the two adjustments of the map's pop-ups on every zoom step.
#include "hud/hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "hud/hudbuttons.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/mapseams.hpp"
#include "model/newbuildings.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/areaviews.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"
#include "view/screenoffset.hpp"

namespace gridmere {

namespace {
constexpr const char* kBold = "native.systemFontBold";

engine::Runtime& rt() {
    return engine::runtime();
}

// The result can be null, and callers that go on to change the image check it first.
engine::DisplayPtr namedImage(engine::Group* parent, const std::string& name, std::optional<double> w = {},
                              std::optional<double> h = {}) {
    return uiImage(parent, name, w, h);
}

// The group's origin is the centre of the disc, and disc and figure are hidden or shown together
// through the group. The text box is wider than the disc so that longer counts stay centred on one
// line.
HudBadge makeBadge(engine::Group* parent, double x, double y, const std::string& text, double width = 30) {
    HudBadge b;
    b.group = engine::display::newGroup(parent);
    b.group->setPosition(x, y);
    namedImage(b.group.get(), "roundall", 22, 22);
    b.text = engine::display::newText(b.group.get(), text, 0, 0, kBold, 13, width, engine::TextAlign::Center);
    b.text->setAnchor(0.5, 0.5);
    b.text->setFillColor(0, 0, 0, 1);
    return b;
}

UiNumberLabelPtr numberLabel(engine::Group* parent, double x, double y, double width, double size,
                             const std::string& align, bool commaValue = false,
                             const std::string& suffix = "") {
    NumberLabelOptions o;
    o.parent = parent;
    o.x = x;
    o.y = y;
    o.width = width;
    o.fontSize = size;
    o.align = align;
    o.shadow = true;
    o.commaValue = commaValue;
    o.suffix = suffix;
    // The label starts at 0 and shows that until a counter or figure is written to it.
    o.text = 0.0;
    auto label = std::make_shared<UiNumberLabel>(o);
    parent->insert(label);
    return label;
}

engine::DisplayPtr frameImage(engine::Group* parent, const std::string& name, double x, double y) {
    auto img = namedImage(parent, name);
    if (img) {
        img->setPosition(x, y);
        img->setScale(0.45, 0.45);
    }
    return img;
}

std::shared_ptr<engine::RectShape> demandBar(engine::Group* parent, double x, double y,
                                             const engine::Color& c) {
    auto bar = engine::display::newRect(parent, x, y, 90, 6.5);
    // Anchored at its left end, the bar grows to the right from x when its x scale rises. It
    // starts as an invisible sliver of 0.9 (90 x 0.01), and showDemandBars brings in both length
    // and alpha.
    bar->setAnchor(0, 0.5);
    bar->setPosition(x, y);
    bar->setGradient(getGradientFill(c));
    bar->setXScale(0.01);
    bar->setAlpha(0);
    return bar;
}

void buildTopBar(const SafeArea& s) {
    const double L = s.left, R = s.right();
    engine::Group* top = uiTopButtons.get();
    // The bar is moved down but not sideways, so the x values of its children are screen positions
    // as they stand. animateResourcesIcon counts on this: it adds the bar's y to the stored icon
    // positions and leaves x alone. Moving the bar sideways would send the flying icons to the
    // wrong place.
    top->setPosition(0, originY);
    hud.yieldIconX = L + 205;
    hud.yieldIconY = 54;
    hud.goldIconX = L + 178;
    hud.goldIconY = 64;

    hud.levelRing = progressring::create(top);
    hud.levelRing->setPosition(L + 50, 50);
    attachHudTouch(hud.levelRing, onLevelRingButton);

    // Chosen once, when the bar is built: level 100 still gets size 30, level 101 gets 24.
    const double levelSize = gameStats.level > 100 ? 24 : 30;
    NumberLabelOptions lo;
    lo.parent = top;
    lo.x = L + 49;
    lo.y = 50;
    lo.width = 100;
    lo.fontSize = levelSize;
    lo.font = textFont;
    lo.shadow = true;
    lo.text = static_cast<double>(gameStats.level);
    hud.levelText = std::make_shared<UiNumberLabel>(lo);
    top->insert(hud.levelText);
    // From level 1000 a star takes the place of the figure. The label is hidden and not left out,
    // so showLevel can still write to it.
    if (gameStats.level >= 1000) {
        hud.levelStar = namedImage(top, "whitestar", 45, 45);
        if (hud.levelStar) {
            hud.levelStar->setPosition(L + 50, 50);
            hud.levelStar->setFillColor(0.8f, 0.8f, 0.6f, 1);
        }
        hud.levelText->setVisible(false);
    }
    hud.newVisitsBadge = makeBadge(top, L + 80, 17, "0");
    // Hidden by alpha and not by visibility, because show_NewVisits reads the alpha to tell
    // whether the badge is on show.
    hud.newVisitsBadge.group->setAlpha(0);

    hud.moneyFrame = frameImage(top, "moneybar", L + 215, 24);
    hud.moneyText = numberLabel(top, L + 151, 24, 200, 13, "left");
    hud.goldFrame = frameImage(top, "goldbar", L + 188, 64);
    hud.goldText = numberLabel(top, L + 151, 64, 100, 13, "left");

    hud.demandFrame = frameImage(top, "rcibar", R - 92, 24);
    hud.residentialBar = demandBar(top, R - 120, 17, {0, 0.8f, 0, 1});
    hud.commercialBar = demandBar(top, R - 120, 24, {0, 0, 0.8f, 1});
    hud.industrialBar = demandBar(top, R - 120, 31, {0.8f, 0.8f, 0, 1});
    hud.populationFrame = frameImage(top, "peoplebar", R - 235, 24);
    hud.populationText = numberLabel(top, R - 243, 24, 100, 13, "left", true);
    hud.happinessFrame = frameImage(top, "happinessbar", R - 64, 64);
    hud.happinessText = numberLabel(top, R - 70, 63.5, 100, 13, "left", false, "%");
    for (const auto& f : {hud.demandFrame, hud.populationFrame}) attachHudTouch(f, onCityStatsButton);
    attachHudTouch(hud.happinessFrame, onHappinessButton);

    hud.saveIcon = namedImage(top, "save", 30, 30);
    hud.saveInternetIcon = namedImage(top, "saveinternet", 30, 30);
    // Both icons share one spot and start at alpha 0, the state from which show_saveIcon decides
    // which of them to show next.
    for (const auto& icon : {hud.saveIcon, hud.saveInternetIcon})
        if (icon) {
            icon->setPosition(R - 30, 99);
            icon->setAlpha(0);
        }
}

void buildBottomBar(const SafeArea& s) {
    const double L = s.left, R = s.right();
    engine::Group* bottom = uiBottomButtons.get();
    // The bar's origin is 35 above the bottom of the safe area; placeHudBars uses the same
    // distance, so change both together. The bar starts transparent and is brought in by
    // fadeInBars.
    bottom->setPosition(0, s.top + s.height - 35);
    bottom->setAlpha(0);

    hud.buildButton = hudIcon(bottom, 3, L + 50, 0, 65);
    attachHudTouch(hud.buildButton, onBuildButton);
    hud.newBuildingsBadge = makeBadge(bottom, L + 70, -20, "");
    // refreshNewBuildingsBadge compares this alpha with exactly 0 and 1, so the badge has to start
    // at one of the two.
    hud.newBuildingsBadge.group->setAlpha(0);
    hud.buildMenuButton = hudIcon(bottom, 4, L + 112, 0);
    attachHudTouch(hud.buildMenuButton, onBuildMenuButton);
    hud.eyeToolButton = hudIcon(bottom, gameStats.enhancedEyeTool == 1 ? 34 : 10, L + 172, 0);
    // The same starting step that resetEyeButton goes back to.
    hud.eyeToolStep = 1;
    attachHudTouch(hud.eyeToolButton, onEyeToolButton);

    hud.eyeToolLabel = engine::display::newGroup(bottom);
    hud.eyeToolLabel->setPosition(L + 172, -45);
    hud.eyeToolLabel->setAlpha(0);
    auto band = engine::display::newRoundedRect(hud.eyeToolLabel.get(), 0, 0, 170, 30, 15);
    band->setFillColor(0, 0, 0, 0.6f);
    hud.eyeToolLabelText = engine::display::newText(hud.eyeToolLabel.get(), "", -5, 0, textFont, 12, 200,
                                                    engine::TextAlign::Center);
    hud.eyeToolLabelText->setAnchor(0.5, 0.5);
    if (auto close = namedImage(hud.eyeToolLabel.get(), "close", 20, 20)) close->setPosition(70, 0);
    // The touch handler sits on the whole label, so the band, the text and the cross share it.
    attachHudTouch(hud.eyeToolLabel, onEyeToolLabel);

    hud.heatmapButton = hudIcon(bottom, 7, L + 232, 0);
    attachHudTouch(hud.heatmapButton, onHeatmapButton);
    // The limit matches showTakenOverLevel, which removes the button from level 10 on.
    if (gameStats.level < 10) makeHelpButton(true);

    hud.advisorButton = hudIcon(bottom, 12, R - 230, 0);
    attachHudTouch(hud.advisorButton, onAdvisorButton);
    // Built by hand because makeBadge gives black text on an untinted disc, while this one is a
    // "!" on red. It is switched by visibility, as is the warehouse badge below, and not by alpha.
    hud.advisorBadge.group = engine::display::newGroup(bottom);
    hud.advisorBadge.group->setPosition(R - 210, -20);
    if (auto disc = namedImage(hud.advisorBadge.group.get(), "roundall", 22, 22))
        disc->setFillColor(0.8f, 0, 0, 1);
    hud.advisorBadge.text = engine::display::newText(hud.advisorBadge.group.get(), "!", 0, 0, kBold, 14, 30,
                                                     engine::TextAlign::Center);
    hud.advisorBadge.text->setAnchor(0.5, 0.5);
    hud.advisorBadge.group->setVisible(false);

    hud.warehouseButton = hudIcon(bottom, 29, R - 170, 0);
    attachHudTouch(hud.warehouseButton, onWarehouseButton);
    hud.warehouseBadge = makeBadge(bottom, R - 150, -20, std::to_string(warehouse.getCountOfBuildings()));
    hud.warehouseBadge.group->setVisible(false);

    hud.moreButton = hudIcon(bottom, 15, R - 110, 0);
    attachHudTouch(hud.moreButton, onMoreButton);
    makeLeaderboardButton(_gameOnline);
    buildHudMenus();
}
}  // namespace

SafeArea safeArea() {
    // The platform layer reports no insets: the safe area is the content area.
    return {originX, originY, W, H};
}

void createHud() {
    // A second call does nothing until resetHud has cleared the elements. Without a display group
    // the call leaves `built` unset, so a later one can still build the HUD.
    if (hud.built || !uiDisplayGroup) return;
    hud.built = true;
    // The bars are built without a parent and join the display group only once they are complete.
    uiBottomButtons = engine::display::newGroup(nullptr);
    uiTopButtons = engine::display::newGroup(nullptr);
    const SafeArea s = safeArea();
    buildTopBar(s);
    buildBottomBar(s);
    uiDisplayGroup->insert(uiBottomButtons);
    uiDisplayGroup->insert(uiTopButtons);
}

void placeHudBars() {
    // A bar with an old y stored is left where it stands; the others go back to the positions set
    // when they were built.
    if (uiTopButtons && !hud.topOldY) uiTopButtons->setY(originY);
    if (uiBottomButtons && !hud.bottomOldY) uiBottomButtons->setY(originY + H - 35);
}

void resetHud() {
    // Fresh elements also put `built` back to its default, which lets createHud build again. The
    // pointers are dropped here, but nothing is taken out of the display tree explicitly.
    hud = HudElements{};
    levelState.hudReady = true;
    uiTopButtons.reset();
    uiBottomButtons.reset();
}

void animateResourcesIcon(const std::string& kind, double count) {
    if (!uiDisplayGroup || !uiTopButtons) return;
    // One icon per whole unit up to 25: a reward of 2500 sends 25, 3 sends three, and 0.9 or a
    // negative amount sends none.
    const int n = static_cast<int>(std::floor(std::clamp(count, 0.0, 25.0)));
    const bool money = kind == "money";
    const double tx = money ? hud.yieldIconX : hud.goldIconX;
    const double ty = uiTopButtons->y() + (money ? hud.yieldIconY : hud.goldIconY);
    double d = 250;
    for (int i = 1; i <= n; ++i) {
        auto icon = namedImage(uiDisplayGroup.get(), money ? "money" : "gold");
        if (!icon) break;
        double x = originX + centreX, y = originY + centreY;
        // Several icons are scattered around the middle of the screen so that they do not cover
        // each other; a single one starts exactly there.
        if (n > 1) {
            x += static_cast<double>(engine::randomInt(-50, 50));
            y += static_cast<double>(engine::randomInt(-30, 30));
        }
        icon->setPosition(x, y);
        icon->setAlpha(0);
        icon->setScale(0.01, 0.01);
        // Three tweens share the icon without meeting on the same property. For the first one (d =
        // 250) it appears from 250 to 350 ms, flies from 400 to 1100 and fades from 1000 to 1100.
        // The growth must end before the flight starts, since both change the scale.
        engine::TweenParams in;
        in.values = {{"alpha", 1}, {"xScale", 0.5}, {"yScale", 0.5}};
        in.delay = d;
        in.time = 100;
        rt().transitions().to(icon, std::move(in));
        engine::TweenParams out;
        out.values = {{"alpha", 0}};
        out.delay = d + 750;
        out.time = 100;
        rt().transitions().to(icon, std::move(out));
        engine::TweenParams fly;
        fly.values = {{"x", tx}, {"y", ty}, {"xScale", 0.2}, {"yScale", 0.2}};
        fly.delay = d + 150;
        fly.time = 700;
        fly.easing = engine::easing::inQuad;
        // The callback holds the icon weakly, so a pending flight does not keep alive an icon that
        // has been dropped elsewhere.
        std::weak_ptr<engine::DisplayObject> weak = icon;
        fly.onComplete = [weak] {
            if (auto i = weak.lock()) i->removeSelf();
        };
        rt().transitions().to(icon, std::move(fly));
        // Icons follow 50 ms apart, so the 25th starts at 1450 ms and is gone at 2300.
        d += 50;
    }
}

void setAreaOfEffectAlpha() {
    if (!masterDisplayGroup) return;
    const double a = areaOfEffectAlpha(masterDisplayGroup->xScale());
    // Goes through pointers to the two layers because either may be empty at the time. Within them
    // only circles marked as areas change; other children keep their alpha.
    for (const engine::GroupPtr* layer : {&overlayDisplayGroup, &uiOverlay}) {
        if (!*layer) continue;
        for (const auto& child : (*layer)->children())
            if (isAreaMark(*child, AreaMark::Kind::Circle)) child->setAlpha(a);
    }
}

void onZoomChanged() {
    const double zoom = masterDisplayGroup ? masterDisplayGroup->xScale() : 1.0;
    // The zoom is checked against 0 because the next step divides by it.
    if (uiOverlay && uiOverlay->numChildren() > 0 && zoom != 0) {
        // Undoes the zoom for the pop-ups so that they keep their size and distance on screen. At
        // zoom 2, s is 0.5: an offset of 40 becomes 20 on the map, which is 40 on the screen
        // again. Children without a stored offset are left alone.
        const double s = 1 / zoom;
        for (const auto& child : uiOverlay->children()) {
            const ScreenOffset* o = screenOffsetIfAny(*child);
            if (!o) continue;
            child->setPosition(o->posX * s, o->posY * s);
            child->setScale(s, s / yScaleOffset);
        }
    }
    if (gameStats.hasClouds) traffic().setCloudAlpha();
    // People are enabled from 1.5 upwards, that limit included. One of the two calls is made on
    // each zoom step, not just when the limit is crossed.
    if (zoom >= 1.5)
        cameraServices().enablePeople();
    else
        cameraServices().disablePeople();
}

void animateCounter(const UiNumberLabelPtr& label, double target) {
    if (!label) return;
    // Counting starts from the number on display and not from the last target, so the figure does
    // not jump back.
    const double shown = label->getNumber();
    const double change = target - shown;
    if (change == 0) return;
    // Small changes are written at once. Larger ones take ten frames of a tenth each: from 100 to
    // 250 the label shows 115, 130 and so on up to 250.
    if (std::abs(change) < 10) {
        label->setText(target);
        return;
    }
    // The listener holds the label weakly, so it does not keep a discarded HUD alive; it takes
    // itself off once the label is gone or removed.
    std::weak_ptr<UiNumberLabel> weak = label;
    auto frames = std::make_shared<int>(0);
    auto value = std::make_shared<double>(shown);
    // The listener needs its own id to remove itself, but the id is known only after it has been
    // added. The shared value is filled in by that call and read later.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = rt().enterFrame.add([weak, frames, value, id, change, target](const engine::FrameEvent&) {
        auto l = weak.lock();
        if (!l || l->isRemoved()) {
            rt().enterFrame.remove(*id);
            return;
        }
        if (++*frames <= 10) {
            *value += change / 10;
            l->setText(std::round(*value));
        } else {
            // The eleventh frame writes the exact target, so no rounding error from the ten
            // additions stays on display.
            l->setText(target);
            rt().enterFrame.remove(*id);
        }
    });
}

// ------------------------------------------------------------------ the ports

void CityHudModule::createHud() {
    gridmere::createHud();
}

void CityHudModule::fadeInBars(bool top, bool bottom, double ms) {
    // Once the tutorial is over the help button turns and the notification badges show.
    if (bottom && gameStats.firstLoad == 0) {
        if (hud.helpHighlight) hud.helpHighlight->setVisible(true);
        for (const auto& b : {hud.notificationBadge, hud.notificationMenuBadge})
            if (b && b->group) b->group->setAlpha(1);
    }
    for (auto [want, bar] : {std::pair{top, uiTopButtons}, std::pair{bottom, uiBottomButtons}}) {
        // A bar that was not asked for or does not exist yet is passed over, so the call may come
        // before createHud.
        if (!want || !bar) continue;
        engine::TweenParams p;
        p.values = {{"alpha", 1}};
        p.time = ms;
        rt().transitions().to(bar, std::move(p));
    }
}

void CityHudModule::showTakenOverLevel() {
    if (hud.levelText) hud.levelText->setText(static_cast<double>(gameStats.level));
    if (gameStats.level >= 10) removeHelpButton();
}

void CityHudModule::placeBars() {
    placeHudBars();
}

int newBuildingsCount() {
    // True when the build stored in the stats is not the one running. It is worked out once and
    // handed to the check of each building.
    const bool updated = gameStats.currentVersion != runningBuildNumber();
    int count = 0;
    for (const BuildingSpec& spec : building_Specs)
        if (isNewToPlayer(spec, updated)) ++count;
    return count;
}

void CityHudModule::refreshNewBuildingsBadge() {
    const HudBadge& b = hud.newBuildingsBadge;
    // The badge stays as it is during the first run and at level 1, and nothing happens before the
    // HUD is built.
    if (gameStats.firstLoad != 0 || gameStats.level <= 1 || !b.group) return;
    const int count = newBuildingsCount();
    b.text->setText(std::to_string(count));
    // The exact comparisons leave a badge in the middle of a fade alone, so no second tween is
    // started on it; a later call finds it settled at 0 or 1.
    if (count > 0 && b.group->alpha() == 0)
        tweenTo(b.group, {{"alpha", 1}}, 500);
    else if (count == 0 && b.group->alpha() == 1)
        tweenTo(b.group, {{"alpha", 0}}, 500);
}

void CityHudModule::resetEyeButton() {
    hud.eyeToolStep = 1;
    if (hud.eyeToolLabel) hud.eyeToolLabel->setAlpha(0);
}

void CityHudModule::requestNotifications() {
    // The rows are optional and are handed on as they come, so countNewNotifications has to deal
    // with a missing list.
    gameStats.getSystemNotifications(
        [](const std::optional<std::vector<NotificationRow>>& rows) { countNewNotifications(rows); });
}

// The local save shows the first icon; the upload that follows a forced save adds the second.
void CityHudModule::show_saveIcon(bool on) {
    if (!hud.saveIcon || !hud.saveInternetIcon) return;
    if (!on) {
        hud.saveIcon->setAlpha(0);
        hud.saveInternetIcon->setAlpha(0);
    } else if (hud.saveIcon->alpha() > 0) {
        hud.saveInternetIcon->setAlpha(0.75);
    } else {
        hud.saveIcon->setAlpha(0.75);
    }
}

// New visits add up while the badge shows; 0 fades it out.
void CityHudModule::show_NewVisits(int n) {
    const HudBadge& b = hud.newVisitsBadge;
    if (!b.group) return;
    // Shown means fully faded in. With "3" on display, 2 new visits give "5"; on a hidden badge
    // the old text is ignored and the count starts at 2. With n = 0 the figure stays in place
    // while the badge fades out.
    const bool shown = b.group->alpha() == 1;
    const int count = shown ? std::atoi(b.text->text().c_str()) + n : n;
    b.text->setText(std::to_string(count));
    engine::TweenParams p;
    p.time = 500;
    if (n > 0 && b.group->alpha() == 0) {
        p.values = {{"alpha", 1}};
        rt().transitions().to(b.group, std::move(p));
    } else if (n == 0 && shown) {
        p.values = {{"alpha", 0}};
        rt().transitions().to(b.group, std::move(p));
    }
}

void CityHudModule::ensureHelpButton() {
    makeHelpButton(false);
}

void CityHudModule::animateResourcesIcon(const std::string& kind, double count) {
    gridmere::animateResourcesIcon(kind, count);
}

void CityHudModule::countMoneyTo(std::int64_t money) {
    // The counter works in doubles, which hold whole numbers exactly up to 2^53, so amounts below
    // that are shown without loss.
    animateCounter(hud.moneyText, static_cast<double>(money));
}

void CityHudModule::countGoldTo(std::int64_t gold) {
    animateCounter(hud.goldText, static_cast<double>(gold));
}

void CityHudModule::showPopulation(double residents) {
    // Written straight away, without the counting used for money and gold.
    if (hud.populationText) hud.populationText->setText(residents);
}

void CityHudModule::showHappiness(int percent) {
    if (hud.happinessText) hud.happinessText->setText(static_cast<double>(percent));
}

void CityHudModule::showLevel(int level) {
    if (hud.levelText) hud.levelText->setText(static_cast<double>(level));
}

void CityHudModule::showWarehouseBadge(int count, bool visible) {
    if (!hud.warehouseBadge.group) return;
    // The count is written even when the badge is to be hidden, so it is right whenever the badge
    // appears.
    hud.warehouseBadge.text->setText(std::to_string(count));
    hud.warehouseBadge.group->setVisible(visible);
}

void CityHudModule::moveLevelRing(double fraction, double ms) {
    // The ring exists only between createHud and resetHud; a move asked for outside that time is
    // dropped, not remembered.
    if (hud.levelRing) hud.levelRing->goTo(fraction, ms);
}

void CityHudModule::levelRingToEnd() {
    if (hud.levelRing) hud.levelRing->goToEnd();
}

void CityHudModule::removeHelpButton() {
    if (hud.helpButton) hud.helpButton->removeSelf();
    hud.helpButton.reset();
    // Clearing this pointer keeps fadeInBars from touching the highlight after the button has
    // gone.
    hud.helpHighlight.reset();
}

void CityHudModule::showDemandBars(double residential, double commercial, double industrial) {
    const std::pair<std::shared_ptr<engine::RectShape>, double> bars[] = {
        {hud.residentialBar, residential}, {hud.commercialBar, commercial}, {hud.industrialBar, industrial}};
    for (const auto& [bar, share] : bars) {
        if (!bar) continue;
        engine::TweenParams p;
        // The share is used directly as the x scale: 0.5 makes a bar 45 of its 90 wide. The alpha
        // in the same tween reveals the bars on the first call and changes nothing later.
        p.values = {{"xScale", share}, {"alpha", 1}};
        p.time = 500;
        p.easing = engine::easing::inSine;
        rt().transitions().to(bar, std::move(p));
    }
}

void CityHudModule::showOnlineIcon(bool online) {
    // The button is made in the bottom bar, so without that bar the state is not applied here;
    // buildBottomBar makes its own from `_gameOnline`.
    if (uiBottomButtons) makeLeaderboardButton(online);
}

void CityHudModule::showMessage(const std::string& text, const std::string& iconBuilding,
                                const std::string& warningKind, engine::Color colour, double ms) {
    addMessage(text, iconBuilding, warningKind, colour, ms);
}

void CityHudModule::show_cityAdvisorWarning(bool visible) {
    if (hud.advisorBadge.group) hud.advisorBadge.group->setVisible(visible);
}

}  // namespace gridmere
