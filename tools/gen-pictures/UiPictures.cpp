// Procedural UI art. Each picture is drawn in pixel units of its own canvas; glyphs get a soft
// drop shadow baked in (it stays dark when the glyph is tinted) so they read on light buttons.
#include "UiPictures.h"

#include <cmath>
#include <numbers>

#include "Cards.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Draws the interface pictures by stacking filled shapes, back to front, on transparent canvases.
// DrawUiPictures runs the drawing functions and gathers the results with their names, slice
// borders and tint flags. Plain glyphs pass through GlyphPicture, which paints them white and adds
// the shadow, while coloured art layers a dark rim, a gradient face and highlights itself.
// Functions that return a Shape rather than an Image are building blocks reused in several
// pictures or variants. The hand alone depends on the emoji font, so it alone can fail.
constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite = Hex(0xFFFFFF);
const Color kInk = Hex(0x2B2F42);

// A white glyph on a transparent square with its shadow.
Image GlyphPicture(int size, const Shape& glyph) {
    // The glyph gets its own raster because the shadow is added from a finished image, not from
    // the shape.
    Image shape(size, size);
    Fill(shape, glyph, kWhite);
    Image out(size, size);
    DrawWithShadow(out, shape, 0, 0, 0.3f);
    return out;
}

// Runs from top left to bottom right, inset by 16 percent: for size 128 from 20.48 to 107.52.
Shape Slash(float size, float halfWidth) {
    const float m = size * 0.16f;
    return Capsule({m, m}, {size - m, size - m}, halfWidth);
}

// A glyph crossed out: the slash cuts a clear gap through it, then is drawn itself.
Shape CrossedOut(Shape glyph, float size) {
    // The cut has half width 11 and the stroke 5.5, which leaves a clear strip of 5.5 pixels on
    // both sides. The stroke is joined after the cut, or it would be removed too.
    return Union(Subtract(std::move(glyph), Slash(size, 11.0f)), Slash(size, 5.5f));
}

// Two strokes share the point b, where their round caps form the bend. The scale applies to the
// offsets but not to halfWidth, so callers choose the thickness separately.
Shape CheckMark(Vec2 centre, float scale, float halfWidth) {
    const Vec2 a = {centre.x - 26 * scale, centre.y + 2 * scale};
    const Vec2 b = {centre.x - 8 * scale, centre.y + 20 * scale};
    const Vec2 c = {centre.x + 28 * scale, centre.y - 20 * scale};
    return Union(Capsule(a, b, halfWidth), Capsule(b, c, halfWidth));
}

Image Panel() {
    Image image(128, 128);
    // The face spans 8 to 120 across and 8 to 116 down. Its corners end 8 + 34 = 42 pixels from
    // the left, inside the slice border of 48 set in DrawUiPictures; a larger radius could make
    // them stretch.
    const Shape face = RoundedBox({64, 62}, {56, 54}, 34);
    // Lies 4 pixels lower than the face and is drawn first, so it shows mainly below. Its fade
    // ends at 120 + 1 + 3 = 124, still on the canvas.
    Fill(image, Grow(RoundedBox({64, 66}, {56, 54}, 34), 1), Hex(0x1A2030, 0.18f), 6.0f);
    Fill(image, face, kWhite);
    return image;
}

Image Button() {
    Image image(128, 128);
    // The base reaches down to 124 and the face to 114, so a 10 pixel lip stays visible under the
    // button.
    Fill(image, RoundedBox({64, 67}, {58, 57}, 34), Hex(0xBFC6D2));
    Fill(image, RoundedBox({64, 59}, {58, 55}, 34), VerticalGradient(4, kWhite, 114, Hex(0xF1F4F8)));
    // Cutting the same box moved 4 pixels down leaves a thin highlight along the top edge.
    Fill(image, Subtract(RoundedBox({64, 59}, {58, 55}, 34), RoundedBox({64, 63}, {58, 55}, 34)),
         Hex(0xFFFFFF, 0.8f));
    return image;
}

