// The finder's console on pipes, the NUL device and a console input
// buffer filled with key events.
#include "platform/win32/win32_console.h"

#include <string>

#include <gtest/gtest.h>

namespace pelora {
namespace {

// A pipe whose ends are closed with the test.
struct Pipe {
    // A constructor cannot use ASSERT, so the result is kept in ok for the test to check. If
    // creation fails both handles stay null and the destructor skips them.
    Pipe() { ok = CreatePipe(&read_end, &write_end, nullptr, 0) != 0; }
    ~Pipe() {
        close_writer();
        if (read_end) CloseHandle(read_end);
    }
    void close_writer() {
        if (write_end) CloseHandle(write_end);
        // Cleared so that the destructor does not close the handle a second time after a test has
        // closed the writer itself.
        write_end = nullptr;
    }
    void put(const std::string& bytes) {
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
    }
    std::string take() {
        std::string out;
        DWORD available = 0;
        // ReadFile on an empty pipe whose writer is still open would block, so the loop first asks
        // how much is waiting and stops at zero.
        while (PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[256];
            DWORD got = 0;
            if (!ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
            out.append(buffer, got);
        }
        return out;
    }

    bool ok = false;
    HANDLE read_end = nullptr, write_end = nullptr;
};

TEST(Win32Console, LinesEndInCarriageReturnAndLineFeed) {
    Pipe out;
    ASSERT_TRUE(out.ok);
    Win32Console console(nullptr, out.write_end);
    console.write_line("*** Koravin V1.0d ***");
    console.write_line("Com: 3 ");
    console.write_line("");
    EXPECT_EQ(out.take(), "*** Koravin V1.0d ***\r\nCom: 3 \r\n\r\n");
}

TEST(Win32Console, APipedKeyIsTakenAndTheRestDropped) {
    Pipe in;
    ASSERT_TRUE(in.ok);
    Win32Console console(in.read_end, nullptr);
    // -1 stands for "no key". The writer is still open here, so a plain read would hang.
    EXPECT_EQ(console.poll_key(), -1);
    in.put("xq");
    // One poll takes the first byte and discards whatever else was waiting: "xq" gives 'x', and
    // the 'q' is gone by the next poll.
    EXPECT_EQ(console.poll_key(), 'x');
    EXPECT_EQ(console.poll_key(), -1);
    in.put("q");
    EXPECT_EQ(console.poll_key(), 'q');
    in.put(std::string(3000, 'Q'));  // more than one read takes
    EXPECT_EQ(console.poll_key(), 'Q');
    EXPECT_EQ(console.poll_key(), -1);
    // Once the writer is closed and the pipe is empty, a read fails instead of waiting. That too
    // counts as no key.
    in.close_writer();
    EXPECT_EQ(console.poll_key(), -1);
}

TEST(Win32Console, InputWithoutKeysNeverWaits) {
    // NUL is neither a pipe nor a console, and reading it gives end of file at once. The null
    // handles further down stand for a program that has no standard handles at all.
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    Win32Console on_nul(nul, nul);
    on_nul.write_line("nowhere");
    EXPECT_EQ(on_nul.poll_key(), -1);
    Win32Console unset(nullptr, nullptr);
    unset.write_line("nowhere");
    EXPECT_EQ(unset.poll_key(), -1);
    CloseHandle(nul);
}

// Key events written into a console's input buffer, as a keyboard would.
class ConsoleInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = open_input();
        if (input == INVALID_HANDLE_VALUE) {
            // Without a console of its own (Wine with redirected standard
            // handles) the test makes one, keeping its standard handles.
            HANDLE std_handles[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                    GetStdHandle(STD_ERROR_HANDLE)};
            // A process can have one console at most, so the current one is let go before
            // AllocConsole. The new console may replace the standard handles, which is why they
            // were saved and are put back.
            FreeConsole();
            if (AllocConsole()) input = open_input();
            SetStdHandle(STD_INPUT_HANDLE, std_handles[0]);
            SetStdHandle(STD_OUTPUT_HANDLE, std_handles[1]);
            SetStdHandle(STD_ERROR_HANDLE, std_handles[2]);
        }
        // GTEST_SKIP returns from SetUp, so the flush is not reached. TearDown still runs, hence
        // its check for an invalid handle.
        if (input == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console input buffer";
        // A new console window queues mouse and focus events of its own.
        FlushConsoleInputBuffer(input);
    }
    void TearDown() override {
        if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    }
    static HANDLE open_input() {
        // CONIN$ reaches the console's input buffer even when standard input is redirected. Write
        // access is needed for WriteConsoleInputA.
        return CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    }
    void key(char c, bool down) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = down;
        r.Event.KeyEvent.wRepeatCount = 1;
        // VkKeyScanA puts the virtual key in the low byte and the shift state in the high byte;
        // the mask keeps the key.
        r.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(VkKeyScanA(c) & 0xFF);
        r.Event.KeyEvent.uChar.AsciiChar = c;
        DWORD n = 0;
        ASSERT_TRUE(WriteConsoleInputA(input, &r, 1, &n));
    }

    HANDLE input = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleInputTest, OneEventATimeAndAKeyPressDropsTheRest) {
    Win32Console console(input, nullptr);
    EXPECT_EQ(console.poll_key(), -1);
    key('a', false);  // a key release is not a key press
    key('q', true);
    key('q', false);
    key('z', true);
    // The first poll uses up the release of 'a' and returns -1 although 'q' is already queued. The
    // second finds the press of 'q' and drops the rest, the release of 'q' and the press of 'z',
    // so the third finds nothing.
    EXPECT_EQ(console.poll_key(), -1);
    EXPECT_EQ(console.poll_key(), 'q');
    EXPECT_EQ(console.poll_key(), -1);
    // Starts at 1 so that a count that was not filled in cannot look like an empty buffer.
    DWORD left = 1;
    ASSERT_TRUE(GetNumberOfConsoleInputEvents(input, &left));
    EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace pelora
