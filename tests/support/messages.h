// The messages waiting in the queue, each taken and handed to the window procedure, as the
// program's loops do: for tests that look at what a backend or an input source posted.
#pragma once
#include "platform/messages.h"
#include <vector>

inline std::vector<Message> dispatchWaitingMessages() {
    std::vector<Message> taken;
    Message m;
    while (peekMessage(&m) && getMessage(&m)) {
        taken.push_back(m);
        dispatchMessage(&m);
    }
    return taken;
}
