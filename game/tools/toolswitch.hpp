#pragma once
// Starting and dropping a map tool from outside its bar: the tool of a transport picker's result
// (also the tutorial hints' SHOW ME), and the pending placement dropped when an overlay ends or a
// tool gives up.
#include <string_view>

namespace gridmere {

// Drops the pending charge and, while a building is placed or moved, puts its start tile back and
// leaves the tool.
void cancelMove();

// Starts the tool of a transport picker result: the mode, its action bar, then its tool bar (the
// traffic of the network switched off first).
void startTransportTool(std::string_view toolId);

}  // namespace gridmere
