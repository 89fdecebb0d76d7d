/*
 * Fills the streets and paths with walkers and leads them from tile to tile along a table of
 * routes. enablePeople builds the single PeopleManager, draws random tiles and passes them to
 * createPeople; disablePeople takes it all down. When a walker reaches the end of a tile,
 * leaveTile asks chooseRoute for a route on the next one and respawns the walker elsewhere if none
 * is given. Routes belong to side 1 or side 2, and a walker's onRoute keeps it on its side; the
 * order of the lists in the table matters for this, and validateWalkerTables checks it.
 */
#include "vehicles/peoplemanager.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// Route indexes up to this one belong to side 1, higher ones to side 2.
constexpr int lastSideOneIndex = 48;
constexpr int walkerGroups = 4;
constexpr double walkerSpacing = 0.3;  // world units between route points
// The eight headings use 160 of a look's 170 frames, so the next look starts 10 frames after the
// last one used.
constexpr int lookFrames = 170, headingFrames = 20;
// The route indexes of the tight loops: the four latest routes summing to either means a circle.
constexpr int innerLoopSum = 26, outerLoopSum = 154;

// Kept for the whole run and never destroyed at exit, when the runtime and layers are gone.
std::unique_ptr<PeopleManager>& engineHolder() {
    static auto* engine = new std::unique_ptr<PeopleManager>();
    return *engine;
}

engine::ImageSheetPtr peopleSheet() {
    static engine::ImageSheetPtr sheet;
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadGridSheet("images/assets/animations/people.png", 15, 25, 4 * lookFrames);
    return sheet;
}

// The eight walking sequences "1" .. "8" of a look.
std::vector<engine::SpriteSequence> walkingSequences(int look) {
    std::vector<engine::SpriteSequence> seqs;
    for (int h = 1; h <= 8; ++h) {
        engine::SpriteSequence s;
        s.name = std::to_string(h);
        s.time = 1000;
        for (int k = 0; k < headingFrames; ++k)
            s.frames.push_back((look - 1) * lookFrames + (h - 1) * headingFrames + k);
        seqs.push_back(std::move(s));
    }
    return seqs;
}

// Draws from `count` entries starting at position `first`; randomIndex counts from 1, hence the -
// 1.
const Route* pickOf(const std::vector<const Route*>& list, std::size_t first, std::size_t count) {
    return list[first + static_cast<std::size_t>(randomIndex(static_cast<int>(count)) - 1)];
}

