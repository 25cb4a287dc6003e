// Screenshots of small scenes through the renderer on Mesa's software rasteriser (offscreen without a
// display, or under Xvfb): the frame is not blank, the sky is at the top, and fog, shadows, water,
// pictures and particles show where they should.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaterSurface.h"
#include "tests/engine/render/BoardScene.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

// Renders small scenes in an offscreen GL context, saves each shot as a PNG, loads that file back
// and judges single pixels or pixel counts. One context serves the whole suite, while each test
// gets a fresh world, picture library and renderer, and the global RenderSettings are reset around
// it. A test sets the settings, adds a camera and objects through the helpers, then calls Shoot,
// which advances the world and returns the last frame. The checks allow a margin where lighting or
// blending shifts a colour and ask for exact values where nothing should.
struct Rgb {
    float r, g, b;
};

class RendererScreenshotTest : public ::testing::Test {
protected:
    // The context is opened once and shared by the suite, so a test that changes its state, such
    // as its size, has to put it back for the tests that follow.
    static void SetUpTestSuite() {
        Log::SetEcho(false);
        context_ = std::make_unique<test::GlTestContext>();
        const std::string error = context_->Open(kWidth, kHeight);
        ASSERT_EQ(error, "");
    }
    static void TearDownTestSuite() { context_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(context_);
        // RenderSettings is global and tests write to it through Current(), so it is reset before
        // the world and renderer are built, and again in TearDown so that nothing carries over to
        // later tests.
        RenderSettings::Reset();
        world_ = std::make_unique<World>();
        sprites_ = std::make_unique<SpriteLibrary>(SpriteLibrary::Mode::Textures);
        RendererCreate made = Renderer::Create(*world_, sprites_.get());
        ASSERT_TRUE(made) << made.error;
        renderer_ = std::move(made.renderer);
    }
    void TearDown() override {
        // The renderer was made from the world and the library, so it goes first, and the library
        // goes last. The GL context is still open here, which lets GL objects be released while it
        // exists.
        renderer_.reset();
        world_.reset();
        sprites_.reset();
        RenderSettings::Reset();
    }

    Camera& AddCamera(Vec3 position, Vec3 lookAt) {
        GameObject& go = world_->CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition(position);
        // LookAt turns the object from where it stands toward a point, so the position has to be
        // set before it.
        go.transform().LookAt(lookAt);
        return go.AddComponent<Camera>();
    }
    // The returned component belongs to its GameObject in the world; the reference must not be
    // used once the world is gone.
    MeshRenderer& AddMesh(const char* name, std::string_view mesh, Vec3 position, Vec3 scale, Color color) {
        GameObject& go = world_->CreateObject(name);
        go.transform().SetPosition(position);
        go.transform().SetLocalScale(scale);
        return go.AddComponent<MeshRenderer>(std::string(mesh), color);
    }

