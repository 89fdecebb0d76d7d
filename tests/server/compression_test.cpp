// How the data server compresses its JSON answers: gzip when the client takes it, whatever else it
// offers (brotli cost the server about a second per map), never twice, and small answers as they are.
#include <httplib.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "gzip.hpp"
#include "server_fixture.hpp"

using namespace servertest;

namespace {

std::string gunzip(const std::string& packed) {
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    std::string out;
    char buffer[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : std::string("not gzip");
}

}  // namespace

TEST_F(ServerTest, JsonAnswersAreGzippedWhenTakenAndNeverBrotli) {
    gmserver::CityUpload u;
    u.deviceId = "city-1";
    u.name = "Rivertown";
    u.level = 12;
    u.record = R"({"xp":1})";
    const std::string map =
        nlohmann::json(std::vector<std::string>(20000, "2,c12,,1,,,,3,1800000000")).dump();
    u.map = map;
    storage->saveCity(u);

    httplib::SSLClient client("127.0.0.1", loopback.port());
    client.set_ca_cert_path(loopback.certFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_decompress(false);  // the body as it came over the wire
    struct Case {
        const char* acceptEncoding;
        const char* script;
        bool gzipped;
    };
    const std::vector<Case> cases = {
        {"deflate, gzip, br, zstd", "getmap.php", true},  // what the game's libcurl offers
        {"br", "getmap.php", false},
        {"br, gzip;q=0", "getmap.php", false},
        {"GZIP ; q=0.5", "getmap.php", true},
        {"*", "getmap.php", true},
        {"", "getmap.php", false},
        {"gzip, br", "get.php", false},  // a small answer goes as it is
    };
    for (const Case& c : cases) {
        const httplib::Headers headers = {{"device", "city-1"},
                                          {"hash", gmserver::cityHash("city-1")},
                                          {"Accept-Encoding", c.acceptEncoding}};
        auto res = client.Get(
            std::string("/gridmere2/php/") + c.script + "?city-1" + std::to_string(kServerNow), headers);
        ASSERT_TRUE(res) << c.acceptEncoding;
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.gzipped ? "gzip" : "") << c.acceptEncoding;
        EXPECT_EQ(res->get_header_value_count("Content-Encoding"), c.gzipped ? 1u : 0u) << c.acceptEncoding;
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("application/json", 0), 0u);
        const std::string body = c.gzipped ? gunzip(res->body) : res->body;
        EXPECT_EQ(body, std::string(c.script) == "get.php" ? *u.record : map) << c.acceptEncoding;
    }
}

TEST(KeptMaps, APackedMapAndOneKeptBeforeReadBackAsTheirJson) {
    const std::string map =
        nlohmann::json(std::vector<std::string>(40000, "2,c12,,1,,,,3,1800000000")).dump();
    const std::string packed = gmserver::packedMap(map);
    EXPECT_LT(packed.size() * 10, map.size());
    for (const std::string& kept : {packed, map}) {  // saved now, and saved as JSON before
        EXPECT_EQ(gmserver::unpackedMap(kept), map);
        const auto answer = gmserver::gzippedMap(kept);
        ASSERT_TRUE(answer);
        EXPECT_EQ(gunzip(*answer), map);
    }
    // Short maps survive the base64 padding of every length.
    for (const std::string small : {"[]", "[[\"a\"]]", "[[\"ab\"]]", "[[\"abc\"]]"})
        EXPECT_EQ(gmserver::unpackedMap(gmserver::packedMap(small)), small);
    // A damaged packed map reads as none rather than as garbage.
    EXPECT_FALSE(gmserver::unpackedMap("gz64:not base64!"));
    EXPECT_FALSE(gmserver::unpackedMap("gz64:" + packed.substr(5, 40)));
}
