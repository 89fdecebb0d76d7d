// The INFO page of the city information screen (progress, GDP, renaming, the rating word) and
// its MORE GAMES page (the maker's other games).
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "scenes/cityinfo/cityinfo.hpp"
#include "scenes/visiting/cityrow.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"

namespace gridmere {

namespace {

constexpr double designW = 960;

// Accent leaves the switch for the final return, so a value outside the enum gets the accent
// colour too.
engine::Color colourOf(RatingColour c) {
    switch (c) {
        case RatingColour::Green:
            return {0, 1, 0, 1};
        case RatingColour::White:
            return {1, 1, 1, 1};
        case RatingColour::Accent:
            break;
    }
    return accentColour();
}

}  // namespace

// Adds up an hourly income over the 200 by 200 map, whose coordinates start at 1, then scales it
// to a year. An hourly 840 gives 840 x 24 x 365 = 7,358,400.
CityGdp computeCityGdp() {
    double perHour = 0;
    const double multiplier = gameStats.incomeMulitplier;
    for (int x = 1; x <= 200; ++x) {
        for (int y = 1; y <= 200; ++y) {
            const MapTile* t = buildings.at(x, y);
            // The test for a positive timeToYield also guards the divisions below.
            if (!t || t->type.empty() || !t->canYield || !(t->timeToYield > 0)) continue;
            // A tile that yields gold is counted by its gold alone, at 100,000 money each and
            // without the income multiplier. For money, each upgrade adds a fifth of the base
            // yield: yield 100, upgrade 2 and 600 seconds give 140 / 600 x 3600 = 840 an hour
            // before the multiplier.
            if (t->yieldGold > 0)
                perHour += t->yieldGold / t->timeToYield * 3600 * 100000;
            else if (t->yield > 0)
                perHour += (t->yield + t->upgrade * 0.2 * t->yield) / t->timeToYield * 3600 * multiplier;
        }
    }
    const std::pair<double, double> sales[] = {{gameStats.powerSelling, sellPrice.power},
                                               {gameStats.waterSelling, sellPrice.water},
                                               {gameStats.trashSelling, sellPrice.trash},
                                               {gameStats.foodSelling, sellPrice.food}};
    // Each amount counts as sold 12 times an hour, so 10 units at a price of 5 add 600. Amounts of
    // zero or less add nothing.
    for (const auto& [amount, price] : sales)
        if (amount > 0) perHour += amount * price * 12;
    CityGdp out;
    out.gdp = perHour * 24 * 365;
    const double people = gameStats.residential + gameStats.commercial + gameStats.industrial;
    // A city without residents and jobs would otherwise divide by zero.
    out.perCapita = people > 0 ? std::floor(out.gdp / people) : 0;
    return out;
}

// Word and colour have separate limits, tested from the highest down. Exactly 1 is green yet reads
// "average", since "above average" needs more than 1; 0.8 reads "below average" in the accent
// colour.
RatingWord ratingWordFor(double h) {
    const RatingColour colour = h >= 1     ? RatingColour::Green
                                : h >= 0.9 ? RatingColour::White
                                           : RatingColour::Accent;
    const char* key = h >= 1.35   ? "masterful"
                      : h >= 1.25 ? "brilliant"
                      : h >= 1.15 ? "very good"
                      : h >= 1.05 ? "good"
                      : h > 1     ? "above average"
                      : h >= 0.9  ? "average"
                      : h >= 0.75 ? "below average"
                                  : "needs improvement";
    return {key, colour};
}

std::string gameCaption(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '2' ? std::string("II") : std::string(1, c);
    return out;
}

std::string gameStoreLink(const GameListEntry& e) {
    // Google's link is the fallback for any platform that is neither iOS nor Amazon.
    const std::string& link = isIOS ? e.ios : isAmazon ? e.amazon : e.google;
    return isOpenableLink(link) ? link : std::string();
}

std::string CityInfo::infoValue(const std::string& labelKey) const {
    const auto it = infoValues_.find(labelKey);
    return it == infoValues_.end() || !it->second ? std::string() : it->second->text();
}

// Collects the rows first and then draws them in one loop. A row's label is at once its
// translation key, the name of its value text and its key in infoValues_, so changing one also
// affects the button choice below, renameCity and infoValue.
void CityInfo::buildInfoPage() {
    engine::Group* page = pageGroup(Info).get();
    const GameStats& g = gameStats;
    const CityGdp gdp = computeCityGdp();
    const RatingWord word = ratingWordFor(g.rt_Happiness);
    const auto days = g.daysPlayed == 1 ? "1 " + language.translate("day")
                                        : language.translate("<> days", comma_value(g.daysPlayed));
    struct Row {
        const char* label;
        std::string value;
        engine::Color colour{1, 1, 1, 1};
    };
    std::vector<Row> rows = {
        {"level", std::to_string(g.level)},
        {"city net worth", "$" + comma_value(g.netWorth)},
        {"GDP", "$" + comma_value(gdp.gdp) + " / $" + comma_value(gdp.perCapita) + " " +
                    language.translate("per capita")},
        {"city name", g.cityName},
        {"current XP", comma_value(g.xp)},
    };
    // The entry at the current level is taken as the total XP the next level needs: 5,000 there
    // and 4,200 earned shows 800. The row is left out when the level has no entry or has reached
    // 1000.
    if (g.level < 1000 && g.level >= 0 && static_cast<std::size_t>(g.level) < xp_Levels.size())
        rows.push_back(
            {"XP to next level", comma_value(xp_Levels[static_cast<std::size_t>(g.level)] - g.xp)});
    rows.push_back({"your game rating", language.translate(word.key), colourOf(word.colour)});
    rows.push_back({"network status", language.translate(_gameOnline ? "online" : "offline"),
                    _gameOnline ? engine::Color{0, 1, 0, 1} : colourOf(RatingColour::Accent)});
    rows.push_back({"version", _buildNumber + "  (" + _buildCode + ")"});
    rows.push_back({"game id", _deviceID, colourOf(RatingColour::Accent)});
    rows.push_back({"time in game", getTimePlayed(g.timePlayed)});
    rows.push_back({"days played", days});

    // With H at 540 the rows start at 132 and step by 34, so the last of twelve stands at 506,
    // still on screen.
    double y = 132 * H / 540;
    for (const Row& r : rows) {
        addText(page, 60, y, language.translate(r.label), 18, {0.8f, 0.8f, 0.8f, 1}, 300, "left");
        if (auto v = addText(page, 380, y, r.value, 18, r.colour, 400, "left")) {
            v.text->setName(r.label);
            infoValues_[r.label] = v.text;
        }
        const std::string label = r.label;
        if (label == "city name" || label == "network status") {
            ButtonOptions b;
            b.group = page;
            b.x = 820;
            b.y = y;
            b.width = label == "city name" ? 140 : 200;
            b.height = 30;
            b.size = 14;
            b.text = language.translate(label == "city name" ? "rename" : "contact support");
            if (label == "city name")
                b.onEvent = [this](const ButtonEvent& e) {
                    if (e.phase == "release") renameCity();
                };
            else
                b.onEvent = [](const ButtonEvent& e) {
                    if (e.phase == "release") contactSupport(true);
                };
            if (auto button = newButton(b))
                button->setName(label == "city name" ? "rename" : "contactSupport");
        }
        y += 34 * H / 540;
    }
}

// An empty name changes nothing. The dialog's callback holds the scene weakly: the shown value is
// updated if the overlay still exists, and the city is renamed either way.
void CityInfo::renameCity() {
    std::weak_ptr<Scene> weak = weak_from_this();
    rename_ = textentry::create("city name", "RENAME", gameStats.cityName, [weak](const std::string& name) {
        if (name.empty()) return;
        if (auto s = std::dynamic_pointer_cast<CityInfo>(weak.lock()))
            if (auto shown = s->infoValues_["city name"]) shown->setText(name);
        gameStats.renameCity(name);
    });
}

// ------------------------------------------------------------------ more games

void CityInfo::buildMoreGames(const std::optional<std::vector<GameListEntry>>& entries) {
    if (!entries || sceneManager.activeScene != "cityInfo" || closed_ || !gamesView_) return;
    // A panel reaches 161.5 px above its origin but 201.5 below it, because the 40 px caption bar
    // hangs under the picture. Raising the origin by 20 centres the whole panel in the view.
    const double middle = gamesView_->viewHeight() / 2 - 20;
    // x is the centre of a 600 px panel, so the first covers 20 to 620. Steps of 700 leave 100 px
    // between neighbours.
    double x = 320;
    for (const GameListEntry& entry : *entries) {
        auto panel = engine::display::newGroup(nullptr);
        gamesView_->insert(panel);
        panel->setPosition(x, middle);
        panel->setName("game");
        gamePanels_.push_back(panel);

        // The spinner stands in until the picture is added to the same panel; when no file arrives
        // it stays and keeps turning.
        if (auto spinner = uiImage(panel.get(), "loading", std::nullopt, std::nullopt)) {
            spinner->setScale(0.5, 0.5);
            spinner->setName("loading");
            engine::TweenParams spin;
            spin.values = {{"rotation", 360.0}};
            spin.time = 1500;
            spin.iterations = -1;
            engine::runtime().transitions().to(spinner, std::move(spin));
        }
        auto bar = engine::display::newRect(panel.get(), 0, 323 / 2.0 + 20, 600, 40);
        bar->setFillColor(0.2f, 0.2f, 0.2f, 1);
        if (auto caption =
                addText(panel.get(), 0, 323 / 2.0 + 20, gameCaption(entry.name), 18, {1, 1, 1, 1}, 350))
            caption.text->setName("caption");

        // The download can finish after the panel has been taken away, so the callback holds it
        // weakly and also checks isRemoved before adding to it.
        std::weak_ptr<engine::Group> weakPanel = panel;
        downloadGamePicture(entry, [weakPanel](const std::optional<std::filesystem::path>& file) {
            if (!file) return;
            callProtected("game picture", [&] {
                auto p = weakPanel.lock();
                if (!p || p->isRemoved()) return;
                if (auto picture = engine::display::newImageRect(p.get(), file->string(), 600, 323))
                    picture->setName("picture");
            });
        });

        const std::string link = gameStoreLink(entry);
        // A panel without an openable link gets no touch listener. The link is captured by value
        // because the entries need not outlive this call.
        if (!link.empty()) {
            panel->setHitTestable(true);
            panel->addTouchListener([link](engine::TouchEvent& e) {
                if (e.phase == engine::TouchEvent::Phase::Ended) engine::device::openUrl(link);
                return true;
            });
        }
        x += 700;
    }
    // x has already moved one step past the last panel, so x - 700 is that panel's centre, 300
    // more its right edge and 20 the margin. The tiny spacer marks that end of the content.
    if (auto spacer = uiImage(nullptr, "tmp", 1, 1)) {
        gamesView_->insert(spacer);
        spacer->setPosition(x - 700 + 300 + 20, middle);
    }
    // Two panels leave x at 1720 and give a width of 1360. With one or none the sum falls below
    // 960, and the screen width is used instead.
    gamesView_->setScrollWidth(std::max(x - 700 + 320 + 20, designW));
}

}  // namespace gridmere
