// The billboard beside the arena: its image shows the round's target picture, set while hidden when
// the pictures are dealt and revealed when the countdown is about to start. One billboard per theme.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/themes/LevelThemeType.h"

namespace game {

class Billboard : public engine::Behaviour<Billboard> {
public:
    // Its scene object is shown and hidden as a whole.
    engine::Ref<engine::SpriteRenderer> m_Image;
    LevelThemeType levelThemeType = LevelThemeType::Default;

    // Hides the image.
    void ResetBill();
    // Sets the picture without changing whether it shows.
    void SetBillboardSprite(engine::SpriteRef i_Sprite);
    void ShowBillboardSprite();
    void UnInstall() {}

    static void Fields(engine::FieldList<Billboard>& f) {
        f("m_Image", &Billboard::m_Image);
        f("levelThemeType", &Billboard::levelThemeType);
    }
};

}  // namespace game
