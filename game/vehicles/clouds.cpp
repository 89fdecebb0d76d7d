/*
 * Sends clouds across the map, each as a shadow and a raised cloud picture in one scaled group.
 * addClouds sets a city timer per cloud, the timer runs makeCloud, and the movement tween made
 * there ends in cloudCrossed, which sets the timer for a successor, so a cloud renews itself while
 * the weather is 1. The shared CloudLayer records the clouds still to be made, the present ones
 * and the running fade, so that removeClouds and clearCloudLayer can cancel what is still due.
 * Zoom acts on the alpha of the whole layer, apart from each cloud's own alpha.
 */
#include "vehicles/clouds.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "utils/motion.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// A cloud crossing and the timer of its replacement.
struct Cloud {
    // Held weakly, so an entry does not keep a removed cloud alive; lock() then gives null.
    std::weak_ptr<engine::Group> group;
    // Stays 0 during the crossing; cloudCrossed stores the replacement's timer here.
    engine::TimerId timerID = 0;
};

struct CloudLayer {
    std::vector<Cloud> clouds;
    // The first making of each cloud of the current set, until it runs.
    std::vector<engine::TimerId> pending;
    // The cloud layer's fade of `removeClouds`, until it has removed the clouds.
    engine::TweenId layerFade = 0;
};
CloudLayer& layer() {
    return gamePart<CloudLayer>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

int randomWhole(int lo, int hi) {
    return static_cast<int>(engine::randomInt(lo, hi));
}

// Drops the entry of g and, in the same pass, entries whose group no longer exists.
void forget(const engine::Group* g) {
    std::erase_if(layer().clouds, [g](const Cloud& c) {
        auto live = c.group.lock();
        return !live || live.get() == g;
    });
}

void makeCloud();

// A cloud's tweens carry the tag "cloud", so that the weather switched off stops them all.
void cloudTween(const engine::GroupPtr& g, std::vector<std::pair<std::string, double>> values, double ms,
                double delay, std::function<void()> done = {}) {
    tweenTo(g, std::move(values), ms, engine::easing::linear, delay, std::move(done), "cloud");
}

// The crossing is over: the cloud empties, waits 30 to 75 s and is replaced.
void cloudCrossed(const std::weak_ptr<engine::Group>& weak) {
    auto g = weak.lock();
    if (!g) return;
    g->removeAll();
    const engine::TimerId t =
        cityTimers().performWithDelay(randomWhole(30000, 75000), [weak](const engine::TimerEvent&) {
            if (auto done = weak.lock()) {
                forget(done.get());
                done->removeSelf();
            }
            callProtected(
                "makeCloud", [] { makeCloud(); }, Protect::always);
        });
    // The id goes into the cloud's entry because clearCloudLayer cancels by entry; an unrecorded
    // timer would still run makeCloud after a clear.
    for (Cloud& c : layer().clouds)
        if (c.group.lock() == g) c.timerID = t;
}

void makeCloud() {
    // Tested at each making, since the timer may run long after it was set. Returning here also
    // ends this cloud's line of successors, because the next one is set only when a crossing
    // finishes.
    if (gameStats.weather != 1 || !cloudDisplayGroup) return;
    const engine::ImageSheetPtr sheet = cloudSheet();
    if (!sheet || sheet->frames.empty()) return;
    const double s = randomWhole(3, 5);
    const int frame = randomWhole(1, static_cast<int>(sheet->frames.size()));
    const double mirror = randomWhole(1, 2) == 2 ? -1 : 1;

    engine::GroupPtr g = engine::display::newGroup(cloudDisplayGroup.get());
    g->setScale(s, s);
    auto shadow = engine::display::newSheetImage(g.get(), sheet, frame - 1);
    shadow->setSize(128, 64);
    shadow->setFillColor(0, 0, 0);
    shadow->setAlpha(0.15);
    shadow->setXScale(mirror);
    auto cloud = engine::display::newSheetImage(g.get(), sheet, frame - 1);
    cloud->setSize(128, 64);
    cloud->setY(-randomWhole(50, 100));
    cloud->setXScale(mirror);
    const bool night = gameStats.isNight;
    const float grey = static_cast<float>(night ? randomWhole(20, 50) : randomWhole(90, 100)) / 100.0f;
    cloud->setFillColor(grey, grey, grey);
    const double alpha = (night ? randomWhole(3, 6) : randomWhole(7, 10)) / 10.0;

    // Rows 205 and -5 put both ends of the path outside the map. The column drifts by at most 10,
    // so a start between 10 and 190 ends between 0 and 200.
    const int x0 = randomWhole(10, 190);
    const MapPoint from = gridToScreenXY(x0, 205);
    const MapPoint to = gridToScreenXY(x0 + randomWhole(-10, 10), -5);
    // Between 160 and 320 s for a crossing.
    const double crossingMs = randomWhole(40000, 200000) + 120000.0;
    g->setPosition(from.x, from.y);
    g->setAlpha(0);
    layer().clouds.push_back({g, 0});
    std::weak_ptr<engine::Group> weak = g;
    cloudTween(g, {{"alpha", alpha}}, 1000, 0);
    // This fade starts 1 s before the crossing ends, so it finishes together with the movement and
    // the cloud is clear when cloudCrossed empties it.
    cloudTween(g, {{"alpha", 0}}, 1000, crossingMs - 1000);
    cloudTween(g, {{"x", to.x}, {"y", to.y}}, crossingMs, 0, [weak] { cloudCrossed(weak); });
}

void cancelPending() {
    for (engine::TimerId t : layer().pending) cityTimers().cancel(t);
    layer().pending.clear();
}

// Every cloud and its replacement timer gone.
void clearCloudLayer() {
    layer().layerFade = 0;
    // The tweens stop before the groups go, so no crossing can end during the clearing and set a
    // new timer.
    rt().transitions().cancelTag("cloud");
    for (const Cloud& c : layer().clouds) cityTimers().cancel(c.timerID);
    layer().clouds.clear();
    if (!cloudDisplayGroup) return;
    // A copy of the list, because removeSelf takes children out of the group while the loop runs.
    const std::vector<engine::DisplayPtr> children = cloudDisplayGroup->children();
    for (std::size_t i = children.size(); i-- > 0;) children[i]->removeSelf();
}

}  // namespace

