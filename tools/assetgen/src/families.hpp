// The families of pictures and sounds the generator writes. Each family writes its own files
// and nothing else, so the families can run on separate threads without changing the output.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace ag {

struct Context {
    std::string out;           // resource directory
    nlohmann::json catalogue;  // data/buildings.json
    Font heavy, light, bold, mono;
};

// Palette shared by every family.
namespace pal {
inline const Col grass = rgb(0x7fb24a), grassDark = rgb(0x5e9438), soil = rgb(0x9b7a52), sand = rgb(0xe2cf93);
inline const Col water = rgb(0x3f8fc4), waterDeep = rgb(0x2d6f9f), asphalt = rgb(0x5a5d63),
                 kerb = rgb(0xc9c6bd);
inline const Col paving = rgb(0xbdb7a8), concrete = rgb(0xa9a9a4), roofRed = rgb(0xb5533c),
                 roofGrey = rgb(0x6f7479);
inline const Col glass = rgb(0x4d6f8c), lit = rgb(0xffd878), white = rgb(0xf4f1ea), rail = rgb(0x8d8f93);
inline const Col night = {0.30f, 0.34f, 0.52f, 1.f};  // multiplier of the night look
}  // namespace pal

void genGround(const Context& c);
void genBuildings(const Context& c, int part, int parts);
void genBuildingSheets(const Context& c);  // trees, animation sheets, padlock, extras
void genNetworks(const Context& c);
void genVehicles(const Context& c);
void genUi(const Context& c);
void genEffects(const Context& c);
void genAudio(const Context& c);
void genIcons(const Context& c);  // the application icon in its desktop sizes (icons/)

// Single pictures used by the contact sheet.
Image buildingPicture(const nlohmann::json& rec, bool night, bool full);
Image treePicture(const std::string& code, int w, int h, bool night);
Image roadPiece(int piece, bool dirt);
Image railPiece(int piece);
Image carFrame(int type, int heading);
Image shipFrame(int type, int heading, bool night);
Image planeFrame(int type, int heading);
Image landTexture(int n);
void writeContactSheet(const Context& c, const std::string& path);

}  // namespace ag
