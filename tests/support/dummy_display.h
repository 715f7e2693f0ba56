// The SDL backend on SDL's dummy display (1024 x 768), set to the menus' 640 x 480 mode.
#pragma once
#include "platform/backend.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

inline void startDummyDisplay(bool windowed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    BackendOptions options;
    options.kind = BackendKind::Sdl;
    options.windowed = windowed;
    ASSERT_TRUE(startBackend(options));
    std::string error;
    ASSERT_TRUE(backendSetMode(640, 480, error)) << error;
}
