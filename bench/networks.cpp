// The network redraws on the dense full city (densecity.hpp), with a tile drawing that draws
// nothing (the pictures are the drawing's own cost).
// Targets: redrawing around every network tile under 20 ms; one 5 x 5 road redraw under 20 us.
#include "model/networks.hpp"

#include <benchmark/benchmark.h>

#include "densecity.hpp"
#include "model/building.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"

using namespace gridmere;

namespace {

class NoDrawing final : public TileDrawing {
  public:
    void removeGraphic(MapTile&, std::optional<double>) override {}
    void removeBackground(MapTile&) override {}
    engine::DisplayPtr drawGraphic(MapTile&, bool) override { return nullptr; }
    engine::DisplayPtr drawBackground(MapTile&) override { return nullptr; }
    void unlock(MapTile&, bool) override {}
    void updateGraphic(MapTile&, bool) override {}
    void showHide(MapTile&, bool, bool) override {}
    void showEyeTool(MapTile&, bool, const std::string&, bool) override {}
    void setColour(MapTile&) override {}
    void addBubble(MapTile&, const std::string&, bool) override {}
    void startFire(MapTile&) override {}
    void animate(MapTile&, const std::string&) override {}
    void drawSubway(MapTile&) override {}
};

// Redraws around every tile of each network in turn; the number of redraws.
int redrawEveryNetworkTile() {
    int calls = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (buildings[x][y].isRoad) redrawRoads(x, y), ++calls;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (buildings[x][y].isPath) redrawPaths(x, y), ++calls;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (buildings[x][y].isRailway) redrawRailway(x, y), ++calls;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (buildings[x][y].isSubway) redrawSubway(x, y), ++calls;
    return calls;
}

// The city with its pieces settled, so that every run redraws the same network.
void settledCity() {
    densecity::buildCity();
    redrawEveryNetworkTile();
    redrawEveryNetworkTile();
}

}  // namespace

static void BM_RedrawEveryNetworkTile(benchmark::State& state) {
    NoDrawing none;
    const PortBinding bound = compositionRoot().tileDrawing.bind(none);
    settledCity();
    int calls = 0;
    for (auto _ : state) calls = redrawEveryNetworkTile();
    int roads = 0, railways = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            roads += buildings[x][y].isRoad;
            railways += buildings[x][y].isRailway;
        }
    state.counters["redraws"] = calls;
    state.counters["roads"] = roads;
    state.counters["railways"] = railways;
}
BENCHMARK(BM_RedrawEveryNetworkTile)->Unit(benchmark::kMillisecond);

// One road redraw at a crossing of a street and a railway (road along x, track along y).
static void BM_RedrawRoads5x5(benchmark::State& state) {
    NoDrawing none;
    const PortBinding bound = compositionRoot().tileDrawing.bind(none);
    settledCity();
    for (auto _ : state) redrawRoads(70, 96);
}
BENCHMARK(BM_RedrawRoads5x5)->Unit(benchmark::kMicrosecond);

// The same where every tile of the window is a road: a 5 x 5 block joined to the streets around it.
static void BM_RedrawRoadsFullWindow(benchmark::State& state) {
    NoDrawing none;
    const PortBinding bound = compositionRoot().tileDrawing.bind(none);
    settledCity();
    for (int x = 74; x <= 78; ++x)
        for (int y = 97; y <= 101; ++y) {
            MapTile& t = buildings[x][y];
            t.building = "";
            t.isFlat = true;
            t.isOneCornerUp = false;
            t.landHeight = buildings[76][96].landHeight;
            t.isRoad = true;
        }
    redrawRoads(76, 99);
    for (auto _ : state) redrawRoads(76, 99);
}
BENCHMARK(BM_RedrawRoadsFullWindow)->Unit(benchmark::kMicrosecond);