Image Pill() {
    Image image(128, 72);
    // Corners end at 2 + 28 = 30, within the slice border of 32.
    Fill(image, RoundedBox({64, 36}, {62, 34}, 28), kWhite);
    return image;
}

Image Frame() {
    Image image(128, 128);
    // The band reaches 5 pixels to both sides of the box edge, so its outside is 64 - 58 - 5 = 1
    // pixel from the canvas border.
    Fill(image, Outline(RoundedBox({64, 64}, {58, 58}, 34), 5), kWhite);
    return image;
}

Image Disc() {
    Image image(128, 128);
    Fill(image, Circle({64, 64}, 62), kWhite);
    return image;
}

Image Ring() {
    Image image(128, 128);
    // Covers radii 50 to 62, so its outer edge matches that of Disc.
    Fill(image, Outline(Circle({64, 64}, 56), 6), kWhite);
    return image;
}

Image SolidWhite() {
    Image image(8, 8);
    // The box is twice as large as the canvas, so even the border pixels are fully covered and no
    // soft edge appears when the picture is stretched.
    Fill(image, RoundedBox({4, 4}, {8, 8}, 0), kWhite);
    return image;
}

Image Coin() {
    Image image(128, 128);
    const Vec2 c = {64, 64};
    Fill(image, Circle(c, 61), Hex(0x8A5200));
    Fill(image, Circle(c, 58), VerticalGradient(6, Hex(0xFFE27A), 122, Hex(0xE08A0B)));
    // This gradient runs from dark to light, opposite to the rim's, which makes the middle look
    // sunken.
    Fill(image, Circle(c, 47), VerticalGradient(17, Hex(0xF0A416), 111, Hex(0xFFCC3A)));
    Fill(image, Outline(Circle(c, 47), 1.5f), Hex(0xB56A06, 0.8f));
    // The same star 2 pixels lower serves as the shadow of the one drawn next.
    Fill(image, Star({64, 67}, 31, 13.5f, 3), Hex(0xB86E07));
    Fill(image, Star({64, 65}, 31, 13.5f, 3), VerticalGradient(34, Hex(0xFFF7CF), 96, Hex(0xFFD447)));
    // Angles just above pi lie at the upper left. The stroke covers radii 50 to 55, between the
    // inner disc and the coin's edge at 58.
    Fill(image, Arc(c, 52.5f, kPi * 1.08f, kPi * 1.42f, 2.5f), Hex(0xFFFFFF, 0.75f));
    return image;
}

Image StarPicture() {
    Image image(128, 128);
    const Shape star = Star({64, 68}, 62, 28, 8);
    Fill(image, star, Hex(0x9C4F06));
    // Shrinking by 5 leaves that much of the dark star visible as a rim.
    const Shape face = Grow(star, -5);
    Fill(image, face, VerticalGradient(10, Hex(0xFFEB70), 120, Hex(0xFFA81A)));
    // The circle limits the gloss to the upper left part of the star, 12 pixels in from its edge.
    Fill(image, Intersect(Grow(star, -12), Circle({44, 44}, 34)), Hex(0xFFFFFF, 0.3f));
    return image;
}

