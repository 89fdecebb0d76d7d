// The screens of the tour, opened as a player opens them: the HUD and its menus by their buttons,
// the screens behind them, every tab of a screen by its tab button, the boxes by their keys.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "hud/hud.hpp"
#include "hud/hudbuttons.hpp"
#include "layout/screentour.hpp"
#include "minigame/play.hpp"
#include "model/building.hpp"
#include "model/mapseams.hpp"
#include "online/serverrecords.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/strip.hpp"
#include "scenes/heatmap/heatmap.hpp"
#include "scenes/inspector/inspector.hpp"
#include "scenes/transportpicker.hpp"
#include "scenes/tutorial.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/infopopup.hpp"
#include "tools/maptools.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sheeticon.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"

namespace layouttour {

namespace {

using gridmere::sceneManager;

void play(double ms) {
    engine::runtime().advance(ms);
}

// A tap at the middle of what the player sees of `o`.
bool tap(const engine::DisplayObject* o, double waitMs = 150) {
    if (!o) return false;
    const engine::Bounds b = o->contentBounds();
    if (b.empty()) return false;
    engine::runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    play(waitMs);
    return true;
}

// A label as the game shows it in the tour's language.
std::string shown(const std::string& key) {
    return gridmere::language.translate(key);
}

bool shownAtAll(const engine::DisplayObject& o) {
    for (const engine::DisplayObject* p = &o; p; p = p->parent())
        if (!p->isVisible() || p->alpha() <= 0) return false;
    return true;
}

void collectTabs(const engine::DisplayObject& o, std::vector<const gridmere::UiTabButton*>& out) {
    if (!o.isVisible()) return;
    if (auto* t = dynamic_cast<const gridmere::UiTabButton*>(&o)) {
        out.push_back(t);
        return;
    }
    if (o.isGroup())
        for (const auto& c : static_cast<const engine::Group&>(o).children()) collectTabs(*c, out);
}

std::string tabName(const gridmere::UiTabButton& t, std::size_t index) {
    if (t.text && !t.text->text().empty()) return t.text->text();
    if (!t.id.empty()) return t.id;
    return "tab " + std::to_string(index + 1);
}

engine::DisplayObject* overlayView() {
    const gridmere::ScenePtr& s = sceneManager.shownOverlay();
    return s && s->view ? s->view.get() : nullptr;
}

// The city scene's view, under every overlay.
const engine::DisplayObject* cityView() {
    const gridmere::ScenePtr s = sceneManager.getScene("level");
    return s ? s->view.get() : nullptr;
}

// The item of a HUD menu that shows icon `frame`.
const engine::DisplayObject* menuItem(const gridmere::HudMenu& menu, int frame) {
    if (!menu.group) return nullptr;
    for (const auto& c : menu.group->children())
        if (gridmere::hasSheetIconFrame(*c) && gridmere::sheetIconFrameOf(*c) == frame) return c.get();
    return nullptr;
}

// A button of the building info pop-up by its icon frame.
const engine::DisplayObject* popupButton(int frame) {
    if (!gridmere::uiOverlay) return nullptr;
    for (const auto& c : gridmere::uiOverlay->children())
        if (gridmere::hasSheetIconFrame(*c) && gridmere::sheetIconFrameOf(*c) == frame) return c.get();
    return nullptr;
}

class Visits {
  public:
    explicit Visits(Tour& tour) : tour_(tour) {}

    // The overlay's every tab, and the tabs a tab brings up, each looked at once.
    void tabsOf(const std::string& screen) {
        std::set<std::string> seen;
        walkTabs(screen, seen, 0, overlayView);
    }

    // Opens a screen by `open`, looks at it and its tabs, and closes it.
    void overlay(const std::string& screen, const std::function<void()>& open, bool withTabs = true) {
        open();
        play(800);
        engine::DisplayObject* view = overlayView();
        if (!view) {
            tour_.miss(screen);
            return;
        }
        tour_.look(screen, *view);
        if (withTabs) tabsOf(screen);
        closeOverlay();
    }

