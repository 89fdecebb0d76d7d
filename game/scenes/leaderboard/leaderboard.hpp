#pragma once
// The leaderboard screen: the overlay "cityleaderboard" over the city scene. It lists the data
// server's rankings of cities by a sort key, the player's friends, random cities and a name
// search; every row offers a VISIT, and a friend's row a way to remove the friend. A footer gives
// the player's own rank in ranked lists. It ends with "leaderboardClosed" (its close icon) or
// through a VISIT with "map".
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/widgets.hpp"
#include "online/serverrecords.hpp"
#include "scenes/visiting/cityrow.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/textentry.hpp"
#include "utils/ui.hpp"

namespace gridmere {

struct LeaderboardTab {
    const char* id;
    const char* label;  // a translation key, or "" for an icon tab
    const char* icon;   // the icon's frame, or ""
    double iconW, iconH;
    const char* key;      // the sort key sent ("" for SEARCH)
    const char* heading;  // a translation key
};
extern const std::array<LeaderboardTab, 15> leaderboardTabs;

// Whether a city started with this build gets the older, scrolling strip of all fifteen tabs.
bool leaderboardScrollsAllTabs(double startVersion);
// The footer of a ranked list: "your rank: 1st" from 1 to 500, else "you are outside the top 500".
std::string leaderboardFooter(int myRank);

class CityLeaderboard final : public Scene {
  public:
    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

    // A press (release) on the tab with this id, as a tap on it does.
    void pressTab(const std::string& id);
    void loadLeaderboard(const std::string& key);
    void searchCities();
    void showLeaderboardRows(const std::optional<std::vector<CityRow>>& rows);
    // The close icon of the friend's row at `index` (from 1).
    void removeFriend(int index);
    // The VISIT of the row at `index` (from 1).
    void visitLeaderboardCity(int index);

    // What the screen shows (tests).
    const std::string& currentKey() const { return key_; }
    bool ready() const { return ready_; }
    const std::vector<ListedCity>& listData() const { return list_; }
    const engine::widgets::TableViewPtr& table() const { return table_; }
    const std::shared_ptr<engine::Text>& heading() const { return heading_.text; }
    std::string statusText() const;
    bool footerShown() const;
    std::string footerText() const;
    // The tab buttons by id; the hidden ones are made but not shown.
    const std::map<std::string, UiTabButtonPtr>& tabs() const { return tabs_; }
    const textentry::Dialog& searchDialog() const { return search_; }
    const VisitFlow& visitFlow() const { return visit_; }

  private:
    void addTabStrip();
    void setStatus(const std::string& key);
    void clearRows();
    void setHeading(const std::string& key);
    void activateOnly(const std::string& id);
    void setFooter(const std::string& text, bool shown);
    void renderRow(engine::widgets::RowEvent& e);
    void close();

    engine::GroupPtr root_, strip_;
    engine::widgets::TableViewPtr table_;
    engine::widgets::ScrollViewPtr stripView_;
    ShadowedText heading_;
    CentreStatus status_;
    engine::GroupPtr footer_;
    std::shared_ptr<engine::Text> footerText_;
    std::map<std::string, UiTabButtonPtr> tabs_;
    engine::DisplayPtr previousArrow_, nextArrow_;
    std::vector<ListedCity> list_;
    std::string key_ = "kz";
    bool ready_ = true;
    bool closed_ = false;
    textentry::Dialog search_;
    VisitFlow visit_;
};

}  // namespace gridmere