    // A picture file made of four coloured quarters (top-left, top-right, bottom-left, bottom-right).
    void AddQuartersPicture(const std::string& name, Color tl, Color tr, Color bl, Color br) {
        constexpr int n = 64;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Row 0 is the top of the picture. For example x = 40, y = 10 lies in the right
                // half and the upper half, so it takes tr, and its bytes start at (10 * 64 + 40) *
                // 4 = 2720.
                const Color c = y < n / 2 ? (x < n / 2 ? tl : tr) : (x < n / 2 ? bl : br);
                uint8_t* p = &px[(y * n + x) * 4];
                // The cast cuts off fractions, so channels of exactly 0 and 1 become 0 and 255
                // without rounding error; the tests' quarters use only those two values.
                p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
                p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
            }
        // Named after the test too: tests run side by side and must not read each other's half-written file.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto file =
            std::filesystem::path(MATCHFALL_BINARY_DIR) / "screenshots" / (test + "_" + name + "_source.png");
        std::filesystem::create_directories(file.parent_path());
        // ASSERT_ macros return without a value, which is why this helper returns void and reports
        // failures directly instead of handing back a result.
        ASSERT_EQ(WritePng(file, n, n, px), "");
        const SpriteLoad load = sprites_->LoadFile(name, file);
        ASSERT_TRUE(load) << load.error;
    }

    // The four-quarters picture "quarters" (red, green / blue, yellow) on a 3 x 3 sprite facing a camera
    // 5 m away, over a plain background without shadows.
    SpriteRenderer& QuartersFacingTheCamera() {
        AddQuartersPicture("quarters", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0});
        // A shadow distance of 0 turns shadows off, so nothing but the picture itself decides the
        // sampled colours.
        RenderSettings::Current().shadowDistance = 0;
        Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
        camera.clearFlags = Camera::ClearFlags::SolidColor;
        SpriteRenderer& picture = world_->CreateObject("Picture").AddComponent<SpriteRenderer>();
        picture.sprite = "quarters";
        picture.size = {3, 3};
        return picture;
    }

    // Renders some frames and reads the last one back through a PNG file.
    PixelImage Shoot(const std::string& name, int frames = 3) {
        // The fixed step of 1/60 second makes animated scenes repeatable: 30 frames are half a
        // second of world time, however long the rendering takes.
        for (int i = 0; i < frames; ++i) world_->Frame(1.0f / 60.0f);
        const auto dir = std::filesystem::path(MATCHFALL_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const auto path = dir / (name + ".png");
        // The frame is read before Swap, because a swap may leave the contents of the back buffer
        // undefined.
        const ScreenshotResult shot = renderer_->Screenshot(path);
        // EXPECT_ is used instead of ASSERT_ because this function returns an image, and a fatal
        // assertion can only return from a void function.
        EXPECT_TRUE(shot) << shot.error;
        context_->Swap();
        ImageLoad load = LoadImage(path);
        EXPECT_TRUE(load) << load.error;
        // A member of a local object is not moved implicitly on return, so without std::move the
        // whole pixel buffer would be copied.
        return std::move(load.image);
    }
    // Takes x from the left and y from the top, both of which must lie inside the image. In a 360
    // wide image (180, 2) starts at byte (2 * 360 + 180) * 4 = 3600. Alpha is skipped, and the
    // cast to size_t keeps the product out of int arithmetic.
    static Rgb Pixel(const PixelImage& image, int x, int y) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Straight-line distance in RGB, from 0 to about 1.73 between black and white. A limit of 0.05
    // lets a single channel be off by about 12 of its 255 steps.
    static float Distance(Rgb a, Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    }
    // How far a colour lies from the straight line of colours between a and b.
    static float DistanceToSegment(Rgb c, Color a, Color b) {
        // Projects c onto the line through a and b and clamps the position t to the stretch
        // between them. With a black, b white and c mid grey, t = 1.5 / 3 = 0.5 and the distance
        // is 0. The two end colours must differ, since their squared distance is the divisor.
        const float dx = b.r - a.r, dy = b.g - a.g, dz = b.b - a.b;
        const float t = std::clamp(
            ((c.r - a.r) * dx + (c.g - a.g) * dy + (c.b - a.b) * dz) / (dx * dx + dy * dy + dz * dz), 0.0f,
            1.0f);
        return Distance(c, Color{a.r + dx * t, a.g + dy * t, a.b + dz * t});
    }
    // The weights add up to 1, so black gives 0 and white gives 1, and limits on brightness can be
    // read as fractions of the full range.
    static float Luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    // Compares floats exactly, which works for levels 0 and 1 because bytes 0 and 255 convert to
    // them without rounding. A level such as 0.5 would never match, as no byte divided by 255
    // gives it.
    static bool IsGrey(Rgb c, float level) { return c.r == level && c.g == level && c.b == level; }

    static constexpr int kWidth = 360, kHeight = 640;
    // Static because it outlives the single test objects: it is opened in SetUpTestSuite and
    // closed in TearDownTestSuite.
    static inline std::unique_ptr<test::GlTestContext> context_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererScreenshotTest, LitBoxWithFogAndSkyIsNotBlankAndShowsTheSkyAtTheTop) {
    RenderSettings& s = RenderSettings::Current();
    s.skybox = SkyMaterial::Gradient({0.30f, 0.55f, 0.92f}, {0.85f, 0.92f, 0.98f}, {0.6f, 0.7f, 0.8f});
    s.fog = true;
    s.fogColor = {0.85f, 0.92f, 0.98f};
    // The camera is about 8.7 units from the box, nearer than the fog start, so the box keeps its
    // own colour for the check in the middle of the frame.
    s.fogStartDistance = 15;
    s.fogEndDistance = 60;
    AddCamera({0, 4, -8}, {0, 0.5f, 0});
    AddMesh("Box", meshes::kBox, {0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, {0.95f, 0.55f, 0.35f});
    AddMesh("Ground", meshes::kPlane, {0, 0, 0}, {3, 1, 3}, {0.55f, 0.8f, 0.5f});
    const PixelImage image = Shoot("lit_box_fog_sky");
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // Not blank: many distinct colours.
    float minL = 1, maxL = 0;
    // Every eighth pixel in both directions gives 45 x 80 samples, enough to find the range of
    // brightness without reading the whole frame.
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const float l = Luma(Pixel(image, x, y));
            minL = std::min(minL, l), maxL = std::max(maxL, l);
        }
    EXPECT_GT(maxL - minL, 0.25f);
    // The top of the frame is sky: a colour of the gradient between the horizon and the zenith.
    const Rgb top = Pixel(image, image.width / 2, 2);
    EXPECT_LT(DistanceToSegment(top, s.skybox.horizon, s.skybox.top), 0.03f)
        << top.r << " " << top.g << " " << top.b;
    // Along the gradient blue exceeds red by 0.13 at the horizon and by 0.62 at the zenith, so a
    // margin of 0.1 holds wherever on it the top row falls.
    EXPECT_GT(top.b, top.r + 0.1f);
    // The box is in the middle and lit in its own colour: reddish, unlike the sky.
    const Rgb box = Pixel(image, image.width / 2, image.height / 2);
    // The camera aims at the box's centre, so the middle pixel lies on it. Its own colour has red
    // 0.6 above blue while in the sky blue is above red; the small margin leaves room for the
    // lighting.
    EXPECT_GT(box.r, box.b + 0.15f) << box.r << " " << box.g << " " << box.b;
}

