/*
 * Runs the aircraft that live on a pad, from making them to destroying them. A craft is made, then
 * init puts it on its pad and sets a timer for doMove, which plans the legs; nextLeg flies them
 * one by one through the end callback of each glide, lands, and sets the timer for the next
 * doMove. drawX and drawY hold the body's target, while the shadow glides z below it along the
 * ground and decides the depth order. The two global lists own the craft, and the functions at the
 * end fill them, empty them, or act on the craft of one base tile.
 */
#include "vehicles/helicopters.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "vehicles/aeroplanes.hpp"
#include "vehicles/smallaircraft.hpp"
#include "view/layers.hpp"

namespace gridmere {

std::vector<std::shared_ptr<Helicopter>>& helicopters = *new std::vector<std::shared_ptr<Helicopter>>();
std::vector<std::shared_ptr<Drone>>& drones = *new std::vector<std::shared_ptr<Drone>>();

namespace {

// A displacement in world units.
struct Vec {
    double x, y;
};
// A leg of one tile on heading h; the even headings move half a world step.
constexpr Vec legStep[8] = {{-30, -15}, {0, -15}, {30, -15}, {30, 0}, {30, 15}, {0, 15}, {-30, 15}, {-30, 0}};

// Turns by one heading in the ring 1 .. 8, so 8 goes on to 1 and 1 goes back to 8.
int turnOne(int h, bool up) {
    if (up) return h == 8 ? 1 : h + 1;
    return h == 1 ? 8 : h - 1;
}

// Half the ring away: 7 gives 3 and 2 gives 6. In legStep the entries four apart are each other's
// negatives, which keeps a return leg's picture in line with its negated move.
int opposite(int h) {
    return h > 4 ? h - 4 : h + 4;
}

// How far a tile's land height raises things on the screen; without a tile it is 0.
double liftOf(const MapTile* t) {
    return (t ? t->landHeight : 0) * tileZ;
}

engine::ImageSheetPtr rotorSheet() {
    static engine::ImageSheetPtr sheet;
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadGridSheet("images/assets/animations/helicopter.png", 100, 50, 8);
    return sheet;
}

}  // namespace

// ------------------------------------------------------------------ both kinds

std::vector<FlightLeg> PadCraft::planLegs(const Plan& plan, double timePerTile) {
    // The return follows the legs in the same order, so it does not retrace the way out but runs
    // parallel to it. A leg of 6 tiles on heading 7 moves (-180, 90) in 12 s at 2000 ms a tile;
    // its partner on heading 3 moves (180, -90).
    const int m = randomWhole(plan.minLegs, plan.maxLegs);
    std::vector<FlightLeg> legs;
    int h = plan.firstHeading != 0 ? plan.firstHeading : randomWhole(1, 8);
    for (int i = 0; i < m; ++i) {
        if (i > 0) h = turnOne(h, randomWhole(0, 1) == 1);
        const int n = randomWhole(plan.minLen, plan.maxLen);
        FlightLeg leg;
        leg.heading = h;
        leg.dx = legStep[h - 1].x * n, leg.dy = legStep[h - 1].y * n;
        leg.time = n * timePerTile;
        legs.push_back(leg);
    }
    // Runs to m and not to legs.size(), which grows with each pass.
    for (int i = 0; i < m; ++i) {
        // A copy, not a reference: push_back may move the vector's storage.
        FlightLeg back = legs[static_cast<std::size_t>(i)];
        back.heading = opposite(back.heading);
        back.dx = -back.dx, back.dy = -back.dy;
        legs.push_back(back);
    }
    return legs;
}

void PadCraft::showBoth(int heading) {
    showHeading(bodySprite(), heading);
    showHeading(graphicShadow.get(), heading);
}

void PadCraft::settleOnPad() {
    if (gameStats.avgFPS >= 15) {
        setDepthKey(graphic.get(), minZ);
        setDepthKey(graphicShadow.get(), minZ);
        insertIntoBuildingsGroup(graphic);
    } else {
        toFrontOfPlaneLayer();
    }
}

void PadCraft::doMove() {
    // The timer may find a craft whose picture has gone; it then ends its activity instead of
    // flying.
    if (!graphic) {
        destroy();
        return;
    }
    const Kind& k = kind();
    queue = planLegs(k.plan, timeToFlyOneTile);
    queueIndex = 0;
    showBoth(standingHeading());
    // The shadow starts right under the body, at the spot where the last landing or init left it.
    graphicShadow->setPosition(graphic->x(), graphic->y());
    rememberSort();
    if (k.drone) {
        setDepthKey(graphic.get(), minZ);
        setDepthKey(graphicShadow.get(), minZ);
    }
    // From here drawY is the height of the body and drawY + z the ground below it. With z 75 and
    // the pad at 1000, the body glides up to 925 while the shadow stays at 1000.
    z = k.flightHeight;
    drawY -= z;
    glide(graphic, drawX, drawY, 5000, engine::easing::inSine, [this] { nextLeg(); });
    // Brings the shadow back after setLandingTile set its alpha to 0; otherwise it is at 0.1
    // already.
    tween(graphicShadow, {{"alpha", 0.1}}, k.liftShadowFadeMs);
    if (gameStats.avgFPS >= 15)
        startSorting();
    else
        toFrontOfPlaneLayer();
}

void PadCraft::nextLeg() {
    if (queueIndex < static_cast<int>(queue.size())) {
        // Copied and counted on before the glides start, so the callback finds the following leg.
        const FlightLeg leg = queue[static_cast<std::size_t>(queueIndex++)];
        showBoth(leg.heading);
        drawX += leg.dx, drawY += leg.dy;
        const engine::easing::Function e = kind().legEasing;
        glide(graphicShadow, drawX, drawY + z, leg.time, e);
        // Only the body's glide carries the callback. Body and shadow take the same time and
        // easing, and one callback for each leg keeps the queue in step.
        glide(graphic, drawX, drawY, leg.time, e, [this] { nextLeg(); });
        return;
    }
    // All legs are flown and their moves cancel out, so the craft hangs z above its pad. The pad's
    // depth key is restored before the descent, and adding z to drawY undoes the subtraction of
    // doMove.
    settleOnPad();
    drawY += z;
    if (kind().drone) z = 0;
    showBoth(standingHeading());
    // The shadow needs no glide here, as it already lies on the pad.
    glide(graphic, drawX, drawY, 5000, engine::easing::outSine, [this] {
        stopSorting();
        after(randomWhole(10000, 60000), [this] { doMove(); });
    });
}

// Orders the craft by its shadow, since the body is drawn z higher than the ground it is over.
// Nothing is done until shadowMoved accepts the kind's thresholds, which are half of a 30 by 15
// tile step for helicopters and a quarter for drones.
void PadCraft::depthSort() {
    const Kind& k = kind();
    if (!shadowMoved(k.sortDx, k.sortDy)) return;
    const double key = sortKey(graphicShadow->x(), graphicShadow->y());
    setDepthKey(graphic.get(), key);
    setDepthKey(graphicShadow.get(), key);
    rememberSort();
    insertIntoBuildingsGroup(graphic);
}

// Glides and timers hold a bare `this`, so they must be cancelled before the craft is released; a
// callback left over would run on a dead object.
void PadCraft::destroy() {
    stopSorting();
    cancelMotion();
    cancelTimer();
    removePictures();
}

// ------------------------------------------------------------------ helicopters

PadPoint helicopterPad(const std::string& code, int pad, int orientation) {
    const bool plain = orientation == 0;
    if (code == "c153") return {plain ? 8.0 : -8.0, -239};
    if (code == "m71") return {0, -19};
    switch (pad) {
        case 1:
            return plain ? PadPoint{28, -37} : PadPoint{30, -38};
        case 3:
            return plain ? PadPoint{-29, -37} : PadPoint{-28, -38};
        default:
            return {0, -22};
    }
}

// 4 to 8 legs of 6 to 8 tiles, the first on heading 7, flown at height 75. At 2000 ms a tile a leg
// takes 12 to 16 s, and the return doubles the number of legs.
const PadCraft::Kind& Helicopter::kind() const {
    static const Kind k{{4, 8, 6, 8, 7}, 75, engine::easing::inOutSine, 5000, 15, 7.5, false};
    return k;
}

// Never below the pad's own key. The upper bound is raised to minZ where that exceeds 10000,
// because std::clamp requires its low bound not to be above the high one.
double Helicopter::sortKey(double shadowX, double shadowY) const {
    return std::clamp(shadowY + groundOffset + shadowX * buildingOffsetX, minZ, std::max(minZ, 10000.0));
}

std::shared_ptr<Helicopter> Helicopter::make(int gx, int gy, int pad, const std::string& kind, int mirror) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Helicopter> h(new Helicopter());
    h->gridX = gx, h->gridY = gy;
    h->offset = pad;
    h->isMilitary = kind == "military";
    h->buildingOrientation = mirror;
    if (const MapTile* t = buildings.at(gx, gy)) {
        h->building = t->building.str();
        h->buildingSize = t->size;
    }
    std::string livery = "helicopter1";
    if (h->isMilitary)
        livery = "attackhelicopter";
    else if (h->building == "c42")
        livery = pad == 2 ? "helicopter2" : pad == 3 ? "helicopter5" : "helicopter1";
    auto g = engine::display::newGroup(planeDisplayGroup.get());
    h->graphic = g;
    h->body = headingSprite(livery + "1");
    addNightFilter(h->body.get());
    g->insert(h->body);
    // Below 15 frames a second there is no rotor and the member stays null.
    if (gameStats.avgFPS >= 15) {
        engine::SpriteSequence blades;
        blades.name = "blades";
        blades.frames = {0, 1, 2, 3, 4, 5, 6};
        blades.time = 150;
        h->rotor =
            std::make_shared<engine::Sprite>(rotorSheet(), std::vector<engine::SpriteSequence>{blades});
        if (h->isMilitary) {
            h->rotor->setPosition(0, -8.5);
            h->rotor->setScale(0.75, 0.75);
        } else {
            h->rotor->setPosition(1.5, 1);
            h->rotor->setScale(0.55, 0.55);
        }
        g->insert(h->rotor);
        h->rotor->play();
    }
    g->setScale(0.5, 0.5);
    // Invisible until init has placed it and fades it in.
    g->setAlpha(0);
    h->graphicShadow = headingSprite(livery + "1");
    h->graphicShadow->setFillColor(0, 0, 0);
    h->graphicShadow->setAlpha(0.1);
    h->graphicShadow->setScale(0.5, 0.5);
    if (planeDisplayGroup) planeDisplayGroup->insert(h->graphicShadow);
    // At night the body is dimmed and the shadow hidden; the hidden shadow still moves and still
    // decides the depth order.
    if (gameStats.isNight) {
        h->body->setFillColor(0.85f, 0.85f, 0.85f);
        h->graphicShadow->setVisible(false);
    }
    return h;
}

