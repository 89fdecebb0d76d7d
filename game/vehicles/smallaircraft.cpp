/*
 * Flies small aircraft on closed circuits from their airfield, over and over. addAircraft builds a
 * plane with its shadow and arms the first flight; doMove then plans a whole circuit and starts
 * its first leg, and nextLeg runs the others, each started by the end of the one before. After the
 * last leg the plane waits timeToSpawn again and doMove plans a new circuit. The shadow follows
 * the ground path while the body is raised by each leg's lift, and depth is taken from the shadow.
 */
#include "vehicles/smallaircraft.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr double runwayTiles = 6;    // take-off run and final approach
// Must stay twice the take-off run plus the one-tile roll, 2 * (6 + 1) = 14, or the circuit no
// longer ends where it began.
constexpr double longLegTiles = 14;  // the leg back past the field
constexpr double flightLift = -75;   // up, in world units
constexpr double runwayLift = -7.5;

// The grid step of a heading (1 -x, 3 -y, 5 +x, 7 +y and the diagonals between).
struct Step {
    double x, y;
};
Step stepOf(int h) {
    static constexpr Step steps[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    return steps[h - 1];
}

// Sense 1 counts headings down and any other value counts them up, wrapping between 1 and 8.
int turn(int h, int sense) {
    if (sense == 1) return h == 1 ? 8 : h - 1;
    return h == 8 ? 1 : h + 1;
}

}  // namespace

// Plans eleven legs that end on the starting tile. With orientation "x" and sense 1 the headings
// are 1, 1, 8, 7, 6, 5, 4, 3, 2, 1, 1. The run out covers 7 tiles along -x, the long leg 14 back
// and the approach 7 again; the two groups of three turns move 3 * d tiles along y in opposite
// directions and cancel out.
std::vector<FlightLeg> Aircraft::circuit(double startX, double startY, const std::string& orientation, int d,
                                         int sense, double t) {
    const bool xAxis = orientation != "y";
    const int H0 = xAxis ? 1 : 3;
    std::vector<FlightLeg> legs;
    double x = startX, y = startY;
    int h = H0;
    auto leg = [&](int heading, double tiles, double perTile, engine::easing::Function easing, double lift,
                   const char* action) {
        const Step s = stepOf(heading);
        x += s.x * tiles, y += s.y * tiles;
        FlightLeg l;
        l.heading = heading;
        l.dx = x, l.dy = y;
        // `perTile` arrives already multiplied by the leg's length. Diagonal legs take twice as
        // long: with d = 5 and t = 1400 a straight leg lasts 7000 ms and a diagonal one 14000.
        l.time = perTile * (heading % 2 == 0 ? 2 : 1);
        l.easing = easing;
        // The height at the end of the leg, not during it: the plane climbs over the "takeoff" leg
        // and sinks over "landing" as the tween runs.
        l.lift = lift;
        l.action = action;
        legs.push_back(l);
    };
    leg(H0, 1, 2 * t, engine::easing::inSine, runwayLift, "runway");
    leg(H0, runwayTiles, runwayTiles * t, nullptr, flightLift, "takeoff");
    for (int i = 0; i < 3; ++i) leg(h = turn(h, sense), d, d * t, nullptr, flightLift, "flying");
    leg(h = turn(h, sense), longLegTiles, longLegTiles * t, nullptr, flightLift, "flying");
    for (int i = 0; i < 3; ++i) leg(h = turn(h, sense), d, d * t, nullptr, flightLift, "flying");
    leg(H0, runwayTiles, runwayTiles * t, nullptr, runwayLift, "landing");
    leg(H0, 1, 2 * t, engine::easing::outSine, 0, "runway");
    return legs;
}

// The plane is still invisible and has no position on return; init must follow to place it and arm
// its first flight.
std::shared_ptr<Aircraft> Aircraft::make(int gx, int gy, double delayMs, const std::string& code) {
    std::shared_ptr<Aircraft> a(new Aircraft());
    a->baseX = gx, a->baseY = gy;
    a->building = code;
    a->whichOne = "aircraft";
    a->timeToSpawn = delayMs;
    const std::string livery = "aircraft" + std::to_string(randomWhole(1, 2)) + "1";
    a->graphicShadow = headingSprite(livery);
    a->graphicShadow->setFillColor(0, 0, 0);
    auto body = headingSprite(livery);
    addNightFilter(body.get());
    a->graphic = body;
    if (planeDisplayGroup) {
        planeDisplayGroup->insert(a->graphicShadow);
        planeDisplayGroup->insert(body);
    }
    for (auto* o : {static_cast<engine::DisplayObject*>(body.get()),
                    static_cast<engine::DisplayObject*>(a->graphicShadow.get())})
        o->setScale(0.3, 0.3);
    // Needed before the frame is chosen, as it sets the orientation from the building's mirror
    // flag.
    a->standGeometry();
    const int frame = a->orientation == "x" ? 1 : 3;
    showHeading(body.get(), frame);
    showHeading(a->graphicShadow.get(), frame);
    body->setAlpha(0);
    a->graphicShadow->setAlpha(0);
    // Only this aircraft's own fade-ins are dropped when it goes (see destroy).
    a->tween(a->graphic, {{"alpha", 1}}, 500);
    a->tween(a->graphicShadow, {{"alpha", 0.1}}, 500);
    return a;
}

