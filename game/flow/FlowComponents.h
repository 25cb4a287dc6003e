// Registers the level flow's components, with the round HUD it drives (progress bar, countdown and
// tutorial hints), under their content names; the program calls it before loading.
#pragma once

namespace game {
void RegisterFlowComponents();
}