// Places the craft with absolute coordinates, so it can also run after a flight was cut short:
// nothing of the old drawX, drawY or height remains in the result.
void Helicopter::init() {
    if (!graphic) return;
    startDirection = buildingOrientation == 0 ? 5 : 7;
    const MapTile* t = buildings.at(gridX, gridY);
    const MapPoint anchor = gridToScreenXY(gridX, gridY);
    const PadPoint pad = helicopterPad(building, offset, buildingOrientation);
    drawX = anchor.x + pad.x, drawY = anchor.y - liftOf(t) + pad.y;
    graphic->setPosition(drawX, drawY);
    graphicShadow->setPosition(drawX, drawY);
    setLastSort(drawX, drawY);
    showBoth(startDirection);
    // The land height was taken off the screen position, so sortKey adds it back along with a
    // fixed 15.
    groundOffset = 15 + liftOf(t);
    // The anchor's key is moved back by 15 for each tile of size beyond the first: a building of
    // size 3 takes off 30.
    minZ = anchor.y - 15 * (buildingSize - 1) + anchor.x * buildingOffsetX + 1;
    settleOnPad();
    after(randomWhole(10000, 30000), [this] { doMove(); });
    tween(graphic, {{"alpha", 1}}, 150, engine::easing::linear, 150);
}

