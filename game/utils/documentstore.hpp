#pragma once
// The document store: the game's own documents ("config", the city's record; "data", the map
// grid) kept enciphered in the documents directory, and the read-only data files ("data/...")
// read as plain JSON.
//
// A save never loses the document it replaces: the new text goes to "<name>tmp", is flushed to
// disk and renamed over the document in one step. A load that finds only the temporary file reads
// it. A document that exists but cannot be opened or decoded counts as absent, and is first kept
// beside itself as "<name>.unreadable.<time>" so that nothing the player had is destroyed
// silently; one that cannot even be moved stays in place and is not saved over in this run. The
// player is told either way (an "error" message box of the dialogs port).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.hpp"

namespace gridmere::documents {

using Directory = engine::files::Directory;

// The decoded document, or nothing when there is none or it cannot be read.
std::optional<nlohmann::json> load(std::string_view name, Directory directory = Directory::Documents);

// Writes the document to the documents directory (nothing while _customerDebug is set). Returns
// whether the document was replaced; on failure the previous document stays as it was.
bool save(std::string_view name, const nlohmann::json& document);

// Keeps a document that was read but cannot be used (a record or a grid of the wrong shape) aside
// as an unreadable one. False when it could only stay in place (it is then not saved over).
bool keepAside(std::string_view name);

// Tells the player about a document kept aside or left in place, or a failed save, in an "error"
// message box; each text is told once a run.
void tellPlayer(const std::string& text);

// Removes the document (documents directory when none is given); reports nothing.
void deleteDocument(std::string_view name, Directory directory = Directory::Documents);

// The enciphered text of a document as save writes it (benchmarks and tools).
std::optional<std::string> encipher(const nlohmann::json& document);
// A document from enciphered text, or nothing when it does not decode.
std::optional<nlohmann::json> decipher(std::string_view text);

// Forgets which documents were already checked in this run (tests).
void resetForTests();

}  // namespace gridmere::documents
