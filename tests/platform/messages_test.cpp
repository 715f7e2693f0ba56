// The message queue, the headless clock and the runtime's random generator.
#include "platform/backend.h"
#include "platform/messages.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<Message> dispatched;
// The 7 is there to be told from the 0 that dispatchMessage gives when no procedure is registered.
intptr_t recordingProcedure(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    dispatched.push_back(Message{window, message, wParam, lParam});
    return 7;
}

struct Queue : ::testing::Test {
    void SetUp() override {
        // The queue outlives each test, so leftovers are taken out first. The peek must guard
        // every getMessage, because getMessage on an empty queue waits, and a headless wait
        // produces WM_QUIT.
        Message m;
        while (peekMessage(&m)) getMessage(&m);
        dispatched.clear();
        registerWindowProcedure(recordingProcedure);
    }
    void TearDown() override { registerWindowProcedure(nullptr); }
};

TEST_F(Queue, PeekLooksWithoutRemoving) {
    Message m;
    EXPECT_FALSE(peekMessage(&m));
    // lParam packs x into the low 16 bits and y into the high ones: 10 | (20 << 16) is 1310730.
    postMessage(WM_MOUSEMOVE, 0, 10 | (20 << 16));
    postMessage(WM_LBUTTONDOWN, 1, 0);
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_TRUE(getMessage(&m));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(m.lParam, 10 | (20 << 16));
    EXPECT_TRUE(getMessage(&m));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_FALSE(peekMessage(&m));
}

TEST_F(Queue, DispatchCallsTheRegisteredProcedure) {
    postMessage(WM_ACTIVATEAPP, 1, 0);
    Message m;
    ASSERT_TRUE(getMessage(&m));
    translateMessage(&m);
    EXPECT_EQ(dispatchMessage(&m), 7);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(dispatched[0].wParam, 1u);
    registerWindowProcedure(nullptr);
    EXPECT_EQ(dispatchMessage(&m), 0);   // the default procedure
    EXPECT_EQ(dispatched.size(), 1u);
}

// The quit message queues behind what was posted before it, so WM_DESTROY still comes out first.
// getMessage returns false for WM_QUIT but fills in the message, with the exit code in wParam.
TEST_F(Queue, QuitMessageEndsGetMessageWithItsCode) {
    postMessage(WM_DESTROY, 0, 0);
    postQuitMessage(4);
    Message m;
    EXPECT_TRUE(getMessage(&m));
    EXPECT_EQ(m.message, WM_DESTROY);
    EXPECT_FALSE(getMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
}

// Headless, nothing will ever arrive unless the runner gives it: a wait then ends the program.
TEST_F(Queue, WaitingWithNothingToComeGivesTheQuitMessage) {
    // No wait hook is set, so the wait itself puts WM_QUIT into the queue, where a peek can see
    // it.
    waitMessage();
    Message m;
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(getMessage(&m));
    EXPECT_FALSE(getMessage(&m));   // an empty queue waits the same way
}

// A wait hook: it posts its message before returning true, so the wait that called it finds
// something in the queue.
bool giveClick() {
    postMessage(WM_LBUTTONDOWN, 1, 0);
    return true;
}

TEST_F(Queue, WaitingDeliversTheNextScriptedEvent) {
    setWaitHook(giveClick);
    Message m;
    EXPECT_TRUE(getMessage(&m));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    // TearDown does not clear the hook; left set, it would feed clicks to later tests that expect
    // a wait to end in WM_QUIT.
    setWaitHook(nullptr);
}

// A loop that only looks at the queue (an inactive main loop) is waiting, headless as well.
TEST_F(Queue, SpinningOnAnEmptyQueueIsAWait) {
    setWaitHook(giveClick);
    // The flip starts a new frame, so the looks counted below begin from a known point.
    backendPresent(nullptr, nullptr);
    const uint32_t start = headlessClock();
    Message m;
    int peeks = 0;
    while (!peekMessage(&m)) ASSERT_LT(++peeks, 1000);
    EXPECT_GT(peeks, 10);   // a frame's single look does not wait
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_GT(headlessClock(), start);
    setWaitHook(nullptr);
}

// With no hook, bare peeks push the headless clock on until exactly 60000 ms have passed since the
// flip. The large peek limit only keeps a failure from looping for ever.
TEST_F(Queue, IdlingAMinuteWithNothingToComeGivesTheQuitMessage) {
    backendPresent(nullptr, nullptr);
    const uint32_t start = headlessClock();
    Message m;
    long peeks = 0;
    while (!peekMessage(&m)) ASSERT_LT(++peeks, 10000000L);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(headlessClock() - start, 60000u);
}

// The step is in milliseconds and applies from the next flip: 25 and then 40 make 65. It is shared
// by the process, so the 25 that other tests count on is put back.
TEST(HeadlessClock, EveryFlipAdvancesByTheStep) {
    uint32_t flips = flipCount();
    uint32_t start = getTickCount();
    backendPresent(nullptr, nullptr);
    EXPECT_EQ(getTickCount(), start + 25);
    EXPECT_EQ(flipCount(), flips + 1);
    setTickStep(40);
    backendPresent(nullptr, nullptr);
    EXPECT_EQ(getTickCount(), start + 65);
    setTickStep(25);
}

TEST(HeadlessClock, ManyReadsWithoutAFlipMoveItOnSoWaitsEnd) {
    backendPresent(nullptr, nullptr);
    uint32_t start = getTickCount();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(getTickCount(), start);   // a frame's few reads see one time
    uint32_t until = start + 100;
    int reads = 0;
    while (getTickCount() < until) ASSERT_LT(++reads, 100000);
    // Passing 100 ms takes over 6000 reads, more than 60 for each millisecond on average.
    EXPECT_GT(reads, 100 * 60);
    EXPECT_EQ(headlessClock(), until);   // a look that does not count as a read
    EXPECT_EQ(headlessClock(), until);
}

TEST(Random, TheRuntimeGenerator) {
    seedRandom(1);
    // These fit the well-known Windows C runtime step, state * 214013 + 2531011 with bits 16 to 30
    // as the result: seed 1 gives 2745024, and 2745024 >> 16 is 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) EXPECT_EQ(crtRand(), e);
    seedRandom(100000);
    // Reseeding makes each helper use the same draw, so the remainder can be compared. By the step
    // above the draw is 31684, and 31684 % 7 is 2.
    int first = crtRand();
    seedRandom(100000);
    EXPECT_EQ(randomInt(7), first % 7);
    seedRandom(100000);
    EXPECT_EQ(randomUnsigned(7), unsigned(first) % 7);
}

TEST(Random, OutputsStayWithinFifteenBitsAndRandomZeroIsSafe) {
    seedRandom(12345);
    for (int i = 0; i < 10000; ++i) {
        int r = crtRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    seedRandom(3);
    EXPECT_EQ(randomInt(0), 0);
    EXPECT_EQ(randomUnsigned(0), 0u);
    seedRandom(3);
    crtRand();
    // The second number after seed 3. Below, randomInt(0) stands in for the first draw; if it
    // skipped the generator, crtRand would return the first number instead.
    int next = crtRand();
    seedRandom(3);
    randomInt(0);                  // random(0) still draws
    EXPECT_EQ(crtRand(), next);
}

}  // namespace
