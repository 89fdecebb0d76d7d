#pragma once
// The city information screen: the overlay "cityinfo" over the city scene. INFO shows the
// player's progress (level, worth, GDP, name with renaming, XP, a rating word, network status,
// build, game id, time played); VIEWS and LIKES list the cities that viewed and liked the city,
// each with a VISIT; RATINGS shows the stars other players gave it; MORE GAMES shows the maker's
// other games. Offline it shows INFO alone. It ends with its close icon ("") or a VISIT ("map").
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/widgets.hpp"
#include "online/serverrecords.hpp"
#include "scenes/visiting/cityrow.hpp"
#include "scenes/visiting/ratingsummary.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/textentry.hpp"
#include "utils/ui.hpp"

namespace gridmere {

struct CityGdp {
    double gdp = 0;        // money a year
    double perCapita = 0;  // rounded down; 0 without residents and jobs
};
// The yearly GDP of the city in `buildings`, from its yields and its resource sales.
CityGdp computeCityGdp();

// The rating word of the rated happiness and how it is coloured.
enum class RatingColour { Green, White, Accent };
struct RatingWord {
    const char* key;
    RatingColour colour;
};
RatingWord ratingWordFor(double ratedHappiness);

// A game's name as its caption shows it: every "2" written "II".
std::string gameCaption(const std::string& name);
// The store link of this platform, "" when the entry has none or it is not an http or https link.
std::string gameStoreLink(const GameListEntry& entry);

class CityInfo final : public Scene {
  public:
    enum Page { Info = 1, Views, Likes, Ratings, More };

    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

    void selectInfoTab(const std::string& id);
    void loadVisitsAndLikes(const std::string& action);
    void showRatings();
    void buildMoreGames(const std::optional<std::vector<GameListEntry>>& entries);
    void renameCity();
    void visitCity(int index);

    // What the screen shows (tests).
    int page() const { return page_; }
    bool ready() const { return ready_; }
    const std::map<std::string, UiTabButtonPtr>& tabs() const { return tabs_; }
    const std::vector<ListedCity>& listData() const { return list_; }
    const engine::widgets::TableViewPtr& table() const { return table_; }
    // The value text of the INFO row with this label key ("" when there is no such row).
    std::string infoValue(const std::string& labelKey) const;
    bool hasInfoRow(const std::string& labelKey) const { return infoValues_.count(labelKey) != 0; }
    const std::shared_ptr<engine::Text>& heading() const { return heading_.text; }
    std::string statusText() const;
    const engine::GroupPtr& pageGroup(int page) const { return pages_[static_cast<std::size_t>(page - 1)]; }
    const std::optional<RatingSummary>& ratings() const { return ratings_; }
    const textentry::Dialog& renameDialog() const { return rename_; }
    const VisitFlow& visitFlow() const { return visit_; }
    // The MORE GAMES panels, left to right.
    const std::vector<engine::GroupPtr>& gamePanels() const { return gamePanels_; }

  private:
    void addTabs();
    void buildInfoPage();
    void buildTable();
    void drawRatings();
    void setStatus(const std::string& key, double size = 20);
    void renderRow(engine::widgets::RowEvent& e);
    void close();

    engine::GroupPtr root_;
    std::array<engine::GroupPtr, 5> pages_;
    engine::widgets::TableViewPtr table_;
    engine::widgets::ScrollViewPtr gamesView_;
    std::vector<engine::GroupPtr> gamePanels_;
    ShadowedText heading_;
    std::map<std::string, UiTabButtonPtr> tabs_;
    std::map<std::string, std::shared_ptr<engine::Text>> infoValues_;
    CentreStatus status_;
    std::vector<ListedCity> list_;
    std::string listAction_;
    std::optional<RatingSummary> ratings_;
    int page_ = Info;
    bool ready_ = true;
    bool closed_ = false;
    textentry::Dialog rename_;
    VisitFlow visit_;
};

}  // namespace gridmere
