#pragma once
// The tutorial hints: a narrow column of pictures at the left of the HUD's bottom bar, one per open
// tutorial task, after the first-run tutorial and below level 15. A completed task gets a tick,
// and the next rebuild drops it. Tapping a picture opens the task's pop-up, whose SHOW ME opens the
// catalogue at the task's building or starts the land-lowering or railway tool.
#include <optional>

#include "engine/display.hpp"
#include "ports/ports.hpp"

namespace gridmere {

// With no id: rebuilds the column when the tasks have changed. With a task id: ticks that task's
// picture and marks the column as changed.
void refreshTutorialHints(std::optional<int> taskId = std::nullopt);
// Removes the column (level 15, or during the first-run tutorial).
void removeTutorialHintList();
// The picture of a task in the column, while it exists (tests).
engine::GroupPtr tutorialHintItem(int taskId);
// The open task pop-up, while there is one (tests).
engine::GroupPtr tutorialHintPopup();
// Opens the pop-up of a task as a tap on its picture does (only with no tool and no pop-up open).
void openTutorialHint(int taskId);

// The hints as the tick sees them: each second, the tasks completed since the last call are
// ticked (their `active` cleared), or else the column is rebuilt when it changed. The port's
// default owner.
class TutorialHintsModule final : public TutorialHints {
  public:
    void refreshHints() override;
    void removeHintList() override;
};

}  // namespace gridmere
