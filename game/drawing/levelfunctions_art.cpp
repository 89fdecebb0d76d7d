// Building art: animation sprites, particle effects and stand-alone pictures.
#include "drawing/levelfunctions_art.hpp"

#include <algorithm>
#include <map>

#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/sheet.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

namespace gridmere {

// The list holds 72 entries: ten of frame 1, frames 2 to 17, twenty of frame 18, then 17 back down
// to 2 and ten more of frame 1. The still stretches are made by repeating a frame, because a
// sequence has only one cycle time. At the table's 7000 ms each entry lasts about 97 ms, so the
// far end is held for nearly two seconds.
std::vector<int> holdAndSwingFrames() {
    std::vector<int> f(10, 1);
    for (int i = 2; i <= 17; ++i) f.push_back(i);
    f.insert(f.end(), 20, 18);
    for (int i = 17; i >= 2; --i) f.push_back(i);
    f.insert(f.end(), 10, 1);
    return f;
}

// Forty entries of frame 1 stand on each side of a burst of 13, 93 in all, so at 2000 ms an entry
// lasts about 21.5 ms and the burst about 280 ms. The burst uses only even frames and peaks at 12,
// the last cell of the "m161" sheet.
std::vector<int> flashFrames() {
    std::vector<int> f(40, 1);
    for (int i : {2, 4, 6, 8, 10, 12, 12, 12, 10, 8, 6, 4, 2}) f.push_back(i);
    f.insert(f.end(), 40, 1);
    return f;
}

// Gives 22 entries, with both ends doubled so that the movement rests briefly there. The reversed
// list is the same one turned round, so two sprites with the same cycle time that play one list
// each stay in opposite positions.
std::vector<int> rampFrames(bool reversed) {
    std::vector<int> f{1, 1};
    for (int i = 2; i <= 19; ++i) f.push_back(i);
    f.insert(f.end(), {20, 20});
    if (reversed) std::reverse(f.begin(), f.end());
    return f;
}

namespace {

// Both ends are included, and a "from" above "to" gives an empty list.
std::vector<int> range(int from, int to) {
    std::vector<int> f;
    for (int i = from; i <= to; ++i) f.push_back(i);
    return f;
}

// How a grid picture is cut: the cell size in pixels and the number of cells. The name is both the
// key that Part::sheet must match and the picture's file name.
struct SheetSpec {
    const char* name;
    int frameWidth, frameHeight, count;
};
// A sheet may hold more cells than its animations play: "crane1" has 64 and "crane3" 66, but their
// rows play 1 to 60. A row's highest 1-based frame must not pass the count given here.
constexpr SheetSpec kSheets[] = {
    {"u1u4u21", 130, 170, 21}, {"m7m8m10", 68, 64, 20},  {"m5m6m9", 86, 76, 20}, {"m35", 66, 52, 21},
    {"m161", 75, 50, 12},      {"c43", 125, 124, 6},     {"c221", 186, 205, 10}, {"c222", 145, 162, 10},
    {"d210", 54, 174, 9},      {"i87i88", 140, 158, 21}, {"crane1", 61, 93, 64}, {"crane2", 95, 105, 60},
    {"crane3", 91, 85, 66},
};

// Range takes its frames from Part::from and Part::to. The other kinds have fixed lists and ignore
// those two fields, which is why their rows carry 0, 0.
enum class Frames { Range, HoldAndSwing, Flash, Ramp, ReversedRamp };

// One moving sprite of a building. Rows fill this by position, so a new field belongs at the end
// or every row shifts. x and y are in the building group's coordinates, where a negative y lies
// above the picture's bottom edge. A negative xScale mirrors the sprite: "m162" reuses the sheet
// of "m161" this way.
struct Part {
    const char* sheet = nullptr;
    double cycleMs = 0;
    Frames frames = Frames::Range;
    int from = 1, to = 1;
    bool bounce = false;
    double x = 0, y = 0, xScale = 0.5, yScale = 0.5;
    bool additive = false;
};

// Codes that share one row get identical parts. The second part is optional and is drawn over the
// first.
struct AnimationRow {
    std::vector<const char*> codes;
    Part first;
    std::optional<Part> second;
};

// The crane that "b3", "b4" and "b5" carry as their second part; only its place differs. It keeps
// the default scale of 0.5 and swings back by bouncing.
Part crane3Part(double x, double y) {
    return {"crane3", 7500, Frames::Range, 1, 60, true, x, y};
}

// Built once on first use and constant afterwards. getBuildingAnimation takes the first row that
// lists a code, so a code repeated further down would have no effect. In "i88" the two parts share
// a sheet and a cycle time but run Ramp and ReversedRamp, so one goes up while the other comes
// down.
const std::vector<AnimationRow>& animationTable() {
    static const std::vector<AnimationRow> rows = {
        {{"u1"}, {"u1u4u21", 600, Frames::Range, 1, 20, false, 2, -60, 0.25, 0.25}, {}},
        {{"u4", "u21"}, {"u1u4u21", 1200, Frames::Range, 1, 20, false, 3.5, -71, 0.43, 0.43}, {}},
        {{"m7", "m8"}, {"m7m8m10", 7000, Frames::HoldAndSwing, 0, 0, false, 14, -24}, {}},
        {{"m10"}, {"m7m8m10", 7000, Frames::HoldAndSwing, 0, 0, false, 0, -32}, {}},
        {{"m5"}, {"m5m6m9", 7000, Frames::HoldAndSwing, 0, 0, false, -21, -62}, {}},
        {{"m6"}, {"m5m6m9", 7000, Frames::HoldAndSwing, 0, 0, false, 27, -40}, {}},
        {{"m9"}, {"m5m6m9", 7000, Frames::HoldAndSwing, 0, 0, false, -22, -45}, {}},
        {{"m18"}, {"m35", 1200, Frames::Range, 1, 17, false, 0, -61, 0.3, 0.3}, {}},
        {{"m35"}, {"m35", 1200, Frames::Range, 1, 17, false, 0.5, -75.5, 0.3, 0.3}, {}},
        {{"m37"}, {"m35", 1200, Frames::Range, 1, 17, false, 0.5, -67, 0.3, 0.3}, {}},
        {{"m36"}, {"m35", 2000, Frames::Range, 1, 17, false, 0.5, -140}, {}},
        {{"m38"}, {"m35", 2000, Frames::Range, 1, 17, false, 0.5, -139}, {}},
        {{"m161"}, {"m161", 2000, Frames::Flash, 0, 0, false, 0, -23, 0.5, 0.5, true}, {}},
        {{"m162"}, {"m161", 2000, Frames::Flash, 0, 0, false, 0, -23, -0.5, 0.5, true}, {}},
        {{"c43"}, {"c43", 2000, Frames::Range, 1, 6, false, 9.5, -103.5}, {}},
        {{"c221"}, {"c221", 1500, Frames::Range, 1, 9, false, -1, -64.25}, {}},
        {{"c222"}, {"c222", 1500, Frames::Range, 1, 9, false, 80.75, -78}, {}},
        {{"d210"}, {"d210", 1500, Frames::Range, 1, 9, true, 0, -56}, {}},
        {{"i87"}, {"i87i88", 2000, Frames::Ramp, 0, 0, true, -1, -52}, {}},
        {{"i88"},
         {"i87i88", 2000, Frames::Ramp, 0, 0, true, 13, -59.5},
         Part{"i87i88", 2000, Frames::ReversedRamp, 0, 0, true, -13.5, -46}},
        {{"b2"}, {"crane1", 5000, Frames::Range, 1, 60, true, -11.25, -26.25}, {}},
        {{"b3"}, {"crane1", 5000, Frames::Range, 1, 60, true, -13.25, -27.75}, crane3Part(13.25, -54.75)},
        {{"b4"}, {"crane2", 8000, Frames::Range, 1, 60, true, 1, -60}, crane3Part(39.25, -45.75)},
        {{"b5"}, {"crane2", 8000, Frames::Range, 1, 60, true, -26.25, -92.25}, crane3Part(7.25, -78.75)},
    };
    return rows;
}

// Sheets loaded once per look and name (again after their picture was released).
engine::ImageSheetPtr animationSheet(const std::string& name, const std::string& look) {
    // The key is the full path, look included, so the day and night versions of a sheet are kept
    // side by side.
    static std::map<std::string, engine::ImageSheetPtr, std::less<>> loaded;
    const std::string path = "images/assets/animations/" + look + "/" + name + ".png";
    // An entry counts only while its texture is still alive. A null sheet or a released texture
    // falls through to the load below, which overwrites the entry.
    if (auto it = loaded.find(path);
        it != loaded.end() && it->second && it->second->texture && !it->second->texture->released)
        return it->second;
    // A name without a row in kSheets gives null, and makePart then makes no sprite. The cell size
    // cannot be had from the picture alone, so a new sheet needs its row here first.
    for (const SheetSpec& s : kSheets)
        if (name == s.name)
            return loaded[path] = engine::loadGridSheet(path, s.frameWidth, s.frameHeight, s.count);
    return nullptr;
}

// Turns one table row into a stopped sprite: fetch the sheet, build the frame list, then place and
// scale the sprite. The caller has to start it, as getBuildingImage does with play().
std::shared_ptr<engine::Sprite> makePart(const Part& p, engine::Group* group, const std::string& look) {
    engine::ImageSheetPtr sheet = animationSheet(p.sheet, look);
    if (!sheet) return nullptr;
    std::vector<int> frames;
    switch (p.frames) {
        case Frames::Range:
            frames = range(p.from, p.to);
            break;
        case Frames::HoldAndSwing:
            frames = holdAndSwingFrames();
            break;
        case Frames::Flash:
            frames = flashFrames();
            break;
        case Frames::Ramp:
            frames = rampFrames(false);
            break;
        case Frames::ReversedRamp:
            frames = rampFrames(true);
            break;
    }
    // The lists are written from 1, so Range 1 to 20 becomes 0 to 19 here. This must happen
    // exactly once, after the switch, for all the kinds.
    for (int& f : frames) f -= 1;  // the sheet's frames count from 0
    auto sprite = std::make_shared<engine::Sprite>(
        sheet, std::vector<engine::SpriteSequence>{{"animation", frames, p.cycleMs, 0, p.bounce}});
    sprite->setPosition(p.x, p.y);
    sprite->setScale(p.xScale, p.yScale);
    if (p.additive) sprite->setBlendMode(engine::BlendMode::Add);
    // Insertion order sets the stacking, so the part made later lies above. Without a group the
    // sprite is returned unattached.
    if (group) group->insert(sprite);
    return sprite;
}

// A look passed in wins over the run's own, and an empty run look counts as "day". The result is
// used as a folder name by animationSheet and compared with "night" for the emitters.
std::string lookOf(const std::optional<std::string>& dayOrNight) {
    if (dayOrNight) return *dayOrNight;
    return gameStats.dayOrNight.empty() ? "day" : gameStats.dayOrNight;
}

}  // namespace

BuildingAnimation getBuildingAnimation(std::string_view code, engine::Group* group,
                                       std::optional<std::string> dayOrNight) {
    for (const AnimationRow& row : animationTable())
        for (const char* c : row.codes)
            if (code == c) {
                const std::string look = lookOf(dayOrNight);
                BuildingAnimation a;
                a.first = makePart(row.first, group, look);
                // Made after the first part so that it ends up above it.
                if (row.second) a.second = makePart(*row.second, group, look);
                return a;
            }
    return {};
}

// Picks the effect by the name in the building's record, then adjusts it by case. An unknown code
// or a record without an effect gives two null emitters.
BuildingEmitters getBuildingEmitter(std::string_view code, engine::Group* group, int size, int mirror, bool,
                                    std::optional<std::string> dayOrNight) {
    const BuildingSpec* spec = getBuilding(code);
    if (!spec || spec->emitter.empty()) return {};
    const bool night = lookOf(dayOrNight) == "night";
    const std::string& name = spec->emitter;
    auto make = [group](const std::string& effect) { return particleEffects().newEmitter(effect, group); };
    // Any mirror value other than 1 sets the scale to plain 1, so only 1 turns the effect round.
    auto mirrorIt = [mirror](const EmitterPtr& e) { e->display->setXScale(mirror == 1 ? -1 : 1); };
    // Darkens the start colour at night only, by setting red, green and blue to one grey; by day
    // the effect keeps the colour it was made with.
    auto startGrey = [night](const EmitterPtr& e, float grey) {
        if (!night || !e->emitter) return;
        engine::Color& c = e->emitter->params().startColour;
        c.r = c.g = c.b = grey;
    };

    // The second emitter is made first so that the first lies above it.
    BuildingEmitters out;
    // Only "u8" gets a second plume. Its first one comes from the general vapour case further
    // down, so both branches run for this code.
    if (name == "watervapour" && code == "u8") {
        out.second = make("effects/watervapour.json");
        out.second->display->setPosition(-45, -100);
        mirrorIt(out.second);
        startGrey(out.second, 0.15f);
    } else if (name == "supremecourt") {
        out.second = make("effects/fountain.json");
        out.second->display->setPosition(60, -36);
    } else if (name == "brandenburggate") {
        out.second = make("effects/smallfountain.json");
        out.second->display->setPosition(37, -34);
    }

    if (name == "smoke") {
        out.first = make("effects/smoke.json");
        mirrorIt(out.first);
        startGrey(out.first, 0.5f);
    } else if (name == "watervapour") {
        out.first = make("effects/watervapour.json");
        mirrorIt(out.first);
        startGrey(out.first, 0.15f);
    } else if (name == "supremecourt") {
        out.first = make("effects/fountain.json");
        out.first->display->setPosition(13, -15);
    } else if (name == "fountain") {
        out.first = make("effects/fountain.json");
        // Larger buildings get a bigger fountain: the speed is set to 30 and both particle sizes
        // are doubled. This has to come before the loop below, which reads the particle sizes.
        if (size > 1) {
            if (out.first->emitter) out.first->emitter->params().speed = 30;
            out.first->setParticleSizes(out.first->startParticleSize * 2, out.first->finishParticleSize * 2);
        }
    } else if (name == "brandenburggate") {
        out.first = make("effects/smallfountain.json");
        out.first->display->setPosition(-5, -13);
    } else {
        // Any other name is used directly as the effect's file name, so a new effect that needs no
        // adjustment needs no branch here.
        out.first = make("effects/" + name + ".json");
    }

    // Either emitter may be null, and in most cases the second is. The loop works on copies of the
    // pointers, but the emitters they point to are the ones returned.
    for (const EmitterPtr& e : {out.first, out.second}) {
        if (!e) continue;
        e->setEmitInto(group);
        e->startSize = e->startParticleSize;
        e->endSize = e->finishParticleSize;
    }
    // Comes after the loop, which would otherwise overwrite the reduced values. Only the second
    // fountain shrinks, to three quarters.
    if (name == "supremecourt") {
        out.second->startSize *= 0.75;
        out.second->endSize *= 0.75;
    }
    // A y of 0 means that no branch has placed the first emitter, so it takes the position in the
    // record. The fixed places, such as (13, -15) for "supremecourt", are kept. A new branch that
    // places an emitter at y 0 would have its position replaced here.
    if (out.first->display->y() == 0) out.first->display->setPosition(spec->emitterX, spec->emitterY);
    return out;
}

}  // namespace gridmere
