#include "scenes/catalogue/warmup.hpp"

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "drawing/levelfunctions_art.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/protectedcall.hpp"
#include "scenes/catalogue/filters.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

namespace {

struct Warmup {
    engine::ListenerId listener = 0;
    bool on = false;
    std::vector<std::string> codes;  // building codes, in the order their pictures are made
    std::size_t next = 0;
    double startAt = 0;  // runtime clock, ms
};

Warmup& warmup() {
    static Warmup w;
    return w;
}

// The tab list the catalogue opens on (its last tab, or the first), then every record.
std::vector<std::string> warmupOrder() {
    std::vector<int> order;
    CatalogueFilter f;
    int tab = 1;
    if (gameStats.buildingMenu && gameStats.buildingMenu->lastMenu) tab = *gameStats.buildingMenu->lastMenu;
    f.category = std::string(categoryName(tab));
    if (gameStats.buildingMenu && gameStats.buildingMenu->lastMenuCategory)
        f.subCategory = *gameStats.buildingMenu->lastMenuCategory;
    if (!f.category.empty()) order = selectCatalogue(f);
    for (std::size_t i = 1; i <= building_Specs.size(); ++i) order.push_back(static_cast<int>(i));

    std::vector<std::string> codes;
    std::unordered_set<int> seen;
    for (int index : order)
        if (seen.insert(index).second)
            codes.push_back(building_Specs[static_cast<std::size_t>(index - 1)].name);
    return codes;
}

void warmSome() {
    Warmup& w = warmup();
    if (engine::runtime().now() < w.startAt) return;
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    do {
        if (w.next >= w.codes.size()) {
            stopCataloguePictureWarmup();
            return;
        }
        // The whole stand-alone picture, as a catalogue tile makes it: its texture and mask, the
        // sheets of its moving parts and decorations, its effects. It is dropped at once.
        const std::string& code = w.codes[w.next++];
        callProtected("warmCataloguePicture", [&] { getBuildingImage(code, nullptr, false, true); });
    } while (std::chrono::duration<double, std::milli>(clock::now() - t0).count() < pictureWarmupBudgetMs);
}

}  // namespace

void startCataloguePictureWarmup() {
    stopCataloguePictureWarmup();
    Warmup& w = warmup();
    w.codes = warmupOrder();
    w.next = 0;
    w.startAt = engine::runtime().now() + pictureWarmupDelayMs;
    w.listener = engine::runtime().enterFrame.add([](const engine::FrameEvent&) { warmSome(); });
    w.on = true;
}

void stopCataloguePictureWarmup() {
    Warmup& w = warmup();
    if (w.on) engine::runtime().enterFrame.remove(w.listener);
    w.on = false;
    w.listener = 0;
}

bool cataloguePictureWarmupRunning() {
    return warmup().on;
}

std::size_t cataloguePicturesToWarm() {
    const Warmup& w = warmup();
    return w.on ? w.codes.size() - w.next : 0;
}

}  // namespace gridmere
