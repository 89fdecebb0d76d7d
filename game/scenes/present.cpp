/*
 * Hides a gold present on a random free tile during the season around the new year and pays it out
 * when tapped. isDue judges the time, makePresent picks the tile and keeps the present in the
 * module's single state, and the present draws itself, follows the zoom frame by frame and clears
 * itself away after the tap. Its callbacks hold it weakly, so dropping the shared pointer is
 * enough to end it.
 */
#include "scenes/present.hpp"

#include <ctime>
#include <string>
#include <utility>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

struct PresentState {
    std::shared_ptr<Present> placed;
    present::RandomWhole random;
};

PresentState& state() {
    // Allocated and not freed, so no present is destroyed during static destruction at exit, when
    // the runtime it uses might be gone.
    static PresentState* s = new PresentState();
    return *s;
}

// A source set by setRandomSource must respect both bounds: tiles are checked again by isFreeTile,
// but the gold amount is used as it comes.
long long roll(long long lo, long long hi) {
    const PresentState& s = state();
    return s.random ? s.random(lo, hi) : engine::randomInt(lo, hi);
}

engine::Runtime& rt() {
    return engine::runtime();
}

}  // namespace

// ------------------------------------------------------------------ the rules

namespace present {

bool inSeason(std::int64_t gameTime) {
    const std::tm now = engine::DeviceClock::localTime(gameTime);
    std::tm start{};
    // January belongs to the season begun the year before: 3 January counts from the last 25
    // December, while 3 December counts from one still ahead and fails. February does too, so a
    // longer season would still be cut off at the end of January.
    start.tm_year = now.tm_mon == 0 ? now.tm_year - 1 : now.tm_year;
    start.tm_mon = 11;
    start.tm_mday = 25;
    // Lets mktime work out whether daylight saving applies at the start date.
    start.tm_isdst = -1;
    const auto from = static_cast<std::int64_t>(std::mktime(&start));
    return gameTime >= from && static_cast<double>(gameTime) <= static_cast<double>(from) + seasonSeconds;
}

bool isDue() {
    // More than 86400 seconds, one day, must have passed since the last collection; exactly 86400
    // is not enough.
    return gameStats.firstLoad == 0 && inSeason(gameStats.gameTime) &&
           static_cast<double>(gameStats.gameTime) > gameStats.timeLastPresentBonus + 86400 &&
           gameStats.myMap;
}

bool isFreeTile(int x, int y) {
    // The range test must come before the lookups, as `tileStats` is indexed directly.
    if (buildings.empty() || x < 1 || y < 1 || x > maxTilesX || y > maxTilesY) return false;
    const MapTile* t = buildings.at(x, y);
    if (!t) return false;
    if (t->isRoad || t->isPath || t->isRailway || t->isWater || t->isTunnel) return false;
    const TileStatsCell& cell = tileStats[x][y];
    return !cell.isBuilding && !cell.isLocked && t->isFlat;
}

std::shared_ptr<Present> placed() {
    return state().placed;
}

bool hasPresent() {
    return state().placed != nullptr;
}

bool makePresent() {
    std::shared_ptr<Present> p = Present::make();
    // A failed search leaves a present placed earlier as it was; a successful one replaces it, and
    // the old one's destructor clears its graphics if nothing else holds it.
    if (p->presentIsInvalid) {
        p->destroy();
        return false;
    }
    p->init();
    state().placed = std::move(p);
    return true;
}

void setRandomSource(RandomWhole source) {
    state().random = std::move(source);
}

void reset() {
    PresentState& s = state();
    if (s.placed) s.placed->destroy();
    s.placed.reset();
    s.random = nullptr;
}

}  // namespace present

// ------------------------------------------------------------------ the present

