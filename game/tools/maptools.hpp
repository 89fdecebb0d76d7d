#pragma once
// The map editing tools as the hand-back and the HUD reach them (the tools port's default): the
// terrain, line, texture, street-style, subway, bulldoze, tunnel and overpass tools, the eye tool,
// placing and moving buildings and deleting them.
#include "ports/toolports.hpp"

namespace gridmere {

class MapToolsModule final : public MapTools {
  public:
    void addDeformLandOverlay(const std::string& mode) override;
    void addRoadTrainRailwayOverlay() override;
    void applyEyeTool(bool on, const std::string& filter) override;
    void showRoadUpgradeToolbar(const std::string& kind) override;
    void showSubwayToolbar() override;
    void showTunnelToolbar() override;
    void showOverpassToolbar() override;
    void showBulldozeToolbar() override;

    void startPlacingBuilding(bool charged, const std::string& code, std::optional<double> x,
                              std::optional<double> y, int upgrade) override;

    void deleteSelectedBuildings() override;
};

// Ends the active tool when the game is sent to the background, through the tool's own way out:
// the terrain tool closes (its edits are recalculated and saved, the boats sail again); a building
// being placed or moved is put back; any other tool's action is rolled back. Nothing in the heat
// map or without a tool.
void endToolOnSuspend();

}  // namespace gridmere
