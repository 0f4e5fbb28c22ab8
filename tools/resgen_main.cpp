// Command line of the resource generator: `drellion_resgen [--only PART] RESOURCES_DIR`, or
// `drellion_resgen --music-table TRACK.ogg` to measure a track's sections.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "generators.h"

namespace {

// One part of the generator, selectable with --only.
struct GeneratorPart {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Run;
};

// Every part, in the order a full run makes them.
std::vector<GeneratorPart> Parts() {
    return {
        {"text", [](const auto& dir) { gen::GenerateTextFiles(dir, DRELLION_HOME_URL); }},
        {"font", &gen::GenerateFontStrip},
        {"emblem", &gen::GenerateEmblemArt},
        {"pictures", &gen::GenerateTunnelPictures},
        {"loader", &gen::GenerateLoaderAndPreview},
        {"music", &gen::GenerateMusic},
    };
}

// Prints the usage line and the part names.
int Usage() {
    std::fprintf(stderr,
                 "usage: drellion_resgen [--only PART[,PART...]] RESOURCES_DIR\n"
                 "       drellion_resgen --music-table TRACK.ogg\nparts:");
    for (const GeneratorPart& part : Parts()) std::fprintf(stderr, " %s", part.Name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

// Runs the selected parts of the generator into the resources folder.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--music-table") == 0) {
        try {
            gen::PrintMusicTable(argv[2]);
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "drellion_resgen: %s\n", error.what());
            return 1;
        }
    }
    std::string only;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = "," + std::string(argv[++i]) + ",";
        } else if (argv[i][0] == '-' || !out.empty()) {
            return Usage();
        } else {
            out = argv[i];
        }
    }
    if (out.empty()) return Usage();
    try {
        bool ranAny = false;
        for (const GeneratorPart& part : Parts()) {
            if (!only.empty() && only.find("," + std::string(part.Name) + ",") == std::string::npos) continue;
            std::printf("generating %s\n", part.Name);
            std::fflush(stdout);
            part.Run(out);
            ranAny = true;
        }
        if (!ranAny) return Usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drellion_resgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
