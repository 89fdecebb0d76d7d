/*
 * Finishes or drops the tunnel or overpass selection held in `gameStats.tunnel` or
 * `gameStats.overpass`. commitSpanSelection hands the record to commitTunnel or commitOverpass,
 * which turn it into a Run and either join the land beyond its ends or clear its tiles. Tiles are
 * recorded in the edit cache before they change, so a failed commit can be redrawn from the cache
 * and its preview dropped through dropSpanSelection. After a success the cache is started afresh
 * and the transport data rebuilt.
 */
#include "tools/tunneltools.hpp"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "networks/redraw.hpp"
#include "state/levelconfig.hpp"
#include "tools/floatingbar.hpp"
#include "tools/highlights.hpp"
#include "tools/toolaction.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/terrain.hpp"

namespace gridmere {

namespace {

// The removal particles of an overpass run follow one another this many ms apart.
constexpr double kStaggerMs = 16;

bool in(int code, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

// A selection record's run: its low and high end along its axis.
struct Run {
    // The low end never exceeds the high end on either axis; runOf sorts them, and before, after
    // and forEach rely on it.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool alongY = true;
    int dx() const { return alongY ? 0 : 1; }
    int dy() const { return alongY ? 1 : 0; }
    // The two tiles just beyond the ends on the axis, the low side first.
    std::pair<int, int> before() const { return {x0 - dx(), y0 - dy()}; }
    std::pair<int, int> after() const { return {x1 + dx(), y1 + dy()}; }
    bool isEnd(int x, int y) const { return (x == x0 && y == y0) || (x == x1 && y == y1); }
    template <typename Fn>
    void forEach(Fn&& fn) const {
        // One of dx and dy is 1 and the other 0, so the walk moves along the axis and stops once
        // it passes the high end. From (3,5) to (3,7) it visits (3,5), (3,6) and (3,7); a single
        // tile is visited once.
        for (int x = x0, y = y0; x <= x1 && y <= y1; x += dx(), y += dy()) fn(x, y);
    }
};

// The run of the record, along y when both ends share x (a single tile: along y unless told).
Run runOf(const nlohmann::json& rec, std::optional<bool> singleAlongY = std::nullopt) {
    const int sx = rec.value("startX", 0), sy = rec.value("startY", 0);
    // A record without an end is a run of one tile. A start of (7,4) with an end of (5,4) becomes
    // x0 = 5, x1 = 7 along x, so the tiles beyond it are (4,4) and (8,4).
    const int ex = rec.value("endX", sx), ey = rec.value("endY", sy);
    Run r{std::min(sx, ex), std::min(sy, ey), std::max(sx, ex), std::max(sy, ey), sx == ex};
    // Equal ends say nothing about the direction, yet before and after depend on it, so the caller
    // may supply the axis.
    if (sx == ex && sy == ey) r.alongY = singleAlongY.value_or(true);
    return r;
}

void clearPreviewLayer() {
    if (overlayDisplayGroup) cleanGroup(overlayDisplayGroup.get());
}

void whiten(const engine::DisplayPtr& picture) {
    if (picture) picture->setFillColor(1, 1, 1);
}

// Records the tile once, before the commit changes it, so that a failed commit can put it back.
void recordBeforeChange(int x, int y, bool added) {
    addToCacheOnce(x, y, added);
}

// Lowers the outer tile of a new tunnel or overpass when it is sloped and the land allows it, and
// lays `net` on it; in any case the network around it is joined again.
void finishOuterTile(int x, int y, Network net) {
    if (!onMap(x, y)) return;
    MapTile& t = buildings[x][y];
    // A tile that is locked, already flat or not lowerable skips this block and just has its
    // network redrawn below.
    if (!isTileLocked(x, y) && !t.isFlat && canLowerTerrain(x, y)) {
        // This must precede lowerTerrain, or the cache would hold the lowered land and a rollback
        // could not bring the slope back.
        recordBeforeChange(x, y, true);
        lowerTerrain(x, y);
        // Trees make way for the new piece; a building of another kind is left standing.
        if (!t.building.empty() && isBuildingATree(t.building)) t.removeBuilding();
        if (net == Network::road) {
            t.isRoad = true;
            t.indexRoad = getJoiningTiles(x, y, net);
        } else {
            t.isRailway = true;
            t.indexRailway = getJoiningTiles(x, y, net);
        }
        t.drawBackground();
    }
    if (net == Network::road)
        redrawRoads(x, y);
    else
        redrawRailway(x, y);
}

// A lone piece of `net` (road or railway) left beside a run that was taken away loses its network.
void dropLonePiece(int x, int y, Network net) {
    if (!onMap(x, y)) return;
    // Recorded before the redraw, and so even when the piece turns out to be joined and stays.
    recordBeforeChange(x, y, false);
    MapTile& t = buildings[x][y];
    if (net == Network::road) {
        redrawRoads(x, y);
        // Index 16 marks the lone piece. It is tested after the redraw, when the neighbouring run
        // has already lost its network; a piece with another index still joins something and is
        // kept.
        if (!t.isRoad || t.indexRoad != 16) return;
        t.isRoad = false;
        t.indexRoad = 0;
    } else {
        redrawRailway(x, y);
        if (!t.isRailway || t.indexRailway != 16) return;
        t.isRailway = false;
        t.indexRailway = 0;
    }
    t.drawBackground();
}

void commitTunnel(const std::string& mode) {
    clearPreviewLayer();
    if (gameStats.tunnel.isNull()) return;
    // A copy of the record is used from here on; the record itself is cleared by
    // commitSpanSelection.
    const nlohmann::json rec = *gameStats.tunnel;
    highlightGround(std::nullopt, std::nullopt, false);
    if (rec.value("addTunnel", false)) {
        const Network net = mode == "roadTunnel" ? Network::road : Network::railway;
        const Run run = runOf(rec);
        // The tunnel itself is already on the map from the preview, so adding it leaves just the
        // tiles beyond the two mouths to finish.
        for (const auto& [x, y] : {run.before(), run.after()}) finishOuterTile(x, y, net);
    } else {
        // A lone mouth keeps the axis of its own tunnel.
        const MapTile* mouth = buildings.at(rec.value("startX", 0), rec.value("startY", 0));
        // Mouth indices 1 and 3 mean a tunnel along x. A lone mouth with index 3 at (10,6)
        // therefore has its outer tiles at (9,6) and (11,6), not at (10,5) and (10,7). With no
        // tile at the start position the axis falls back to y.
        const bool mouthAlongY = !mouth || !in(mouth->indexTunnel, {1, 3});
        const Run run = runOf(rec, mouthAlongY);
        run.forEach([&](int x, int y) {
            MapTile& t = buildings[x][y];
            const bool end = run.isEnd(x, y);
            // A tile between the ends with no tunnel data has nothing to restore, so it is not
            // recorded.
            if (end || t.isTunnel || t.indexTunnel != 0) recordBeforeChange(x, y, false);
            // The road or railway goes at the mouths alone; between them a tile may carry a
            // network on the surface above the tunnel, and that stays.
            if (end) {
                if (t.isRoad) {
                    t.isRoad = false;
                    t.indexRoad = 0;
                } else if (t.isRailway) {
                    t.isRailway = false;
                    t.indexRailway = 0;
                }
            }
            t.indexTunnel = 0;
            t.isTunnel = false;
            t.drawBackground();
            t.animate("destroy");
        });
        // Removal does not consult `mode`, so both networks are tried on both outer tiles; the one
        // a tile does not carry is left by dropLonePiece after its redraw. This runs after the
        // loop, once the mouths no longer join their neighbours.
        for (const Network net : {Network::road, Network::railway})
            for (const auto& [x, y] : {run.before(), run.after()}) dropLonePiece(x, y, net);
    }
    rebuildBuildings();
    preRender(true);
}

void destroyLater(int x, int y, double ms) {
    // The timer keeps coordinates, not a tile reference, because the map may have been emptied by
    // the time it fires; the tile is looked up only then.
    cityTimers().performWithDelay(ms, [x, y](const engine::TimerEvent&) {
        if (!buildings.empty()) buildings[x][y].animate("destroy");
    });
}

void commitOverpass() {
    clearPreviewLayer();
    if (gameStats.overpass.isNull()) return;
    const nlohmann::json rec = *gameStats.overpass;
    highlightGround(std::nullopt, std::nullopt, false);
    const Run run = runOf(rec);
    if (rec.value("addOverpass", false)) {
        // Only an end that is a ramp meets the land beyond it; an end on another overpass is a
        // junction, and the tile beyond is none of this overpass's business.
        auto endIsRamp = [](int x, int y) {
            // An end off the map yields null and counts as no ramp.
            const MapTile* t = buildings.at(x, y);
            return t && t->isOverpass && in(t->indexOverpass, {1, 3, 4, 6});
        };
        if (endIsRamp(run.x0, run.y0))
            finishOuterTile(run.before().first, run.before().second, Network::road);
        if (endIsRamp(run.x1, run.y1)) finishOuterTile(run.after().first, run.after().second, Network::road);
    } else {
        int counter = 0;
        run.forEach([&](int x, int y) {
            MapTile& t = buildings[x][y];
            recordBeforeChange(x, y, false);
            // A junction tile is shared with a crossing overpass, so it stays an overpass and
            // takes a plain deck index instead of being cleared. In a run along y, index 10
            // becomes 2; in a run along x, index 9 becomes 5. Other tiles of the run drop to 0.
            const int junctionDeck = run.alongY ? 2 : 5;
            const bool junction =
                run.alongY ? in(t.indexOverpass, {8, 10, 11}) : in(t.indexOverpass, {7, 9, 11});
            if (t.isOverpass && junction) {
                t.indexOverpass = junctionDeck;
            } else {
                t.isOverpass = false;
                t.indexOverpass = 0;
            }
            t.drawBackground();
            redrawRoads(x, y);
            // Counted up before use, so the first tile's particles start after 16 ms, the second's
            // after 32 and the third's after 48.
            ++counter;
            destroyLater(x, y, counter * kStaggerMs);
        });
        // The outer tiles wait until the whole run is cleared, since their road index depends on
        // whether they still join it.
        for (const auto& [x, y] : {run.before(), run.after()}) dropLonePiece(x, y, Network::road);
    }
    preRender(true);
}

JsonValue& recordOf(const std::string& mode) {
    // Both tunnel modes share one record.
    return mode == "overpass" ? gameStats.overpass : gameStats.tunnel;
}

void showSpanToolBar() {
    showFloatingToolBar(
        [] {
            if (uiOverlay) uiOverlay->setVisible(false);
            confirmAction(true);
            preRender(true);
            setYesLive(false);
        },
        [] {
            cancelAction(true);
            // The anchor goes after cancelAction, since dropSpanSelection reads it to redraw the
            // tile there.
            lastGridX.reset();
            lastGridY.reset();
            if (uiOverlay) uiOverlay->setVisible(false);
            preRender(true);
        },
        [] {
            cancelAction(false);
            gameStats.saveMap(true);
        });
    setBuildingTransparency(0.5);
}

}  // namespace

void showTunnelToolbar() {
    showSpanToolBar();
}

void showOverpassToolbar() {
    showSpanToolBar();
}

bool commitSpanSelection(const std::string& mode) {
    const bool done = callProtected(
        "commit " + mode,
        [&] {
            if (mode == "overpass")
                commitOverpass();
            else
                commitTunnel(mode);
            // Returning true is what tells a finished commit from one that broke off, for which
            // the result tests false.
            return true;
        },
        Protect::always);
    if (!done) {
        // Nothing of a half-finished selection may stay on the map, to be saved with it.
        callProtected(
            "roll back " + mode,
            [&] {
                // The cached tiles come back first, so that the redraw in dropSpanSelection works
                // on the restored map and not on the half-changed one.
                redrawFromCache();
                dropSpanSelection(mode);
            },
            Protect::always);
        // Repeated outside the protected call, because a failure in redrawFromCache would skip the
        // clearing in dropSpanSelection.
        recordOf(mode) = JsonValue();
        preRender(true);
        return false;
    }
    // Not before this point: the cache is what the rollback above is made from.
    startEditCache();
    rebuildTransportation();
    recordOf(mode) = JsonValue();
    return true;
}

void dropSpanSelection(const std::string& mode) {
    // A reference, so that the assignment at the end clears the record in `gameStats` itself.
    JsonValue& rec = recordOf(mode);
    if (!rec.isNull()) {
        callProtected("dropSpanSelection", [&] {
            highlightGround(std::nullopt, std::nullopt, false);
            if (mode == "overpass") {
                // Indexing adds a null entry when the key is missing, hence the array test before
                // the loop.
                auto& list = (*rec)["highlights"];
                if (list.is_array())
                    for (const auto& h : list)
                        if (MapTile* t = buildings.at(h.value("x", 0), h.value("y", 0)))
                            if (TileGraphics* g = t->graphicsIfAny()) {
                                whiten(g->overpassGraphic);
                                whiten(g->streetLightGraphic);
                            }
                list = nlohmann::json::array();
                // This leaves the lambda only; the preview layer and the record are still cleared
                // below.
                return;
            }
            for (const char* end : {"start", "end"}) {
                const int x = rec->value(std::string(end) + "X", 0),
                          y = rec->value(std::string(end) + "Y", 0);
                if (MapTile* t = buildings.at(x, y))
                    if (TileGraphics* g = t->graphicsIfAny()) whiten(g->tunnelGraphic);
            }
            // The anchor may be unset or lie off the map, and then there is no tile to redraw.
            if (lastGridX && lastGridY && onMap(*lastGridX, *lastGridY)) {
                if (mode == "roadTunnel")
                    redrawRoads(*lastGridX, *lastGridY);
                else
                    redrawRailway(*lastGridX, *lastGridY);
            }
        });
    }
    clearPreviewLayer();
    rec = JsonValue();
}

}  // namespace gridmere
