// Replacing a file so that a crash or a power loss leaves the old one or the new one, never a
// mix, and so that a planted link or file in the way is never written through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes bytes to a fresh temporary file beside path (a unique name, created exclusively,
// without following links), flushes it to the disk, renames it over path and flushes the
// folder. False with a reason when any step fails; the temporary file is then removed.
bool replaceFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
