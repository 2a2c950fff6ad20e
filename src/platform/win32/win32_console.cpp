// Output with WriteFile, whatever standard output is; keys from a console
// input buffer or a pipe, never waiting.
#include "platform/win32/win32_console.h"

#include <algorithm>
#include <string>

#include "platform/speech_wait.h"
#include "platform/win32/wide.h"

namespace pelora {
namespace {

bool usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

}  // namespace

Win32Console::Win32Console() {
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    // A console program normally inherits or gets a console; started
    // detached, with nothing redirected, it opens one of its own.
    if (!usable(output_) && !usable(input_) && AllocConsole()) {
        output_ = GetStdHandle(STD_OUTPUT_HANDLE);
        input_ = GetStdHandle(STD_INPUT_HANDLE);
    }
}

void Win32Console::write_line(std::string_view text) {
    if (!usable(output_)) return;
    std::string line(text);
    line += "\r\n";
    DWORD written = 0;
    // A console shows UTF-16 whatever its code page (a device name in
    // Cyrillic); a file or pipe gets the UTF-8 bytes.
    DWORD mode = 0;
    if (GetConsoleMode(output_, &mode)) {
        std::wstring shown = wide(line);
        WriteConsoleW(output_, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
        return;
    }
    WriteFile(output_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

int Win32Console::poll_key() {
    if (!usable(input_)) return -1;
    // A key pressed while the speech before this check played counts.
    wait_for_speech();
    DWORD mode = 0;
    if (GetConsoleMode(input_, &mode)) return poll_console();
    if (GetFileType(input_) == FILE_TYPE_PIPE) return poll_pipe();
    // A file or the NUL device holds no key presses.
    return -1;
}

// One input event, if one waits; a key press without a character (Shift,
// an arrow key) gives 0. GetNumberOfConsoleInputEvents is not used: under
// Wine in a terminal it never counts the keys, while the handle's
// signalled state and ReadConsoleInput work on both.
int Win32Console::poll_console() {
    if (WaitForSingleObject(input_, 0) != WAIT_OBJECT_0) return -1;
    INPUT_RECORD record{};
    DWORD n = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &n) || n != 1) return -1;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return -1;
    FlushConsoleInputBuffer(input_);
    return record.Event.KeyEvent.uChar.UnicodeChar;
}

// Piped keys: the first byte waiting, the rest dropped. PeekNamedPipe
// never waits; a pipe whose writer has gone fails it.
int Win32Console::poll_pipe() {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) || available == 0)
        return -1;
    char buffer[256];
    DWORD got = 0;
    if (!ReadFile(input_, buffer, std::min<DWORD>(sizeof buffer, available), &got, nullptr) || got == 0)
        return -1;
    int key = static_cast<unsigned char>(buffer[0]);
    // The bound keeps an endless writer from holding the caller.
    for (int i = 0; i < 64; ++i) {
        if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) || available == 0) break;
        if (!ReadFile(input_, buffer, std::min<DWORD>(sizeof buffer, available), &got, nullptr) || got == 0)
            break;
    }
    return key;
}

std::unique_ptr<Console> make_console() { return std::make_unique<Win32Console>(); }

bool write_program_text(std::string_view text, bool error) {
    HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    // The panel is a GUI program: started from a command prompt it has no
    // standard handles, but it may write to that prompt's console.
    if (!usable(out) && AttachConsole(ATTACH_PARENT_PROCESS))
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!usable(out)) return false;
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    DWORD written = 0;
    return WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
           written == lines.size();
}

}  // namespace pelora
