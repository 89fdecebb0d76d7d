#pragma once
// Where a city service reaches and where aircraft can land, drawn while a building is selected or
// placed: the soft ellipse of one service building, the ellipses and silhouettes of the other
// buildings of a service, and the marks of the usable runways. They touch only display objects;
// hideOverlays empties the layers they draw into.
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

// What each mark of these views carries: its kind and, for the runway marks, its tile.
struct AreaMark : engine::Component {
    enum class Kind { Diamond, Arrow, Circle, Silhouette };
    Kind kind = Kind::Circle;
    int gridX = 0, gridY = 0;
};
inline bool isAreaMark(const engine::DisplayObject& o, AreaMark::Kind kind) {
    const AreaMark* m = o.findComponent<AreaMark>();
    return m && m->kind == kind;
}
// A mark of `kind` on tile (x, y).
inline bool isAreaMarkOn(const engine::DisplayObject& o, AreaMark::Kind kind, int x, int y) {
    const AreaMark* m = o.findComponent<AreaMark>();
    return m && m->kind == kind && m->gridX == x && m->gridY == y;
}
inline void markAs(engine::DisplayObject& o, AreaMark::Kind kind, int x = 0, int y = 0) {
    AreaMark& m = o.component<AreaMark>();
    m.kind = kind;
    m.gridX = x;
    m.gridY = y;
}

// The colour of a city service ("police", "fire", "health", "education", "emergency"); absent for
// any other text.
std::optional<engine::Color> serviceColourOf(const std::string& service);

// The ellipse's radius in map px: 30 + (radius + floor(upgrade / 2)) x 41.6.
double areaOfEffectRadius(double radius, int upgrade);
// The ellipses' alpha at camera zoom z: clamp(1 - z / 1.5, 0.1, 1), halved while a new building
// is placed with the area-of-effect setting off.
double areaOfEffectAlpha(double zoom);

// The ellipse of the building on (gx, gy) in `group`, at (x, y) of the group or, when either is
// absent, at the tile's building group (or its projected position); grows in when animated.
engine::DisplayPtr drawAreaOfEffect(int gx, int gy, engine::Group& group, bool animate,
                                    std::optional<double> x = std::nullopt,
                                    std::optional<double> y = std::nullopt);
// Ellipses and service-coloured silhouettes of every building of `service` but the one on (gx, gy).
void showCityServiceCoverage(int gx, int gy, const std::string& service, bool animate = false);
// A diamond on every tile of the civil and military runways (once per tile) and an arrow for every
// runway passing a tile, by the runway's direction.
void highlightValidRunways();

}  // namespace gridmere
