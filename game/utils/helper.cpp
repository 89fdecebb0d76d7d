/*
 * Holds small helpers without shared state of their own: a one-line report of device and game
 * state, the light-to-dark fill used by the charts, checks on display objects, and a printer for
 * JSON values. The report only reads gameStats and the device; the printer writes to the console,
 * recursing through dump for nested values.
 */
#include "utils/helper.hpp"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "buildsettings.hpp"
#include "engine/device.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {
// Resident memory of the process, counted in pages by the system and converted to bytes; 0 when
// statm cannot be read.
long long residentBytes() {
    std::ifstream f("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (f >> pages >> resident) return resident * sysconf(_SC_PAGESIZE);
    return 0;
}
}  // namespace

// Joins name and value pairs with commas into a single line. Some pairs appear only when they
// apply, such as nF and sR, so a reader of the text must not rely on a fixed number of fields.
std::string getDebugInfo() {
    using engine::json::numberText;
    const engine::device::Machine d = engine::device::machine();
    const GameStats& g = gameStats;
    const long long mb = 1048576;
    std::string s = "game id =" + _deviceID;
    s += ", device id = " + d.identifier;
    s += ", game = Gridmere 2";
    s += ", city = " + g.cityName;
    s += ", build = " + std::string(buildsettings::buildNumber) + " (" + buildsettings::buildCode + ")";
    s += ", model = " + getDeviceModel();
    // Integer division drops the fraction, so both figures are whole megabytes rounded down.
    s += ", mem = " + std::to_string(residentBytes() / mb) +
         "MB GPU= " + std::to_string(static_cast<long long>(engine::textures().memoryInUse()) / mb) + "MB";
    s += ", level = " + numberText(g.level);
    s += ", days = " + numberText(g.daysPlayed);
    s += ", gpId = " + g.gpId;
    s += ", aId = " + g.appleId;
    s += ", aR = " + numberText(g.appRatedValue.value_or(0));
    s += ", rC = " + numberText(g.resetCount);
    s += ", lan = " + (g.language.empty() ? std::string("en") : g.language);
    const std::tm tm = engine::DeviceClock::utcTime(engine::deviceUnixTime());
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &tm);
    s += ", dD = " + std::string(date);
    s += ", sV = " + numberText(g.startVersion);
    s += ", s = " + numberText(g.avgFPS);
    s += ", lm =" + numberText(g.lowMemoryCount);
    s += ", a = " + numberText(g.adsShown);
    // Any detail other than 1 or 2 is reported as off.
    s += g.detail == 1 ? ", d = high" : g.detail == 2 ? ", d = medium" : ", d = off";
    if (g.noFill) s += ", nF = true";
    if (g.resumeCount > 0) s += ", sR = " + numberText(g.resumeCount);
    return s;
}

// Runs from 0.3 darker to 0.3 lighter than the colour, each channel held within 0 to 1. For (0.2,
// 0.6, 1.0) that is (0, 0.3, 0.7) to (0.5, 0.9, 1). The result is opaque whatever the alpha of the
// colour.
engine::Gradient getGradientFill(const engine::Color& c, std::string_view direction) {
    auto ch = [](double v) { return static_cast<float>(mclamp(v, 0.0, 1.0)); };
    engine::Gradient g;
    g.from = {ch(c.r - 0.3), ch(c.g - 0.3), ch(c.b - 0.3), 1};
    g.to = {ch(c.r + 0.3), ch(c.g + 0.3), ch(c.b + 0.3), 1};
    using D = engine::Gradient::Direction;
    // Text other than left, up or down, including a misspelt direction, gives Right.
    g.direction = direction == "left"   ? D::Left
                  : direction == "up"   ? D::Up
                  : direction == "down" ? D::Down
                                        : D::Right;
    return g;
}

bool isDisplayObject(const engine::DisplayObject* x) {
    return x != nullptr && !x->isRemoved();
}

// Groups are refused even while they are on display; the null check in isDisplayObject must come
// first, before isGroup is called.
bool canSetFillColour(const engine::DisplayObject* x) {
    return isDisplayObject(x) && !x->isGroup();
}

namespace {
// Prints one line per element and calls itself for nested objects and arrays, indenting four more
// spaces each time. Array positions are shown from 1, so the first element reads [1]; key() is
// asked for objects only, as the JSON library throws when it is called on an array's iterator.
void dump(const nlohmann::json& v, const std::string& indent) {
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = v.is_array() ? "[" + std::to_string(std::distance(v.begin(), it) + 1) + "]"
                                             : "[" + it.key() + "]";
        const nlohmann::json& e = *it;
        if (e.is_object() || e.is_array()) {
            engine::console::print(indent + key + " => {");
            dump(e, indent + "    ");
            engine::console::print(indent + "}");
        } else {
            // Strings are quoted as they stand, without the escapes dump() would add; numbers,
            // booleans and null go through dump().
            engine::console::print(indent + key + " => " +
                                   (e.is_string() ? "\"" + e.get<std::string>() + "\"" : e.dump()));
        }
    }
}
}  // namespace

// Prints the outer braces itself because dump writes only the elements, so an empty object or
// array still shows as a pair of braces.
void print_r(const nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        engine::console::print("{");
        dump(value, "    ");
        engine::console::print("}");
    } else {
        engine::console::print(value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump());
    }
    // An empty line closes the output and separates it from the next value printed.
    engine::console::print("");
}

}  // namespace gridmere
