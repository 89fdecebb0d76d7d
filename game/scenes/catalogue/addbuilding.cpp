/*
 * Runs the building catalogue overlay: the heading, the tab bar, the sub-category list and the
 * scene that sets them up. createScene makes one CatalogueState, owned by the scene and published
 * through a weak handle before anything is built, because the functions that draw the parts look
 * it up there and return when it is gone. Choosing a tab or sub-category changes that state,
 * refreshes the strip and heading, and is noted in gameStats.buildingMenu, from which a later
 * opening is restored. The details panel reaches the strip through a host object that the scene
 * binds and unbinds.
 */
#include "scenes/catalogue/addbuilding.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/ui.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {

// The state of the catalogue scene while it is up (the scene owns it).
struct ShownCatalogue {
    // The scene holds the owning pointer, so this handle expires with it and late callers find no
    // state.
    std::weak_ptr<CatalogueState> state;
};
std::weak_ptr<CatalogueState>& shownCatalogue() {
    return gamePart<ShownCatalogue>().state;
}

constexpr double headerH = 50, tabBandH = 84, rowStep = 34;
constexpr double subCategoryShowMs = 5000, subCategoryFadeMs = 500;

double tabCentreX(int tab) {
    // 5.5 is the middle of tabs 1 to 10. At W = 960 the step is 90, so tab 1 lies 405 left of the
    // centre and tab 10 lies 405 right of it.
    const double d = 90 * W / 960;
    return originX + centreX + (tab - 5.5) * d;
}
double tabIconY() {
    return originY + headerH + tabBandH / 2;
}

}  // namespace

CatalogueState* catalogueState() {
    // The pointer does not own the state and is good only while the scene keeps it, so use it
    // within one call. Callbacks that run later should keep catalogueStateHandle() and lock it
    // when they fire.
    return shownCatalogue().lock().get();
}

std::weak_ptr<CatalogueState> catalogueStateHandle() {
    return shownCatalogue();
}

bool catalogueActive() {
    // A live state is not enough: it can outlast the moment when another scene becomes the active
    // one.
    return !shownCatalogue().expired() && sceneManager.activeScene.value_or("") == "addBuilding";
}

void lockCatalogueInputFor(double ms) {
    CatalogueState* st = catalogueState();
    if (!st) return;
    st->inputLock = true;
    // The serial lets the newest lock win. Lock for 300 ms, then 100 ms later for 500 ms: the
    // first timer fires at 300, finds serial 2 instead of its own 1 and leaves the lock on; the
    // second releases it at 600.
    const int serial = ++st->inputLockSerial;
    std::weak_ptr<CatalogueState> handle = shownCatalogue();
    st->timers.performWithDelay(ms, [handle, serial](const engine::TimerEvent&) {
        if (auto s = handle.lock())
            if (s->inputLockSerial == serial) s->inputLock = false;
    });
}

// Gives the tab to show and the untranslated sentence for a tutorial step. An empty sentence tells
// createScene to write none.
TutorialCatalogue tutorialCatalogue(int step) {
    switch (step) {
        case 3:
            return {1, "your first task is to boost population, so build a house."};
        case 6:
            return {2, "your next task is to build a business to provide jobs."};
        case 12:
            return {9, "add some decorations to boost happiness."};
        default:
            return {1, ""};
    }
}

std::array<int, 10> countNewBuildings(bool appUpdated) {
    std::array<int, 10> counts{};
    for (const BuildingSpec& s : building_Specs) {
        if (!isNewToPlayer(s, appUpdated)) continue;
        int tab = 0;
        // Special buildings are tested first, so a special one of type residential counts under
        // tab 7 and not under tab 1. Each new building counts once at most.
        if (s.isSpecial)
            tab = 7;
        else if (s.type == "residential")
            tab = 1;
        else if (s.type == "commercial")
            tab = 2;
        else if (s.type == "industrial")
            tab = 3;
        else if (s.type == "community")
            tab = 4;
        else if (s.type == "utilities")
            tab = 5;
        else if (s.type == "transport" || s.type == "military" || s.type == "space")
            tab = 6;
        else if (s.type == "farming")
            tab = 8;
        else if (s.type == "decorations")
            tab = isBuildingATree(s.name) ? 10 : 9;
        // A type without a tab leaves 0 and is not counted; without this test the index would wrap
        // below zero. Tab 9 is stored at index 8.
        if (tab > 0) ++counts[static_cast<std::size_t>(tab - 1)];
    }
    return counts;
}

