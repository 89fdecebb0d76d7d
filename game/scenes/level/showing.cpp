#include "scenes/level/showing.hpp"

#include <random>

#include "engine/easing.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/utf8.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/warmup.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/eyetool.hpp"
#include "tools/maptools.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/quitgame.hpp"
#include "vehicles/aeroplanes.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {

// The loading banner over the city being shown.
struct ShowingBanner {
    engine::GroupPtr group;
};
engine::GroupPtr& loadingBanner() {
    return gamePart<ShowingBanner>().group;
}

engine::Runtime& rt() {
    return engine::runtime();
}

// The fires' own random source, so that a visit never disturbs the game's random draws; it is
// seeded from the run's seed, so runs with a given seed stay repeatable.
std::mt19937_64& fireRandom() {
    static std::mt19937_64 source(engine::randomSeed() ^ 0x66697265ull);
    return source;
}

int drawWhole(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(fireRandom());
}

// Every building tile of the map, anchor tiles holding a building and drawn.
template <typename F>
void forEachBuildingTile(F&& f) {
    if (buildings.empty()) return;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            MapTile& t = buildings[x][y];
            if (t.building.empty()) continue;
            if (TileGraphics* g = t.graphicsIfAny()) f(t, *g);
        }
}

// The emitters of a tile that the switches act on: its two own, the rocket trail and the members
// of a fire that is active.
template <typename F>
void forEachEmitter(TileGraphics& g, F&& f) {
    for (const EmitterPtr& e : {g.emitter, g.emitter2, g.rocketTrail})
        if (e) f(*e);
    if (g.emitterGroup && g.emitterGroup->isActive)
        for (const EmitterPtr& e : g.emitterGroup->emitters)
            if (e) f(*e);
}

}  // namespace

bool canBurnInVisit(const MapTile& t) {
    if (t.building.empty() || t.building == "padlock") return false;
    if (t.type == "decorations" || t.details().displayName == "runway" || t.onRoad) return false;
    const TileGraphics* g = t.graphicsIfAny();
    return !(g && g->emitter);
}

namespace {

engine::DisplayPtr label(engine::Group* parent, const std::string& text, double x, double y, double size,
                         engine::TextAlign align) {
    auto t = engine::display::newText(parent, text, x, y, textFont, size, 0, align);
    t->setFillColor(1, 1, 1, 1);
    // A text without a box width is placed by its anchor: a right-aligned one ends at x, a
    // left-aligned one starts there.
    if (align == engine::TextAlign::Right) t->setAnchorX(1);
    if (align == engine::TextAlign::Left) t->setAnchorX(0);
    return t;
}

void showBanner(const std::string& name, double population, int level, double likes) {
    engine::GroupPtr& banner = loadingBanner();
    if (banner) banner->removeSelf();
    engine::Group* parent = popupDisplayGroup ? popupDisplayGroup.get() : &rt().stage();
    banner = engine::display::newGroup(parent);
    banner->setPosition(originX + centreX, originY + centreY);
    banner->setAlpha(0);
    auto band = engine::display::newRect(banner.get(), 0, 0, 2 * W, 160);
    band->setFillColor(0, 0, 0, 1);
    band->setAlpha(0.7);
    auto title = engine::display::newText(banner.get(), language.translate("loading, please wait..."), 0, -45,
                                          textFont, 26, 800, engine::TextAlign::Center);
    title->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                        static_cast<float>(textColour.b), 1);
    const std::pair<std::string, std::string> rows[] = {
        {language.translate("city name") + ":", engine::utf8::sub(name, 1, 30)},
        {language.translate("population:"), comma_value(population)},
        {language.translate("likes:"), comma_value(likes)},
        {language.translate("level:"), std::to_string(level)},
    };
    // Two pairs a line: each label right-aligned against its value.
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 == 0 ? -200 : 200, y = i < 2 ? 5 : 40;
        label(banner.get(), rows[i].first + " ", x, y, 18, engine::TextAlign::Right);
        label(banner.get(), rows[i].second, x, y, 18, engine::TextAlign::Left);
    }
    tweenTo(banner, {{"alpha", 1}}, 150);
}

}  // namespace

void hideCity(const std::string& name, double population, int level, double likes) {
    setScreenCapture();
    disableAllAnimations();
    gameStats.canOnFrame = false;
    // The picture caches of the city being left go with it.
    stopCataloguePictureWarmup();
    destroyTextureCaches();
    after(50, [name, population, level, likes] {
        showBanner(name, population, level, likes);
        for (const engine::GroupPtr& bar : {uiBottomButtons, uiTopButtons})
            if (bar) tweenTo(bar, {{"alpha", 0}}, 100, engine::easing::linear, 100);
        if (masterDisplayGroup) tweenTo(masterDisplayGroup, {{"alpha", 0}}, 750, engine::easing::linear, 100);
    });
}

void saveAndClose() {
    if (!(gameStats.loaded && gameStats.myMap)) {
        saveAndQuit();
        return;
    }
    addMessage("saving your city to the internet. please wait...", "", "", {1, 1, 1, 1}, 5000);
    after(200, [] {
        // Whatever tool is in use is ended first, as on suspend: a building being placed goes back,
        // a move or a network action is undone, so no half-done edit is saved.
        callProtected("endToolOnSuspend", [] { endToolOnSuspend(); });
        disableAllAnimations();
        saveAndQuit();
    });
}

void CityShowingModule::showCity() {
    removeScreenCapture();
    if (!loadingBanner()) return;
    engine::GroupPtr banner = loadingBanner();
    loadingBanner().reset();
    tweenTo(banner, {{"alpha", 0}}, 150, engine::easing::linear, 0, [banner] { banner->removeSelf(); });
}

void CityShowingModule::startFiresInCityBeingVisited() {
    callProtected("startFiresInCityBeingVisited", [] {
        if (buildings.empty() || gameStats.otherCityFires_Today >= maxFiresPerDay) return;
        for (int fire = 0; fire < firesPerVisit; ++fire)
            for (int draw = 0; draw < fireDrawsPerFire; ++draw) {
                MapTile& t = buildings[drawWhole(1, maxTilesX)][drawWhole(1, maxTilesY)];
                if (canBurnInVisit(t)) {
                    t.isOnFire = true;
                    break;
                }
            }
    });
}

void CityShowingModule::startStopEmitters(bool start) {
    callProtected("startStopEmitters", [start] {
        forEachBuildingTile([start](MapTile&, TileGraphics& g) {
            forEachEmitter(g, [start](ParticleEmitter& e) {
                if (start)
                    e.start();
                else
                    e.stop();
                if (e.display) e.display->setVisible(start);
            });
        });
    });
}

void CityShowingModule::refreshEmitters() {
    callProtected("refreshEmitters", [] {
        const double z = masterDisplayGroup ? masterDisplayGroup->xScale() : 1;
        const bool hold = gameStats.gridView.has_value() || uiMode == "subway";
        forEachBuildingTile([z, hold](MapTile&, TileGraphics& g) {
            forEachEmitter(g, [z, hold](ParticleEmitter& e) {
                if (!e.display || e.display->alpha() != 1) return;
                e.pause();
                e.setParticleSizes(e.startSize * z, e.endSize * z);
                if (!hold) e.start();
            });
        });
        // The planes' contrails too while animations are on: those in the air restart at the zoom.
        if (gameStats.detail > 0) refreshContrails();
    });
}

void CityShowingModule::turnEyeToolOff() {
    applyEyeTool(false, "");
}

}  // namespace gridmere
