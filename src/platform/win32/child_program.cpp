// The program is started with CreateProcessW from the folder of the .exe,
// without a console window of its own; its standard input is the read end
// of a pipe that send_key writes to.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/wide.h"

namespace pelora {
namespace {

// One argument as the C runtime of the started program reads it back.
std::wstring quoted(const std::wstring& arg) {
    // Backslashes are counted and held back until the next character is known, because they are
    // special only before a quote. For a\"b the one backslash becomes three before the quote: two
    // stand for the backslash, the third escapes the quote.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

class Win32ChildProgram : public ChildProgram {
public:
    ~Win32ChildProgram() override {
        // The handle is still set here unless finished() has seen the end; a program still running
        // is then terminated.
        if (process_) {
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (keys_) CloseHandle(keys_);
    }

    bool start(const std::string& name, const std::vector<std::string>& arguments, std::string& error) override {
        std::string folder = program_folder();
        if (folder.empty()) {
            error = "the program's own folder is not known";
            return false;
        }
        std::string path = folder + name + ".exe";
        std::wstring program = wide(path);
        if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
            error = path + ": " + system_message(GetLastError());
            return false;
        }
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE read_end = nullptr, write_end = nullptr;
        if (!CreatePipe(&read_end, &write_end, &inherited, 0)) {
            error = "no pipe for its keys: " + system_message(GetLastError());
            return false;
        }
        // The child must not inherit the write end: holding a copy itself, it would never see the
        // end of its input once this side closes.
        SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = read_end;
        // STARTF_USESTDHANDLES replaces all three standard handles, so output and error are passed
        // on as well.
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // The program's own path comes first, as its argv[0]. CreateProcessW may write into the
        // command line, hence a modifiable string.
        std::wstring command = quoted(program);
        for (const std::string& a : arguments) command += L" " + quoted(wide(a));
        PROCESS_INFORMATION started{};
        BOOL ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &started);
        // Taken before CloseHandle, which may change the last error.
        DWORD failure = ok ? 0 : GetLastError();
        // The child has its own copy by now, and on failure nobody needs this one.
        CloseHandle(read_end);
        if (!ok) {
            CloseHandle(write_end);
            error = path + ": " + system_message(failure);
            return false;
        }
        // Closing the handle does not stop the thread.
        CloseHandle(started.hThread);
        process_ = started.hProcess;
        keys_ = write_end;
        return true;
    }

    void send_key(char key) override {
        DWORD written = 0;
        if (process_ && keys_) WriteFile(keys_, &key, 1, &written, nullptr);
    }

    bool finished(int& exit_code) override {
        // Before a start this gives true and -1; after the end was seen, the stored code is
        // repeated on every call.
        exit_code = exit_code_;
        if (!process_) return true;
        // A timeout of 0 only polls, so the caller is never held up.
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) return false;
        DWORD code = 0;
        exit_code_ = GetExitCodeProcess(process_, &code) ? static_cast<int>(code) : -1;
        exit_code = exit_code_;
        CloseHandle(process_);
        process_ = nullptr;
        CloseHandle(keys_);
        keys_ = nullptr;
        return true;
    }

private:
    HANDLE process_ = nullptr;
    HANDLE keys_ = nullptr;
    int exit_code_ = -1;
};

}  // namespace

std::unique_ptr<ChildProgram> make_child_program() { return std::make_unique<Win32ChildProgram>(); }

}  // namespace pelora
