/*
 * Builds the scene's ordered display groups, drops them, and answers position questions against
 * them. createLayerStack and resetLayerStack both walk the worldLayers table, whose rows point at
 * the shared layer pointers, so one row decides a layer's name, depth and treatment. The other
 * functions read those pointers at the time of the call: the world group's position and scale
 * serve as the camera, and the visible building layer is searched by depth. They check for absent
 * layers, so they can be called before the stack is made.
 */
#include "view/layers.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "model/constants.hpp"
#include "model/keptlayer.hpp"
#include "model/tileref.hpp"

namespace gridmere {

// Row order is stacking order, because createLayerStack adds the groups in this sequence. A row
// holds the address of a layer's pointer, not the group itself, so the table stays valid when
// layers are dropped and made again. The row count must match worldLayerCount: with too few rows
// the remaining ones would have a null `group`, which createLayerStack writes through.
const std::array<WorldLayer, worldLayerCount>& worldLayers() {
    using K = LayerKind;
    static const std::array<WorldLayer, worldLayerCount> layers{{
        {"subwayDisplayGroup", &subwayDisplayGroup, K::transparent},
        {"subwayGridDisplayGroup", &subwayGridDisplayGroup, K::transparent},
        {"landDisplayGroup", &landDisplayGroup, K::pool},
        {"display_landDisplayGroup", &display_landDisplayGroup, K::twin},
        {"waterDisplayGroup", &waterDisplayGroup, K::pool},
        {"display_waterDisplayGroup", &display_waterDisplayGroup, K::twin},
        {"landHighlightDisplayGroup", &landHighlightDisplayGroup, K::plain},
        {"eyeToolDisplayGroup", &eyeToolDisplayGroup, K::plain},
        {"eyeToolLevelDisplayGroup", &eyeToolLevelDisplayGroup, K::plain},
        {"boatDisplayGroup", &boatDisplayGroup, K::plain},
        {"pathDisplayGroup", &pathDisplayGroup, K::pool},
        {"display_pathDisplayGroup", &display_pathDisplayGroup, K::twin},
        {"roadDisplayGroup", &roadDisplayGroup, K::pool},
        {"display_roadDisplayGroup", &display_roadDisplayGroup, K::twin},
        {"trackDisplayGroup", &trackDisplayGroup, K::pool},
        {"display_trackDisplayGroup", &display_trackDisplayGroup, K::twin},
        {"peopleDisplayGroup", &peopleDisplayGroup, K::plain},
        {"carDisplayGroup", &carDisplayGroup, K::plain},
        {"trainDisplayGroup", &trainDisplayGroup, K::plain},
        {"landNormalMap", &landNormalMap, K::doNotRemove},
        {"overpassDisplayGroup", &overpassDisplayGroup, K::pool},
        {"display_overpassDisplayGroup", &display_overpassDisplayGroup, K::twin},
        {"graphDisplayGroup", &graphDisplayGroup, K::transparent},
        {"advancedModeDisplayGroup", &advancedModeDisplayGroup, K::transparent},
        {"runwayHighlightDisplayGroup", &runwayHighlightDisplayGroup, K::plain},
        {"buildingDisplayGroup", &buildingDisplayGroup, K::pool},
        {"display_buildingDisplayGroup", &display_buildingDisplayGroup, K::twin},
        {"subwayOverlayDisplayGroup", &subwayOverlayDisplayGroup, K::plain},
        {"droneDisplayGroup", &droneDisplayGroup, K::plain},
        {"balloonDisplayGroup", &balloonDisplayGroup, K::doNotRemove},
        {"planeDisplayGroup", &planeDisplayGroup, K::plain},
        {"cloudDisplayGroup", &cloudDisplayGroup, K::doNotRemove},
        {"overlayDisplayGroup", &overlayDisplayGroup, K::plain},
        {"overlayUIDisplayGroup", &overlayUIDisplayGroup, K::plain},
        {"messageDisplayGroup", &messageDisplayGroup, K::plain},
    }};
    return layers;
}

// Repeats the pool and twin rows of worldLayers in the same order. Nothing in the code ties the
// two tables together, so a pool added there needs its pair here, and the array size raised.
const std::array<PoolPair, 7>& poolPairs() {
    static const std::array<PoolPair, 7> pairs{{
        {&landDisplayGroup, &display_landDisplayGroup},
        {&waterDisplayGroup, &display_waterDisplayGroup},
        {&pathDisplayGroup, &display_pathDisplayGroup},
        {&roadDisplayGroup, &display_roadDisplayGroup},
        {&trackDisplayGroup, &display_trackDisplayGroup},
        {&overpassDisplayGroup, &display_overpassDisplayGroup},
        {&buildingDisplayGroup, &display_buildingDisplayGroup},
    }};
    return pairs;
}

void createLayerStack(engine::Group& view) {
    masterDisplayGroup = engine::display::newGroup(&view);
    masterDisplayGroup->setName("masterDisplayGroup");
    for (const WorldLayer& layer : worldLayers()) {
        engine::GroupPtr g = engine::display::newGroup(masterDisplayGroup.get());
        g->setName(std::string(layer.name));
        switch (layer.kind) {
            case LayerKind::pool:
                // A hidden store: the order of its pictures does not matter (view/renderer.cpp).
                g->setVisible(false);
                g->setUnordered(true);
                break;
            case LayerKind::transparent:
                g->setAlpha(0);
                break;
            case LayerKind::doNotRemove:
                g->component<KeptLayer>();
                break;
            // A twin is set up like a plain layer and is not marked unordered; the depth search in
            // insertIntoBuildingsGroup relies on the order of its children.
            case LayerKind::plain:
            case LayerKind::twin:
                break;
        }
        *layer.group = std::move(g);
    }
    // These are made after the world group and directly in `view`, so they lie over the map and do
    // not move or zoom with masterDisplayGroup.
    const std::pair<const char*, engine::GroupPtr*> screenLayers[] = {
        {"weatherDisplayGroup", &weatherDisplayGroup},
        {"uiDisplayGroup", &uiDisplayGroup},
        {"tutorialDisplayGroup", &tutorialDisplayGroup},
        {"screenCaptureDisplayGroup", &screenCaptureDisplayGroup},
        {"popupDisplayGroup", &popupDisplayGroup},
    };
    for (const auto& [name, group] : screenLayers) {
        *group = engine::display::newGroup(&view);
        (*group)->setName(name);
    }
    tutorialDisplayGroup->setAlpha(0);
}

// Only the shared pointers are released; nothing is called on the groups themselves, so a group
// that another holder still owns lives on.
void resetLayerStack() {
    masterDisplayGroup.reset();
    for (const WorldLayer& layer : worldLayers()) layer.group->reset();
    for (engine::GroupPtr* g : {&weatherDisplayGroup, &uiDisplayGroup, &tutorialDisplayGroup,
                                &screenCaptureDisplayGroup, &popupDisplayGroup})
        g->reset();
}

// Whether the tools' highlight layer holds a diamond marking tile (x, y) (one that carries the
// tile's gridX and gridY; a highlight without them never counts).
bool isTileHighlighted(int x, int y) {
    if (!landHighlightDisplayGroup) return false;
    for (const engine::DisplayPtr& h : landHighlightDisplayGroup->children()) {
        if (refersToTile(*h, x, y)) return true;
    }
    return false;
}

// Hands the camera to the five-argument overload. Only the horizontal scale is passed on, not the
// smaller vertical one.
GridPos screenXYToGrid(double sx, double sy) {
    if (!masterDisplayGroup) return screenXYToGrid(sx, sy, 0, 0, 1);
    const auto& g = *masterDisplayGroup;
    return screenXYToGrid(sx, sy, g.x(), g.y(), g.xScale());
}

namespace {
// Where objects wait while the visible layer is searched, when the scene has no aircraft layer.
engine::Group& holdingGroup() {
    // Created once and given no parent, so objects parked here are not drawn while they wait.
    static engine::GroupPtr g = std::make_shared<engine::Group>();
    return *g;
}

// centreOnShift works out a displacement from the present camera, which is added to the position;
// the zoom is left alone. `hasExtra` keeps a call without `extra` distinct from one that passes 0.
void centreOnImpl(double gx, double gy, double extra, bool hasExtra) {
    if (!masterDisplayGroup) return;
    auto& g = *masterDisplayGroup;
    const CameraShift sh = centreOnShift(gx, gy, extra, hasExtra, g.x(), g.y(), g.xScale(), originX + centreX,
                                         originY + centreY);
    if (sh.moves) g.setPosition(g.x() + sh.x, g.y() + sh.y);
}
}  // namespace

void insertIntoBuildingsGroup(const engine::DisplayPtr& object, const engine::DisplayPtr& second) {
    engine::Group* G = display_buildingDisplayGroup.get();
    // An empty layer returns before anything is parked, so the objects stay with the parent they
    // have.
    if (!G || !object || G->numChildren() == 0) return;
    // Both objects leave the building layer before the search. Otherwise an object already in it
    // could sit at a place that no longer fits its key, and the child count would include it.
    engine::Group& park = planeDisplayGroup ? *planeDisplayGroup : holdingGroup();
    if (second) park.insert(second);
    park.insert(object);

    const DepthPlace place = depthPlace(*G, depthKeyOf(*object));
    // Places count from 1 here. A place not found falls back to `low`, held between 1 and one past
    // the last child: with 4 children, 0 becomes 1 and 9 becomes 5. The inserts count from 0, so 5
    // turns into index 4, the end of the layer.
    const std::size_t p = place.found ? place.position
                                      : static_cast<std::size_t>(std::clamp<long>(
                                            place.low, 1, static_cast<long>(G->numChildren()) + 1));
    // Both inserts use the same index, and the order matters. With p = 3, `second` lands at index
    // 2, then `object` takes index 2 and pushes `second` to 3, directly in front of it.
    if (second) G->insert(p - 1, second);
    G->insert(p - 1, object);
}

void centreOn(double gx, double gy) {
    centreOnImpl(gx, gy, 0, false);
}
void centreOn(double gx, double gy, double extra) {
    centreOnImpl(gx, gy, extra, true);
}

}  // namespace gridmere
