// Every picture of the game by name, loaded from a manifest (content/pictures/pictures.json: a list of
// {"name", "file", "w", "h"}, files relative to the manifest). Loading reads each file's size from its
// header only; a file that is missing or whose header is unreadable fails the load with a message naming
// it, and the pictures that did load stay available. With textures, a GL context must be current, and each
// picture's texture is made when it is first asked for (TextureOf), from the file, and given back once the picture has gone undrawn for a while (EndFrame),
// so that texture memory follows what was shown lately rather than everything shown since the start.
// A texture cache, when given, keeps each picture as prepared for its texture, so later starts skip the
// preparation. Headless, only sizes are read and no GL is touched.
// The most recently made library is SpriteLibrary::Current(), as game code finds pictures by name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct SpriteLoad {
    std::vector<std::string> loaded;
    // Empty on success; otherwise one line per file (or the manifest) that failed.
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

class SpriteLibrary {
public:
    enum class Mode { SizesOnly, Textures };

    explicit SpriteLibrary(Mode mode);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    static SpriteLibrary& Current();  // MissingReferenceError when none exists
    static bool HasCurrent();

    SpriteLoad LoadManifest(const std::filesystem::path& manifest);
    // One picture under a name, replacing a picture of that name.
    SpriteLoad LoadFile(std::string name, const std::filesystem::path& file);

    // The picture of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    // The picture's GL texture, made on first call (the GL context must be current); 0 headless or when
    // the file can no longer be read (reported once).
    unsigned TextureOf(const Sprite& sprite) const;
    // Ends a frame of drawing: the texture of a picture not asked for in this frame or the idleFrames() - 1
    // before it is released, to be made again from its file when the picture is next drawn.
    void EndFrame() const;
    // About ten seconds at 60 frames a second: a round's pictures stay, earlier rounds' go.
    int idleFrames() const { return idleFrames_; }
    void SetIdleFrames(int frames) { idleFrames_ = std::max(frames, 1); }
    Mode mode() const { return mode_; }
    void SetCache(TextureCache cache) { cache_ = std::move(cache); }

    // Pictures larger than this on a side are scaled down for their texture.
    static constexpr int kMaxTextureSize = 1024;

private:
    std::string Add(std::string name, const std::filesystem::path& file, int expectedW, int expectedH);
    static void Release(Sprite& sprite);

    Mode mode_;
    TextureCache cache_;
    int idleFrames_ = 600;
    // Frames ended so far; a picture remembers the frame it was last asked for in.
    mutable uint64_t frame_ = 0;
    // Stable addresses: renderers and widgets may keep a Sprite* for the library's lifetime.
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