// ------------------------------------------------------------------ heading

void setHeading(const std::optional<std::string>& text) {
    CatalogueState* st = catalogueState();
    // In the tutorial the header carries its own sentence, so no heading is drawn over it.
    if (!st || st->tutorial || !st->headerLayer) return;
    // A text passed in is shown as it stands, so the caller must have translated it; without one
    // the current tab's name is translated here. That is why st->tab must be set before this is
    // called.
    const std::string shown = text ? *text : language.translate(categoryName(st->tab));
    if (st->heading) st->heading->removeSelf();
    if (st->headingShadow) st->headingShadow->removeSelf();
    const ShadowedText t = addText(st->headerLayer.get(), headingTextX, originY + headerH / 2, shown, 24,
                                   catalogueui::accentColour, 600, "left");
    st->heading = t.text;
    st->headingShadow = t.shadow;
    if (st->heading) st->heading->setName("heading");
    // Measured with the size used for drawing, so the icons follow the end of the words: filter 50
    // and search 100 to the right of it. Change the two sizes together.
    const double end = headingTextX + engine::measureText(shown, "", 24, 0, engine::TextAlign::Left).width;
    // Read before the icon moves. The box of an open filter panel is then shifted by the same
    // distance: an icon going from 300 to 340 takes the box 40 to the right.
    const double oldFilterX = st->filterIcon ? st->filterIcon->x() : 0;
    if (st->filterIcon) st->filterIcon->setPosition(end + 50, originY + headerH / 2);
    if (st->searchIcon) st->searchIcon->setPosition(end + 100, originY + headerH / 2);
    if (st->filterPanel && st->filterIcon && st->filterPanel->numChildren() > 1) {
        // Relies on the box being the panel's second child; a change in the order in which the
        // panel is filled must be matched here.
        engine::DisplayPtr box = st->filterPanel->children()[1];
        box->setX(box->x() + st->filterIcon->x() - oldFilterX);
    }
}

// ------------------------------------------------------------------ tab bar

void buildCategoryTabs() {
    CatalogueState* st = catalogueState();
    if (!st || !st->tabLayer) return;
    // The arrows live in the tab layer too and outlast a redraw of the tabs.
    for (std::size_t i = st->tabLayer->numChildren(); i-- > 0;) {
        // Walks from the back, so removing a child does not shift those still to be visited. The
        // old sub-category list lives in this layer too and goes with the tabs.
        engine::DisplayPtr c = st->tabLayer->children()[i];
        if (c != st->leftArrow && c != st->rightArrow) c->removeSelf();
    }
    st->tabs.clear();
    setHeading();
    auto band = engine::display::newRect(st->tabLayer.get(), originX + centreX,
                                         originY + headerH + tabBandH / 2, W, tabBandH);
    band->setFillColor(0.05f, 0.05f, 0.05f, 0.85f);
    band->toBack();
    auto underline = engine::display::newRect(st->tabLayer.get(), tabCentreX(st->tab),
                                              originY + headerH + tabBandH - 4, 80 * W / 960, 4);
    underline->setFillColor(catalogueui::accentColour.r, catalogueui::accentColour.g,
                            catalogueui::accentColour.b, 1);
    underline->setName("underline");
    // Hidden until the tabs are drawn. It then appears only when the strip shows a single tab's
    // list, not for a search or the new-buildings view.
    underline->setVisible(false);
    st->underline = underline;
    // Indexed by tab - 1, so the order must agree with the tab numbers used in countNewBuildings.
    static constexpr const char* icons[] = {"r7",  "c166", "i57", "g134", "u8",
                                            "m97", "g73",  "f48", "d7",   "t105"};
    for (int tab = 1; tab <= catalogueTabCount; ++tab) {
        auto group = engine::display::newGroup(st->tabLayer.get());
        group->setPosition(tabCentreX(tab), tabIconY());
        const std::string code = icons[tab - 1];
        const PngInfo png = getPngInfo(code);
        auto icon = engine::display::newGroup(group.get());
        // The tabs are signs, not part of the city: they keep the day look at night.
        getBuildingImage(code, icon.get(), true, false, true);
        // As wide as 80 units of a 960 frame; a tall picture is kept inside the band.
        const double scale = std::min(80 * (W / 960) / (png.size * tileW), (tabBandH - 16) / png.height);
        icon->setScale(scale, scale);
        icon->setY(tabBandH / 2 - 8);
        // At W = 960 the touch area is 84 wide in steps of 90, so neighbouring tabs do not
        // overlap. It is invisible and takes touches only because it is made hit-testable.
        auto hit = engine::display::newRect(group.get(), 0, 0, 84 * W / 960, tabBandH);
        hit->setAlpha(0);
        hit->setHitTestable(true);
        hit->component<CatalogueTabHit>().tab = tab;
        catalogueui::onTouchEnded(hit, [tab] { selectCatalogueTab(tab); });
        st->tabs.push_back(hit);
        const int count = st->newCounts[static_cast<std::size_t>(tab - 1)];
        if (count > 0) {
            auto badge = engine::display::newGroup(group.get());
            badge->setPosition(28 * W / 960, -24);
            badge->setName("badge");
            catalogueui::picture(badge.get(), "roundall", 0, 0, 22, 22);
            addText(badge.get(), 0, 0, count, 11);
        }
    }
    underline->toFront();
    if (!st->search && !st->newOnly) underline->setVisible(true);
    showSubCategories();
}

