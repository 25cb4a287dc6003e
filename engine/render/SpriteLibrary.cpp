/*
 * Registers pictures by name and makes their textures on demand. LoadManifest and LoadFile both go
 * through Add, which records the size and path without decoding pixels. TextureOf later fetches
 * prepared pixels from the cache, or decodes and caches them, then uploads. It also stamps the
 * sprite with the frame counter that EndFrame advances and compares, so EndFrame has to run once
 * per frame for idle textures to be released.
 */
#include "engine/render/SpriteLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"
#include "engine/render/TextureUpload.h"

namespace engine {
namespace {
// The library built last. The destructor clears this only if it still points to itself, so
// destroying an older library leaves a newer one in place.
SpriteLibrary* current = nullptr;
// No picture of the game is anywhere near this; a larger number is a typing slip.
constexpr uint64_t kMaxPictureSide = 16384;

// Collects messages one per line, so a single load can report several bad entries.
void AppendLine(std::string& to, const std::string& line) {
    if (line.empty()) return;
    if (!to.empty()) to += '\n';
    to += line;
}

// The list of entries: the document itself, or the first list inside an object ({"pictures": [...]}).
const nlohmann::json* EntryList(const nlohmann::json& doc) {
    // The result points into `doc`, which must outlive it. Object keys are visited in sorted
    // order, so "first" means first by key, not by position in the file.
    if (doc.is_array()) return &doc;
    if (doc.is_object())
        for (const auto& [key, value] : doc.items())
            if (value.is_array()) return &value;
    return nullptr;
}
}  // namespace

SpriteLibrary::SpriteLibrary(Mode mode) : mode_(mode) {
    current = this;
}

SpriteLibrary::~SpriteLibrary() {
    // Sprite has no destructor that frees its texture, so this must happen before the map goes.
    for (auto& [name, sprite] : sprites_) Release(*sprite);
    if (current == this) current = nullptr;
}

SpriteLibrary& SpriteLibrary::Current() {
    if (!current) throw MissingReferenceError("no sprite library exists");
    return *current;
}

bool SpriteLibrary::HasCurrent() {
    return current != nullptr;
}

// A bad entry adds a line to `error` and is skipped while the others still load, so `error` and
// `loaded` can both be filled.
SpriteLoad SpriteLibrary::LoadManifest(const std::filesystem::path& manifest) {
    SpriteLoad out;
    std::ifstream in(manifest);
    if (!in) {
        out.error = "picture manifest '" + manifest.string() + "' cannot be opened";
        return out;
    }
    // With exceptions turned off, malformed text yields a discarded value, tested on the next
    // line.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* entries = doc.is_discarded() ? nullptr : EntryList(doc);
    if (!entries) {
        out.error = "picture manifest '" + manifest.string() + "' is not a JSON list of pictures";
        return out;
    }
    const std::filesystem::path folder = manifest.parent_path();
    for (size_t i = 0; i < entries->size(); ++i) {
        const nlohmann::json& e = (*entries)[i];
        const auto text = [&](const char* key) {
            // An entry that is not an object yields empty strings and is rejected below, so `size`
            // can assume an object.
            return e.is_object() && e.contains(key) && e[key].is_string() ? e[key].get<std::string>()
                                                                          : std::string();
        };
        const std::string name = text("name"), file = text("file");
        const std::string where = "picture manifest '" + manifest.string() + "': entry " + std::to_string(i);
        if (name.empty() || file.empty()) {
            AppendLine(out.error, where + " needs a \"name\" and a \"file\"");
            continue;
        }
        // The expected size in pixels, 0 when the entry gives none; -1 when it is not a size.
        const auto size = [&](const char* key) {
            if (!e.contains(key)) return 0;
            const nlohmann::json& v = e[key];
            // Negative numbers and fractions are not unsigned and fail here. The range is checked
            // in 64 bits before the value is narrowed to int.
            const bool fits = v.is_number_unsigned() && v.get<uint64_t>() >= 1 && v.get<uint64_t>() <= kMaxPictureSide;
            if (!fits)
                AppendLine(out.error, where + " ('" + name + "'): \"" + key + "\" must be a size in pixels from 1 to " +
                                          std::to_string(kMaxPictureSide) + ", not " + v.dump());
            return fits ? v.get<int>() : -1;
        };
        // Both sizes are read before either is judged, so an entry with two bad sizes reports
        // both.
        const int w = size("w"), h = size("h");
        if (w < 0 || h < 0) continue;
        if (std::string error = Add(name, folder / file, w, h); !error.empty()) {
            AppendLine(out.error, error);
            continue;
        }
        out.loaded.push_back(name);
    }
    return out;
}

SpriteLoad SpriteLibrary::LoadFile(std::string name, const std::filesystem::path& file) {
    SpriteLoad out;
    // Zeros mean that no size is expected, so no mismatch warning can arise.
    out.error = Add(name, file, 0, 0);
    if (out.error.empty()) out.loaded.push_back(std::move(name));
    return out;
}

std::string SpriteLibrary::Add(std::string name, const std::filesystem::path& file, int expectedW,
                               int expectedH) {
    // Only the size, from the file's header: the pixels are read when the picture is first drawn.
    ImageLoad load = ReadImageSize(file);
    if (!load) return "picture '" + name + "': " + load.error;
    const int w = load.image.width, h = load.image.height;
    if ((expectedW > 0 && expectedW != w) || (expectedH > 0 && expectedH != h))
        Log::Warning("picture '" + name + "': the manifest says " + std::to_string(expectedW) + "x" +
                     std::to_string(expectedH) + " but '" + file.string() + "' is " + std::to_string(w) +
                     "x" + std::to_string(h) + "; using the file's size");
    // Loading the GL functions now turns a failure into a load error instead of a surprise at the
    // first draw; without textures it is skipped.
    if (mode_ == Mode::Textures)
        if (std::string error = gl::LoadFunctions(); !error.empty())
            return "picture '" + name + "': cannot make its texture: " + error;
    // Replace in place so that a Sprite* held elsewhere stays valid.
    auto& slot = sprites_[name];
    if (!slot) slot = std::make_unique<Sprite>();
    // The assignment below resets the texture name to 0, so the old texture must be deleted first
    // or its name would be lost.
    Release(*slot);
    *slot = Sprite{std::move(name), w, h, file};
    return {};
}

unsigned SpriteLibrary::TextureOf(const Sprite& sprite) const {
    // Stamped on every request, even when the texture exists already, because this is what keeps
    // it from counting as idle.
    sprite.lastAskedFrame = frame_;
    // After a failed attempt this returns 0 at once, so a broken file is not read again on each
    // draw.
    if (mode_ != Mode::Textures || sprite.textureTried) return sprite.texture;
    sprite.textureTried = true;
    std::optional<PixelImage> prepared = cache_.Find(sprite.file, kMaxTextureSize);
    if (!prepared) {
        ImageLoad load = LoadImage(sprite.file);
        if (!load) {
            Log::Warning("picture '" + sprite.name + "': cannot make its texture: " + load.error);
            return 0;
        }
        PrepareForTexture(load.image, kMaxTextureSize);
        // Must come before the move below, which empties `load.image`.
        cache_.Keep(sprite.file, kMaxTextureSize, load.image);
        prepared = std::move(load.image);
    }
    sprite.texture = UploadTexture(*prepared);
    return sprite.texture;
}

void SpriteLibrary::EndFrame() const {
    // The counter advances before the comparison. If the limit were 3, a picture last asked for in
    // frame 10 would survive the step to 13 and be released at 14.
    ++frame_;
    for (const auto& [name, sprite] : sprites_)
        if (sprite->texture && frame_ - sprite->lastAskedFrame > static_cast<uint64_t>(idleFrames_))
            Release(*sprite);
}

void SpriteLibrary::Release(Sprite& sprite) {
    DeleteTexture(sprite.texture);
    sprite.texture = 0;
    // Lets the next TextureOf build the texture again; otherwise a released picture would keep
    // returning 0.
    sprite.textureTried = false;
}

// Gives null for an unknown name and does not count as use: only TextureOf keeps a texture alive.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
