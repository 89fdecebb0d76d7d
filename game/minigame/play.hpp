#pragma once
// The mini-game overlay "minigame.play": a 25-second endless run over the paused city. The scene
// keeps the run clock (whole seconds of the device clock, so slow motion and the frame rate do not
// change its pace), the score with its distance points, the level counter and its banners, the
// queued centre banners and the flying texts, the game-over panel with the best score, PLAY
// (a new run) and CLOSE (back to the city with "endMiniGame"), and the jump input from the touch
// area and the keys. The world the run plays in is MiniGameWorld.
//
// The best score lives in gameStats.score; a run that beats it stores it, saves the record at once
// and uploads it (the upload is skipped offline).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"
#include "minigame/world.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "utils/ui.hpp"

namespace gridmere {

// The time display's text: whole minutes, ":" and the seconds in two digits for seconds above 0
// (65 gives "1:05"); "0" for 0 and below.
std::string timeText(int seconds);

class MiniGamePlay final : public Scene {
  public:
    static constexpr int runSeconds = 25;
    static constexpr int firstJumpFrames = 50, laterJumpFrames = 30;

    MiniGamePlay();
    ~MiniGamePlay() override;

    void createScene(const SceneEvent& e) override;
    void enterScene(const SceneEvent& e) override;
    void exitScene(const SceneEvent& e) override;
    void destroyScene(const SceneEvent& e) override;

    // A new run (PLAY's work once the panel is out).
    void restartLevel();
    // Ends the run; a second call in the same run does nothing.
    void lost();
    // A centre banner; while one shows, a text longer than 3 characters tries again 1000 ms later.
    void showBanner(const std::string& text, engine::Color colour);
    // A text flying from content point (x, y) to the score or the time display.
    void flyText(double x, double y, const std::string& text, minigame::FlyingText::Target target);

    // The panel's buttons (their release), and the jump from the touch area and the keys.
    void pressPlay();
    void pressClose();
    void jumpPressed();
    void jumpReleased();

    // State, for tests.
    int runScore() const { return runScore_; }
    void addScore(int points) { runScore_ += points; }
    int countdown() const { return countdown_; }
    int runLevel() const { return runLevel_; }
    bool runLive() const { return runLive_; }
    bool isLost() const { return isLost_; }
    bool bannerShowing() const { return bannerShowing_; }
    bool buttonsEnabled() const { return buttonsEnabled_; }
    int runsStarted() const { return runsStarted_; }
    std::string scoreShown() const;
    std::string timeShown() const;
    std::string gameScoreShown() const;
    std::string bestScoreShown() const;
    minigame::MiniGameWorld& world() { return *world_; }
    engine::Group* hudGroup() const { return hudGroup_.get(); }
    const engine::GroupPtr& gameOverPanel() const { return gameOver_; }
    const UiButtonPtr& playButton() const { return playButton_; }
    const UiButtonPtr& closeButton() const { return closeButton_; }
    const std::shared_ptr<engine::RectShape>& touchArea() const { return touchRect_; }

  private:
    void runStep();
    void tick(std::int64_t second);
    void takeWorldEvents();
    void playSound(const std::string& name);
    void listenForKeys(bool on);
    void listenForFrames(bool on);
    void fadeCover(double to, double ms);
    void buildGameOver();
    // Runs fn after ms while this scene lives; the timer is dropped with the scene.
    void later(double ms, std::function<void(MiniGamePlay&)> fn);

    minigame::ScreenMeasures screen_;
    std::unique_ptr<minigame::MiniGameWorld> world_;
    engine::GroupPtr hudGroup_, above_, gameOver_;
    std::shared_ptr<engine::RectShape> bg_, touchRect_, fade_;
    std::shared_ptr<engine::Text> score_, timeRemaining_, gameScore_, bestScore_;
    UiButtonPtr playButton_, closeButton_;

    int runScore_ = 0;
    bool runLive_ = false;
    int runLevel_ = 1;
    bool bannerShowing_ = false;
    bool buttonsEnabled_ = true;
    int countdown_ = runSeconds;
    std::int64_t lastGameTick_ = 0;
    double lastPlayerX_ = 0;
    bool isLost_ = false;
    int runsStarted_ = 0;
    // A release that comes sooner than a quick tap lasts (a key pressed and released in one frame)
    // is kept until the jump has had that many frames: its first, which stops the fall, and two
    // pushes. Without it such a press would use the jump up and leave the ball on the platform
    // with no jump until it next lands.
    static constexpr int shortestJumpFrames = 3;
    int framesSincePress_ = 0;
    bool releasePending_ = false;

    engine::ListenerId frameListener_ = 0, ballListener_ = 0, keyListener_ = 0;
    SfxAudio::Handle alarmSound_ = 0, pickSound_ = 0, jumpSound_ = 0;
};

}  // namespace gridmere
