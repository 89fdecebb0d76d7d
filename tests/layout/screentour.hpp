#pragma once
// A tour of the game's screens: the headless game started at a window size, each screen opened in
// turn as the player opens it (HUD buttons, menu items, tabs, keys), looked at by the layout check
// and closed again. The tour keeps the list of screens it saw and the faults it found; with a
// picture folder it also draws each screen on an offscreen GL window and writes a PNG of it, and a
// contact sheet of all of them at the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "layout/layoutcheck.hpp"
#include "support/game/scenariogame.hpp"

namespace layouttour {

struct ScreenFault {
    std::string screen;
    layoutcheck::Fault fault;
};

class Tour {
  public:
    Tour(std::string sizeName, int width, int height, std::string language);
    ~Tour();

    const std::string& sizeName() const { return size_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& language() const { return language_; }

    // Where each screen's picture goes ("" : none are drawn). Set before the game starts.
    void drawInto(std::string folder);
    // The offscreen window (pictures only), opened before the game starts.
    bool openWindow();

    // Opens every screen in turn, then writes the contact sheet when pictures are drawn.
    void visitAll();
    // Every step of the first-run tutorial in turn (the game started with it).
    void visitTutorial();
    void finish();

    // Looks at the screen whose front-most part is `front`: everything drawn after it on the stage
    // counts as above it. Records the screen as visited, its faults, and its picture.
    void look(const std::string& screen, const engine::DisplayObject& front);
    // A fault the tour found itself on a screen (what the look cannot see from the tree alone).
    void fault(const std::string& screen, layoutcheck::Fault f) { faults_.push_back({screen, std::move(f)}); }
    // A screen that could not be opened.
    void miss(const std::string& screen) { missed_.push_back(screen); }

    const std::vector<std::string>& visited() const { return visited_; }
    const std::vector<std::string>& missed() const { return missed_; }
    const std::vector<ScreenFault>& faults() const { return faults_; }

  private:
    struct Pictures;
    std::string size_, language_;
    int width_, height_;
    std::vector<std::string> visited_, missed_;
    std::vector<ScreenFault> faults_;
    std::unique_ptr<Pictures> pictures_;
};

// The fixture: a fresh documents folder, the game reset, then started at the tour's window size in
// its language, with the real fonts.
class TourGame : public testsupport::ScenarioGame {
  protected:
    explicit TourGame(std::string documents) : ScenarioGame(std::move(documents), "layout-city", 47) {}
    // Starts the game at the tour's size (looking at the loading screen on the way); with
    // `withTutorial` a new player's first run.
    void startTour(Tour& tour, bool withTutorial = false);
    void TearDown() override;
};

}  // namespace layouttour