    void closeOverlay() {
        if (sceneManager.shownOverlay()) sceneManager.hideOverlay();
        play(600);
    }

    void hud() {
        using gridmere::hud;
        if (!gridmere::uiDisplayGroup) return tour_.miss("HUD");
        tour_.look("HUD", *gridmere::uiDisplayGroup);

        hudMenu("HUD / build menu", hud.buildMenuButton, hud.buildMenu);
        hudMenu("HUD / more menu", hud.moreButton, hud.moreMenu);
    }

    // A menu of the bottom bar opened by its button, looked at, and closed.
    void hudMenu(const std::string& screen, const engine::DisplayPtr& button, const gridmere::HudMenu& menu) {
        tap(button.get(), 400);
        if (menu.group && shownAtAll(*menu.group))
            tour_.look(screen, *gridmere::uiDisplayGroup);
        else
            tour_.miss(screen);
        gridmere::closeHudMenus();
        play(300);
    }

    // A screen behind an item of a HUD menu.
    void fromMenu(const std::string& screen, gridmere::HudMenu& menu, const engine::DisplayPtr& button,
                  int frame) {
        overlay(screen, [&] {
            tap(button.get(), 400);
            tap(menuItem(menu, frame), 200);
        });
    }

    void screens() {
        using gridmere::hud;
        catalogue();
        overlay("transport picker", [] {
            tap(hud.buildMenuButton.get(), 400);
            tap(menuItem(hud.buildMenu, 37), 200);
        });
        overlay("advisor", [] { tap(hud.advisorButton.get()); });
        // Below level 10 the warehouse button says when the warehouse opens.
        tap(hud.warehouseButton.get(), 600);
        box("message box (warehouse locked)");
        gridmere::gameStats.level = std::max(gridmere::gameStats.level, 10);
        overlay("warehouse", [] { tap(hud.warehouseButton.get()); });
        // Offline, the leaderboard button says so in a message box.
        tap(hud.leaderboardButton.get(), 600);
        box("message box (no connection)");
        overlay("leaderboard", [] { gridmere::openOverlay("cityleaderboard"); });
        // The city information's tabs are there while the game is online; offline, their pages
        // show what a failed request leaves.
        const bool online = gridmere::_gameOnline;
        gridmere::_gameOnline = true;
        overlay("city information", [] { gridmere::openOverlay("cityinfo"); });
        gridmere::_gameOnline = online;
        overlay("statistics", [] { gridmere::openOverlay("citystats"); });
        // A message of the status banner while a screen is open (an achievement, the advisor).
        overlay(
            "statistics with a banner",
            [] {
                gridmere::openOverlay("citystats");
                play(600);
                gridmere::addMessage("new achievement (community provider, 1 star)", "", "", {1, 1, 1, 1},
                                     5000);
            },
            false);
        tradeDialog();
        fromMenu("notifications", hud.moreMenu, hud.moreButton, 26);
        fromMenu("city map", hud.moreMenu, hud.moreButton, 33);
        fromMenu("achievements", hud.moreMenu, hud.moreButton, 19);
        fromMenu("settings", hud.moreMenu, hud.moreButton, 11);
        overlay("exchange (gold to money)", [] {
            gridmere::openOverlay("cityexchange", {{"buyWhat", "exchangeGold"}});
        });
        overlay("exchange (money to gold)", [] {
            gridmere::openOverlay("cityexchange", {{"buyWhat", "exchangeMoney"}});
        });
    }

