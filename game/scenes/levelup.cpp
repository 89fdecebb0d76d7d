/*
 * Pays the reward for the level just reached and, outside the first run, shows it in a pop-up with
 * the buildings that level unlocks. Money and gold are added before anything is drawn, so the
 * pop-up only reports them. City frames stop while it is open; closing it fades it out, animates
 * the gains, saves the map and lets frames run again shortly after.
 */
#include "scenes/levelup.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/levelfunctions_art.hpp"
#include "engine/crashreporter.hpp"
#include "engine/runtime.hpp"
#include "engine/widgets.hpp"
#include "goals/goalui.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/shaders.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

// Money grows by 50000 every 10 levels and gold by 1 every 50, with levels below 0 counted as 0.
// Level 9 gives 50000 and 1 gold, level 10 gives 100000 and 1, and level 57 gives 300000 and 2.
LevelReward levelReward(int level) {
    const int l = std::max(level, 0);
    return {(std::floor(l / 10.0) + 1) * 50000, std::floor(l / 50.0) + 1};
}

// Matches the exact level, so buildings unlocked earlier are not listed again. The pointers lead
// into `building_Specs` and hold only as long as that container is not changed.
std::vector<const BuildingSpec*> buildingsUnlockedAt(int level) {
    std::vector<const BuildingSpec*> out;
    for (const BuildingSpec& s : building_Specs)
        if (s.display && s.unlock == level) out.push_back(&s);
    return out;
}

std::string levelRewardText(const LevelReward& reward) {
    return language.translate("as a reward you've gained $<>", comma_value(reward.money)) + ", " +
           comma_value(reward.gold) + " " + language.translate("gold");
}

namespace {

constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color levelGold{0.7f, 0.5f, 0, 1};

// The building's picture over its name, growing in after `delay` ms.
void addUnlockedItem(engine::Group* strip, const BuildingSpec& spec, int n) {
    auto item = engine::display::newGroup(strip);
    // Items stand 108 apart, the first centred at 85: 85, 193, 301 and so on. addUnlockedStrip
    // relies on these numbers for its scroll width and its centring.
    item->setPosition(108.0 * n + 85, 80);
    item->setName("unlocked:" + spec.name);
    if (auto picture = getBuildingImage(spec.name, item.get())) {
        const auto b = picture->contentBounds();
        // The floor of 1 keeps the divisions below from dividing by zero when a picture has no
        // extent.
        const double w = std::max(b.xMax - b.xMin, 1.0), h = std::max(b.yMax - b.yMin, 1.0);
        // Fits the picture into 100 x 120 without distorting it and enlarges it at most 1.4 times.
        // A 200 x 100 picture gets min(1.4, 0.5, 1.2) = 0.5; a 50 x 50 one stops at 1.4.
        const double s = std::min({1.4, 100 / w, 120 / h});
        picture->setScale(s, s);
        picture->setPosition(0, -10);
    }
    const std::string name = language.translate(spec.displayName);
    const double size = name.size() > 25 ? 11 : name.size() >= 20 ? 12 : 13;
    addText(item.get(), 0, 70, name, size, white, 100);
    item->setScale(0.01, 0.01);
    item->setAlpha(0);
    // The items appear one after another, the first after 300 ms and each next one 100 ms later;
    // outBack takes them slightly past full size before they settle.
    tweenTo(item, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, 400, engine::easing::outBack,
            200 + 100.0 * (n + 1));
}

// The strip of unlocked buildings, 820 x 190, centred when it holds 7 or fewer.
void addUnlockedStrip(engine::Group* popup, const std::vector<const BuildingSpec*>& unlocked) {
    const int count = static_cast<int>(unlocked.size());
    engine::widgets::ScrollViewOptions o;
    o.left = -410;
    o.top = -40;
    o.width = 820;
    o.height = 190;
    o.hideBackground = true;
    o.hideScrollBar = true;
    o.verticalScrollDisabled = true;
    o.scrollWidth = 108.0 * count + 85;
    o.horizontalScrollDisabled = count <= 7;
    auto strip = engine::widgets::newScrollView(popup, o);
    strip->setName("unlockedStrip");
    auto content = engine::display::newGroup(nullptr);
    content->setName("unlockedItems");
    for (int n = 0; n < count; ++n) addUnlockedItem(content.get(), *unlocked[n], n);
    // Puts the middle of the row at 410, half the strip's width. With 3 items the shift is 325 -
    // 108 = 217, so the second, at 193, lands on 410. From 8 items on the row starts at the left
    // edge and scrolls.
    if (count >= 1 && count <= 7) content->setX(count == 1 ? 325 : 325 - 54.0 * (count - 1));
    strip->insert(content);
}

}  // namespace

