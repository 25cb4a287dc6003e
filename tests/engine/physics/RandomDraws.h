// Random test poses drawn in a fixed order. The order in which a call's arguments are evaluated is
// unspecified, and GCC takes them in different orders for x86-64 and ARM64: `btVector3(u(rng), u(rng),
// u(rng))` would give each CPU other vectors and so other test cases.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace physics_test {

// `draw` returns one random number per call; x is drawn first.
template <class Draw>
btVector3 DrawVector(Draw&& draw) {
    const btScalar x = draw();
    const btScalar y = draw();
    const btScalar z = draw();
    return {x, y, z};
}

template <class Draw>
btQuaternion DrawQuaternion(Draw&& draw) {
    const btScalar x = draw();
    const btScalar y = draw();
    const btScalar z = draw();
    const btScalar w = draw();
    return {x, y, z, w};
}

}  // namespace physics_test
