#include "scenes/settings/settings.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "buildsettings.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "online/signin.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/notices.hpp"
#include "scenes/weather.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/sfx.hpp"
#include "utils/textentry.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"

namespace gridmere {

using namespace settingspage;

namespace {

constexpr engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                               static_cast<float>(textColour.b), 1};
constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color note{0.8f, 0.8f, 0.8f, 1};

// The switches of "game settings", three to a row, with their labels.
struct SwitchDef {
    const char* key;
    const char* label;
};
constexpr SwitchDef gameSwitches[] = {{"sound", "sound effects"},
                                      {"music", "music"},
                                      {"cityAdvisor", "city advisor"},
                                      {"showAoE", "show area of effect"},
                                      {"enhancedEyeTool", "enhanced eye tool"},
                                      {"advancedMode", "advanced mode"},
                                      {"rapidBuild", "rapid build"},
                                      {"weather", "weather"}};

int* settingField(const std::string& key) {
    GameStats& g = gameStats;
    if (key == "sound") return &g.sound;
    if (key == "music") return &g.music;
    if (key == "cityAdvisor") return &g.cityAdvisor;
    if (key == "showAoE") return &g.showAoE;
    if (key == "enhancedEyeTool") return &g.enhancedEyeTool;
    if (key == "advancedMode") return &g.advancedMode;
    if (key == "rapidBuild") return &g.rapidBuild;
    if (key == "weather") return &g.weather;
    return nullptr;
}

// A button of the page's right column (220 x 45, text size 14) whose release runs `onRelease`.
void addPageButton(engine::Group* parent, const std::string& labelKey, double x, double y,
                   const std::string& name, std::function<void()> onRelease) {
    ButtonOptions b;
    b.group = parent;
    b.x = x;
    b.y = y;
    b.width = 220;
    b.height = 45;
    b.size = 14;
    b.text = language.translate(labelKey);
    b.onEvent = [onRelease = std::move(onRelease)](const ButtonEvent& e) {
        if (e.phase == "release") onRelease();
    };
    if (auto button = newButton(b)) button->setName(name);
}

const char* dayNightKey(int v) {
    return v == 2 ? "dayOnly" : v == 3 ? "nightOnly" : "dayAndNight";
}
const char* detailKey(int v) {
    return v == 2 ? "minimum" : v == 0 ? "off" : "maximum";
}

}  // namespace

const std::vector<LanguageChoice>& languageChoices() {
    static const std::vector<LanguageChoice> list = {
        {"en", "english"},    {"de", "deutsch"},   {"es", "español"}, {"fr", "français"},
        {"it", "italiano"},   {"id", "indonesia"}, {"ja", "日本語"},  {"ko", "한국어"},
        {"nl", "nederlands"}, {"pt", "português"}, {"ru", "русский"}};
    return list;
}

void SettingsSwitch::set(bool value) {
    on = value;
    if (picture) picture->setFrame(on ? 0 : 1);
    if (fallback) fallback->setFillColor(on ? 0.2f : 0.35f, on ? 0.7f : 0.35f, on ? 0.3f : 0.35f, 1);
}

// ------------------------------------------------------------------ the frame

void SettingsScreen::createScene(const SceneEvent&) {
    sceneManager.isOverlay = true;
    switchSheet_ = engine::loadGridSheet("images/settings.png", 80, 60, 2);
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), popupAlpha);
    centrePopup(*root_);
    if (auto closeIcon = uiImage(root_.get(), "close", 50, 50)) {
        closeIcon->setPosition(designW - 35, 25 + 3);
        closeIcon->setName("close");
        std::weak_ptr<Scene> weak = weak_from_this();
        onEnded(closeIcon, [weak, this] {
            if (!weak.expired()) close();
        });
    }
    createUI();
    addScrollHint();
}

void SettingsScreen::exitScene(const SceneEvent&) {
    gameStats.saveData();
    sceneManager.activeScene.reset();
}

void SettingsScreen::close() {
    gameStats.saveData();
    handBack("");
}

double SettingsScreen::column(int n) const {
    const double at = n == 1 ? 90 : n == 2 ? 420 : 740;
    return at * W / designW;
}