Image Lock() {
    Image image(128, 128);
    // The arc from pi to 2 * pi is the upper half circle. It ends at x = 64 - 25 = 39 and 64 + 25
    // = 89, where the two straight legs take over.
    const Shape shackle = Union(Arc({64, 50}, 25, kPi, 2 * kPi, 7),
                                Union(Capsule({39, 50}, {39, 64}, 7), Capsule({89, 50}, {89, 64}, 7)));
    Fill(image, Grow(shackle, 3), kInk);
    Fill(image, shackle, VerticalGradient(18, Hex(0xE6EAF1), 70, Hex(0x9AA3B5)));
    // The body begins at y = 88 - 31 = 57 and is painted after the shackle, so it hides the ends
    // of the legs.
    const Shape body = RoundedBox({64, 88}, {40, 31}, 12);
    Fill(image, Grow(body, 3), Hex(0x6B3E00));
    Fill(image, body, VerticalGradient(57, Hex(0xFFDD5C), 119, Hex(0xEE9A0A)));
    Fill(image, Subtract(body, RoundedBox({64, 93}, {40, 31}, 12)), Hex(0xFFFFFF, 0.55f));
    // The wedge starts at y = 84, above the circle's lower end at 90.5, so the two parts join
    // without a gap.
    const Shape keyhole =
        Union(Circle({64, 82}, 8.5f), Polygon({{59.5f, 84}, {68.5f, 84}, {71, 102}, {57, 102}}));
    Fill(image, keyhole, Hex(0x5A3300));
    return image;
}

Image CheckBadge() {
    Image image(128, 128);
    const Vec2 c = {64, 64};
    Fill(image, Circle(c, 61), Hex(0x1E5E2A));
    Fill(image, Circle(c, 57), VerticalGradient(7, Hex(0x86E66F), 121, Hex(0x2BA843)));
    Fill(image, Arc(c, 50, kPi * 1.1f, kPi * 1.45f, 3), Hex(0xFFFFFF, 0.55f));
    // A faint dark copy 3 pixels lower must be painted before the white mark to act as its shadow.
    Fill(image, CheckMark({64, 69}, 1.0f, 9), Hex(0x144A1F, 0.35f));
    Fill(image, CheckMark({64, 66}, 1.0f, 9), kWhite);
    return image;
}

Image VideoCamera() {
    const Shape body = RoundedBox({52, 64}, {36, 27}, 10);
    // Growing by 3 brings the left side to x = 87, just inside the body that ends at 88, so the
    // two are joined.
    const Shape lens = Grow(Polygon({{90, 57}, {112, 43}, {112, 85}, {90, 71}}), 3);
    const Shape play = Grow(Polygon({{44, 52}, {44, 76}, {64, 64}}), 2);
    return GlyphPicture(128, Union(Subtract(body, play), lens));
}

Image Gear() {
    const Vec2 c = {64, 64};
    Shape gear = Circle(c, 38);
    // Teeth are set 45 degrees apart. A tooth reaches down to y = 32 while the disc's top is at 64
    // - 38 = 26, so they overlap by 6 pixels. The hub is cut after this loop.
    for (int i = 0; i < 8; ++i)
        gear = Union(gear, Rotate(RoundedBox({64, 20}, {11, 12}, 3), c, static_cast<float>(i) * kPi / 4));
    return GlyphPicture(128, Subtract(gear, Circle(c, 16)));
}

Shape MusicNotes() {
    // The negative angle raises the right side of the heads, where the stems begin.
    const Shape heads = Union(Rotate(Ellipse({44, 92}, {15, 11}), {44, 92}, -0.4f),
                              Rotate(Ellipse({92, 82}, {15, 11}), {92, 82}, -0.4f));
    const Shape stems = Union(Capsule({57, 40}, {57, 90}, 5), Capsule({105, 30}, {105, 80}, 5));
    // The sloping beam covers the round upper caps of both stems.
    const Shape beam = Polygon({{52, 30}, {110, 16}, {110, 36}, {52, 50}});
    return Union(heads, Union(stems, beam));
}

Shape VibratingPhone() {
    const Vec2 c = {64, 64};
    // The screen is cut out slightly above the centre, leaving 8 pixels of frame at the top and 14
    // at the bottom.
    const Shape phone = Subtract(RoundedBox(c, {22, 38}, 8), RoundedBox({64, 61}, {14, 27}, 3));
    Shape waves = phone;
    for (const float radius : {35.0f, 47.0f}) {
        // Angles around 0 put this arc on the right; the next one, around pi, mirrors it on the
        // left.
        waves = Union(waves, Arc(c, radius, -0.45f, 0.45f, 4));
        waves = Union(waves, Arc(c, radius, kPi - 0.45f, kPi + 0.45f, 4));
    }
    return waves;
}

