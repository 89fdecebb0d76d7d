/*
 * Runs the game at a chosen window size and, for each screen handed to it, gathers layout faults
 * and, when asked, a numbered PNG. `startTour` prepares fonts, pictures, viewport and language,
 * then starts the game and looks at its first screens. Each later `look` compares a front object
 * with what the stage holds above it and with the HUD behind it, then draws the whole stage.
 * `finish` lays the reduced pictures out on one sheet. The picture list is shared by all tours of
 * the process, so numbering runs on from one tour to the next.
 */
#include "layout/screentour.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/capture.hpp"
#include "engine/fonts.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "model/constants.hpp"
#include "text/translate.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"

namespace layouttour {

namespace {

engine::Bounds windowBounds() {
    const engine::Viewport& v = engine::currentViewport();
    return {v.screenOriginX, v.screenOriginY, v.screenOriginX + v.actualWidth,
            v.screenOriginY + v.actualHeight};
}

// The child of the stage that holds `o` (or `o` itself), nullptr when it is not on the stage.
const engine::DisplayObject* onStage(const engine::DisplayObject& o) {
    // Climbs parent by parent to just below the stage. A detached tree ends at a root without a
    // parent, and so does the stage itself: both give nullptr.
    const engine::DisplayObject* top = &o;
    const engine::Group* stage = &engine::runtime().stage();
    while (top->parent() && top->parent() != stage) top = top->parent();
    return top->parent() == stage ? top : nullptr;
}

// Everything but letters and digits becomes a dash, so a slash in a screen name cannot make a
// subfolder: 7 and "HUD / build menu" give "007-HUD---build-menu.png".
std::string fileName(int n, const std::string& screen) {
    std::string s;
    for (char c : screen) s += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    char num[16];
    std::snprintf(num, sizeof num, "%03d-", n);
    return num + s + ".png";
}

// A smaller copy (box filter) `w` pixels wide.
engine::Pixmap shrink(const engine::Pixmap& p, int w) {
    engine::Pixmap out;
    out.width = w;
    // Keeps the proportions: 1280 x 720 at `w` 320 becomes 320 x 180.
    out.height = std::max(1, p.height * w / std::max(1, p.width));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The source columns averaged into column `x`: from 1280 to 320 wide, column 1 takes 4
            // to 7. At least one column is kept even when enlarging, so `n` below is never zero.
            const int x0 = x * p.width / out.width, x1 = std::max(x0 + 1, (x + 1) * p.width / out.width);
            const int y0 = y * p.height / out.height, y1 = std::max(y0 + 1, (y + 1) * p.height / out.height);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += p.at(xx, yy)[c];
            for (int c = 0; c < 4; ++c) out.at(x, y)[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    return out;
}

}  // namespace

struct Thumb {
    std::string name;
    engine::Pixmap pixels;
};
// The pictures of this run so far (the tours of one size share the folder and its sheet).
std::vector<Thumb>& thumbs() {
    static std::vector<Thumb> all;
    return all;
}

// The offscreen window, its renderer and the folder the pictures go to.
struct Tour::Pictures {
    std::string folder;
    // Declared before `renderer`, so it is destroyed after it: the renderer goes while its
    // platform still exists.
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    // Not owned: obtained from `renderer` in `openWindow`. While null, `draw` does nothing.
    engine::GLRenderer* gl = nullptr;
    std::vector<Thumb>& thumbs = layouttour::thumbs();

    void draw(const std::string& screen) {
        if (!gl) return;
        engine::Pixmap frame;
        gl->render(engine::runtime().stage());
        // A failed read adds no thumbnail, so the next picture takes the same number.
        if (!gl->readPixels(frame)) return;
        const std::string path = folder + "/" + fileName(static_cast<int>(thumbs.size()) + 1, screen);
        engine::writePng(path, frame);
        thumbs.push_back({screen, shrink(frame, 320)});
    }