void SettingsScreen::createUI() {
    ++pageBuilds_;
    if (heading_) heading_->removeSelf();
    if (page_) page_->removeSelf();
    if (warning_) warning_->removeSelf();
    warning_.reset();
    switches_.clear();
    heading_ = engine::display::newGroup(root_.get());
    addText(heading_.get(), 20, 25, language.translate("game settings"), 26, accent, 400, "left");

    engine::widgets::ScrollViewOptions o;
    o.left = (designW - W) / 2 + 20;
    o.top = 60;
    o.width = W - 40;
    o.height = H - 80;
    o.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    o.horizontalScrollDisabled = true;
    o.hideScrollBar = true;
    std::weak_ptr<Scene> weak = weak_from_this();
    o.listener = [weak, this](engine::widgets::ScrollEvent& e) {
        if (weak.expired()) return;
        if (e.phase == engine::widgets::ScrollEvent::Phase::Moved && !hintGone_) dismissScrollHint(false);
    };
    page_ = engine::widgets::newScrollView(root_.get(), o);
    page_->setName("page");
    content_ = page_->view().get();
    y_ = 10;
    callProtected("settings page", [this] {
        if (!isSim && (isGoogle || isIOS || isAmazon)) buildSignIn();
        buildName();
        buildSwitches();
        buildTimezone();
        buildAnimationLevel();
        buildHelp();
        buildReset();
        buildLanguage();
    });
    // The spacer that ends the page.
    auto spacer = engine::display::newRect(content_, (W - 40) / 2, y_ + 30, 10, 60);
    spacer->setAlpha(0);
    y_ += 60;
    page_->setScrollHeight(y_);
}

void SettingsScreen::addSection(const std::string& titleKey) {
    y_ += 30;
    addText(content_, 20, y_, language.translate(titleKey), 20, accent, W - 80, "left");
    y_ += 45;
}

void SettingsScreen::addLine() {
    y_ += 35;
    auto line = engine::display::newRect(content_, (W - 40) / 2, y_, W - 80, 1);
    line->setFillColor(0.3f, 0.3f, 0.3f, 0.5f);
}

SettingsSwitch SettingsScreen::makeSwitch(engine::Group* parent, double x, double y, bool on) {
    SettingsSwitch s;
    s.group = engine::display::newGroup(parent);
    s.group->setPosition(x, y);
    if (switchSheet_) {
        s.picture = engine::display::newSprite(s.group.get(), switchSheet_,
                                               {engine::SpriteSequence{"switch", {0, 1}}});
        if (s.picture) s.picture->setScale(0.5, 0.5);
    }
    if (!s.picture) s.fallback = engine::display::newRoundedRect(s.group.get(), 0, 0, 40, 30, 15);
    s.set(on);
    return s;
}

SettingsSwitch& SettingsScreen::addSwitchRow(const std::string& key, const std::string& labelKey, double x,
                                             double y, bool on, std::function<void()> onTap) {
    SettingsSwitch s = makeSwitch(content_, x, y, on);
    const std::string label = language.translate(labelKey);
    const double labelX = x + 30;
    const double w = engine::measureText(label, textFont, 17, 0, engine::TextAlign::Left).width + 10;
    auto bar = engine::display::newRect(content_, labelX + w / 2 - 5, y, w, 40);
    bar->setFillColor(0.1f, 0.1f, 0.1f, 1);
    bar->setName(key);
    addText(content_, labelX, y, label, 17, white, w + 20, "left");
    onEnded(bar, onTap);
    onEnded(s.group, onTap);
    s.group->setName(key + "Switch");
    return switches_[key] = s;
}

const SettingsSwitch* SettingsScreen::settingSwitch(const std::string& key) const {
    auto it = switches_.find(key);
    return it == switches_.end() ? nullptr : &it->second;
}

// ------------------------------------------------------------------ sections

void SettingsScreen::buildSignIn() {
    addSection("secure your city");
    struct Link {
        const char* provider;
        const char* label;
        const char* image;
        bool shown;
        void (SettingsScreen::*toggle)();
    };
    const Link links[] = {
        {"google", "connect to Google", "buttongoogle", isGoogle || isIOS, &SettingsScreen::toggleGoogleLink},
        {"apple", "connect to Apple", "buttonapple", isIOS, &SettingsScreen::toggleAppleLink},
        {"facebook", "connect to Facebook", "buttonfacebook", isAmazon, &SettingsScreen::toggleFacebookLink}};
    int col = 1;
    for (const Link& l : links) {
        if (!l.shown) continue;
        const double x = column(col == 1 ? 1 : 2) + 130;
        SignInWrapper* w = signInWrapper(l.provider);
        const std::string provider = l.provider;
        std::weak_ptr<Scene> weak = weak_from_this();
        auto button = engine::display::newRoundedRect(content_, x, y_, 300, 50, 10);
        button->setFillColor(0.16f, 0.16f, 0.16f, 1);
        button->setName(provider + "Button");
        if (auto img = uiImage(content_, l.image, 45, 45)) img->setPosition(x - 120, y_);
        addText(content_, x - 90, y_, language.translate(l.label), 17, white, 240, "left");
        onEnded(button, [weak, this, toggle = l.toggle] {
            if (!weak.expired()) (this->*toggle)();
        });
        // The switch shows the link; it takes no taps of its own.
        switches_[provider] = makeSwitch(content_, x + 180, y_, w && w->isLoggedIn());
        col = 2;
    }
    y_ += 25;
    addLine();
}