engine::ImageSheetPtr cloudSheet() {
    static engine::ImageSheetPtr sheet;
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadGridSheet("images/assets/cloud.png", 108, 54, 8);
    return sheet;
}

// Five clouds just above 15 frames a second and one more for each further 3: 30 gives 5 + 5 = 10,
// 60 gives 5 + 15 = 20.
int cloudCount(double avgFPS) {
    return avgFPS > 15 ? 5 + static_cast<int>(std::floor((avgFPS - 15) / 3)) : 0;
}

// Falls by 2 for each unit of zoom above 1, so zoom 1.25 gives 0.5; the clamp holds it at 0 from
// 1.5 on.
double cloudAlphaForZoom(double zoom) {
    const double a = zoom > 1 ? 1 - 2 * (zoom - 1) : 1;
    return std::clamp(a, 0.0, 1.0);
}

void addClouds() {
    if (gameStats.weather != 1) return;
    // Weather switched on again while the last set was fading out: that set goes now, and the
    // fade does not hide the new one.
    if (layer().layerFade) {
        rt().transitions().cancel(layer().layerFade);
        clearCloudLayer();
    }
    const int n = cloudCount(gameStats.avgFPS);
    for (int i = 1; i <= n; ++i) {
        // The callback needs its own timer's id to leave the pending list, but the id is known
        // only once performWithDelay has returned; the shared cell carries it in.
        auto id = std::make_shared<engine::TimerId>(0);
        *id = cityTimers().performWithDelay(i * 5000.0, [id](const engine::TimerEvent&) {
            std::erase(layer().pending, *id);
            callProtected(
                "makeCloud", [] { makeCloud(); }, Protect::always);
        });
        layer().pending.push_back(*id);
    }
    if (n > 0) gameStats.hasClouds = true;
    // removeClouds fades this same layer to 0, so its alpha has to be set again before new clouds
    // can be seen.
    setCloudAlpha();
}

void removeClouds() {
    gameStats.hasClouds = false;
    cancelPending();
    if (!cloudDisplayGroup) return;
    engine::TweenParams p;
    p.values = {{"alpha", 0}};
    p.time = 500;
    p.onComplete = [] { clearCloudLayer(); };
    layer().layerFade = rt().transitions().to(cloudDisplayGroup, std::move(p));
}

void setCloudAlpha() {
    if (!cloudDisplayGroup || !masterDisplayGroup) return;
    cloudDisplayGroup->setAlpha(cloudAlphaForZoom(masterDisplayGroup->xScale()));
}

}  // namespace gridmere
