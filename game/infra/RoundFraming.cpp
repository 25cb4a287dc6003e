#include "game/infra/RoundFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/arena/Billboard.h"
#include "game/arena/Board.h"
#include "game/flow/GameManager.h"

namespace game {

RoundFraming::Framed RoundFraming::PlaceAndCollect(const Board& board, Billboard* billboard) const {
    Framed framed;
    std::vector<engine::Vec3>& points = framed.points;
    const std::vector<engine::Ref<Platform>>& layout = board.GetBoard();
    if (layout.empty()) return framed;
    // Where the platforms stand in the layout, not where they are now: a dropped platform does not
    // move the view.
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY, top = 0;
    for (const engine::Ref<Platform>& platform : layout) {
        if (!platform) continue;
        const engine::Transform* parent = platform->transform().parent();
        const engine::Vec3 p = parent ? parent->TransformPoint(platform->startLocalPos) : platform->startLocalPos;
        minX = std::min(minX, p.x - platformHalfSize);
        maxX = std::max(maxX, p.x + platformHalfSize);
        minZ = std::min(minZ, p.z - platformHalfSize);
        maxZ = std::max(maxZ, p.z + platformHalfSize);
        top = p.y;
    }
    if (minX > maxX) return framed;
    framed.boardCentre = {(minX + maxX) * 0.5f, top, (minZ + maxZ) * 0.5f};
    for (const float x : {minX, maxX})
        for (const float z : {minZ, maxZ})
            for (const float y : {top - 0.5f, top + characterHeight}) points.push_back({x, y, z});
    if (!billboard) return framed;
    engine::Transform& t = billboard->transform();
    const float scale = std::clamp((maxX - minX) / billboardFullScaleWidth, billboardMinScale, 1.0f);
    const engine::Vec3 base{(minX + maxX) * 0.5f, t.position().y, maxZ + billboardGap};
    t.SetPosition(base);
    t.SetLocalScale({scale, scale, scale});
    const float half = billboardHalfWidth * scale, height = billboardHeight * scale;
    for (const float x : {-half, half})
        for (const float y : {0.0f, height}) points.push_back(base + engine::Vec3{x, y, 0});
    return framed;
}

engine::ViewFit RoundFraming::FitFor(const engine::VirtualCamera& camera, const std::vector<engine::Vec3>& points,
                                     float aspect) const {
    return engine::FitView(points, camera.transform().rotation(), camera.fieldOfView, aspect,
                           {pictureLeft, pictureBottom, pictureRight, pictureTop});
}

void RoundFraming::Update() {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->currentBoardCtrl) return;
    const Framed framed = PlaceAndCollect(*manager->currentBoardCtrl, manager->currentBillboardCtrl.Get());
    if (framed.points.empty()) return;
    const engine::Ref<engine::Camera> main = engine::Camera::main();
    const float aspect = main ? main->aspect() : 9.0f / 16.0f;
    for (const engine::Ref<engine::VirtualCamera>& camera : cameras) {
        if (!camera) continue;
        const engine::ViewFit fit = FitFor(*camera, framed.points, aspect);
        camera->SetFraming(fit);
        // A follower wants the player where the board's middle is; the framing's range stops it there.
        camera->followOffset = fit.position - framed.boardCentre;
    }
}

}  // namespace game