void LevelUpModule::showLevelUp() {
    if (isGoogle) engine::crashreporter::breadcrumb("Levelling up");
    GameStats& g = gameStats;
    const int level = g.level;
    const LevelReward reward = levelReward(level);
    g.addMoney(reward.money);
    g.addGold(reward.gold);
    // During the first run the reward is paid silently; without the scene's layers there is no
    // pop-up to show and the tick goes on.
    if (g.firstLoad != 0 || !popupDisplayGroup) return;

    auto popup = engine::display::newGroup(nullptr);
    popup->setName("levelUpPopup");
    popup->setPosition(originX + centreX, originY + centreY);
    // Shared by the copies of `close` held by the screen lock and the CLOSE button, so a second
    // tap during the fade does nothing.
    auto closed = std::make_shared<bool>(false);
    // `close` is held by listeners on the pop-up's own children; a strong pointer in it would make
    // the pop-up keep itself alive.
    std::weak_ptr<engine::Group> weak = popup;
    auto close = [closed, weak, reward] {
        if (*closed) return;
        *closed = true;
        removeScreenCapture();
        auto p = weak.lock();
        if (!p) return;
        tweenTo(p, {{"alpha", 0}}, 150, engine::easing::linear, 0, [weak, reward] {
            // Frames resume 750 ms after the fade has ended, while the save below does not wait
            // for that.
            after(750, [] { gameStats.canOnFrame = true; });
            sceneManager.canOverlay = true;
            if (auto q = weak.lock()) q->removeSelf();
            if (reward.money > 0) cityHud().animateResourcesIcon("money", reward.money);
            if (reward.gold > 0) cityHud().animateResourcesIcon("gold", reward.gold);
            gameStats.saveMap(true);
        });
    };

    auto lock = createScreenLock(popup.get(), 0.6, [close](engine::TouchEvent& e) {
        // Closes when the touch ends and not when it begins.
        if (e.phase == engine::TouchEvent::Phase::Ended) close();
        return true;
    });
    lock->setAlpha(0);
    tweenTo(lock, {{"alpha", 0.6}}, 600);
    g.canOnFrame = false;
    cityInput().resetTouch();

    if (auto burst = uiImage(popup.get(), "sunburst", W, W)) {
        burst->setY(-100);
        burst->setFillEffect(shaders::grayscale);
        burst->setAlpha(0);
        tweenTo(burst, {{"alpha", 0.5}}, 600);
    }

    ButtonOptions b;
    b.group = popup.get();
    b.x = 0;
    b.y = centreY - 50;
    b.width = 250;
    b.height = 50;
    b.text = language.translate("CLOSE");
    b.onEvent = [close](const ButtonEvent& e) {
        if (e.phase == "release") close();
    };
    if (auto button = newButton(b)) button->setName("CLOSE");

    addText(popup.get(), 0, -220, language.translate("CONGRATULATIONS"), 28, white, 700, "center", "",
            std::nullopt, monserratLight);
    std::string heading = language.translate("level <>", level);
    // The parameter is an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(heading.begin(), heading.end(), heading.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The shadow is the same heading, 2 to the right and 2 lower, made before the title so that it
    // lies beneath it. Both need the same size and x scale or they drift apart.
    auto shadow = engine::display::newText(popup.get(), heading, 2, -168, monserratBlack, 60, 0,
                                           engine::TextAlign::Center);
    shadow->setFillColor(0.1f, 0.1f, 0.1f, 1);
    shadow->setXScale(1.6);
    auto title = engine::display::newText(popup.get(), heading, 0, -170, monserratBlack, 60, 0,
                                          engine::TextAlign::Center);
    title->setFillColor(levelGold.r, levelGold.g, levelGold.b, 1);
    title->setXScale(1.6);
    title->setName("levelTitle");

    const auto unlocked = buildingsUnlockedAt(level);
    addUnlockedStrip(popup.get(), unlocked);

    std::string text = levelRewardText(reward);
    // Logged before the line about new buildings is appended, so the log holds just the level and
    // the reward.
    g.logMessage(language.translate("level <>", level) + ". " + text);
    if (!unlocked.empty()) {
        text += "\n" + language.translate("the following new buildings are now unlocked...");
        const std::string count =
            unlocked.size() == 1
                ? language.translate("1 new building is available")
                : language.translate("<> new buildings are available", static_cast<double>(unlocked.size()));
        // The strip ends at -40 + 190 = 150, so the count at 165 sits just below it.
        addText(popup.get(), 0, 165, count, 16, {1, 1, 0.6f, 1}, 700).text->setName("unlockedCount");
    }
    addText(popup.get(), 0, -80, text, 16, white, 700).text->setName("rewardText");

    // The pop-up is built without a parent and joins the layer once it is filled, starting at
    // alpha 0 for the fade-in.
    popupDisplayGroup->insert(popup);
    popup->setAlpha(0);
    // This save, at the end of the fade-in, stores the reward without waiting for the player to
    // close the pop-up; closing saves once more.
    tweenTo(popup, {{"alpha", 1}}, 150, engine::easing::linear, 0, [] { gameStats.saveMap(true); });
    reCalculateStats();
    after(1500, [] { addFireworks(10); });
}

}  // namespace gridmere
