#pragma once
// The hand-back of an overlay to the city scene. An overlay ends by handing back a result word and
// its data and hiding; the city scene's overlayEnded reads them and acts on the word. The two fields
// (gameStats.overlayEndedResult and gameStats.overlayEndedResultData) are written here and nowhere
// else: by the overlay that ends, by the city scene when an overlay begins, and by its reader.
#include <nlohmann/json.hpp>
#include <string>

namespace gridmere {

// Writes the word and its data and hides the overlay that is showing; delayed keeps the hidden
// scene alive 1000 ms more (SceneManager::hideOverlay).
void handBack(const std::string& word, nlohmann::json data = "", bool delayed = false);

// Both fields back to the empty text: no overlay has handed anything back yet.
void clearHandBack();

// The data handed back, which is taken: the field holds none afterwards (the word stays).
nlohmann::json takeHandBackData();

}  // namespace gridmere