std::shared_ptr<Present> Present::make() {
    auto p = std::make_shared<Present>();
    p->presentIsInvalid = true;
    // Gives up after maxTries, so a crowded map can yield an invalid present although free tiles
    // remain.
    for (int i = 0; i < present::maxTries; ++i) {
        const int x = static_cast<int>(roll(1, maxTilesX));
        const int y = static_cast<int>(roll(1, maxTilesY));
        if (present::isFreeTile(x, y)) {
            p->gridX = x, p->gridY = y;
            p->presentIsInvalid = false;
            break;
        }
    }
    return p;
}

Present::~Present() {
    destroy();
}

void Present::init() {
    drawGraphic();
    canTap = true;
    // Calling init again redraws but adds no second listener; 0 stands for none.
    if (!frameListener_)
        frameListener_ = rt().enterFrame.add([weak = weak_from_this()](const engine::FrameEvent&) {
            if (auto self = weak.lock()) self->sizeSparkle();
        });
}

void Present::destroy() {
    // Each handle is cleared as it is released, so destroy can run after the fade and again from
    // the destructor.
    if (frameListener_) rt().enterFrame.remove(std::exchange(frameListener_, 0));
    if (emitter) particleEffects().killEmitter(std::exchange(emitter, nullptr), 0);
    if (graphic) {
        // Ends a fade still running before its target is removed.
        rt().transitions().cancelTarget(graphic.get());
        graphic->removeSelf();
    }
    graphic.reset();
    image.reset();
}

void Present::sizeSparkle() {
    if (!emitter) return;
    const double zoom = cityView().zoom();
    // Scales from the stored base sizes: base 20 at zoom 0.5 stays 10 on each frame, where scaling
    // the current size would shrink it again and again.
    emitter->setParticleSizes(emitter->startSize * zoom, emitter->endSize * zoom);
}

void Present::drawGraphic() {
    if (emitter) particleEffects().killEmitter(std::exchange(emitter, nullptr), 0);
    if (graphic) graphic->removeSelf();
    graphic.reset();
    image.reset();
    if (!display_buildingDisplayGroup) return;
    graphic = engine::display::newGroup(display_buildingDisplayGroup.get());
    image = uiImage(graphic.get(), "present", tileW, tileH);
    emitter = particleEffects().newEmitter("effects/present.json", graphic.get());
    if (emitter) {
        emitter->setEmitInto(display_buildingDisplayGroup.get());
        emitter->startSize = emitter->startParticleSize;
        emitter->endSize = emitter->finishParticleSize;
        emitter->start();
    }
    const MapPoint p = gridToScreenXY(gridX, gridY);
    const MapTile* t = buildings.at(gridX, gridY);
    // Screen y grows downwards, so the lift is subtracted: half a tile, plus tileZ for each step
    // of land height. A missing tile counts as height 0.
    const double lift = (t ? t->landHeight : 0) * tileZ + tileH / 2;
    graphic->setPosition(p.x, p.y - lift);
    // Reads the position, so it must follow setPosition.
    setDepthKeyOf(*graphic, graphic->y() + graphic->x() * buildingOffsetX);
    graphic->addTapListener([weak = weak_from_this()](engine::TouchEvent&) {
        if (auto self = weak.lock()) callProtected("present tap", [&self] { self->onTap(); });
        return true;
    });
}

void Present::onTap() {
    if (!canTap) return;
    // Cleared before anything is paid, so further taps during the 500 ms fade earn nothing.
    canTap = false;
    const auto n = static_cast<int>(roll(present::minGold, present::maxGold));
    const std::string amount = std::to_string(n) + " " + language.translate("gold");
    animateText(gridX, gridY, amount);
    gameStats.logMessage(language.translate("reward") + ": " + amount);
    // Eligibility compares against the game time (the server's clock), so the collection is
    // stamped with it too; the device clock may be far off it.
    gameStats.collectPresent(n);
    cityHud().animateResourcesIcon("gold", n);
    if (emitter) emitter->stop();
    if (!graphic) {
        destroy();
        return;
    }
    tweenTo(graphic, {{"alpha", 0}}, 500, engine::easing::linear, 0, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->destroy();
    });
}

}  // namespace gridmere
