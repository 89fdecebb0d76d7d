/*
 * Takes one banner through showing, waiting, fading and removal. addMessage translates the key,
 * reuses or rebuilds the banner, fills it and starts a city timer; that timer starts an alpha
 * transition, whose completion drops the banner. The stored timerID and tranID mark which step is
 * pending, so a new message or a drop can cancel it. The callbacks look the banner up again
 * through banner() rather than hold a reference, since it may be gone by then.
 */
#include "view/messages.hpp"

#include <memory>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/multipackmanager.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

// The banner while it is shown, kept with the game.
struct ShownBanner {
    std::unique_ptr<MessageBanner> banner;
};
// Returns the owning pointer by reference, so callers can replace or reset the banner in place;
// null means none is shown.
std::unique_ptr<MessageBanner>& banner() {
    return gamePart<ShownBanner>().banner;
}

constexpr double kFadeMs = 1000;

bool isShortageKind(const std::string& kind) {
    return kind == "noroad" || kind == "norail" || kind == "nopower" || kind == "nowater" ||
           kind == "nofood" || kind == "notrash";
}

void removeObject(engine::DisplayPtr& object) {
    if (object) object->removeSelf();
    object = nullptr;
}

void removeText(ShadowedText& text) {
    if (text.text) text.text->removeSelf();
    if (text.shadow) text.shadow->removeSelf();
    text = {};
}

// The message, its icon and the "+"; the band and the tap area stay.
void clearContent(MessageBanner& b) {
    removeText(b.text);
    removeObject(b.icon);
    removeText(b.plus);
}

// Pending steps are cancelled before the objects go: their callbacks act on whichever banner is
// current, so a leftover one would fade or drop a later message.
void dropBanner() {
    std::unique_ptr<MessageBanner>& shown = banner();
    if (!shown) return;
    auto& rt = engine::runtime();
    if (shown->timerID) cityTimers().cancel(*shown->timerID);
    if (shown->tranID) rt.transitions().cancel(*shown->tranID);
    clearContent(*shown);
    if (shown->dg) shown->dg->removeSelf();
    shown.reset();
}

// A tap on the banner of a shortage: the camera at its default zoom over the first building that
// suffers from it. Not handled when none does.
bool onBannerTouch(engine::TouchEvent& e) {
    if (e.phase != engine::TouchEvent::Phase::Ended || !banner()) return false;
    const auto found = firstTileWithShortage(banner()->warning);
    if (!found) return false;
    setCameraZoom(levelState.defaultZoom);
    centreOn(found->x, found->y);
    resetTouch();
    return true;
}

MessageBanner& makeBanner() {
    banner() = std::make_unique<MessageBanner>();
    MessageBanner& b = *banner();
    b.dg = engine::display::newGroup(uiDisplayGroup.get());
    b.dg->setPosition(originX + centreX, originY + H - 100);
    b.dg->toFront();
    // The tap area is 24 units taller than the band, which makes the thin strip easier to hit.
    b.tap = engine::display::newRect(b.dg.get(), 0, 0, W, 60);
    b.tap->setVisible(false);
    b.tap->setHitTestable(true);
    b.band = engine::display::newRect(b.dg.get(), 0, 0, W + 200, 36);
    b.band->setFillColor(0, 0, 0, 0.5f);
    b.band->setStrokeColor(0, 0, 0, 1);
    b.band->setStrokeWidth(1);
    return b;
}

// The banner of the city scene's UI layer: the shown one, or a new one (also when the scene that
// held the old one has gone).
MessageBanner& bannerInUiLayer() {
    // A banner whose group was removed or hangs under another UI layer can't be refilled, so it is
    // dropped and built anew.
    if (const MessageBanner* old = banner().get();
        old && (!old->dg || old->dg->isRemoved() || old->dg->parent() != uiDisplayGroup.get()))
        dropBanner();
    if (!banner()) return makeBanner();
    MessageBanner& b = *banner();
    auto& rt = engine::runtime();
    if (b.timerID) cityTimers().cancel(*b.timerID);
    if (b.tranID) rt.transitions().cancel(*b.tranID);
    b.timerID.reset();
    b.tranID.reset();
    // A cancelled fade may have left the group half transparent.
    b.dg->setAlpha(1);
    clearContent(b);
    return b;
}

