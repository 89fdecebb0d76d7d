/*
 * Works out the figures for the inspector's two pop-ups and draws them. The calculating functions
 * return plain rows and values, and the show functions turn those into labels and pictures inside
 * a group made by openPopup. That group holds a screen lock with the content above it, and closing
 * goes through fadeOut whether the touch ends on the lock or on a table row. Callbacks hold the
 * group weakly, since they may run after it has gone.
 */
#include "scenes/inspector/figurepopups.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/widgets.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/popup.hpp"
#include "utils/shaders.hpp"
#include "utils/touchmarks.hpp"

namespace gridmere {

namespace {

const engine::Color white{1, 1, 1, 1};
const engine::Color green{0.2f, 0.8f, 0.2f, 1};
const engine::Color red{0.8f, 0.2f, 0.2f, 1};
const engine::Color darkGrey{0.3f, 0.3f, 0.3f, 1};
const engine::Color common{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                           static_cast<float>(textColour.b), 1};

std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& s, double x, double y,
                                    double size, const engine::Color& colour,
                                    engine::TextAlign align = engine::TextAlign::Left) {
    auto t = engine::display::newText(parent, s, x, y, textFont, size, 0, align);
    t->setFillColor(colour);
    // The anchor follows the alignment, so x is the left edge, the right edge or the centre of the
    // text, and y is its middle.
    t->setAnchor(align == engine::TextAlign::Left ? 0 : align == engine::TextAlign::Right ? 1 : 0.5, 0.5);
    return t;
}

// A group that has gone, or that startClosing refuses, is left alone. The end of the fade locks
// the pointer again because the group may be removed during the 150 ms.
void fadeOut(const std::weak_ptr<engine::Group>& weak) {
    auto p = weak.lock();
    if (!p || !startClosing(*p)) return;
    catalogueui::fadeTo(p, 0, 150, [weak] {
        if (auto q = weak.lock()) q->removeSelf();
    });
}

// A pop-up group by the icon, over its own lock: a touch that ends anywhere fades it out over
// 150 ms and then removes it (the lock with it).
engine::GroupPtr openPopup(InspectorHost& host, engine::DisplayObject& icon, double left, double up) {
    engine::Group* layer = host.popupLayer();
    if (!layer) return nullptr;
    engine::GroupPtr g = engine::display::newGroup(layer);
    std::weak_ptr<engine::Group> weak = g;
    // The lock belongs to the group, so a shared pointer in its listener would make a cycle and
    // keep the group alive. Returning true takes the touch in each phase.
    createScreenLock(g.get(), 0.3, [weak](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) fadeOut(weak);
        return true;
    });
    const engine::Bounds b = icon.contentBounds();
    const engine::Point at = layer->contentToLocal((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    // The lock covers the screen from wherever the group stands; the content moves.
    auto content = engine::display::newGroup(g.get());
    content->setName("content");
    // left and up are the icon's place inside the content. Both callers pass the position of their
    // close picture, so it lands on the touched icon: an icon at (900, 60) with left 600 and up 20
    // puts the content at (300, 40).
    content->setPosition(at.x - left, at.y - up);
    return g;
}

// The lock is a child of the group too, so the content is found by its name. The pointer returned
// is owned by the group and must not outlive it.
engine::Group* contentOf(const engine::GroupPtr& g) {
    for (const auto& c : g->children())
        if (c->name() == "content") return static_cast<engine::Group*>(c.get());
    return g.get();
}

// Anything other than "residents" is read as jobs, so a misspelt category gives job figures
// without an error.
double shareFor(const BreakdownRow& r, const std::string& category) {
    return static_cast<double>(category == "residents" ? r.residents : r.jobs);
}

}  // namespace

// Splits the gap between the base figure and the run-time figure into five causes. Without a
// building on (x, y) the rows come back with their names, zero shares and no messages.
std::array<BreakdownRow, 5> breakdownRows(int x, int y, const std::string& category) {
    std::array<BreakdownRow, 5> rows;
    const char* names[5] = {"ecology", "police", "fire", "health", "education"};
    for (int i = 0; i < 5; ++i) rows[static_cast<std::size_t>(i)].name = names[i];
    const MapTile* t = buildings.at(x, y);
    if (!t) return rows;
    const TileDetails& d = t->details();
    // Each upgrade level adds a fifth of the catalogue figure: 100 residents at level 5 give 200.
    // baseResidents and baseJobs in the inspector use the same formula, and the two must agree or
    // the pane and the pop-up will differ.
    const double r = d.residential * (1 + t->upgrade / 5.0);
    const double j = d.jobs * (1 + t->upgrade / 5.0);
    const TileStatsCell* cell = getTileStats(x, y);
    const double coverage[4] = {cell ? cell->police : 0, cell ? cell->fire : 0, cell ? cell->health : 0,
                                cell ? cell->education : 0};
    const std::array<int, 4> counts = getCountOfCityServicesForBuilding(x, y, t->size);
    long long servicesR = 0, servicesJ = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        BreakdownRow& row = rows[s + 1];
        const double c = coverage[s];
        // A service adds at most a tenth of the base, as coverage above 1 is cut to 1. With a base
        // of 200 and coverage 0.5 the share is 10. A building with no residents at run time gets
        // no share.
        if (d.rt_residential > 0 && c > 0) row.residents = std::llround(r * std::min(c, 1.0) * 0.1);
        if (d.rt_jobs > 0 && c > 0) row.jobs = std::llround(j * std::min(c, 1.0) * 0.1);
        servicesR += row.residents;
        servicesJ += row.jobs;
        row.message = counts[s] > 0 && c > 0
                          ? language.translate("buildings providing coverage: <>", counts[s])
                          : language.translate("no coverage");
    }
    BreakdownRow& eco = rows[0];
    // Ecology takes what the services do not explain, so the five shares add up to the whole
    // difference rounded down. With 215 at run time, a base of 200 and 30 from services, ecology
    // is 15 - 30 = -15.
    eco.residents = static_cast<long long>(std::floor(d.rt_residential - r)) - servicesR;
    eco.jobs = static_cast<long long>(std::floor(d.rt_jobs - j)) - servicesJ;
    std::vector<std::string> lines;
    if (cell && cell->ecologyFromBuildingsCount > 0)
        lines.push_back(
            language.translate("buildings boosting ecology: <>", cell->ecologyFromBuildingsCount));
    if (cell && cell->ecologyFromNonBuildingsCount > 0)
        lines.push_back(
            language.translate("other factors boosting ecology: <>", cell->ecologyFromNonBuildingsCount));
    if (cell && cell->pollutionCount > 0)
        lines.push_back(language.translate("buildings reducing ecology: <>", cell->pollutionCount));
    // The line breaks stand between the parts and not after the last, because showBreakdownPopup
    // counts them to choose the row height.
    for (std::size_t i = 0; i < lines.size(); ++i) eco.message += (i ? "\n" : "") + lines[i];

