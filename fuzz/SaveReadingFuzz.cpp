// Fuzzes what the game reads back from the device: the store file's text, a stored player record in
// either form, and the decompression of the compressed form. Nothing may crash, hang or leak; a record
// that reads must write a text that reads back as the same record, and whatever decompresses must
// compress and decompress to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/save/CompressUtility.h"
#include "game/save/PlayerData.h"

namespace {

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

void ReadRecord(std::string_view text) {
    const std::optional<game::PlayerData> record = game::PlayerData::GetData(text);
    if (!record) return;
    const std::string written = record->ToJson();
    const std::optional<game::PlayerData> again = game::PlayerData::GetData(written);
    Require(again && again->ToJson() == written);
}

void Decompress(std::string_view text) {
    std::string plain;
    try {
        plain = game::CompressUtility::DecompressString(text);
    } catch (const game::CompressError&) {
        return;
    }
    Require(plain.size() <= game::CompressUtility::kMaxDecompressedBytes);
    Require(game::CompressUtility::DecompressString(game::CompressUtility::CompressString(plain)) == plain);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The store file, and every record it holds as the game would read it.
    if (const auto values = engine::Prefs::ParseText(text))
        for (const auto& [key, value] : *values)
            if (const auto* stored = std::get_if<std::string>(&value)) ReadRecord(*stored);
    ReadRecord(text);
    Decompress(text);
    return 0;
}
