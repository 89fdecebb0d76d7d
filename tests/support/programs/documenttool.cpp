// A developer's tool for saved documents, used to make and check the save fixtures:
//   documenttool decode FILE            the document's JSON on standard output
//   documenttool encode JSONFILE FILE   FILE enciphered as the game saves it
//   documenttool resave DIR UNIX        loads the city in the documents folder DIR and saves it
//                                       again with the device clock held at UNIX seconds
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/documentcity.hpp"

using namespace gridmere;

namespace {

std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int resave(const char* dir, const char* unix) {
    if (const int failed = testsupport::loadDocumentCity(GRIDMERE_RUNTIME_DIR, dir, std::stoll(unix)))
        return failed;
    gameStats.saveMap(true, nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "decode" && argc == 3) {
        const auto document = documents::decipher(readAll(argv[2]));
        if (!document) return 1;
        std::cout << document->dump(1) << "\n";
        return 0;
    }
    if (what == "encode" && argc == 4) {
        const auto document = nlohmann::json::parse(readAll(argv[2]), nullptr, false);
        const auto text = document.is_discarded() ? std::nullopt : documents::encipher(document);
        if (!text) return 1;
        std::ofstream(argv[3], std::ios::binary) << *text;
        return 0;
    }
    if (what == "resave" && argc == 4) return resave(argv[2], argv[3]);
    std::cerr << "usage: documenttool decode FILE | encode JSONFILE FILE | resave DIR UNIX\n";
    return 2;
}