TEST_F(RendererScreenshotTest, ACubeSkyShowsTheFaceTheCameraLooksAt) {
    // Six one-colour faces: +x red, -x green, +y blue, -y yellow, +z magenta, -z cyan.
    const Color colours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    std::array<std::filesystem::path, 6> files;
    const auto dir = std::filesystem::path(MATCHFALL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 6; ++i) {
        // Filling with 255 sets the alpha bytes, which the loop below leaves alone, so the faces
        // are opaque.
        std::vector<uint8_t> px(8 * 8 * 4, 255);
        for (size_t p = 0; p < px.size(); p += 4)
            px[p] = static_cast<uint8_t>(colours[i].r * 255),
            px[p + 1] = static_cast<uint8_t>(colours[i].g * 255),
            px[p + 2] = static_cast<uint8_t>(colours[i].b * 255);
        files[i] = dir / ("cube_face_" + std::to_string(i) + ".png");
        ASSERT_EQ(WritePng(files[i], 8, 8, px), "");
    }
    // The position in the array decides the direction of a face: +x, -x, +y, -y, +z, -z. Swapping
    // two files would put their colours on the wrong sides.
    const CubeLoad cube = SkyMaterial::LoadCube(files);
    ASSERT_TRUE(cube) << cube.error;
    RenderSettings::Current().skybox = SkyMaterial::Cube(cube.cube);
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
    struct Case {
        Vec3 look;
        Color expected;
    };
    // The views up and down carry a z of 0.001 because an exactly vertical view is parallel to the
    // up direction, which then no longer fixes how the camera is rolled.
    for (const Case c : {Case{{0, 0, 1}, colours[4]}, Case{{1, 0, 0}, colours[0]},
                         Case{{0, 1, 0.001f}, colours[2]}, Case{{0, -1, 0.001f}, colours[3]}}) {
        // The camera stands at the origin, so the point it looks at is also its view direction.
        camera.transform().LookAt(c.look);
        const PixelImage image = Shoot("cube_sky", 1);
        EXPECT_LT(Distance(Pixel(image, image.width / 2, image.height / 2), c.expected), 0.05f)
            << c.look.x << " " << c.look.y << " " << c.look.z;
    }
    // A face of another size is refused with its file named.
    std::vector<uint8_t> small(4 * 4 * 4, 255);
    // Overwrites only the last face with a 4 x 4 picture while the other five stay 8 x 8, so the
    // error has to single out that file.
    ASSERT_EQ(WritePng(files[5], 4, 4, small), "");
    const CubeLoad bad = SkyMaterial::LoadCube(files);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("cube_face_5.png' is 4x4"), std::string::npos) << bad.error;
}

