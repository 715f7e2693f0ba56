// The wave generator's own source, built into this test program so its parts can be checked directly.
#include "tools/wavegen/sounds.cpp"