Image Play() {
    // The corners average about x = 63, which centres the triangle by weight rather than by its
    // extent. Growing by 7 rounds the corners.
    return GlyphPicture(128, Grow(Polygon({{48, 38}, {48, 90}, {94, 64}}), 7));
}

Image Close() {
    return GlyphPicture(128, Union(Capsule({38, 38}, {90, 90}, 10), Capsule({90, 38}, {38, 90}, 10)));
}

// The shaft ends at y = 66 and the grown head starts at 58, so they overlap. The arrow_up picture
// is this shape turned by pi.
Shape DownArrow() {
    const Shape shaft = RoundedBox({64, 38}, {14, 28}, 5);
    const Shape head = Grow(Polygon({{30, 62}, {98, 62}, {64, 102}}), 4);
    return Union(shaft, head);
}

// The arrow over the player's head: bright with a dark rim, so it reads on every theme's floor and sky.
Image MarkerArrow() {
    Image image(128, 128);
    // The arrow is first shrunk by 4 to make room: the rim then grows 7 from there, 3 pixels
    // beyond the plain arrow.
    const Shape arrow = Grow(DownArrow(), -4);
    Fill(image, Grow(arrow, 7), Hex(0x1B2A4A));
    Fill(image, arrow, VerticalGradient(10, Hex(0xFFE45C), 110, Hex(0xFFB800)));
    return image;
}

Image ShoppingBag() {
    const Shape handle = Union(Arc({64, 46}, 18, kPi, 2 * kPi, 5),
                               Union(Capsule({46, 46}, {46, 56}, 5), Capsule({82, 46}, {82, 56}, 5)));
    const Shape bag = Grow(Polygon({{30, 50}, {98, 50}, {104, 108}, {24, 108}}), 4);
    const Shape holes = Union(Circle({46, 64}, 5), Circle({82, 64}, 5));
    // The holes are cut before the handle is joined; in the other order they would also cut into
    // its ends.
    return GlyphPicture(128, Union(Subtract(bag, holes), handle));
}

Image JoystickBase() {
    Image image(256, 256);
    const Vec2 c = {128, 128};
    Fill(image, Circle(c, 124), RadialGradient(c, 124, Hex(0x0B1020, 0.12f), Hex(0x0B1020, 0.32f)));
    // Covers radii 115 to 123, just inside the disc's edge at 124.
    Fill(image, Outline(Circle(c, 119), 4), Hex(0xFFFFFF, 0.9f));
    Fill(image, Outline(Circle(c, 72), 1.5f), Hex(0xFFFFFF, 0.3f));
    for (int i = 0; i < 4; ++i) {
        // The pointer is defined at the top and turned in quarter turns about the centre. Its tip
        // reaches y = 20, a distance of 108, so it stays inside the bright ring.
        const Shape chevron = Grow(Polygon({{116, 36}, {140, 36}, {128, 22}}), 2);
        Fill(image, Rotate(chevron, c, static_cast<float>(i) * kPi / 2), Hex(0xFFFFFF, 0.8f));
    }
    return image;
}

Image JoystickKnob() {
    Image knob(128, 128);
    // The centre is 2 pixels above the middle, leaving 128 - 114 = 14 pixels below the knob for
    // its shadow.
    const Vec2 c = {64, 62};
    Fill(knob, Circle(c, 52), VerticalGradient(10, kWhite, 114, Hex(0xCDD4E0)));
    Fill(knob, Outline(Circle(c, 52), 1.5f), Hex(0x8A93A6, 0.8f));
    Fill(knob, Outline(Circle(c, 40), 1.5f), Hex(0xB5BDCB, 0.8f));
    Fill(knob, Ellipse({52, 38}, {18, 9}), Hex(0xFFFFFF, 0.9f));
    Image out(128, 128);
    DrawWithShadow(out, knob, 0, 0, 0.35f);
    return out;
}

