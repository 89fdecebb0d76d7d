/*
 * Builds a screen of switchable pages and decides when each page is drawn, shown and drawn again.
 * A static table ties each tab to its button, heading and builder, and createScene lays out one
 * empty group per tab and fills the shared context that builders receive. From then on a press
 * goes through pressTab, which updates button and heading at once and shortly afterwards calls
 * buildNow and showBuilt. The built flags make repeated visits cheap, and clearing one is all it
 * takes to have a tab redrawn on its next visit. The context must be complete before the first
 * builder runs, since builders read scales, deltas and callbacks from it.
 */
#include "scenes/stats/citystats.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "text/translate.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

namespace {

using Builder = void (*)(engine::Group&, StatsScreenContext&);

// One row per tab, found by using the Tab value as an index, so rows must stay in the order of the
// enum. The flag is a separate numbering: ECOLOGY is the fifth button but has flag 8, and its
// built state is therefore in built_[7].
struct TabInfo {
    const char* buttonKey;
    const char* id;
    const char* headingKey;
    const char* crumb;
    int flag;
    Builder build;
};

// In the order of the buttons.
const std::array<TabInfo, CityStats::tabCount> tabInfo{{
    {"OVERVIEW", "OVERVIEW", "overview", "Loading city overview", 1, buildOverviewTab},
    {"ANALYTICS", "ANALYTICS", "analytics", "Loading city analytics", 2, buildAnalyticsTab},
    {"FINANCE", "FINANCE", "finance", "Loading city finance", 3, buildFinanceTab},
    {"COVERAGE", "COVERAGE", "coverage", "Loading city coverage", 4, buildCoverageTab},
    {"ECOLOGY", "ECOLOGY", "ecology", "Loading city ecology", 8, buildEcologyTab},
    {"TRADING", "TRADING", "trading", "Loading city trading", 5, buildTradingTab},
    {"USAGE", "USAGE", "usage", "Loading city usage", 6, buildUsageTab},
    {"<> DAYS", "60DAYS", "<> days", "Loading city 60 days", 7, buildSixtyDaysTab},
}};

const TabInfo& info(CityStats::Tab tab) {
    return tabInfo[static_cast<std::size_t>(tab)];
}

engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

// Where a tab's group lies below the tab row.
double groupTop(CityStats::Tab tab) {
    if (H > 700) return tab == CityStats::sixtyDays ? 120 : 130;
    return tab == CityStats::overview || tab == CityStats::ecology || tab == CityStats::usage ? 110 : 100;
}

}  // namespace

int CityStats::flagOf(Tab tab) {
    return info(tab).flag;
}

void CityStats::close() {
    handBack("");
}

// Replaces the heading by removing both the text and its shadow and adding a new pair; leaving out
// either removal would let old headings pile up under the new one.
void CityStats::setHeading(const std::string& key, const TrArg& value) {
    if (heading_.text) heading_.text->removeSelf();
    if (heading_.shadow) heading_.shadow->removeSelf();
    // The heading's place is in screen terms; the group stands at the top of the visible area.
    heading_ = addText(statsGroup_.get(), headingTextX - statsGroup_->x(), headingTextY - statsGroup_->y(),
                       language.translate(key, value), 24, accent(), 800, "left");
}