// Puts one box nearer than the fog start of 10 and one beyond the fog end of 40, so the first
// should show no fog and the second nothing but fog. Shadows are off to keep them out of the
// comparison.
TEST_F(RendererScreenshotTest, FogTurnsFarObjectsIntoTheFogColour) {
    RenderSettings& s = RenderSettings::Current();
    s.fog = true;
    s.fogColor = {0.9f, 0.8f, 0.95f};
    s.fogStartDistance = 10;
    s.fogEndDistance = 40;
    s.shadowDistance = 0;
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    // Black matches neither expectation: it has no red excess and lies far from the fog colour. A
    // sample that missed its box would therefore fail the test and not pass by chance.
    camera.backgroundColor = {0, 0, 0};
    const Color red{0.9f, 0.1f, 0.1f};
    AddMesh("Near", meshes::kBox, {-1.5f, 0, 6}, {2, 2, 2}, red);
    AddMesh("Far", meshes::kBox, {12, 0, 60}, {12, 12, 12}, red);
    const PixelImage image = Shoot("fog");
    const Rgb nearPixel = Pixel(image, image.width / 2 - 60, image.height / 2);
    const Rgb farPixel = Pixel(image, image.width / 2 + 70, image.height / 2);
    EXPECT_GT(nearPixel.r, nearPixel.g + 0.3f) << "a box before the fog keeps its colour";
    EXPECT_LT(Distance(farPixel, s.fogColor), 0.02f) << farPixel.r << " " << farPixel.g << " " << farPixel.b;
}

TEST_F(RendererScreenshotTest, ShadowDarkensTheGroundBehindABoxUpToTheShadowDistance) {
    RenderSettings& s = RenderSettings::Current();
    s.lightDirection = {1, -1, 0};  // the shadow falls toward +x, as long as the box is tall
    AddCamera({0, 9, -6}, {0, 0, 0});
    // Taking the box as one unit wide before scaling, it covers x from -1 to 1 and reaches up to y
    // = 2. The light drops one unit for each unit it moves along +x, so the shadow covers the
    // ground from x = 1 to 3, and x = 2.2 lies inside it.
    AddMesh("Box", meshes::kBox, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.9f, 0.9f});
    AddMesh("Ground", meshes::kPlane, {0, 0, 0}, {4, 1, 4}, {0.8f, 0.8f, 0.8f});
    struct Case {
        float shadowDistance;
        bool shadowed;
    };
    // The second case is the control. The two sample points mirror each other about the camera's
    // x, so without shadows they should be equally bright, and a difference in the first case
    // comes from the shadow.
    for (const Case c : {Case{40, true}, Case{0, false}}) {
        s.shadowDistance = c.shadowDistance;
        const PixelImage image = Shoot("shadow_" + std::to_string(static_cast<int>(c.shadowDistance)));
        // World (2.2, 0, 0) lies in the shadow; (-2.2, 0, 0) on the other side, in the light.
        const Camera& camera = *Camera::main();
        // Projecting the world points finds their pixels whatever the camera's field of view.
        // Screen y counts from the bottom and image rows from the top, hence the height - 1 - y
        // below: y = 0 is row 639 of 640.
        const Vec3 inShadow = camera.WorldToScreenPoint({2.2f, 0, 0});
        const Vec3 inLight = camera.WorldToScreenPoint({-2.2f, 0, 0});
        const Rgb dark =
            Pixel(image, static_cast<int>(inShadow.x), image.height - 1 - static_cast<int>(inShadow.y));
        const Rgb lit =
            Pixel(image, static_cast<int>(inLight.x), image.height - 1 - static_cast<int>(inLight.y));
        if (c.shadowed) {
            EXPECT_LT(Luma(dark), Luma(lit) - 0.12f) << "shadow distance " << c.shadowDistance;
        } else {
            EXPECT_NEAR(Luma(dark), Luma(lit), 0.03f) << "shadow distance " << c.shadowDistance;
        }
    }
}

