// The stand-alone picture of a building that the screens show (catalogue, inspector, warehouse...):
// its ground, its picture, its moving parts and effects, and the vehicles or flag it carries.
#include <cstdlib>
#include <map>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/sheet.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

namespace gridmere {

// Sheets with named frames, loaded once per path (again after their picture was released).
namespace {
// Keyed by path, like animationSheet, but the frames come with the sheet and not from a table of
// cell sizes. A load that gave null is tried again on the next call.
engine::ImageSheetPtr namedSheet(const std::string& picture) {
    static std::map<std::string, engine::ImageSheetPtr, std::less<>> loaded;
    if (auto it = loaded.find(picture);
        it != loaded.end() && it->second && it->second->texture && !it->second->texture->released)
        return it->second;
    return loaded[picture] = engine::loadImageSheet(picture);
}
}  // namespace

engine::ImageSheetPtr vehicleSheet() {
    return vehicleSheet(gameStats.dayOrNight);
}
// Every look except "night" gives the day sheet, the empty string included, so a run whose look is
// not set yet still gets vehicles.
engine::ImageSheetPtr vehicleSheet(std::string_view look) {
    return namedSheet("images/assets/" + std::string(look == "night" ? "night" : "day") + "/vehicles.png");
}
engine::ImageSheetPtr planesSheet() {
    return namedSheet("images/assets/planes.png");
}
engine::ImageSheetPtr treesSheet() {
    return namedSheet("images/assets/day/trees.png");
}

// Both a missing sheet and an unknown frame name end in null, so callers can pass a sheet on
// unchecked and test only the result.
std::shared_ptr<engine::Image> namedFrame(const engine::ImageSheetPtr& sheet, std::string_view frame) {
    if (!sheet) return nullptr;
    const int i = sheet->frameIndex(frame);
    if (i < 0) return nullptr;
    return std::make_shared<engine::Image>(sheet, i);
}

namespace {

// Tells addDecorations which sheet a row's frames are looked up in; a row cannot mix the two.
enum class Sheet { Vehicles, Planes };

// One still image set on a building, in the group's coordinates. "behind" puts it between the
// ground and the building's picture. nightFilter passes it to addNightFilter, which in the table
// only "q12" asks for.
struct Decoration {
    const char* frame;
    double scale, x, y;
    bool behind = false;
    bool nightFilter = false;
};

// All the items of one building, in drawing order: a later item lies over an earlier one unless it
// is marked "behind".
struct DecorationRow {
    const char* code;
    Sheet sheet;
    std::vector<Decoration> items;
};

// Built once and searched from the top by addDecorations, which stops at the first row with the
// code. "c42" shows why a row holds a list: it carries three helicopters, the last one nearest the
// front.
const std::vector<DecorationRow>& decorationTable() {
    static const std::vector<DecorationRow> rows = {
        {"m5", Sheet::Vehicles, {{"ship11", 0.45, -32, -32}}},
        {"m7", Sheet::Vehicles, {{"ship15", 0.45, 32, -32, true}}},
        {"m14", Sheet::Vehicles, {{"ship51", 0.5, -32, -32, true}}},
        {"m86", Sheet::Vehicles, {{"ship81", 0.4, -32, -32}}},
        {"m87", Sheet::Vehicles, {{"ship77", 0.4, 0, -20}}},
        {"m88", Sheet::Vehicles, {{"ship83", 0.4, 0, -45, true}}},
        {"m89", Sheet::Vehicles, {{"ship75", 0.4, 30, -30}}},
        {"m163", Sheet::Vehicles, {{"ship91", 0.4, -30, -30}}},
        {"m164", Sheet::Vehicles, {{"ship97", 0.4, 0, -20}}},
        {"m165", Sheet::Vehicles, {{"ship93", 0.4, 0, -45}}},
        {"m166", Sheet::Vehicles, {{"ship95", 0.4, 30, -30}}},
        {"m167", Sheet::Vehicles, {{"ship101", 0.4, -30, -30}}},
        {"m168", Sheet::Vehicles, {{"ship105", 0.4, 30, -30, true}}},
        {"i100", Sheet::Vehicles, {{"ship111", 0.5, -30, -40}}},
        {"i101", Sheet::Vehicles, {{"ship115", 0.5, -10, -20}}},
        {"i102", Sheet::Vehicles, {{"ship113", 0.5, 30, -35}}},
        {"i103", Sheet::Vehicles, {{"ship117", 0.5, 0, -20}}},
        {"c42",
         Sheet::Planes,
         {{"helicopter55", 0.55, -30, -38},
          {"helicopter15", 0.55, 26, -38},
          {"helicopter25", 0.55, -2, -24}}},
        {"m71", Sheet::Planes, {{"attackhelicopter5", 0.55, 0, -20}}},
        {"m81", Sheet::Planes, {{"aircraft11", 0.35, 0, -50}}},
        {"m82", Sheet::Planes, {{"aircraft11", 0.35, 20, -63}}},
        {"c153", Sheet::Planes, {{"helicopter15", 0.35, 7, -237}}},
        {"q12", Sheet::Planes, {{"drone18", 0.25, 36, -35, false, true}}},
    };
    return rows;
}

// A null image is skipped, so a frame name the sheet lacks simply leaves the building without that
// decoration. The frame name in d is not read here, since the image has already been found.
void placeDecoration(engine::Group& g, const engine::DisplayPtr& ground,
                     const std::shared_ptr<engine::Image>& img, const Decoration& d) {
    if (!img) return;
    img->setScale(d.scale, d.scale);
    img->setPosition(d.x, d.y);
    if (d.nightFilter) addNightFilter(img.get());
    g.insert(img);
    // The image goes to the back first and the ground after it, which leaves ground, image,
    // picture from bottom to top. In the other order the ground would cover the image, as it would
    // for the ship of "m7".
    if (d.behind) {
        img->toBack();
        if (ground) ground->toBack();
    }
}

// A row in the table comes first and ends the search. The display names "static plane" and
// "country flag" are looked at only for codes without a row.
void addDecorations(std::string_view code, const BuildingSpec& spec, engine::Group& g,
                    const engine::DisplayPtr& ground) {
    for (const DecorationRow& row : decorationTable()) {
        if (code != row.code) continue;
        const engine::ImageSheetPtr sheet = row.sheet == Sheet::Vehicles ? vehicleSheet() : planesSheet();
        for (const Decoration& d : row.items) placeDecoration(g, ground, namedFrame(sheet, d.frame), d);
        return;
    }
    if (spec.displayName == "static plane") {
        if (auto plane = staticPlaneFrame(code))
            placeDecoration(g, ground, namedFrame(planesSheet(), plane->frame),
                            {plane->frame.c_str(), 0.35, plane->x, -15, false, true});
    } else if (spec.displayName == "country flag") {
        if (auto flag = assetsManager.getImageUnscaled(code)) {
            // With its anchor on the left edge, the flag starts at x 0 and extends to the right
            // from the building's middle line.
            flag->setAnchorX(0);
            placeDecoration(g, ground, flag, {"", 0.4, 0, -40, false, true});
        }
    }
}

}  // namespace

// The digits after the first letter pick the frame. Number 125 gives k = 1 and "plane13" at x -2;
// 130 gives "plane63". From 131 on, k starts again at 1 with the ending 7, so 131 gives "plane17"
// at x 2. The number's range is not checked, and a code shorter than two characters gives nothing.
std::optional<StaticPlaneFrame> staticPlaneFrame(std::string_view code) {
    if (code.size() < 2) return std::nullopt;
    const int m = std::atoi(std::string(code.substr(1)).c_str());
    int k = m - 124;
    int d = 3;
    double x = -2;
    if (k > 6) {
        k -= 6;
        d = 7;
        x = 2;
    }
    return StaticPlaneFrame{"plane" + std::to_string(k) + std::to_string(d), x};
}

std::string buildingPictureName(std::string_view code) {
    // The name without "full"; three buildings show their full frame.
    std::string p = getBuildingPNGName(code);
    // Searches from the start after each cut until no "full" is left, so the suffix added next
    // appears exactly once.
    for (std::size_t at; (at = p.find("full")) != std::string::npos;) p.erase(at, 4);
    if (code == "m96" || code == "m97" || code == "c173") p += "full";
    return p;
}

// Builds the picture from the bottom up, since the order of insertion is the order of drawing:
// ground, building, moving parts, effects, decorations. Positions are relative to the bottom
// centre of the building's picture.
engine::GroupPtr getBuildingImage(std::string_view code, engine::Group* parent, bool noEmitters,
                                  bool withMask, bool dayLook) {
    auto g = std::make_shared<engine::Group>();
    // Inserted before the code is looked up, so an unknown code still leaves an empty group in the
    // parent.
    if (parent) parent->insert(g);
    const BuildingSpec* spec = getBuilding(code);
    if (!spec) return g;
    const PngInfo png = getPngInfo(code);
    const int n = static_cast<int>(png.size);
    // Controls the tint of the ground patch and of trees. dayLook turns it off even when the run
    // is in its night phase.
    const bool night = gameStats.isNight && !dayLook;

    // 1. Ground: a patch of the record's land texture, or its road piece.
    engine::DisplayPtr ground;
    if (!spec->tile.empty()) {
        auto patch = drawGroundPolygon(g.get(), spec->tile, n);
        // Replaces the height shading that drawGroundPolygon gave the tiles with one flat tint for
        // the whole patch.
        for (const auto& quad : patch->children())
            quad->setFillColor(night ? patch->nightRGB : patch->dayRGB);
        // The patch is centred on its own origin and 30n high, so raising it by 15n brings its
        // front corner to y 0. For n = 2 it reaches 30 below its centre and moves up by 30. The
        // scale of 1.1 then lets it stick out a little round the building, 3 below y 0 in this
        // case.
        patch->setY(-15.0 * n);
        patch->setScale(1.1, 1.1);
        ground = patch;
    }
    // When the road piece is found it becomes the object that placeDecoration keeps lowest.
    if (spec->roadPiece) {
        if (auto road = grounddraw::sheetImage(tileSheets().roads, *spec->roadPiece, 60, 40)) {
            g->insert(road);
            ground = road;
        }
    }

    // 2. The picture.
    const std::string p = buildingPictureName(code);
    std::shared_ptr<engine::Image> picture;
    // Sets the outer "picture" as its result and leaves it null if the frame is missing. The tree
    // sheet exists only in its day look, so night is made with a bluish grey tint.
    auto tree = [&](std::string_view name, double w, double h) {
        if ((picture = namedFrame(treesSheet(), name))) {
            picture->setSize(w, h);
            if (night) picture->setFillColor(0.6f, 0.6f, 0.7f);
        }
    };
    // Trees come from the shared sheet and have no texture-buffer entry to ask for, so they are
    // sorted out before the buffer is used.
    if (isBuildingATree(p)) {
        tree(p, png.width, png.height);
    } else if (engine::TexturePtr tex = dayLook ? textureBuffer.getDayTextureFromTextureBuffer(p)
                                                : textureBuffer.getTextureFromTextureBuffer(p)) {
        picture = std::make_shared<engine::Image>(tex);
        picture->setSize(png.width, png.height);
    } else {
        // No picture to show: a tree stands in, as on the map.
        const PngInfo t1 = getPngInfo("t1");
        tree("t1", t1.width, t1.height);
    }
    if (picture) {
        // Anchoring at the bottom centre puts that point of the picture on (0, 0), which the
        // positions in the animation and decoration tables count from.
        picture->setAnchor(0.5, 1);
        g->insert(picture);
    }

    // 3. Moving parts, started; 4. effects.
    BuildingAnimation anim = getBuildingAnimation(code, g.get());
    // The sprites arrive stopped, and either may be null for buildings with one moving part or
    // none.
    for (const auto& s : {anim.first, anim.second})
        if (s) s->play();
    if (!noEmitters) getBuildingEmitter(code, g.get());

    // 5. Vehicles, aircraft or a flag.
    addDecorations(code, *spec, *g, ground);

    // 6. The touch mask.
    if (withMask && picture && !isBuildingATree(p))
        if (engine::TexturePtr mask = textureBuffer.getMaskFromTextureBuffer(p))
            picture->setMask(maskOverPicture(mask, *picture));

    // Applies to the whole group, so all the positions and sizes above are values before this
    // vertical scaling.
    g->setYScale(yScaleOffset);
    return g;
}

}  // namespace gridmere
