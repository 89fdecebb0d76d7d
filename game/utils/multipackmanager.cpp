/*
 * Turns JSON frame descriptors and their pictures into sheets, then makes images from them by
 * frame name. Loading fills a name map that leads from a frame name to a sheet number, and that
 * number indexes the list of sheets. A look-up goes through the map to the sheet, asks the sheet
 * for the frame's position and builds an image on it. Both public look-ups share one private
 * routine and fall back to the frame "tmp", so init has to run before either can find anything.
 */
#include "utils/multipackmanager.hpp"

#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/texture.hpp"
#include "model/config.hpp"
#include "model/protectedcall.hpp"

namespace gridmere {

std::vector<MultiPackManager::SheetFiles> MultiPackManager::defaultSheets() {
    return {
        {"images/ui.png", "images/ui"},
        {"images/ui2.png", "images/ui2"},
        {"minigame/minigame.png", "minigame/minigame"},
        {"images/assets/textures/tiles.png", "images/assets/textures/tiles"},
        {"images/assets/flags.png", "images/assets/flags"},
    };
}

bool readSheetDescriptor(std::string_view text, engine::ImageSheet& out) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line turns into false.
    nlohmann::json d = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (d.is_discarded() || !d.is_object() || !d.contains("frames") || !d["frames"].is_array()) return false;
    out.frames.clear();
    out.byName.clear();
    for (const auto& f : d["frames"]) {
        // Frames read so far stay in the sheet when this gives up, so the sheet must not be used
        // after false; init drops it.
        if (!f.is_object()) return false;
        engine::SheetFrame fr;
        fr.x = f.value("x", 0);
        fr.y = f.value("y", 0);
        fr.width = f.value("width", 0);
        fr.height = f.value("height", 0);
        fr.sourceX = f.value("sourceX", 0);
        fr.sourceY = f.value("sourceY", 0);
        fr.sourceWidth = f.value("sourceWidth", 0);
        fr.sourceHeight = f.value("sourceHeight", 0);
        if (f.contains("name") && f["name"].is_string()) fr.name = f["name"].get<std::string>();
        // The size before the push is the 0-based position of this frame. When two frames carry
        // the same name, the later one wins.
        if (!fr.name.empty()) out.byName[fr.name] = static_cast<int>(out.frames.size());
        out.frames.push_back(std::move(fr));
    }
    // The index map names frames by their 1-based position and wins over per-frame names.
    if (d.contains("frameIndex") && d["frameIndex"].is_object())
        for (auto it = d["frameIndex"].begin(); it != d["frameIndex"].end(); ++it) {
            if (!it.value().is_number_integer()) continue;
            // Positions in the file count from 1, the frames vector from 0: with 3 frames, an
            // entry of 3 leads to index 2, while 0 and 4 are skipped.
            const int pos = it.value().get<int>();
            if (pos < 1 || pos > static_cast<int>(out.frames.size())) continue;
            out.byName[it.key()] = pos - 1;
            // A frame that already has a name keeps it, and byName then leads to it under both
            // names.
            if (out.frames[static_cast<std::size_t>(pos - 1)].name.empty())
                out.frames[static_cast<std::size_t>(pos - 1)].name = it.key();
        }
    return true;
}

void MultiPackManager::reset() {
    sheets_.clear();
    pictures_.clear();
    names_.clear();
}

int MultiPackManager::init() {
    return init(defaultSheets());
}

// Starts from an empty manager, so a second call replaces the sheets instead of adding to them.
int MultiPackManager::init(const std::vector<SheetFiles>& files) {
    reset();
    int loaded = 0;
    for (std::size_t number = 0; number < files.size(); ++number) {
        const SheetFiles& f = files[number];
        auto sheet = std::make_shared<engine::ImageSheet>();
        auto text = engine::files::read(f.descriptor + ".json", engine::files::Directory::Resource);
        if (!text || !readSheetDescriptor(*text, *sheet)) {
            engine::console::print("could not load image sheet descriptor " + f.descriptor);
            sheet.reset();
        } else {
            sheet->texture = engine::textures().load(f.picture);
            if (!sheet->texture) {
                engine::console::print("could not load image sheet " + f.picture);
                sheet.reset();
            }
        }
        // A failed sheet is stored as null rather than left out, because names_ holds positions in
        // the given file list. If the second of five fails, the third must still be number 2.
        sheets_.push_back(sheet);
        pictures_.push_back(f.picture);
        if (!sheet) continue;
        ++loaded;
        // Assignment overwrites what an earlier sheet entered, which is how the last loaded sheet
        // gets a shared name.
        for (const auto& [name, pos] : sheet->byName) names_[name] = static_cast<int>(number);
    }
    return loaded;
}

int MultiPackManager::sheetOf(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}

// Finds the frame and builds an image of it, or returns an empty result without touching the
// parent. With `scaled` false a requested size is ignored.
MultiPackManager::Result MultiPackManager::lookUp(engine::Group* parent, std::string_view name,
                                                  std::optional<double> width, std::optional<double> height,
                                                  bool scaled) {
    Result r;
    const int number = sheetOf(name);
    if (number < 0 || !sheets_[static_cast<std::size_t>(number)]) return r;
    const engine::ImageSheetPtr& sheet = sheets_[static_cast<std::size_t>(number)];
    const int frame = sheet->frameIndex(name);
    if (frame < 0) return r;
    const engine::SheetFrame& f = sheet->frames.at(static_cast<std::size_t>(frame));
    auto img = std::make_shared<engine::Image>(sheet, frame);
    // The source size comes first, the packed size only where no source size is given: a frame
    // packed 60 wide with sourceWidth 64 is shown 64 wide. Width and height are settled
    // separately, so giving just one of them does not keep the proportions.
    const double w = scaled && width ? *width : (f.sourceWidth > 0 ? f.sourceWidth : f.width);
    const double h = scaled && height ? *height : (f.sourceHeight > 0 ? f.sourceHeight : f.height);
    img->setSize(w, h);
    if (parent) parent->insert(img);
    r.image = img;
    r.width = w;
    r.height = h;
    return r;
}

MultiPackManager::Result MultiPackManager::getImage(engine::Group* parent, std::string_view name,
                                                    std::optional<double> width,
                                                    std::optional<double> height) {
    auto attempt = [&]() -> Result {
        Result r = lookUp(parent, name, width, height, true);
        if (r.image) return r;
        engine::console::print("could not find image - " + std::string(name));
        Result placeholder = lookUp(parent, "tmp", std::nullopt, std::nullopt, true);
        // The placeholder is drawn at its own size, but the result reports what the caller asked
        // for, and that is empty where no size was given.
        placeholder.width = width;
        placeholder.height = height;
        return placeholder;
    };
    return callProtected("image look-up failed for " + std::string(name), attempt);
}

std::shared_ptr<engine::Image> MultiPackManager::getImageUnscaled(std::string_view name) {
    auto attempt = [&]() -> std::shared_ptr<engine::Image> {
        Result r = lookUp(nullptr, name, std::nullopt, std::nullopt, false);
        if (r.image) return r.image;
        engine::console::print("could not find image = " + std::string(name));
        return lookUp(nullptr, "tmp", std::nullopt, std::nullopt, false).image;
    };
    return callProtected("image look-up failed for " + std::string(name), attempt);
}

}  // namespace gridmere
