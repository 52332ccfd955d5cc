// The Windows console: the key handling in process, and the console modes on a real console
// where the host provides one.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/terminal_console.h"
#include "common/terminal_console_win32.h"

namespace orfzelk {
namespace {

KEY_EVENT_RECORD key(bool down, wchar_t character, WORD virtualKey = 0) {
    KEY_EVENT_RECORD record{};
    record.bKeyDown = down;
    record.wRepeatCount = 1;
    record.wVirtualKeyCode = virtualKey;
    record.uChar.UnicodeChar = character;
    return record;
}

TEST(console_win32_test, a_key_press_gives_its_character_in_code_page_437) {
    const struct {
        KEY_EVENT_RECORD event;
        std::optional<unsigned char> byte;
    } cases[] = {
        {key(true, L'y'), 'y'},
        {key(true, L'\r', VK_RETURN), '\r'},
        {key(true, L'\u00E9'), 0x82},            // é
        {key(true, L'\u20AC'), '?'},             // no euro sign in code page 437
        {key(false, L'y'), std::nullopt},        // the release of the key
        {key(true, 0, VK_SHIFT), std::nullopt},  // no character of its own
        {key(true, 0, VK_LEFT), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyOf(c.event), c.byte) << int(c.event.uChar.UnicodeChar);
}

// A key typed into the console: read without Enter, and the console's mode as it was after.
TEST(console_win32_test, a_key_is_read_without_enter_and_the_mode_comes_back) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD before = 0;
    if (!GetConsoleMode(input, &before)) {
        GTEST_SKIP() << "standard input is not a console here (wine runs the tests without one, "
                        "ctest gives them a pipe); the key handling above runs in process";
    }
    INPUT_RECORD typed[2] = {};
    typed[0].EventType = KEY_EVENT;
    typed[0].Event.KeyEvent = key(true, L'k');
    typed[1].EventType = KEY_EVENT;
    typed[1].Event.KeyEvent = key(false, L'k');
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input, typed, 2, &written));
    const auto console = makeTerminalConsole();
    EXPECT_EQ(console->readKey(), 'k');
    DWORD after = 0;
    ASSERT_TRUE(GetConsoleMode(input, &after));
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace orfzelk
