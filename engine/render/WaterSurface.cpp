/*
 * Keeps a water sheet in the live list from enabling to disabling.
 */
#include "engine/render/WaterSurface.h"

#include "engine/render/LiveList.h"

namespace engine {

void WaterSurface::OnEnable() {
    LiveList<WaterSurface>::Add(this);
}
void WaterSurface::OnDisable() {
    LiveList<WaterSurface>::Remove(this);
}

}  // namespace engine
