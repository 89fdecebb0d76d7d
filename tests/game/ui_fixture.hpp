#pragma once
// The UI tests' common ground: the process runtime on a fresh stage at virtual time, the launch
// screen metrics, an empty translation table, a fresh game state and documents in a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "constants.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "levelfunctions_ui.hpp"
#include "utils/sfx.hpp"
#include "utils/translate.hpp"
#include "utils/ui.hpp"

namespace uitest {

using Phase = engine::TouchEvent::Phase;

struct UiTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    std::filesystem::path dir;

    void SetUp() override {
        static std::atomic<int> n{0};
        dir = std::filesystem::temp_directory_path() / ("gm2-ui-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        engine::files::setDocumentsDirectory(dir);
        rt.reset();
        gridmere::initConstants();
        gridmere::language.reset();
        gridmere::gameStats.resetForTests();
        gridmere::resetUiImage();
        gridmere::resetLevelFunctionsUi();
        gridmere::sfx.setAudio(nullptr);
    }
    void TearDown() override {
        rt.reset();
        gridmere::sfx.setAudio(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void touch(Phase p, double x, double y) { rt.input().touch(p, x, y); }
    void tapAt(double x, double y) { rt.input().tap(x, y); }
    void tapOn(const engine::DisplayObject& o) {
        const auto b = o.contentBounds();
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void advance(double ms) { rt.advance(ms); }
};

// The first object under `root` whose test holds (depth first, in child order).
template <class T = engine::DisplayObject, class Pred>
std::shared_ptr<T> find(const engine::DisplayPtr& root, Pred pred) {
    if (!root) return nullptr;
    if (auto t = std::dynamic_pointer_cast<T>(root); t && pred(*t)) return t;
    if (root->isGroup())
        for (const auto& c : static_cast<engine::Group&>(*root).children())
            if (auto r = find<T>(c, pred)) return r;
    return nullptr;
}
inline std::shared_ptr<gridmere::UiPressable> findButton(const engine::DisplayPtr& root, const std::string& id) {
    return find<gridmere::UiPressable>(root, [&](const gridmere::UiPressable& b) { return b.id == id; });
}
inline engine::DisplayPtr findNamed(const engine::DisplayPtr& root, const std::string& name) {
    return find(root, [&](const engine::DisplayObject& o) { return o.name() == name; });
}
inline std::shared_ptr<engine::Text> findText(const engine::DisplayPtr& root, const std::string& text) {
    return find<engine::Text>(root, [&](const engine::Text& t) { return t.text() == text; });
}

}  // namespace uitest
