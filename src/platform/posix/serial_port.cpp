// The port is kept in non-blocking mode with VMIN = VTIME = 0, so a read
// returns at once, and every wait is a poll() with its own deadline.
#include "platform/posix/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/line_speed.h"
#include "platform/posix/port_holders.h"
#include "platform/posix/port_names.h"
#include "platform/speech_wait.h"

namespace pelora {
namespace {

using steady = std::chrono::steady_clock;

// A write that makes no progress for this long (a stalled handshake line)
// fails instead of holding the panel.
constexpr int write_stall_ms = 2000;
// How long a close waits for the last bytes to leave before it puts the
// old speed back.
constexpr int drain_limit_ms = 500;

bool speed_code(int baud, speed_t& code) {
    struct Speed {
        int baud;
        speed_t code;
    };
    static constexpr Speed speeds[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},
        {150, B150},     {200, B200},       {300, B300},       {600, B600},
        {1200, B1200},   {1800, B1800},     {2400, B2400},     {4800, B4800},
        {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const Speed& s : speeds) {
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    }
    return false;
}

// Raw bytes both ways, and reads that return at once. The hardware
// handshake (CRTSCTS) and hang-up on close (HUPCL) stay as the port had them.
void make_raw(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// A USB adapter rounds the speed to what its clock divides to; radios
// tolerate a few per cent.
bool close_enough(int actual, int wanted) {
    return std::abs(actual - wanted) * 100 <= wanted * 3;
}

bool device_gone(int error_number) {
    return error_number == EIO || error_number == ENXIO || error_number == ENODEV ||
           error_number == EBADF;
}

int ms_until(steady::time_point t) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - steady::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

}  // namespace

PortFault open_fault(int error_number) {
    switch (error_number) {
    case EACCES:
    case EPERM:
        return PortFault::no_permission;
    case EBUSY:
    case EWOULDBLOCK:
        return PortFault::busy;
    case EISDIR:
    case ENOTTY:
        return PortFault::not_a_port;
    default:
        // ENOENT, ENXIO (a device node without hardware behind it), ENODEV.
        return PortFault::not_found;
    }
}

std::string PosixSerialPort::device_name(int port_number) const {
    // A port of the working directory is named by its full path.
    if (has_local_ports(port_dir_)) {
        std::error_code ec;
        auto dir = std::filesystem::absolute(port_dir_, ec);
        std::string name = "COM" + std::to_string(port_number);
        return ec ? port_dir_ + "/" + name : (dir / name).lexically_normal().string();
    }
    return system_port_device(port_number);
}

bool PosixSerialPort::open(int port_number) {
    close();
    fault_ = PortFault::not_found;
    std::string path = port_device_path(port_number, port_dir_);
    if (path.empty()) return false;
    // O_NONBLOCK: the open must not wait for a carrier on the modem lines.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault_ = open_fault(errno);
        return false;
    }
    termios t{};
    if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
        ::close(fd);
        fault_ = PortFault::not_a_port;
        return false;
    }
    // Another program talking to the radio on this port, one that takes no
    // lock: two programs at once garble each other's commands and answers.
    if (held_by_another_process(path)) {
        ::close(fd);
        fault_ = PortFault::busy;
        return false;
    }
    // Not shared, like a Windows COM handle: TIOCEXCL turns away other
    // opens of the tty (except root's), the lock turns away other programs
    // that lock it too, root included.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        fault_ = PortFault::busy;
        return false;
    }
    found_settings_ = t;
    // Raw at once, whatever speed comes later: a tty left in its cooked
    // default echoes the radio's answers back to it and holds them until
    // a line end.
    make_raw(t);
    tcsetattr(fd, TCSANOW, &t);
    fd_ = fd;
    timeouts_ = ReadTimeouts::immediate();
    fault_ = PortFault::none;
    return true;
}

