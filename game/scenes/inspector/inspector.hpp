#pragma once
// The building inspector: the overlay "buildinginfo" over the city with one building's name and
// picture, its figures, an icon for every unmet need with the first reason why it is not working,
// its coverage bars and a row of buttons (FIX IT, UPGRADE, UPGRADE ALL and one action at the right
// end: DELETE, TRADING or EXCHANGE NOW). Two arrows step through the other buildings of the kind.
//
// It changes nothing on the map itself: the upgrade panels change the building in place and every
// other outcome goes back to the city scene as a result word. Shown with the params x, y (the
// building's anchor tile) and mode ("upgrade" opens the one-building upgrade panel at once).
//
// On a visited city the inspector only shows: upgrades, delete, FIX IT and trading are drawn
// disabled, since they would spend the player's money on, or remove, another player's building.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "scenes/inspector/inspectorhost.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

namespace gridmere {

struct BuildingSpec;
struct MapTile;
struct ParticleEmitter;

// One line of the figures column: a label (empty on a continuation line) and its value.
struct InfoLine {
    std::string label, value;
    bool operator==(const InfoLine&) const = default;
};
// The figures of a building in the order the pane shows them.
std::vector<InfoLine> infoLines(const MapTile& t, const BuildingSpec& spec);

// The base residents and jobs of a building at its level: 20 % more for each level.
double baseResidents(const MapTile& t);
double baseJobs(const MapTile& t);

// What is shown beside a residents or jobs value when the run-time figure differs from the base:
// "+ 10" in green or "- 1" in red, `offset` units right of the value's start.
struct FigureDifference {
    std::string text;
    bool up = false;
    double offset = 0;
};
std::optional<FigureDifference> figureDifference(double base, double runTime);

// The unmet needs of a building: the icons in column order, the one warning text, the resource
// FIX IT would shop for ("" when FIX IT is not offered) and whether upgrading is blocked.
struct InspectorWarnings {
    std::vector<std::string> icons;
    std::string text;
    std::string fixit;
    bool blocking = false;
    bool runwayPicture = false;
};
InspectorWarnings inspectorWarnings(const MapTile& t);

// The buttons of the row for a building, its warnings, how many of its kind stand on the map and
// how many of those are at level 10.
enum class InspectorAction { Delete, Trading, ExchangeNow };
struct InspectorButtons {
    InspectorAction action = InspectorAction::Delete;
    bool actionEnabled = true;
    bool askBeforeDelete = false;  // a building bought with gold
    bool fixit = false, fixitEnabled = true;
    bool upgradeEnabled = false;
    bool upgradeAll = false, upgradeAllEnabled = false;
};
InspectorButtons inspectorButtons(const MapTile& t, const InspectorWarnings& w, int ofKind, int atTopLevel,
                                  bool ownCity);

// What the last drawing of the info pane shows (tests and the actions read it).
struct InfoPaneView {
    std::vector<InfoLine> lines;
    std::vector<std::optional<FigureDifference>> differences;  // residents, jobs
    InspectorWarnings warnings;
    InspectorButtons buttons;
    UiButtonPtr action, fixit, upgrade, upgradeAll;
    std::vector<engine::DisplayPtr> warningIcons;
    engine::GroupPtr warningStrip;
    engine::DisplayPtr residentsInfo, jobsInfo, statsIcon;
};

class BuildingInspector final : public Scene, public InspectorHost {
  public:
    void createScene(const SceneEvent& e) override;
    void exitScene(const SceneEvent& e) override;
    void destroyScene(const SceneEvent& e) override;

    // Empties the info pane's group and the controls of the last drawing and draws the pane for
    // the inspected position.
    void drawInfoPane();
    // Moves the inspector to another building of the same kind and draws both panes for it.
    void inspectAt(int x, int y);

    // InspectorHost
    engine::Group* popupLayer() override { return popup_.get(); }
    MapTile* inspectedTile() override;
    int inspectedX() const override { return x_; }
    int inspectedY() const override { return y_; }
    bool isOwnCity() const override;
    void markUpgraded() override { upgraded_ = true; }
    void setTileList(std::vector<InspectedPosition> tiles) override { tileList_ = std::move(tiles); }
    bool isReady() const override { return ready_; }
    void setReady(bool ready) override { ready_ = ready; }
    void startUpgradeEmitter() override;
    void redrawInfoPane() override { drawInfoPane(); }
    void endWithResult(const std::string& word) override;

    // Ends the inspector with a result word and its data as given.
    void endWith(const std::string& word, const nlohmann::json& data);
    // The close icon: "upgrade" with the tile list when an upgrade was bought, else "".
    void close();

    const std::string& code() const { return code_; }
    bool upgraded() const { return upgraded_; }
    const std::vector<InspectedPosition>& tileList() const { return tileList_; }
    const InfoPaneView& pane() const { return view_; }
    engine::Group* coveragePane() const { return coverage_.get(); }
    const std::array<UiBarPtr, 6>& coverageBars() const { return coverageBars_; }
    const engine::DisplayPtr& previousArrow() const { return previous_; }
    const engine::DisplayPtr& nextArrow() const { return next_; }
    const engine::DisplayPtr& closeIcon() const { return closeIcon_; }
    const std::shared_ptr<ParticleEmitter>& upgradeEmitter() const { return emitter_; }
    bool autoOpenPending() const { return autoOpen_; }

  private:
    void addHeader();
    void addPicture();
    void addKindStrip();
    void addEmitter(double pictureX, double pictureY, double w, double h, double n, double f);
    void drawFigures(const MapTile& t, const BuildingSpec& spec);
    void drawWarnings(const MapTile& t);
    void drawButtons(const MapTile& t);
    void removeControls();
    nlohmann::json tileListJson() const;

    int x_ = 0, y_ = 0;
    std::string code_;
    bool upgraded_ = false, ready_ = true, autoOpen_ = false, urlShown_ = false;
    std::vector<InspectedPosition> tileList_;
    engine::GroupPtr root_, header_, popup_, info_, coverage_;
    engine::DisplayPtr closeIcon_, previous_, next_;
    std::shared_ptr<ParticleEmitter> emitter_;
    double pictureX_ = 0, pictureY_ = 0, buttonRowY_ = 0;
    std::vector<engine::DisplayPtr> controls_;  // the last drawing's pieces outside the info pane
    InfoPaneView view_;
    std::array<UiBarPtr, 6> coverageBars_;
};

// The inspector shown now (nullptr when none is up).
BuildingInspector* shownInspector();

}  // namespace gridmere