TEST_F(RendererScreenshotTest, PicturesShowUprightAndFlip) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0};
    SpriteRenderer& picture = QuartersFacingTheCamera();
    struct Case {
        bool flipX, flipY;
        Color topLeft, bottomRight;
    };
    // Flipping x brings the right column to the left, so the top left turns from red to green and
    // the bottom right from yellow to blue. Two opposite corners are enough to tell the four flip
    // settings apart.
    for (const Case c : {Case{false, false, red, yellow}, Case{true, false, green, blue},
                         Case{false, true, blue, green}, Case{true, true, yellow, red}}) {
        picture.flipX = c.flipX;
        picture.flipY = c.flipY;
        // A bool goes through to_string as an int, so the files end in 00, 10, 01 and 11 and the
        // cases do not overwrite each other.
        const PixelImage image =
            Shoot("picture_flip_" + std::to_string(c.flipX) + std::to_string(c.flipY), 1);
        // Forty pixels from the centre on both axes lands inside a quarter, clear of the seams
        // where neighbouring colours are filtered together.
        const int cx = image.width / 2, cy = image.height / 2, d = 40;
        EXPECT_LT(Distance(Pixel(image, cx - d, cy - d), c.topLeft), 0.05f) << c.flipX << c.flipY;
        EXPECT_LT(Distance(Pixel(image, cx + d, cy + d), c.bottomRight), 0.05f) << c.flipX << c.flipY;
    }
}

// A picture out of sight for the library's idle frames gives back its texture; back in sight, it gets a
// new one made from its file and looks as it did.
TEST_F(RendererScreenshotTest, APictureOutOfSightGivesBackItsTextureAndLooksTheSameWhenBack) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0};
    GameObject& go = QuartersFacingTheCamera().gameObject();
    sprites_->SetIdleFrames(5);
    // The reference is kept through the release: the entry stays in the library while its texture
    // goes to 0 and later becomes non-zero again.
    const Sprite& sprite = *sprites_->Find("quarters");
    const PixelImage before = Shoot("picture_before_idle", 1);
    EXPECT_NE(sprite.texture, 0u);

    go.SetActive(false);
    // Four frames here and one in the next shot make five, which checks both sides of the limit:
    // the texture is kept one frame before it and gone on reaching it.
    Shoot("picture_idle", 4);
    EXPECT_NE(sprite.texture, 0u) << "four frames without it: kept";
    Shoot("picture_idle", 1);
    EXPECT_EQ(sprite.texture, 0u) << "the fifth: released";

    go.SetActive(true);
    // A single frame is rendered, so the texture has to be made again in the same frame in which
    // the picture returns, not one later.
    const PixelImage after = Shoot("picture_after_idle", 1);
    EXPECT_NE(sprite.texture, 0u);
    const int cx = after.width / 2, cy = after.height / 2, d = 40;
    for (const auto& [x, y, colour] :
         {std::tuple{cx - d, cy - d, red}, std::tuple{cx + d, cy - d, green},
          std::tuple{cx - d, cy + d, blue}, std::tuple{cx + d, cy + d, yellow}}) {
        EXPECT_LT(Distance(Pixel(after, x, y), colour), 0.05f) << x << " " << y;
        // Compares with the earlier shot more tightly than with the pure colour: 0.01 is under
        // three of 255 steps. The Color is built by hand because Distance takes an Rgb and a
        // Color.
        EXPECT_LT(Distance(Pixel(after, x, y),
                           Color{Pixel(before, x, y).r, Pixel(before, x, y).g, Pixel(before, x, y).b}),
                  0.01f)
            << x << " " << y;
    }
}

TEST_F(RendererScreenshotTest, WaterIsBlueAndMovesWithTime) {
    RenderSettings::Current().shadowDistance = 0;
    AddCamera({0, 6, -10}, {0, 0, 5});
    GameObject& go = world_->CreateObject("Water");
    WaterSurface& water = go.AddComponent<WaterSurface>();
    water.waveHeight = 0.3f;
    const PixelImage first = Shoot("water_a", 1);
    // The world runs on from the first shot, so the two images are 30 frames, or half a second,
    // apart.
    const PixelImage later = Shoot("water_b", 30);
    const Rgb w = Pixel(first, first.width / 2, first.height * 3 / 4);
    EXPECT_GT(w.b, w.r + 0.2f) << "water is blue";
    int changed = 0;
    // Compares the red byte of every 97th pixel, some 2,400 samples. As 97 does not divide the
    // width of 360, the sampled columns shift from row to row and do not form fixed vertical
    // lines.
    for (size_t i = 0; i < first.pixels.size(); i += 4 * 97) changed += first.pixels[i] != later.pixels[i];
    EXPECT_GT(changed, 50) << "waves move";
}

