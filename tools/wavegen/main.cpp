// Writes every wave of the effects table as <data>/resources/WAV/<NAME>.wav.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/sound.h"
#include "tools/wavegen/sounds.h"
#include "tools/wavegen/wave_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavegen <data folder>\n");
        // Exit code 2 marks a wrong call; 1 is kept for a run that failed.
        return 2;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "resources" / "WAV";
    try {
        // A folder that is already there is no error, so the tool can be run again over its own
        // output.
        std::filesystem::create_directories(folder);
        for (int i = 0; i < effectTableCount; ++i) {
            const EffectInfo& effect = effectTable[i];
            std::vector<uint8_t> bytes = encodeWave(synthesise(effect), effect);
            std::ofstream file(folder / (std::string(effect.name) + ".wav"), std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // A failed open leaves the stream in a failed state, so this test catches that too.
            // The throw ends the run, but waves already written stay on disk.
            if (!file) throw std::runtime_error(std::string("cannot write ") + effect.name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wavegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