// The building's picture at the left of the band with a "+" beside it; neither when the picture
// cannot be read.
void showBuildingPicture(MessageBanner& b, const std::string& code) {
    const PngInfo info = getPngInfo(code);
    const std::string path = "images/assets/" + gameStats.dayOrNight + "/" + code + ".png";
    auto picture = engine::display::newImageRect(b.dg.get(), path, info.width, info.height);
    if (!picture) return;
    const double x = -W / 2 + 70, y = -10;
    picture->setPosition(x, y);
    // Scaling by the width brings each picture to 90 units wide: one of width 180 gets 0.5, and
    // its height follows with yScaleOffset applied on top.
    picture->setScale(90 / info.width, 90 / info.width * yScaleOffset);
    b.icon = picture;
    b.plus = addText(b.dg.get(), x - 30, y - 22, std::string("+"), 60, {1, 1, 1, 1}, 50);
}

void startFadeAfter(MessageBanner& b, double ms) {
    b.timerID = cityTimers().performWithDelay(ms, [](const engine::TimerEvent&) {
        MessageBanner* shown = banner().get();
        if (!shown) return;
        // The timer has fired, so its id is cleared before anything can try to cancel it.
        shown->timerID.reset();
        if (!shown->dg || shown->dg->isRemoved()) {
            dropBanner();
            return;
        }
        engine::TweenParams p;
        p.values = {{"alpha", 0}};
        p.time = kFadeMs;
        p.onComplete = [] {
            if (!banner()) return;
            // Cleared first, because dropBanner would otherwise cancel the very transition that is
            // just completing.
            banner()->tranID.reset();
            dropBanner();
        };
        shown->tranID = engine::runtime().transitions().to(shown->dg, std::move(p));
    });
}

}  // namespace

// Road and water can fail in two ways: a need for access, or a need to stand on it. A tile with
// onRoad set and isOnRoad unset counts as "noroad" even when needsRoad is false.
bool tileHasShortage(const MapTile& t, const std::string& kind) {
    if (kind == "noroad") return (t.needsRoad && !t.hasRoad) || (t.onRoad && !t.isOnRoad);
    if (kind == "norail") return t.needsRailway && !t.hasRailway;
    if (kind == "nopower") return t.needsPower && !t.hasPower;
    if (kind == "nowater")
        return ((t.nextToWater || t.needsWater) && !t.hasWater) || (t.onWater && !t.isOnWater);
    if (kind == "nofood") return t.needsFood && !t.hasFood;
    if (kind == "notrash") return t.needsTrash && !t.hasTrash;
    return false;
}

std::optional<TilePosition> firstTileWithShortage(const std::string& kind) {
    // The loops index the map directly, so an empty one has to be turned away here.
    if (!isShortageKind(kind) || buildings.empty()) return std::nullopt;
    // With shortages at (2, 9) and (5, 1) the result is (2, 9), as the lower x wins.
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y)
            if (tileHasShortage(buildings[x][y], kind)) return TilePosition{x, y};
    return std::nullopt;
}

void addMessage(const std::string& key, const std::string& iconBuilding, const std::string& warningKind,
                engine::Color colour, double ms) {
    // An empty key is neither shown nor logged.
    if (key.empty()) return;
    const std::string text = language.translate(key);
    if (uiDisplayGroup) {
        MessageBanner& b = bannerInUiLayer();
        // Set for other kinds too: a reused banner keeps its tap listener, and
        // firstTileWithShortage finds nothing for a kind that is no shortage, so such a tap stays
        // unhandled.
        b.warning = warningKind;
        if (warningKind == "happiness") {
            b.icon = assetsManager.getImage(b.dg.get(), "happiness", 60, 60).image;
        } else if (isShortageKind(warningKind)) {
            b.icon = assetsManager.getImage(b.dg.get(), "popup" + warningKind, 60, 60).image;
            if (!b.tapListening) {
                b.tap->addTouchListener(onBannerTouch);
                b.tapListening = true;
            }
        }
        if (b.icon) b.icon->setPosition(-W / 2 + 50, 0);
        if (!iconBuilding.empty()) {
            // The building's picture takes the warning icon's place. If it can't be made, the
            // banner has no icon at all, though a shortage can still be tapped.
            removeObject(b.icon);
            showBuildingPicture(b, iconBuilding);
        }
        // The caller's alpha is ignored; fading works on the whole group instead.
        colour.a = 1;
        b.text = addText(b.dg.get(), 0, 0, text, 16, colour, 800);
        startFadeAfter(b, ms);
    }
    gameStats.logMessage(text);
}

void promptRateApp() {
    rateAppBox();
}

// The pointer is borrowed and ends with the banner, so it should not be kept across frames.
const MessageBanner* messageBanner() {
    return banner().get();
}

void resetMessageBanner() {
    dropBanner();
}

}  // namespace gridmere
