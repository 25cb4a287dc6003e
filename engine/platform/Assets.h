// The loaded assets of the game that content refers to by name: sound clips and pictures. The field
// types below let scene files name a clip or a picture; an unknown name is a content error.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/FieldType.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Assets {
public:
    // The clips every sound field reads from.
    static AudioClipLibrary& Clips();
};

using ClipRef = std::shared_ptr<const AudioClip>;
// Pictures live as long as their library; a field holds the library's own entry.
using SpriteRef = const Sprite*;

template <>
struct FieldType<ClipRef> {
    static FieldShape Shape() { return {FieldKind::Custom, "AudioClip"}; }
    static void Read(const Json& json, ClipRef& out, FieldReader& reader);
    static Json Write(const ClipRef& value) { return value ? Json(value->Name()) : Json(nullptr); }
};

template <>
struct FieldType<SpriteRef> {
    static FieldShape Shape() { return {FieldKind::Custom, "Sprite"}; }
    static void Read(const Json& json, SpriteRef& out, FieldReader& reader);
    static Json Write(const SpriteRef& value) { return value ? Json(value->name) : Json(nullptr); }
};

}  // namespace engine
