// The warehouse overlay: opening, header, the two views of the strip, the per-frame tile worker,
// the slot touches, buying a space, the arrows, the filter list and closing.
#include "scenes/warehouse/warehousescreen.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "scenes/catalogue/strip.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

using Phase = engine::TouchEvent::Phase;

namespace {

// The warehouse scene while it is up (the scene owns its state).
struct ShownWarehouse {
    // Weak, so it expires with the scene; late callbacks then get null from warehouseScreenState()
    // and stop.
    std::weak_ptr<WarehouseState> state;
    int layoutSerial = 0;  // changes with every strip build, so a touch of an old tile does nothing
};
ShownWarehouse& shownWarehouse() {
    return gamePart<ShownWarehouse>();
}

constexpr double topBarH = 50, headerBandH = 84;
constexpr double unlockSlotStep = 110;  // a slot of 90 and its two sides
const engine::Color white{1, 1, 1, 1};

bool english() {
    return gameStats.language == "en";
}

// A slot label: 14 px (13 for 14 bytes or more), squeezed to 90 % width outside English.
ShadowedText slotLabel(engine::Group* tile, double y, const std::string& text,
                       const engine::Color& colour = white) {
    const ShadowedText t = addText(tile, 0, y, text, text.size() >= 14 ? 13 : 14, colour, 140);
    if (!english())
        for (const auto& o : {t.text, t.shadow})
            if (o) o->setXScale(0.9);
    return t;
}

// The half heights of two lines, one above the other: the faces of some languages stand taller.
double lineGap(const ShadowedText& upper, const ShadowedText& lower, double least) {
    // When either line is missing there is nothing to measure and the least gap is returned.
    return upper && lower ? std::max(least, (upper.text->height() + lower.text->height()) / 2) : least;
}

std::shared_ptr<engine::Polygon> diamond(engine::Group* tile, const engine::Color& fill) {
    auto d = engine::display::newPolygon(tile, 0, 0, {{0, -20}, {45, 0}, {0, 20}, {-45, 0}});
    d->setFillColor(fill.r, fill.g, fill.b, fill.a);
    return d;
}

// The distance scrolled to the right as a positive number. The content's x runs negative, so -300
// gives 300; a strip pulled past its left end, say to 40, counts as 0.
double scrolled(const WarehouseState& st) {
    const double content = st.view ? st.view->contentPosition().x : 0;
    return content > 0 ? 0 : -content;
}

void stopWorker(WarehouseState& st) {
    if (!st.workerOn) return;
    engine::runtime().enterFrame.remove(st.worker);
    st.workerOn = false;
}

void startWorker(WarehouseState& st) {
    // workerOn keeps it to one listener: a second start does nothing, and stopWorker() may be
    // called at any time, even twice.
    if (st.workerOn) return;
    st.worker = engine::runtime().enterFrame.add([](const engine::FrameEvent&) {
        // Looked up anew on each frame instead of captured, as the state can go away between
        // frames.
        WarehouseState* s = warehouseScreenState();
        if (!s || !s->view) {
            // Without a strip the worker removes itself.
            if (s) stopWorker(*s);
            return false;
        }
        updateWarehouseTiles();
        return false;
    });
    st.workerOn = true;
}

// ------------------------------------------------------------------ slot touch

void onSlotEnded(WarehouseState& st, const WarehouseSlot& slot) {
    if (slot.isUnlock) {
        onUnlockSlot();
    } else if (slot.isBack) {
        switchWarehouseStrip(showStoredBuildings, true);
    } else if (slot.count == 1) {
        if (st.variants) {
            showStoredBuildingDetails(slot.building, slot.upgrade, slot.id);
        } else {
            // Only one copy is stored here, so no index is needed. The position is kept for the
            // next time the warehouse opens.
            gameStats.lastWarehouseX = st.view ? st.view->contentPosition().x : 0;
            showStoredBuildingDetails(slot.building, slot.upgrade, std::nullopt);
        }
    } else if (slot.count > 1) {
        const double at = st.view ? st.view->contentPosition().x : 0;
        // showStoredBuildings() uses this once to bring the main strip back to the same place
        // after the variants view.
        st.savedMainX = at;
        gameStats.lastWarehouseX = at;
        // Copied because the lambda runs after the old strip has sunk away, when the slot passed
        // in no longer exists.
        const int kind = slot.id;
        switchWarehouseStrip([kind] { showStoredVariants(kind); }, true);
    }
}

bool onSlotTouch(const std::shared_ptr<StripTileTouch>& touch, int serial, std::size_t index,
                 engine::TouchEvent& e) {
    WarehouseState* st = warehouseScreenState();
    // A touch from an earlier strip carries an old serial, and its index could point at a
    // different building in the new layout. Such touches are consumed without effect.
    if (!st || !warehouseScreenActive() || serial != shownWarehouse().layoutSerial ||
        index >= st->layout.slots.size())
        return true;
    // A copy, not a reference: a tap can replace the whole layout or grow its slot list while the
    // actions below still use the slot.
    const WarehouseSlot slot = st->layout.slots[index];
    StripTileActions a;
    // A single building drags out; a stack gives its copies one at a time from its variants view.
    a.canDrag = !slot.building.empty() && slot.count == 1;
    a.strip = st->view.get();
    a.onDragOut = [slot](const engine::TouchEvent& moved) {
        WarehouseState* s = warehouseScreenState();
        if (!s) return;
        // The index is passed only from the variants view. The finger's point goes along, which
        // the BUILD button of the details does not have.
        takeFromWarehouse(slot.building, slot.upgrade,
                          s->variants ? std::optional<int>(slot.id) : std::nullopt,
                          engine::Point{moved.x, moved.y});
    };
    a.onTap = [slot] {
        if (WarehouseState* s = warehouseScreenState()) onSlotEnded(*s, slot);
    };
    return handleStripTileTouch(*touch, slot.image, a, e);
}

// ------------------------------------------------------------------ tiles

void addBuildingTile(engine::Group* tile, const WarehouseSlot& slot, engine::GroupPtr& picture) {
    // The tile's scale comes from the picture's width and the slot's size; the icon and the count
    // badge are then placed by the resulting tile width, so they follow the picture's edges.
    const TileLayout layout = tileLayout(slot.imageWidth, slot.width, slot.height);
    const double sc = layout.scale, tw = layout.tileWidth;
    picture = engine::display::newGroup(tile);
    picture->setScale(sc, sc);
    // Lowered so that the middle of its ground stands at the tile's place.
    picture->setY(10 + slot.size * tileH / 2 * sc);
    getBuildingImage(slot.building, picture.get(), false, sc * slot.height > 150);
    picture->setHitTestable(true);
    const BuildingSpec* spec = getBuilding(slot.building);
    const double nameY = 64;
    slotLabel(tile, nameY, language.translate(spec ? spec->displayName : slot.building));
    // The level is shown for a single building only; the copies of a stack show theirs in the
    // variants view.
    if (slot.count == 1 && slot.upgrade > 0)
        slotLabel(tile, nameY + 17, language.translate("level <>", slot.upgrade),
                  catalogueui::affordableColour);
    if (spec)
        if (const std::string icon = resourceIcon(*spec); !icon.empty())
            catalogueui::picture(tile, icon, -tw / 2 + 12, picture->y() - 20, 24, 24);
    if (slot.count > 1) {
        auto badge = engine::display::newGroup(tile);
        badge->setName("countBadge");
        // Beside the top right of the picture's ground, clear of taller roofs.
        badge->setPosition(tw / 2 - 14, -30);
        auto disc = engine::display::newCircle(badge.get(), 0, 0, 13);
        disc->setFillColor(0.8f, 0, 0, 1);
        addText(badge.get(), 0, 0, std::to_string(slot.count), 14);
    }
}

// Builds the tile of one slot and marks it visible. A building, the unlock slot and the back slot
// each get a picture that takes touches; an empty place leaves the picture null and so gets no
// listener.
void makeSlotTile(WarehouseState& st, std::size_t index) {
    WarehouseSlot& slot = st.layout.slots[index];
    auto tile = engine::display::newGroup(nullptr);
    tile->setPosition(slot.x, stripTileY);
    engine::GroupPtr picture;
    if (!slot.building.empty()) {
        addBuildingTile(tile.get(), slot, picture);
    } else if (slot.piece == "empty") {
        diamond(tile.get(), {0.45f, 0.45f, 0.45f, 0.8f});
        slotLabel(tile.get(), 40, language.translate("empty"));
    } else {
        picture = engine::display::newGroup(tile.get());
        if (slot.isUnlock) {
            diamond(picture.get(), {0.12f, 0.12f, 0.12f, 0.95f});
            catalogueui::picture(picture.get(), "padlock", 0, -4, 30, 30);
            const ShadowedText word = slotLabel(tile.get(), 40, language.translate("unlock"));
            // Decided when the tile is made, so the price keeps its colour until the tile is made
            // again.
            const bool affordable = gameStats.getGold() >= warehouseSpacePrice;
            const ShadowedText price = slotLabel(
                tile.get(), 57, std::to_string(warehouseSpacePrice) + " " + language.translate("gold"),
                affordable ? catalogueui::affordableColour : catalogueui::unaffordableColour);
            const double below = lineGap(word, price, 17) - 17;
            for (const auto& o : {price.text, price.shadow})
                if (o) o->setY(o->y() + below);
        } else {
            catalogueui::picture(picture.get(), "goback", 0, 0, 50, 50);
            slotLabel(tile.get(), 40, language.translate("back"));
        }
        picture->setHitTestable(true);
    }
    if (picture) {
        auto touch = std::make_shared<StripTileTouch>();
        // Captured by value, so the tile stays tied to the strip it was made for, and
        // onSlotTouch() can tell when that strip has been replaced.
        const int serial = shownWarehouse().layoutSerial;
        picture->addTouchListener(
            [touch, serial, index](engine::TouchEvent& e) { return onSlotTouch(touch, serial, index, e); });
    }
    st.view->view()->insert(0, tile);
    slot.object = tile;
    slot.image = picture;
    slot.isVisible = true;
}

// Also fine for a slot without a tile, so buildStrip() can run it over the whole old layout.
void removeSlotTile(WarehouseSlot& slot) {
    if (slot.object) slot.object->removeSelf();
    slot.object.reset();
    slot.image.reset();
    slot.isVisible = false;
}

// ------------------------------------------------------------------ strip

void onStripScroll(engine::widgets::ScrollEvent&) {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->view) return;
    // A scroll event during a glide started by the code ends that glide: the flag is cleared and
    // the view is sent, in no time, to the place where it already is.
    if (st->isScrolling) {
        st->isScrolling = false;
        const engine::Point at = st->view->contentPosition();
        st->view->scrollToPosition(at.x, 0, 0);
    }
    // Only the main strip's place is remembered here; a position in the variants view would mean
    // nothing there.
    if (!st->variants) gameStats.lastWarehouseX = st->view->contentPosition().x;
}

