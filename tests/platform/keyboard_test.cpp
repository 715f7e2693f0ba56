// The keyboard: the scan-code map by key position and the device's read, focus and acquire rules.
#include "platform/backends.h"
#include "platform/keyboard.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// SDL scancodes are the USB keyboard usage numbers.
struct KeyCase { int sdl; int directInput; const char* key; };
// Both columns are literals, so the table checks the map independently of how it is built. Codes
// from 0x80 up belong to the keys that send an E0 prefix on PC hardware: right Ctrl is 0x1D with
// 0x80 added, 0x9D. Scancodes 49 and 50 both expect 0x2B, the one shared code here.
const KeyCase keyCases[] = {
    {41, 0x01, "Esc"},       {30, 0x02, "1"},          {39, 0x0B, "0"},         {45, 0x0C, "- (+ on Finnish)"},
    {42, 0x0E, "Backspace"}, {43, 0x0F, "Tab"},        {20, 0x10, "Q"},         {19, 0x19, "P"},
    {47, 0x1A, "["},         {48, 0x1B, "]"},          {40, 0x1C, "Enter"},     {224, 0x1D, "left Ctrl"},
    {4, 0x1E, "A"},          {15, 0x26, "L"},          {51, 0x27, "; (Ö)"},     {52, 0x28, "' (Ä)"},
    {53, 0x29, "`"},         {225, 0x2A, "left Shift"}, {49, 0x2B, "\\"},       {50, 0x2B, "ISO #"},
    {29, 0x2C, "Z"},         {16, 0x32, "M"},          {54, 0x33, ","},         {55, 0x34, "."},
    {56, 0x35, "/"},         {229, 0x36, "right Shift"}, {85, 0x37, "keypad *"}, {226, 0x38, "left Alt"},
    {44, 0x39, "Space"},     {57, 0x3A, "Caps Lock"},  {58, 0x3B, "F1"},        {67, 0x44, "F10"},
    {68, 0x57, "F11"},       {69, 0x58, "F12"},        {83, 0x45, "Num Lock"},  {71, 0x46, "Scroll Lock"},
    {95, 0x47, "keypad 7"},  {96, 0x48, "keypad 8"},   {97, 0x49, "keypad 9"},  {86, 0x4A, "keypad -"},
    {92, 0x4B, "keypad 4"},  {93, 0x4C, "keypad 5"},   {94, 0x4D, "keypad 6"},  {87, 0x4E, "keypad +"},
    {89, 0x4F, "keypad 1"},  {90, 0x50, "keypad 2"},   {91, 0x51, "keypad 3"},  {98, 0x52, "keypad 0"},
    {99, 0x53, "keypad ."},  {100, 0x56, "ISO < >"},   {88, 0x9C, "keypad Enter"}, {228, 0x9D, "right Ctrl"},
    {84, 0xB5, "keypad /"},  {70, 0xB7, "Print Screen"}, {230, 0xB8, "right Alt"}, {72, 0xC5, "Pause"},
    {74, 0xC7, "Home"},      {82, 0xC8, "Up"},         {75, 0xC9, "Page Up"},   {80, 0xCB, "Left"},
    {79, 0xCD, "Right"},     {77, 0xCF, "End"},        {81, 0xD0, "Down"},      {78, 0xD1, "Page Down"},
    {73, 0xD2, "Insert"},    {76, 0xD3, "Delete"},     {227, 0xDB, "left Windows"}, {231, 0xDC, "right Windows"},
    {101, 0xDD, "Menu"},
};

TEST(ScanCodeMap, EveryKeyOfAPcKeyboardByPosition) {
    for (const KeyCase& k : keyCases) EXPECT_EQ(directInputCodeFromScancode(k.sdl), k.directInput) << k.key;
}

// Each row must give consecutive codes from its first key: qwertyRow[3] is 21, the R key, and must
// give 0x10 + 3 = 0x13.
TEST(ScanCodeMap, LettersRowsAndFunctionKeysInOrder) {
    const int qwertyRow[] = {20, 26, 8, 21, 23, 28, 24, 12, 18, 19};   // Q W E R T Y U I O P
    for (int i = 0; i < 10; ++i) EXPECT_EQ(directInputCodeFromScancode(qwertyRow[i]), 0x10 + i);
    const int homeRow[] = {4, 22, 7, 9, 10, 11, 13, 14, 15};           // A S D F G H J K L
    for (int i = 0; i < 9; ++i) EXPECT_EQ(directInputCodeFromScancode(homeRow[i]), 0x1E + i);
    const int bottomRow[] = {29, 27, 6, 25, 5, 17, 16};                // Z X C V B N M
    for (int i = 0; i < 7; ++i) EXPECT_EQ(directInputCodeFromScancode(bottomRow[i]), 0x2C + i);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(directInputCodeFromScancode(30 + i), 0x02 + i);   // 1..9
    // The run has to stop at F10, because 0x3B + 10 is 0x45, which is Num Lock; F11 and F12 sit
    // apart at 0x57 and 0x58.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(directInputCodeFromScancode(58 + i), 0x3B + i);  // F1..F10
}

