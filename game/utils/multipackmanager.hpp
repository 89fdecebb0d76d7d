#pragma once
// Image sheets: the five packed sheets of small pictures (UI icons and panels, further UI, the
// mini-game's sprites, land texture swatches, flags), loaded once. Any frame is asked for by its
// name alone; a name that no sheet holds gives the placeholder frame "tmp" and one console line.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

class MultiPackManager {
  public:
    struct SheetFiles {
        std::string picture;     // "images/ui.png"
        std::string descriptor;  // "images/ui" (read from "images/ui.json")
    };
    // The five sheets in load order; a name in several sheets belongs to the one loaded last.
    static std::vector<SheetFiles> defaultSheets();

    // Loads the sheets and builds the name map. A sheet that cannot be read is skipped with one
    // console line. Returns how many sheets were loaded.
    int init();
    int init(const std::vector<SheetFiles>& sheets);

    struct Result {
        std::shared_ptr<engine::Image> image;  // nullptr when not even "tmp" exists
        std::optional<double> width, height;   // the size used (the caller's own for the placeholder)
    };
    // A new image of the frame at width x height (default: the frame's size), inserted into parent
    // when one is given, inserted nowhere otherwise.
    Result getImage(engine::Group* parent, std::string_view name, std::optional<double> width = std::nullopt,
                    std::optional<double> height = std::nullopt);
    // A new image of the frame at its own size, inserted nowhere.
    std::shared_ptr<engine::Image> getImageUnscaled(std::string_view name);

    // Which sheet holds a frame (-1 for none), and the loaded sheets.
    int sheetOf(std::string_view name) const;
    const engine::ImageSheetPtr& sheet(int number) const {
        return sheets_.at(static_cast<std::size_t>(number));
    }
    std::size_t sheetCount() const { return sheets_.size(); }
    void reset();

  private:
    Result lookUp(engine::Group* parent, std::string_view name, std::optional<double> width,
                  std::optional<double> height, bool scaled);
    std::vector<engine::ImageSheetPtr> sheets_;
    std::vector<std::string> pictures_;
    std::map<std::string, int, std::less<>> names_;
};

extern MultiPackManager& assetsManager;

// Reads a frame descriptor (the JSON written beside each sheet picture) into a sheet without its
// texture. False when the text is not a descriptor.
bool readSheetDescriptor(std::string_view jsonText, engine::ImageSheet& out);

}  // namespace gridmere