    // Every tab of the catalogue with the details of its first and of its last card, the filter
    // panel, and a search with its entry.
    void catalogue() {
        tap(gridmere::hud.buildButton.get());
        play(800);
        gridmere::CatalogueState* st = gridmere::catalogueState();
        engine::DisplayObject* view = overlayView();
        if (!st || !view) return tour_.miss("catalogue");
        tour_.look("catalogue", *view);
        const std::vector<engine::DisplayPtr> tabs = st->tabs;
        for (const engine::DisplayPtr& tab : tabs) {
            const std::string name =
                "catalogue / " +
                std::string(gridmere::categoryName(tab->component<gridmere::CatalogueTabHit>().tab));
            tap(tab.get(), 900);
            if (!(st = gridmere::catalogueState()) || !overlayView()) return tour_.miss(name);
            tour_.look(name, *overlayView());
            blankCards(name);
            cardDetails(name + " / first card", true);
            cardDetails(name + " / last card", false);
        }
        if ((st = gridmere::catalogueState())) {
            tap(st->filterIcon.get(), 600);
            if (st->filterPanel && shownAtAll(*st->filterPanel))
                tour_.look("catalogue / filters", *overlayView());
            else
                tour_.miss("catalogue / filters");
            tap(st->filterIcon.get(), 600);
        }
        if ((st = gridmere::catalogueState())) {
            tap(st->searchIcon.get(), 600);
            box("text entry (catalogue search)");
            // The search matches the names as the current language shows them.
            gridmere::applySearchText(shown("park"));
            play(900);
            if (overlayView()) tour_.look("catalogue / search 'park'", *overlayView());
        }
        closeOverlay();
    }

    // A card of the strip in view whose picture group draws nothing: a blank card.
    void blankCards(const std::string& screen) {
        gridmere::CatalogueState* st = gridmere::catalogueState();
        if (!st) return;
        const engine::Viewport& vp = engine::currentViewport();
        const engine::Bounds window{vp.screenOriginX, vp.screenOriginY, vp.screenOriginX + vp.actualWidth,
                                    vp.screenOriginY + vp.actualHeight};
        for (const gridmere::CatalogueEntry& e : st->strip.list) {
            if (!e.isVisible || !e.image || !e.object || !e.object->contentBounds().intersects(window))
                continue;
            const std::vector<layoutcheck::Seen> seen = layoutcheck::look(*e.image, window);
            const bool drawn = std::any_of(seen.begin(), seen.end(), [](const layoutcheck::Seen& s) {
                return (s.what == layoutcheck::What::Picture || s.what == layoutcheck::What::Icon) &&
                       !s.placeholder;
            });
            if (!drawn)
                tour_.fault(screen,
                            {"placeholder", "card '" + e.spec->name + "'", "its picture draws nothing"});
        }
    }

    // The details panel of the first or the last card of the strip, opened by a tap on the card
    // (the strip scrolled to its end for the last), then closed.
    void cardDetails(const std::string& screen, bool first) {
        gridmere::CatalogueState* st = gridmere::catalogueState();
        if (!st || !st->strip.view) return tour_.miss(screen);
        // The strip's right arrow pages on until the end of the list (the first card is the one
        // the list opens at).
        for (int page = 0; !first && page < 80 && st->rightArrow && shownAtAll(*st->rightArrow); ++page)
            tap(st->rightArrow.get(), 600);
        play(600);
        const gridmere::CatalogueEntry* card = nullptr;
        for (const gridmere::CatalogueEntry& e : st->strip.list)
            if (e.isVisible && e.image && (!card || (first ? e.x < card->x : e.x > card->x))) card = &e;
        if (!first) blankCards(screen.substr(0, screen.rfind(" / ")) + " (scrolled to the end)");
        if (!card || !tap(card->image.get(), 700) || !gridmere::isBuildingDetailsOpen())
            return tour_.miss(screen);
        tour_.look(screen, *overlayView());
        gridmere::closeBuildingDetails();
        play(700);
    }

    // The TRADING tab's CHANGE button opens the dialog that sets a resource's trade.
    void tradeDialog() {
        gridmere::openOverlay("citystats", {{"showWhat", "trading"}});
        play(900);
        engine::DisplayPtr change =
            overlayView() ? uitest::findButton(sceneManager.shownOverlay()->view, "CHANGE") : nullptr;
        if (!change && overlayView())
            change = uitest::find<gridmere::UiPressable>(
                sceneManager.shownOverlay()->view,
                [](const gridmere::UiPressable& b) { return b.text && b.text->text() == shown("CHANGE"); });
        if (!change || !tap(change.get(), 900) || !overlayView()) {
            closeOverlay();
            return tour_.miss("statistics / TRADING / trade dialog");
        }
        tour_.look("statistics / TRADING / trade dialog", *overlayView());
        closeOverlay();
    }

