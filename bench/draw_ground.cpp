// The ground drawing on the dense full city (densecity.hpp): every tile's land, water and network
// pictures made into the pool layers, as a city load or a full redraw does, and one column of
// tiles, as a frame of the full render does ten of.
// Targets: the whole map under 400 ms; one column of 200 tiles under 2 ms.
#include <benchmark/benchmark.h>

#include "densecity.hpp"
#include "drawing/tiledrawing.hpp"
#include "model/building.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

struct Drawn {
    Drawn() {
        densecity::buildCity();
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                if (buildings[x][y].isRoad) redrawRoads(x, y);
                if (buildings[x][y].isRailway) redrawRailway(x, y);
            }
        assetsManager.init();
        initTextureCaches();
        // The city scene's layers, pools as the scene makes them (unordered).
        createLayerStack(*view);
    }
    engine::GroupPtr view = std::make_shared<engine::Group>();
};

Drawn& drawn() {
    static Drawn d;
    return d;
}

void BM_DrawGroundWholeMap(benchmark::State& state) {
    drawn();
    for (auto _ : state)
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) buildings[x][y].drawBackground();
    state.counters["props canvases"] = static_cast<double>(propsBuffer.entries().size());
    state.counters["pictures"] = static_cast<double>(
        landDisplayGroup->numChildren() + waterDisplayGroup->numChildren() + roadDisplayGroup->numChildren() +
        trackDisplayGroup->numChildren() + buildingDisplayGroup->numChildren());
}
BENCHMARK(BM_DrawGroundWholeMap)->Unit(benchmark::kMillisecond);

void BM_DrawGroundOneColumn(benchmark::State& state) {
    drawn();
    int x = 1;
    for (auto _ : state) {
        for (int y = 1; y <= 200; ++y) buildings[x][y].drawBackground();
        x = x % 200 + 1;
    }
}
BENCHMARK(BM_DrawGroundOneColumn)->Unit(benchmark::kMicrosecond);

}  // namespace
