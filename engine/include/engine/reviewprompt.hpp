#pragma once
// The store's in-app review prompt. No store exists in this build: the stand-in shows a small
// dialog ("Enjoying the game?" with "Not now" and "Rate") over everything; "Rate" opens the
// store address given (in the browser, or printed when headless). The outcome goes to a callback.
#include <functional>
#include <string>

namespace engine::reviewprompt {

enum class Outcome { Rated, NotNow };

// Shows the prompt; false (and nothing shown) while one is already showing.
bool show(std::string storeAddress, std::function<void(Outcome)> onClose = {});
bool isShowing();
// What the dialog's buttons do (tests and scripts may call it directly).
void choose(Outcome outcome);
// How many times the prompt has been shown in this run.
int timesShown();

}  // namespace engine::reviewprompt