TEST_F(RendererScreenshotTest, ParticleBurstShowsAndIsGoneAfterItsDuration) {
    RenderSettings::Current().shadowDistance = 0;
    Camera& camera = AddCamera({0, 0, -6}, {0, 0, 0});
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0};
    GameObject& go = world_->CreateObject("Burst");
    go.transform().SetRotation(Quat::Euler(-90, 0, 0));  // forward points up
    ParticleBurst& burst = go.AddComponent<ParticleBurst>();
    burst.colors = {{0.1f, 1.0f, 0.1f}};
    burst.shape = ParticleBurst::Shape::Star;
    burst.count = 40;
    burst.gravity = 2;
    // Counts on every second pixel both ways, so the result is about a quarter of the green area.
    // A particle blended half into the black background, about (0.05, 0.5, 0.05), still counts;
    // the background does not.
    const auto greenPixels = [&](const PixelImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) {
                const Rgb p = Pixel(image, x, y);
                n += p.g > 0.4f && p.g > p.r + 0.2f;
            }
        return n;
    };
    EXPECT_GT(greenPixels(Shoot("burst_playing", 6)), 100);
    EXPECT_TRUE(burst.isPlaying());
    // The cast cuts off a part frame, and the two extra frames make up for it. A duration of 1.5
    // seconds would give 92 frames, on top of the 6 already played.
    EXPECT_EQ(greenPixels(Shoot("burst_done", static_cast<int>(burst.Duration() * 60) + 2)), 0);
    EXPECT_FALSE(burst.isPlaying());
}

