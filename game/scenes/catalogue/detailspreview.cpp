/*
 * Builds one building's picture in two looks. makeDetailPreview makes a scaled group with a day
 * and a night layer, and fillLayer draws the same building into both, so a change of look needs no
 * more than swapping the two alphas. Within a layer, insertion order is drawing order: ground,
 * road piece, props behind, picture, moving parts, effects, props in front. Props come from a
 * fixed table by building code; static planes and country flags are recognised by display name
 * instead.
 */
#include "scenes/catalogue/detailspreview.hpp"

#include <string>
#include <vector>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"

namespace gridmere {

namespace {

enum class PropSheet { vehicles, planes };
// Decides how a prop looks in the night layer: nightSheet takes the same frame name from the night
// vehicle sheet, tint darkens the day frame with the row's grey, and same leaves it as by day.
enum class AtNight { nightSheet, same, tint, nightFilter };

struct Prop {
    const char* frame;
    double x, y;
};

// The lookup in addProps stops at the first row with the building's code, so all its props have to
// stand in one row; c42 lists its three helicopters that way.
struct PropRow {
    const char* code;
    PropSheet sheet;
    bool behind;
    double scale;
    AtNight atNight;
    double tint;  // grey of the night tint
    std::vector<Prop> props;
};

// The vehicles and aircraft drawn beside some buildings, in preview pixels from the base point.
const std::vector<PropRow>& propTable() {
    static const std::vector<PropRow> rows = {
        {"m5", PropSheet::vehicles, true, 0.85, AtNight::nightSheet, 1, {{"ship11", -65, -65}}},
        {"m7", PropSheet::vehicles, true, 0.85, AtNight::nightSheet, 1, {{"ship15", 65, -65}}},
        {"m14", PropSheet::vehicles, true, 1, AtNight::nightSheet, 1, {{"ship51", -65, -65}}},
        {"m88", PropSheet::vehicles, true, 0.8, AtNight::nightSheet, 1, {{"ship83", 5, -92}}},
        {"c42",
         PropSheet::planes,
         false,
         1,
         AtNight::same,
         1,
         {{"helicopter15", 60, -70}, {"helicopter55", -55, -70}, {"helicopter25", 0, -40}}},
        {"m71", PropSheet::planes, false, 0.9, AtNight::same, 1, {{"attackhelicopter5", 0, -38}}},
        {"m81", PropSheet::planes, false, 0.65, AtNight::tint, 0.85, {{"aircraft11", 0, -100}}},
        {"m82", PropSheet::planes, false, 0.65, AtNight::tint, 0.85, {{"aircraft11", 50, -122}}},
        {"m86", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship81", -70, -60}}},
        {"m87", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship77", -10, -35}}},
        {"m89", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship75", 60, -60}}},
        {"m163", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship91", -60, -60}}},
        {"m164", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship97", -10, -35}}},
        {"m165", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship93", 5, -92}}},
        {"m166", PropSheet::vehicles, false, 0.8, AtNight::nightSheet, 1, {{"ship95", 60, -60}}},
        {"m167", PropSheet::vehicles, false, 0.85, AtNight::nightSheet, 1, {{"ship101", -65, -65}}},
        {"m168", PropSheet::vehicles, false, 0.85, AtNight::nightSheet, 1, {{"ship105", 65, -65}}},
        {"c153", PropSheet::planes, false, 0.65, AtNight::same, 1, {{"helicopter17", 15, -472}}},
        {"q12", PropSheet::planes, false, 0.55, AtNight::tint, 0.7, {{"drone18", 74, -69}}},
        {"i100", PropSheet::vehicles, false, 1, AtNight::nightSheet, 1, {{"ship111", -55, -80}}},
        {"i101", PropSheet::vehicles, false, 1, AtNight::nightSheet, 1, {{"ship115", -10, -35}}},
        {"i102", PropSheet::vehicles, false, 1, AtNight::nightSheet, 1, {{"ship113", 60, -70}}},
        {"i103", PropSheet::vehicles, false, 1, AtNight::nightSheet, 1, {{"ship117", 0, -45}}},
    };
    return rows;
}

void placeProp(engine::Group& layer, const std::shared_ptr<engine::Image>& img, double scale, double x,
               double y) {
    if (!img) return;
    img->setScale(scale, scale);
    img->setPosition(x, y);
    layer.insert(img);
}

// The props of one layer of the look, behind or in front of the building.
void addProps(engine::Group& layer, const BuildingSpec& spec, bool night, bool behind) {
    const std::string& code = spec.name;
    for (const PropRow& row : propTable()) {
        if (code != row.code) continue;
        // The row belongs to the other pass. Returning here also keeps a building that has a row
        // from reaching the plane and flag code below.
        if (row.behind != behind) return;
        // Planes use one sheet for both looks. Vehicles change sheet at night only with
        // nightSheet, and since the frame name stays the same, both vehicle sheets need a frame of
        // that name.
        engine::ImageSheetPtr sheet = row.sheet == PropSheet::planes                ? planesSheet()
                                      : night && row.atNight == AtNight::nightSheet ? vehicleSheet("night")
                                                                                    : vehicleSheet("day");
        for (const Prop& p : row.props) {
            auto img = namedFrame(sheet, p.frame);
            // The one prop that stands a little higher at night.
            const double y = night && code == "i102" ? -72 : p.y;
            placeProp(layer, img, row.scale, p.x, y);
            if (img && night && row.atNight == AtNight::tint) {
                const auto t = static_cast<float>(row.tint);
                img->setFillColor(t, t, t);
            }
        }
        return;
    }
    // Planes and flags belong to the front pass; without this return they would be drawn twice in
    // each layer.
    if (behind) return;
    if (spec.displayName == "static plane") {
        if (auto plane = staticPlaneFrame(code)) {
            const bool secondSet = plane->frame.back() == '7';
            auto img = namedFrame(planesSheet(), plane->frame);
            placeProp(layer, img, 0.7, secondSet ? 5 : -5, secondSet ? -35 : -30);
            if (img && night) img->setFillColor(0.7f, 0.7f, 0.7f);
        }
    } else if (spec.displayName == "country flag") {
        if (auto flag = assetsManager.getImageUnscaled(code)) {
            // With its anchor at the left edge, the flag extends to the right from the base point
            // instead of being centred on it.
            flag->setAnchorX(0);
            placeProp(layer, flag, 0.8, 0, -80);
            if (night) addNightFilter(flag.get(), true);
        }
    }
}

std::string pictureName(const std::string& code) {
    std::string p = getBuildingPNGName(code);
    // Cuts every "full" out of the name, searching again from the start after each cut, so the
    // three codes below end with exactly one, whatever getBuildingPNGName gave.
    for (std::size_t at; (at = p.find("full")) != std::string::npos;) p.erase(at, 4);
    if (code == "m96" || code == "m97" || code == "c173") p += "full";
    return p;
}

void addPicture(engine::Group& layer, const BuildingSpec& spec, const PngInfo& png, bool night) {
    const std::string p = pictureName(spec.name);
    const double w = png.width * previewArtScale, h = png.height * previewArtScale;
    std::shared_ptr<engine::Image> picture;
    // Trees use the same sheet for both looks, so night is a bluish grey tint; other buildings
    // load a separate file from the day or night folder and need no tint.
    if (isBuildingATree(p)) {
        picture = namedFrame(treesSheet(), p);
        if (picture && night) picture->setFillColor(0.6f, 0.6f, 0.7f);
    } else {
        picture = engine::display::newImage(
            nullptr, "images/assets/" + std::string(night ? "night" : "day") + "/" + p + ".png");
    }
    if (!picture) return;
    // The size is the picture's map size doubled: 100 x 80 becomes 200 x 160, and a city wall is
    // then reduced to about 167 x 133. The bottom centre stands on the base point.
    picture->setSize(w, h);
    picture->setAnchor(0.5, 1);
    if (spec.displayName == "city wall") picture->setScale(0.8333, 0.8333);
    layer.insert(picture);
}

void fillLayer(engine::Group& layer, const BuildingSpec& spec, bool night) {
    const PngInfo png = getPngInfo(spec.name);
    const int n = static_cast<int>(png.size);
    const std::string look = night ? "night" : "day";
    if (!spec.tile.empty()) {
        if (auto patch = drawGroundPolygon(&layer, spec.tile, n)) {
            for (const auto& quad : patch->children())
                quad->setFillColor(night ? patch->nightRGB : patch->dayRGB);
            patch->setScale(2.25, 2.25);
            patch->setY(-15.0 * n * previewArtScale);
        }
    }
    if (spec.roadPiece) {
        if (auto road = grounddraw::sheetImage(tileSheets().roads, *spec.roadPiece, 2 * tileW, 80)) {
            if (night) road->setFillColor(0.8f, 0.8f, 0.8f);
            layer.insert(road);
        }
    }
    addProps(layer, spec, night, true);
    addPicture(layer, spec, png, night);
    // Sprites and emitters arrive placed in map units. Multiplying their present scale and
    // position, instead of setting new ones, keeps their own proportions: a sprite with scale 0.5
    // at (10, -20) ends with scale 1 at (20, -40). Either of a pair may be null.
    const BuildingAnimation anim = getBuildingAnimation(spec.name, &layer, look);
    for (const auto& s : {anim.first, anim.second}) {
        if (!s) continue;
        s->setScale(s->xScale() * previewArtScale, s->yScale() * previewArtScale);
        s->setPosition(s->x() * previewArtScale, s->y() * previewArtScale);
        s->play();
    }
    const BuildingEmitters emitters = getBuildingEmitter(spec.name, &layer, n, 0, false, look);
    for (const auto& e : {emitters.first, emitters.second}) {
        if (!e || !e->display) continue;
        auto& d = *e->display;
        d.setScale(d.xScale() * previewArtScale, d.yScale() * previewArtScale);
        d.setPosition(d.x() * previewArtScale, d.y() * previewArtScale);
        e->start();
    }
    addProps(layer, spec, night, false);
}

}  // namespace

// The rules depend on their order. Size 2 is first set to exactly 1 and so escapes the jump to
// 1.25, and the height limit comes last because it may have to lower either value. A size 2
// picture 100 high is 200 in preview pixels; 1 x 200 exceeds 150, so the scale becomes 0.75.
double detailPreviewScale(const PngInfo& png) {
    const double height = png.height * previewArtScale;
    double scale = 150 / (png.size * tileW);
    if (png.size == 2) scale = 1;
    if (scale > 1) scale = 1.25;
    if (scale * height > 150) scale = 150 / height;
    return scale;
}

DetailPreview makeDetailPreview(engine::Group* parent, const BuildingSpec& spec, bool night) {
    DetailPreview out;
    out.group = engine::display::newGroup(parent);
    const double scale = detailPreviewScale(getPngInfo(spec.name));
    out.group->setScale(scale, scale * yScaleOffset);
    out.day = engine::display::newGroup(out.group.get());
    out.night = engine::display::newGroup(out.group.get());
    // Both layers are filled whatever night says, so the hidden one's sprites and emitters are
    // already running when the look changes.
    fillLayer(*out.day, spec, false);
    fillLayer(*out.night, spec, true);
    out.day->setAlpha(night ? 0 : 1);
    out.night->setAlpha(night ? 1 : 0);
    return out;
}

}  // namespace gridmere
