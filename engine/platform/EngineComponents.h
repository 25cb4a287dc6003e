// Registers the engine's components that scenes and templates name (renderers, water, particles,
// cameras, bodies and colliders, the interface widgets), each with the content fields a scene may set.
// The layers below content cannot describe their own classes, so the platform layer, which sees them
// all, describes them; the game calls this before loading.
#pragma once

namespace engine {
void RegisterEngineComponents();
}  // namespace engine