// Reads, writes and the close come after the speech asked for before them
// (speech_wait.h), as they would if every clip held the thread.
void PosixSerialPort::release(bool restore) {
    if (fd_ < 0) return;
    if (restore) {
        wait_for_speech();
        // The last command must leave at the speed it was sent at.
        auto limit = steady::now() + std::chrono::milliseconds(drain_limit_ms);
        int queued = 0;
        while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && steady::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tcsetattr(fd_, TCSANOW, &found_settings_);
    }
    // The exclusive flag belongs to the tty and outlives this descriptor.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void PosixSerialPort::close() { release(true); }

void PosixSerialPort::lose() {
    release(false);
    fault_ = PortFault::lost;
}

bool PosixSerialPort::set_read_timeouts(const ReadTimeouts& timeouts) {
    if (fd_ < 0) return false;
    timeouts_ = timeouts;
    return true;
}

bool PosixSerialPort::set_line(int baud, int data_bits, Parity parity, int stop_bits) {
    if (fd_ < 0) return false;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (data_bits < 5 || data_bits > 8 || (stop_bits != 1 && stop_bits != 2)) return false;
    if (baud <= 0) {
        fault_ = PortFault::unsupported_speed;
        return false;
    }

    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    make_raw(t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= sizes[data_bits - 5];
    if (parity != Parity::none) t.c_cflag |= PARENB;
    if (parity == Parity::odd) t.c_cflag |= PARODD;
    if (stop_bits == 2) t.c_cflag |= CSTOPB;
    speed_t code;
    bool standard = speed_code(baud, code);
    if (standard && (cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0)) standard = false;
    bool framed = tcsetattr(fd_, TCSANOW, &t) == 0;
    bool speed_set = standard || set_any_speed(fd_, baud);
    // tcsetattr succeeds when any part of the request was taken: ask the
    // driver what it now runs at.
    if (!framed || !speed_set || !close_enough(current_speed(fd_), baud)) {
        fault_ = PortFault::unsupported_speed;
        return false;
    }
    fault_ = PortFault::none;
    return true;
}

int PosixSerialPort::waiting() {
    if (fd_ < 0) return 0;
    wait_for_speech();
    // A hung-up tty (an adapter unplugged, the other end of a
    // pseudo-terminal closed) refuses the count.
    int count = 0;
    if (ioctl(fd_, FIONREAD, &count) != 0) {
        lose();
        return 0;
    }
    if (count > 0) return count;
    // Nothing to read: a hang-up that left the count readable shows in
    // poll(). Asked only then, as the panel asks twice a poll cycle.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lose();
    return 0;
}

std::string PosixSerialPort::read(int max_bytes) {
    if (fd_ < 0 || max_bytes <= 0) return "";
    wait_for_speech();
    if (!timeouts_.no_wait) return read_waiting(max_bytes);
    std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
    ssize_t n;
    do {
        n = ::read(fd_, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0 && device_gone(errno)) lose();
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// Windows' rules: the read ends when max_bytes have arrived, when the
// interval passes after a byte without another, or when per_byte * max +
// constant ms have passed in all. A zero interval or a zero total does not
// limit; with neither, the read waits for max_bytes.
std::string PosixSerialPort::read_waiting(int max_bytes) {
    const ReadTimeouts& t = timeouts_;
    auto start = steady::now();
    long long total_ms = static_cast<long long>(t.per_byte_ms) * max_bytes + t.constant_ms;
    bool total_limited = total_ms > 0;
    auto total_deadline = start + std::chrono::milliseconds(total_ms);
    steady::time_point last_byte{};

    std::string bytes;
    char buffer[512];
    while (static_cast<int>(bytes.size()) < max_bytes) {
        int wait_ms = -1;
        if (total_limited) {
            wait_ms = ms_until(total_deadline);
            if (wait_ms == 0) break;
        }
        if (t.interval_ms > 0 && !bytes.empty()) {
            int interval_left = ms_until(last_byte + std::chrono::milliseconds(t.interval_ms));
            if (interval_left == 0) break;
            wait_ms = wait_ms < 0 ? interval_left : std::min(wait_ms, interval_left);
        }
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, wait_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;

        auto want = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(max_bytes) - bytes.size());
        ssize_t n = ::read(fd_, buffer, want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Readable but nothing to read: the line has hung up or vanished.
        if (n <= 0) {
            lose();
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        last_byte = steady::now();
    }
    return bytes;
}

bool PosixSerialPort::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    wait_for_speech();
    auto stall_deadline = steady::now() + std::chrono::milliseconds(write_stall_ms);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            stall_deadline = steady::now() + std::chrono::milliseconds(write_stall_ms);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (device_gone(errno)) lose();
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        int ready = poll(&p, 1, ms_until(stall_deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            lose();
            return false;
        }
        if (ready <= 0) return false;
    }
    return true;
}

std::unique_ptr<SerialPort> make_serial_port() { return std::make_unique<PosixSerialPort>(); }

}  // namespace pelora