std::string tileText(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

// ------------------------------------------------------------------ tables

std::optional<trafficConfig> walkerRouteFile() {
    static const std::optional<trafficConfig> file =
        readCheckedRouteTables("traffic/walkers.json", "walkers", validateWalkerTables);
    return file;
}

trafficConfig walkerTrafficConfig() {
    return engineConfig(walkerRouteFile(), walkerGroups, walkerSpacing);
}

// Collects problems as text instead of stopping at the first; an empty list means none was found.
std::vector<std::string> validateWalkerTables(const trafficConfig& c) {
    std::vector<std::string> problems;
    checkTableShape(c, 46, 4, problems);
    checkHeadings(c, problems);
    // A route without a positive index goes by its number in the table. A number outside the table
    // gives 0, which counts as side 1 below.
    auto indexOf = [&](int n) {
        if (n < 1 || n > static_cast<int>(c.routes.size())) return 0;
        const int i = c.routes[static_cast<std::size_t>(n - 1)].index;
        return i > 0 ? i : n;
    };
    // chooseRoute picks by position and takes the front entries for side 1, so a side-1 route
    // behind a side-2 route would send walkers across.
    auto side = [&](int n) { return indexOf(n) <= lastSideOneIndex ? 1 : 2; };
    for (int code = 1; code <= 46; ++code)
        for (int entry = 0; entry <= 4; ++entry) {
            const auto& list = listedRoutes(c, code, entry);
            for (std::size_t i = 1; i < list.size(); ++i)
                if (side(list[i]) < side(list[i - 1]))
                    problems.push_back("tile code " + std::to_string(code) + " entry " +
                                       std::to_string(entry) + " lists a side-1 route after a side-2 route");
        }
    // The eight indexes that make up innerLoopSum and outerLoopSum; without them the circle check
    // in chooseRoute would lose its meaning.
    for (int loop : {5, 6, 7, 8, 37, 38, 39, 40}) {
        bool found = false;
        for (std::size_t r = 0; r < c.routes.size(); ++r)
            found = found || indexOf(static_cast<int>(r + 1)) == loop;
        if (!found) problems.push_back("no route has the loop index " + std::to_string(loop));
    }
    // Codes 1 to 20 are checked with the two sides kept apart, codes 21 to 46 as if they had one.
    checkJoins(c, 1, 20, side, "roads", problems);
    checkJoins(
        c, 21, 46, [](int) { return 1; }, "paths", problems);
    return problems;
}

// ------------------------------------------------------------------ engine

PeopleManager::~PeopleManager() {
    // Done here, while layer_ and this class's overrides still exist; in a base class destructor
    // both would be gone.
    destroyAllPeople();
}

void PeopleManager::createPeople(const std::vector<SpawnRecord>& spawns, int groups,
                                 const engine::GroupPtr& layer) {
    layer_ = layer;
    spawn(spawns, groups);
}

void PeopleManager::destroyAllPeople() {
    destroyAllTraffic();
}

void PeopleManager::afterDestroy() {
    if (auto layer = layer_.lock()) cleanGroup(layer.get());
}

// Returns false when the tile offers no route, and also when the walker is going round in a
// circle. In the second case the route has already been taken, so the caller has to move the
// walker away.
bool PeopleManager::chooseRoute(Walker& a, int x, int y, int entry) {
    if (!onMap(x, y)) return false;
    const TileStatsCell& cell = (*map)[x][y];
    if (!cell.isValidForPerson) return false;
    const auto* found = tables().routesFor(cell.pathTile, entry);
    if (!found) return false;
    const auto& list = *found;
    const std::size_t n = list.size();
    const bool sideOne = a.onRoute.value_or(1) == 1;
    const Route* r = nullptr;
    // A new or respawned walker has no side yet: it takes any route, and that route sets the side.
    if (!a.onRoute) {
        r = pickOf(list, 0, n);
        a.onRoute = r->index <= lastSideOneIndex ? 1 : 2;
    } else if (n == 1) {
        r = list[0];
        // With a single route there is nothing to choose, and the walker counts as side 1 from
        // here on.
        a.onRoute = 1;
    } else if (n == 2) {
        // On codes 29 to 32 either route may be taken from either side, and onRoute stays as it
        // was.
        const bool pathJunction = cell.pathTile >= 29 && cell.pathTile <= 32;
        r = pathJunction ? pickOf(list, 0, 2) : list[sideOne ? 0 : 1];
    } else if (n == 3) {
        // The middle route tells which side has two. Indexes 5, 12, 60 give side 1 the choice of 5
        // or 12 and side 2 the 60; 5, 60, 70 give side 1 the 5 and side 2 the choice of 60 or 70.
        if (list[1]->index <= lastSideOneIndex)
            r = sideOne ? pickOf(list, 0, 2) : list[2];
        else
            r = sideOne ? list[0] : pickOf(list, 1, 2);
    } else {
        r = sideOne ? pickOf(list, 0, 2) : pickOf(list, 2, 2);
    }
    takeRoute(a, *r, x, y);
    // The loop check: only for walkers in view and while the frame rate allows.
    if (a.isVisible && gameStats.avgFPS > 15) {
        a.previousRoutes.push_back(r->index);
        // The sum is first taken at the fifth recorded route and covers the latest four: after 3,
        // 5, 6, 7, 8 it is 26 and the walker is sent off. Otherwise the oldest route is dropped
        // and four remain.
        if (a.previousRoutes.size() > 4) {
            int sum = 0;
            for (auto it = a.previousRoutes.end() - 4; it != a.previousRoutes.end(); ++it) sum += *it;
            if (sum == innerLoopSum || sum == outerLoopSum) {
                a.previousRoutes.clear();
                return false;
            }
            a.previousRoutes.erase(a.previousRoutes.begin());
        }
    }
    return true;
}

bool PeopleManager::isRespawnTile(int x, int y) const {
    const MapTile& t = buildings[x][y];
    return (t.isRoad || t.isPath) && t.indexBridge == 0 && t.indexTunnel == 0;
}

std::shared_ptr<engine::Sprite> PeopleManager::makeSprite(Walker& a, const SpawnRecord&) {
    a.look = randomIndex(4);
    auto s = std::make_shared<engine::Sprite>(peopleSheet(), walkingSequences(a.look));
    s->setScale(0.3, 0.3);
    if (gameStats.isNight) s->setFillColor(0.7f, 0.7f, 0.7f);
    if (auto layer = layer_.lock()) layer->insert(s);
    return s;
}

void PeopleManager::onSpawned(Walker& a) {
    // Shown from the start on the sequence of its heading, which plays from its first update in view.
    a.image->setSequence(std::to_string(std::clamp(a.current().heading, 1, 8)));
    a.image->setPosition(a.x, a.y);
    a.image->setVisible(true);
    a.isVisible = true;
    // 0 matches no heading, so the first draw in view finds a difference and starts the animation.
    a.sequence = 0;
}

void PeopleManager::leaveTile(Walker& a) {
    // Read before chooseRoute puts the walker on another route; the exit point of the old tile
    // serves as the entry of the next.
    const int entry = a.exitPoint;
    const TilePos to = nextTile(a);
    if (chooseRoute(a, to.x, to.y, entry)) return;
    // The side and the recorded routes belong to the old place. Without a side, the next
    // chooseRoute may pick any route of the new tile.
    a.onRoute.reset();
    a.previousRoutes.clear();
    respawn(a);
}

void PeopleManager::onRespawnFailed(Walker&, const RespawnTile& t) {
    engine::console::print(std::string(t.found ? "invalid person 1 " : "invalid person 2 ") +
                           tileText(t.x, t.y));
}

// Out of view the picture is hidden and no longer moved; it catches up with the walker on the
// first draw back in view. The recorded routes are cleared at both changes, so the circle check
// covers one unbroken stay in view.
void PeopleManager::draw(Walker& a, bool onScreen) {
    if (!a.image) return;
    if (onScreen) {
        a.image->setPosition(a.x, a.y);
        const int h = a.current().heading;
        // The sequence is set only when the heading changes, as setting it on every draw would
        // restart the steps.
        if (h >= 1 && h <= 8 && h != a.sequence) {
            a.image->setSequence(std::to_string(h));
            a.image->play();
            a.sequence = h;
        }
        if (!a.isVisible) {
            a.image->setVisible(true);
            a.isVisible = true;
            a.previousRoutes.clear();
        }
    } else if (a.isVisible) {
        a.image->setVisible(false);
        a.isVisible = false;
        a.previousRoutes.clear();
    }
}

// ------------------------------------------------------------------ switching

PeopleManager* peopleManager() {
    return engineHolder().get();
}

// 300 candidates fall under the 400 row: 300 / 1.4 gives 214, detail 2 halves that to 107 and
// night to 53. The limit of 5000 comes before the halvings. The result is never above the number
// of candidates, which the draw in enablePeople depends on.
int crowdSize(int candidates, int detail, bool night) {
    struct Row {
        int below;
        double divisor;
    };
    static constexpr Row rows[] = {{200, 1.5}, {400, 1.4}, {600, 1.3}, {800, 1.2}, {1000, 1.1}, {1500, 1.05}};
    double n = candidates;
    for (const Row& r : rows)
        if (candidates < r.below) {
            n = candidates / r.divisor;
            break;
        }
    int crowd = std::min(static_cast<int>(std::floor(n)), 5000);
    if (detail == 2) crowd /= 2;
    if (night) crowd /= 2;
    return crowd;
}

void enablePeople() {
    // An existing engine means that people are on already; a second call changes nothing.
    if (engineHolder()) return;
    if (subwayDisplayGroup && subwayDisplayGroup->alpha() > 0) return;
    if (cityView().zoom() < 1.5) return;
    if (gameStats.detail <= 0) return;
    if (gameStats.residential + gameStats.commercial + gameStats.industrial <= 0) return;
    if (gameStats.gridView) return;

    trafficConfig config = walkerTrafficConfig();
    engineHolder() = std::make_unique<PeopleManager>(config);

    std::vector<SpawnRecord> candidates;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            if ((t.isRoad || t.isPath) && !t.isTunnel && t.indexBridge == 0) {
                SpawnRecord r;
                r.xTile = x;
                r.yTile = y;
                candidates.push_back(r);
            }
        }
    const int count = static_cast<int>(candidates.size());
    const int n = crowdSize(count, gameStats.detail, gameStats.isNight);
    // n different tiles: each drawn tile leaves the list.
    for (int i = 0; i < n; ++i) {
        // Swaps a random tile from the rest i .. count - 1 into place i: with 10 candidates and i
        // = 3, j lies between 3 and 9. The first n places then hold the drawn tiles and resize
        // drops the others.
        const int j = i + randomIndex(count - i) - 1;
        std::swap(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(j)]);
    }
    candidates.resize(static_cast<std::size_t>(n));
    engine::console::print("people = " + std::to_string(n) + ", roadCount = " + std::to_string(count));
    engineHolder()->createPeople(candidates, walkerGroups, peopleDisplayGroup);
    if (peopleDisplayGroup) {
        peopleDisplayGroup->setAlpha(0);
        engine::TweenParams p;
        p.values = {{"alpha", 1}};
        p.time = 250;
        p.tag = "people";
        engine::runtime().transitions().to(peopleDisplayGroup, std::move(p));
    }
}

void disablePeople() {
    if (auto& e = engineHolder()) {
        e->destroyAllPeople();
        e.reset();
    }
    if (peopleDisplayGroup) {
        // A fade-in still running would raise the alpha again after it is set to 0.
        engine::runtime().transitions().cancelTag("people");
        peopleDisplayGroup->setAlpha(0);
    }
}

}  // namespace gridmere
