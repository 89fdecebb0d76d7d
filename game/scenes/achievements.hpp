#pragma once
// The achievements screen: the overlay "cityachievements" over the city scene with two tabs, the
// achievements with their stars and the challenges with their completion, each with its reward
// and progress. It recalculates both kinds of goal when it opens and pays nothing itself; an
// unfinished challenge's SHOW ME shows the buildings it asks for, and a tapped building not yet
// placed opens the catalogue at it.
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/widgets.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

namespace gridmere {

// The names in the order the lists show them: unfinished first, then those with five stars (the
// complete challenges), each part in table order or, sorted, in plain text order.
std::vector<std::string> achievementListOrder(bool sorted);
std::vector<std::string> challengeListOrder(bool sorted);
// "$1,000" when there is money, else "5 gold" when there is gold, else "".
std::string goalRewardText(double money, double gold);
// The catalogue tab that shows buildings of a type; none for a type without a tab.
std::optional<int> catalogueTabOfType(const std::string& type);

// Five stars drawn into a canvas, the first `stars` (clamped to 0 .. 5) in pale gold, shown 270 x
// 130.
engine::DisplayPtr makeStarImage(std::optional<double> stars);
// The panel over a challenge's row with a picture of every building it asks for: the placed ones
// greyed with a tick, the others opening the catalogue at their code when tapped.
engine::GroupPtr showChallengeBuildings(engine::Group* row, const std::string& challenge);
// Hands over to the catalogue at a building code (nothing for a code the catalogue lacks).
void openCatalogueAt(const std::string& code);

class CityAchievements final : public Scene {
  public:
    void createScene(const SceneEvent&) override;

    // The header's controls (tests press them as a tap would).
    void showTab(int tab);
    void toggleSort();
    int shownTab() const { return tab_; }
    bool sorted() const { return sorted_; }
    const engine::widgets::TableViewPtr& list(int tab) const {
        return tab == 1 ? achievementList_ : challengeList_;
    }
    const std::string& summary() const { return tab_ == 1 ? achievementSummary_ : challengeSummary_; }
    const engine::DisplayPtr& sortArrow() const { return arrow_; }
    const std::shared_ptr<engine::Text>& heading() const { return heading_.text; }

  private:
    void listAchievements(engine::Group* group, bool sorted);
    void listChallenges(engine::Group* group, bool sorted);
    void showSummary();

    engine::GroupPtr root_, achievementGroup_, challengeGroup_;
    engine::widgets::TableViewPtr achievementList_, challengeList_;
    ShadowedText heading_;
    std::shared_ptr<engine::Text> summaryText_;
    engine::DisplayPtr arrow_;
    UiTabButtonPtr achievementsTab_, challengesTab_;
    std::string achievementSummary_, challengeSummary_;
    bool sorted_ = false;
    int tab_ = 1;
};

// What a building picture of a challenge's panel carries: its code and whether enough are placed.
struct ChallengePicture : engine::Component {
    std::string code;
    bool placed = false;
};

}  // namespace gridmere