TEST(ScanCodeMap, NoTwoPositionsShareACodeExceptTheIsoHashKey) {
    std::set<int> seen;
    for (int sdl = 0; sdl < 512; ++sdl) {
        int code = directInputCodeFromScancode(sdl);
        // Code 0 means that no key is mapped, so it may repeat. Scancode 50 is left out because
        // scancode 49 already takes 0x2B.
        if (!code || sdl == 50) continue;
        EXPECT_TRUE(seen.insert(code).second) << "scancode " << sdl << " gives a taken code " << code;
    }
    // Zero, a negative number and one far beyond the map all give 0, the same answer as an
    // unmapped key, so callers need no range check of their own.
    EXPECT_EQ(directInputCodeFromScancode(0), 0);
    EXPECT_EQ(directInputCodeFromScancode(-1), 0);
    EXPECT_EQ(directInputCodeFromScancode(100000), 0);
}

// The device, the focus, the key matrix and keyState are shared by the whole process, so both ends
// of a test put them into a known state: active, in the foreground and no key down.
struct Keyboard : ::testing::Test {
    void SetUp() override {
        setKeyboardActive(true);
        keyboardFocusChanged(true);
        clearKeyMatrix();
        // A failed read leaves keyState alone, so keys from an earlier test would still show here
        // unless the table is emptied by hand.
        for (int32_t& k : keyState) k = 0;
        ASSERT_EQ(createKeyboard(nullptr), 0);
        // The device must exist first, as acquiring without one returns 1. A result of 0 alone
        // does not prove that reads will work: an inactive keyboard gives 0 here as well.
        ASSERT_EQ(acquireKeyboard(), 0);
    }
    void TearDown() override {
        releaseKeyboard();
        keyboardFocusChanged(true);
        clearKeyMatrix();
        setKeyboardActive(true);
    }
};

TEST_F(Keyboard, ReadCopiesEveryKeyDown) {
    setKeyMatrix(0x1E, true);
    setKeyMatrix(0xC8, true);
    setKeyMatrix(0x9D, true);
    EXPECT_EQ(keyState[0x1E], 0);   // only a read fills the table
    ASSERT_EQ(readKeyboard(), 0);
    // The whole table is compared, so a key written to a wrong slot fails too, and a held key must
    // read as exactly 1.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(keyState[i], (i == 0x1E || i == 0xC8 || i == 0x9D) ? 1 : 0) << i;
    setKeyMatrix(0xC8, false);
    ASSERT_EQ(readKeyboard(), 0);
    EXPECT_EQ(keyState[0xC8], 0);
    EXPECT_EQ(keyState[0x1E], 1);
}

// The map gives 0 for a key it does not know, so slot 0 must stay up even when the matrix is told
// otherwise.
TEST_F(Keyboard, ScanCodeZeroIsNeverDown) {
    setKeyMatrix(0, true);
    readKeyboard();
    EXPECT_EQ(keyState[0], 0);
}

// Without a device a read still returns 0, so that result does not mean the table is fresh: 0x39
// has been let go and yet still reads as down.
TEST_F(Keyboard, WithoutADeviceTheTableKeepsItsState) {
    setKeyMatrix(0x39, true);
    readKeyboard();
    releaseKeyboard();
    EXPECT_EQ(keyboardDevice, nullptr);
    setKeyMatrix(0x39, false);
    EXPECT_EQ(readKeyboard(), 0);
    EXPECT_EQ(keyState[0x39], 1);
    EXPECT_EQ(acquireKeyboard(), 1);
}

TEST_F(Keyboard, LosingTheForegroundLosesInputUntilTheNextReadReacquires) {
    setKeyMatrix(0x10, true);
    readKeyboard();
    keyboardFocusChanged(false);
    // The read tries to acquire again by itself and returns the error of that attempt, which is
    // why the result must differ from DIERR_INPUTLOST.
    int result = readKeyboard();
    EXPECT_LT(result, 0);            // not in the foreground: the device cannot be acquired again
    EXPECT_NE(result, DIERR_INPUTLOST);
    EXPECT_EQ(keyState[0x10], 1);    // a failed read leaves the table as it was
    keyboardFocusChanged(true);
    EXPECT_EQ(readKeyboard(), 0);    // the first read after coming back acquires again
    // Nothing in this test lets go of 0x10, so the zero comes from the change of focus and not
    // from a key-up.
    EXPECT_EQ(keyState[0x10], 0);    // keys held while away are not reported
}

TEST_F(Keyboard, DeviceMadeWhileInactiveIsNotAcquiredAndReadsFail) {
    // SetUp has already made and acquired a device; it must go before one can be made in the
    // inactive state.
    releaseKeyboard();
    setKeyboardActive(false);
    createKeyboard(nullptr);
    EXPECT_EQ(acquireKeyboard(), 0);
    // A mark that shows whether the failing read touched the table.
    keyState[5] = 1;
    EXPECT_EQ(readKeyboard(), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyState[5], 1);
}

}  // namespace