// A fresh scroll view with the layout's slots; the worker makes the tiles.
void buildStrip(WarehouseState& st, WarehouseLayout layout, bool variants) {
    // The order matters. The worker stops first, and the old tiles go while the old layout still
    // holds them; the new serial comes before any new tile, because tiles capture it.
    stopWorker(st);
    for (WarehouseSlot& s : st.layout.slots) removeSlotTile(s);
    if (st.view) st.view->removeSelf();
    ++shownWarehouse().layoutSerial;
    st.variants = variants;
    st.layout = std::move(layout);
    st.isScrolling = false;
    st.view = newBottomStrip(onStripScroll);
    st.view->setName("warehouseStrip");
    st.stripLayer->insert(st.view);
    auto start = engine::display::newRect(nullptr, 0, 0, 1, 1);
    start->setAlpha(0);
    st.view->insert(start);
    st.view->setScrollWidth(st.layout.width);
    // Started after the view is set, since a worker that finds no view removes itself.
    startWorker(st);
    refreshWarehouseHeader();
}

// Starts out empty; refreshWarehouseHeader() fills it. That happens at the end of every
// buildStrip(), so the header has to exist before the first strip is shown.
engine::DisplayPtr headerText(WarehouseState& st, double x, double y, double size) {
    auto t = engine::display::newText(st.headerLayer.get(), "", x, y, textFont, size, 0,
                                      engine::TextAlign::Center);
    t->setFillColor(1, 1, 1, 1);
    return t;
}

