#pragma once
// The sub-tabs of a statistics tab: one page group per sub-tab (the first visible, the others at
// alpha 0) and a row of tab buttons, 160 x 34, at the top right of the tab. A release on a button
// other than the current one makes it current, builds its page when the page has a builder and
// is not built yet (unprotected: a failure goes to the caller), and cross-fades the pages: the
// chosen one to alpha 1 over 150 ms after 75 ms, the others to 0 over 150 ms. There is no lock and
// no deferral.
//
// A tab that builds its pages lazily gives each sub-tab a builder and chooses its first sub-tab
// with select(); a tab that draws every page at once leaves the builders empty, draws into page()
// and starts with showFirst().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "utils/ui.hpp"

namespace gridmere {

struct StatsSubTab {
    std::string key;  // the button's text, translated
    std::string id;
    std::function<void(engine::Group& page)> build;  // empty: the tab draws the page itself
};

class StatsSubTabs final : public engine::Group {
  public:
    static constexpr double buttonWidth = 160, buttonHeight = 34;

    // Adds the pages and the buttons to `tab`; `right` is the right edge of the row in the tab's
    // space and `y` the centre of the buttons.
    static std::shared_ptr<StatsSubTabs> add(engine::Group& tab, std::vector<StatsSubTab> subTabs,
                                             double right, double y = buttonHeight / 2);

    // What a release on the sub-tab's button does.
    void select(const std::string& id);
    // Makes the first sub-tab current at once: its button active, its page shown, no fade.
    void showFirst();

    const std::string& current() const { return current_; }
    engine::Group* page(const std::string& id) const;
    bool isBuilt(const std::string& id) const;
    UiTabButton* button(const std::string& id) const;

  private:
    struct Entry {
        StatsSubTab tab;
        engine::GroupPtr page;
        UiTabButtonPtr button;
        bool built = false;
    };
    const Entry* find(const std::string& id) const;
    std::vector<Entry> entries_;
    std::string current_;
};

}  // namespace gridmere
