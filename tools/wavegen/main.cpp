// Placeholder until the wave generator lands: makes the resource folder only.
#include <filesystem>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "resources" / "WAV");
    return 0;
}
