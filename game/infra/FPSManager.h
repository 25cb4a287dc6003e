// The frame-rate sampler's declared surface: its fields and static averages exist for the scene and
// later tools, but it samples nothing yet; every step does nothing and its clock reads 0.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"

namespace game {

class FPSManager : public engine::Behaviour<FPSManager> {
public:
    float m_UpdatesPerSecond = 0;
    float m_LastTime = 0;
    float m_DeltaTime = 0;
    float m_DeltaTimeSum = 0;
    float m_FPSSumPreviousLevel = 0;

    static inline int FPSAverageLastUpdate = 0;
    static inline int FPSTicksLastUpdate = 0;
    static inline int FPSAveragePreviousLevel = 0;
    static inline int FPSTickPreviousLevel = 0;

    void OnEnable() override {}
    void OnDisable() override {}
    void OnLevelStart() {}
    void Update() override {}

    static void Fields(engine::FieldList<FPSManager>& f) { f("m_UpdatesPerSecond", &FPSManager::m_UpdatesPerSecond); }

private:
    float CurrentTime() const { return 0; }
};

}  // namespace game
