#pragma once
// The building catalogue: the overlay "addbuilding" on which the player browses the catalogue by
// tab, sub-category, switches and search, reads the details of one building and chooses one to
// place. It ends with a result word for the city scene:
//   "building" (the code), "buildingDrag" ({building, x, y}: a tile dragged up out of the strip,
//   hidden with the delay), "closeBuilding" (the close icon, the pending charge zeroed),
//   "getMoney", "getGold" and "" (written by the detail panel).
// Everything here lives for one opening; what the next opening restores is kept in
// gameStats.buildingMenu and gameStats.buildingSizes.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/timer.hpp"
#include "engine/timerscope.hpp"
#include "model/newbuildings.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/strip.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

// The state of one opening of the catalogue, shared by the overlay, its filters, its strip and the
// detail panel.
struct CatalogueState {
    int tab = 1;
    std::optional<std::string> subCategory;  // unset reads as "all"
    std::optional<std::string> search;       // a search list is shown exactly while set
    bool newOnly = false, hideLocked = false, showMoney = true, showGold = true;
    // While set, tab taps and sub-category touches do nothing (a detail panel or the search entry
    // is up, and 500 ms after a panel closed).
    bool inputLock = false;
    int inputLockSerial = 0;  // a pending clear acts only while no later lock came
    // The code whose detail panel opens once, when its tile is made.
    std::optional<std::string> buildingToOpen;
    std::array<int, 10> newCounts{};  // new buildings per tab, counted at the opening
    bool appUpdated = false;
    bool tutorial = false;

    // The overlay's layers, bottom to top: shade, strip, header, tabs (with the arrows), filter.
    engine::GroupPtr root, stripLayer, headerLayer, tabLayer, filterLayer;
    std::shared_ptr<engine::Text> heading, headingShadow, countLabel, countShadow;
    engine::DisplayPtr closeIcon, searchIcon, filterIcon, underline;
    std::vector<engine::DisplayPtr> tabs;  // the ten tab hit areas (data "tab")
    engine::GroupPtr subCategoryList;
    engine::TimerId subCategoryFade = 0;
    engine::GroupPtr filterPanel;
    engine::DisplayPtr leftArrow, rightArrow;

    CatalogueStrip strip;

    // The overlay's timers (the input lock's release, the sub-category list's fade), cancelled
    // with its state when the overlay goes.
    engine::TimerScope timers;
};

// The state of the catalogue being shown; nullptr when none is (or after it was hidden).
CatalogueState* catalogueState();
std::weak_ptr<CatalogueState> catalogueStateHandle();
// The overlay's workers act only while the scene manager names it the active scene.
bool catalogueActive();

// The tutorial sentence of a tutorial step and the tab it opens on (tab 1 and "" for other steps).
struct TutorialCatalogue {
    int tab = 1;
    std::string sentence;
};
TutorialCatalogue tutorialCatalogue(int tutorialStep);

// New buildings per tab.
std::array<int, 10> countNewBuildings(bool appUpdated);

void setHeading(const std::optional<std::string>& text = std::nullopt);
void buildCategoryTabs();
void showSubCategories();
// A tap on tab 1 .. 10 (nothing while the input lock is set).
void selectCatalogueTab(int tab);
// A touch on a row of the sub-category list.
void selectSubCategory(const std::string& name);
// The close icon: the pending charge zeroed, "closeBuilding", hidden at once.
void closeCatalogue();
// The input lock set now and cleared after `ms`.
void lockCatalogueInputFor(double ms);

class AddBuildingScene final : public Scene {
  public:
    ~AddBuildingScene() override;
    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

  private:
    std::shared_ptr<CatalogueState> state_;
    std::unique_ptr<DetailsHost> host_;  // what the detail panel asks of the overlay
};

// What the catalogue's tab hits and sub-category bars carry: the tab's number; the sub-category's
// name and whether it is the one shown.
struct CatalogueTabHit : engine::Component {
    int tab = 0;
};
struct SubCategoryBar : engine::Component {
    std::string name;
    bool on = false;
};

}  // namespace gridmere
