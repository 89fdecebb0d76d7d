// Road, dirt road, path, railway and subway pieces, bridge arches, overpass decks, traffic
// lights and the transport picker cards. Network sheets hold the art at twice the drawn size.
#include <algorithm>
#include <cmath>

#include "isodraw.hpp"
#include "sheet.hpp"

namespace ag {

namespace {

// piece -> neighbour mask (y-1: 1, y+1: 2, x-1: 4, x+1: 8), the inverse of the joining table
int maskOfPiece(int piece) {
    static const int kMask[17] = {0, 1, 8, 2, 4, 5, 9, 10, 6, 11, 14, 7, 13, 3, 12, 15, 0};
    return piece >= 1 && piece <= 16 ? kMask[piece] : 0;
}

// Point of a network piece at double scale: (u, v) 0..1 over the tile, z lift in px.
struct Piece {
    Image& img;
    Look look;
    float H;  // frame height; the diamond sits at the bottom
    Pt p(float u, float v, float z = 0) const {
        return {60 + (u - v) * 60, H - ((1 - u) + (1 - v)) * 30 - z};
    }
    float slopeZ = 0;    // lift per unit, set for slope pieces
    int slopeAxis = -1;  // 0: high at v = 0, 1: high at u = 1, 2: high at v = 1, 3: high at u = 0
    float base = 0;
    float z(float u, float v) const {
        switch (slopeAxis) {
            case 0:
                return base + (1 - v) * slopeZ;
            case 1:
                return base + u * slopeZ;
            case 2:
                return base + v * slopeZ;
            case 3:
                return base + (1 - u) * slopeZ;
            default:
                return base;
        }
    }
    void rect(float u0, float u1, float v0, float v1, Col c) {
        img.fillPolygon(
            {p(u0, v0, z(u0, v0)), p(u1, v0, z(u1, v0)), p(u1, v1, z(u1, v1)), p(u0, v1, z(u0, v1))},
            look.c(c));
    }
    void seg(float u0, float v0, float u1, float v1, float w, Col c) {
        img.line(p(u0, v0, z(u0, v0)), p(u1, v1, z(u1, v1)), w, look.c(c));
    }
};

// Lays a network along the arms of the mask: `half` is half the width in tile units.
void arms(Piece& pc, int mask, float half, Col c) {
    const float a = 0.5f - half, b = 0.5f + half;
    pc.rect(a, b, a, b, c);
    if (mask & 1) pc.rect(a, b, 0, a, c);
    if (mask & 2) pc.rect(a, b, b, 1, c);
    if (mask & 4) pc.rect(0, a, a, b, c);
    if (mask & 8) pc.rect(b, 1, a, b, c);
    if (mask == 0) pc.rect(a - 0.1f, b + 0.1f, a - 0.1f, b + 0.1f, c);
}

void centreLines(Piece& pc, int mask, Col c) {
    const int count = (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1);
    if (count > 2) return;  // junctions carry no centre line
    auto dash = [&](float u0, float v0, float u1, float v1) {
        for (int k = 0; k < 3; ++k) {
            const float t0 = k / 3.f + 0.05f, t1 = k / 3.f + 0.2f;
            pc.seg(u0 + (u1 - u0) * t0, v0 + (v1 - v0) * t0, u0 + (u1 - u0) * t1, v0 + (v1 - v0) * t1, 1.4f,
                   c);
        }
    };
    if (mask & 1) dash(0.5f, 0, 0.5f, 0.5f);
    if (mask & 2) dash(0.5f, 0.5f, 0.5f, 1);
    if (mask & 4) dash(0, 0.5f, 0.5f, 0.5f);
    if (mask & 8) dash(0.5f, 0.5f, 1, 0.5f);
}

// Height of a bridge deck above the water: one land step at double scale.
constexpr float kBridgeDeck = 13.33f;

// Shape of a piece 1..26 of a road-like network (slopes 17-20 and bridge decks 21-26).
int shapeOf(int piece, Piece& pc) {
    if (piece <= 16) return maskOfPiece(piece);
    if (piece <= 20) {
        pc.slopeAxis = piece - 17;
        pc.slopeZ = 13.3f;
        return (piece == 17 || piece == 19) ? 3 : 12;
    }
    return piece <= 23 ? 3 : 12;  // bridge pieces along y, then along x
}

void roadInto(Image& img, int piece, bool dirt, float base, Look look) {
    Piece pc{img, look, float(img.height())};
    // Bridge decks (on water at height 0) stand one land step up, level with the banks.
    pc.base = piece >= 21 && piece <= 26 ? base + kBridgeDeck : base;
    const int mask = shapeOf(piece, pc);
    if (dirt) {
        arms(pc, mask, 0.3f, rgb(0x9b7d55));
        arms(pc, mask, 0.22f, rgb(0xae9066));
        return;
    }
    arms(pc, mask, 0.42f, pal::kerb);
    arms(pc, mask, 0.32f, pal::asphalt);
    centreLines(pc, mask, rgb(0xf2f0e6));
    if (piece >= 21 && piece <= 26) {  // bridge railings
        const bool alongY = piece <= 23;
        for (float s : {0.08f, 0.92f})
            alongY ? pc.seg(s, 0, s, 1, 2, rgb(0xd8d4cc)) : pc.seg(0, s, 1, s, 2, rgb(0xd8d4cc));
    }
}

Image pathPiece(int piece, int style) {
    Image img(120, 60);
    Piece pc{img, Look{}, 60.f};
    const int mask = shapeOf(piece, pc);
    pc.slopeZ = std::min(pc.slopeZ, 0.f);  // the path frames have no room above the diamond
    pc.slopeAxis = -1;
    const Col edge = style ? rgb(0x9d968a) : rgb(0xc9b07a), fill = style ? rgb(0xbdb6a8) : rgb(0xdcc48c);
    arms(pc, mask, 0.2f, edge);
    arms(pc, mask, 0.15f, fill);
    return img;
}

Image railInto(int piece, Look look) {
    Image img(120, 80);
    Piece pc{img, look, 80.f};
    int mask;
    if (piece >= 31) {  // switches: a straight with a branch
        const int k = piece - 31;
        mask = (k < 4 ? 3 : 12) | (1 << (2 + (k % 2)) >> (k < 4 ? 0 : 2));
    } else if (piece >= 27) {
        mask = piece <= 28 ? 3 : 12;
    } else {
        mask = shapeOf(piece, pc);
    }
    arms(pc, mask, 0.3f, rgb(0x9a948a));
    // sleepers and rails along each arm
    auto track = [&](float u0, float v0, float u1, float v1) {
        const bool alongV = std::fabs(u1 - u0) < 0.01f;
        for (int k = 0; k < 5; ++k) {
            const float t = (k + 0.5f) / 5;
            const float u = u0 + (u1 - u0) * t, v = v0 + (v1 - v0) * t;
            alongV ? pc.seg(u - 0.22f, v, u + 0.22f, v, 2.4f, rgb(0x6b4a2e))
                   : pc.seg(u, v - 0.22f, u, v + 0.22f, 2.4f, rgb(0x6b4a2e));
        }
        for (float o : {-0.12f, 0.12f})
            alongV ? pc.seg(u0 + o, v0, u1 + o, v1, 1.6f, pal::rail)
                   : pc.seg(u0, v0 + o, u1, v1 + o, 1.6f, pal::rail);
    };
    if (mask & 1) track(0.5f, 0, 0.5f, 0.5f + (mask & 2 ? 0 : 0.12f));
    if (mask & 2) track(0.5f, 0.5f - (mask & 1 ? 0 : 0.12f), 0.5f, 1);
    if (mask & 4) track(0, 0.5f, 0.5f + (mask & 8 ? 0 : 0.12f), 0.5f);
    if (mask & 8) track(0.5f - (mask & 4 ? 0 : 0.12f), 0.5f, 1, 0.5f);
    if (mask == 0) track(0.3f, 0.5f, 0.7f, 0.5f);
    return img;
}

Image subwayPiece(int piece) {
    Image img(120, 80);
    Piece pc{img, Look{}, 80.f};
    const int mask = piece == 15 ? 15 : (piece <= 16 ? maskOfPiece(piece) : 3);
    arms(pc, mask, 0.12f, rgb(0x2a5fa8));
    arms(pc, mask, 0.06f, rgb(0x6fa0e0));
    if (piece == 15) {
        const Pt c = pc.p(0.5f, 0.5f);
        img.fillEllipse(c.x, c.y, 16, 8, rgb(0xf4f4f0));
        img.ring(c.x, c.y, 16, 8, 3, rgb(0xd0302a));
    }
    return img;
}

Image overpassDeck(int index) {
    Image img(120, 80);
    Look look;
    Piece pc{img, look, 80.f};
    const bool ramp = index == 1 || index == 3 || index == 4 || index == 6;
    const bool alongX = index <= 3 || index == 8 || index == 10;
    int mask = alongX ? 12 : 3;
    if (index == 7) mask = 3 | 8;
    if (index == 8) mask = 12 | 2;
    if (index == 9) mask = 3 | 4;
    if (index == 10) mask = 12 | 1;
    if (index == 11) mask = 15;
    const float deckZ = 24;
    if (ramp) {
        pc.slopeZ = deckZ;
        pc.slopeAxis = index == 1 ? 1 : index == 3 ? 3 : index == 4 ? 2 : 0;
    } else {
        pc.base = deckZ;
        // pillars under the deck
        const Pt a = pc.p(0.5f, 0.5f, 0), b = pc.p(0.5f, 0.5f, deckZ);
        img.fillRect(a.x - 5, b.y, 10, a.y - b.y, look.c(rgb(0xb5b1a8), kLightLeft));
        img.fillRect(a.x, b.y, 5, a.y - b.y, look.c(rgb(0xb5b1a8), kLightRight));
    }
    arms(pc, mask, 0.44f, rgb(0xc4c0b6));
    arms(pc, mask, 0.34f, pal::asphalt);
    centreLines(pc, mask, rgb(0xf2f0e6));
    return img;
}

// A bridge arch along y (the game mirrors it for spans along x), standing on the water: the face
// of the span towards x+1 from the water up to the deck, opened by an arch between piers at the
// tile's ends, and above the deck an arch over the carriageway with its hangers, taller on the
// tall sheet (codes from 18 on). Stone for the low codes, steel from 10 on.
Image bridgeArch(int code, int frameH, bool night) {
    Image img(120, frameH);
    Look look{night};
    Piece pc{img, look, float(frameH)};
    const float u = 0.92f;
    const bool steel = code >= 10;
    const Col colour = steel ? rgb(0x8c96a2) : rgb(0xc9b994);
    const float rise = code >= 18 ? 150.f : 60.f;
    constexpr float kPi = 3.14159265f;
    std::vector<Pt> face;
    for (int k = 0; k <= 24; ++k) face.push_back(pc.p(u, k / 24.f, kBridgeDeck));
    for (int k = 24; k >= 0; --k) {
        const float v = k / 24.f;
        face.push_back(pc.p(u, v, (kBridgeDeck - 4) * std::sqrt(std::sin(kPi * v))));
    }
    img.fillPolygon(face, look.c(colour, kLightRight));
    pc.seg(u, 0, u, 1, 3, colour);  // the deck's edge
    std::vector<Pt> arch;
    for (int k = 0; k <= 24; ++k) {
        const float v = k / 24.f;
        arch.push_back(pc.p(u, v, kBridgeDeck + rise * std::sin(kPi * v)));
    }
    for (std::size_t k = 1; k < arch.size(); ++k)
        img.line(arch[k - 1], arch[k], steel ? 4.f : 5.f, look.c(colour));
    for (int h = 1; h < 6; ++h) {
        const float v = h / 6.f;
        img.line(pc.p(u, v, kBridgeDeck), pc.p(u, v, kBridgeDeck + rise * std::sin(kPi * v)), 1.2f,
                 look.c(steel ? rgb(0x5a626c) : rgb(0xa89870)));
    }
    return img;
}

Image trafficLight(int frame) {
    Image img(103, 85);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 86 : 16;
        img.line({x, 84}, {x, 20}, 3, rgb(0x3a3a3a));
        img.fillRect(x - 6, 8, 12, 28, rgb(0x2a2a2a));
        const bool green = (frame == 0) != (side == 1);
        img.fillCircle(x, 15, 4, green ? rgb(0x4a2020) : rgb(0xff3a2a));
        img.fillCircle(x, 28, 4, green ? rgb(0x40e060) : rgb(0x1f3a20));
    }
    return img;
}

}  // namespace

