#pragma once
// The road and railway tunnel tools and the overpass tool: their bar, and what yes and no do with
// the selection that the tool's taps previewed on the map (the network operations of
// game/networks/ build the preview and fill `gameStats.tunnel` or `gameStats.overpass`). Yes keeps
// the preview and finishes it (the land before each new mouth or ramp lowered and joined, or the
// selected tunnel or overpass run taken away) and leaves the tool open for the next selection; no
// takes the preview back; the close button ends the tool and saves.
#include <string>

namespace gridmere {

// The bar of both tunnel tools, and of the overpass tool (built the same way): the floating yes and
// no, the close button; the buildings are dimmed while the tool is open.
void showTunnelToolbar();
void showOverpassToolbar();

// Yes of the tool `mode` ("roadTunnel", "railwayTunnel", "overpass") on its selection. The edit
// cache is kept until the commit has succeeded and then emptied, so that a later no or close never
// undoes it; a commit that fails part way is rolled back whole, preview included. True when the
// map changed (the caller rebuilds and saves). The selection record is cleared either way.
bool commitSpanSelection(const std::string& mode);

// No of the tool: after the edit cache was put back, the preview pictures and tints go and the
// selection record is cleared.
void dropSpanSelection(const std::string& mode);

}  // namespace gridmere
