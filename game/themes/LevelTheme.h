// The scenery of one theme: a root scene object shown while its theme is current, with the sky, the
// three ambient colours, the fog and the shadow distance it puts into the scene's render settings when
// shown. `DefaultLevelTheme` sets only the sky and can be banned from showing; the other themes differ
// from the base in their class name only (Volcano uses the base class itself).
#pragma once

#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/render/SkyMaterial.h"
#include "game/themes/LevelThemeType.h"
#include "game/themes/Room.h"
#include "game/themes/SkyMaterialFields.h"

namespace game {

class LevelTheme : public engine::Behaviour<LevelTheme> {
public:
    // Honoured only by DefaultLevelTheme.
    bool banTheme = false;
    LevelThemeType m_Theme = LevelThemeType::Default;
    engine::SkyMaterial m_SkyMaterial;
    engine::Color m_SkyColor = engine::Color::White();
    engine::Color m_EquatorColor = engine::Color::White();
    engine::Color m_GroundColor = engine::Color::White();
    bool m_IsUseFog = false;
    engine::Color m_FogColor = engine::Color::White();
    float m_StartDistance = 0;
    float m_EndDistance = 300;
    float m_ShadowDistance = 40;
    // Declared for rooms of scenery; no operation uses them.
    std::vector<engine::Ref<Room>> m_Rooms;
    engine::Ref<Room> m_ActiveRoom;
    int m_PreviousRoom = 0;

    LevelThemeType GetLevelThemeType() const { return m_Theme; }

    // Activate() when `activate`, else Deactivate().
    virtual void SetStates(bool activate);
    // Shows the scenery, then SetSky().
    virtual void Activate();
    // Hides the scenery.
    virtual void Deactivate();
    // Puts the sky, the ambient colours, the fog and the shadow distance into the render settings.
    virtual void SetSky();

    void SetRefs() {}
    void ActivateRoom() {}

    static void Fields(engine::FieldList<LevelTheme>& f);
};

class DefaultLevelTheme : public engine::Behaviour<DefaultLevelTheme, LevelTheme> {
public:
    // Nothing at all while `banTheme` is set: the scenery keeps its visibility and the sky stays.
    void Activate() override;
    // The sky box only: ambient colours, fog and shadows stay as the previous theme set them.
    void SetSky() override;
};

class MeadowLevelTheme : public engine::Behaviour<MeadowLevelTheme, LevelTheme> {};
class CanyonLevelTheme : public engine::Behaviour<CanyonLevelTheme, LevelTheme> {};
class GlacierLevelTheme : public engine::Behaviour<GlacierLevelTheme, LevelTheme> {};
class SchoolLevelTheme : public engine::Behaviour<SchoolLevelTheme, LevelTheme> {};

}  // namespace game