// Everything under way is stopped first, since an old glide or timer would act on the new place.
// Building code and size stay as make read them; only tile and mirroring change.
void Helicopter::setLandingTile(int gx, int gy, int mirror) {
    stopSorting();
    cancelMotion();
    cancelTimer();
    if (graphic) graphic->setAlpha(0);
    if (graphicShadow) graphicShadow->setAlpha(0);
    gridX = gx, gridY = gy;
    buildingOrientation = mirror;
    init();
}

// ------------------------------------------------------------------ drones

const PadCraft::Kind& Drone::kind() const {
    static const Kind k{{5, 8, 2, 4, 0}, 50, nullptr, 250, 7.5, 3.75, true};
    return k;
}

// Keys up to 31 below the pad's are raised to it, while lower ones stay, so a drone can still sort
// behind its pad once far enough away. With minZ 500, 480 becomes 500 but 468 remains 468.
double Drone::sortKey(double shadowX, double shadowY) const {
    const double k = shadowY + shadowX * buildingOffsetX;
    return k >= minZ - 31 && k < minZ ? minZ : k;
}

std::shared_ptr<Drone> Drone::make(int gx, int gy) {
    std::shared_ptr<Drone> d(new Drone());
    d->gridX = gx, d->gridY = gy;
    d->droneType = randomWhole(1, 2);
    if (const MapTile* t = buildings.at(gx, gy)) d->building = t->building.str();
    const std::string livery = "drone" + std::to_string(d->droneType) + "1";
    auto body = headingSprite(livery);
    body->setScale(0.25, 0.25);
    d->graphicShadow = headingSprite(livery);
    d->graphicShadow->setFillColor(0, 0, 0);
    d->graphicShadow->setAlpha(0.1);
    d->graphicShadow->setScale(0.25, 0.25);
    if (droneDisplayGroup) {
        droneDisplayGroup->insert(d->graphicShadow);
        droneDisplayGroup->insert(body);
    }
    // The body sprite itself is the graphic, with no group around it; bodySprite relies on this
    // when it casts graphic back to a Sprite.
    d->graphic = body;
    if (gameStats.isNight) {
        d->graphicShadow->setVisible(false);
        addNightFilter(body.get());
    }
    return d;
}

