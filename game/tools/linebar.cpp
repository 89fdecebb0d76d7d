/*
 * Builds the controls of the line tools: yes and no on the action bar and, in a texture mode, a
 * scrolling strip of ground textures with a block-mode toggle. addRoadTrainRailwayOverlay puts the
 * bar together; later taps come in through selectTexture and toggleBlockMode, which find the
 * underline and the toggle again through weak pointers in one shared LineBar record. A change of
 * texture or block mode also empties the grid anchor (lastGridX, lastGridY). The button, band and
 * toggle builders are public, so that other tool bars can use them.
 */
#include "tools/linebar.hpp"

#include <algorithm>

#include "drawing/levelfunctions_draw.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "engine/easing.hpp"
#include "engine/widgets.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "tools/toolaction.hpp"
#include "utils/sheeticon.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

// Centre of the first button and the distance between centres, in the strip's content coordinates:
// index 2 stands at 55 + 2 * 90 = 235.
constexpr double kFirstButton = 55, kButtonStep = 90;

// The pointers are weak so that the record does not keep a removed bar alive; the helpers lock
// them and do nothing when the widget is gone.
struct LineBar {
    std::weak_ptr<engine::widgets::ScrollView> strip;
    std::weak_ptr<engine::DisplayObject> underline;
    std::weak_ptr<engine::Group> toggle;
};
LineBar& lineBar() {
    return gamePart<LineBar>();
}

engine::Group* barGroup() {
    return dynamic_cast<engine::Group*>(levelState.actionBar.get());
}

// The place comes from the texture's index in the strip, not from its number: texture 18 has index
// 3 and so x = 55 + 270 = 325. A texture outside the strip leaves the underline where it was.
void placeUnderline(int texture) {
    auto line = lineBar().underline.lock();
    if (!line) return;
    const auto it = std::find(textureStripOrder.begin(), textureStripOrder.end(), texture);
    if (it == textureStripOrder.end()) return;
    const double x = kFirstButton + kButtonStep * static_cast<double>(it - textureStripOrder.begin());
    line->setPosition(x, 56);
}

// Reads the mode from gameStats, so a flip has to come before the call. The group is emptied
// first, or the new icon would join the old one.
void setToggleIcon() {
    auto toggle = lineBar().toggle.lock();
    if (!toggle) return;
    cleanGroup(toggle.get());
    const int frame = gameStats.texturingMode == 1 ? 36 : 17;
    addSheetIcon(toggle.get(), frame);
    setSheetIconFrame(*toggle, frame);
}

// Content positions run from 0 at the start to negative values at the end. The time is a tenth of
// the distance, held between 400 and 4000 ms: 2740 units would give 274 ms and so take 400.
void scrollStripTo(bool toEnd) {
    auto strip = lineBar().strip.lock();
    if (!strip || strip->scrollWidth() <= W) return;
    const double target = toEnd ? -(strip->scrollWidth() - strip->viewWidth()) : 0;
    const double ms = std::clamp(std::abs(target - strip->contentPosition().x) / 10, 400.0, 4000.0);
    strip->scrollToPosition(target, 0, ms, {}, engine::easing::inOutSine);
}

void addArrow(engine::Group* parent, double x, double y, bool right) {
    engine::GroupPtr arrow = engine::display::newGroup(parent);
    arrow->setPosition(x, y);
    // The invisible rectangle takes the touches, giving the small triangle a target of 40 by 60.
    auto hit = engine::display::newRect(arrow.get(), 0, 0, 40, 60);
    hit->setVisible(false);
    hit->setHitTestable(true);
    // The sign mirrors the points in x: the tip lies at 7 for the right arrow and at -7 for the
    // left one.
    const double s = right ? 1 : -1;
    auto tri = engine::display::newPolygon(arrow.get(), 0, 0, {{-5 * s, -8}, {7 * s, 0}, {-5 * s, 8}});
    tri->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                      static_cast<float>(textColour.b), 1);
    tri->setStrokeColor(1, 1, 1, 1);
    tri->setStrokeWidth(1);
    arrow->addTouchListener([right](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) scrollStripTo(right);
        return true;
    });
}