void selectCatalogueTab(int tab) {
    CatalogueState* st = catalogueState();
    if (!st || st->inputLock) return;
    // Tapping the tab already on show, with no search or new-only view, skips the refresh and just
    // brings back the sub-category list, which fades out by itself.
    if (st->newOnly || tab != st->tab || st->search) {
        // Everything that belonged to the former view is dropped before the refresh, so an old
        // search or sub-category does not narrow the new tab's list.
        st->subCategory.reset();
        st->search.reset();
        st->buildingToOpen.reset();
        st->newOnly = false;
        st->tab = tab;
        refreshCatalogueList(std::string(categoryName(tab)));
        if (gameStats.buildingMenu) gameStats.buildingMenu->lastMenu = tab;
        if (st->underline) {
            st->underline->setX(tabCentreX(tab));
            st->underline->setVisible(true);
        }
        setHeading();
    }
    showSubCategories();
}

// ------------------------------------------------------------------ sub-categories

namespace {

std::string subCategoryIcon(int tab, std::string_view name) {
    if (tab != 5) return {};
    if (name == "power") return "buildinginfo2";
    if (name == "water") return "buildinginfo3";
    if (name == "trash") return "buildinginfo5";
    return {};
}

}  // namespace

void showSubCategories() {
    CatalogueState* st = catalogueState();
    if (!st || !st->tabLayer) return;
    if (st->subCategoryList) st->subCategoryList->removeSelf();
    st->subCategoryList.reset();
    if (!st->subCategory) st->subCategory = "all";
    // The timer left from the former list must go: when it fired it would zero subCategoryFade,
    // and the id of the newer timer would be lost.
    if (st->subCategoryFade) st->timers.cancel(st->subCategoryFade);
    st->subCategoryFade = 0;
    const auto& names = subCategories(st->tab);
    if (names.empty()) return;
    // A name remembered from another tab may not exist in this one; it falls back to "all" so that
    // the choice matches a name of this tab.
    if (std::find(names.begin(), names.end(), *st->subCategory) == names.end()) st->subCategory = "all";

    auto list = engine::display::newGroup(st->tabLayer.get());
    list->setName("subCategories");
    st->subCategoryList = list;
    const double rowW = 170;
    const bool twoColumns = st->tab == 7 && H <= 600;
    // At W = 960 the centre stays between 180 and 780 from originX. That leaves 170 on either
    // side, enough for the two-column form, with 10 to spare at the edge.
    const double x0 = std::clamp(tabCentreX(st->tab), originX + rowW + 10, originX + W - rowW - 10);
    const double y0 = originY + headerH + tabBandH + 22;
    const double textSize = gameStats.language == "en" ? 14 : 13;
    for (std::size_t i = 0; i < names.size(); ++i) {
        double x = x0, y = y0 + rowStep * static_cast<double>(i), w = rowW;
        if (twoColumns) {
            if (i == 0) {
                w = rowW * 2;
            } else {
                // The first name spans both columns, names 1 to 4 go down the left and the rest
                // down the right. Name 6, for example, lands in the right column at row 6 - 4 = 2.
                const std::size_t column = i <= 4 ? 0 : 1;
                const std::size_t row = i <= 4 ? i : i - 4;
                x = x0 + (column == 0 ? -rowW / 2 : rowW / 2);
                y = y0 + rowStep * static_cast<double>(row);
            }
        }
        const std::string name(names[i]);
        auto row = engine::display::newGroup(list.get());
        row->setPosition(x, y);
        auto bar = engine::display::newRect(row.get(), 0, 0, w - 4, rowStep - 4);
        bar->setFillColor(0.1f, 0.1f, 0.1f, 0.9f);
        bar->setHitTestable(true);
        const bool on = *st->subCategory == name;
        SubCategoryBar& record = bar->component<SubCategoryBar>();
        record.name = name;
        record.on = on;
        // Runs from the left edge of the bar. With w = 170 it starts at -73, the text at -37 with
        // a width of 122, or at -13 with 98 when there is an icon.
        double tx = -w / 2 + 12;
        catalogueui::picture(row.get(), on ? "on" : "off", tx + 14, 0, 32, 16);
        tx += 36;
        if (const std::string icon = subCategoryIcon(st->tab, name); !icon.empty()) {
            catalogueui::picture(row.get(), icon, tx + 10, 0, 20, 20);
            tx += 24;
        }
        addText(row.get(), tx, 0, language.translate(name), textSize, {1, 1, 1, 1}, w - (tx + w / 2), "left");
        catalogueui::onTouchBegan(bar, [name] { selectSubCategory(name); });
    }
    std::weak_ptr<engine::Group> weak = list;
    std::weak_ptr<CatalogueState> handle = shownCatalogue();
    st->subCategoryFade =
        st->timers.performWithDelay(subCategoryShowMs, [weak, handle](const engine::TimerEvent&) {
            // The timer has fired, so its id is cleared and no later call tries to cancel it.
            if (auto s = handle.lock()) s->subCategoryFade = 0;
            if (auto l = weak.lock()) catalogueui::fadeTo(l, 0, subCategoryFadeMs);
        });
}