void addHeader(WarehouseState& st) {
    const double y = originY + topBarH + headerBandH / 2;
    auto band = engine::display::newRect(st.headerLayer.get(), originX + centreX, y, W, headerBandH);
    band->setFillColor(0.12f, 0.12f, 0.12f, 0.9f);
    band->setHitTestable(true);
    // Keeps touches on the band from reaching whatever lies beneath it.
    band->addTouchListener([](engine::TouchEvent&) { return true; });
    const double captionSize = english() ? 15 : 14;
    const char* captions[] = {"warehouse capacity", "warehouse value", "warehouse usage"};
    // Runs parallel to the captions: entry k is the figure under caption k, so both lists must
    // keep the same order. The columns stand at 150, 400 and 650 from the left edge.
    std::shared_ptr<engine::Text>* values[] = {&st.capacityText, &st.valueText, &st.usageText};
    for (int k = 0; k < 3; ++k) {
        const double x = originX + 150 + k * 250;
        addText(st.headerLayer.get(), x, y - 14, language.translate(captions[k]), captionSize,
                catalogueui::accentColour, 240);
        *values[k] = std::dynamic_pointer_cast<engine::Text>(headerText(st, x, y + 12, captionSize + 3));
    }
    // The filter box at the right: a small downward triangle and the filter's name.
    auto box = engine::display::newGroup(st.headerLayer.get());
    box->setName("filterBox");
    box->setPosition(originX + W - 110, y);
    auto frame = engine::display::newRoundedRect(box.get(), 0, 0, 180, 36, 6);
    frame->setFillColor(0.2f, 0.2f, 0.2f, 1);
    auto triangle = engine::display::newPolygon(box.get(), -70, 0, {{-7, -4}, {7, -4}, {0, 5}});
    triangle->setFillColor(1, 1, 1, 1);
    st.filterText = engine::display::newText(box.get(), language.translate(st.filter), 10, 0, textFont, 16, 0,
                                             engine::TextAlign::Center);
    st.filterBox = box;
    catalogueui::onTouchBegan(box, openWarehouseFilterList);
}

