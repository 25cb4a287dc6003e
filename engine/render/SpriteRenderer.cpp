/*
 * Enters a picture quad in a shared live list only while it is enabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/LiveList.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    LiveList<SpriteRenderer>::Add(this);
}
void SpriteRenderer::OnDisable() {
    LiveList<SpriteRenderer>::Remove(this);
}

}  // namespace engine