void Drone::init() {
    if (!graphic) return;
    const MapTile* t = buildings.at(gridX, gridY);
    const MapPoint anchor = gridToScreenXY(gridX, gridY);
    // The mirrored building has its pad on the other side of the anchor.
    const double side = t && t->mirrorBuilding != 0 ? -36 : 36;
    drawX = anchor.x + side, drawY = anchor.y - liftOf(t) - 35;
    graphic->setPosition(drawX, drawY);
    graphicShadow->setPosition(drawX, drawY);
    setLastSort(drawX, drawY);
    showBoth(8);
    timeToFlyOneTile = 2000;
    z = 0;
    groundOffset = 15 + liftOf(t);
    minZ = anchor.y + anchor.x * buildingOffsetX + 1;
    settleOnPad();
    after(randomWhole(10000, 30000), [this] { doMove(); });
}

void Drone::hide() {
    tween(graphic, {{"alpha", 0}}, 250);
    tween(graphicShadow, {{"alpha", 0}}, 250);
}

void Drone::setLandingTile(int gx, int gy) {
    cancelMotion();
    cancelTimer();
    stopSorting();
    if (!graphic) return;
    graphic->setAlpha(0);
    graphicShadow->setAlpha(0);
    gridX = gx, gridY = gy;
    init();
    // Drone::init leaves the alpha alone, unlike the helicopter's, so the fade back in is started
    // here.
    tween(graphic, {{"alpha", 1}}, 150);
}

// ------------------------------------------------------------------ the lists

void addHelicopter(int gx, int gy, int pad, const std::string& kind, int mirror) {
    auto h = Helicopter::make(gx, gy, pad, kind, mirror);
    h->init();
    helicopters.push_back(h);
}

void disableHelicopters() {
    while (!helicopters.empty()) {
        // The local pointer keeps the craft alive through destroy after it has left the list.
        auto last = helicopters.back();
        helicopters.pop_back();
        last->destroy();
    }
}

void enableHelicopters() {
    // A second enable without a disable between would leave the first set flying unseen.
    disableHelicopters();
    // Tested after the old set is gone, so detail 0 leaves the map without helicopters.
    if (gameStats.detail == 0) return;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            const MapTile& t = buildings[x][y];
            if (t.building == codes::c42) {
                for (int pad = 1; pad <= 3; ++pad) addHelicopter(x, y, pad, "civil", t.mirrorBuilding);
            } else if (t.building == codes::c153) {
                addHelicopter(x, y, 1, "civil", t.mirrorBuilding);
            } else if (t.building == codes::m71) {
                addHelicopter(x, y, 1, "military", t.mirrorBuilding);
            }
        }
}

void addDrone(int gx, int gy) {
    auto d = Drone::make(gx, gy);
    d->init();
    drones.push_back(d);
}

void disableDrones() {
    while (!drones.empty()) {
        auto last = drones.back();
        drones.pop_back();
        last->destroy();
    }
}

void enableDrones() {
    disableDrones();
    if (gameStats.detail == 0) return;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y)
            if (buildings[x][y].building == codes::q12) addDrone(x, y);
}

// ------------------------------------------------------------------ bases moved or gone

void followMovedAirBase(int fromX, int fromY, int toX, int toY, int mirror) {
    for (const auto& entry : aeroplanes) {
        if (entry->baseX != fromX || entry->baseY != fromY) continue;
        if (auto* a = dynamic_cast<Aircraft*>(entry.get()))
            a->setLandingTile(toX, toY);
        else if (auto* p = dynamic_cast<Aeroplane*>(entry.get()))
            p->setLandingTile();
        // One aeroplane at most follows the move. The loops below have no such stop, since a
        // single c42 holds three helicopters.
        break;
    }
    for (const auto& h : helicopters)
        if (h->gridX == fromX && h->gridY == fromY) h->setLandingTile(toX, toY, mirror);
    for (const auto& d : drones)
        if (d->gridX == fromX && d->gridY == fromY) d->setLandingTile(toX, toY);
}

// The destroyed craft stay in their lists until those are emptied, so destroy runs on them a
// second time then.
void destroyAircraftOfBase(int x, int y) {
    for (const auto& entry : aeroplanes)
        if (entry->baseX == x && entry->baseY == y) entry->destroy();
    for (const auto& h : helicopters)
        if (h->gridX == x && h->gridY == y) h->destroy();
    for (const auto& d : drones)
        if (d->gridX == x && d->gridY == y) d->destroy();
}

void resetAirTraffic() {
    disableHelicopters();
    disableDrones();
    while (!aeroplanes.empty()) {
        auto last = aeroplanes.back();
        aeroplanes.pop_back();
        last->destroy();
    }
}

}  // namespace gridmere
