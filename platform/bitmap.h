// Our own reader of 8-bit palettised BMP files (uncompressed and RLE8) and the resource lookup.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;        // width * height indexes, top row first
    uint8_t colours[256][3] = {};       // the colour table as RGB
    int colourCount = 0;
};

// Decodes a BMP held in memory. On failure returns false and sets error to one clear line.
bool decodeBitmap(const uint8_t* data, size_t size, Bitmap& out, std::string& error);

// A resource linked into the program: type "BITMAP", "WAV", "ICON" or "CURSOR".
struct Resource {
    const char* type;
    const char* name;       // UTF-8, e.g. "SLÖDÄ", "105"
    const uint8_t* data;
    size_t size;
};
void installResources(const Resource* table, int count);   // called once by the program's main
const Resource* findResource(const std::string& type, const std::string& name);

// Reads a data file: the working directory first, then the game's data directories.
bool readDataFile(const std::string& name, std::vector<uint8_t>& out);
void setDataDirectory(const std::string& directory);       // an extra place to look, before the installed one

// Defined by the generated table of the program's own resources.
void installEmbeddedResources();