void addArrows(WarehouseState& st) {
    for (bool right : {false, true}) {
        auto arrow =
            catalogueui::picture(st.headerLayer.get(), "scroll", right ? originX + W - 30 : originX + 30,
                                 originY + centreY, 60, 150);
        // Without its picture an arrow is left out and its pointer stays null, which is why the
        // users of the arrows test them first.
        if (!arrow) continue;
        arrow->setName(right ? "scrollRight" : "scrollLeft");
        // Both arrows use the same picture; the left one is mirrored.
        if (!right) arrow->setXScale(-1);
        catalogueui::onTouchEnded(arrow, [right] { onWarehouseArrow(right); });
        (right ? st.rightArrow : st.leftArrow) = arrow;
    }
    if (st.leftArrow) st.leftArrow->setVisible(false);
}

void closeWarehouse() {
    // The costs of a move in progress are cleared before control goes back.
    gameStats.currentMoveCost = gameStats.currentMoveGold = gameStats.currentMoveXP = 0;
    handBack("closeWarehouse");
}

void closeFilterList(double ms) {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->filterList) return;
    engine::GroupPtr list = st->filterList;
    // Cleared before the fade, so the list counts as closed at once and can be opened again while
    // the old one fades out.
    st->filterList.reset();
    catalogueui::fadeTo(list, 0, ms, [list] { list->removeSelf(); });
}

}  // namespace

WarehouseState* warehouseScreenState() {
    // The temporary shared pointer is gone on return, so the raw pointer lasts only as long as the
    // scene's own. Use it within the call and ask again in callbacks.
    return shownWarehouse().state.lock().get();
}

bool warehouseScreenActive() {
    // The state can outlast the time the warehouse is in front, so the active scene's name is
    // checked too. Tiles are neither updated nor touchable otherwise.
    return !shownWarehouse().state.expired() && sceneManager.activeScene.value_or("") == "cityWarehouse";
}

