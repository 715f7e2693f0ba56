// The pads at every flip: in a match each holds its player's actions and Start is Escape; in the
// menus the left stick moves the pointer, A clicks there and B is Escape.
#pragma once
#include <cstdint>

// The input source run at each flip (WinMain adds it; see journal.h).
void padInputSource(uint8_t keys[256]);
