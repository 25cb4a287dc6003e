/*
 * Shows or hides the billboard by switching the image's scene object.
 */
#include "game/arena/Billboard.h"

#include "engine/core/GameObject.h"

namespace game {

void Billboard::ResetBill() { m_Image->gameObject().SetActive(false); }

void Billboard::SetBillboardSprite(engine::SpriteRef i_Sprite) {
    // A null sprite is passed on as an empty name.
    m_Image->SetSprite(i_Sprite ? i_Sprite->name : std::string());
}

void Billboard::ShowBillboardSprite() {
    m_Image->SetEnabled(true);
    m_Image->gameObject().SetActive(true);
}

}  // namespace game