void showStoredBuildings() {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->stripLayer) return;
    buildStrip(*st, mainWarehouseSlots(st->filter), false);
    // The saved place is used once and then cleared, so a later rebuild starts at the left unless
    // someone saves a place again.
    if (st->savedMainX) {
        st->view->setContentPosition(*st->savedMainX, 0);
        st->savedMainX.reset();
    }
    // Called after the position is set, so tiles are made for what is really in view, without
    // waiting for the next frame.
    updateWarehouseTiles();
}

void showStoredVariants(int kindPosition) {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->stripLayer) return;
    // Kept for deleteStoredBuilding(), which uses it to see whether copies of this kind are left
    // and to show them again.
    st->kindPosition = kindPosition;
    buildStrip(*st, storedVariantSlots(kindPosition), true);
    updateWarehouseTiles();
}

// Swaps the strip by running build, either at once or, with a transition, after the old strip has
// sunk and faded for 100 ms. In that time the old layout is still the current one, so callers
// can't count on the new strip on return, and build must hold copies of what it needs.
void switchWarehouseStrip(const std::function<void()>& build, bool transition) {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    engine::DisplayPtr old = st->view;
    if (!transition || !old) {
        build();
        return;
    }
    // The scene can close during the tween; the expired handle then stops build from running.
    std::weak_ptr<WarehouseState> handle = shownWarehouse().state;
    engine::TweenParams p;
    p.values = {{"alpha", 0.0}, {"y", old->y() + 100}};
    p.time = 100;
    p.onComplete = [handle, build] {
        auto s = handle.lock();
        if (!s) return;
        build();
        if (!s->view) return;
        const double y = s->view->y();
        // The new strip starts 100 below its own place and rises to it, mirroring the way the old
        // one left.
        s->view->setY(y + 100);
        engine::TweenParams rise;
        rise.values = {{"y", y}};
        rise.time = 100;
        engine::runtime().transitions().to(s->view, std::move(rise));
    };
    engine::runtime().transitions().to(old, std::move(p));
}

void refreshWarehouseHeader() {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    const WarehouseHeader h = warehouseHeaderTexts(st->filter);
    if (st->capacityText) st->capacityText->setText(h.capacity);
    if (st->valueText) st->valueText->setText(h.value);
    if (st->usageText) st->usageText->setText(h.usage);
}

// Keeps tiles only for slots near the visible part: slots that enter the window get a tile, those
// that leave it lose theirs. It runs on every frame and does nothing for slots whose state already
// fits. The arrows are set in the same pass.
void updateWarehouseTiles() {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->view || !warehouseScreenActive()) return;
    const double d = scrolled(*st);
    // With the strip scrolled by 500, slots from 500 - tileWindow to 500 + W + tileWindow have
    // tiles. The margin on both sides lets a tile exist before it slides into view.
    const double lo = d - tileWindow, hi = d + W + tileWindow;
    for (std::size_t i = 0; i < st->layout.slots.size(); ++i) {
        WarehouseSlot& slot = st->layout.slots[i];
        const bool inside = slot.x >= lo && slot.x <= hi;
        if (inside && !slot.isVisible)
            makeSlotTile(*st, i);
        else if (!inside && slot.isVisible)
            removeSlotTile(slot);
    }
    if (st->details) return;
    const double end = st->layout.storedEnd;
    // The left arrow waits for more than 100 of scroll, so it does not appear after a slight
    // nudge.
    if (st->leftArrow) st->leftArrow->setVisible(st->layout.width > W && d > 100);
    if (st->rightArrow)
        st->rightArrow->setVisible(end > W &&
                                   std::lround(st->view->contentPosition().x) != std::lround(-(end - W)));
}