    const double base = category == "residents" ? r : j;
    // Percentages keep the sign of the share, so -15 on a base of 200 gives -8. Rows are rounded
    // one by one and need not add up to the rounded total. A base of 0 gives 0 instead of a
    // division by zero.
    for (BreakdownRow& row : rows)
        row.percent = base > 0 ? std::llround(shareFor(row, category) / base * 100) : 0;
    return rows;
}

std::array<FigureValue, 6> figureValues(const MapTile& t) {
    const TileDetails& d = t.details();
    struct Source {
        const char* name;
        double catalogue, runtime;
    } sources[6] = {
        {"happiness", d.happiness, d.rt_happiness},
        {"power", d.power, d.rt_power},
        {"water", d.water, d.rt_water},
        {"pollution", t.pollution, d.rt_pollution},
        {"trash", d.trash, d.rt_trash},
        {"food", d.food, d.rt_food},
    };
    std::array<FigureValue, 6> out;
    for (std::size_t i = 0; i < 6; ++i) {
        const Source& s = sources[i];
        FigureValue& f = out[i];
        f.name = s.name;
        const bool pollution = i == 3;
        // A zero catalogue value greys the entry whatever the run-time figure is. Pollution is
        // greyed for a zero run-time figure as well.
        if (s.catalogue == 0 || (pollution && s.runtime == 0)) {
            f.greyed = true;
            f.text = "0";
            continue;
        }
        // Pollution changes sign after the rounding, so that causing it reads as a loss: 3.7
        // becomes 3 and is shown as -3, while -2.5 becomes -3 and is shown as +3.
        const double shown = pollution ? -std::floor(s.runtime) : std::floor(s.runtime);
        f.text = comma_value(shown, true);
    }
    return out;
}

