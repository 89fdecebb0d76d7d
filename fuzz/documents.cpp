// The document loader: enciphered text as it could be found in the documents directory, and plain
// JSON enciphered and read back (which must give the same value).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/json.hpp"
#include "persistence/documentstore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)gridmere::documents::decipher(text);
    if (auto value = engine::json::decode(text)) {
        auto cipher = gridmere::documents::encipher(*value);
        if (!cipher) __builtin_trap();
        auto back = gridmere::documents::decipher(*cipher);
        if (!back || engine::json::encode(*back) != engine::json::encode(*value)) __builtin_trap();
    }
    return 0;
}
