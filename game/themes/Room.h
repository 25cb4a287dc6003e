// A set of scenery inside a theme. Rooms are placed in the scenes for the art's sake; no operation picks
// or switches them, so their activation steps are hooks that do nothing.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Room : public engine::Behaviour<Room> {
public:
    virtual void Activate() {}
    virtual void Deactivate() {}
};

class DefaultRoom : public engine::Behaviour<DefaultRoom, Room> {
public:
    // Declared for the water's tint; nothing reads it.
    engine::Color m_WaterColor = engine::Color::White();

    static void Fields(engine::FieldList<DefaultRoom>& f) { f("m_WaterColor", &DefaultRoom::m_WaterColor); }
};

class MeadowRoom : public engine::Behaviour<MeadowRoom, Room> {};
class CanyonRoom : public engine::Behaviour<CanyonRoom, Room> {};
class GlacierRoom : public engine::Behaviour<GlacierRoom, Room> {};
class SchoolRoom : public engine::Behaviour<SchoolRoom, Room> {};

}  // namespace game