void selectSubCategory(const std::string& name) {
    CatalogueState* st = catalogueState();
    if (!st || st->inputLock) return;
    // Set before the list is redrawn, because showSubCategories reads it to decide which bar shows
    // as on. The redraw also restarts the five seconds of display.
    st->subCategory = name;
    if (name == "all")
        setHeading();
    else
        setHeading(language.translate(name));
    showSubCategories();
    refreshCatalogueList(std::string(categoryName(st->tab)));
    st->buildingToOpen.reset();
    if (gameStats.buildingMenu) gameStats.buildingMenu->lastMenuCategory = name;
}

void closeCatalogue() {
    // The figures of the current move are zeroed before control is handed back, so whatever
    // handles "closeBuilding" finds no leftovers.
    gameStats.currentMoveGold = 0;
    gameStats.currentMoveCost = 0;
    gameStats.currentMoveXP = 0;
    handBack("closeBuilding");
}

// ------------------------------------------------------------------ the scene

namespace {

// The details panel's access to the strip. It holds the state weakly and answers null or 0, or
// does nothing, once the catalogue is gone, so the panel need not know the scene's lifetime.
class CatalogueDetailsHost final : public DetailsHost {
  public:
    explicit CatalogueDetailsHost(std::weak_ptr<CatalogueState> state) : state_(std::move(state)) {}
    engine::Group* stripContent() override {
        auto s = state_.lock();
        return s && s->strip.view ? s->strip.view->view().get() : nullptr;
    }
    std::size_t listLength() const override {
        auto s = state_.lock();
        return s ? s->strip.list.size() : 0;
    }
    int listIndexAt(std::size_t position) const override {
        const CatalogueEntry* e = at(position);
        return e ? e->index : 0;
    }
    double listXAt(std::size_t position) const override {
        const CatalogueEntry* e = at(position);
        return e ? e->x : 0;
    }
    void jumpStripTo(double contentOffset) override {
        auto s = state_.lock();
        if (!s || !s->strip.view) return;
        s->strip.view->setContentPosition(contentOffset, 0);
        // Reads the position back instead of storing contentOffset, so the record holds what the
        // view reports after the move.
        if (gameStats.buildingMenu) gameStats.buildingMenu->lastMenuX = s->strip.view->contentPosition().x;
    }
    // The qualified name is needed: a plain setStripWorker here would find this method and call
    // itself without end.
    void setStripWorker(bool on) override { gridmere::setStripWorker(on); }
    void setChromeVisible(bool visible) override {
        if (auto s = state_.lock())
            for (const engine::DisplayPtr& o : {engine::DisplayPtr(s->tabLayer), s->leftArrow, s->rightArrow})
                if (o) o->setAlpha(visible ? 1 : 0);
    }
    void setInputLock(bool locked) override {
        if (auto s = state_.lock()) {
            s->inputLock = locked;
            // Raised on locking and unlocking alike, so a timer still pending from
            // lockCatalogueInputFor no longer matches and cannot undo what the panel has set.
            ++s->inputLockSerial;
        }
    }
    void clearBuildingToOpen() override {
        if (auto s = state_.lock()) s->buildingToOpen.reset();
    }
    void refreshTileStates() override { refreshCatalogueTiles(); }