void addTextureStrip(engine::Group* bar) {
    const ToolStrip band = addToolStrip(bar, true);
    const engine::GroupPtr& group = band.group;
    const auto& strip = band.strip;
    lineBar().strip = strip;
    double x = kFirstButton;
    for (int texture : textureStripOrder) {
        engine::GroupPtr button = engine::display::newGroup(nullptr);
        if (auto quad = drawGroundPolygon(button.get(), "texture" + std::to_string(texture))) {
            quad->setScale(1.4, 1.4 * yScaleOffset);
        }
        // Touches land on this rectangle, so a button whose ground picture could not be drawn
        // still works.
        auto hit = engine::display::newRect(button.get(), 0, 0, 80, 50);
        hit->setVisible(false);
        hit->setHitTestable(true);
        button->setPosition(x, 30);
        // The strip holds the button and the button holds its listener; a strong pointer here
        // would close a cycle and keep the strip alive.
        std::weak_ptr<engine::widgets::ScrollView> weakStrip = strip;
        button->addTouchListener([texture, weakStrip](engine::TouchEvent& e) {
            // The button consumes its touches, so a drag that begins on it must be handed to the
            // scroll view, or the strip could not be scrolled from there.
            if (e.phase == engine::TouchEvent::Phase::Moved)
                if (auto s = weakStrip.lock()) s->takeFocus(e);
            if (e.phase == engine::TouchEvent::Phase::Ended) selectTexture(texture);
            return true;
        });
        strip->insert(button);
        x += kButtonStep;
    }
    // An invisible pixel that widens the scrollable content past the last button. With 39 buttons
    // the last centre is 3475 and its edge 3515; x has reached 3565, which puts the pixel at 3540.
    auto spacer = engine::display::newRect(nullptr, x - kButtonStep / 2 + 20, 30, 1, 1);
    spacer->setVisible(false);
    strip->insert(spacer);
    auto underline = engine::display::newRect(nullptr, 0, 56, 80, 4);
    underline->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                            static_cast<float>(textColour.b), 1);
    strip->insert(underline);
    lineBar().underline = underline;

    if (gameStats.lastTextureSelected.empty()) gameStats.lastTextureSelected = "texture0";
    setUiMode(gameStats.lastTextureSelected);
    // Skips the seven letters of "texture": "texture18" gives 18.
    const int selected = std::atoi(uiMode.substr(7).c_str());
    placeUnderline(selected);
    const auto it = std::find(textureStripOrder.begin(), textureStripOrder.end(), selected);
    // A number not found in the strip counts as the place after the last button, so the strip then
    // opens at its end.
    const double at = kFirstButton + kButtonStep * static_cast<double>(it - textureStripOrder.begin());
    if (at > strip->viewWidth()) {
        const double end = std::max(0.0, strip->scrollWidth() - strip->viewWidth());
        // Brings a button beyond the right edge near the left end of the view, but scrolls no
        // further than the end of the content.
        strip->setContentPosition(-std::min(at - 0.7 * tileW, end), 0);
    }
    addArrow(group.get(), -(W - 100) / 2 - 20, 0, false);
    addArrow(group.get(), (W - 100) / 2 + 20, 0, true);
}

}  // namespace

// 415 on a screen 960 wide, moving right by half of any extra width: 515 at 1160.
double noButtonX() {
    return 415 + (W - 960) / 2;
}

engine::GroupPtr addIconButton(engine::Group* parent, int frame, double x, double y,
                               std::function<void()> onTap) {
    engine::GroupPtr button = engine::display::newGroup(parent);
    button->setPosition(x, y);
    addSheetIcon(button.get(), frame);
    button->addTouchListener([onTap = std::move(onTap)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) onTap();
        return true;
    });
    return button;
}

ToolStrip addToolStrip(engine::Group* bar, bool scrolls) {
    engine::GroupPtr group = engine::display::newGroup(bar);
    // The bar's origin is at the bottom of the screen, so -H + 37 puts the centre of the 74 high
    // band 37 below the top.
    group->setPosition(0, -H + 37);
    auto band = engine::display::newRect(group.get(), 0, 0, W - 80, 74);
    band->setFillColor(0, 0, 0, 0.6f);
    for (double side : {-1.0, 1.0}) {
        // A fade is 60 wide and centred 30 beyond the band's end, so it starts exactly where the
        // band stops.
        auto fade = engine::display::newRect(group.get(), side * ((W - 80) / 2 + 30), 0, 60, 74);
        fade->setGradient(engine::Gradient{
            {0, 0, 0, 0.6f},
            {0, 0, 0, 0},
            side < 0 ? engine::Gradient::Direction::Left : engine::Gradient::Direction::Right});
    }
    engine::widgets::ScrollViewOptions o;
    o.x = 0;
    o.y = 0;
    o.width = W - 100;
    o.height = 60;
    o.horizontalScrollDisabled = !scrolls;
    o.verticalScrollDisabled = true;
    o.hideBackground = true;
    o.hideScrollBar = true;
    return {group, engine::widgets::newScrollView(group.get(), o)};
}

engine::GroupPtr addBlockModeToggle(engine::Group* bar, double x, double y) {
    engine::GroupPtr toggle = addIconButton(bar, 17, x, y, [] { toggleBlockMode(); });
    // Recorded before setToggleIcon, which finds the toggle through the record and replaces icon
    // 17 if block mode is already on.
    lineBar().toggle = toggle;
    setToggleIcon();
    return toggle;
}

void selectTexture(int texture) {
    setUiMode("texture" + std::to_string(texture));
    // Copied from uiMode, so the mode has to be set first; the next texture bar opens on this
    // value.
    gameStats.lastTextureSelected = uiMode;
    placeUnderline(texture);
    lastGridX.reset();
    lastGridY.reset();
}

void toggleBlockMode() {
    gameStats.toggleTexturingMode();
    setToggleIcon();
    lastGridX.reset();
    lastGridY.reset();
}

void addRoadTrainRailwayOverlay() {
    engine::Group* bar = barGroup();
    // Forgets the widgets of an earlier bar, so that a bar without a strip cannot reach them.
    lineBar() = {};
    const bool texture = uiMode.starts_with("texture");
    if (bar) {
        callProtected("addRoadTrainRailwayOverlay", [&] {
            const double y = -31;
            if (texture) {
                addTextureStrip(bar);
                addBlockModeToggle(bar, noButtonX() - 2 * (iconSize + 5), y);
            }
            yesButton = addIconButton(bar, 1, noButtonX() - (iconSize + 5), y, [] { confirmAction(false); });
            noButton = addIconButton(bar, 2, noButtonX(), y, [] { cancelAction(false); });
        });
    } else if (texture) {
        // Without a bar to fill, the texture mode must still resolve to the texture last chosen.
        if (gameStats.lastTextureSelected.empty()) gameStats.lastTextureSelected = "texture0";
        setUiMode(gameStats.lastTextureSelected);
    }
    if (texture)
        setBuildingTransparency(0.5, true);
    else
        setBuildingTransparency(0.5);
    lastGridX.reset();
    lastGridY.reset();
}

}  // namespace gridmere
