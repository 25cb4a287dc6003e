// gen-sounds: writes the game's music and sound effects as WAV files, the same bytes on every run.
// Usage: gen-sounds [output folder]   (default: content/sounds under the current folder)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

// Creates the folder, then renders and writes the sounds one after another. The exit code is 0 on
// success or for help, 1 when the folder or a file cannot be written, and 2 for too many
// arguments.
int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::printf(
            "Usage: gen-sounds [output folder]\nWrites music.wav, complete.wav, countdown.wav, faild.wav,\n"
            "kick1.wav, kick2.wav and kick3.wav (default folder: content/sounds).\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "content/sounds";
    std::error_code ec;
    // A folder that already exists is not an error, so a repeated run overwrites the files in it.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "gen-sounds: cannot create \"%s\": %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Each name becomes a file name; the usage text above lists the same names and must be kept in
    // step.
    const std::pair<const char*, std::function<sounds::Track()>> outputs[] = {
        {"music", sounds::MakeMusic},         {"complete", sounds::MakeComplete},
        {"countdown", sounds::MakeCountdown}, {"faild", sounds::MakeFaild},
        {"kick1", sounds::MakeKick1},         {"kick2", sounds::MakeKick2},
        {"kick3", sounds::MakeKick3},
    };
    for (const auto& [name, make] : outputs) {
        const sounds::Track track = make();
        const auto path = folder / (std::string(name) + ".wav");
        std::string error;
        // The first failure ends the run; files written before it stay on disk.
        if (!sounds::WriteWav(path, track.samples(), sounds::kRate, error)) {
            std::fprintf(stderr, "gen-sounds: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.string().c_str(), static_cast<double>(track.size()) / sounds::kRate);
    }
    return 0;
}
