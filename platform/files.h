// Files the game writes for itself: replaced whole, so a failure or a power loss keeps the old or the new one.
#pragma once
#include <cstddef>
#include <string>

// Writes size bytes beside name under a fresh temporary name and renames it over name. Nothing
// already in the folder is opened: a planted file or link is never written through. On failure
// the old file is untouched, no temporary file is left, and false is returned.
bool replaceFile(const std::string& name, const void* data, size_t size);