void SettingsScreen::buildName() {
    addSection("name your city");
    addText(content_, column(1) - 60, y_, language.translate("city name"), 17, white, 300, "left");
    addPanel(content_, 418, 40, column(2), y_);
    shownName_ = gameStats.cityName;
    auto t = addText(content_, column(2), y_, shownName_, 18, accent, 410);
    nameText_ = t.text;
    nameShadow_ = t.shadow;
    std::weak_ptr<Scene> weak = weak_from_this();
    addPageButton(content_, "rename", column(3) + 40, y_, "rename", [weak, this] {
        if (!weak.expired()) openRename();
    });
    y_ += 25;
    addLine();
}

void SettingsScreen::buildSwitches() {
    addSection("game settings");
    int i = 0;
    std::weak_ptr<Scene> weak = weak_from_this();
    for (const SwitchDef& d : gameSwitches) {
        const int* field = settingField(d.key);
        const std::string key = d.key;
        addSwitchRow(key, d.label, column(1 + i % 3) - 60, y_, field && *field == 1, [weak, this, key] {
            if (!weak.expired()) flipSetting(key);
        });
        if (i % 3 == 2) y_ += 50;
        ++i;
    }
    y_ += 25;
    addLine();
}

void SettingsScreen::buildTimezone() {
    addSection("timezone");
    const std::pair<int, const char*> items[] = {{1, "day and night"}, {2, "day only"}, {3, "night only"}};
    std::weak_ptr<Scene> weak = weak_from_this();
    int col = 1;
    for (const auto& [value, label] : items) {
        const int v = value;
        addSwitchRow(dayNightKey(v), label, column(col++) - 60, y_, gameStats.dayNight == v, [weak, this, v] {
            if (!weak.expired()) chooseDayNight(v);
        });
    }
    y_ += 40;
    addText(content_, 20, y_,
            language.translate("this setting only takes effect the next time you play the game"), 15, note,
            W - 80, "left");
    y_ += 25;
    addLine();
}

void SettingsScreen::buildAnimationLevel() {
    addSection("animation level");
    const std::pair<int, const char*> items[] = {{1, "maximum"}, {2, "minimum"}, {0, "off"}};
    std::weak_ptr<Scene> weak = weak_from_this();
    int col = 1;
    for (const auto& [value, label] : items) {
        const int v = value;
        addSwitchRow(detailKey(v), label, column(col++) - 60, y_, gameStats.detail == v, [weak, this, v] {
            if (!weak.expired()) chooseDetail(v);
        });
    }
    y_ += 25;
    addLine();
}

void SettingsScreen::buildHelp() {
    addSection("need help?");
    std::weak_ptr<Scene> weak = weak_from_this();
    const std::pair<const char*, std::string> pages[] = {{"buttonviewquestion", buildsettings::faqPage},
                                                         {"buttonviewinformation", buildsettings::guidePage},
                                                         {"buttonviewlog", whatsNewPath}};
    double x = column(1) - 20;
    for (const auto& [image, path] : pages) {
        auto img = uiImage(content_, image, 70, 70);
        if (img) {
            img->setPosition(x, y_ + 10);
            img->setName(image);
            const std::string p = path;
            onEnded(img, [weak, this, p] {
                if (!weak.expired()) openHelpPage(p);
            });
        }
        x += 90;
    }
    auto privacy =
        addText(content_, column(2) + 40, y_ + 10,
                language.translate("read our privacy policy\n& terms of service"), 17, accent, 300);
    if (privacy) {
        privacy.text->setName("privacy");
        onEnded(privacy.text, [weak, this] {
            if (!weak.expired()) openHelpPage(privacyPath);
        });
    }
    addPageButton(content_, "contact support", column(3) + 40, y_ + 10, "contactSupport",
                  [] { contactSupport(true); });
    y_ += 45;
    addLine();
}

void SettingsScreen::buildReset() {
    addSection("reset your game?");
    addText(content_, 20, y_,
            language.translate("this will delete your current city and generate a new landscape"), 15, note,
            column(3) - 160, "left");
    std::weak_ptr<Scene> weak = weak_from_this();
    addPageButton(content_, "reset city...", column(3) + 40, y_, "resetCity", [weak, this] {
        if (!weak.expired()) openResetDialog();
    });
    y_ += 25;
    addLine();
}