void CityStats::createScene(const SceneEvent& e) {
    sceneManager.activeScene = "citystats";
    statsGroup_ = std::make_shared<engine::Group>();
    // The group gets its position before anything is added, because the heading and the close icon
    // subtract that position from their screen coordinates.
    centrePopup(*statsGroup_);
    createScreenLock(statsGroup_.get());

    for (auto& g : groups_) g = std::make_shared<engine::Group>();
    setHeading("overview");

    if (auto close = uiImage(statsGroup_.get(), "close", 50, 50)) {
        close->setPosition(closeButtonX - statsGroup_->x(), closeButtonY - statsGroup_->y());
        close->setName("close");
        close->setHitTestable(true);
        // The callbacks use this only after locking a weak pointer to the scene, so a touch or
        // timer that arrives after the scene is gone does nothing. This needs the scene to be
        // owned by a shared pointer.
        std::weak_ptr<Scene> weak = weak_from_this();
        close->addTouchListener([weak, this](engine::TouchEvent& t) {
            if (t.phase == engine::TouchEvent::Phase::Ended && weak.lock()) this->close();
            return true;
        });
    }

    // The buttons share the width left after a margin of 20 on each side. With W = 960 each is 115
    // wide, the first centred 77.5 and the last 882.5 from originX.
    const double w = (W - 40) / static_cast<double>(tabCount);
    for (int i = 0; i < tabCount; ++i) {
        const Tab tab = static_cast<Tab>(i);
        TabButtonOptions o;
        o.group = statsGroup_.get();
        o.x = originX + 20 + w / 2 + w * static_cast<double>(i);
        o.y = 65;
        o.width = w;
        o.height = 40;
        o.size = 13;
        o.font = textFont;
        o.text = tab == sixtyDays ? language.translate(info(tab).buttonKey, 60)
                                  : language.translate(info(tab).buttonKey);
        std::weak_ptr<Scene> weak = weak_from_this();
        o.onEvent = [weak, this, tab](const ButtonEvent& ev) {
            if (ev.phase == "release" && weak.lock()) pressTab(tab);
        };
        buttons_[i] = newTabButton(o);
        buttons_[i]->id = info(tab).id;
        buttons_[i]->setName(info(tab).id);
        buttons_[i]->setInactive();
    }
    buttons_[overview]->setActive();

    for (int i = 0; i < tabCount; ++i) {
        const Tab tab = static_cast<Tab>(i);
        groups_[i]->setPosition(originX + 20, groupTop(tab));
        groups_[i]->setAlpha(tab == overview ? 1 : 0);
        groups_[i]->setName(info(tab).id);
        statsGroup_->insert(groups_[i]);
    }
    view->insert(statsGroup_);

    context_.scaleX = W / 960;
    context_.scaleY = H / 540;
    context_.top = statsGroup_.get();
    // The deltas are computed once per opening, before any tab is built, because the COVERAGE
    // builder takes them from the context.
    const StatsCoverageDeltas deltas = takeCoverageDeltas();
    context_.statsResidentsDelta = deltas.residents;
    context_.statsJobsDelta = deltas.jobs;
    std::weak_ptr<Scene> weak = weak_from_this();
    context_.close = [weak, this] {
        if (weak.lock()) close();
    };
    context_.tradeConfirmed = [weak, this] {
        if (weak.lock()) onTradeConfirmed();
    };

    const std::string showWhat = e.params.text("showWhat");
    if (showWhat == "trading") {
        pressTab(trading);
    } else if (showWhat == "happiness") {
        // The flag has to be set before the builder runs. OVERVIEW is built directly here because
        // it is already the current tab, and pressTab returns early for that one without building.
        context_.openOnHappiness = true;
        buildOverviewTab(*groups_[overview], context_);
        built_[0] = true;
        pressTab(overview);
        buttons_[overview]->setActive();
    } else {
        // The two flags are set together, and only if the whole protected call reports success;
        // otherwise both tabs stay unbuilt and are tried again when pressed.
        const bool both = callProtected(
            "statistics overview",
            [this] {
                buildOverviewTab(*groups_[overview], context_);
                buildAnalyticsTab(*groups_[analytics], context_);
                return true;
            },
            Protect::always);
        if (both) built_[0] = built_[1] = true;
    }
    crumb("Loading city overview");
}

// The lock is taken before the check for the current tab, so even a press on the open tab blocks
// further presses for 150 ms. Presses during that time are dropped, not queued.
void CityStats::pressTab(Tab tab) {
    if (!canSwitchTab_) return;
    canSwitchTab_ = false;
    std::weak_ptr<Scene> weak = weak_from_this();
    after(150, [weak, this] {
        if (weak.lock()) canSwitchTab_ = true;
    });
    if (tab == current_) return;

    for (auto& b : buttons_) b->setInactive();
    crumb(info(tab).crumb);
    current_ = tab;
    buttons_[tab]->setActive();
    setHeading(info(tab).headingKey, tab == sixtyDays ? TrArg(60) : TrArg());
    // Building waits for a timer so that the new button state and heading are set before a builder
    // that may take long starts. The build comes before the fade, so the group is filled by the
    // time it appears.
    after(1, [weak, this, tab] {
        if (!weak.lock()) return;
        buildNow(tab);
        showBuilt(tab);
    });
}

void CityStats::buildNow(Tab tab) {
    // Flags count from 1 and the array from 0. Holding a reference lets the same element be tested
    // here and set after the build.
    bool& built = built_[static_cast<std::size_t>(flagOf(tab) - 1)];
    if (built) return;
    callProtected(info(tab).crumb, [this, tab] { info(tab).build(*groups_[tab], context_); });
    built = true;
}

void CityStats::showBuilt(Tab tab) {
    // A cross-fade takes 225 ms with its delay, longer than the 150 ms press lock, so an earlier
    // one may still be running. Cancelling it first keeps two fades from working on the same
    // group's alpha.
    for (const auto& g : groups_) engine::runtime().transitions().cancelTarget(g.get());
    for (int i = 0; i < tabCount; ++i) {
        if (i == tab)
            tweenTo(groups_[i], {{"alpha", 1}}, 150, engine::easing::linear, 75);
        else
            tweenTo(groups_[i], {{"alpha", 0}}, 150);
    }
}

void CityStats::onTradeConfirmed() {
    // The dialog has already drawn TRADING again; the figure tabs follow when next shown.
    for (int flag = 1; flag <= 4; ++flag) built_[static_cast<std::size_t>(flag - 1)] = false;
}

}  // namespace gridmere
