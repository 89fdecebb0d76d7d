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

// Writes two documents as one pair (the map grid and the record of one save): after a kill at any
// instant the next load finds both previous documents or both new ones, never one of each. Each
// new text is first written beside its document ("<name>.next") and flushed; then a marker
// ("savepair", the digests of both texts) commits the save; then both are renamed into place and
// the marker removed. A load completes a committed save the marker names and drops an uncommitted
// one. The same checks as save() apply to each; false when nothing changed.
bool savePair(std::string_view firstName, const nlohmann::json& first, std::string_view secondName,
              const nlohmann::json& second);

// Copies a document as it stands on disk to "<name>.<why>.<time>" before something replaces it
// (true also when there is none). False when it could not be copied.
bool keepCopy(std::string_view name, std::string_view why);
// The city on the device, "config" and "data", copied so before another city replaces it.
bool keepCityCopy(std::string_view why);

// Tests: called with the name of each step of a pair save ("write data.next", "sync data.next",
// ..., "write savepair", "sync savepair", "rename data.next", "rename config.next", "sync
// directory", "remove savepair") before it is taken; false stops the save there, as a kill would,
// leaving the files as they are. Empty: no probe.
void setPairStepProbe(std::function<bool(std::string_view step)> probe);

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
