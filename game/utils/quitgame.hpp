#pragma once
// Leaving the game as the quit box does: the own city, when loaded, is saved whole (the map, then
// the record, then the upload when online) and the program ends once that is done; otherwise it
// ends at once. The program's stop signals end it this way too.
namespace gridmere {

void saveAndQuit();

}  // namespace gridmere