    // Another player's city with the visit bar in place of the HUD, and its rating panel. The
    // city stays a visited one: this comes last.
    void visitBar() {
        gridmere::ListedCity city;
        city.deviceID = "layout-other";
        city.name = "Harbour Heights";
        city.level = 24.0;
        city.residential = 48210.0;
        city.likes = 317.0;
        gridmere::visitingBar().showVisitedCityBar(gridmere::listedCityJson(city).dump());
        play(2500);
        const gridmere::VisitBarState* bar = gridmere::visitBar();
        if (!bar || !gridmere::levelState.visitingBar) return tour_.miss("visit bar");
        tour_.look("visit bar", *gridmere::uiDisplayGroup);
        tap(bar->likeButton.get(), 600);
        if ((bar = gridmere::visitBar()) && bar->ratingPanel)
            tour_.look("visit bar / rating", *gridmere::uiDisplayGroup);
        else
            tour_.miss("visit bar / rating");
    }

    // The heat map over the city with each of its layer tabs, closed by its close button.
    void heatMap() {
        tap(gridmere::hud.heatmapButton.get(), 900);
        if (!gridmere::heatMapShown() || !gridmere::uiDisplayGroup) return tour_.miss("heat map");
        tour_.look("heat map", *gridmere::uiDisplayGroup);
        std::set<std::string> seen;
        walkTabs("heat map", seen, 1, [] { return gridmere::uiDisplayGroup.get(); });
        gridmere::closeHeatmaps();
        play(600);
    }

    // The tools of the build menu with their bars: the bulldozer's action bar, the land tools,
    // the textures; a road from the transport picker with its line bar.
    void toolBars() {
        using gridmere::hud;
        const std::pair<int, const char*> items[] = {
            {18, "action bar (bulldoze)"}, {39, "action bar (land)"}, {38, "action bar (textures)"}};
        for (const auto& [frame, screen] : items) {
            tap(hud.buildMenuButton.get(), 400);
            tap(menuItem(hud.buildMenu, frame), 600);
            if (gridmere::uiMode.empty()) {
                tour_.miss(screen);
                continue;
            }
            tour_.look(screen, *gridmere::uiDisplayGroup);
            gridmere::endToolOnSuspend();
            play(600);
        }
        const std::pair<const char*, const char*> cards[] = {{"road", "line bar (road)"},
                                                             {"roadUpgrade", "style bar (road upgrade)"},
                                                             {"roadTunnel", "tunnel bar (road tunnel)"},
                                                             {"overpass", "overpass bar"}};
        for (const auto& [tool, screen] : cards) transportTool(tool, screen);
    }

    // A card of the transport picker by the start of its tool's id, and the tool's bar it starts.
    void transportTool(const std::string& tool, const std::string& screen) {
        using gridmere::hud;
        tap(hud.buildMenuButton.get(), 400);
        tap(menuItem(hud.buildMenu, 37), 800);
        const engine::DisplayPtr card =
            overlayView()
                ? uitest::find(sceneManager.shownOverlay()->view,
                               [&](const engine::DisplayObject& o) {
                                   const auto* hit = o.findComponent<gridmere::TransportCardHit>();
                                   const std::string id = hit ? hit->toolId : std::string();
                                   return o.hasTapListeners() &&
                                          (id == tool || (tool != "road" && id.rfind(tool, 0) == 0));
                               })
                : nullptr;
        if (!card || !tap(card.get(), 900) || gridmere::uiMode.empty()) {
            closeOverlay();
            return tour_.miss(screen);
        }
        tour_.look(screen, *gridmere::uiDisplayGroup);
        gridmere::endToolOnSuspend();
        play(600);
    }

