/*
 * Turns asset names in content into loaded assets. Both readers look a JSON string up in a library
 * and store the entry found; null clears the field, while a wrong type or unknown name goes to
 * Fail and leaves it unchanged.
 */
#include "engine/platform/Assets.h"

namespace engine {

AudioClipLibrary& Assets::Clips() {
    // Built on the first call, then shared, so clips loaded through it are the ones fields find.
    static AudioClipLibrary clips;
    return clips;
}

void FieldType<ClipRef>::Read(const Json& json, ClipRef& out, FieldReader& reader) {
    if (json.is_null()) {
        out = nullptr;
    } else if (!json.is_string()) {
        reader.Fail("expected the name of a sound clip, got " + DescribeJson(json));
    } else if (auto clip = Assets::Clips().Find(json.get<std::string>())) {
        out = std::move(clip);
    } else {
        reader.Fail("no sound clip named \"" + json.get<std::string>() + "\" in content/sounds");
    }
}

void FieldType<SpriteRef>::Read(const Json& json, SpriteRef& out, FieldReader& reader) {
    if (json.is_null()) {
        out = nullptr;
    } else if (!json.is_string()) {
        reader.Fail("expected the name of a picture, got " + DescribeJson(json));
    } else if (!SpriteLibrary::HasCurrent()) {
        reader.Fail("pictures are not loaded");
    } else if (const Sprite* sprite = SpriteLibrary::Current().Find(json.get<std::string>())) {
        out = sprite;
    } else {
        reader.Fail("no picture named \"" + json.get<std::string>() + "\" in content/pictures/pictures.json");
    }
}

}  // namespace engine