    // All pictures, six to a row, each with its name under it.
    void contactSheet() {
        if (thumbs.empty()) return;
        const int cols = 6, tw = 320, th = thumbs.front().pixels.height, label = 20;
        // Rounds up: 13 pictures need (13 + 5) / 6 = 3 rows.
        const int rows = (static_cast<int>(thumbs.size()) + cols - 1) / cols;
        engine::Pixmap sheet;
        sheet.width = cols * (tw + 4) + 4;
        sheet.height = rows * (th + label + 4) + 4;
        sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 40);
        for (std::size_t i = 0; i < thumbs.size(); ++i) {
            // With thumbnails 180 high, picture 7 (counted from 0) lands in column 1, row 1, at
            // 328, 208.
            const int ox = 4 + static_cast<int>(i % cols) * (tw + 4),
                      oy = 4 + static_cast<int>(i / cols) * (th + label + 4);
            const engine::Pixmap& t = thumbs[i].pixels;
            for (int y = 0; y < std::min(th, t.height); ++y)
                for (int x = 0; x < t.width; ++x) {
                    std::copy_n(t.at(x, y), 3, sheet.at(ox + x, oy + y));
                    sheet.at(ox + x, oy + y)[3] = 255;
                }
            const engine::fonts::RasterText words =
                engine::fonts::rasterise(thumbs[i].name, "", 12, 0, engine::TextAlign::Left);
            // The name is cut to its strip and to the thumbnail's width, so a long one does not
            // run into the next cell.
            for (int y = 0; y < std::min(words.height, label); ++y)
                for (int x = 0; x < std::min(words.width, tw); ++x) {
                    const std::uint8_t a =
                        words.pixels[(static_cast<std::size_t>(y) * words.width + x) * 4 + 3];
                    // Only the text's alpha is used, mixing the background towards white: a
                    // background of 40 under alpha 128 becomes 147.
                    std::uint8_t* px = sheet.at(ox + x, oy + th + 2 + y);
                    for (int c = 0; c < 3; ++c)
                        px[c] = static_cast<std::uint8_t>(px[c] + (255 - px[c]) * a / 255);
                }
        }
        // The fill above also set alpha to 40; the gaps and label strips need it made solid.
        for (std::size_t i = 0; i < sheet.pixels.size(); i += 4) sheet.pixels[i + 3] = 255;
        const std::string path = folder + "/contact-sheet.png";
        engine::writePng(path, sheet);
        std::cout << "contact sheet: " << path << "\n";
    }
};

Tour::Tour(std::string sizeName, int width, int height, std::string language)
    : size_(std::move(sizeName)), language_(std::move(language)), width_(width), height_(height) {}

// Defined here because `unique_ptr` needs the complete `Pictures` to delete it, and the header
// only declares it.
Tour::~Tour() = default;

// An empty folder leaves `pictures_` null, which turns off the window, the drawing and the sheet.
void Tour::drawInto(std::string folder) {
    if (folder.empty()) return;
    pictures_ = std::make_unique<Pictures>();
    pictures_->folder = folder + "/" + std::to_string(width_) + "x" + std::to_string(height_);
    std::filesystem::create_directories(pictures_->folder);
}

bool Tour::openWindow() {
    if (!pictures_) return true;
    // Set before the platform is created; the 0 keeps a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings s;
    s.contentWidth = static_cast<int>(gridmere::contentWidth);
    s.contentHeight = static_cast<int>(gridmere::contentHeight);
    s.windowWidth = width_;
    s.windowHeight = height_;
    s.offscreen = true;
    pictures_->platform = engine::createWindowPlatform(s);
    if (!pictures_->platform) return false;
    pictures_->renderer = pictures_->platform->createRenderer();
    pictures_->gl = engine::asGL(pictures_->renderer.get());
    return pictures_->gl != nullptr;
}

void Tour::look(const std::string& screen, const engine::DisplayObject& front) {
    const engine::Bounds window = windowBounds();
    const std::vector<layoutcheck::Seen> shown = layoutcheck::look(front, window);
    std::vector<layoutcheck::Seen> above;
    // A front that is not on the stage leaves `above` empty.
    if (const engine::DisplayObject* top = onStage(front)) {
        const auto& stage = engine::runtime().stage().children();
        bool after = false;
        for (const engine::DisplayPtr& c : stage) {
            if (after) {
                std::vector<layoutcheck::Seen> more = layoutcheck::look(*c, window);
                above.insert(above.end(), more.begin(), more.end());
            }
            // Set after the test, so the child holding `front` is not counted as above itself.
            if (c.get() == top) after = true;
        }
    }
    for (layoutcheck::Fault& f : layoutcheck::faultsOf(shown, above, window, gridmere::textFont))
        faults_.push_back({screen, std::move(f)});
    // A screen over the city: the HUD and the banner may show through it.
    const gridmere::ScenePtr city = gridmere::sceneManager.getScene("level");
    // Skipped when `front` belongs to the city's own view, where the HUD does not lie behind
    // another screen.
    if (gridmere::uiDisplayGroup && city && city->view && onStage(front) != city->view.get()) {
        const std::vector<layoutcheck::Seen> behind = layoutcheck::look(*gridmere::uiDisplayGroup, window);
        for (layoutcheck::Fault& f :
             layoutcheck::showingThrough(shown, behind, layoutcheck::coverOf(shown, window)))
            faults_.push_back({screen, std::move(f)});
    }
    visited_.push_back(screen);
    if (pictures_) pictures_->draw(screen);
}

void Tour::finish() {
    if (pictures_) pictures_->contactSheet();
}

void TourGame::startTour(Tour& tour, bool withTutorial) {
    engine::fonts::install();
    const char* folder = std::getenv("GRIDMERE_SCREENS_DIR");
    tour.drawInto(folder ? folder : "");
    // A failed assertion returns from here, so the game is not started.
    ASSERT_TRUE(tour.openWindow()) << "no offscreen GL window for the pictures";
    engine::setCurrentViewport(engine::fitContent(static_cast<int>(gridmere::contentWidth),
                                                  static_cast<int>(gridmere::contentHeight), tour.width(),
                                                  tour.height()));
    const std::string language = tour.language();
    // Captured by copy, since the callback outlives this function; set before the game starts.
    gridmere::language.devicePreference = [language](std::string_view) { return language; };
    startAndPlay(3000, withTutorial, [&tour] {
        // The splash a moment after the launch (the top of the stage), then the loading screen
        // once its titles have slid in.
        engine::Runtime& rt = engine::runtime();
        rt.advance(400);
        if (rt.stage().numChildren() == 0)
            tour.miss("splash");
        else
            tour.look("splash", *rt.stage().children().back());
        engine::DisplayPtr loading;
        // Waits at most 200 x 50 ms = 10 s of game time.
        for (int i = 0; i < 200 && !loading; ++i) {
            rt.advance(50);
            loading = uitest::findNamed(rt.stagePtr(), "loadingImage");
        }
        if (!loading) return tour.miss("loading screen");
        rt.advance(1500);
        // The image may leave the stage during the wait; then it is neither looked at nor counted
        // as missed.
        if (loading->parent()) tour.look("loading screen", *loading);
    });
}

// The viewport is global and outlasts the test, so it goes back to the plain content size.
void TourGame::TearDown() {
    ScenarioGame::TearDown();
    engine::setCurrentViewport(engine::fitContent(
        static_cast<int>(gridmere::contentWidth), static_cast<int>(gridmere::contentHeight),
        static_cast<int>(gridmere::contentWidth), static_cast<int>(gridmere::contentHeight)));
}

}  // namespace layouttour
