// A headless run of the engine loop: a yes/no box opens over an empty scene, a scripted finger
// taps YES, and the answer arrives once, after the box has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app.hpp"
#include "engine/files.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/ui.hpp"

using namespace gridmere;

namespace {
// Searches depth first and returns the first pressable whose id matches, root included; a null
// root or a tree without a match gives null.
std::shared_ptr<UiPressable> findButton(const engine::DisplayPtr& root, const std::string& id) {
    if (auto b = std::dynamic_pointer_cast<UiPressable>(root); b && b->id == id) return b;
    if (root && root->isGroup())
        for (const auto& c : static_cast<engine::Group&>(*root).children())
            if (auto r = findButton(c, id)) return r;
    return nullptr;
}
}  // namespace

TEST(UiScenario, YesNoBoxAnswersAScriptedTapOnYes) {
    // The process id in the folder name keeps test processes running at the same time apart.
    const auto docs =
        std::filesystem::temp_directory_path() / ("gm2-ui-scenario-" + std::to_string(::getpid()));
    engine::files::setDocumentsDirectory(docs);
    engine::runtime().reset();

    engine::AppOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.frames = 90;  // three seconds of frames
    engine::App app(options);

    // Answers are collected in a list, so that a second callback would show up as an extra entry.
    std::vector<std::string> answers;
    double answeredAt = -1;
    engine::GroupPtr box;
    // A failed ASSERT inside this lambda leaves only the lambda, not the test body.
    ASSERT_TRUE(app.init([&](engine::Runtime& rt) {
        initConstants();
        language.reset();
        gameStats.resetForTests();
        box = yesNoBox("leave the city?", "are you sure", [&](const std::string& a, bool remember) {
            answers.push_back(a + (remember ? "+remember" : ""));
            answeredAt = rt.now();
        });
        auto yes = findButton(box, "YES");
        ASSERT_TRUE(yes);
        // The finger aims at the centre of the button's laid-out bounds: edges at 100 and 180
        // would give 140.
        const auto b = yes->contentBounds();
        const std::string x = std::to_string((b.xMin + b.xMax) / 2),
                          y = std::to_string((b.yMin + b.yMax) / 2);
        std::vector<engine::ScriptStep> steps;
        std::string error;
        // The extra tap at 500 ms falls between the release at 450 and the answer due about 700,
        // so it tests that a pressed button does not answer twice.
        ASSERT_TRUE(engine::parseScript("400 touch began " + x + " " + y + "\n" + "450 touch ended " + x +
                                            " " + y + "\n" + "500 tap " + x + " " + y + "\n",
                                        steps, error))
            << error;
        engine::scheduleScript(rt, steps);
    }));
    EXPECT_EQ(app.run(), 0);

    // Comparing the whole list also rules out a "+remember" suffix.
    ASSERT_EQ(answers, std::vector<std::string>{"YES"});
    // the release came at 450 ms; the answer 250 ms later, within a frame
    EXPECT_GE(answeredAt, 450 + 250 - 1);
    // 90 frames in three seconds is 33.3 ms a frame, rounded up to 34, so the latest time accepted
    // is 734.
    EXPECT_LE(answeredAt, 450 + 250 + 34);
    EXPECT_TRUE(box->isRemoved());
    engine::runtime().reset();
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
    engine::files::resetDirectories();
}