// The inset reduces the half extents and the corner radius together, so nested cells have
// concentric corners and a border of even width. It should stay at or below 18, where the radius
// reaches zero.
Shape CellShape(float inset) {
    return RoundedBox({48, 48}, {44 - inset, 44 - inset}, 18 - inset);
}

Image CellEmpty() {
    Image image(96, 96);
    Fill(image, CellShape(0), Hex(0x1E2436, 0.35f));
    // The line is centred 2.5 pixels inside and is 2.5 wide to either side, so its outer edge
    // falls exactly on the cell's edge.
    Fill(image, Outline(CellShape(2.5f), 2.5f), Hex(0xFFFFFF, 0.95f));
    return image;
}

Image CellDone() {
    Image image(96, 96);
    Fill(image, CellShape(0), Hex(0x1E5E2A));
    Fill(image, CellShape(4), VerticalGradient(8, Hex(0x86E66F), 88, Hex(0x2BA843)));
    // The subtracted box is CellShape(4) moved 4 pixels down, so the two must change together.
    Fill(image, Subtract(CellShape(4), RoundedBox({48, 52}, {40, 40}, 14)), Hex(0xFFFFFF, 0.5f));
    Fill(image, CheckMark({48, 51}, 0.72f, 7), Hex(0x144A1F, 0.35f));
    Fill(image, CheckMark({48, 49}, 0.72f, 7), kWhite);
    return image;
}

Image CellCurrent() {
    Image image(96, 96);
    Fill(image, CellShape(0), Hex(0x8A4B00));
    Fill(image, CellShape(4), VerticalGradient(8, Hex(0xFFE066), 88, Hex(0xF39A12)));
    Fill(image, Subtract(CellShape(4), RoundedBox({48, 52}, {40, 40}, 14)), Hex(0xFFFFFF, 0.55f));
    // The translucent star goes under the white one, 2 pixels lower, as its shadow.
    Fill(image, Star({48, 51}, 24, 10.5f, 2.5f), Hex(0xA35A00, 0.45f));
    Fill(image, Star({48, 49}, 24, 10.5f, 2.5f), kWhite);
    return image;
}

Image Notification() {
    Image image(64, 64);
    const Vec2 c = {32, 32};
    Fill(image, Circle(c, 30), kWhite);
    Fill(image, Circle(c, 26), VerticalGradient(6, Hex(0xFF7566), 58, Hex(0xD92B22)));
    // The stroke ends at 35 + 4.5 = 39.5 and the dot starts at 45 - 4.5 = 40.5, which leaves a 1
    // pixel gap.
    Fill(image, Union(Capsule({32, 18}, {32, 35}, 4.5f), Circle({32, 45}, 4.5f)), kWhite);
    return image;
}

Image Light() {
    Image image(256, 256);
    const Vec2 c = {128, 128};
    // A circle of radius zero gives the loop a shape to join the rays to.
    Shape rays = Circle(c, 0);
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2 * kPi / count;
        // Rays are 30 degrees apart and 8.25 degrees wide to either side, so a bit more than half
        // of the circle is lit.
        const float spread = kPi / count * 0.55f;
        // The rays extend past radius 128, where the gradient reaches alpha 0, so their outer ends
        // are not seen.
        const float r = 180;
        rays =
            Union(rays, Polygon({c,
                                 {c.x + r * std::cos(angle - spread), c.y + r * std::sin(angle - spread)},
                                 {c.x + r * std::cos(angle + spread), c.y + r * std::sin(angle + spread)}}));
    }
    // The outer colour is white with zero alpha, so the light fades without shifting towards grey.
    Fill(image, rays, RadialGradient(c, 128, Hex(0xFFFFFF, 0.85f), Hex(0xFFFFFF, 0.0f)), 1.5f);
    Fill(image, Circle(c, 90), RadialGradient(c, 90, Hex(0xFFFFFF, 0.7f), Hex(0xFFFFFF, 0.0f)));
    return image;
}

