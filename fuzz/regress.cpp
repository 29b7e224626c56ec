// Runs kept inputs through the fuzz entry points with any compiler, so inputs that once crashed
// stay fixed in every build: `nightward_fuzz_regress scene|console|saved|replay FILE_OR_FOLDER...`.
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const std::string kind = argc >= 2 ? argv[1] : "";
    // Both a known kind and at least one path are needed; the kind is empty when no argument was
    // given, so it fails here too.
    if (argc < 3 || (kind != "scene" && kind != "console" && kind != "saved" && kind != "replay")) {
        std::fprintf(stderr, "usage: %s scene|console|saved|replay FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            // Only the files directly inside a folder are taken; its subfolders are not searched.
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // Directory order is unspecified, so sorting makes runs repeat in the same order, across all
    // the paths given.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            // One unreadable file ends the whole run, and the files after it are not tried.
            return 2;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Named before it runs, so a crash says which input it was.
        std::printf("%s ... ", file.c_str());
        // Without the flush, a crash could lose the name while it is still in the output buffer.
        std::fflush(stdout);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        int status = kind == "scene"     ? nw::fuzz::SceneFile(data, bytes.size())
                     : kind == "console" ? nw::fuzz::ConsoleScript(data, bytes.size())
                     : kind == "saved"   ? nw::fuzz::SavedGame(data, bytes.size())
                                         : nw::fuzz::RecordedPlay(data, bytes.size());
        // The status is only printed. An input that is refused with 2 still counts as run, and the
        // program returns 0.
        std::printf("ran (status %d)\n", status);
    }
    std::printf("%zu inputs ran without a crash\n", files.size());
    return 0;
}
