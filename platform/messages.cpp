// The window's message queue, the millisecond count and the runtime's random generator.
#include "platform/messages.h"
#include "platform/backends.h"
#include "platform/display.h"
#include <cstdio>
#include <deque>

// Holds the queue between the backend and the program's message loop, and the random generator's
// state. postMessage appends at the back; peekMessage copies the front message and leaves it
// there, while getMessage takes it off. dispatchMessage then hands a message to the registered
// window procedure. getMessage returns only once something is queued, so the backend's event calls
// have to post messages for its wait to end.
static std::deque<Message> messageQueue;
static WindowProcedure windowProcedure;

void registerWindowProcedure(WindowProcedure procedure) { windowProcedure = procedure; }

// The window is left out: setPendingMessages posts each entry again, and postMessage fills in the
// mainWindow of that moment.
std::vector<JournalStart::Pending> pendingMessages() {
    std::vector<JournalStart::Pending> pending;
    for (const Message& m : messageQueue) pending.push_back({m.message, uint64_t(m.wParam), int64_t(m.lParam)});
    return pending;
}

void setPendingMessages(const std::vector<JournalStart::Pending>& messages) {
    messageQueue.clear();
    for (const JournalStart::Pending& m : messages) postMessage(m.message, uintptr_t(m.wParam), intptr_t(m.lParam));
}

void postMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    messageQueue.push_back(Message{mainWindow, message, wParam, lParam});
}

bool peekMessage(Message* message) {
    backendPumpEvents();
    if (messageQueue.empty()) {
        backendIdle();
        // Looks again, because the idle call may have queued something.
        if (messageQueue.empty()) return false;
    }
    if (message) *message = messageQueue.front();
    return true;
}

bool getMessage(Message* message) {
    backendPumpEvents();
    while (messageQueue.empty()) backendWaitEvent();
    Message taken = messageQueue.front();
    messageQueue.pop_front();
    // The quit message is copied out too, so its exit code in wParam reaches the caller along with
    // the false.
    if (message) *message = taken;
    return taken.message != WM_QUIT;
}

// Key presses reach the game through the key-state table, never as character messages.
void translateMessage(const Message*) {}

intptr_t dispatchMessage(const Message* message) {
    if (!message) return 0;
    WindowProcedure procedure = windowProcedure ? windowProcedure : defWindowProc;
    return procedure(message->window, message->message, message->wParam, message->lParam);
}

// Waits at most once, so unlike getMessage it can return with the queue still empty.
void waitMessage() {
    backendPumpEvents();
    if (messageQueue.empty()) backendWaitEvent();
}

void postQuitMessage(int exitCode) { postMessage(WM_QUIT, uintptr_t(exitCode), 0); }

intptr_t defWindowProc(void*, unsigned, uintptr_t, intptr_t) { return 0; }

void messageBox(const char* text, const char* caption) { backendShowMessage(text, caption); }

uint32_t getTickCount() { return backendTicks(); }

// ---- the runtime's generator
static uint32_t randomState = 1;

void seedRandom(uint32_t seed) { randomState = seed; }
uint32_t randomGeneratorState() { return randomState; }

int crtRand() {
    // Unsigned arithmetic wraps at 32 bits. From state 1 the new state is 2745024, whose upper
    // half gives 41.
    randomState = randomState * 214013u + 2531011u;
    return int((randomState >> 16) & 0x7FFF);
}

// random(0) would divide by zero: it draws as usual and gives 0.
int randomInt(int n) {
    int value = crtRand();
    return n != 0 ? value % n : 0;
}

unsigned randomUnsigned(unsigned n) {
    unsigned value = unsigned(crtRand());
    return n != 0 ? value % n : 0;
}
