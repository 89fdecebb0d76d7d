/*
 * Shows a dialog that asks the player to rate the game and reports the answer once through a
 * callback. show builds the panel on a modal layer and keeps it in gPrompt; both buttons end in
 * choose, which takes the prompt down, opens the store address for Rated and then calls onClose.
 * choose can also be called directly, without a touch.
 */
#include "engine/reviewprompt.hpp"

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "overlaycard.hpp"

namespace engine::reviewprompt {
namespace {
struct Prompt {
    GroupPtr layer;
    std::string address;
    std::function<void(Outcome)> onClose;
};
std::unique_ptr<Prompt> gPrompt;
int gShown = 0;
}  // namespace

bool show(std::string storeAddress, std::function<void(Outcome)> onClose) {
    // A request made while a prompt is up is dropped, and its onClose is not called.
    if (isShowing()) return false;
    ++gShown;
    gPrompt = std::make_unique<Prompt>();
    gPrompt->address = std::move(storeAddress);
    gPrompt->onClose = std::move(onClose);
    gPrompt->layer = services::newModalLayer(0.4);
    services::ScreenArea a = services::visibleArea();
    double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
    Group* g = gPrompt->layer.get();
    auto panel = display::newRoundedRect(g, cx, cy, 380, 200, 14);
    panel->setFillColor(0.96f, 0.96f, 0.96f, 1);
    auto title = display::newText(g, "Enjoying the game?", cx, cy - 60, "", 24);
    title->setFillColor(0.1f, 0.1f, 0.1f, 1);
    auto text = display::newText(g, "Tap Rate to leave a review in the store.", cx, cy - 20, "", 16);
    text->setFillColor(0.3f, 0.3f, 0.3f, 1);
    services::newTextButton(g, "Not now", cx - 90, cy + 50, 150, 46, [] { choose(Outcome::NotNow); });
    services::newTextButton(g, "Rate", cx + 90, cy + 50, 150, 46, [] { choose(Outcome::Rated); });
    console::print("Review prompt shown");
    return true;
}

bool isShowing() {
    // A layer that was removed from elsewhere no longer counts as showing.
    return gPrompt && gPrompt->layer && !gPrompt->layer->isRemoved();
}

void choose(Outcome outcome) {
    if (!gPrompt) return;
    // Emptying gPrompt first makes a repeated choose a no-op and lets onClose call show again at
    // once.
    std::unique_ptr<Prompt> p = std::move(gPrompt);
    if (p->layer) p->layer->removeSelf();
    if (outcome == Outcome::Rated && !p->address.empty()) device::openUrl(p->address);
    if (p->onClose) p->onClose(outcome);
}

int timesShown() {
    return gShown;
}

}  // namespace engine::reviewprompt
