#pragma once
// The settings screen: the overlay "settings" over the city scene. One scrolling page links the
// city to the player's sign-in, renames the city, flips the player's switches (sound, music,
// advisor, area of effect, eye tool, advanced mode, rapid build, weather), chooses the day-and-night
// look for the next start and the animation level, opens the help pages and the support dialog,
// resets the city to a new landscape (two steps, result "reset") and chooses the language. Every
// switch acts at once except the look; the record is saved when the screen closes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/sheet.hpp"
#include "engine/widgets.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "widget/slider.hpp"

namespace gridmere {

namespace settingspage {
inline constexpr double designW = 960;
// How long a sign-in may stay unanswered before its switch is free again.
inline constexpr double signInTimeoutMs = 30000;
// The help pages under the maker's web address.
inline constexpr const char* faqPath = "/games/gridmere2/FAQ.htm";
inline constexpr const char* guidePath = "/games/gridmere2/help.htm";
inline constexpr const char* privacyPath = "/privacy.htm";
}  // namespace settingspage

// The languages of the flag row, in order, with the name shown for the chosen one.
struct LanguageChoice {
    const char* code;
    const char* name;
};
const std::vector<LanguageChoice>& languageChoices();

// An on/off picture of the sheet "images/settings.png" (frame 1 on, frame 2 off) at half size.
struct SettingsSwitch {
    engine::GroupPtr group;
    std::shared_ptr<engine::Sprite> picture;
    std::shared_ptr<engine::RoundedRect> fallback;  // when the sheet cannot be read
    bool on = false;
    void set(bool value);
};

// What the reset dialog hands back with the result "reset".
struct ResetChoice {
    std::string mode = "easy";
    bool addRivers = true;
    double water = 10, trees = 50;
};

class SettingsScreen final : public Scene {
  public:
    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

    // Builds (or rebuilds) the heading and the page from the current settings.
    void createUI();

    // The switches of "game settings" by their setting's name ("sound", "music", "cityAdvisor",
    // "showAoE", "enhancedEyeTool", "advancedMode", "rapidBuild", "weather"): flips it and runs
    // its effect.
    void flipSetting(const std::string& key);
    // The radio items: the look at the next start (1, 2, 3) and the animation level (1, 2, 0).
    void chooseDayNight(int value);
    void chooseDetail(int value);
    // The sign-in switches.
    void toggleGoogleLink();
    void toggleAppleLink();
    void toggleFacebookLink();
    // "rename": the text entry; its answer goes to applyRename.
    void openRename();
    void applyRename(const std::string& name);
    void chooseLanguage(const std::string& code);
    // The help section's links.
    void openHelpPage(const std::string& path);
    void dismissScrollHint(bool scrollToEnd);
    // The close button.
    void close();

    // The reset dialog: "reset city..." opens the first step; YES there the second; YES there
    // writes the result. Closing either step leaves the city as it is.
    void openResetDialog();
    void chooseResetMode(const std::string& mode);
    void openResetOptions();
    void flipRivers();
    void confirmReset();
    void closeResetStep(int step);

    // What the screen shows (tests read it).
    const SettingsSwitch* settingSwitch(const std::string& key) const;
    bool linkPending() const { return linkPending_; }
    bool warningShown() const { return warningShown_; }
    const engine::GroupPtr& warning() const { return warning_; }
    const engine::GroupPtr& resetStep(int step) const { return step == 1 ? resetStep1_ : resetStep2_; }
    const ResetChoice& resetChoice() const { return reset_; }
    const SliderPtr& resetSlider(const std::string& name) const { return name == "water" ? water_ : trees_; }
    const std::string& shownCityName() const { return shownName_; }
    const engine::widgets::ScrollViewPtr& page() const { return page_; }
    const engine::GroupPtr& scrollHint() const { return hint_; }
    const engine::GroupPtr& languageFrame() const { return languageFrame_; }
    int pageBuilds() const { return pageBuilds_; }

  private:
    void addSection(const std::string& titleKey);
    void addLine();
    // A label on its tap bar with a switch left of it; both run `onTap`.
    SettingsSwitch& addSwitchRow(const std::string& key, const std::string& labelKey, double x, double y,
                                 bool on, std::function<void()> onTap);
    void buildSignIn();
    void buildName();
    void buildSwitches();
    void buildTimezone();
    void buildAnimationLevel();
    void buildHelp();
    void buildReset();
    void buildLanguage();
    void addScrollHint();
    void showDetailWarning(double y);
    void toggleLink(const std::string& provider);
    void showLinkState(const std::string& provider, bool on);
    void applyEffect(const std::string& key, int value);
    void setRadio(const std::vector<std::string>& keys, const std::string& chosen);
    double column(int n) const;
    SettingsSwitch makeSwitch(engine::Group* parent, double x, double y, bool on);
    void buildResetStep1();
    void buildResetStep2();
    void fadeOutAndRemove(engine::GroupPtr& group, double ms);

    engine::GroupPtr root_, heading_, warning_, hint_, languageFrame_;
    engine::GroupPtr resetStep1_, resetStep2_;
    engine::widgets::ScrollViewPtr page_;
    engine::Group* content_ = nullptr;
    engine::ImageSheetPtr switchSheet_;
    std::map<std::string, SettingsSwitch> switches_;
    std::shared_ptr<engine::Text> nameText_, nameShadow_;
    std::string shownName_;
    double y_ = 0;  // the page's cursor while it is built
    int pageBuilds_ = 0;
    bool linkPending_ = false;
    int linkAttempt_ = 0;
    bool warningShown_ = false;
    bool hintGone_ = false;
    bool resetConfirmed_ = false;
    ResetChoice reset_;
    SliderPtr water_, trees_;
    std::map<std::string, SettingsSwitch> resetSwitches_;
};

}  // namespace gridmere
