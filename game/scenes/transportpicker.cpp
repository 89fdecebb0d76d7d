/*
 * Builds the picker in one pass: a screen lock, a panel with header and close button, then one
 * card per entry of transportCards in two rows. Everything hangs from a group placed at the screen
 * centre, so positions are offsets from there. The scene ends through handBack, with "addRoad" and
 * a tool id from a card or with "" from the close button. gameStats.firstLoad decides which cards
 * respond and whether a dark veil is laid on top.
 */
#include "scenes/transportpicker.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/cityrecord.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/shaders.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

constexpr double panelW = 900, panelH = 450, cardH = 180;

// A card's label, picture and the invisible rectangle that takes its tap.
void addCard(engine::Group* group, const TransportCard& card, double x, double y, double width,
             bool enabled) {
    // The label, picture and hit rectangle share this group, so their coordinates are relative to
    // the card's centre.
    auto cardGroup = engine::display::newGroup(group);
    cardGroup->setPosition(x, y);
    const ShadowedText label =
        addText(cardGroup.get(), 0, 80, language.translate(card.labelKey), 16, {1, 1, 1, 1}, width + 10);
    const std::string path =
        "images/assets/addroad/" + std::string(card.picture) + (gameStats.isNight ? "night" : "") + ".png";
    auto picture = engine::display::newImage(cardGroup.get(), path, 0, -10);
    // A picture that could not be created is skipped; the card keeps its label and still takes
    // taps.
    if (picture) {
        picture->setScale(0.6, 0.6 * yScaleOffset);
        picture->component<TransportCardPicture>().path = path;
    }
    auto hit = engine::display::newRect(cardGroup.get(), 0, 0, width, cardH);
    hit->setAlpha(0);
    hit->setHitTestable(true);
    hit->component<TransportCardHit>().toolId = card.toolId;
    // A disabled card is dimmed and returns before the tap listener is added. Its hit rectangle
    // still carries the tool id.
    if (!enabled) {
        if (picture) {
            picture->setFillEffect(shaders::grayscale);
            picture->setAlpha(0.5);
        }
        for (auto* t : {label.text.get(), label.shadow.get()})
            if (t) t->setAlpha(0.5);
        return;
    }
    // The listener captures its own string, so it does not depend on the card reference after
    // addCard returns.
    const std::string toolId(card.toolId);
    hit->addTapListener([toolId](engine::TouchEvent&) {
        handBack("addRoad", toolId);
        return true;
    });
}

// The tutorial's veil: black over the screen but for a clear window at 20 % of the width and 28 %
// of the height, narrowing over 250 ms onto the road cards. It takes no touches.
void addVeil(engine::Group* group) {
    auto veil = engine::display::newGroup(group);
    // The group's origin is the screen centre.
    const double left = -1.5 * W, top = -1.5 * H, right = 1.5 * W, bottom = 1.5 * H;
    // The window's centre is converted from screen to group coordinates. With W = 1000, H = 600
    // and the centre at (500, 300) it is (-300, -132), and r is 0.3 of half the diagonal, about
    // 175.
    const double cx = 0.2 * W - centreX, cy = 0.28 * H - centreY;
    const double r = 0.3 * std::hypot(W, H) / 2;
    // Four boxes frame a square window of side 2r: full-width ones above and below, and two
    // between them at the sides. They share edges without overlapping, so the 0.7 black is nowhere
    // doubled.
    const double boxes[4][4] = {{left, top, right, cy - r},
                                {left, cy + r, right, bottom},
                                {left, cy - r, cx - r, cy + r},
                                {cx + r, cy - r, right, cy + r}};
    for (const auto& b : boxes) {
        auto rect = engine::display::newRect(veil.get(), (b[0] + b[2]) / 2, (b[1] + b[3]) / 2, b[2] - b[0],
                                             b[3] - b[1]);
        rect->setFillColor(0, 0, 0, 0.7f);
    }
    // The whole veil fades in as one group; the window has its final size from the start.
    veil->setAlpha(0);
    engine::TweenParams p;
    p.values = {{"alpha", 1}};
    p.time = 250;
    engine::runtime().transitions().to(veil, std::move(p));
}

}  // namespace

// Compares the picture because it is unique to each card, while "road" is the label of two. Any
// nonzero firstLoad restricts the cards, but the veil needs exactly 1.
bool transportCardEnabled(const TransportCard& card, int firstLoad) {
    return firstLoad == 0 || card.picture == "road" || card.picture == "dirtroad";
}

void TransportPicker::createScene(const SceneEvent&) {
    sceneManager.activeScene = "addRoad";
    auto group = engine::display::newGroup(view.get());
    group->setPosition(originX + centreX, originY + centreY);
    createScreenLock(group.get(), 0.5);
    addPanel(group.get(), panelW, panelH, 0, 0, 2);
    auto header = addPanel(group.get(), panelW, 50, 0, -200, 0);
    if (header) header->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
    addText(group.get(), 0, -200, language.translate("transport"), 24,
            {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
             static_cast<float>(textColour.b), 1});
    auto close = uiImage(group.get(), "close", 45, 45);
    if (close) {
        close->setPosition(425, -200);
        close->setHitTestable(true);
        // The listener's id is known only after addTouchListener returns, so the closure reads it
        // through a shared pointer. The button is held weakly, or it would keep itself alive
        // through its own listener.
        auto id = std::make_shared<engine::ListenerId>();
        std::weak_ptr<engine::DisplayObject> weak = close;
        *id = close->addTouchListener([id, weak](engine::TouchEvent& e) {
            if (e.phase != engine::TouchEvent::Phase::Ended) return true;
            // One touch closes once.
            if (auto c = weak.lock()) c->removeTouchListener(*id);
            handBack("");
            return true;
        });
    }
    const int firstLoad = gameStats.firstLoad;
    for (std::size_t i = 0; i < transportCards.size(); ++i) {
        const TransportCard& card = transportCards[i];
        const bool firstRow = static_cast<int>(i) < transportCardsInFirstRow;
        const double width = firstRow ? 180 : 147;
        // The first row has centres -360 to 360 in steps of 180 and fills the panel from -450 to
        // 450. The second starts at -450 + 73.5 + 10 = -366.5 and ends at 368.5, its last card
        // reaching 442.
        const double x =
            firstRow ? -360 + 180 * static_cast<double>(i)
                     : -450 + 147 / 2.0 + 10 + 147 * static_cast<double>(i - transportCardsInFirstRow);
        addCard(group.get(), card, x, firstRow ? -100 : 100, width, transportCardEnabled(card, firstLoad));
    }
    // Added last so that it lies over the finished cards.
    if (firstLoad == 1) addVeil(group.get());
}

}  // namespace gridmere
