#pragma once
// The advisor screen: the overlay "cityadvisor" over the city scene. INFO turns the figures of the
// last statistics run into advice (with FIX IT for the first resource in short supply), HISTORY
// reads the message log back, newest first, BUILDINGS (advanced mode only) shows which catalogue
// buildings the city has and has not, with a card for each that jumps into the catalogue, and
// NEED HELP? opens the support dialog. Every tab is built once, when the screen opens; only
// BUILDINGS is built again when its category filter changes. The screen changes no game figure.
#include <array>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/widgets.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

namespace gridmere {

// The catalogue overlay opened at a building: the catalogue's remembered choices replaced by those
// of the building's record, both result fields cleared, this overlay hidden (nothing for a code
// the catalogue lacks).
void openInCatalogue(const std::string& code);

// A building's count badge in a list: none for a count of 1 or less; red with white digits from
// 200 on, light with black digits below.
engine::GroupPtr addCountBadge(engine::Group* parent, int count, double x, double y);

class CityAdvisorScreen final : public Scene {
  public:
    enum Tab { info = 1, history = 2, buildings = 3 };

    void createScene(const SceneEvent&) override;

    // The tab buttons' action on release (NEED HELP? opens the support dialog).
    void onAdvisorTab(int tab);
    void openNeedHelp();
    // FIX IT: hands the resource word to the city scene and closes.
    void fixIt();
    // Shows a building's card over the screen; the SHOW ME button jumps into the catalogue.
    engine::GroupPtr showBuildingCard(const std::string& code);
    // The category list of BUILDINGS; choosing a word rebuilds the tab 1 ms later.
    engine::GroupPtr openCategoryFilter();
    void chooseFilter(const std::string& word);

    // What the screen shows (tests read it).
    int selectedTab() const { return selectedTab_; }
    const std::string& buildingFilter() const { return buildingFilter_; }
    bool canTapBuilding() const { return canTapBuilding_; }
    const std::array<std::string, 5>& infoTexts() const { return infoTexts_; }
    const std::string& fixItResource() const { return fixItResource_; }
    const UiButtonPtr& fixItButton() const { return fixIt_; }
    const engine::widgets::TableViewPtr& historyList() const { return historyList_; }
    const engine::widgets::TableViewPtr& buildingList(bool inCity) const {
        return inCity ? inCityList_ : notInCityList_;
    }
    const engine::GroupPtr& content(int tab) const { return contents_[static_cast<std::size_t>(tab - 1)]; }
    const UiTabButtonPtr& tabButton(int slot) const { return tabs_[static_cast<std::size_t>(slot - 1)]; }
    int tabCount() const;

  private:
    void addFrame();
    void addTabs();
    void buildInfoTab(engine::Group* group);
    void buildHistoryTab(engine::Group* group);
    void buildBuildingsTab(engine::Group* group);
    void addFilterBox(engine::Group* group);
    void allowTapsLater();

    engine::GroupPtr root_;
    std::array<engine::GroupPtr, 3> contents_;
    std::array<UiTabButtonPtr, 4> tabs_;
    engine::widgets::TableViewPtr historyList_, inCityList_, notInCityList_;
    std::array<std::string, 5> infoTexts_;
    std::string fixItResource_;
    UiButtonPtr fixIt_;
    std::shared_ptr<engine::Text> filterText_;
    int selectedTab_ = info;
    std::string buildingFilter_ = "all";
    bool canTapBuilding_ = true;
};

// What the buildings tab's cells and badges carry: a cell its building's code, a count badge
// whether it shows red (200 or more).
struct BuildingCellRecord : engine::Component {
    std::string code;
};
struct CountBadgeRecord : engine::Component {
    bool red = false;
};

}  // namespace gridmere
