/*
 * Looks up a renderer's mesh by name, remembers the result, and lists the renderer as live while
 * it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/LiveList.h"

namespace engine {

const MeshData* MeshRenderer::ResolveMesh() const {
    if (resolvedName_ != mesh || !resolved_) {
        // Still the same name means an earlier lookup already failed and warned; the search
        // repeats, the warning does not.
        const bool reported = resolvedName_ == mesh;
        resolvedName_ = mesh;
        resolved_ = MeshLibrary::Find(mesh);
        if (!resolved_ && !reported)
            Log::Warning("MeshRenderer on '" + gameObject().name() + "': no mesh named '" + mesh + "'");
    }
    return resolved_.get();
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::Remove(this);
}

}  // namespace engine
