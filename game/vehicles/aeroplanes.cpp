/*
 * Flies aeroplanes over the city as chains of timed tweens, where the end of one step starts the
 * next. make builds a plane and init plans its flight: a crossing of the map when the airport
 * position is 0,0, otherwise a landing and take-off at a runway. doMove then starts the plan.
 * After its last leg a crossing plane plans another crossing; a runway plane that has flown out
 * looks for a free runway or is destroyed. Planes share the records in validRunways, whose inUse
 * flags mark the runways taken.
 */
#include "vehicles/aeroplanes.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "vehicles/smallaircraft.hpp"
#include "vehicles/tileroute.hpp"
#include "view/layers.hpp"

namespace gridmere {

// Allocated and not deleted, so no destructor runs on the list at program exit, when objects the
// planes refer to may already be gone.
std::vector<std::shared_ptr<AeroplaneEntry>>& aeroplanes =
    *new std::vector<std::shared_ptr<AeroplaneEntry>>();

namespace {

// The same 15 is written out where timeToLand is set and in fly's shadow delay, so these have to
// change together.
constexpr double approachTiles = 15;  // approach and climb distance
constexpr double mapEdgeBeyond = 20;  // where a runway flight starts and ends, beyond the map
constexpr double contrailAngle[8] = {30, 90, 150, 180, 210, 270, 330, 360};
struct Offset {
    double x, y;
};
// Indexed by heading - 1, then by emitter; contrailAngle uses the same first index.
constexpr Offset contrailOffset[8][2] = {{{15, -5}, {-12, 14}}, {{22, 4}, {-22, 4}},   {{-15, -5}, {10, 14}},
                                         {{-5, -10}, {-5, 14}}, {{15, -4}, {-15, 14}}, {{22, 0}, {-22, 0}},
                                         {{-15, -4}, {15, 14}}, {{5, -10}, {5, 14}}};

bool alongX(const std::string& o) {
    return o == "x" || o == "+x" || o == "-x";
}

// Points lower on the screen get larger keys. depthSort uses the same weight for x, so the keys
// stay comparable.
double keyOf(const MapPoint& p) {
    return p.y + p.x * buildingOffsetX;
}

int clampLength(std::optional<int> length) {
    return std::clamp(length.value_or(1), 1, maxRunwayLength);
}

}  // namespace

engine::Group* Aeroplane::group() const {
    return static_cast<engine::Group*>(graphic.get());
}

std::shared_ptr<Aeroplane> Aeroplane::make(int gx, int gy, const std::string& orientation, double delayMs,
                                           const std::string& kind, double offsetX, double offsetY,
                                           std::optional<double> runwayLength) {
    // Nothing moves yet: the plane stays at alpha 0 until init has planned a flight and doMove has
    // started it.
    std::shared_ptr<Aeroplane> p(new Aeroplane());
    p->flying = true;
    p->baseX = gx, p->baseY = gy;
    // The base is the tile of the runway record, by which markBase finds it. The airport is where
    // the plane stops, which an offset can place on another tile.
    p->airportGridX = gx + offsetX, p->airportGridY = gy + offsetY;
    p->timeToSpawn = delayMs;
    p->whichOne = kind;
    p->isMilitary = kind == "military";
    p->isAircraftCarrier = kind == "aircraftCarrier";
    // A civil plane draws a number from 1 to 6, so 3 gives "plane31". The military and carrier
    // sequence is created with 4 headings and the civil ones with 8, which is why planRunwayFlight
    // numbers directions differently for the two.
    p->sequence_ =
        p->isMilitary || p->isAircraftCarrier ? "f351" : "plane" + std::to_string(randomWhole(1, 6)) + "1";

    auto g = engine::display::newGroup(planeDisplayGroup.get());
    p->graphic = g;
    for (EmitterPtr* e : {&p->emitter1, &p->emitter2}) {
        *e = particleEffects().newEmitter("effects/contrail.json", g.get());
        if (!*e) continue;
        (*e)->setEmitInto(masterDisplayGroup ? masterDisplayGroup.get() : planeDisplayGroup.get());
        (*e)->stop();
        (*e)->startSize = (*e)->startParticleSize;
        (*e)->endSize = (*e)->finishParticleSize;
    }
    p->graphicShadow = headingSprite(p->sequence_, p->isMilitary || p->isAircraftCarrier ? 4 : 8);
    // The shadow is no child of the plane's group, because it follows the ground while the group
    // is raised by z.
    p->graphicShadow->setFillColor(0, 0, 0);
    if (planeDisplayGroup) planeDisplayGroup->insert(p->graphicShadow);
    p->aeroplane = headingSprite(p->sequence_, p->isMilitary || p->isAircraftCarrier ? 4 : 8);
    addNightFilter(p->aeroplane.get());
    g->insert(p->aeroplane);

    auto tint = [](const EmitterPtr& e, bool start, float grey) {
        if (!e || !e->emitter) return;
        engine::Color& c = start ? e->emitter->params().startColour : e->emitter->params().finishColour;
        c.r = c.g = c.b = grey;
    };
    if (gameStats.isNight) {
        p->graphicShadow->setVisible(false);
        tint(p->emitter1, true, 0.3f);
        tint(p->emitter2, true, 0.3f);
    }
    if (p->isMilitary || p->isAircraftCarrier) {
        tint(p->emitter1, true, 0.25f);
        tint(p->emitter2, false, 0.25f);
        for (const EmitterPtr& e : {p->emitter1, p->emitter2})
            if (e && e->emitter) e->emitter->params().lifespan = 4;
    }
    if (p->isMilitary) {
        p->landingScale = 0.45, p->normalScale = 0.55;
    } else {
        p->landingScale = 0.4, p->normalScale = 0.5;
    }
    g->setScale(p->normalScale, p->normalScale);
    p->graphicShadow->setScale(p->normalScale, p->normalScale);

    // A runway flight needs a positive tile and an orientation. Without them base and airport end
    // at 0,0, which init reads as a crossing.
    if (gx > 0 && gy > 0) {
        p->orientation = orientation;
        p->runwayLandingLength =
            clampLength(runwayLength ? std::optional<int>(static_cast<int>(*runwayLength)) : std::nullopt);
        if (orientation.empty()) {
            p->baseX = p->baseY = 0;
            p->airportGridX = p->airportGridY = 0;
        } else {
            p->markBase(true);
        }
    } else {
        p->baseX = p->baseY = 0;
        p->airportGridX = p->airportGridY = 0;
    }
    g->setAlpha(0);
    p->graphicShadow->setAlpha(0);
    return p;
}

void Aeroplane::markBase(bool inUse) const {
    // The record is found by the base tile, so a runway has to be released before takeRunway
    // overwrites baseX and baseY.
    for (RunwayEntry& r : validRunways)
        if (r.x == baseX && r.y == baseY) r.inUse = inUse;
}

// init calls this for each new plan, so a civil plane may return with another picture. The shadow
// keeps the sequence chosen in make.
void Aeroplane::newLivery() {
    if (isMilitary || isAircraftCarrier || !graphic) return;
    if (aeroplane) aeroplane->removeSelf();
    aeroplane = headingSprite("plane" + std::to_string(randomWhole(1, 6)) + "1");
    addNightFilter(aeroplane.get());
    group()->insert(aeroplane);
}

void Aeroplane::init() {
    if (!graphic) return;
    timeToFlyOneTile = randomWhole(650, 900);
    timeToLand = 15 * timeToFlyOneTile;
    newLivery();
    if (airportGridX == 0 && airportGridY == 0)
        planCrossing();
    else
        planRunwayFlight();
    // A floor for the depth key, one above that of the base tile, so that depthSort cannot put the
    // plane behind it.
    if (isAircraftCarrier) minZ = keyOf(gridToScreenXY(baseX, baseY)) + 1;
    toFrontOfPlaneLayer();
}

void Aeroplane::planCrossing() {
    z = 180;
    const double half = maxTilesX / 2.0;
    // The entry point keeps 10 tiles from the corners of the chosen side and lies 15 tiles outside
    // the map.
    const int r = randomWhole(10, maxTilesX - 10);
    const int side = randomWhole(1, 4);
    double sx = 0, sy = 0;
    int first = 5;
    switch (side) {
        case 1:
            sx = -approachTiles, sy = r, first = 5;
            break;
        case 2:
            sx = r, sy = -approachTiles, first = 7;
            break;
        case 3:
            sx = maxTilesX + approachTiles, sy = r, first = 1;
            break;
        default:
            sx = r, sy = maxTilesY + approachTiles, first = 3;
            break;
    }
    start = gridToScreenXY(sx, sy);
    setDepthKey(graphic.get(), keyOf(start));
    setDepthKey(graphicShadow.get(), keyOf(start));
    drawX = start.x, drawY = start.y - 10;
    graphicShadow->setPosition(drawX, drawY);
    graphic->setPosition(drawX, drawY - z);

    // The second leg is a diagonal towards the middle of the map. A plane entering from low x has
    // heading 5; with y below half it turns to 6, which raises y as well, otherwise to 4, which
    // lowers it.
    int turned = first;
    switch (first) {
        case 1:
            turned = sy < half ? 8 : 2;
            break;
        case 5:
            turned = sy < half ? 6 : 4;
            break;
        case 3:
            turned = sx < half ? 4 : 2;
            break;
        default:
            turned = sx < half ? 6 : 8;
            break;
    }
    const int n = randomWhole(1, 3);
    // One to three equal legs cover the map and both approaches. A map 60 tiles wide gives 90
    // tiles, so three legs have 30 each. The second leg alone is turned; the third returns to the
    // first heading.
    const double d = std::floor((maxTilesX + 2 * approachTiles) / n);
    const double t = timeToFlyOneTile;
    queue.clear();
    for (int i = 0; i < n; ++i) {
        const int h = i == 1 ? turned : first;
        static constexpr Offset step[8] = {{-30, -15}, {0, -30}, {30, -15}, {60, 0},
                                           {30, 15},   {0, 30},  {-30, 15}, {-60, 0}};
        FlightLeg leg;
        leg.heading = h;
        leg.dx = step[h - 1].x * d, leg.dy = step[h - 1].y * d;
        // Odd headings follow one grid axis. Even ones advance a tile on both axes at once and so
        // get double time: with d 30 and t 800 that is 48 s instead of 24 s.
        leg.time = (h % 2 == 1 ? 1 : 2) * d * t;
        queue.push_back(leg);
    }
    queueIndex = 0;
    // The spawn delay spreads out the first crossings; later ones start at once when nextLeg calls
    // init.
    if (firstCrossing_) {
        firstCrossing_ = false;
        after(timeToSpawn, [this] { doMove(); });
    } else {
        doMove();
    }
}

void Aeroplane::planRunwayFlight() {
    z = 120;
    const double L = runwayLandingLength;
    double t = timeToFlyOneTile;
    timeToTaxi = t * L * 1.5;
    if (isMilitary || isAircraftCarrier) {
        // Military and carrier planes are faster, so the times init derived from the slower pace
        // are worked out again.
        t = timeToFlyOneTile = randomWhole(350, 450);
        timeToLand = 15 * t;
        timeToTaxi = t * L * 2;
    }
    const bool xAxis = alongX(orientation);
    const bool fromLow = orientation == "+x" || orientation == "+y" || isAircraftCarrier;
    const double A = xAxis ? airportGridX : airportGridY;
    const double s = fromLow ? 1 : -1;  // the sense of the flight along the axis
    const double far = maxTilesX + mapEdgeBeyond;
    const double half = isAircraftCarrier ? 0.5 : 0;
    // Positions along the runway's axis in order of flight. For "+x" with the airport at 40 and a
    // length of 2: start -20, decent 23, land 38, airport 40, launch 42, accent 57, end 20 beyond
    // the map. For "-x" the sense is reversed: decent 57, land 42, launch 38, accent 23. On a
    // carrier the land, airport and launch points lie half a tile lower on the axis.
    const double aStart = fromLow ? -mapEdgeBeyond : far;
    const double aDecent = A - s * (approachTiles + L);
    const double aLand = A - s * L - half;
    const double aAirport = A - half;
    const double aLaunch = A + s * L - half;
    const double aAccent = A + s * (approachTiles + L);
    const double aEnd = fromLow ? far : -mapEdgeBeyond;

    if (xAxis) {
        // The sequence with 4 headings numbers the axis directions 1 to 4; the one with 8 has them
        // at 1, 3, 5 and 7. So "+x" is 3 in the first and 5 in the second.
        direction = fromLow ? (isMilitary || isAircraftCarrier ? 3 : 5) : 1;
        rotation = fromLow ? -8 : 8;
    } else {
        direction =
            fromLow ? (isMilitary || isAircraftCarrier ? 4 : 7) : (isMilitary || isAircraftCarrier ? 2 : 3);
        rotation = fromLow ? 8 : -8;
    }
    zIndexOffset = fromLow ? 16 : 8;

    // Tiles times the time for one keeps the cruising pace equal for near and far runways: from
    // -20 to 23 at 800 ms is 34.4 s.
    flightInTime = std::fabs(aStart - aDecent) * t;
    flightOutTime = std::fabs(aEnd - aAccent) * t;
    const MapTile* stand = buildings.at(static_cast<int>(airportGridX), static_cast<int>(airportGridY));
    groundOffset = tileH / 2 + (stand ? stand->landHeight : 0) * tileZ + (isAircraftCarrier ? 3 : 0);

    const double other = xAxis ? airportGridY : airportGridX;
    auto point = [&](double a, double extra) {
        MapPoint p = xAxis ? gridToScreenXY(a, other) : gridToScreenXY(other, a);
        p.y -= groundOffset + extra;
        return p;
    };
    // The depth key uses the plain grid point without the lift by groundOffset, which depthSort
    // likewise adds back.
    const MapPoint startGrid = xAxis ? gridToScreenXY(aStart, other) : gridToScreenXY(other, aStart);
    setDepthKey(graphic.get(), keyOf(startGrid));
    setDepthKey(graphicShadow.get(), keyOf(startGrid));
    start = point(aStart, 0);
    decent = point(aDecent, 0);
    land = point(aLand, tileH / 4);
    airport = point(aAirport, 0);
    launch = point(aLaunch, tileH / 4);
    accent = point(aAccent, 0);
    end = point(aEnd, 0);

    graphic->setPosition(start.x, start.y - z);
    graphicShadow->setPosition(start.x, start.y);
    // Unlike a later crossing, a further runway flight waits for the spawn delay again, since
    // takeRunway comes back through here.
    after(timeToSpawn, [this] { doMove(); });
}

void Aeroplane::restartContrails() {
    const double zoom = masterDisplayGroup ? masterDisplayGroup->xScale() : 1;
    for (const EmitterPtr& e : {emitter1, emitter2}) {
        if (!e) continue;
        e->stop();
        e->setEmitInto(masterDisplayGroup ? masterDisplayGroup.get() : planeDisplayGroup.get());
        // Worked out from the unscaled sizes kept by make, so repeated calls at different zooms do
        // not compound.
        e->setParticleSizes(e->startSize * zoom, e->endSize * zoom);
        e->start();
    }
}

void Aeroplane::placeContrails(int heading) {
    callProtected("contrails", [&] {
        const int h = std::clamp(heading, 1, 8);
        EmitterPtr both[2] = {emitter1, emitter2};
        for (int i = 0; i < 2; ++i) {
            if (!both[i]) continue;
            if (!isMilitary && !isAircraftCarrier && both[i]->display)
                both[i]->display->setPosition(contrailOffset[h - 1][i].x, contrailOffset[h - 1][i].y);
            if (both[i]->emitter) both[i]->emitter->params().angle = contrailAngle[h - 1];
        }
    });
}

void Aeroplane::doMove() {
    if (!graphic) {
        engine::console::print("plane does not exist");
        destroy();
        return;
    }
    if (orientation.empty()) {
        fly();
        return;
    }
    flying = true;
    // The same pictures serve flight after flight, so position, scale and rotation left by the
    // previous one are reset.
    graphic->setPosition(start.x, start.y - z);
    graphicShadow->setPosition(start.x, start.y);
    for (const engine::DisplayPtr& o : {graphic, static_cast<engine::DisplayPtr>(graphicShadow)}) {
        o->setScale(normalScale, normalScale);
        o->setRotation(0);
    }
    restartContrails();
    placeContrails(direction);
    showHeading(aeroplane.get(), direction);
    showHeading(graphicShadow.get(), direction);
    tween(graphic, {{"alpha", 1}}, 5000);
    tween(graphicShadow, {{"alpha", 0.1}}, 5000);
    for (const EmitterPtr& e : {emitter1, emitter2}) {
        if (!e || !e->display) continue;
        // This copy keeps the emitter alive for the callback even if destroy resets the member
        // meanwhile. The fade is timed to end as the descent begins.
        EmitterPtr keep = e;
        tween(e->display, {{"alpha", 0}}, 2000, engine::easing::linear, flightInTime - 2000,
              [keep] { keep->stop(); });
    }
    glide(graphicShadow, decent.x, decent.y, flightInTime);
    // Plane and shadow take equal time, but the plane's glide alone carries the callback, so the
    // chain advances once. The steps below follow the same pattern.
    glide(graphic, decent.x, decent.y - z, flightInTime, nullptr, [this] { descend(); });
}

void Aeroplane::descend() {
    setLastSort(graphic->x(), graphic->y());
    // From here the plane is sorted among the buildings it passes. Below 15 frames per second it
    // stays in front, in the plane layer, and is spared that work.
    if (gameStats.avgFPS >= 15)
        startSorting();
    else
        toFrontOfPlaneLayer();
    // While this is false, refreshContrails stops the trails instead of restarting them.
    flying = false;
    for (const engine::DisplayPtr& o : {graphic, static_cast<engine::DisplayPtr>(graphicShadow)}) {
        tween(o, {{"xScale", landingScale}, {"yScale", landingScale}}, timeToLand, engine::easing::outSine);
        tween(o, {{"rotation", rotation}}, timeToLand / 2, engine::easing::inSine);
    }
    glide(graphicShadow, land.x, land.y, timeToLand);
    // The target leaves out z, so the plane loses its height during this glide and meets its
    // shadow.
    glide(graphic, land.x, land.y, timeToLand, nullptr, [this] { rollOut(); });
}

void Aeroplane::rollOut() {
    for (const engine::DisplayPtr& o : {graphic, static_cast<engine::DisplayPtr>(graphicShadow)})
        tween(o, {{"rotation", 0}}, timeToTaxi / 1.5, engine::easing::outSine);
    glide(graphicShadow, airport.x, airport.y, timeToTaxi, engine::easing::outSine);
    glide(graphic, airport.x, airport.y, timeToTaxi, engine::easing::outSine, [this] { atStand(); });
}

void Aeroplane::atStand() {
    if (whichOne == "civil") payTrafficIncome(baseX, baseY, landingIncomePerLevelStep, true, baseX, baseY);
    stopSorting();
    after(randomWhole(3000, 10000), [this] { taxiOut(); });
}

void Aeroplane::taxiOut() {
    if (gameStats.avgFPS >= 15)
        startSorting();
    else
        toFrontOfPlaneLayer();
    // The runway is free from the moment the plane rolls, so another may choose it while this one
    // is still taking off.
    markBase(false);
    for (const engine::DisplayPtr& o : {graphic, static_cast<engine::DisplayPtr>(graphicShadow)}) {
        std::weak_ptr<engine::DisplayObject> weak = o;
        const double back = timeToLand;
        tween(o, {{"rotation", rotation}}, timeToTaxi, engine::easing::inSine, 0, [this, weak, back] {
            // The turn made while rolling is undone over the time of the climb.
            if (auto obj = weak.lock()) tween(obj, {{"rotation", 0}}, back, engine::easing::inSine);
        });
    }
    glide(graphicShadow, launch.x, launch.y, timeToTaxi, engine::easing::inSine);
    glide(graphic, launch.x, launch.y, timeToTaxi, engine::easing::inSine, [this] { climb(); });
}

void Aeroplane::climb() {
    for (const engine::DisplayPtr& o : {graphic, static_cast<engine::DisplayPtr>(graphicShadow)})
        tween(o, {{"xScale", normalScale}, {"yScale", normalScale}}, timeToLand, engine::easing::inSine);
    glide(graphicShadow, accent.x, accent.y, timeToLand);
    glide(graphic, accent.x, accent.y - z, timeToLand, nullptr, [this] { cruiseOut(); });
}

void Aeroplane::cruiseOut() {
    stopSorting();
    toFrontOfPlaneLayer();
    flying = true;
    restartContrails();
    for (const EmitterPtr& e : {emitter1, emitter2})
        if (e && e->display) tween(e->display, {{"alpha", 1}}, 2000);
    glide(graphicShadow, end.x, end.y, flightOutTime);
    glide(graphic, end.x, end.y - z, flightOutTime, nullptr, [this] { nextRunway(); });
    // A short cruise out starts its fade at once rather than before the cruise began.
    const double fadeDelay = std::max(0.0, flightOutTime - 5000);
    // The fade starts 5 s before the end point: for a flight out of 30 s, after 25 s.
    tween(graphic, {{"alpha", 0}}, 500, engine::easing::linear, fadeDelay);
    tween(graphicShadow, {{"alpha", 0}}, 500, engine::easing::linear, fadeDelay);
}

void Aeroplane::takeRunway(const RunwayEntry& r) {
    orientation = r.orientation;
    baseX = r.x, baseY = r.y;
    airportGridX = r.x, airportGridY = r.y;
    if (isAircraftCarrier) {
        airportGridX += r.offsetX.value_or(0);
        airportGridY += r.offsetY.value_or(0);
        runwayLandingLength = 2;
    } else {
        runwayLandingLength = clampLength(r.length);
    }
    init();
    // Marked after init, and not for a plane without a picture, which init leaves unplanned and
    // which would hold the runway for nothing.
    if (graphic) markBase(true);
}

void Aeroplane::nextRunway() {
    const std::string kind = isAircraftCarrier ? "aircraftCarrier" : (isMilitary ? "military" : "civil");
    std::vector<const RunwayEntry*> candidates;
    for (const RunwayEntry& r : validRunways)
        if (r.whichOne == kind && !r.inUse) candidates.push_back(&r);
    // A plane that finds no free runway of its kind is not kept waiting. Its entry stays in the
    // list without pictures.
    if (candidates.empty()) {
        destroy();
        return;
    }
    const RunwayEntry chosen =
        *candidates[static_cast<std::size_t>(randomWhole(1, static_cast<int>(candidates.size())) - 1)];
    takeRunway(chosen);
}

void Aeroplane::fly() {
    graphic->setAlpha(0);
    graphicShadow->setAlpha(0);
    graphic->setPosition(start.x, start.y - z);
    graphicShadow->setPosition(start.x, start.y);
    tween(graphic, {{"alpha", 1}}, 500);
    // The shadow appears as the plane reaches the map: at 800 ms a tile the 15 tiles take 12 s, so
    // it waits 11.5 s and fades in over the last 0.5 s.
    tween(graphicShadow, {{"alpha", 0.1}}, 500, engine::easing::linear, 15 * timeToFlyOneTile - 500);
    restartContrails();
    flying = true;
    queueIndex = 0;
    nextLeg();
}

void Aeroplane::nextLeg() {
    // init leads back here through doMove and fly with a new queue. planCrossing puts at least one
    // leg in it, so this cannot recurse without end.
    if (queueIndex >= static_cast<int>(queue.size())) {
        for (const EmitterPtr& e : {emitter1, emitter2})
            if (e) e->stop();
        flying = false;
        init();
        return;
    }
    const FlightLeg leg = queue[static_cast<std::size_t>(queueIndex++)];
    showHeading(aeroplane.get(), leg.heading);
    showHeading(graphicShadow.get(), leg.heading);
    placeContrails(leg.heading);
    // drawX and drawY hold the leg's target on the ground, summed from the plan rather than read
    // from the pictures; the plane flies z above it.
    drawX += leg.dx, drawY += leg.dy;
    glide(graphicShadow, drawX, drawY, leg.time);
    glide(graphic, drawX, drawY - z, leg.time, nullptr, [this] { nextLeg(); });
}

// Breaks off the flight and sends the plane to a newly drawn runway. The motion is cancelled
// before the fades start, so that they are not stopped with it, and the timer is cancelled so that
// a step already due does not run on in the old chain.
void Aeroplane::setLandingTile() {
    stopSorting();
    cancelMotion();
    tween(graphic, {{"alpha", 0}}, 250);
    tween(graphicShadow, {{"alpha", 0}}, 250);
    cancelTimer();
    flying = false;
    const std::string kind = isAircraftCarrier ? "aircraftCarrier" : (isMilitary ? "military" : "civil");
    std::vector<const RunwayEntry*> candidates;
    // Runways in use count here too, unlike in nextRunway, so the plane may draw its present
    // runway again or one held by another.
    for (const RunwayEntry& r : validRunways)
        if (r.whichOne == kind) candidates.push_back(&r);
    if (candidates.empty()) {
        if (!isAircraftCarrier) engine::console::print("no valid runway found");
        destroy();
        return;
    }
    markBase(false);
    const RunwayEntry chosen =
        *candidates[static_cast<std::size_t>(randomWhole(1, static_cast<int>(candidates.size())) - 1)];
    takeRunway(chosen);
}

void Aeroplane::depthSort() {
    // The limits are a quarter of the 30 x 15 screen step of one tile, which spares a new sort for
    // smaller moves.
    if (!shadowMoved(7.5, 3.75)) return;
    // The shadow marks where the plane is over the ground. groundOffset undoes the lift that
    // planRunwayFlight gave the points.
    double key = graphicShadow->y() + groundOffset + graphicShadow->x() * buildingOffsetX + zIndexOffset;
    key = std::min(key, 10000.0);
    if (isAircraftCarrier) key = std::max(key, minZ);
    setDepthKey(graphic.get(), key);
    setDepthKey(graphicShadow.get(), key);
    rememberSort();
    insertIntoBuildingsGroup(graphicShadow, graphic);
}

void Aeroplane::destroy() {
    stopSorting();
    cancelTimer();
    for (EmitterPtr* e : {&emitter1, &emitter2}) {
        if (!*e) continue;
        if ((*e)->display) {
            // The fade on the trail is cancelled before its display goes, so no tween is left
            // running on a removed object.
            engine::runtime().transitions().cancelTarget((*e)->display.get());
            (*e)->stop();
            (*e)->display->removeSelf();
        }
        e->reset();
    }
    cancelMotion();
    if (aeroplane) aeroplane->removeSelf();
    aeroplane.reset();
    // A plane left with neither picture does not release the record, which another plane may hold
    // by then.
    if (graphic || graphicShadow) markBase(false);
    removePictures();
}

// ------------------------------------------------------------------ the list

void addAeroplane(int gx, int gy, const std::string& orientation, double delayMs, const std::string& kind,
                  std::optional<double> offsetX, std::optional<double> offsetY,
                  std::optional<double> runwayLength) {
    auto p = Aeroplane::make(gx, gy, orientation, delayMs, kind, offsetX.value_or(0), offsetY.value_or(0),
                             runwayLength);
    p->init();
    aeroplanes.push_back(p);
}

void disableAeroplanes() {
    while (!aeroplanes.empty()) {
        std::shared_ptr<AeroplaneEntry> last = aeroplanes.back();
        // Taken off the list before it is destroyed; the local pointer keeps it alive for the
        // call.
        aeroplanes.pop_back();
        last->destroy();
    }
    if (planeDisplayGroup) planeDisplayGroup->setAlpha(0);
}

void enableAeroplanes() {
    disableAeroplanes();
    if (gameStats.detail == 0) return;
    // Adding may not change the list being walked (a plane marks the records it is based on).
    const std::vector<RunwayEntry> runways = validRunways;
    for (const RunwayEntry& r : runways) {
        const double delay = randomWhole(0, 60000);
        if (r.whichOne == "civil" || r.whichOne == "military") {
            addAeroplane(r.x, r.y, r.orientation, delay, r.whichOne, std::nullopt, std::nullopt,
                         r.length ? std::optional<double>(*r.length) : std::nullopt);
        } else if (r.whichOne == "aircraftCarrier") {
            addAeroplane(r.x, r.y, r.orientation, delay, "aircraftCarrier",
                         r.offsetX ? std::optional<double>(*r.offsetX) : std::nullopt,
                         r.offsetY ? std::optional<double>(*r.offsetY) : std::nullopt, std::nullopt);
        } else if (r.whichOne == "aircraft") {
            addAircraft(r.x, r.y, delay, r.building);
        }
    }
    // Detail 2 gets 6 overflights, other non-zero levels 12. Tile 0,0 with no orientation makes
    // them crossings.
    const int overflights = gameStats.detail == 2 ? 6 : 12;
    for (int i = 0; i < overflights; ++i)
        addAeroplane(0, 0, "", randomWhole(0, 30000), "civil", std::nullopt, std::nullopt, std::nullopt);
    if (planeDisplayGroup) planeDisplayGroup->setAlpha(1);
}

void refreshContrails() {
    for (const auto& entry : aeroplanes) {
        auto* p = dynamic_cast<Aeroplane*>(entry.get());
        if (!p || !p->exists()) continue;
        const double zoom = masterDisplayGroup ? masterDisplayGroup->xScale() : 1;
        for (const EmitterPtr& e : {p->emitter1, p->emitter2}) {
            if (!e) continue;
            // Trails are restarted at the new zoom for planes in cruise with the trail at full
            // opacity. During a fade or near the ground they are stopped.
            if (p->flying && e->display && e->display->alpha() >= 1) {
                e->stop();
                e->setParticleSizes(e->startSize * zoom, e->endSize * zoom);
                e->start();
            } else {
                e->stop();
            }
        }
    }
}

}  // namespace gridmere
