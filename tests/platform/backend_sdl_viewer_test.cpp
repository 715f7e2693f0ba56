// Watching a replay in the SDL window: the viewer's keys decide whether the watching goes on.
#include "../support/dummy_display.h"
#include "platform/backends.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One row of the table: its keys are queued in order, a close request after them if asked, and a
// single paceReplay call must then return goesOn. Space before Escape thus checks that a pause
// still lets the later key end the watching.
struct ViewerCase {
    const char* what;
    std::vector<SDL_Scancode> keys;   // pressed in this order before the flip
    bool closed;                      // the window is closed after them
    bool goesOn;
};

// Queues a press and its release, so each key is let go before the next. Only the scancode is
// filled in; the key symbol stays 0.
void pushKey(SDL_Scancode key) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

TEST(SdlViewer, EscapeOrClosingLeavesAndPausingDoesNotSwallowThem) {
    const ViewerCase cases[] = {
        {"nothing pressed", {}, false, true},
        {"Escape", {SDL_SCANCODE_ESCAPE}, false, false},
        {"paused, then Escape", {SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE}, false, false},
        {"paused and played on", {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE}, false, true},
        {"the Right arrow pressed and let go", {SDL_SCANCODE_RIGHT}, false, true},
        {"a game key", {SDL_SCANCODE_A}, false, true},
        {"the window closed", {}, true, false},
        {"paused, then the window closed", {SDL_SCANCODE_SPACE}, true, false},
    };
    for (const ViewerCase& c : cases) {
        startDummyDisplay(true);
        // Drops events queued while the display started, leaving the row's own input for
        // paceReplay.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Scancode key : c.keys) pushKey(key);
        if (c.closed) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // SDL returns 1 for a queued event, 0 for a filtered one.
            ASSERT_EQ(SDL_PushEvent(&quit), 1);
        }
        EXPECT_EQ(sdlBackend.paceReplay(0), c.goesOn) << c.what;
        stopBackend();
    }
}

}  // namespace