// A tutorial hand: the emoji with a white halo and a thin dark rim around that.
Image Hand(const EmojiFont& font, std::string& error) {
    const Image glyph = font.Glyph(0x1F446, error);
    if (glyph.Empty()) return {};
    const Image hand = FitGlyph(glyph, 124);
    // Both halos grow from the hand itself. The dark one reaches 9 pixels and the white one 6.5,
    // so a rim of 2.5 pixels remains visible.
    const Image rim = hand.Halo(9, kInk);
    const Image halo = hand.Halo(6.5f, kWhite);
    Image art(160, 160);
    // Painted from the largest to the smallest. The halos are 10 and 8 pixels wider on each side
    // than the hand, so centring is what lines them up.
    for (const Image* part : {&rim, &halo, &hand}) DrawCentred(art, *part, 0, 0);
    Image out(160, 160);
    DrawWithShadow(out, art, 0, 0, 0.3f);
    return out;
}

}  // namespace

std::vector<UiPicture> DrawUiPictures(const EmojiFont& font, std::string& error) {
    // Drawn first so that a missing glyph ends the run before any other work. The empty list is
    // the caller's sign of failure, with the reason in error.
    Image hand = Hand(font, error);
    if (hand.Empty()) return {};
    std::vector<UiPicture> list;
    // The fields are name, image, slice border and tint flag; entries that leave out the last two
    // get 0 and false. Names must be unique, because Output::Add rejects repeats and the name also
    // becomes the file's stem.
    list.push_back({"panel", Panel(), 48, true});
    list.push_back({"button", Button(), 48, true});
    list.push_back({"pill", Pill(), 32, true});
    list.push_back({"frame", Frame(), 48, true});
    list.push_back({"circle", Disc(), 0, true});
    list.push_back({"ring", Ring(), 0, true});
    list.push_back({"white", SolidWhite(), 0, true});
    list.push_back({"coin", Coin()});
    list.push_back({"star", StarPicture()});
    list.push_back({"lock", Lock()});
    list.push_back({"check", CheckBadge()});
    list.push_back({"video", VideoCamera(), 0, true});
    list.push_back({"gear", Gear(), 0, true});
    list.push_back({"music_on", GlyphPicture(128, MusicNotes()), 0, true});
    list.push_back({"music_off", GlyphPicture(128, CrossedOut(MusicNotes(), 128)), 0, true});
    list.push_back({"vibration_on", GlyphPicture(128, VibratingPhone()), 0, true});
    list.push_back({"vibration_off", GlyphPicture(128, CrossedOut(VibratingPhone(), 128)), 0, true});
    list.push_back({"play", Play(), 0, true});
    list.push_back({"close", Close(), 0, true});
    list.push_back({"arrow_down", GlyphPicture(128, DownArrow()), 0, true});
    list.push_back({"arrow_up", GlyphPicture(128, Rotate(DownArrow(), {64, 64}, kPi)), 0, true});
    list.push_back({"marker_arrow", MarkerArrow()});
    list.push_back({"shop", ShoppingBag(), 0, true});
    list.push_back({"joystick_base", JoystickBase()});
    list.push_back({"joystick_knob", JoystickKnob()});
    list.push_back({"cell_empty", CellEmpty()});
    list.push_back({"cell_done", CellDone()});
    list.push_back({"cell_current", CellCurrent()});
    list.push_back({"notification", Notification()});
    list.push_back({"light", Light(), 0, true});
    list.push_back({"hand", std::move(hand)});
    return list;
}

}  // namespace pictures
