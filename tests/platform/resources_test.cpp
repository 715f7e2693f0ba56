// Finding pictures and files: resources by name first, then the working directory, then the data folders.
#include "fixtures.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a working folder and a data folder of its own under the temporary directory, so a
// lookup can find only what that test wrote or installed. SetUp makes the first folder current,
// registers the second as the data directory, empties the resource table and allocates the global
// palette before any picture is loaded. The tests then place the same name in different sources
// and tell from the bytes or the picture's size which source won. TearDown puts the process-wide
// state back for the next test.
struct Lookup : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("tomuvaki_lookup_" + std::to_string(::getpid()));
    fs::path work = root / "work", data = root / "data";
    fs::path previous = fs::current_path();
    std::vector<uint8_t> red = makeBmp(2, 1, {{0, 0, 0}, {255, 0, 0}}, {1, 1}, 2);
    std::vector<uint8_t> blue = makeBmp(3, 2, {{0, 0, 0}, {0, 0, 255}}, {1, 1, 1, 0, 0, 0}, 2);
    void SetUp() override {
        fs::create_directories(work);
        fs::create_directories(data);
        fs::current_path(work);
        setDataDirectory(data.string());
        installResources(nullptr, 0);
        palette = new Palette;
        fillColourCube(*palette);
    }
    void TearDown() override {
        // The process leaves the working folder before root is deleted, because that folder is its
        // current directory until then.
        fs::current_path(previous);
        fs::remove_all(root);
        setDataDirectory("");
        delete palette;
        palette = nullptr;
    }
    static void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(Lookup, WorkingDirectoryFirstThenTheDataFolder) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(readDataFile("PIC.BMP", bytes));
    write(data / "PIC.BMP", blue);
    ASSERT_TRUE(readDataFile("PIC.BMP", bytes));
    EXPECT_EQ(bytes, blue);
    // The blue copy stays in the data folder, so reading red now shows an order of preference and
    // not just the only file there is.
    write(work / "PIC.BMP", red);
    ASSERT_TRUE(readDataFile("PIC.BMP", bytes));
    EXPECT_EQ(bytes, red);
}

TEST_F(Lookup, ResourceOfTheNameComesBeforeAnyFile) {
    write(work / "SLÖDÄ", red);
    // The resource is the 3 by 2 blue picture and the file of the same name the 2 by 1 red one, so
    // a width of 3 below can only come from the table.
    Resource table[] = {{"BITMAP", "SLÖDÄ", blue.data(), blue.size()}, {"WAV", "PIC", red.data(), red.size()}};
    installResources(table, 2);
    EXPECT_EQ(findResource("BITMAP", "SLÖDÄ"), &table[0]);
    EXPECT_EQ(findResource("bitmap", "slÖdÄ"), &table[0]);   // ASCII letters in any case
    EXPECT_EQ(findResource("BITMAP", "SLÖD"), nullptr);
    EXPECT_EQ(findResource("BITMAP", "PIC"), nullptr);        // another type
    Surface* s = loadPictureSurface("SLÖDÄ");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 3);
    EXPECT_EQ(lastPictureWidth, 3);
    EXPECT_EQ(lastPictureHeight, 2);
    releaseSurface(s);
}

TEST_F(Lookup, PictureFromAFileWithItsColoursMatched) {
    write(data / "RED.BMP", red);
    Surface* s = loadPictureSurface("RED.BMP");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 1);
    EXPECT_EQ(s->pixels[0], 0xE0);   // pure red in the colour cube
    EXPECT_EQ(reloadPicture(s, "RED.BMP"), DD_OK);
    EXPECT_EQ(reloadPicture(s, "NONE.BMP"), E_FAIL);
    releaseSurface(s);
}

TEST_F(Lookup, MalformedOrMissingPictureGivesNoSurfaceAndOneLine) {
    std::vector<uint8_t> bad = red;
    // Offset 18 of a BMP is the width in its info header: the file keeps its signature and length
    // but claims to be 0 pixels wide.
    put32(bad, 18, 0);
    write(work / "BAD.BMP", bad);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadPictureSurface("BAD.BMP"), nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("BAD.BMP"), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadPictureSurface("MISSING.BMP"), nullptr);
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("MISSING.BMP"), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

}  // namespace
