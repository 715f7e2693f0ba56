// The load and restore orders of the menu and match pictures.
#include "app/pictures.h"
#include "game/pictures.h"
#include "match/match.h"
#include <array>

static PictureSlot slot(Surface*& surface, Picture picture, void (*loaded)() = nullptr) {
    const PictureInfo& info = pictureInfo(picture);
    return PictureSlot{&surface, info.name, info.key, loaded};
}

static PictureSlot characterSlot(int c) { return slot(characterSheet[c], characterPicture(c)); }

// The level takes the size of the picture loaded last: missing, that of the picture before it.
static void levelLoaded() {
    levelWidth = lastPictureWidth;
    levelHeight = lastPictureHeight;
}

static DisplayPictures withProgramPictures(std::span<const PictureSlot> load, std::span<const PictureSlot> restore) {
    return DisplayPictures{load, restore, pictureInfo(PALETTE_PICTURE).name, pictureInfo(Picture::Icon).name,
                           pictureInfo(Picture::Cursor).name};
}

DisplayPictures menuPictures() {
    static const PictureSlot load[] = {
        slot(menuPicture, Picture::Menu), slot(spriteSheet, Picture::Sprites), slot(textSurface, Picture::Text),
        characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4), characterSlot(5),
        slot(prizePicture, Picture::Prize),
    };
    // A lost display reloads these; a missing picture has no surface to reload.
    static const PictureSlot restore[] = {
        slot(prizePicture, Picture::Prize), slot(menuPicture, Picture::Menu), slot(spriteSheet, Picture::Sprites),
        slot(textSurface, Picture::Text), characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4),
        characterSlot(5),
    };
    return withProgramPictures(load, restore);
}

DisplayPictures matchPictures(int level) {
    const PictureSlot levelSlot =
        slot(levelSurface, levelPicture(level >= 1 && level <= LEVEL_COUNT ? level : 1), levelLoaded);
    static std::array<PictureSlot, 12> load;
    load = {
        characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4), characterSlot(5),
        slot(textSurface, Picture::Text), slot(healthBarPicture, Picture::HealthBar), levelSlot,
        slot(spriteSheet, Picture::Sprites), slot(itemSheet, Picture::Items), slot(craterSheet, Picture::Craters),
        slot(ghostSheet, Picture::Ghosts),
    };
    // The text surface of a match is not reloaded: it is cleared after every text anyway.
    static std::array<PictureSlot, 11> restore;
    restore = {
        characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4), characterSlot(5),
        slot(healthBarPicture, Picture::HealthBar), levelSlot, slot(spriteSheet, Picture::Sprites),
        slot(itemSheet, Picture::Items), slot(craterSheet, Picture::Craters), slot(ghostSheet, Picture::Ghosts),
    };
    return withProgramPictures(load, restore);
}
