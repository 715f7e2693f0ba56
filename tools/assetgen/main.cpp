// Placeholder until the picture generator lands: makes the resource folders only.
#include <filesystem>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "resources" / "BITMAP");
    return 0;
}
