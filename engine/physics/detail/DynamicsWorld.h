// The Bullet world a physics world steps: Bullet's discrete world, stepping exactly as it does, without
// the per-body work our setup makes pointless (predicting the motion of every body only to sweep the
// few fast ones).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> sweeping_;  // this step's bodies fast enough for a sweep
};

}  // namespace engine::detail