Image roadPiece(int piece, bool dirt) {
    Image img(120, 80);
    roadInto(img, piece, dirt, 0, Look{});
    return img;
}

Image railPiece(int piece) {
    return railInto(piece, Look{});
}

void genNetworks(const Context& c) {
    const std::string dir = c.out + "/images/assets/";
    std::vector<Frame> roads(72, Frame{"", Image(120, 80)});
    for (int p = 1; p <= 26; ++p) roads[p - 1].img = roadPiece(p, false);
    for (int o = 1; o <= 11; ++o) roads[26 + o - 1].img = overpassDeck(o);
    for (int p = 1; p <= 26; ++p) roads[40 + p - 1].img = roadPiece(p, true);
    for (int j = 0; j < 4; ++j) {  // dirt road meeting a paved one
        Image img = roadPiece(j < 2 ? 13 : 14, true);
        Piece pc{img, Look{}, 80.f};
        const bool alongY = j < 2;
        const float a = (j % 2) ? 0.5f : 0.f, b = a + 0.5f;
        alongY ? pc.rect(0.08f, 0.92f, a, b, pal::kerb) : pc.rect(a, b, 0.08f, 0.92f, pal::kerb);
        alongY ? pc.rect(0.18f, 0.82f, a, b, pal::asphalt) : pc.rect(a, b, 0.18f, 0.82f, pal::asphalt);
        roads[66 + j].img = img;
    }
    for (size_t i = 0; i < roads.size(); ++i) roads[i].name = "road" + std::to_string(i + 1);
    writeGridSheet(dir + "roads", roads, 120, 80, 8, 960, 720);

    std::vector<Frame> rails;
    for (int p = 1; p <= 40; ++p)
        rails.push_back({"railway" + std::to_string(p), p <= 38 ? railPiece(p) : Image(120, 80)});
    writeGridSheet(dir + "railway", rails, 120, 80, 8, 960, 400);

    std::vector<Frame> paths;
    for (int s = 0; s < 2; ++s)
        for (int p = 1; p <= 26; ++p) paths.push_back({"path" + std::to_string(s * 26 + p), pathPiece(p, s)});
    while (paths.size() < 56) paths.push_back({"path" + std::to_string(paths.size() + 1), Image(120, 60)});
    writeGridSheet(dir + "paths", paths, 120, 60, 8, 960, 420);

    std::vector<Frame> subway;
    for (int p = 1; p <= 20; ++p) subway.push_back({"subway" + std::to_string(p), subwayPiece(p)});
    writeGridSheet(dir + "subway", subway, 120, 80, 4, 480, 400);

    for (int k = 0; k < 2; ++k) {
        const bool night = k == 1;
        const std::string sub = night ? "night/" : "day/";
        std::vector<Frame> b1, b2, pb;
        for (int a = 1; a <= 16; ++a) b1.push_back({"bridge" + std::to_string(a), bridgeArch(a, 200, night)});
        for (int a = 1; a <= 16; ++a)
            b2.push_back({"bridge" + std::to_string(a + 17), bridgeArch(a + 17, 300, night)});
        for (int a = 1; a <= 6; ++a) {
            Image img(120, 100);
            Look look{night};
            img.fillRect(0, 56, 120, 5, look.c(rgb(0x9a7a52)));
            const float px = 20 + (a % 3) * 40;
            img.fillRect(px - 3, 60, 6, 38, look.c(rgb(0x7a5a3a)));
            img.line({0, 50}, {120, 50}, 1.5f, look.c(rgb(0x7a5a3a)));
            pb.push_back({"pathbridge" + std::to_string(a), img});
        }
        writeGridSheet(dir + sub + "bridges", b1, 120, 200, 8, 960, 400);
        writeGridSheet(dir + sub + "bridges2", b2, 120, 300, 8, 960, 600);
        writeGridSheet(dir + sub + "pathbridge", pb, 120, 100, 3, 360, 200);
    }
    writeGridSheet(dir + "animations/trafficlights",
                   {{"trafficlight1", trafficLight(0)}, {"trafficlight2", trafficLight(1)}}, 103, 85, 2);

    // picker cards of the transport tool: a small patch of the network on a rounded card
    struct Card {
        const char* name;
        int kind;  // 0 road, 1 dirt, 2 path, 3 rail, 4 subway, 5 overpass
        int piece;
    };
    const Card cards[] = {{"dirtroad", 1, 13},    {"road", 0, 15},        {"roadupgrade", 0, 14},
                          {"roadtunnel", 0, 13},  {"overpass", 5, 2},     {"path", 2, 15},
                          {"path2", 2, 41},       {"pathupgrade", 2, 14}, {"track", 3, 13},
                          {"tracktunnel", 3, 14}, {"subway", 4, 15}};
    for (const auto& cd : cards)
        for (int k = 0; k < 2; ++k) {
            Look look{k == 1};
            Image card(200, 150);
            card.fillRect(4, 4, 192, 142, look.c(rgb(0x8fbf5a)));
            card.fillRect(4, 4, 192, 6, look.c(rgb(0xa6d06f)));
            Image piece(120, 80);
            switch (cd.kind) {
                case 0:
                case 1:
                    roadInto(piece, cd.piece, cd.kind == 1, 0, look);
                    break;
                case 2:
                    piece = pathPiece(cd.piece > 26 ? cd.piece - 26 : cd.piece, cd.piece > 26);
                    break;
                case 3:
                    piece = railInto(cd.piece, look);
                    break;
                case 4:
                    piece = subwayPiece(cd.piece);
                    break;
                default:
                    piece = overpassDeck(cd.piece);
                    break;
            }
            card.drawScaled(piece, 10, 20, 180, 120);
            if (std::string(cd.name).find("tunnel") != std::string::npos) {
                card.fillEllipse(100, 70, 34, 30, look.c(rgb(0x6b5a48)));
                card.fillEllipse(100, 76, 24, 22, rgb(0x151515));
            }
            card.writePng(dir + "addroad/" + cd.name + (k ? "night" : "") + ".png");
        }
}

}  // namespace ag