void SettingsScreen::buildLanguage() {
    addSection("language");
    std::string name = gameStats.language;
    for (const LanguageChoice& l : languageChoices())
        if (gameStats.language == l.code) name = l.name;
    addText(content_, 20, y_, language.translate("language"), 17, white, 200, "left");
    addText(content_, 130, y_, name, 18, accent, 300, "left");
    y_ += 60;
    const auto& list = languageChoices();
    const double step = 80 * W / designW;
    double x = (W - 40) / 2 - step * static_cast<double>(list.size() - 1) / 2;
    std::weak_ptr<Scene> weak = weak_from_this();
    for (const LanguageChoice& l : list) {
        if (gameStats.language == l.code) {
            auto frame = engine::display::newGroup(content_);
            auto box = engine::display::newRoundedRect(frame.get(), x, y_, 75, 50, 5);
            box->setFillColor(accent.r, accent.g, accent.b, 0.3f);
            box->setStrokeColor(accent.r, accent.g, accent.b, 1);
            box->setStrokeWidth(3);
            languageFrame_ = frame;
        }
        if (auto flag = uiImage(content_, std::string("flag_") + l.code, std::nullopt, std::nullopt)) {
            flag->setScale(0.6, 0.6);
            flag->setPosition(x, y_);
            flag->setName(std::string("flag_") + l.code);
            const std::string code = l.code;
            onEnded(flag, [weak, this, code] {
                if (!weak.expired()) chooseLanguage(code);
            });
        }
        x += step;
    }
    y_ += 30;
}

void SettingsScreen::addScrollHint() {
    hint_ = engine::display::newGroup(root_.get());
    hint_->setPosition(designW / 2, H - 30);
    auto pill = engine::display::newRoundedRect(hint_.get(), 0, 0, 200, 36, 18);
    pill->setFillColor(0.4f, 0.4f, 0.4f, 0.6f);
    if (auto chevron = uiImage(hint_.get(), "chevrondown", std::nullopt, std::nullopt))
        chevron->setScale(0.6, 0.5);
    std::weak_ptr<Scene> weak = weak_from_this();
    onEnded(hint_, [weak, this] {
        if (!weak.expired()) dismissScrollHint(true);
    });
    std::weak_ptr<engine::Group> weakHint = hint_;
    tweenTo(hint_, {{"alpha", 0}}, 1000, engine::easing::linear, 3000, [weakHint, weak, this] {
        if (weak.expired() || weakHint.expired()) return;
        dismissScrollHint(false);
    });
}

void SettingsScreen::dismissScrollHint(bool scrollToEnd) {
    if (hintGone_) return;
    hintGone_ = true;
    if (hint_) hint_->removeSelf();
    hint_.reset();
    if (scrollToEnd && page_) page_->scrollTo("bottom", 400);
}

// ------------------------------------------------------------------ switches

void SettingsScreen::flipSetting(const std::string& key) {
    int* field = settingField(key);
    if (!field) return;
    *field = *field == 1 ? 0 : 1;
    if (auto it = switches_.find(key); it != switches_.end()) it->second.set(*field == 1);
    applyEffect(key, *field);
}

void SettingsScreen::applyEffect(const std::string& key, int value) {
    if (key == "sound") {
        if (value == 0) sfx.stopSounds();
    } else if (key == "music") {
        if (value == 0)
            sfx.stopMusic();
        else
            sfx.startMusic();
    } else if (key == "weather") {
        if (value == 0) {
            if (gameStats.raining) weather::settingOff();
            callProtected("removeClouds", [] { traffic().removeClouds(); });
        } else {
            callProtected("addClouds", [] { traffic().addClouds(); });
        }
    }
}

void SettingsScreen::setRadio(const std::vector<std::string>& keys, const std::string& chosen) {
    for (const std::string& k : keys)
        if (auto it = switches_.find(k); it != switches_.end()) it->second.set(k == chosen);
}

void SettingsScreen::chooseDayNight(int value) {
    if (value < 1 || value > 3) return;
    gameStats.chooseDayNight(value);
    setRadio({"dayAndNight", "dayOnly", "nightOnly"}, dayNightKey(value));
}

void SettingsScreen::chooseDetail(int value) {
    if (value < 0 || value > 2) return;
    double rowY = 0;
    if (auto it = switches_.find(detailKey(value)); it != switches_.end() && it->second.group)
        rowY = it->second.group->y();
    if (value == 0 && gameStats.detail != 0 && !warningShown_) showDetailWarning(rowY);
    gameStats.chooseDetail(value);
    disableAllAnimations();
    enableAllAnimations();
    setRadio({"maximum", "minimum", "off"}, detailKey(value));
}

