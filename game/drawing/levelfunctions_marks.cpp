/*
 * Draws and removes temporary marks on the map: arrows around a footprint, colour filters, and
 * faded buildings. The arrows live in `uiOverlay` and are animated by tagged tweens, so they run
 * on after the call returns. The tint and the group emptying work on whatever display object they
 * are given and keep no state of their own. The transparency pass instead walks the whole tile
 * grid and shares its alpha through `gameStats`.
 */
#include "drawing/levelfunctions_marks.hpp"

#include <array>

#include "drawing/buildingpicture.hpp"
#include "drawing/outlinepiece.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

// The factor falls as the size grows, but size times factor still rises: 1.25 for size 1, 1.8 for
// size 2, 3.6 for size 6.
double moveArrowSpacing(int size) {
    static constexpr std::array<double, 6> factors{1.25, 0.9, 0.8, 0.7, 0.65, 0.6};
    if (size < 1 || size > static_cast<int>(factors.size())) return 0;
    return factors[static_cast<std::size_t>(size - 1)];
}

engine::GroupPtr getMoveArrows(int size, const engine::Color& colour) {
    if (!uiOverlay) return nullptr;
    // For size 2, d is 1.8, so the top left arrow sits at (-54, -27) inside the group; the group's
    // scale of 0.5 halves that on screen at the start of the pulse.
    const double d = size * moveArrowSpacing(size);
    auto arrows = std::make_shared<engine::Group>();
    uiOverlay->insert(arrows);
    struct Corner {
        const char* frame;
        double x, y;
    };
    for (const Corner& c : {Corner{"arrowtopleft", -30 * d, -15 * d},
                            {"arrowtopright", 30 * d, -15 * d},
                            {"arrowbottomleft", -30 * d, 15 * d},
                            {"arrowbottomright", 30 * d, 15 * d}}) {
        auto arrow = assetsManager.getImage(arrows.get(), c.frame, 16, 8).image;
        if (!arrow) continue;
        arrow->setPosition(c.x, c.y);
        arrow->setFillColor(colour);
        // This flag is what recoloursWithOutline reads, so the arrows follow later changes of the
        // outline's colour.
        arrow->component<OutlinePiece>().recolours = true;
        arrow->setFillEffect(shaders::saturate);
        arrow->setEffectParam("intensity", 1.5);
    }
    arrows->setY(-15.0 * size);
    arrows->setScale(0.5, 0.5);
    // Both tweens restart from the values the group has now: scale 0.5, full alpha.
    auto pulse = [&](std::vector<std::pair<std::string, double>> values, engine::easing::Function easing) {
        engine::TweenParams p;
        p.values = std::move(values);
        p.time = 1500;
        p.easing = easing;
        p.iterations = 0;
        p.tag = moveArrowsTag;
        engine::runtime().transitions().to(arrows, std::move(p));
    };
    pulse({{"xScale", 1}, {"yScale", 1}}, engine::easing::outSine);
    // The exponential ease keeps the arrows nearly opaque for most of the 1500 ms while they grow,
    // then fades them quickly at the end.
    pulse({{"alpha", 0}}, engine::easing::inExpo);
    return arrows;
}

void addTint(engine::DisplayObject* object, std::string_view colour) {
    callProtected("addTint", [object, colour] {
        struct Tint {
            std::string_view word;
            double r, g, b;
        };
        static constexpr std::array<Tint, 3> tints{Tint{"red", 0.6, 0, 0}, Tint{"green", 0, 0.8, 0},
                                                   Tint{"yellow", 1, 0.5, 0}};
        const Tint* tint = nullptr;
        for (const Tint& t : tints)
            if (t.word == colour) tint = &t;
        // For "clear" the tint stays null, and apply takes that as the order to remove the filter.
        if (!tint && colour != "clear") return;
        engine::DisplayObject* target = object && object->parent() ? object->parent() : object;
        if (!target) return;
        auto apply = [tint](engine::DisplayObject& o) {
            if (dynamic_cast<engine::Group*>(&o)) return;  // a group has no fill of its own
            if (!tint) {
                o.setFillEffect("");
                return;
            }
            o.setFillEffect(shaders::colouriseflat);
            o.setEffectParam("r", tint->r);
            o.setEffectParam("g", tint->g);
            o.setEffectParam("b", tint->b);
        };
        if (auto* group = dynamic_cast<engine::Group*>(target)) {
            for (const engine::DisplayPtr& child : group->children())
                if (child) apply(*child);
        } else {
            apply(*target);
        }
    });
}

void cleanGroup(engine::DisplayObject* object) {
    auto* group = dynamic_cast<engine::Group*>(object);
    if (!group) return;
    while (group->numChildren() > 0) {
        // The shared pointer keeps the child alive through its own removal. The loop ends only
        // because removeSelf shrinks the group.
        const engine::DisplayPtr child = group->child(group->numChildren() - 1);
        cleanGroup(child.get());
        child->removeSelf();
    }
}

void setBuildingTransparency(double alpha, bool keepTrees) {
    gameStats.buildingAlpha = alpha;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            if (!tileStats[x][y].isBuilding) continue;
            MapTile& t = buildings[x][y];
            TileGraphics* g = t.graphicsIfAny();
            if (!g) continue;
            if (g->buildingGraphic) {
                const bool tree = isBuildingATree(t.building);
                // With buildings hidden and keepTrees false, a tree takes the new alpha and a
                // house does not; with keepTrees true, neither does.
                if (!(keepTrees && tree) && (tree || !gameStats.buildingsHidden))
                    g->buildingGraphic->setAlpha(alpha);
            }
            if (g->landGraphic) g->landGraphic->setVisible(alpha != 1 || !isLandHidden(*g->landGraphic));
        }
}

}  // namespace gridmere
