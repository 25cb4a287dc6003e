/*
 * Shows or hides a theme's scenery and copies its look into the shared render settings. SetStates
 * leads to Activate, which makes the object active and then calls SetSky; both are virtual, so a
 * subclass can change either step. Hiding restores nothing: the settings keep the last written
 * values until another theme is shown.
 */
#include "game/themes/LevelTheme.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"

namespace game {

void LevelTheme::Fields(engine::FieldList<LevelTheme>& f) {
    f("banTheme", &LevelTheme::banTheme);
    f("m_Theme", &LevelTheme::m_Theme);
    f("m_SkyMaterial", &LevelTheme::m_SkyMaterial);
    f("m_SkyColor", &LevelTheme::m_SkyColor);
    f("m_EquatorColor", &LevelTheme::m_EquatorColor);
    f("m_GroundColor", &LevelTheme::m_GroundColor);
    f("m_IsUseFog", &LevelTheme::m_IsUseFog);
    f("m_FogColor", &LevelTheme::m_FogColor);
    f("m_StartDistance", &LevelTheme::m_StartDistance);
    f("m_EndDistance", &LevelTheme::m_EndDistance);
    f("m_ShadowDistance", &LevelTheme::m_ShadowDistance);
    f("m_Rooms", &LevelTheme::m_Rooms);
    f("m_ActiveRoom", &LevelTheme::m_ActiveRoom);
    f("m_PreviousRoom", &LevelTheme::m_PreviousRoom);
}

void LevelTheme::SetStates(bool activate) {
    if (activate) {
        Activate();
    } else {
        Deactivate();
    }
}

void LevelTheme::Activate() {
    gameObject().SetActive(true);
    SetSky();
}

void LevelTheme::Deactivate() { gameObject().SetActive(false); }

void LevelTheme::SetSky() {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.skybox = m_SkyMaterial;
    settings.ambientSkyColor = m_SkyColor;
    settings.ambientEquatorColor = m_EquatorColor;
    settings.ambientGroundColor = m_GroundColor;
    settings.fog = m_IsUseFog;
    settings.fogColor = m_FogColor;
    settings.fogStartDistance = m_StartDistance;
    settings.fogEndDistance = m_EndDistance;
    settings.shadowDistance = m_ShadowDistance;
}

// A ban blocks showing only; SetStates(false) still hides the scenery.
void DefaultLevelTheme::Activate() {
    if (banTheme) return;
    // The base version calls the virtual SetSky, so the override below runs and only the sky box
    // changes.
    LevelTheme::Activate();
}

void DefaultLevelTheme::SetSky() { engine::RenderSettings::Current().skybox = m_SkyMaterial; }

}  // namespace game
