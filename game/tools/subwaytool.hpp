#pragma once
// The subway tool's bar: yes and no in the action bar, and the underground view in which taps on
// the tiles lay and take away subway pieces. Yes keeps the pieces (and counts them), no takes them
// away; both bring the surface back and end the tool.
namespace gridmere {

// Called after the action bar of the mode "subway" is shown.
void showSubwayToolbar();

}  // namespace gridmere
