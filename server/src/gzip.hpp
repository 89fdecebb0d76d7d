#pragma once
// gzip for the server: answers packed on their way out, bodies unpacked on their way in, and maps
// kept packed in the database.
#include <cstddef>
#include <optional>
#include <string>

namespace gmserver {

// The text in the gzip format at a zlib level (1, the fastest, by default), or nothing when zlib
// fails.
std::optional<std::string> gzipped(const std::string& text, int level = 1);

// A gzip- or deflate-encoded text decoded, at most `cap` bytes of it. Nothing when it does not
// decode; `tooLarge` when it would pass the cap.
std::optional<std::string> inflated(const std::string& packed, bool gzip, std::size_t cap, bool& tooLarge);

// A city's map as the database keeps it: gzipped, in base64 behind a mark, so that a text column
// of either engine holds it and a save writes about a fifth of the bytes. A map kept before
// (its JSON text as it came) is read as it stands.
std::string packedMap(const std::string& mapJson);
// The map's JSON text, or nothing when the kept text does not decode.
std::optional<std::string> unpackedMap(const std::string& kept);
// The map's JSON text gzipped, as an answer carries it: a packed map without being unpacked.
std::optional<std::string> gzippedMap(const std::string& kept);

}  // namespace gmserver
