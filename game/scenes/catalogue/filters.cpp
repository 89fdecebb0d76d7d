/*
 * Chooses which buildings the catalogue lists, and draws the filter panel and the two icons that
 * steer the choice. The switches live in CatalogueState, except the sizes, which sit in gameStats.
 * A switch's handler changes the value first, then refreshes the list, then draws the panel
 * afresh, since a row shows the value it was built with. selectCatalogue applies the rules and
 * returns positions in building_Specs counted from 1. Handlers keep no plain pointer to the state;
 * they look it up again and allow for null.
 */
#include "scenes/catalogue/filters.hpp"

#include <algorithm>

#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/textentry.hpp"

namespace gridmere {

namespace {

// The position is the tab number less one. The lists in subCategories and the case numbers in
// onCategory follow the same order, so a tab moved here must be moved in all three.
constexpr std::array<std::string_view, 10> categoryNames = {
    "residential", "commercial", "industrial", "community",   "utilities",
    "transport",   "special",    "farming",    "decorations", "trees"};

// Tabs that use this leave out special and seasonal buildings. Industrial and farming leave out
// only the special ones, while utilities and transport leave out neither, so a special building of
// type utilities is listed both there and under special.
bool plainTab(const BuildingSpec& s, std::string_view type) {
    return s.type == type && !s.isSpecial && !s.isSeasonal;
}

// The service "emergency" counts as each kind, so such a building is listed under police, fire and
// health alike.
bool serviceOf(const BuildingSpec& s, std::string_view kind) {
    return s.cityService == kind || s.cityService == "emergency";
}

// Sizes 4, 5 and 6 share the last switch: 5 gives min(5, 4) - 1 = 3. A size outside 1 to 6, or not
// a whole number, passes no switch, so that building is never listed, not even by a search.
bool sizePasses(const BuildingSpec& s, const SizeSwitches& sizes) {
    const double n = getPngInfo(s.name).size;
    for (int i = 1; i <= 6; ++i)
        if (n == i) return sizes[static_cast<std::size_t>(std::min(i, 4) - 1)];
    return false;
}

}  // namespace

bool isBuildingUnlocked(std::string_view code) {
    // The unlocked codes are one string with a bar after each code. Searching with the bar keeps
    // "m8" from being found in "m88|".
    const std::string mark = std::string(code) + "|";
    return gameStats.unlockedBuildings.find(mark) != std::string::npos;
}

bool countsAsUnlocked(const BuildingSpec& spec) {
    return isBuildingUnlocked(spec.name) || spec.unlock <= gameStats.level;
}

// Gives an empty view for a tab out of range; categoryTab turns that back into 0, and onCategory
// then accepts nothing.
std::string_view categoryName(int tab) {
    return tab >= 1 && tab <= catalogueTabCount ? categoryNames[static_cast<std::size_t>(tab - 1)]
                                                : std::string_view{};
}

int categoryTab(std::string_view category) {
    for (int t = 1; t <= catalogueTabCount; ++t)
        if (categoryName(t) == category) return t;
    return 0;
}

// An empty list means the tab has no sub-categories. onCategory compares these words literally, so
// one added here needs a test there or it lists nothing. "water" stands in two tabs: under
// utilities it asks for water above 0, under transport for that search word.
const std::vector<std::string_view>& subCategories(int tab) {
    static const std::vector<std::vector<std::string_view>> lists = {
        {"all", "houses", "towers", "historic"},
        {"all", "businesses", "towers"},
        {},
        {"all", "police", "fire", "health", "education", "sports", "government"},
        {"all", "power", "water", "trash"},
        {"all", "public transport", "water", "air", "military", "space"},
        {"all", "residential", "commercial", "decorations", "community", "government", "mixed use",
         "arcology", "sports"},
        {},
        {"all", "parks", "decorations", "landscape", "flags"},
        {}};
    static const std::vector<std::string_view> none;
    return tab >= 1 && tab <= catalogueTabCount ? lists[static_cast<std::size_t>(tab - 1)] : none;
}

SizeSwitches buildingSizeSwitches() {
    SizeSwitches s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = i < gameStats.buildingSizes.size() && gameStats.buildingSizes[i];
    return s;
}

bool onCategory(const BuildingSpec& s, std::string_view category, std::string_view sub) {
    const bool all = sub.empty() || sub == "all";
    const bool tree = isBuildingATree(s.name);
    switch (categoryTab(category)) {
        case 1:
            if (!plainTab(s, "residential")) return false;
            return all || (sub == "houses" && s.search == "residential") ||
                   (sub == "historic" && s.search == "historic") || (sub == "towers" && s.search.empty());
        case 2:
            if (!plainTab(s, "commercial")) return false;
            return all || (sub == "businesses" && s.search == "commercial") ||
                   (sub == "towers" && s.search.empty());
        case 3:
            return s.type == "industrial" && !s.isSpecial;
        case 4:
            if (!plainTab(s, "community")) return false;
            return all || ((sub == "police" || sub == "fire" || sub == "health") && serviceOf(s, sub)) ||
                   (sub == "education" && s.cityService == "education") ||
                   (sub == "sports" && s.search == "sports") ||
                   (sub == "government" && s.search == "government");
        case 5:
            if (s.type != "utilities") return false;
            return all || (sub == "power" && s.power > 0) || (sub == "water" && s.water > 0) ||
                   (sub == "trash" && s.trash > 0);
        case 6:
            if (all) return s.type == "transport" || s.type == "military" || s.type == "space";
            // These three go by the search word alone, whatever the type; military and space go by
            // the type.
            if (sub == "public transport" || sub == "water" || sub == "air") return s.search == sub;
            return (sub == "military" || sub == "space") && s.type == sub;
        case 7:
            if (!s.isSpecial) return false;
            if (all) return true;
            if (sub == "residential" || sub == "commercial" || sub == "community" || sub == "decorations" ||
                sub == "arcology")
                return s.type == sub;
            if (sub == "government" || sub == "sports") return s.search == sub;
            return sub == "mixed use" && s.type == "residential" && s.yield > 0;
        case 8:
            return s.type == "farming" && !s.isSpecial;
        case 9:
            if (!plainTab(s, "decorations") || tree) return false;
            return all || (sub == "parks" && s.search == "park") ||
                   (sub == "decorations" && s.search.empty()) || (sub == "flags" && s.search == "flag") ||
                   (sub == "landscape" && isBuildingALandscape(s.name));
        case 10:
            return s.type == "decorations" && tree;
        default:
            return false;
    }
}

// Matches any part of the translated name, so players search in their own language. An empty text
// would match every name; applySearchText turns it away before it gets here.
bool nameMatches(const BuildingSpec& spec, std::string_view text) {
    return lowerAscii(language.translate(spec.displayName)).find(lowerAscii(text)) != std::string::npos;
}

// A search outranks new-only, and either one sets the category aside, so results come from all
// tabs. Those mixed lists are ordered by unlock level, with equal levels in table order; a
// category keeps the order of building_Specs. The size, lock and price switches apply in every
// mode.
std::vector<int> selectCatalogue(const CatalogueFilter& f) {
    std::vector<int> out;
    const bool sorted = f.search.has_value() || f.newOnly;
    for (std::size_t i = 0; i < building_Specs.size(); ++i) {
        const BuildingSpec& s = building_Specs[i];
        if (!s.display) continue;
        if (f.search) {
            if (!nameMatches(s, *f.search)) continue;
        } else if (f.newOnly) {
            if (!s.isNew && s.unlock != gameStats.level) continue;
        } else if (!onCategory(s, f.category, f.subCategory)) {
            continue;
        }
        if (!sizePasses(s, f.sizes)) continue;
        if (f.hideLocked && !countsAsUnlocked(s)) continue;
        // A building priced in both money and gold needs both switches on, and one that costs
        // neither passes with both off.
        if (!f.showMoney && s.price > 0) continue;
        if (!f.showGold && s.gold > 0) continue;
        out.push_back(static_cast<int>(i) + 1);
    }
    if (sorted)
        std::stable_sort(out.begin(), out.end(), [](int a, int b) {
            return building_Specs[static_cast<std::size_t>(a - 1)].unlock <
                   building_Specs[static_cast<std::size_t>(b - 1)].unlock;
        });
    return out;
}

// ------------------------------------------------------------------ filter panel

namespace {

constexpr double panelW = 440, panelH = 200, rowH = 36;

void refreshWithCurrentTab() {
    if (CatalogueState* st = catalogueState()) refreshCatalogueList(std::string(categoryName(st->tab)));
}

void addSwitchRow(engine::Group* panel, double x, double y, bool on, const std::string& label,
                  std::function<void()> flip) {
    auto row = engine::display::newGroup(panel);
    row->setPosition(x, y);
    auto hit = engine::display::newRect(row.get(), 90, 0, 200, rowH - 4);
    hit->setAlpha(0);
    // The rectangle is invisible but takes the touches for the whole row, picture and label alike.
    // It is 4 px lower than the row pitch, so neighbouring rows do not overlap.
    hit->setHitTestable(true);
    FilterRowHit& record = hit->component<FilterRowHit>();
    record.label = label;
    record.on = on;
    catalogueui::picture(row.get(), on ? "on" : "off", 0, 0, 40, 20);
    addText(row.get(), 30, 0, language.translate(label), gameStats.language == "en" ? 14 : 13, {1, 1, 1, 1},
            200, "left");
    catalogueui::onTouchEnded(hit, std::move(flip));
}

void fadePanelOut() {
    CatalogueState* st = catalogueState();
    if (!st || !st->filterPanel) return;
    engine::GroupPtr panel = st->filterPanel;
    // The overlay may go, or another panel may open, during the 150 ms fade. The weak handle
    // covers the first case; the comparison below covers the second, so a newer panel's pointer is
    // not cleared.
    std::weak_ptr<CatalogueState> handle = catalogueStateHandle();
    catalogueui::fadeTo(panel, 0, 150, [panel, handle] {
        panel->removeSelf();
        if (auto s = handle.lock())
            if (s->filterPanel == panel) s->filterPanel.reset();
    });
}

}  // namespace

void showFilterPanel(bool redraw) {
    CatalogueState* st = catalogueState();
    if (!st || !st->filterLayer) return;
    if (st->filterPanel) st->filterPanel->removeSelf();
    auto group = engine::display::newGroup(st->filterLayer.get());
    st->filterPanel = group;
    // The catcher behind the box closes the panel.
    auto catcher = engine::display::newRect(group.get(), originX + centreX, originY + centreY, W * 3, H * 3);
    catcher->setFillColor(0, 0, 0, 0.2f);
    catalogueui::onTouchEnded(catcher, fadePanelOut);

    const double fx = st->filterIcon ? st->filterIcon->x() : originX + 300;
    // The box starts 40 left of the filter icon but at least 10 from originX: an icon at originX +
    // 30 would give originX - 10, and originX + 10 is used instead.
    const double left = std::max(originX + 10, fx - 40);
    auto box = engine::display::newGroup(group.get());
    box->setPosition(left, originY + 50);
    auto back = engine::display::newRect(box.get(), panelW / 2, panelH / 2, panelW, panelH);
    back->setFillColor(0.1f, 0.1f, 0.1f, 0.95f);
    back->setHitTestable(true);
    // Swallows touches on the box, which would otherwise reach the catcher and close the panel.
    back->addTouchListener([](engine::TouchEvent&) { return true; });
    auto divider = engine::display::newRect(box.get(), 270, panelH / 2, 1, panelH - 30);
    divider->setFillColor(0.4f, 0.4f, 0.4f, 1);
    auto close = catalogueui::picture(box.get(), "close", panelW - 20, 20, 30, 30);
    if (close) {
        catalogueui::onTouchEnded(close, fadePanelOut);
    }

    const double x0 = 25, y0 = 35;
    addSwitchRow(box.get(), x0, y0, st->newOnly, "show new buildings only", [] {
        CatalogueState* s = catalogueState();
        if (!s) return;
        s->newOnly = !s->newOnly;
        // selectCatalogue lets a search win over new-only, so a search left in place would hide
        // the effect of this switch.
        s->search.reset();
        refreshWithCurrentTab();
        if (!s->newOnly) showSubCategories();
        showFilterPanel(true);
    });
    addSwitchRow(box.get(), x0, y0 + rowH, st->hideLocked, "hide locked buildings", [] {
        if (CatalogueState* s = catalogueState()) s->hideLocked = !s->hideLocked;
        refreshWithCurrentTab();
        showFilterPanel(true);
    });
    // Half way between the rows at 71 and 115: 35 + 54 + 4 = 93. The 8 px added to the lower rows
    // make room for it.
    auto line = engine::display::newRect(box.get(), x0 + 110, y0 + rowH * 1.5 + 4, 220, 1);
    line->setFillColor(0.4f, 0.4f, 0.4f, 1);
    addSwitchRow(box.get(), x0, y0 + rowH * 2 + 8, st->showMoney, "show money", [] {
        if (CatalogueState* s = catalogueState()) s->showMoney = !s->showMoney;
        refreshWithCurrentTab();
        showFilterPanel(true);
    });
    addSwitchRow(box.get(), x0, y0 + rowH * 3 + 8, st->showGold, "show gold", [] {
        if (CatalogueState* s = catalogueState()) s->showGold = !s->showGold;
        refreshWithCurrentTab();
        showFilterPanel(true);
    });
    const SizeSwitches sizes = buildingSizeSwitches();
    const char* sizeLabels[] = {"1 x 1", "2 x 2", "3 x 3", "4 x 4 +"};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        addSwitchRow(box.get(), 290, y0 + rowH * static_cast<double>(i), sizes[i], sizeLabels[i], [i] {
            if (gameStats.buildingSizes.size() < 4) gameStats.buildingSizes.resize(4, true);
            gameStats.buildingSizes[i] = !gameStats.buildingSizes[i];
            refreshWithCurrentTab();
            showFilterPanel(true);
        });

    // A rebuild after a flipped switch skips the fade, so the panel does not blink at each touch.
    if (!redraw) {
        group->setAlpha(0);
        catalogueui::fadeTo(group, 1, 150);
    }
}

// ------------------------------------------------------------------ search and filter icons

void applySearchText(const std::string& text) {
    CatalogueState* st = catalogueState();
    if (!st || text.empty()) return;
    gameStats.buildingSizes.assign(4, true);
    st->showMoney = st->showGold = true;
    st->newOnly = st->hideLocked = false;
    if (!gameStats.buildingMenu) gameStats.buildingMenu = BuildingMenu{};
    gameStats.buildingMenu->includeMoney = true;
    gameStats.buildingMenu->includeGold = true;
    gameStats.buildingMenu->showNew = false;
    gameStats.buildingMenu->hideLocked = false;
    st->subCategory.reset();
    st->search = text;
    refreshCatalogueList(std::nullopt);
}

engine::DisplayPtr addSearchIcon(engine::Group* parent) {
    auto icon = catalogueui::picture(parent, "searchsmall", 0, 0, 36, 36);
    if (!icon) return icon;
    icon->setName("searchsmall");
    icon->setHitTestable(true);
    icon->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Began) fadePanelOut();
        if (e.phase != engine::TouchEvent::Phase::Ended) return true;
        CatalogueState* st = catalogueState();
        if (!st) return true;
        st->inputLock = true;
        ++st->inputLockSerial;
        const std::string current = st->search.value_or("");
        std::weak_ptr<CatalogueState> handle = catalogueStateHandle();
        textentry::create("search", "SEARCH", current, [handle](const std::string& text) {
            // The text may arrive after the overlay has gone. While the overlay is there, even an
            // empty text goes on to lockCatalogueInputFor, which takes over from the inputLock set
            // above.
            if (handle.expired()) return;
            applySearchText(text);
            lockCatalogueInputFor(1);
        });
        return true;
    });
    return icon;
}

engine::DisplayPtr addFilterIcon(engine::Group* parent) {
    auto icon = catalogueui::picture(parent, "filter", 0, 0, 36, 36);
    if (!icon) return icon;
    icon->setName("filter");
    catalogueui::onTouchEnded(icon, [] { showFilterPanel(false); });
    return icon;
}

}  // namespace gridmere
