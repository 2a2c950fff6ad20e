// Ports are opened synchronously (no overlapped I/O): every read and write
// runs to its end under the port's time-outs on the calling thread.
#include "platform/win32/win32_serial.h"

#include <algorithm>
#include <chrono>

#include "platform/speech_wait.h"
#include "platform/win32/port_name.h"
#include "platform/win32/wide.h"

namespace pelora {

namespace {

// How long a close waits for the last bytes to leave before it puts the
// old speed back.
constexpr int drain_limit_ms = 500;

}  // namespace

PortFault open_fault(DWORD error) {
    switch (error) {
    // A COM port that another program holds refuses the open as denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return PortFault::busy;
    default:
        // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, a device not there.
        return PortFault::not_found;
    }
}

std::string Win32SerialPort::device_name(int port_number) const {
    return port_number >= 1 ? "COM" + std::to_string(port_number) : "";
}

bool Win32SerialPort::open(int port_number) {
    close();
    fault_ = PortFault::not_found;
    std::string name = com_device_name(port_number);
    if (name.empty()) return false;
    // Share mode 0: no other program may open the port while we hold it.
    HANDLE h = CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fault_ = open_fault(GetLastError());
        return false;
    }
    // A name that opens something other than a communication device (a
    // file or pipe of that name) is not a port.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    if (!GetCommState(h, &dcb) || !GetCommTimeouts(h, &timeouts)) {
        CloseHandle(h);
        fault_ = PortFault::not_a_port;
        return false;
    }
    found_state_ = dcb;
    found_timeouts_ = timeouts;
    handle_ = h;
    // Binary and reads that never wait from the open on, whatever speed
    // comes later.
    set_read_timeouts(ReadTimeouts::immediate());
    fault_ = PortFault::none;
    return true;
}

// Reads, writes and the close come after the speech asked for before them
// (speech_wait.h), as they would if every clip held the thread.
void Win32SerialPort::release(bool restore) {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    if (restore) {
        wait_for_speech();
        // The last command must leave at the speed it was sent at.
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(drain_limit_ms);
        DWORD errors = 0;
        COMSTAT status{};
        while (ClearCommError(handle_, &errors, &status) && status.cbOutQue > 0 &&
               std::chrono::steady_clock::now() < limit)
            Sleep(2);
        SetCommState(handle_, &found_state_);
        SetCommTimeouts(handle_, &found_timeouts_);
    }
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void Win32SerialPort::close() { release(true); }

// A driver set to abort on a line error (a framing error, a break) fails
// reads and writes until ClearCommError: that is no lost device.
bool Win32SerialPort::line_error_cleared() {
    if (GetLastError() != ERROR_OPERATION_ABORTED) return false;
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(handle_, &errors, &status) != 0;
}

void Win32SerialPort::lose() {
    release(false);
    fault_ = PortFault::lost;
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
    if (!is_open() || data_bits < 5 || data_bits > 8) return false;
    if (stop_bits != 1 && stop_bits != 2) return false;
    if (baud <= 0) {
        fault_ = PortFault::unsupported_speed;
        return false;
    }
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
    // A driver refuses a speed it cannot make (ERROR_INVALID_PARAMETER).
    DCB now{};
    now.DCBlength = sizeof now;
    if (!SetCommState(handle_, &dcb) || !GetCommState(handle_, &now) || now.BaudRate != dcb.BaudRate) {
        fault_ = PortFault::unsupported_speed;
        return false;
    }
    fault_ = PortFault::none;
    return true;
}

int Win32SerialPort::waiting() {
    if (!is_open()) return 0;
    wait_for_speech();
    DWORD errors = 0;
    COMSTAT status{};
    // Fails once a USB adapter has been pulled out: the port is gone.
    if (!ClearCommError(handle_, &errors, &status)) {
        lose();
        return 0;
    }
    return static_cast<int>(std::min<DWORD>(status.cbInQue, 0x7FFFFFFF));
}

std::string Win32SerialPort::read(int max_bytes) {
    if (!is_open() || max_bytes <= 0) return "";
    wait_for_speech();
    std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
    DWORD got = 0;
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
        if (!line_error_cleared()) lose();
        got = 0;
    }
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
        if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr)) {
            if (!line_error_cleared()) lose();
            return false;
        }
        if (sent == 0) return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

std::unique_ptr<SerialPort> make_serial_port() { return std::make_unique<Win32SerialPort>(); }

}  // namespace pelora