// After its first frame the renderer lets the driver drop its shader compiler; programs built later (the
// on-screen log's, a second renderer's) still compile, link and draw: the box in its own colour.
TEST_F(RendererScreenshotTest, ProgramsBuiltAfterTheFirstFrameStillCompileAndDraw) {
    AddCamera({0, 4, -8}, {0, 0.5f, 0});
    AddMesh("Box", meshes::kBox, {0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, {0.95f, 0.55f, 0.35f});
    // This frame has to come before the build below, since it is after the first frame that the
    // shader compiler may be dropped.
    world_->Frame(1.0f / 60.0f);
    GlProgram late;
    EXPECT_EQ(late.Build(shaders::kSprite), "");
    // The old renderer is destroyed before the new one is made on the same world, so the box in
    // the shot can only have been drawn by programs built late.
    renderer_.reset();
    RendererCreate again = Renderer::Create(*world_, sprites_.get());
    ASSERT_TRUE(again) << again.error;
    renderer_ = std::move(again.renderer);
    const Rgb box = Pixel(Shoot("programs_after_compiler_release"), kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, box.b + 0.15f) << box.r << " " << box.g << " " << box.b;
}

TEST_F(RendererScreenshotTest, ARendererMayOutliveItsWorld) {
    renderer_.reset();
    auto world = std::make_unique<World>();
    RendererCreate made = Renderer::Create(*world, sprites_.get());
    ASSERT_TRUE(made) << made.error;
    world->CreateObject("Camera").AddComponent<Camera>();
    // Renders one frame first, so the renderer has really worked with this world before the world
    // is destroyed.
    world->Frame(1.0f / 60.0f);
    world.reset();
    made.renderer.reset();  // must not touch the world that is gone (the sanitizer build checks)
    world_ = std::make_unique<World>();
}

TEST_F(RendererScreenshotTest, RepeatedMeshesDrawInOneInstancedCallPerPass) {
    AddCamera({0, 30, -30}, {0, 0, 0});
    // Lays out a 10 x 10 grid two units apart: i = 0 stands at (-10, -10) and i = 99 at (8, 8).
    // The boxes share mesh and colour and differ only in position.
    for (int i = 0; i < 100; ++i)
        AddMesh("Box", meshes::kBox,
                {static_cast<float>(i % 10 - 5) * 2, 0, static_cast<float>(i / 10 - 5) * 2}, Vec3::One(),
                {0.5f, 0.6f, 0.9f});
    Shoot("instanced", 1);
    const FrameStats& stats = renderer_->lastFrame();
    EXPECT_EQ(stats.meshInstances, 100);
    // Drawn one by one, the boxes would take 100 calls in each of the two mesh passes and 202 in
    // all. The count relies on the default settings, in which both shadows and sky are drawn.
    EXPECT_EQ(stats.drawCalls, 4) << "shadow pass, lit pass, sky, showing the scene";
}

// A black tile turned 20 degrees on white, unlit by construction (black stays black under any light):
// drawn without multisampling, its slanted sides are stair steps of pure black and white pixels.
TEST_F(RendererScreenshotTest, SlantedEdgesAreSmoothedWhileFlatAreasStayExact) {
    struct Case {
        bool smooth;
        const char* name;
    };
    for (const Case c : {Case{false, "edges_as_drawn"}, Case{true, "edges_smoothed"}}) {
        SCOPED_TRACE(c.name);
        // Edge smoothing is chosen when a renderer is created, so each case needs a new one.
        renderer_.reset();
        RendererCreate made = Renderer::Create(*world_, sprites_.get(), {.smoothEdges = c.smooth});
        ASSERT_TRUE(made) << made.error;
        renderer_ = std::move(made.renderer);
        // The world outlives the change of renderer, so the scene is built only in the first
        // round. Building it again would add a second camera and tile.
        if (!world_->Find("Main Camera")) {
            RenderSettings::Current().fog = false;
            Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
            camera.clearFlags = Camera::ClearFlags::SolidColor;
            camera.backgroundColor = {1, 1, 1};
            MeshRenderer& tile = AddMesh("Tile", meshes::kBox, {0, 0, 0}, {4, 4, 0.2f}, {0, 0, 0});
            tile.transform().SetRotation(Quat::Euler(0, 0, 20));
        }
        const PixelImage image = Shoot(c.name, 1);
        int between = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const float l = Luma(Pixel(image, x, y));
                // Counts pixels that are neither nearly black nor nearly white. With a black tile
                // on white such greys can only come from blending along the edges.
                between += l > 0.1f && l < 0.9f;
            }
        // Inside the tile and out in the background nothing is blurred.
        EXPECT_TRUE(IsGrey(Pixel(image, image.width / 2, image.height / 2), 0));
        EXPECT_TRUE(IsGrey(Pixel(image, 4, 4), 1));
        EXPECT_TRUE(IsGrey(Pixel(image, image.width - 5, image.height - 5), 1));
        // The tile's outline is some 900 pixels long: smoothed, most of it becomes a ramp of greys.
        if (c.smooth) {
            EXPECT_GT(between, 500);
        } else {
            EXPECT_LT(between, 20);
        }
    }
}

// The scene image follows the drawable's size: after a resize the frame fills the new size, centred.
TEST_F(RendererScreenshotTest, AResizedWindowGetsAFrameOfItsNewSize) {
    RenderSettings::Current().fog = false;
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = {1, 1, 1};
    AddMesh("Box", meshes::kBox, {0, 0, 0}, {1, 1, 1}, {0, 0, 0});
    struct Case {
        int width, height;
    };
    // The last case returns to the standard size, because the context is shared and later tests
    // expect it.
    for (const Case c : {Case{200, 300}, Case{kWidth, kHeight}}) {
        context_->Resize(c.width, c.height);
        const PixelImage image = Shoot("resized", 1);
        // The size has to match before pixels are read: the positions below are computed from the
        // requested size and would fall outside a smaller image.
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_TRUE(IsGrey(Pixel(image, c.width / 2, c.height / 2), 0));
        EXPECT_TRUE(IsGrey(Pixel(image, 2, 2), 1));
        EXPECT_TRUE(IsGrey(Pixel(image, c.width - 3, c.height - 3), 1));
    }
}

