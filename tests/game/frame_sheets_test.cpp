/*
 * Writes small PNG pictures and JSON descriptors into a temporary directory and checks that
 * assetsManager finds frames in them by name alone. The fixture points the engine's resource
 * directory and texture resolver at that directory and collects console lines, and TearDown undoes
 * this because the engine state is shared by the whole process. A test calls init on the sheet
 * list first, then follows a name through sheetOf, getImage or getImageUnscaled. The last test
 * hands descriptor text straight to readSheetDescriptor and needs no files.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/texture.hpp"
#include "model/config.hpp"
#include "utils/multipackmanager.hpp"

using namespace gridmere;
namespace fs = std::filesystem;

namespace {
// Two tiny sheets written as real files: a picture and its descriptor each.
class FrameSheets : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        root = fs::temp_directory_path() / ("gm2-sheets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "images");
        // "dup" stands in both sheets with different widths, 10 here and 12 in images/b, so the
        // width of a found image tells which sheet answered.
        writeSheet("images/a", 64, 64,
                   R"({"sheetContentWidth":64,"sheetContentHeight":64,
                       "frames":[{"name":"close","x":0,"y":0,"width":20,"height":20},
                                 {"name":"tmp","x":20,"y":0,"width":16,"height":16},
                                 {"name":"dup","x":0,"y":20,"width":10,"height":10}],
                       "frameIndex":{"close":1,"tmp":2,"dup":3}})");
        // These frames carry no names of their own, so a lookup has to go through frameIndex.
        writeSheet("images/b", 128, 64,
                   R"({"sheetContentWidth":128,"sheetContentHeight":64,
                       "frames":[{"x":0,"y":0,"width":124,"height":62},{"x":0,"y":0,"width":12,"height":12}],
                       "frameIndex":{"texture5":1,"dup":2}})");
        engine::files::setResourceDirectory(root);
        engine::textures().setResolver([this](const std::string& p) { return (root / p).string(); });
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
        // The middle entry has no files on disk, which tests that a gap does not stop the sheets
        // after it.
        sheets = {{"images/a.png", "images/a"},
                  {"images/missing.png", "images/missing"},
                  {"images/b.png", "images/b"}};
    }
    void TearDown() override {
        engine::console::setSink(previous);
        assetsManager.reset();
        engine::textures().releaseAll();
        // The resolver captures the fixture, so it must be gone before the fixture is destroyed.
        engine::textures().setResolver(nullptr);
        engine::files::resetDirectories();
        resetBuildGlobals();
        fs::remove_all(root);
    }
    void writeSheet(const std::string& stem, int w, int h, const std::string& descriptor) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 200);
        ASSERT_TRUE(stbi_write_png((root / (stem + ".png")).c_str(), w, h, 4, px.data(), w * 4));
        std::ofstream(root / (stem + ".json")) << descriptor;
    }
    bool printed(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    fs::path root;
    std::vector<MultiPackManager::SheetFiles> sheets;
    std::vector<std::string> lines;
    engine::console::Sink previous;
};
}  // namespace

TEST_F(FrameSheets, LooksFramesUpByNameAlone) {
    EXPECT_EQ(assetsManager.init(sheets), 2);  // the missing sheet is skipped
    EXPECT_EQ(assetsManager.sheetOf("close"), 0);
    // Index 2, not 1: the skipped sheet keeps its place in the numbering.
    EXPECT_EQ(assetsManager.sheetOf("texture5"), 2);
    EXPECT_EQ(assetsManager.sheetOf("dup"), 2);  // the sheet loaded last wins

    // Without a parent, at a given size: inserted nowhere, drawn at that size.
    auto r = assetsManager.getImage(nullptr, "close", 40, 40);
    ASSERT_NE(r.image, nullptr);
    EXPECT_EQ(r.image->parent(), nullptr);
    EXPECT_EQ(r.image->width(), 40);
    EXPECT_EQ(r.image->height(), 40);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 40);
    // The descriptor counts frames from 1 and frame() from 0, so "close":1 becomes 0.
    EXPECT_EQ(r.image->frame(), 0);

    // Into a group without a size: the frame's own size.
    engine::Group group;
    auto swatch = assetsManager.getImage(&group, "texture5");
    ASSERT_NE(swatch.image, nullptr);
    EXPECT_EQ(swatch.image->parent(), &group);
    EXPECT_EQ(swatch.width, 124);
    EXPECT_EQ(swatch.height, 62);
    EXPECT_EQ(swatch.image->sheet(), assetsManager.sheet(2));
    EXPECT_EQ(assetsManager.getImage(nullptr, "dup").width, 12);
}

TEST_F(FrameSheets, UnknownNamesGetThePlaceholder) {
    assetsManager.init(sheets);
    engine::Group group;
    auto r = assetsManager.getImage(&group, "no such frame", 50, 50);
    EXPECT_TRUE(printed("could not find image - no such frame"));
    ASSERT_NE(r.image, nullptr);
    EXPECT_EQ(r.image->parent(), &group);
    EXPECT_EQ(r.image->frame(), 1);  // "tmp", at its own size
    EXPECT_EQ(r.image->width(), 16);
    // The result repeats the requested 50 while the picture itself stays 16 wide, so the two sizes
    // differ for a placeholder.
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.height, 50);
    auto none = assetsManager.getImage(&group, "also missing");
    // With no size asked for, a placeholder reports none either.
    EXPECT_FALSE(none.width.has_value());

    auto u = assetsManager.getImageUnscaled("no such frame");
    EXPECT_TRUE(printed("could not find image = no such frame"));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->parent(), nullptr);
    EXPECT_EQ(u->width(), 16);
    EXPECT_EQ(assetsManager.getImageUnscaled("close")->width(), 20);
}

TEST_F(FrameSheets, WithoutAPlaceholderThereIsNoImage) {
    // This sheet has no "tmp" frame, so there is nothing to fall back on.
    assetsManager.init({{"images/b.png", "images/b"}});
    for (bool debug : {false, true}) {
        _debug = debug;
        EXPECT_EQ(assetsManager.getImage(nullptr, "close").image, nullptr);
        EXPECT_EQ(assetsManager.getImageUnscaled("close"), nullptr);
    }
}

TEST(FrameSheetDescriptor, RejectsWhatIsNotADescriptor) {
    engine::ImageSheet s;
    EXPECT_FALSE(readSheetDescriptor("", s));
    EXPECT_FALSE(readSheetDescriptor("[]", s));
    EXPECT_FALSE(readSheetDescriptor(R"({"frames": 3})", s));
    // An index past the end does not spoil the descriptor: with one frame, "a":1 gives 0 and "b":9
    // gives -1.
    EXPECT_TRUE(readSheetDescriptor(
        R"({"frames": [{"x":1,"y":2,"width":3,"height":4}], "frameIndex": {"a": 1, "b": 9}})", s));
    EXPECT_EQ(s.frameIndex("a"), 0);
    EXPECT_EQ(s.frameIndex("b"), -1);
}