    // BUILD on the details of the first house: the building follows the finger with its floating
    // bar of YES and NO.
    void placing() {
        tap(gridmere::hud.buildButton.get(), 900);
        gridmere::CatalogueState* st = gridmere::catalogueState();
        if (!st) return tour_.miss("floating bar (placing)");
        // The search of the catalogue step above is still set: the first tab's list instead.
        if (st->search && !st->tabs.empty()) {
            tap(st->tabs.front().get(), 900);
            if (!(st = gridmere::catalogueState())) return tour_.miss("floating bar (placing)");
        }
        const gridmere::CatalogueEntry* card = nullptr;
        for (const gridmere::CatalogueEntry& e : st->strip.list)
            if (e.isVisible && e.image && e.canDrag && !card) card = &e;
        if (card) tap(card->image.get(), 700);
        const gridmere::BuildingDetailsView v = gridmere::buildingDetailsView();
        engine::DisplayPtr build = v.panel ? uitest::findNamed(v.panel, "mainButton") : nullptr;
        if (!build || !tap(build.get(), 900) || gridmere::uiMode.empty() || !gridmere::uiOverlay) {
            closeOverlay();
            return tour_.miss("floating bar (placing)");
        }
        tour_.look("action bar (placing)", *gridmere::uiDisplayGroup);
        tour_.look("floating bar (placing)", *gridmere::uiOverlay);
        gridmere::endToolOnSuspend();
        play(600);
    }

    // Boxes of the city scene: Escape asks whether to quit; the settings' rename opens the
    // city-name entry.
    void boxes() {
        auto& input = engine::runtime().input();
        input.key("escape", engine::KeyEvent::Phase::Down);
        input.key("escape", engine::KeyEvent::Phase::Up);
        play(800);
        box("quit box (Escape)");
        tap(gridmere::hud.moreButton.get(), 400);
        tap(menuItem(gridmere::hud.moreMenu, 6), 800);
        box("screenshot box");
        gridmere::openOverlay("settings");
        play(800);
        if (!overlayView()) return tour_.miss("text entry (city name)");
        engine::DisplayPtr rename = uitest::findButton(sceneManager.shownOverlay()->view, "rename");
        if (!rename) rename = uitest::findText(sceneManager.shownOverlay()->view, shown("rename"));
        tap(rename.get(), 800);
        box("text entry (city name)");
        closeOverlay();
    }

    // The daily bonus wheel, shown as a new day shows it, and spun by a swipe over it.
    void dailyBonus() {
        gridmere::cityPopups().showDailyBonus();
        play(1200);
        const engine::DisplayPtr stage = engine::runtime().stagePtr();
        engine::DisplayPtr popup = uitest::findNamed(stage, "dailyBonusPopup");
        if (!popup) return tour_.miss("daily bonus");
        tour_.look("daily bonus", *popup);
        if (engine::DisplayPtr wheel = uitest::findNamed(popup, "wheel")) {
            const engine::Bounds b = wheel->contentBounds();
            const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
            // A swipe released away from the wheel does not spin it: this one stays on the dial,
            // which is smaller on a low window.
            const double r = std::min(b.xMax - b.xMin, b.yMax - b.yMin) / 2;
            auto& input = engine::runtime().input();
            input.touch(engine::TouchEvent::Phase::Began, x, y);
            play(50);
            input.touch(engine::TouchEvent::Phase::Moved, x + 0.3 * r, y + 0.15 * r);
            play(50);
            input.touch(engine::TouchEvent::Phase::Ended, x + 0.6 * r, y + 0.3 * r);
            play(8000);
            if (uitest::findNamed(stage, "dailyBonusPopup")) tour_.look("daily bonus (landed)", *popup);
            // Its CLOSE button takes the prize and closes the wheel.
            engine::DisplayPtr close = uitest::findNamed(popup, "CLOSE");
            if (!close)
                close = uitest::find<gridmere::UiPressable>(popup, [](const gridmere::UiPressable& b) {
                    return b.id == "CLOSE" || (b.text && b.text->text() == shown("CLOSE"));
                });
            tap(close.get(), 1500);
        }
        if (uitest::findNamed(stage, "dailyBonusPopup")) tour_.miss("daily bonus (closed by CLOSE)");
    }

