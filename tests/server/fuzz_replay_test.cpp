// The request fuzzing target's corpus and twenty thousand seeded mutations of it, run through the
// same entry as the fuzzer: no answer outside 200 and 4xx, nothing that the form reading accepts
// against its own rules, no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "requestfuzz.hpp"

namespace {

struct Seed {
    std::string name;
    std::string bytes;
};

std::vector<Seed> corpus() {
    std::vector<Seed> seeds;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GRIDMERE_SOURCE_DIR) /
                                                             "server/fuzz/corpus")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        seeds.push_back({e.path().filename().string(), s.str()});
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
    return seeds;
}

gmserver::fuzz::Outcome run(const std::string& bytes) {
    return gmserver::fuzz::runRequest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// The seeds say by their names what the server answers: ".ok" accepted, ".refused" a 4xx.
TEST(RequestFuzzReplay, CorpusAnswersAsItsNamesSay) {
    const auto seeds = corpus();
    ASSERT_GE(seeds.size(), 10u);
    for (const Seed& s : seeds) {
        const auto o = run(s.bytes);
        EXPECT_EQ(o.fault, "") << s.name;
        if (s.name.ends_with(".ok"))
            EXPECT_EQ(o.status, 200) << s.name;
        else
            EXPECT_TRUE(o.status >= 400 && o.status <= 499) << s.name << " answered " << o.status;
    }
}

TEST(RequestFuzzReplay, SeededMutationsStayWithin200And4xx) {
    const auto seeds = corpus();
    ASSERT_FALSE(seeds.empty());
    // Bytes that the form reading and the rules treat specially.
    const std::vector<std::string> tokens = {
        "%",     "%2",  "%zz", "%00", "%ff",    "&",         "=",
        "+",     "&&",  "==",  "@",   "%C0%AF", "%ED%A0%80", "%F4%90%80%80",
        "1e999", "nan", "-0",  "%7B", "%5B",    "%22",       std::string(1, '\0'),
        "\xff"};
    std::mt19937 rng(20261229);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = seeds[pick(seeds.size())].bytes;
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = bytes.empty() ? 0 : pick(bytes.size() + 1);
            switch (pick(5)) {
                case 0:
                    if (!bytes.empty()) bytes[std::min(at, bytes.size() - 1)] = static_cast<char>(pick(256));
                    break;
                case 1:
                    bytes.insert(at, 1, static_cast<char>(pick(256)));
                    break;
                case 2:
                    if (at < bytes.size())
                        bytes.erase(at, 1 + pick(std::min<std::size_t>(8, bytes.size() - at)));
                    break;
                case 3:
                    bytes.insert(at, tokens[pick(tokens.size())]);
                    break;
                default:
                    // Another path or other flags for the same fields.
                    if (bytes.size() >= 2) bytes[pick(2)] = static_cast<char>(pick(256));
                    break;
            }
        }
        const auto o = run(bytes);
        ASSERT_EQ(o.fault, "") << o.path << " given " << printable(bytes);
        if (o.status == 200) ++accepted;
    }
    // The mutations must keep reaching the handlers, not only the refusals in front of them.
    EXPECT_GT(accepted, 1000);
}

}  // namespace