void onUnlockSlot() {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    // When the purchase does not go through, the overlay hands over to "getGold" and the strip
    // stays as it was.
    if (!buyWarehouseSpace()) {
        handBack("getGold");
        return;
    }
    // The layout is changed in place instead of rebuilt, so the scroll position and the other
    // tiles stay as they are.
    auto unlock = std::find_if(st->layout.slots.begin(), st->layout.slots.end(),
                               [](const WarehouseSlot& s) { return s.isUnlock; });
    if (unlock != st->layout.slots.end()) {
        // An index instead of the iterator, because the push_back below can move the slots in
        // memory.
        const std::size_t at = static_cast<std::size_t>(unlock - st->layout.slots.begin());
        removeSlotTile(*unlock);
        unlock->piece = "empty";
        unlock->isUnlock = false;
        if (st->view) makeSlotTile(*st, at);
        // Another unlock slot follows only while the capacity, already raised by the purchase, is
        // below the limit.
        if (warehouse.capacity < maxWarehouseSpace && st->view) {
            // Copied from the slot just turned empty, so it takes over the size and place; what
            // differs is set below.
            WarehouseSlot next = st->layout.slots[at];
            next.object.reset();  // the empty slot keeps its own tile
            next.image.reset();
            next.isVisible = false;
            next.piece = "unlock";
            next.isUnlock = true;
            next.x += unlockSlotStep;
            // Ids count from 1: with 12 slots in the layout the new one gets 13.
            next.id = static_cast<int>(st->layout.slots.size()) + 1;
            st->layout.slots.push_back(next);
            st->layout.width += unlockSlotStep;
            st->view->setScrollWidth(st->layout.width);
            makeSlotTile(*st, st->layout.slots.size() - 1);
            // A strip that fits the screen needs no scrolling. Otherwise it glides to its right
            // end to show the new slot, and the flag lets a scroll by the player cut this short.
            if (st->layout.width > W) {
                st->isScrolling = true;
                st->view->scrollTo("right", 250, [] {
                    WarehouseState* s = warehouseScreenState();
                    if (!s || !s->view) return;
                    s->isScrolling = false;
                    gameStats.lastWarehouseX = s->view->contentPosition().x;
                });
            }
        }
    }
    refreshWarehouseHeader();
    goalRecalculations().recalculateAchievements();
}

void onWarehouseArrow(bool right) {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->view || st->layout.width <= W) return;
    const double d = std::abs(st->view->contentPosition().x);
    const double end = st->layout.storedEnd;
    // A tenth of a millisecond per unit of distance, within limits: 12000 takes 1200 ms, 2000
    // would take 200 and is raised to 400, and 60000 is cut to 4500.
    const double duration = std::clamp(right ? (end - d) / 10 : d / 10, 400.0, 4500.0);
    st->isScrolling = true;
    st->view->scrollToPosition(
        right ? -(end - W) : 0, 0, duration,
        [] {
            WarehouseState* s = warehouseScreenState();
            if (!s || !s->view) return;
            s->isScrolling = false;
            gameStats.lastWarehouseX = s->view->contentPosition().x;
        },
        engine::easing::inOutSine);
}

// Hands the building over to be placed. The index is added only when one particular copy was
// chosen, and x and y only when it was dragged out, so the receiver must allow for either being
// absent.
void takeFromWarehouse(const std::string& code, int upgrade, std::optional<int> index,
                       std::optional<engine::Point> finger) {
    nlohmann::json data = {{"building", code}, {"upgrade", upgrade}};
    if (index) data["index"] = *index;
    if (finger) {
        data["x"] = finger->x;
        data["y"] = finger->y;
    }
    if (WarehouseState* st = warehouseScreenState()) {
        // The worker is stopped before control leaves the overlay, so no frame updates the tiles
        // during the handover.
        stopWorker(*st);
        st->kindPosition = 0;
    }
    handBack("addFromWarehouse", data, true);
}

void openWarehouseFilterList() {
    WarehouseState* st = warehouseScreenState();
    // A list that is already open is left alone, so two never lie on top of each other.
    if (!st || st->filterList || !st->filterBox) return;
    auto list = engine::display::newGroup(st->popupLayer.get());
    list->setName("filterList");
    st->filterList = list;
    // A touch anywhere outside the rows closes the list as soon as it begins; returning true keeps
    // that touch from the warehouse beneath.
    createScreenLock(list.get(), 0.3, [](engine::TouchEvent& e) {
        if (e.phase == Phase::Began) closeFilterList(50);
        return true;
    });
    const double x = st->filterBox->x(), y0 = st->filterBox->y() + 40;
    const std::vector<std::string>& rows = warehouseFilters();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = rows[i];
        auto row = engine::display::newGroup(list.get());
        // Rows are as high as their step, so they join without gaps: the first is centred 40 below
        // the filter box, the next at 76 and 112.
        row->setPosition(x, y0 + 36 * static_cast<double>(i));
        auto bar = engine::display::newRect(row.get(), 0, 0, 200, 36);
        bar->setFillColor(0.1f, 0.1f, 0.1f, 0.95f);
        catalogueui::picture(row.get(), st->filter == name ? "on" : "off", -80, 0, 32, 16);
        addText(row.get(), -56, 0, language.translate(name), english() ? 15 : 14, white, 150, "left");
        catalogueui::onTouchBegan(bar, [name] { chooseWarehouseFilter(name); });
    }
    list->setAlpha(0);
    catalogueui::fadeTo(list, 1, 100);
}

