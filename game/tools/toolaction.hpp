#pragma once
// The end of a tool action over the edit cache: yes keeps what the taps changed (counts it, rebuilds
// the derived grids, recalculates and saves), no puts every recorded tile back. Both end the tool
// unless keepMode: the tunnel, overpass and bulldoze tools commit or drop one selection after
// another with the tool still open. The street-style tools end through them too: their yes only
// saves (no rebuild, no statistics run), their no puts the styles back; both start the cars or
// the walkers again. The subway tool's yes and no bring the surface view back.
namespace gridmere {

void confirmAction(bool keepMode = false);
void cancelAction(bool keepMode = false);

}  // namespace gridmere
