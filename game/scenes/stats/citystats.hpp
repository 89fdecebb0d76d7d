#pragma once
// The statistics screen: the overlay "citystats" over the city scene, the city's figures on eight
// tabs (OVERVIEW, ANALYTICS, FINANCE, COVERAGE, ECOLOGY, TRADING, USAGE, 60 DAYS). Each tab is
// drawn by its builder the first time it is shown in an opening (OVERVIEW and ANALYTICS when the
// screen opens), 1 ms after its button was pressed, and then cross-fades in. A confirmed trade
// builds TRADING again at once and sends OVERVIEW, ANALYTICS, FINANCE and COVERAGE back to "not
// built". Tab presses are accepted at most once every 150 ms. The close icon ends the screen with
// an empty result.
//
// Parameters: "showWhat" absent, "happiness" (OVERVIEW opens on its HAPPINESS sub-tab) or
// "trading" (the screen opens on TRADING).
#include <array>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "scenes/stats/statstabs.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

namespace gridmere {

class CityStats final : public Scene {
  public:
    // The tabs in the order of the buttons.
    enum Tab { overview, analytics, finance, coverage, ecology, trading, usage, sixtyDays, tabCount };
    // The builds' flags, in their own order: 1 OVERVIEW, 2 ANALYTICS, 3 FINANCE, 4 COVERAGE,
    // 5 TRADING, 6 USAGE, 7 60 DAYS, 8 ECOLOGY.
    static int flagOf(Tab tab);

    void createScene(const SceneEvent& e) override;

    // A release on a tab's button.
    void pressTab(Tab tab);
    // Ends the screen with an empty result.
    void close();

    // What the screen shows (tests read it).
    Tab currentTab() const { return current_; }
    bool tabBuilt(int flag) const { return built_[static_cast<std::size_t>(flag - 1)]; }
    bool canSwitchTab() const { return canSwitchTab_; }
    const engine::GroupPtr& group(Tab tab) const { return groups_[tab]; }
    const UiTabButtonPtr& button(Tab tab) const { return buttons_[tab]; }
    std::string heading() const { return heading_.text ? heading_.text->text() : std::string(); }
    StatsScreenContext& context() { return context_; }

  private:
    void setHeading(const std::string& key, const TrArg& value = {});
    void buildNow(Tab tab);
    void showBuilt(Tab tab);
    void onTradeConfirmed();

    engine::GroupPtr statsGroup_;
    std::array<engine::GroupPtr, tabCount> groups_;
    std::array<UiTabButtonPtr, tabCount> buttons_;
    std::array<bool, tabCount> built_{};
    ShadowedText heading_;
    Tab current_ = overview;
    bool canSwitchTab_ = true;
    StatsScreenContext context_;
};

}  // namespace gridmere
