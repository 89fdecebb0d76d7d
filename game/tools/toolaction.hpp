#pragma once
// The end of a tool action over the edit cache: yes keeps what the taps changed (counts it, rebuilds
// the derived grids, recalculates and saves), no puts every recorded tile back. Both end the tool
// unless keepMode: the tunnel, overpass and bulldoze tools commit or drop one selection after
// another with the tool still open.
namespace gridmere {

void confirmAction(bool keepMode = false);
void cancelAction(bool keepMode = false);

}  // namespace gridmere
