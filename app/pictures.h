// The pictures of the two display modes: what the menus and a match load, in which order, and
// what a lost display reloads.
#pragma once
#include "platform/display.h"

DisplayPictures menuPictures();
// A match on level 1..3 (any other number plays on level 1). The lists are rebuilt at each call.
DisplayPictures matchPictures(int level);
