// gen-pictures: draws every picture sprite of the game into content/pictures and writes the
// manifest pictures.json that the game loads sprites by name from. Deterministic and re-runnable:
// PNGs it no longer draws are removed from the folders it owns (match/, heads/, ui/).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Cards.h"
#include "Catalogue.h"
#include "EmojiFont.h"
#include "Image.h"
#include "UiPictures.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using namespace pictures;

namespace {

const char* const kUsage =
    "usage: gen-pictures [--out DIR] [--font FILE] [--sheet FILE]\n"
    "  --out DIR    picture folder to fill (default: content/pictures)\n"
    "  --font FILE  colour emoji font (default: /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)\n"
    "  --sheet FILE also write a contact sheet of every picture, for review\n";

struct Options {
    fs::path out = "content/pictures";
    std::string font = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::string sheet;
};

enum class Parsed { Run, Help, Error };

Parsed ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return Parsed::Help;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gen-pictures: %s needs a value or is unknown\n", arg.c_str());
            return Parsed::Error;
        }
        if (arg == "--out") {
            options.out = argv[++i];
        } else if (arg == "--font") {
            options.font = argv[++i];
        } else if (arg == "--sheet") {
            options.sheet = argv[++i];
        } else {
            std::fprintf(stderr, "gen-pictures: unknown option %s\n", arg.c_str());
            return Parsed::Error;
        }
    }
    return Parsed::Run;
}

// Says what went wrong; returns false so callers can pass the failure on.
bool Fail(const std::string& error) {
    std::fprintf(stderr, "gen-pictures: %s\n", error.c_str());
    return false;
}

// Collects written pictures: files, manifest entries and, for the contact sheet, copies of the images.
class Output {
public:
    Output(fs::path root, bool keepForSheet) : root_(std::move(root)), keepForSheet_(keepForSheet) {}

    // Writes `image` to <root>/<file> and records its manifest entry (name, file, size, then `extra`).
    bool Add(const std::string& name, const std::string& file, const Image& image,
             const ordered_json& extra) {
        if (!names_.insert(name).second) return Fail("two pictures are named " + name);
        const fs::path path = root_ / file;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::string error;
        if (!image.WritePng(path.string(), error)) return Fail(error);
        written_.insert(fs::weakly_canonical(path, ec));
        ordered_json entry = {{"name", name}, {"file", file}, {"w", image.Width()}, {"h", image.Height()}};
        entry.update(extra);
        entries_.push_back(std::move(entry));
        if (keepForSheet_) thumbnails_.push_back(image);
        return true;
    }

    // The header's notes, then one picture per line, which keeps the manifest's diffs readable.
    bool WriteManifest(const std::vector<std::pair<std::string, std::string>>& notes) const {
        std::string text = "{\n";
        for (const auto& [key, note] : notes)
            text += "  " + ordered_json(key).dump() + ": " + ordered_json(note).dump() + ",\n";
        text += "  \"pictures\": [\n";
        for (size_t i = 0; i < entries_.size(); ++i)
            text += "    " + entries_[i].dump() + (i + 1 < entries_.size() ? ",\n" : "\n");
        text += "  ]\n}\n";
        const fs::path path = root_ / "pictures.json";
        std::FILE* file = std::fopen(path.string().c_str(), "w");
        if (!file) return Fail("cannot write " + path.string());
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        return (std::fclose(file) == 0 && written) || Fail("cannot write " + path.string());
    }

    // Removes PNGs in the owned folders that this run did not write (pictures dropped from the catalogue).
    void RemoveStale(const std::vector<std::string>& folders) const {
        for (const std::string& folder : folders) {
            std::error_code ec;
            for (const auto& item : fs::directory_iterator(root_ / folder, ec)) {
                if (item.path().extension() != ".png" ||
                    written_.count(fs::weakly_canonical(item.path(), ec)))
                    continue;
                std::printf("removing stale %s\n", item.path().string().c_str());
                fs::remove(item.path(), ec);
            }
        }
    }