  private:
    // Positions count from 1: position 1 is list[0], while 0 or anything past the end gives null.
    // The pointer refers into the strip's list, so do not keep it across a rebuild of the list.
    const CatalogueEntry* at(std::size_t position) const {
        auto s = state_.lock();
        if (!s || position < 1 || position > s->strip.list.size()) return nullptr;
        return &s->strip.list[position - 1];
    }
    std::weak_ptr<CatalogueState> state_;
};

}  // namespace

AddBuildingScene::~AddBuildingScene() {
    // Clears the shared handle only if it still refers to this scene's state. If a newer catalogue
    // has already published its own, that one and its details host stay bound.
    if (state_ && shownCatalogue().lock() == state_) {
        shownCatalogue().reset();
        bindCatalogueDetails(nullptr);
    }
}

void AddBuildingScene::exitScene(const SceneEvent&) {
    setStripWorker(false);
}

void AddBuildingScene::createScene(const SceneEvent& event) {
    state_ = std::make_shared<CatalogueState>();
    shownCatalogue() = state_;
    host_ = std::make_unique<CatalogueDetailsHost>(state_);
    bindCatalogueDetails(host_.get());
    CatalogueState& st = *state_;
    sceneManager.activeScene = "addBuilding";
    setScreenCapture();

    // The size switches of the run: all on when missing or all off.
    auto& sizes = gameStats.buildingSizes;
    if (sizes.size() < 4 || std::none_of(sizes.begin(), sizes.begin() + 4, [](bool b) { return b; }))
        sizes.assign(4, true);

    st.root = engine::display::newGroup(view.get());
    auto shade = engine::display::newRect(st.root.get(), originX + centreX, originY + centreY, W * 3, H * 3);
    shade->setFillColor(0, 0, 0, 0.25f);
    st.stripLayer = engine::display::newGroup(st.root.get());
    st.headerLayer = engine::display::newGroup(st.root.get());
    st.tabLayer = engine::display::newGroup(st.root.get());
    st.filterLayer = engine::display::newGroup(st.root.get());

    // 1-2. The header bar with the count label and the close, search and filter icons.
    auto bar =
        engine::display::newRect(st.headerLayer.get(), originX + centreX, originY + headerH / 2, W, headerH);
    bar->setFillColor(0.08f, 0.08f, 0.08f, 0.95f);
    bar->setHitTestable(true);
    bar->addTouchListener([](engine::TouchEvent&) { return true; });
    // The 300 wide box is centred 190 left of the close icon, so its right edge lies 40 from the
    // icon's centre and the right-aligned count grows leftwards.
    const ShadowedText count = addText(st.headerLayer.get(), closeButtonX - 40 - 150, originY + headerH / 2,
                                       "", 16, {1, 1, 1, 1}, 300, "right");
    st.countLabel = count.text;
    st.countShadow = count.shadow;
    if (st.countLabel) st.countLabel->setName("count");
    st.closeIcon =
        catalogueui::picture(st.headerLayer.get(), "close", closeButtonX, originY + headerH / 2, 40, 40);
    if (st.closeIcon) {
        st.closeIcon->setName("close");
        catalogueui::onTouchEnded(st.closeIcon, closeCatalogue);
    }
    st.searchIcon = addSearchIcon(st.headerLayer.get());
    st.filterIcon = addFilterIcon(st.headerLayer.get());

    // 3. New buildings per tab.
    st.appUpdated = gameStats.currentVersion != runningBuildNumber();
    // Must be ready before buildCategoryTabs runs, which draws the badges from these counts.
    st.newCounts = countNewBuildings(st.appUpdated);
    st.tab = 1;

    if (gameStats.firstLoad == 1) {
        // 5. Tutorial: one tab's list under a sentence, and no way out but a detail panel.
        st.tutorial = true;
        const TutorialCatalogue t = tutorialCatalogue(gameStats.tutorialStep);
        st.tab = t.tab;
        for (const auto& o : {st.countLabel, st.countShadow})
            if (o) o->setVisible(false);
        for (const auto& o : {st.closeIcon, st.searchIcon, st.filterIcon})
            if (o) o->setVisible(false);
        if (!t.sentence.empty())
            addText(st.headerLayer.get(), originX + centreX, originY + headerH / 2,
                    language.translate(t.sentence), 18, {1, 1, 1, 1}, W - 40);
        buildCatalogueList(std::string(categoryName(st.tab)));
    } else {
        // 6. Restore the last opening, or start where the params say.
        if (!gameStats.buildingMenu) gameStats.buildingMenu = BuildingMenu{};
        // Taken now because building the list overwrites lastMenuX; the strip is set back to this
        // value afterwards.
        double restoreX = gameStats.buildingMenu->lastMenuX;
        const engine::PropertyBag& params = event.params;
        // Opening with params resets the search, money, gold, new and locked filters, so a
        // leftover choice does not hide the building or resource asked for.
        if (!params.empty()) {
            sizes.assign(6, true);
            BuildingMenu& m = *gameStats.buildingMenu;
            m.lastSearch.reset();
            st.showMoney = st.showGold = true;
            m.includeMoney = m.includeGold = true;
            st.newOnly = st.hideLocked = false;
            m.showNew = m.hideLocked = false;
            if (params.has("building")) {
                st.buildingToOpen = trim(params.text("building"));
            } else if (params.has("fixit")) {
                const std::string fixit = params.text("fixit");
                // "water", for instance, gives tab 5 with sub-category "water", while "food" gives
                // tab 8 with "all". The strip starts at its beginning, not at the old offset.
                m.lastMenuX = restoreX = 0;
                m.lastMenu = fixit == "food" ? 8 : 5;
                m.lastMenuCategory = fixit == "food" ? std::string("all") : fixit;
            }
        } else {
            // Flags that were never stored count as the plain view: not new-only, nothing hidden,
            // money and gold both included.
            const BuildingMenu& m = *gameStats.buildingMenu;
            if (m.showNew.value_or(false)) st.newOnly = true;
            if (m.hideLocked.value_or(false)) st.hideLocked = true;
            if (!m.includeMoney.value_or(true)) st.showMoney = false;
            if (!m.includeGold.value_or(true)) st.showGold = false;
        }
        BuildingMenu& m = *gameStats.buildingMenu;
        // The panel opens once the strip stands at the building, not during the list build.
        const std::optional<std::string> toOpen = st.buildingToOpen;
        st.buildingToOpen.reset();
        // A remembered search comes before the new-only view, and that before the last tab. In
        // each branch the state is set before buildCategoryTabs, which decides from it whether the
        // underline shows.
        if (m.lastSearch) {
            st.search = m.lastSearch;
            buildCategoryTabs();
            buildCatalogueList(std::nullopt);
        } else if (m.showNew.value_or(false)) {
            st.newOnly = true;
            buildCategoryTabs();
            buildCatalogueList(std::string(categoryName(1)));
        } else {
            if (!m.lastMenu) m.lastMenu = 1;
            // A stored tab outside the range is pulled in, 0 becoming 1, because the tab number is
            // used as an array index.
            st.tab = std::clamp(*m.lastMenu, 1, catalogueTabCount);
            if (m.lastMenuCategory) st.subCategory = m.lastMenuCategory;
            buildCategoryTabs();
            buildCatalogueList(std::string(categoryName(st.tab)));
        }
        // The list build wrote the record afresh; place the strip.
        st.buildingToOpen = toOpen;
        if (st.strip.view) {
            if (toOpen) {
                // Content moves left to reveal what lies to the right: a building at x 600 needs
                // an offset of -600. If the list lacks the building, the request is dropped and no
                // panel opens.
                if (const CatalogueEntry* e = findCatalogueEntry(*toOpen))
                    st.strip.view->setContentPosition(-e->x, 0);
                else
                    st.buildingToOpen.reset();
            } else {
                st.strip.view->setContentPosition(restoreX, 0);
            }
            gameStats.buildingMenu->lastMenuX = st.strip.view->contentPosition().x;
        }
        addScrollArrows();
    }
    // Runs after the strip has its final position, since which tiles are visible depends on it;
    // the panel for a requested building follows.
    updateVisibleTiles();
    openBuildingToOpen();
    // The order matters: the filter layer is raised last and so ends above the tabs.
    st.tabLayer->toFront();
    st.filterLayer->toFront();
}

}  // namespace gridmere
