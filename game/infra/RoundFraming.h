// Frames the round: every camera it is given shows the whole current board and the billboard, as large
// as the picture allows between the HUD's bands (the stick's band at the bottom, the countdown's at
// the top). It stands the billboard just behind the board's far row, scaled to the board's width, so a
// small board is not framed together with a billboard far away. Each camera keeps its own tilt and
// field of view; one that follows the player pans only as far as keeps everything in the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ViewFit.h"
#include "engine/render/VirtualCamera.h"

namespace game {

class Board;
class Billboard;
class Platform;

class RoundFraming : public engine::Behaviour<RoundFraming> {
public:
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
    // Where the board and billboard may appear, in fractions of the picture: clear of the stick's band
    // below and of the countdown digit above.
    float pictureLeft = 0.04f, pictureRight = 0.96f, pictureBottom = 0.24f, pictureTop = 0.78f;
    // The billboard's bounds in its own units (its frame's half width and top), for the framing.
    float billboardHalfWidth = 2.8f;
    float billboardHeight = 8.8f;
    // Gap between the board's far edge and the billboard, and the billboard's scale for a board as wide
    // as billboardFullScaleWidth (smaller boards get a smaller billboard, down to billboardMinScale).
    float billboardGap = 1.5f;
    float billboardFullScaleWidth = 14.1f;
    float billboardMinScale = 0.55f;
    // Half the size of a platform's top, and how tall a character standing on it is.
    float platformHalfSize = 1.05f;
    float characterHeight = 2.0f;

    void Update() override;

    struct Framed {
        std::vector<engine::Vec3> points;  // what must stay in the picture
        engine::Vec3 boardCentre;
    };
    // The points that must stay in the picture for this board (its layout, platforms and characters on
    // them) and billboard, after placing the billboard behind the board.
    Framed PlaceAndCollect(const Board& board, Billboard* billboard) const;
    // The framing of `camera` (its tilt and field of view) around `points` for a picture of `aspect`.
    engine::ViewFit FitFor(const engine::VirtualCamera& camera, const std::vector<engine::Vec3>& points,
                           float aspect) const;

    static void Fields(engine::FieldList<RoundFraming>& f) {
        f("cameras", &RoundFraming::cameras);
        f("pictureLeft", &RoundFraming::pictureLeft);
        f("pictureRight", &RoundFraming::pictureRight);
        f("pictureBottom", &RoundFraming::pictureBottom);
        f("pictureTop", &RoundFraming::pictureTop);
        f("billboardHalfWidth", &RoundFraming::billboardHalfWidth);
        f("billboardHeight", &RoundFraming::billboardHeight);
        f("billboardGap", &RoundFraming::billboardGap);
        f("billboardFullScaleWidth", &RoundFraming::billboardFullScaleWidth);
        f("billboardMinScale", &RoundFraming::billboardMinScale);
        f("platformHalfSize", &RoundFraming::platformHalfSize);
        f("characterHeight", &RoundFraming::characterHeight);
    }

private:
    // What the framing was last made from. None of it changes during a level, so a frame that finds it
    // as it was, and nothing of it moved since, leaves the billboard and the cameras as they are.
    struct View {
        engine::Ref<engine::VirtualCamera> camera;  // a camera gone reads as none, so a new one is framed
        engine::Quat rotation;
        float fieldOfView = 0;
    };
    struct Source {
        std::vector<engine::Ref<Platform>> layout;
        std::vector<engine::Vec3> starts;  // each platform's startLocalPos
        engine::Ref<Billboard> billboard;
        float aspect = 0;
        std::vector<View> views;
    };
    bool Unchanged(const Board& board, const Billboard* billboard, float aspect) const;
    void Remember(const Board& board, Billboard* billboard, float aspect);

    Source framed_;
    uint64_t framedAt_ = 0;  // the transforms' change clock after the last framing
};

}  // namespace game