void SettingsScreen::showDetailWarning(double y) {
    warningShown_ = true;
    warning_ = engine::display::newGroup(content_);
    warning_->setAlpha(0);
    auto catcher = engine::display::newRect(warning_.get(), (W - 40) / 2, y, 3 * W, 3 * H);
    catcher->setFillColor(0, 0, 0, 0.2f);
    auto box = engine::display::newRoundedRect(warning_.get(), column(3) - 100, y - 100, 400, 160, 10);
    box->setFillColor(0.2f, 0.2f, 0.2f, 1);
    addText(warning_.get(), column(3) - 100, y - 90,
            language.translate("this will disable all the animations in your city"), 15, white, 360);
    auto closeIcon = uiImage(warning_.get(), "close", 40, 40);
    if (closeIcon) closeIcon->setPosition(column(3) + 80, y - 160);
    std::weak_ptr<engine::Group> weak = warning_;
    auto dismiss = [weak] {
        auto w = weak.lock();
        if (!w) return;
        tweenTo(w, {{"alpha", 0}}, 150, engine::easing::linear, 0, [weak] {
            if (auto g = weak.lock()) g->removeSelf();
        });
    };
    onEnded(catcher, dismiss);
    if (closeIcon) onEnded(closeIcon, dismiss);
    tweenTo(warning_, {{"alpha", 1}}, 150, engine::easing::linear, 200);
}

// ------------------------------------------------------------------ sign-in links

void SettingsScreen::toggleGoogleLink() {
    toggleLink("google");
}
void SettingsScreen::toggleAppleLink() {
    toggleLink("apple");
}
void SettingsScreen::toggleFacebookLink() {
    toggleLink("facebook");
}

void SettingsScreen::showLinkState(const std::string& provider, bool on) {
    if (auto it = switches_.find(provider); it != switches_.end()) it->second.set(on);
}

void SettingsScreen::toggleLink(const std::string& provider) {
    if (linkPending_) return;
    SignInWrapper* wrapper = signInWrapper(provider);
    if (!wrapper) return;
    if (wrapper->isLoggedIn()) {
        wrapper->disconnect();
        if (provider == "google")
            gameStats.googlePlaySync();
        else if (provider == "apple")
            gameStats.appleSync();
        else
            gameStats.facebookSync();
        showLinkState(provider, false);
        gameStats.saveData();
        return;
    }
    linkPending_ = true;
    const int attempt = ++linkAttempt_;
    std::weak_ptr<Scene> weak = weak_from_this();
    // A sign-in that never answers would keep every switch inert: after a while it counts as
    // failed, and a late answer still shows on its switch.
    after(signInTimeoutMs, [weak, this, attempt, provider] {
        if (weak.expired() || !linkPending_ || attempt != linkAttempt_) return;
        engine::console::print("sign-in with " + provider + " did not answer");
        linkPending_ = false;
        SignInWrapper* w = signInWrapper(provider);
        showLinkState(provider, w && w->isLoggedIn());
    });
    gameStats.checkAndLoadASavedCity(provider, [weak, this, attempt, provider](bool ok) {
        if (weak.expired()) return;
        if (attempt == linkAttempt_) linkPending_ = false;
        showLinkState(provider, ok);
    });
}

// ------------------------------------------------------------------ rename, language, help

void SettingsScreen::openRename() {
    std::weak_ptr<Scene> weak = weak_from_this();
    textentry::create("city name", "RENAME", gameStats.cityName, [weak, this](const std::string& name) {
        if (!weak.expired()) applyRename(name);
    });
}

void SettingsScreen::applyRename(const std::string& entered) {
    const std::string name = textentry::clean(entered);
    if (name.empty()) return;
    shownName_ = name;
    if (nameText_) nameText_->setText(name);
    if (nameShadow_) nameShadow_->setText(name);
    gameStats.renameCity(name);
}

void SettingsScreen::chooseLanguage(const std::string& code) {
    const auto& list = languageChoices();
    if (std::none_of(list.begin(), list.end(), [&](const LanguageChoice& l) { return code == l.code; }))
        return;
    gameStats.chooseLanguage(code);
    language.setLanguage(code);
    goalRecalculations().recalculateAchievements();
    goalRecalculations().recalculateTutorials();
    createUI();
    if (page_) page_->scrollTo("bottom", 0);
}

void SettingsScreen::openHelpPage(const std::string& path) {
    engine::device::openUrl(websitePage(path));
}

}  // namespace gridmere
