/*
 * Builds the scrolling row of building tiles in the catalogue and keeps it current. A list build
 * turns the search, new-only or tab choice into entries that hold little more than a place and a
 * size; tiles are made when their place comes near the visible part and dropped when it leaves.
 * Scrolling and the arrows drive this through a per-frame worker, a list build calls it directly.
 * Everything works on the shared `CatalogueState`, and no tile is made without its strip view. A
 * touch on a tile becomes a tap, a drag out of the strip or a scroll.
 */
#include "scenes/catalogue/strip.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"

namespace gridmere {

using Phase = engine::TouchEvent::Phase;

namespace {
// Under the lowest picture foot (a 4-tile building at 0.8: 10 + 4 x 15 x 0.8 = 58).
constexpr double nameLabelY = 64;
}  // namespace

// Larger buildings get a smaller scale, and sizes outside 1 to 6 use the nearest end of the table.
// The slot is at least 80 wide even when the picture is narrower: size 2 with a picture 50 wide
// gives an image width of 60 and a slot of 80.
SlotLayout slotLayout(int size, double pw, double ph) {
    static constexpr double scales[] = {1.5, 1.2, 1, 0.8, 0.6, 0.5};
    SlotLayout l;
    l.scale = scales[std::clamp(size, 1, 6) - 1];
    if (l.scale * ph > 350) l.scale = 400 / ph;
    l.imageWidth = pw * l.scale;
    l.slotWidth = std::max(l.imageWidth, 80.0);
    return l;
}

TileLayout tileLayout(double imageWidth, double pw, double ph) {
    TileLayout l;
    // Dividing by the picture's own width recovers the scale the slot was laid out with: 90 / 60 =
    // 1.5 for a size 1 picture 60 wide, whose tile is then 60 x 1.5 + 10 = 100 wide. A picture
    // without width gets scale 0 instead of a division by zero.
    l.scale = pw > 0 ? std::clamp(imageWidth / pw, 0.0, 1.5) : 0;
    l.tileWidth = std::clamp(pw * l.scale + 10, 100.0, 300.0);
    if (l.scale * ph > 350) l.scale = 350 / ph;
    return l;
}

// Opens the details by sending the picture a touch that begins and ends on one spot, so it takes
// the same path as a player's tap. While the entry has no picture the request stays pending, and
// `makeTile` calls here again once that tile exists.
void openBuildingToOpen() {
    CatalogueState* st = catalogueState();
    if (!st || !st->buildingToOpen) return;
    CatalogueEntry* entry = findCatalogueEntry(*st->buildingToOpen);
    if (!entry || !entry->image) return;
    // Once: the building to open is spent whether or not the panel clears it.
    st->buildingToOpen.reset();
    // This copy keeps the picture alive through both events, whatever the first one sets off.
    engine::GroupPtr picture = entry->image;
    engine::TouchEvent began;
    began.phase = engine::TouchEvent::Phase::Began;
    began.x = began.xStart = entry->x;
    began.y = began.yStart = stripTileY;
    began.target = picture.get();
    picture->dispatchTouch(began);
    engine::TouchEvent ended = began;
    ended.phase = engine::TouchEvent::Phase::Ended;
    picture->dispatchTouch(ended);
}

// The first positive value in this order wins, so a building with both food and power shows the
// food icon. Zero and negative values count as nothing, and an empty name means that no icon is
// drawn.
std::string resourceIcon(const BuildingSpec& s) {
    if (s.yieldGold > 0) return "gold";
    if (s.food > 0) return "buildinginfo6";
    if (s.power > 0) return "buildinginfo2";
    if (s.water > 0) return "buildinginfo3";
    if (s.trash > 0) return "buildinginfo5";
    return {};
}

// Decides what one touch on a tile means. `focus` is true from the press until the touch is used
// up, and once it is false the later moves and the release are ignored, so a touch that became a
// drag or a scroll can't also count as a tap.
bool handleStripTileTouch(StripTileTouch& state, const engine::GroupPtr& picture, const StripTileActions& a,
                          engine::TouchEvent& e) {
    if (!picture) return true;
    engine::Input& input = engine::runtime().input();
    switch (e.phase) {
        case Phase::Began:
            state.focus = true;
            // The resting place is noted at the press, because a draggable picture follows the
            // finger and has to return here on a tap, a scroll or a cancel.
            state.startX = picture->x();
            state.startY = picture->y();
            return true;
        case Phase::Moved: {
            if (!state.focus) return true;
            input.setFocus(picture, e.id);
            const double dy = e.y - e.yStart;
            if (a.canDrag) {
                // The picture follows upward movement only; a downward pull leaves it where it is.
                // This test also comes before the sideways one, so a move that passes both
                // distances at once drags the building out.
                if (dy < 0) picture->setY(state.startY + dy);
                if (dy < -dragOutDistance) {
                    state.focus = false;
                    // The placing takes this very touch over when the city scene acts on the result.
                    input.setFocus(nullptr, e.id);
                    if (a.onDragOut) a.onDragOut(e);
                    return true;
                }
            }
            if (std::abs(e.x - e.xStart) > dragOutDistance) {
                state.focus = false;
                // The picture goes back first, then the strip takes over this touch. From there on
                // the finger scrolls the row and no longer moves the picture.
                picture->setPosition(state.startX, state.startY);
                if (a.strip) a.strip->takeFocus(e);
            }
            return true;
        }
        case Phase::Ended:
            if (!state.focus) return true;
            // The touch is closed and the picture put back before `onTap` runs, so the callback
            // finds the tile at rest.
            state.focus = false;
            input.setFocus(nullptr, e.id);
            picture->setPosition(state.startX, state.startY);
            if (a.onTap) a.onTap();
            return true;
        // A cancelled touch restores the picture but never counts as a tap.
        case Phase::Cancelled:
            if (state.focus) picture->setPosition(state.startX, state.startY);
            state.focus = false;
            return true;
    }
    return true;
}

// The strip is made without a parent, so the caller has to insert it into a layer.
engine::widgets::ScrollViewPtr newBottomStrip(std::function<void(engine::widgets::ScrollEvent&)> listener) {
    engine::widgets::ScrollViewOptions o;
    o.left = originX;
    o.top = originY + H - stripHeight;
    o.width = W;
    o.height = stripHeight;
    o.verticalScrollDisabled = true;
    o.hideBackground = true;
    o.hideScrollBar = true;
    // The tiles decide when a touch on them becomes a scroll.
    o.threshold = 1e9;
    o.listener = std::move(listener);
    return engine::widgets::newScrollView(nullptr, o);
}

// The pointer leads into the strip's own list and is good only until the next list build clears
// it. The result is null when the catalogue has no state or the current list lacks the code, for
// instance because a filter leaves it out.
CatalogueEntry* findCatalogueEntry(const std::string& code) {
    CatalogueState* st = catalogueState();
    if (!st) return nullptr;
    for (CatalogueEntry& e : st->strip.list)
        if (e.spec && e.spec->name == code) return &e;
    return nullptr;
}

namespace {

// An entry with a count of zero or less is treated like no entry at all.
bool hasPlaced(const std::string& code) {
    const auto it = buildingsPlaced.find(code);
    return it != buildingsPlaced.end() && it->second > 0;
}

engine::widgets::ScrollView* stripView() {
    CatalogueState* st = catalogueState();
    return st ? st->strip.view.get() : nullptr;
}

// ------------------------------------------------------------------ tile touch

bool onTileTouch(const std::shared_ptr<StripTileTouch>& state, int index, engine::TouchEvent& e) {
    CatalogueState* st = catalogueState();
    if (!st || !catalogueActive()) return true;
    // The tile is looked up by its catalogue index for every event, since a list build may have
    // replaced the entries after the listener was attached. A touch whose entry or picture is gone
    // is swallowed.
    auto it = std::find_if(st->strip.list.begin(), st->strip.list.end(),
                           [index](const CatalogueEntry& c) { return c.index == index; });
    if (it == st->strip.list.end() || !it->image) return true;
    CatalogueEntry& entry = *it;
    StripTileActions a;
    a.canDrag = entry.canDrag;
    a.strip = stripView();
    a.onDragOut = [code = entry.spec->name](const engine::TouchEvent& moved) {
        handBack("buildingDrag", {{"building", code}, {"x", moved.x}, {"y", moved.y}}, true);
    };
    // The reference to the entry is used only while `handleStripTileTouch` runs below. The details
    // open at the tile's present place, or at the laid-out place when there is no tile object.
    a.onTap = [&entry] {
        setStripWorker(true);
        const double x = entry.object ? entry.object->x() : entry.x;
        const double y = entry.object ? entry.object->y() : stripTileY;
        showBuildingDetails(entry.index, x, y);
    };
    return handleStripTileTouch(*state, entry.image, a, e);
}

// ------------------------------------------------------------------ making and removing tiles

bool canAfford(const BuildPrice& price) {
    return price.inGold ? price.price <= gameStats.getGold() : price.price <= gameStats.getMoney();
}

// The padlock and whether the picture drags out; the tile and its picture exist.
void applyTileState(CatalogueEntry& entry, bool affordable) {
    const bool unlocked = countsAsUnlocked(*entry.spec);
    entry.canDrag = unlocked && affordable && gameStats.firstLoad != 1;
    if (unlocked && entry.padlock) {
        entry.padlock->removeSelf();
        entry.padlock.reset();
    } else if (!unlocked && !entry.padlock && entry.object) {
        // Over the foot of the picture.
        const double foot = entry.image ? entry.image->y() - 12 : 0;
        entry.padlock = catalogueui::picture(entry.object.get(), "padlock", 0, foot, 40, 40);
        if (entry.padlock) {
            entry.padlock->setAlpha(0.75);
            entry.padlock->setName("padlock");
        }
    }
}

// Builds the tile for an entry already laid out, leaving the entry's place and size as they are.
// Group, picture, state, labels and insertion follow in that order because the later steps need
// the earlier ones.
void makeTile(CatalogueEntry& entry) {
    CatalogueState* st = catalogueState();
    if (!st || !catalogueActive() || !st->strip.view) return;
    const BuildingSpec& s = *entry.spec;
    const std::string code = s.name;
    const BuildPrice price = getBuildPrice(code);
    const bool affordable = canAfford(price);
    const TileLayout layout = tileLayout(entry.imageWidth, s.width, s.height);
    const double sc = layout.scale, tw = layout.tileWidth;
    const bool english = gameStats.language == "en";

    auto tile = engine::display::newGroup(nullptr);
    tile->setPosition(entry.x, stripTileY);
    auto picture = engine::display::newGroup(tile.get());
    picture->setScale(sc, sc);
    // Lowered so that the middle of its ground stands at the tile's place.
    picture->setY(10 + entry.size * tileH / 2 * sc);
    getBuildingImage(code, picture.get(), false, sc * s.height > 150);
    entry.image = picture;
    entry.padlock.reset();

    const bool tutorial = gameStats.firstLoad == 1;
    const bool unlocked = countsAsUnlocked(s);
    // Has to be set before `applyTileState`, which puts the padlock into this group and adds none
    // while it is empty.
    entry.object = tile;
    applyTileState(entry, affordable);
    // During the tutorial a locked building gets no listener and so doesn't react at all. At other
    // times it can still be tapped for its details, though `canDrag` keeps it in the strip.
    if (unlocked || !tutorial) {
        auto touch = std::make_shared<StripTileTouch>();
        // The listener keeps the index rather than the entry, which a list build would destroy.
        const int index = entry.index;
        picture->addTouchListener(
            [touch, index](engine::TouchEvent& e) { return onTileTouch(touch, index, e); });
    }
    if (_debug) {
        auto disc = engine::display::newCircle(tile.get(), -tw / 2 + 12, -60, 10);
        disc->setFillColor(0.4f, 0.4f, 0.4f, 1);
        addText(tile.get(), -tw / 2 + 12, -60, s.unlock, 10);
    }
    if (const std::string icon = resourceIcon(s); !icon.empty())
        catalogueui::picture(tile.get(), icon, -tw / 2 + 12, picture->y() - 20, 24, 24);

    // The highlight ends as soon as one building of this kind is placed, and it doesn't appear for
    // a city whose start version is already the current one.
    const bool shownNew = s.isNew && gameStats.startVersion < gameStats.currentVersion && !hasPlaced(code);
    const engine::Color nameColour = shownNew ? engine::Color{1, 1, 0.25f, 1} : engine::Color{1, 1, 1, 1};
    const double nameSize = english ? 13 : 12;
    const ShadowedText name =
        addText(tile.get(), 0, nameLabelY, language.translate(s.displayName), nameSize, nameColour, tw);
    // A name that wraps grows upwards, so that its last line keeps its place above the price.
    if (name.text) {
        const double oneLine =
            engine::measureText("x", name.text->font(), nameSize, 0, engine::TextAlign::Center).height;
        // The text grows around its middle, so half of the extra height is enough: a name 30 high
        // with lines of 15 moves up by 7.5. A name on one line doesn't move.
        const double rise = std::max(0.0, (name.text->height() - oneLine) / 2);
        for (const auto& t : {name.text, name.shadow})
            if (t) t->setY(t->y() - rise);
    }

    std::string priceText;
    if (price.inGold) {
        priceText = std::to_string(price.price) + " " + language.translate("gold");
    } else {
        const std::string amount = comma_value(static_cast<double>(price.price));
        // Only a money price of zero reads as free; a gold price shows its number whatever it is.
        priceText = amount == "0" ? language.translate("free") : "$" + amount;
    }
    const ShadowedText label =
        addText(tile.get(), 0, nameLabelY + 17, priceText, 12,
                affordable ? catalogueui::affordableColour : catalogueui::unaffordableColour, tw);
    // Kept so that `refreshCatalogueTiles` can recolour the price without making the tile again.
    entry.text = label.text;

    // The tile may have been asked for while the strip went away.
    if (!catalogueActive() || !st->strip.view) {
        entry.object.reset();
        entry.image.reset();
        entry.text.reset();
        entry.padlock.reset();
        return;
    }
    st->strip.view->view()->insert(0, tile);
    entry.object = tile;
    // Marks the tile as made, so that the next pass over the list doesn't make a second one.
    entry.isVisible = true;

    // Comes last because the simulated tap needs the entry's picture and listener, and the details
    // are placed by the tile's position.
    if (st->buildingToOpen && *st->buildingToOpen == code) openBuildingToOpen();
}

// Only the tile goes; the entry keeps its place and size in the list, so scrolling back makes the
// tile anew. With the picture reset, touches and `openBuildingToOpen` pass this entry over.
void removeTile(CatalogueEntry& entry) {
    if (!catalogueActive()) return;
    if (entry.object) entry.object->removeSelf();
    entry.object.reset();
    entry.image.reset();
    entry.text.reset();
    entry.padlock.reset();
    entry.isVisible = false;
}

void updateVisibleTilesNow() {
    CatalogueState* st = catalogueState();
    if (!st || !catalogueActive() || !st->strip.view) return;
    const double content = st->strip.view->contentPosition().x;
    // The content position turns negative as the strip scrolls: at -500 the visible part runs from
    // 500 to 500 + W. A positive value, with the row pulled past its left end, counts as 0.
    const double offset = content > 0 ? 0 : -content;
    const double lo = offset - tileWindow, hi = offset + W + tileWindow;
    // Tiles made here may open a detail panel that rebuilds nothing, but be safe against a list
    // build from inside: walk by index and stop when the list changed.
    const std::size_t n = st->strip.list.size();
    for (std::size_t i = 0; i < n && i < st->strip.list.size(); ++i) {
        CatalogueEntry& entry = st->strip.list[i];
        if (entry.x > lo && entry.x < hi && !entry.isVisible)
            makeTile(entry);
        else if ((entry.x > hi || entry.x < lo) && entry.isVisible)
            removeTile(entry);
    }
    // The arrows are left alone while the details are open. Otherwise each one hides within 100 of
    // its own end, and both hide when the whole row fits the width.
    if (!isBuildingDetailsOpen()) {
        const double width = st->strip.contentWidth;
        if (st->leftArrow) st->leftArrow->setVisible(width > W && offset > 100);
        if (st->rightArrow) st->rightArrow->setVisible(width > W && offset < width - W - 100);
    }
}

// ------------------------------------------------------------------ scrolling

void onStripScroll(engine::widgets::ScrollEvent& e) {
    CatalogueState* st = catalogueState();
    if (!st || !catalogueActive() || !st->strip.view) return;
    // A scroll event during an arrow's glide takes over from it: the strip is set to where it
    // stands and the worker stops. This has to come before the phase checks below, so that a newly
    // begun drag can start the worker again.
    if (st->strip.isScrolling) {
        st->strip.isScrolling = false;
        const engine::Point at = st->strip.view->contentPosition();
        st->strip.view->scrollToPosition(at.x, 0, 0);
        setStripWorker(false);
    }
    if (gameStats.buildingMenu) gameStats.buildingMenu->lastMenuX = st->strip.view->contentPosition().x;
    if (e.phase == engine::widgets::ScrollEvent::Phase::Began) setStripWorker(true);
    if (e.phase == engine::widgets::ScrollEvent::Phase::Stopped) setStripWorker(false);
}

void onArrow(bool right) {
    CatalogueState* st = catalogueState();
    if (!st || !st->strip.view) return;
    setStripWorker(true);
    const double d = std::abs(st->strip.view->contentPosition().x);
    const double width = st->strip.contentWidth;
    // The glide takes a tenth of the remaining distance in milliseconds, kept between 400 and
    // 4500. At 2000 in a row 12000 wide, going right takes 1000, while going left would take 200
    // and is raised to 400.
    const double duration = std::clamp(right ? (width - d) / 10 : d / 10, 400.0, 4500.0);
    if (width <= W) return;
    st->strip.isScrolling = true;
    // The glide may outlast the catalogue, so its end works through a weak handle and does nothing
    // when the state is gone.
    std::weak_ptr<CatalogueState> handle = catalogueStateHandle();
    st->strip.view->scrollTo(
        right ? "right" : "left", duration,
        [handle] {
            auto s = handle.lock();
            if (!s || !s->strip.view) return;
            s->strip.isScrolling = false;
            if (gameStats.buildingMenu)
                gameStats.buildingMenu->lastMenuX = s->strip.view->contentPosition().x;
            setStripWorker(false);
        },
        engine::easing::inOutSine);
}

// The notice goes into the strip layer, so a new list build clears it away even before its fade
// ends. The callback holds a reference to it until it removes itself.
void showNothingFound(engine::Group* layer) {
    auto notice = engine::display::newGroup(layer);
    notice->setPosition(originX + centreX, originY + centreY);
    notice->setName("nothingFound");
    auto box = engine::display::newRect(notice.get(), 0, 0, 260, 60);
    box->setFillColor(0.1f, 0.1f, 0.1f, 0.9f);
    addText(notice.get(), 0, 0, language.translate("nothing found"), 18);
    notice->setAlpha(0);
    catalogueui::fadeTo(notice, 1, 250);
    catalogueui::fadeTo(
        notice, 0, 750, [notice] { notice->removeSelf(); }, 2000);
}

// The state record as the list build leaves it.
void writeBack(CatalogueState& st) {
    if (!gameStats.buildingMenu) gameStats.buildingMenu = BuildingMenu{};
    BuildingMenu& m = *gameStats.buildingMenu;
    m.showNew.reset();
    m.lastMenu.reset();
    m.lastMenuX = 0;
    m.lastSearch.reset();
    if (st.search) {
        st.newOnly = false;
        m.lastSearch = st.search;
    } else if (!st.newOnly) {
        m.lastMenu = st.tab;
        m.lastMenuCategory = st.subCategory;
    }
    m.showNew = st.newOnly;
    m.hideLocked = st.hideLocked;
    m.includeMoney = st.showMoney;
    m.includeGold = st.showGold;
}

}  // namespace

// Rebuilds the whole row from the current state. The category matters only to a tab list; a search
// or new-only list is chosen without it, and an absent category becomes an empty name.
void buildCatalogueList(const std::optional<std::string>& category) {
    CatalogueState* st = catalogueState();
    if (!st || !st->stripLayer) return;
    if (!st->subCategory) st->subCategory = "all";
    cleanGroup(st->stripLayer.get());
    st->strip.view.reset();
    // Ends the life of all entries, so pointers from `findCatalogueEntry` must not be kept across
    // a build.
    st->strip.list.clear();

    if (isBuildingDetailsOpen()) {
        removeBuildingDetails();
        lockCatalogueInputFor(500);
        for (const auto& o : {st->leftArrow, st->rightArrow, engine::DisplayPtr(st->tabLayer)})
            if (o) o->setAlpha(1);
    }
    // The worker belonged to the strip just dropped. Switching it off needs no view, so it works
    // even at this point.
    setStripWorker(false);

    auto shade = engine::display::newRect(st->stripLayer.get(), originX + centreX, originY + H - 100, W, 200);
    shade->setGradient(engine::Gradient{{0, 0, 0, 0}, {0, 0, 0, 0.8f}, engine::Gradient::Direction::Down});

    auto strip = newBottomStrip(onStripScroll);
    strip->setName("catalogueStrip");
    st->strip.view = strip;
    st->strip.isScrolling = false;

    const bool tabList = !st->search && !st->newOnly;
    if (st->underline) st->underline->setVisible(tabList);
    // Runs before the heading and the filter read the state, because it switches new-only off when
    // a search is set.
    writeBack(*st);
    if (!st->tutorial) {
        if (st->search)
            setHeading(language.translate("search"));
        else if (st->newOnly)
            setHeading(language.translate("new"));
        else if (*st->subCategory != "all")
            setHeading(language.translate(*st->subCategory));
        else
            setHeading();
    }
    if (!tabList && st->subCategoryList) {
        st->subCategoryList->removeSelf();
        st->subCategoryList.reset();
    }

    CatalogueFilter f;
    f.search = st->search;
    f.newOnly = st->newOnly;
    f.category = category.value_or("");
    f.subCategory = *st->subCategory;
    f.hideLocked = st->hideLocked;
    f.showMoney = st->showMoney;
    f.showGold = st->showGold;
    f.sizes = buildingSizeSwitches();
    // Each slot has a margin of 10 on both sides and `entry.x` is its middle. Slots of 80 and 120
    // put their tiles at 60 and 180, and `total` becomes 100 + 140 = 240, the right edge of the
    // second slot.
    double x = 10, total = 0;
    for (int index : selectCatalogue(f)) {
        // Selected positions count from 1, so one is taken off for the array. The entry only
        // points at the record and doesn't own it.
        const BuildingSpec& s = building_Specs[static_cast<std::size_t>(index - 1)];
        const PngInfo png = getPngInfo(s.name);
        const int n = static_cast<int>(png.size);
        const SlotLayout slot = slotLayout(n, png.width, png.height);
        CatalogueEntry entry;
        entry.spec = &s;
        entry.index = index;
        x += slot.slotWidth / 2 + 10;
        entry.x = x;
        entry.imageWidth = slot.imageWidth;
        x += slot.slotWidth / 2 + 10;
        entry.size = n;
        total += slot.slotWidth + 20;
        st->strip.list.push_back(std::move(entry));
    }
    const std::size_t count = st->strip.list.size();
    const std::string countText = std::to_string(count) + " " + language.translate("buildings");
    if (st->countLabel) st->countLabel->setText(countText);
    if (st->countShadow) st->countShadow->setText(countText);

    st->stripLayer->insert(strip);
    // Two transparent markers stand at the ends of the content and stay there while tiles between
    // them come and go.
    auto start = engine::display::newRect(nullptr, 0, 0, 1, 1);
    start->setAlpha(0);
    strip->insert(start);
    auto end = catalogueui::picture(nullptr, "tmp", total, stripTileY, 1, 1);
    if (end) {
        end->setAlpha(0);
        strip->insert(end);
    }
    // Has to be known before the first pass over the tiles, which reads it to show or hide the
    // arrows.
    st->strip.contentWidth = total;
    strip->setScrollWidth(total);
    updateVisibleTiles();
    if (count == 0) showNothingFound(st->stripLayer.get());
}

// The old row sinks by 100 and fades before the new one is built and rises into place. The
// category is fixed at the call, but search, switches and sub-category are read when the build
// runs. Without an old row the build happens at once.
void refreshCatalogueList(const std::optional<std::string>& category) {
    CatalogueState* st = catalogueState();
    if (!st || !st->stripLayer) return;
    engine::DisplayPtr old = st->strip.view;
    std::weak_ptr<CatalogueState> handle = catalogueStateHandle();
    auto rebuild = [handle, category] {
        auto s = handle.lock();
        if (!s) return;
        buildCatalogueList(category);
        if (!s->strip.view) return;
        engine::DisplayPtr fresh = s->strip.view;
        // The build leaves the strip at its resting height, so that value is read first and serves
        // as the target of the rise.
        const double y = fresh->y();
        fresh->setY(y + 100);
        engine::TweenParams p;
        p.values = {{"y", y}};
        p.time = 100;
        engine::runtime().transitions().to(fresh, std::move(p));
    };
    if (!old) {
        rebuild();
        return;
    }
    engine::TweenParams p;
    p.values = {{"alpha", 0.0}, {"y", old->y() + 100}};
    p.time = 100;
    p.onComplete = rebuild;
    engine::runtime().transitions().to(old, std::move(p));
}

// Brings padlocks, dragging and price colours up to date in place, for example after the balance
// changed. Entries without a tile are skipped, since `makeTile` works these out afresh.
void refreshCatalogueTiles() {
    CatalogueState* st = catalogueState();
    if (!st) return;
    for (CatalogueEntry& entry : st->strip.list) {
        if (!entry.isVisible) continue;
        // Each tile on its own: one that fails leaves the others to be refreshed.
        callProtected(
            "refreshCatalogueTile",
            [&entry] {
                const bool affordable = canAfford(getBuildPrice(entry.spec->name));
                applyTileState(entry, affordable);
                // Dragging is off during the tutorial, so `canDrag` alone would show every price
                // as out of reach; the second part keeps the colour right for unlocked buildings
                // the player can pay for.
                const bool payable = entry.canDrag || (affordable && gameStats.firstLoad == 1 &&
                                                       countsAsUnlocked(*entry.spec));
                const engine::Color c =
                    payable ? catalogueui::affordableColour : catalogueui::unaffordableColour;
                if (entry.text) entry.text->setFillColor(c.r, c.g, c.b, c.a);
            },
            Protect::always);
    }
}

void updateVisibleTiles() {
    callProtected("updateVisibleTiles", updateVisibleTilesNow);
}

// Repeated calls with the same value do nothing, so callers needn't know whether the worker
// already runs, and one "off" is enough to end it. It can't be started without a strip view.
void setStripWorker(bool on) {
    CatalogueState* st = catalogueState();
    if (!st) return;
    auto& frames = engine::runtime().enterFrame;
    if (on && st->strip.view && !st->strip.workerOn) {
        st->strip.worker = frames.add([](const engine::FrameEvent&) {
            updateVisibleTiles();
            return false;
        });
        st->strip.workerOn = true;
    } else if (!on && st->strip.workerOn) {
        frames.remove(st->strip.worker);
        st->strip.workerOn = false;
    }
}

void addScrollArrows() {
    CatalogueState* st = catalogueState();
    if (!st || !st->tabLayer) return;
    // Both arrows share one picture, which is mirrored for the left side. They live in the tab
    // layer, so a list build, which empties only the strip layer, leaves them in place.
    for (bool right : {false, true}) {
        auto arrow = catalogueui::picture(st->tabLayer.get(), "scroll",
                                          right ? originX + W - 25 : originX + 25, originY + centreY, 40, 80);
        if (!arrow) continue;
        arrow->setName(right ? "scrollRight" : "scrollLeft");
        if (!right) arrow->setXScale(-1);
        catalogueui::onTouchEnded(arrow, [right] { onArrow(right); });
        (right ? st->rightArrow : st->leftArrow) = arrow;
    }
    // A new row starts at its left end, where there is nothing to scroll back to; later passes
    // over the tiles set both arrows.
    if (st->leftArrow) st->leftArrow->setVisible(false);
}

}  // namespace gridmere
