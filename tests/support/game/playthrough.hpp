#pragma once
// Playing the headless game as a player does while it talks to a server: run on until something
// holds, tap a display object where the player sees it, and like and rate a visited city.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "support/game/tapcentre.hpp"

namespace testsupport {

// Plays on, 33 ms of game time a step with a short real pause so that answers from the network
// come in, until `done` holds or `limit` of real time has passed; whether it holds.
inline bool playUntil(const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine::runtime().advance(33);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A tap at the middle of the object, then 100 ms of play.
inline void tapOn(const engine::DisplayPtr& o) {
    ASSERT_TRUE(o);
    tapCentre(*o);
}

// On the bar of the visited city: the like, then `stars` on the panel the like opens, and the
// second in which the panel goes.
inline void likeAndRateVisitedCity(int stars) {
    const gridmere::VisitBarState* bar = gridmere::visitBar();
    ASSERT_TRUE(bar);
    tapOn(bar->likeButton);
    ASSERT_TRUE(bar->ratingPanel);
    engine::DisplayPtr star;
    for (std::size_t i = 0; i < bar->ratingPanel->numChildren(); ++i)
        if (const auto* s = bar->ratingPanel->child(i)->findComponent<gridmere::RatingStar>();
            s && s->star == stars)
            star = bar->ratingPanel->child(i);
    tapOn(star);
    engine::runtime().advance(1000);
}

}  // namespace testsupport
