// A canvas fader as the scenes place it: a snap-once flag, a duration, an ease, the canvas group it
// would fade and its tween handle. It has no behaviour of its own: looking up its references and being
// enabled do nothing.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/sched/Ease.h"
#include "engine/sched/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class FadeCanvas : public engine::Behaviour<FadeCanvas> {
public:
    bool m_SnapOnce = false;
    float m_Duration = 0.5f;
    engine::Ease m_Ease = engine::kDefaultEase;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Tween m_FadeTween;

    void OnEnable() override {}

    static void Fields(engine::FieldList<FadeCanvas>& f) {
        f("m_SnapOnce", &FadeCanvas::m_SnapOnce);
        f("m_Duration", &FadeCanvas::m_Duration);
        f("m_CanvasGroup", &FadeCanvas::m_CanvasGroup);
    }
};

}  // namespace game
