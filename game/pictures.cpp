// The surfaces of the game's pictures.
#include "game/pictures.h"

Surface* characterSheet[6];
Surface* spriteSheet;
Surface* healthBarPicture;
Surface* itemSheet;
Surface* craterSheet;
Surface* ghostSheet;
Surface* levelSurface;
Surface* menuPicture;
Surface* prizePicture;