    // The mini-game over the paused city, played without a jump until its game-over panel.
    void miniGame() {
        gridmere::miniGameSwitch().startMiniGame();
        play(3000);
        auto* game = dynamic_cast<gridmere::MiniGamePlay*>(sceneManager.shownOverlay().get());
        if (!game) return tour_.miss("mini-game");
        // The run's world scrolls and falls past the window by design: the check reads the run's
        // counters and its game-over panel.
        tour_.look("mini-game", *game->hudGroup());
        for (int i = 0; i < 120 && !(game->gameOverPanel() && shownAtAll(*game->gameOverPanel())); ++i)
            play(500);
        if (game->gameOverPanel() && shownAtAll(*game->gameOverPanel())) {
            play(1000);
            tour_.look("mini-game / game over", *game->gameOverPanel());
        } else {
            tour_.miss("mini-game / game over");
        }
        if (game->closeButton()) tap(game->closeButton().get(), 1500);
        if (sceneManager.shownOverlay()) closeOverlay();
    }

    void inspector() {
        // The building nearest the middle of the screen, as a player taps one in view.
        int gx = 0, gy = 0;
        double best = 1e18;
        const engine::Viewport& vp = engine::currentViewport();
        const double cx = vp.screenOriginX + vp.actualWidth / 2, cy = vp.screenOriginY + vp.actualHeight / 2;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                gridmere::MapTile* t = gridmere::buildings.at(x, y);
                if (!t || !t->detailsIfAny()) continue;
                const engine::DisplayObject* p = gridmere::pictureOf(*t);
                if (!p) continue;
                const engine::Bounds b = p->contentBounds();
                const double dx = (b.xMin + b.xMax) / 2 - cx, dy = (b.yMin + b.yMax) / 2 - cy;
                if (!b.empty() && dx * dx + dy * dy < best) best = dx * dx + dy * dy, gx = x, gy = y;
            }
        if (!gx) return tour_.miss("building info pop-up");
        gridmere::addInfoOverlay(gx, gy);
        play(400);
        if (gridmere::uiOverlay)
            tour_.look("building info pop-up", *gridmere::uiOverlay);
        else
            tour_.miss("building info pop-up");
        // The pop-up's inspect button (icon 12) and upgrade button (icon 13); in the inspector
        // the figure icons open their pop-ups.
        overlay("inspector", [&] { tap(popupButton(12)); });
        const std::pair<const char*, engine::DisplayPtr gridmere::InfoPaneView::*> icons[] = {
            {"inspector / figures pop-up", &gridmere::InfoPaneView::statsIcon},
            {"inspector / residents pop-up", &gridmere::InfoPaneView::residentsInfo},
            {"inspector / jobs pop-up", &gridmere::InfoPaneView::jobsInfo}};
        for (const auto& [screen, icon] : icons) {
            gridmere::addInfoOverlay(gx, gy);
            play(400);
            tap(popupButton(12), 900);
            auto* inspector = dynamic_cast<gridmere::BuildingInspector*>(sceneManager.shownOverlay().get());
            if (!inspector) {
                tour_.miss(screen);
                continue;
            }
            const engine::DisplayPtr& shown = inspector->pane().*icon;
            if (shown && shownAtAll(*shown) && tap(shown.get(), 700)) tour_.look(screen, *inspector->view);
            closeOverlay();
        }
        gridmere::addInfoOverlay(gx, gy);
        play(400);
        gridmere::addInfoOverlay(gx, gy);
        play(400);
        overlay("inspector (upgrade)", [&] { tap(popupButton(13)); });
    }

