// The shows of the launch pads "m96" and "m97" (a rocket into the sky) and of the balloon field
// "c173" (two hot-air balloons drifting away), and the sizing of a building's emitters to the zoom.
#include <algorithm>
#include <cmath>

#include "drawing/buildingpicture.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "view/citytimers.hpp"

namespace gridmere {

namespace {
// The tile at (gx, gy) while it still shows the picture group `group` (a flight outlives neither).
MapTile* tileShowing(int gx, int gy, const engine::DisplayObject* group) {
    // The tile is looked up again by position, since the building may have been replaced during a
    // flight that lasts many seconds. Comparing the picture's address tells the same building from
    // a new one on the same spot.
    MapTile* t = buildings.at(gx, gy);
    if (!t || !group) return nullptr;
    const TileGraphics* g = t->graphicsIfAny();
    if (g && (g->aeroplaneGraphic.get() == group || g->balloonGraphic.get() == group ||
              g->balloonGraphic2.get() == group))
        return t;
    return nullptr;
}

// The alpha of a building after its flight, with the eye tool in its current state.
double eyeToolVisibility(const std::string& category) {
    // Read when the flight ends, not when it starts, so a switch of the tool in between is
    // respected. With buildings hidden, the plain tool gives 0; the enhanced one gives 1 for the
    // category on show and 0.4 for the others.
    if (!gameStats.buildingsHidden) return 1;
    if (gameStats.enhancedEyeTool == 0) return 0;
    return gameStats.buildingsHidden_Show == category ? 1 : 0.4;
}

engine::TweenManager& tweens() {
    return engine::runtime().transitions();
}
engine::TimerScope& timers() {
    return cityTimers();
}

void tween(const engine::DisplayPtr& target, std::vector<std::pair<std::string, double>> values, double time,
           double delay, engine::easing::Function easing, bool delta = false,
           std::function<void()> onStart = nullptr, std::function<void()> onComplete = nullptr) {
    engine::TweenParams p;
    p.values = std::move(values);
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.delta = delta;
    p.onStart = std::move(onStart);
    p.onComplete = std::move(onComplete);
    tweens().to(target, std::move(p));
}

// An alpha of 0 leaves the object invisible and starts no tween.
void fadeBackIn(const engine::DisplayPtr& object, double alpha) {
    object->setAlpha(0);
    if (alpha > 0) tween(object, {{"alpha", alpha}}, 500, 0, engine::easing::linear);
}

}  // namespace

// Prefers the child named "image", falls back on the last child, and gives null for an empty
// group, which flyBalloons checks for.
engine::DisplayPtr balloonImage(const engine::Group& g) {
    for (const auto& c : g.children())
        if (c->name() == "image") return c;
    return g.numChildren() ? g.children().back() : nullptr;
}

// Keeps the sizes without zoom in startSize and endSize before applying the zoom, so that a later
// resize can start from them, as launchRocket does for the trail. A size of 40 at zoom 0.5 is
// drawn at 20.
void TileModule::scaleEmitterToZoom(ParticleEmitter& e) {
    const double zoom = cityView().zoom();
    e.startSize = e.startParticleSize;
    e.endSize = e.finishParticleSize;
    e.setParticleSizes(e.startSize * zoom, e.endSize * zoom);
}

// runEmitter treats every code listed here other than c173 as a rocket, so a new kind of flight
// needs a branch there too.
bool MapTile::hasFlight() const {
    return building == codes::c173 || building == codes::m96 || building == codes::m97;
}

void MapTile::runEmitter() {
    // isAnimating keeps a second flight from starting over a running one, and a gridView that was
    // never set counts as off.
    if (cityView().zoom() <= 0.5 || gameStats.buildingsHidden || gameStats.gridView.value_or(false) ||
        isAnimating || !hasFlight())
        return;
    if (building == codes::c173) {
        isAnimating = true;
        TileModule::flyBalloons(*this);
    } else {
        TileModule::launchRocket(*this);
    }
}

void TileModule::launchRocket(MapTile& tile) {
    // Leaves before isAnimating is set, so a pad without a rocket is not left marked as busy.
    if (!tile.graphics().aeroplaneGraphic) return;
    // All later times hang on T. With T = 16000 the climb runs from 1000 to 17000 ms, the fade
    // from 14000 to 16000, and the rocket returns to the pad at 17000.
    const double T = static_cast<double>(engine::randomInt(15000, 20000));
    const int gx = tile.gridX, gy = tile.gridY;
    engine::GroupPtr rocket = tile.graphics().aeroplaneGraphic;
    std::weak_ptr<engine::Group> weakRocket = rocket;

    // 1. The building's own emitters make way for the launch.
    for (EmitterPtr* e : {&tile.graphics().emitter, &tile.graphics().emitter2}) {
        if (*e) {
            (*e)->stop();
            if ((*e)->display) (*e)->display->removeSelf();
        }
        // Clears the tile's own pointer; the first of the two slots takes the launch smoke below.
        e->reset();
    }
    tile.isAnimating = true;

    // 2. Launch smoke, gone after 10 s (the building's emitters come back with its next picture).
    if (tile.graphics().buildingGraphic) {
        EmitterPtr smoke =
            particleEffects().newEmitter("effects/rocketsmoke.json", tile.graphics().buildingGraphic.get());
        if (smoke && smoke->display) {
            const bool m97 = tile.building == codes::m97;
            smoke->display->setPosition(m97 ? 2 : 7, m97 ? -40 : -25);
            scaleEmitterToZoom(*smoke);
            smoke->display->setScale(1.25, 0.5);
            smoke->display->setAlpha(0);
            tween(smoke->display, {{"alpha", 1}}, 2000, 0, engine::easing::linear);
            smoke->display->toFront();
            smoke->start();
            tile.graphics().emitter = smoke;
            particleEffects().killEmitter(smoke, 10000);
            std::weak_ptr<ParticleEmitter> weakSmoke = smoke;
            timers().performWithDelay(10000, [gx, gy, weakSmoke](const engine::TimerEvent&) {
                MapTile* t = buildings.at(gx, gy);
                // The slot is emptied if it still holds this smoke; an emitter put there meanwhile
                // by a new picture stays.
                if (t && t->graphics().emitter && t->graphics().emitter == weakSmoke.lock())
                    t->graphics().emitter.reset();
            });
        }
    }

    // 3. Ascent.
    tween(rocket, {{"y", -5000}}, T, 1000, engine::easing::inQuad, true);

    // 4. Trail.
    EmitterPtr trail = tile.graphics().rocketTrail;
    if (trail && trail->display) {
        const double zoom = cityView().zoom();
        trail->display->setYScale(0.01);
        // Starts from the sizes without zoom and rounds down to whole numbers: 25 at zoom 0.75
        // gives 18.
        trail->setParticleSizes(std::floor(trail->startSize * zoom), std::floor(trail->endSize * zoom));
        std::weak_ptr<ParticleEmitter> weakTrail = trail;
        timers().performWithDelay(1000, [weakTrail](const engine::TimerEvent&) {
            auto tr = weakTrail.lock();
            if (!tr || !tr->display || tr->display->isRemoved()) return;  // gone meanwhile
            tr->display->setVisible(true);
            tr->start();
            tween(tr->display, {{"yScale", 1}}, 5000, 0, engine::easing::linear);
        });
    }

    // 5. Fade out over the last 2 s of the climb; the trail stops as the fade starts.
    std::weak_ptr<ParticleEmitter> weakTrail = trail;
    // A pad without a trail passes an empty weak pointer, and the callback then returns at once.
    tween(rocket, {{"alpha", 0}}, 2000, T - 2000, engine::easing::linear, false, [weakTrail] {
        auto tr = weakTrail.lock();
        if (!tr) return;
        tr->stop();
        if (tr->display) tr->display->setVisible(false);
    });

    // 6. Back on the pad.
    timers().performWithDelay(T + 1000, [gx, gy, weakRocket](const engine::TimerEvent&) {
        auto r = weakRocket.lock();
        if (!r || r->isRemoved()) return;
        // The climb is due to end at this same moment, so its tweens are cancelled first;
        // otherwise one could still move the rocket after it is back at (0, 0).
        tweens().cancelTarget(r.get());
        r->setPosition(0, 0);
        fadeBackIn(r, eyeToolVisibility("transport"));
        if (MapTile* t = tileShowing(gx, gy, r.get())) t->isAnimating = false;
    });
}

// Each balloon gets its own random delay d and duration t. With d = 3000 and t = 80000 the image
// rises from 3000 to 10000 ms, the group drifts sideways from 3000 to 83000 and up or down from
// 10000, and fades from 82000 to 83000.
void TileModule::flyBalloons(MapTile& tile) {
    const int gx = tile.gridX, gy = tile.gridY;
    double longest = 0;
    for (const engine::GroupPtr& g : {tile.graphics().balloonGraphic, tile.graphics().balloonGraphic2}) {
        if (!g) continue;
        const double d = static_cast<double>(engine::randomInt(2000, 5000));
        const double t = static_cast<double>(engine::randomInt(80000, 90000));
        const double dx = static_cast<double>(engine::randomInt(750, 1250));
        const double dy = static_cast<double>(engine::randomInt(-100, 100));
        const double rise = static_cast<double>(engine::randomInt(100, 200));
        longest = std::max(longest, d + t);

        engine::DisplayPtr image = balloonImage(*g);
        const double imageY = image ? image->y() : 0;
        // The rise moves the image inside the group and the drift moves the group, so the two
        // never compete for the same y.
        if (image) tween(image, {{"y", -rise}}, 7000, d, engine::easing::inOutSine, true);
        tween(g, {{"x", dx}}, t, d, engine::easing::inSine, true);
        tween(g, {{"y", dy}}, t - 7000, d + 7000, engine::easing::inSine, true);

        std::weak_ptr<engine::Group> weakGroup = g;
        std::weak_ptr<engine::DisplayObject> weakImage = image;
        tween(g, {{"alpha", 0}}, 1000, d + t - 1000, engine::easing::linear, false, nullptr,
              [weakGroup, weakImage, imageY] {
                  auto grp = weakGroup.lock();
                  if (!grp || grp->isRemoved()) return;
                  tweens().cancelTarget(grp.get());
                  // The two balloons may stand at different places, so each goes back to its
                  // recorded start, or to (0, 0) without one.
                  const FlightStart* start = grp->findComponent<FlightStart>();
                  grp->setPosition(start ? start->x : 0, start ? start->y : 0);
                  if (auto img = weakImage.lock()) {
                      tweens().cancelTarget(img.get());
                      img->setY(imageY);
                  }
                  fadeBackIn(grp, eyeToolVisibility("commercial"));
              });
    }
    engine::GroupPtr first =
        tile.graphics().balloonGraphic ? tile.graphics().balloonGraphic : tile.graphics().balloonGraphic2;
    std::weak_ptr<engine::Group> weakFirst = first;
    // Tells a field that never had a balloon from one whose balloon is gone. In the first case
    // longest is 0 and the flag has to be cleared right away, or the tile would stay busy.
    const bool hadGroup = static_cast<bool>(first);
    timers().performWithDelay(longest, [gx, gy, weakFirst, hadGroup](const engine::TimerEvent&) {
        MapTile* t = buildings.at(gx, gy);
        if (!t) return;
        if (hadGroup) {
            auto g = weakFirst.lock();
            if (!g || !tileShowing(gx, gy, g.get())) return;  // the picture was replaced meanwhile
        }
        // Runs after the longer of the two flights, so the next show cannot begin while one
        // balloon is still out.
        t->isAnimating = false;
    });
}

}  // namespace gridmere