void showBreakdownPopup(InspectorHost& host, engine::DisplayObject& icon, const std::string& category) {
    const std::array<BreakdownRow, 5> rows = breakdownRows(host.inspectedX(), host.inspectedY(), category);
    engine::GroupPtr g = openPopup(host, icon, 600, 20);
    if (!g) return;
    engine::Group* content = contentOf(g);
    const double width = 620;
    double tableH = 0;
    std::array<double, 5> heights{};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto breaks = std::count(rows[i].message.begin(), rows[i].message.end(), '\n');
        // The height follows the number of lines in the message: one line takes 40, two take 60
        // and three take 80.
        heights[i] = breaks >= 2 ? 80 : breaks == 1 ? 60 : 40;
        tableH += heights[i];
    }
    tableH -= 1;
    const double panelH = tableH + 40;
    addPanel(content, width, panelH, width / 2, panelH / 2);
    label(content, language.translate(category), 16, 20, 20, common);
    catalogueui::picture(content, "close", width - 20, 20, 40, 40);

    const double t = gameStats.language == "en" ? 15 : 14;
    engine::widgets::TableViewOptions o;
    o.left = 0;
    o.top = 40;
    o.width = width;
    o.height = tableH;
    o.hideBackground = true;
    o.hideScrollBar = false;
    // Rows may be drawn after this function has returned, so the renderer shares ownership of a
    // copy of the data.
    auto data = std::make_shared<std::array<BreakdownRow, 5>>(rows);
    o.onRowRender = [data, category, t, width](engine::widgets::RowEvent& e) {
        // Row indices in the table start at 1 and those of the array at 0.
        const BreakdownRow& r = (*data)[static_cast<std::size_t>(e.row->index - 1)];
        engine::Group* row = e.row->group.get();
        const double mid = e.row->height / 2;
        label(row, language.translate(r.name), 12, mid, t + 2, white);
        const double v = shareFor(r, category);
        // Without a share the message moves left into the empty place of the figure and may wrap
        // at 460 instead of 300.
        double messageX = 150;
        if (v != 0) {
            const bool up = v > 0;
            label(row, (up ? "+ " : "- ") + comma_value(std::fabs(v)), 150, mid, t + 2, up ? green : red);
            label(row, std::to_string(r.percent) + "%", 290, mid, t, white, engine::TextAlign::Right);
            messageX = 310;
        }
        // The message is stored translated, so it must be compared with the translated text. Red
        // is kept for rows that have no share and no coverage.
        const bool noCoverage = r.message == language.translate("no coverage");
        auto m = label(row, r.message, messageX, mid, t, v == 0 && noCoverage ? red : white);
        m->setWrapWidth(width - messageX - 10);
    };
    o.onRowTouch = [g = std::weak_ptr<engine::Group>(g)](engine::widgets::RowEvent& e) {
        if (!e.row->group || e.row->group->children().empty()) return;
        auto bg = e.row->group->children().front();
        if (e.phase == engine::widgets::RowEvent::Phase::Press) {
            bg->setFillColor(0.3f, 0.3f, 0.3f, 1);
            return;
        }
        // Phases other than the press put the row's colour back, so a touch that turns into
        // something else leaves no dark row behind.
        bg->setFillColor(e.row->rowColor);
        // A touch that ends on a row closes the pop-up like one that ends anywhere else.
        if (e.phase == engine::widgets::RowEvent::Phase::Release) fadeOut(g);
    };
    auto table = engine::widgets::newTableView(content, o);
    // Rows must go in by the order of the data, as the renderer finds its entry by the row's
    // index.
    for (std::size_t i = 0; i < 5; ++i) {
        engine::widgets::TableView::RowOptions ro;
        ro.rowHeight = heights[i];
        ro.rowColor = i % 2 == 0 ? engine::Color{0.15f, 0.15f, 0.15f, 1} : engine::Color{0, 0, 0, 1};
        table->insertRow(ro);
    }
}

void showFiguresPopup(InspectorHost& host, engine::DisplayObject& icon) {
    const MapTile* t = host.inspectedTile();
    if (!t) return;
    const std::array<FigureValue, 6> values = figureValues(*t);
    engine::GroupPtr g = openPopup(host, icon, 280, 20);
    if (!g) return;
    engine::Group* content = contentOf(g);
    addPanel(content, 300, 200, 150, 100);
    catalogueui::picture(content, "close", 280, 20, 40, 40);
    // The pictures are numbered 1 to 6 in the order of figureValues, so the two must change
    // together. The first three fill the left column: trash, at index 4, stands in the right one
    // at (170, 100).
    for (std::size_t i = 0; i < 6; ++i) {
        const double x = i < 3 ? 40 : 170;
        const double y = 42 + 58 * static_cast<double>(i % 3);
        auto pic = catalogueui::picture(content, "buildinginfo" + std::to_string(i + 1), x, y, 40, 40);
        if (pic && values[i].greyed) pic->setFillEffect(shaders::colourise);
        label(content, values[i].text, x + 30, y, 17, values[i].greyed ? darkGrey : white);
    }
}

}  // namespace gridmere