    // The box on top of the stage (a message box, a question): looked at, then closed by its
    // close icon or its NO button.
    void box(const std::string& screen) {
        const engine::DisplayPtr top = topBox();
        if (!top) {
            tour_.miss(screen);
            return;
        }
        tour_.look(screen, *top);
        engine::DisplayPtr close = uitest::findNamed(top, "close");
        if (!close) close = uitest::findButton(top, "NO");
        if (!close) close = uitest::findNamed(top, "NO");
        if (close) {
            tap(close.get(), 600);
            return;
        }
        // A text entry is cancelled by a tap outside its panel.
        const engine::Viewport& vp = engine::currentViewport();
        engine::runtime().input().tap(vp.screenOriginX + 5, vp.screenOriginY + vp.actualHeight - 5);
        play(600);
    }

  private:
    // A box stands above the overlay: the stage's top child is not the overlay's view.
    static bool boxOnTop() { return topBox() != nullptr; }
    // The top-most group of the stage above the overlay (or above the city scene) that shows
    // something: a box. Particles and hidden blockers do not count.
    static engine::DisplayPtr topBox() {
        const auto& stage = engine::runtime().stage().children();
        const engine::DisplayObject* view = overlayView();
        for (auto it = stage.rbegin(); it != stage.rend(); ++it) {
            const engine::DisplayObject& c = **it;
            if (&c == view) return nullptr;
            if (&c == cityView()) break;
            if (c.kind() == engine::DisplayObject::Kind::Group && c.isVisible() && c.alpha() > 0 &&
                static_cast<const engine::Group&>(c).numChildren() > 0)
                return *it;
        }
        // Over the city alone, the scene's pop-up layer holds its own boxes.
        if (!view && gridmere::popupDisplayGroup && gridmere::popupDisplayGroup->numChildren() > 0)
            return gridmere::popupDisplayGroup->children().back();
        return nullptr;
    }

    // Tabs not seen yet are marked all at once before the first is tapped, so that a tab's walk
    // goes only into the tabs it brings up itself.
    void walkTabs(const std::string& screen, std::set<std::string>& seen, int depth,
                  const std::function<engine::DisplayObject*()>& root) {
        engine::DisplayObject* view = root();
        if (!view || depth > 1) return;
        std::vector<const gridmere::UiTabButton*> tabs;
        collectTabs(*view, tabs);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (seen.insert(tabName(*tabs[i], i)).second) names.push_back(tabName(*tabs[i], i));
        for (const std::string& name : names) {
            view = root();
            if (!view) return;
            std::vector<const gridmere::UiTabButton*> now;
            collectTabs(*view, now);
            const gridmere::UiTabButton* tab = nullptr;
            for (std::size_t i = 0; i < now.size(); ++i)
                if (tabName(*now[i], i) == name) tab = now[i];
            if (!tab) continue;
            tap(tab, 700);
            if (!root()) return;
            if (boxOnTop()) {
                box(screen + " / " + name);
                continue;
            }
            tour_.look(screen + " / " + name, *root());
            walkTabs(screen + " / " + name, seen, depth + 1, root);
        }
    }

    Tour& tour_;
};

}  // namespace

void Tour::visitTutorial() {
    for (int step = 1; step <= gridmere::tutorialStepCount(); ++step) {
        gridmere::gameStats.tutorialStep = step;
        gridmere::cityTutorial().showTutorialStep();
        play(900);
        if (gridmere::tutorialDisplayGroup && gridmere::tutorialView().drawnStep == step)
            look("tutorial step " + std::to_string(step), *gridmere::tutorialDisplayGroup);
        else
            miss("tutorial step " + std::to_string(step));
    }
    finish();
}

void Tour::visitAll() {
    Visits v(*this);
    v.hud();
    v.screens();
    v.inspector();
    v.heatMap();
    v.toolBars();
    v.placing();
    v.boxes();
    v.dailyBonus();
    v.miniGame();
    v.visitBar();
    finish();
}

}  // namespace layouttour
