// Registers the engine's components that the game's scene and templates name (renderers, water,
// particles, cameras, bodies and colliders, the interface widgets), each with the content fields a
// scene may set. The engine's layers below content cannot describe their own classes, so the game
// describes the ones it uses; the program calls this before loading.
#pragma once

namespace game {
void RegisterEngineComponents();
}
