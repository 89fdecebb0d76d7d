/*
 * Loads the sheets for the ground drawing as one set and keeps that set for the current look. A
 * request compares the stored look with the current one and reloads everything when they differ,
 * so callers ask again for each drawing.
 */
#include "drawing/tilesheets.hpp"

#include <array>
#include <optional>

#include "engine/sheet.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

namespace {

std::optional<TileSheets>& loaded() {
    static std::optional<TileSheets> sheets;
    return sheets;
}

std::string currentLook() {
    return gameStats.dayOrNight == "night" ? "night" : "day";
}

TileSheets load(const std::string& look) {
    using engine::loadGridSheet;
    const std::string a = "images/assets/";
    TileSheets s;
    s.look = look;
    s.roads = loadGridSheet(a + "roads.png", 120, 80, 72);
    s.railway = loadGridSheet(a + "railway.png", 120, 80, 40);
    s.bridges = loadGridSheet(a + look + "/bridges.png", 120, 200, 16);
    s.bridges2 = loadGridSheet(a + look + "/bridges2.png", 120, 300, 16);
    s.paths = loadGridSheet(a + "paths.png", 120, 60, 56);
    s.pathBridge = loadGridSheet(a + look + "/pathbridge.png", 120, 100, 6);
    s.subway = loadGridSheet(a + "subway.png", 120, 80, 20);
    s.trafficLights = loadGridSheet(a + "animations/trafficlights.png", 103, 85, 2);
    s.edges = loadGridSheet(a + "textures/edges.png", 120, 60, 2);
    s.water = loadGridSheet(a + "textures/water.png", 120, 60, 56);
    // Without the edges sheet both wall textures stay null.
    if (s.edges) {
        s.landWall = engine::frameTexture(*s.edges, 0);
        s.waterWall = engine::frameTexture(*s.edges, 1);
    }
    return s;
}

}  // namespace

const TileSheets& tileSheets() {
    auto& s = loaded();
    const std::string look = currentLook();
    // The new set replaces the old one in place, so a reference kept across a change of look reads
    // the new sheets. After resetTileSheets such a reference is no longer valid.
    if (!s || s->look != look) s = load(look);
    return *s;
}

void resetTileSheets() {
    loaded().reset();
}

engine::TexturePtr waterMaskTexture(int mask) {
    // For a null result drawWater leaves the sprite unmasked.
    if (mask < 1 || mask > 14) return nullptr;
    return engine::textures().load("images/assets/textures/" + std::to_string(mask) + ".png");
}

}  // namespace gridmere