// Derives everything that depends on the home tile, so it must run again whenever baseX or baseY
// changes. A tile that can't be found counts as height 0 and orientation "x".
void Aircraft::standGeometry() {
    const MapTile* t = buildings.at(baseX, baseY);
    const int h = t ? t->landHeight : 0;
    orientation = t && t->mirrorBuilding != 0 ? "y" : "x";
    if (building == "m82") {
        airportX = orientation == "x" ? baseX - 1 : baseX - 2;
        airportY = orientation == "x" ? baseY - 2 : baseY - 1;
        offsetY = -15 - h * tileZ + 2;
    } else {
        airportX = baseX - 1, airportY = baseY - 1;
        offsetY = -15 - h * tileZ - 4;
    }
    const MapPoint anchor = gridToScreenXY(baseX, baseY);
    // One above the depth key of the building's anchor tile; depthSort uses it as the plane's key
    // near the field.
    minZ = anchor.y + anchor.x * buildingOffsetX + 1;
}

void Aircraft::init() {
    if (!graphic) return;
    standGeometry();
    const MapPoint p = gridToScreenXY(airportX, airportY);
    drawX = p.x, drawY = p.y + offsetY;
    graphic->setPosition(drawX, drawY);
    graphicShadow->setPosition(drawX, drawY);
    setLastSort(drawX, drawY);
    const int frame = orientation == "x" ? 1 : 3;
    showHeading(body(), frame);
    showHeading(graphicShadow.get(), frame);
    if (gameStats.avgFPS >= 15) {
        setDepthKey(graphic.get(), minZ);
        setDepthKey(graphicShadow.get(), minZ);
        insertIntoBuildingsGroup(graphic);
    } else {
        toFrontOfPlaneLayer();
    }
    after(timeToSpawn, [this] { doMove(); });
}

// Distance, turning sense and pace are drawn anew for each flight, so circuits from one field
// differ.
void Aircraft::doMove() {
    if (!graphic) {
        destroy();
        return;
    }
    const int d = randomWhole(4, 6), sense = randomWhole(1, 2);
    const double t = randomWhole(1200, 1600);
    queue = circuit(airportX, airportY, orientation, d, sense, t);
    queueIndex = 0;
    takingOff = true;
    if (gameStats.avgFPS >= 15) startSorting();
    const FlightLeg& first = queue.front();
    showHeading(body(), first.heading);
    showHeading(graphicShadow.get(), first.heading);
    const MapPoint p = gridToScreenXY(first.dx, first.dy);
    // On this first leg the shadow gets the lift too and stays with the body; from the second leg
    // nextLeg leaves it on the ground path and the two separate.
    const double y = p.y + offsetY + first.lift;
    queueIndex = 1;
    glide(graphicShadow, p.x, y, first.time, first.easing);
    // Only the body's glide has an end callback. One on the shadow as well would advance the queue
    // twice a leg.
    glide(graphic, p.x, y, first.time, first.easing, [this] { nextLeg(); });
}

void Aircraft::nextLeg() {
    // The circuit is complete and the plane is back on its starting tile, so timeToSpawn now
    // serves as the pause between flights.
    if (queueIndex >= static_cast<int>(queue.size())) {
        stopSorting();
        after(timeToSpawn, [this] { doMove(); });
        return;
    }
    const FlightLeg leg = queue[static_cast<std::size_t>(queueIndex++)];
    if (leg.action == "flying") takingOff = false;
    showHeading(body(), leg.heading);
    showHeading(graphicShadow.get(), leg.heading);
    const MapPoint p = gridToScreenXY(leg.dx, leg.dy);
    drawX = p.x, drawY = p.y + offsetY;
    glide(graphicShadow, drawX, drawY, leg.time, leg.easing);
    glide(graphic, drawX, drawY + leg.lift, leg.time, leg.easing, [this] { nextLeg(); });
}

void Aircraft::depthSort() {
    if (!shadowMoved(7.5, 3.75)) return;
    const double k = graphicShadow->y() + graphicShadow->x() * buildingOffsetX;
    double key = k;
    // During take-off the key is fixed at minZ, and later keys up to 100 below it are raised to
    // it, which keeps the plane level with its own field. With minZ = 500, a key of 430 becomes
    // 500, while 390 and 520 stay as they are.
    if (takingOff || (k >= minZ - 100 && k < minZ)) key = minZ;
    setDepthKey(graphic.get(), key);
    setDepthKey(graphicShadow.get(), key);
    rememberSort();
    insertIntoBuildingsGroup(graphic);
}

// Changes only the alpha; the flight, its timer and its sorting go on unseen.
void Aircraft::hide() {
    tween(graphic, {{"alpha", 0}}, 150);
    tween(graphicShadow, {{"alpha", 0}}, 150);
}

// Moves the plane to another home tile and starts it afresh. The old flight and timer must be
// stopped first, as init arms a new launch and an old leg's end would go on running the old queue.
void Aircraft::setLandingTile(int gx, int gy) {
    stopSorting();
    cancelMotion();
    cancelTimer();
    takingOff = false;
    // Gone at once; a fade-out left running would outlast the fade-in below.
    if (graphic) graphic->setAlpha(0);
    if (graphicShadow) graphicShadow->setAlpha(0);
    baseX = gx, baseY = gy;
    if (!graphic) return;
    // Must come after the new base is stored, since init works out the airfield position from it.
    init();
    tween(graphic, {{"alpha", 1}}, 150);
    tween(graphicShadow, {{"alpha", 0.1}}, 150);
}

// Leaves the entry in `aeroplanes` alone. Motion is cancelled before the pictures are removed, so
// no glide is left working on them.
void Aircraft::destroy() {
    stopSorting();
    cancelMotion();
    removePictures();
    cancelTimer();
}

void addAircraft(int gx, int gy, double delayMs, const std::string& code) {
    auto a = Aircraft::make(gx, gy, delayMs, code);
    a->init();
    aeroplanes.push_back(a);
}

}  // namespace gridmere