    // Every picture on a grey checker board, 144 px a cell, for looking them over.
    bool WriteSheet(const std::string& path) const {
        const int cell = 144, columns = 12;
        const int rows = static_cast<int>((thumbnails_.size() + columns - 1) / columns);
        Image sheet(columns * cell, rows * cell);
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x)
                sheet.Blend(x, y, Hex(((x / 16 + y / 16) % 2) ? 0x8C96A8 : 0x7A8496), 1);
        for (size_t i = 0; i < thumbnails_.size(); ++i) {
            const Image& image = thumbnails_[i];
            const float scale =
                std::min(1.0f, 136.0f / static_cast<float>(std::max(image.Width(), image.Height())));
            const Image thumb =
                image.Resized(std::max(1, static_cast<int>(static_cast<float>(image.Width()) * scale)),
                              std::max(1, static_cast<int>(static_cast<float>(image.Height()) * scale)));
            const int column = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
            sheet.Draw(thumb, column * cell + (cell - thumb.Width()) / 2,
                       row * cell + (cell - thumb.Height()) / 2);
        }
        std::string error;
        return sheet.WritePng(path, error) || Fail(error);
    }

private:
    fs::path root_;
    bool keepForSheet_;
    std::set<std::string> names_;
    std::set<fs::path> written_;
    std::vector<ordered_json> entries_;
    std::vector<Image> thumbnails_;
};

bool DrawThemes(const EmojiFont& font, Output& output) {
    std::set<char32_t> used;
    const auto glyph = [&](const EmojiPicture& picture, Image& image) {
        if (!used.insert(picture.codePoint).second) return Fail(picture.name + " repeats another picture");
        std::string error;
        image = font.Glyph(picture.codePoint, error);
        return image.Empty() ? Fail(picture.name + ": " + error) : true;
    };
    for (const ThemePictures& theme : Themes()) {
        Image head;
        if (!glyph(theme.head, head)) return false;
        if (!output.Add("head_" + theme.theme, "heads/" + theme.theme + ".png",
                        HeadBadge(head, theme.badgeRing),
                        {{"kind", "head"}, {"theme", theme.theme}, {"shows", theme.head.name}}))
            return false;
        for (const auto& [set, pictures] :
             {std::pair{"matchSpriteMax", &theme.spriteMax}, std::pair{"matchSpriteMin", &theme.spriteMin}}) {
            for (const EmojiPicture& picture : *pictures) {
                Image image;
                if (!glyph(picture, image)) return false;
                if (!output.Add(picture.name, "match/" + picture.name + ".png", MatchCard(image),
                                {{"kind", "match"}, {"theme", theme.theme}, {"set", set}}))
                    return false;
            }
        }
    }
    return true;
}

bool DrawUi(const EmojiFont& font, Output& output) {
    std::string error;
    const std::vector<UiPicture> pictures = DrawUiPictures(font, error);
    if (pictures.empty()) return Fail("UI pictures: " + error);
    for (const UiPicture& picture : pictures) {
        ordered_json extra = {{"kind", "ui"}, {"tint", picture.tintable}};
        if (picture.slice > 0) extra["slice"] = {picture.slice, picture.slice, picture.slice, picture.slice};
        if (!output.Add("ui_" + picture.name, "ui/" + picture.name + ".png", picture.image, extra))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    switch (ParseOptions(argc, argv, options)) {
        case Parsed::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case Parsed::Error:
            std::fputs(kUsage, stderr);
            return 2;
        case Parsed::Run:
            break;
    }
    const EmojiFont font(options.font);
    if (!font.Ok()) {
        Fail(font.Error());
        return 1;
    }
    Output output(options.out, !options.sheet.empty());
    if (!DrawThemes(font, output) || !DrawUi(font, output)) return 1;
    const bool written =
        output.WriteManifest({{"about",
                               "Generated by tools/gen-pictures; do not edit. Emoji art: Noto Color Emoji, "
                               "SIL Open Font License 1.1."},
                              {"slice", "9-slice borders in pixels: left, top, right, bottom"},
                              {"tint", "true for white art that is meant to be coloured in code"}});
    if (!written) return 1;
    output.RemoveStale({"match", "heads", "ui"});
    if (!options.sheet.empty() && !output.WriteSheet(options.sheet)) return 1;
    std::printf("gen-pictures: wrote %s\n", options.out.string().c_str());
    return 0;
}
