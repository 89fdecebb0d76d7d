#include "view/layers.hpp"

#include <string>
#include <utility>

#include "model/keptlayer.hpp"
#include "model/tileref.hpp"

namespace gridmere {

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
            case LayerKind::plain:
            case LayerKind::twin:
                break;
        }
        *layer.group = std::move(g);
    }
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

}  // namespace gridmere