// The look of a round: a 4 x 4 board over water with pictures, characters, the billboard and a kick
// burst, in the default theme's colours. Written to screenshots/game_board.png for review.
TEST_F(RendererScreenshotTest, GameBoardSceneShowsEveryPart) {
    const SpriteLoad pictures = sprites_->LoadManifest(std::filesystem::path(MATCHFALL_SOURCE_DIR) /
                                                       "content/pictures/pictures.json");
    ASSERT_TRUE(pictures) << pictures.error;
    test::UseDefaultThemeLook(RenderSettings::Current());
    GameObject& water = world_->CreateObject("Water");
    water.AddComponent<WaterSurface>();
    const char* names[] = {"apple", "banana", "apple", "",      "bee",    "", "apple", "anchor",
                           "",      "bomb",   "bone",  "apple", "banana", "", "bee",   "anchor"};
    for (int i = 0; i < 16; ++i) {
        // Centres the 4 x 4 grid on the origin with 2.6 between neighbours: i = 0 gives (-3.9,
        // -3.9) and i = 15 gives (3.9, 3.9).
        const float x = static_cast<float>(i % 4) * 2.6f - 3.9f, z = static_cast<float>(i / 4) * 2.6f - 3.9f;
        // The flag is true where column and row are both even or both odd, which makes a
        // chessboard: true for i = 0 and 5, false for 1 and 4.
        test::AddPlatform(*world_, {x, 0.2f, z}, i % 2 == (i / 4) % 2, names[i]);
    }
    const Color skins[] = {{0.95f, 0.35f, 0.35f}, {0.35f, 0.65f, 0.98f}, {0.98f, 0.78f, 0.25f},
                           {0.55f, 0.85f, 0.45f}, {0.80f, 0.50f, 0.95f}, {1.0f, 0.55f, 0.75f}};
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i % 3) * 2.6f - 2.6f, z = static_cast<float>(i / 3) * 3.0f - 1.5f;
        AddMesh("Body", meshes::kCapsule, {x, 1.35f, z}, {0.55f, 0.38f, 0.55f}, skins[i]);
        AddMesh("Head", meshes::kSphere, {x, 1.95f, z}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.87f, 0.74f});
    }
    AddMesh("Billboard Post", meshes::kCylinder, {-2.2f, 2.0f, 7.6f}, {0.25f, 2.0f, 0.25f},
            {0.45f, 0.35f, 0.30f});
    AddMesh("Billboard Post", meshes::kCylinder, {2.2f, 2.0f, 7.6f}, {0.25f, 2.0f, 0.25f},
            {0.45f, 0.35f, 0.30f});
    AddMesh("Billboard", meshes::kPlatformTile, {0, 4.4f, 7.6f}, {5.6f, 3.4f, 0.3f}, {0.98f, 0.97f, 0.94f});
    GameObject& target = world_->CreateObject("Billboard Image");
    // The camera looks from negative z. The board is 0.3 deep around z = 7.6, so its front is at
    // 7.45, and the picture at 7.4 sits just before it instead of being hidden inside.
    target.transform().SetPosition({0, 4.4f, 7.4f});
    SpriteRenderer& targetPicture = target.AddComponent<SpriteRenderer>();
    targetPicture.sprite = "apple";
    targetPicture.size = {2.8f, 2.8f};
    GameObject& kick = world_->CreateObject("Kick");
    kick.transform().SetPosition({1.3f, 1.5f, 0.0f});
    kick.transform().SetRotation(Quat::Euler(-60, 0, 0));
    kick.AddComponent<ParticleBurst>();

    AddCamera({0, 13, -11}, {0, 0, 1.2f}).fieldOfView = 55;
    // Eight frames give the burst time to have particles in the air, which the last check needs.
    const PixelImage image = Shoot("game_board", 8);
    const Rgb top = Pixel(image, image.width / 2, 1);
    EXPECT_GT(top.b, top.r + 0.1f) << "sky at the top";
    const Rgb bottom = Pixel(image, 8, image.height - 8);
    EXPECT_GT(bottom.b, bottom.r + 0.15f) << "water at the bottom corner";
    // The billboard adds only one picture, so passing ten requires those on the platforms to be
    // drawn too.
    EXPECT_GT(renderer_->lastFrame().sprites, 10);
    EXPECT_GT(renderer_->lastFrame().particles, 0);
}

}  // namespace
}  // namespace engine
