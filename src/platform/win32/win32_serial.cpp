// Ports are opened synchronously (no overlapped I/O): every read and write
// runs to its end under the port's time-outs on the calling thread.
#include "platform/win32/win32_serial.h"

#include <algorithm>

#include "platform/speech_wait.h"
#include "platform/win32/port_name.h"

namespace pelora {

bool Win32SerialPort::open(int port_number) {
    close();
    std::string name = com_device_name(port_number);
    if (name.empty()) return false;
    // Share mode 0: no other program may open the port while we hold it.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // A name that opens something other than a communication device (a
    // file or pipe of that name) is not a port.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb)) {
        CloseHandle(h);
        return false;
    }
    handle_ = h;
    return true;
}

// Reads, writes and the close come after the speech asked for before them
// (speech_wait.h), as they would if every clip held the thread.
void Win32SerialPort::close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    wait_for_speech();
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool Win32SerialPort::set_read_timeouts(const ReadTimeouts& timeouts) {
    if (!is_open()) return false;
    COMMTIMEOUTS t{};
    if (!GetCommTimeouts(handle_, &t)) return false;  // keeps the write time-outs
    if (timeouts.no_wait) {
        // Windows' rule for "return at once with what has arrived".
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutMultiplier = 0;
        t.ReadTotalTimeoutConstant = 0;
    } else {
        t.ReadIntervalTimeout = static_cast<DWORD>(std::max(timeouts.interval_ms, 0));
        t.ReadTotalTimeoutMultiplier = static_cast<DWORD>(std::max(timeouts.per_byte_ms, 0));
        t.ReadTotalTimeoutConstant = static_cast<DWORD>(std::max(timeouts.constant_ms, 0));
    }
    return SetCommTimeouts(handle_, &t) != 0;
}

bool Win32SerialPort::set_line(int baud, int data_bits, Parity parity, int stop_bits) {
    if (!is_open() || baud <= 0 || data_bits < 5 || data_bits > 8) return false;
    if (stop_bits != 1 && stop_bits != 2) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) return false;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = static_cast<BYTE>(data_bits);
    dcb.fBinary = TRUE;
    switch (parity) {
    case Parity::none: dcb.Parity = NOPARITY; break;
    case Parity::odd: dcb.Parity = ODDPARITY; break;
    case Parity::even: dcb.Parity = EVENPARITY; break;
    }
    dcb.fParity = parity != Parity::none;
    dcb.StopBits = stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    return SetCommState(handle_, &dcb) != 0;
}

int Win32SerialPort::waiting() {
    if (!is_open()) return 0;
    wait_for_speech();
    DWORD errors = 0;
    COMSTAT status{};
    // Fails once a USB adapter has been pulled out: nothing waits then.
    if (!ClearCommError(handle_, &errors, &status)) return 0;
    return static_cast<int>(std::min<DWORD>(status.cbInQue, 0x7FFFFFFF));
}

std::string Win32SerialPort::read(int max_bytes) {
    if (!is_open() || max_bytes <= 0) return "";
    wait_for_speech();
    std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
    DWORD got = 0;
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
}

bool Win32SerialPort::write(std::string_view bytes) {
    if (!is_open()) return false;
    wait_for_speech();
    while (!bytes.empty()) {
        DWORD sent = 0;
        // A write time-out of the driver ends a write early; nothing sent
        // means the line is stuck.
        if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr) ||
            sent == 0)
            return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

std::unique_ptr<SerialPort> make_serial_port() { return std::make_unique<Win32SerialPort>(); }

}  // namespace pelora
