/*
 * Each frame, Update compares the current board, billboard, aspect and cameras with a stored
 * snapshot and stops there if nothing differs. Otherwise PlaceAndCollect stands the billboard
 * behind the board and gathers the corner points of both, and FitFor turns those points into a
 * framing for each camera. Remember then stores the new snapshot, which must come after the
 * billboard has moved.
 */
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
    // Grows the board's rectangle by half a platform around each centre: centres at x 0 and 3 with
    // half size 1.05 give -1.05 to 4.05. The height is that of the last platform present.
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
    // If every entry was empty, the bounds are still the starting infinities, so no points are
    // returned.
    if (minX > maxX) return framed;
    framed.boardCentre = {(minX + maxX) * 0.5f, top, (minZ + maxZ) * 0.5f};
    // The eight corners of a box around the board, from 0.5 below the platform height to a
    // character's height above it.
    for (const float x : {minX, maxX})
        for (const float z : {minZ, maxZ})
            for (const float y : {top - 0.5f, top + characterHeight}) points.push_back({x, y, z});
    if (!billboard) return framed;
    engine::Transform& t = billboard->transform();
    // With the default settings, a board 10.575 wide gives 0.75, and one 7.05 wide gives 0.5,
    // which is raised to 0.55.
    const float scale = std::clamp((maxX - minX) / billboardFullScaleWidth, billboardMinScale, 1.0f);
    const engine::Vec3 base{(minX + maxX) * 0.5f, t.position().y, maxZ + billboardGap};
    t.SetPosition(base);
    t.SetLocalScale({scale, scale, scale});
    // The bounds are in the billboard's own units, so they shrink with its scale before its four
    // corners are added.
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

bool RoundFraming::Unchanged(const Board& board, const Billboard* billboard, float aspect) const {
    const std::vector<engine::Ref<Platform>>& layout = board.GetBoard();
    // The sizes are compared first because the loops below index the stored lists by the current
    // positions.
    if (aspect != framed_.aspect || billboard != framed_.billboard.Get() || layout.size() != framed_.layout.size() ||
        cameras.size() != framed_.views.size())
        return false;
    if (billboard && billboard->transform().ChangedSince(framedAt_)) return false;
    for (size_t i = 0; i < layout.size(); ++i) {
        const Platform* platform = layout[i].Get();
        if (platform != framed_.layout[i].Get()) return false;
        if (!platform) continue;
        // A platform's own moves (dropping, rising) never move the view; its parent's do.
        const engine::Transform* parent = platform->transform().parent();
        if (platform->startLocalPos != framed_.starts[i] || (parent && parent->ChangedSince(framedAt_))) return false;
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        const engine::VirtualCamera* camera = cameras[i].Get();
        const View& view = framed_.views[i];
        if (camera != view.camera.Get()) return false;
        if (camera && (camera->transform().rotation() != view.rotation || camera->fieldOfView != view.fieldOfView))
            return false;
    }
    return true;
}

void RoundFraming::Remember(const Board& board, Billboard* billboard, float aspect) {
    Source source;
    source.layout = board.GetBoard();
    // An empty platform still gets an entry, so that starts keeps the same indexes as layout.
    for (const engine::Ref<Platform>& platform : source.layout)
        source.starts.push_back(platform ? platform->startLocalPos : engine::Vec3{});
    source.billboard = billboard ? engine::Ref<Billboard>(*billboard) : engine::Ref<Billboard>();
    source.aspect = aspect;
    for (const engine::Ref<engine::VirtualCamera>& camera : cameras)
        source.views.push_back(
            camera ? View{camera, camera->transform().rotation(), camera->fieldOfView} : View{});
    framed_ = std::move(source);
    // Read after PlaceAndCollect has moved the billboard. An earlier reading would make that move
    // count as a change and reframe every frame.
    framedAt_ = engine::Transform::ChangeClock();
}

void RoundFraming::Update() {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->currentBoardCtrl) return;
    const Board& board = *manager->currentBoardCtrl;
    Billboard* billboard = manager->currentBillboardCtrl.Get();
    const engine::Ref<engine::Camera> main = engine::Camera::main();
    // Without a main camera, a portrait 9:16 picture is assumed.
    const float aspect = main ? main->aspect() : 9.0f / 16.0f;
    if (Unchanged(board, billboard, aspect)) return;
    const Framed framed = PlaceAndCollect(board, billboard);
    // Nothing is remembered here, so the next frame tries again until the board has platforms.
    if (framed.points.empty()) return;
    for (const engine::Ref<engine::VirtualCamera>& camera : cameras) {
        if (!camera) continue;
        const engine::ViewFit fit = FitFor(*camera, framed.points, aspect);
        camera->SetFraming(fit);
        // A follower wants the player where the board's middle is; the framing's range stops it there.
        camera->followOffset = fit.position - framed.boardCentre;
    }
    Remember(board, billboard, aspect);
}

}  // namespace game