void chooseWarehouseFilter(const std::string& filter) {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    // Set before the switch, because showStoredBuildings() reads the filter only when it runs,
    // after the old strip has left.
    st->filter = filter;
    if (st->filterText) st->filterText->setText(language.translate(filter));
    // From the variants view the strip returns to where it was; from the main strip to its start.
    if (!st->variants) st->savedMainX = 0;
    switchWarehouseStrip(showStoredBuildings, true);
    closeFilterList(100);
}

CityWarehouse::~CityWarehouse() {
    // The frame listener is held by the runtime, not by the scene, so it is taken off here in case
    // exitScene() did not run; a second stop does no harm.
    if (state_) stopWorker(*state_);
}

void CityWarehouse::exitScene(const SceneEvent&) {
    if (state_) stopWorker(*state_);
}

void CityWarehouse::createScene(const SceneEvent&) {
    state_ = std::make_shared<WarehouseState>();
    // Published before anything is built: the strip, header and tile functions reach the state
    // through this handle and return early without it.
    shownWarehouse().state = state_;
    WarehouseState& st = *state_;
    // Set here because updateWarehouseTiles() makes no tiles unless this scene is the active one.
    sceneManager.activeScene = "cityWarehouse";
    setScreenCapture();

    // 1. The dim layer, the top bar with the heading and the close mark, the bottom shade.
    st.root = engine::display::newGroup(view.get());
    auto dim = engine::display::newRect(st.root.get(), originX + centreX, originY + centreY, W * 3, H * 3);
    dim->setFillColor(0, 0, 0, 0.2f);
    auto shade = engine::display::newRect(st.root.get(), originX + centreX, originY + H - 100, W, 200);
    shade->setGradient(engine::Gradient{{0, 0, 0, 0}, {0, 0, 0, 0.8f}, engine::Gradient::Direction::Down});
    auto foot = engine::display::newRect(st.root.get(), originX + centreX, originY + H - 10, W, 20);
    foot->setFillColor(0, 0, 0, 1);
    // The order of creation is the drawing order: the strip lies under the header and arrows, and
    // the pop-ups and the filter list cover both.
    st.stripLayer = engine::display::newGroup(st.root.get());
    st.headerLayer = engine::display::newGroup(st.root.get());
    st.popupLayer = engine::display::newGroup(st.root.get());
    auto bar =
        engine::display::newRect(st.headerLayer.get(), originX + centreX, originY + topBarH / 2, W, topBarH);
    bar->setFillColor(0.08f, 0.08f, 0.08f, 0.95f);
    bar->setHitTestable(true);
    bar->addTouchListener([](engine::TouchEvent&) { return true; });
    addText(st.headerLayer.get(), headingTextX, originY + topBarH / 2, language.translate("your warehouse"),
            24, catalogueui::accentColour, 600, "left");
    st.closeIcon =
        catalogueui::picture(st.headerLayer.get(), "close", closeButtonX, originY + topBarH / 2, 40, 40);
    if (st.closeIcon) {
        st.closeIcon->setName("close");
        catalogueui::onTouchEnded(st.closeIcon, closeWarehouse);
    }

    // 2-4. The header, the main strip where it was left, the arrows.
    addHeader(st);
    showStoredBuildings();
    // The remembered place is applied after the strip exists, since each build brings a new view
    // that starts at the left.
    if (st.view) st.view->setContentPosition(gameStats.lastWarehouseX, 0);
    addArrows(st);
    // The pass inside showStoredBuildings() ran before the scroll position was restored and before
    // the arrows existed, so tiles and arrows are settled once more.
    updateWarehouseTiles();
}

}  // namespace gridmere
