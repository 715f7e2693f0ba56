// Fuzz target: the script reader on any text. A refusal names the script and the line.
#include "app/runner.h"
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (!parseScript(in, "fuzz", error) && error.rfind("fuzz:", 0) != 0) std::abort();
    return 0;
}
