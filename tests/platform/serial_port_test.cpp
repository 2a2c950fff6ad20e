// The serial port on pseudo-terminals that the tests make; COMn links in a
// scratch directory stand for the ports.
#include "platform/posix/serial_port.h"

#include <cerrno>

#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/line_speed.h"
#include "pty_pair.h"
#include "test_files.h"

namespace pelora {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(symlink(pty.slave_path().c_str(), dir.file("COM5").c_str()), 0);
    }

    // Opens COM5 as the panel does: no-wait reads, then 8N2.
    void open_panel_port(int baud = 9600) {
        ASSERT_TRUE(port.open(5));
        ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::immediate()));
        ASSERT_TRUE(port.set_line(baud, 8, Parity::none, 2));
    }

    termios slave_settings() const {
        termios t{};
        tcgetattr(pty.master(), &t);
        return t;
    }

    template <typename F>
    static long long elapsed_ms(F&& f) {
        auto start = steady_clock::now();
        f();
        return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
    }

    test::TempDir dir;
    test::PtyPair pty;
    PosixSerialPort port{dir.path()};
};

struct LineCase {
    int baud, data_bits;
    Parity parity;
    int stop_bits;
    speed_t speed;
    tcflag_t size;
};

// A pseudo-terminal keeps 8 data bits and no parity whatever is asked, so
// only the framings the programs use (8N2 and 8N1) are checked here.
const LineCase lines[] = {
    {9600, 8, Parity::none, 2, B9600, CS8},     {115200, 8, Parity::none, 2, B115200, CS8},
    {1200, 8, Parity::none, 1, B1200, CS8},     {4800, 8, Parity::none, 2, B4800, CS8},
    {57600, 8, Parity::none, 1, B57600, CS8},   {230400, 8, Parity::none, 1, B230400, CS8},
};

TEST_F(SerialPortTest, LineSettingsReachTheDevice) {
    ASSERT_TRUE(port.open(5));
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.baud);
        ASSERT_TRUE(port.set_line(c.baud, c.data_bits, c.parity, c.stop_bits));
        termios t = slave_settings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stop_bits == 2);
        EXPECT_EQ(t.c_cflag & PARENB, 0u);
        EXPECT_NE(t.c_cflag & CLOCAL, 0u);
        EXPECT_NE(t.c_cflag & CREAD, 0u);
        // Raw: no echo, no line editing, no translation of CR or LF.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
    }
}

// Speeds outside the standard table (a typo, a radio's odd setting) go to
// the driver as they are.
TEST_F(SerialPortTest, AnySpeedReachesTheDevice) {
    ASSERT_TRUE(port.open(5));
    for (int baud : {14400, 12345, 250000, 4800}) {
        SCOPED_TRACE(baud);
        ASSERT_TRUE(port.set_line(baud, 8, Parity::none, 2));
        EXPECT_EQ(current_speed(pty.master()), baud);
        EXPECT_EQ(port.fault(), PortFault::none);
    }
}

// A tty left cooked echoes the radio's answers back to it and holds them
// until a line end: raw mode comes with the open, before any speed, and
// stays when the speed is refused.
TEST_F(SerialPortTest, RawFromTheOpenWhateverTheSpeed) {
    termios cooked = slave_settings();
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(tcsetattr(pty.master(), TCSANOW, &cooked), 0);
    ASSERT_TRUE(port.open(5));
    EXPECT_FALSE(port.set_line(0, 8, Parity::none, 2));
    termios t = slave_settings();
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    // An answer without a line end is read at once, and nothing goes back.
    ASSERT_TRUE(pty.send("FA00014074000;"));
    EXPECT_TRUE(test::eventually([&] { return port.waiting() == 14; }));
    EXPECT_EQ(port.read(255), "FA00014074000;");
    EXPECT_EQ(pty.receive(1, milliseconds(100)), "");
}

// A port is left as it was found: the finder probes every port at eight
// speeds, and the machine's other users of a port expect their settings.
TEST_F(SerialPortTest, CloseRestoresTheSettingsThePortHad) {
    termios before = slave_settings();
    before.c_lflag |= ICANON | ECHO;
    cfsetspeed(&before, B4800);
    ASSERT_EQ(tcsetattr(pty.master(), TCSANOW, &before), 0);
    open_panel_port(1200);
    ASSERT_TRUE(port.write("FA;"));
    port.close();
    termios after = slave_settings();
    EXPECT_EQ(cfgetospeed(&after), B4800);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), before.c_lflag & (ICANON | ECHO));
    EXPECT_EQ(after.c_cflag & CSTOPB, before.c_cflag & CSTOPB);
    EXPECT_EQ(pty.receive(3), "FA;");  // the last bytes left before the restore

    ASSERT_TRUE(port.open(5));
    ASSERT_TRUE(port.set_line(14400, 8, Parity::none, 1));
    port.close();
    EXPECT_EQ(current_speed(pty.master()), 4800);
}

TEST_F(SerialPortTest, HardwareHandshakeIsLeftAsThePortHadIt) {
    termios t = slave_settings();
    t.c_cflag |= CRTSCTS;
    ASSERT_EQ(tcsetattr(pty.master(), TCSANOW, &t), 0);
    open_panel_port();
    EXPECT_NE(slave_settings().c_cflag & CRTSCTS, 0u);
}

TEST_F(SerialPortTest, UnsupportedLineSettingsFail) {
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 2));  // not open
    ASSERT_TRUE(port.open(5));
    EXPECT_FALSE(port.set_line(0, 8, Parity::none, 2));
    EXPECT_EQ(port.fault(), PortFault::unsupported_speed);
    EXPECT_TRUE(port.is_open());
    EXPECT_FALSE(port.set_line(9600, 9, Parity::none, 2));
    EXPECT_FALSE(port.set_line(9600, 4, Parity::none, 2));
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 3));
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 0));
}

TEST_F(SerialPortTest, ImmediateReadOfAnEmptyPortReturnsNothingAtOnce) {
    open_panel_port();
    EXPECT_EQ(port.waiting(), 0);
    std::string got = "x";
    EXPECT_LT(elapsed_ms([&] { got = port.read(255); }), 50);
    EXPECT_EQ(got, "");
    EXPECT_TRUE(port.is_open());
}

TEST_F(SerialPortTest, AReplyOf300BytesIsRead255ThenTheRest) {
    open_panel_port();
    std::string sent;
    for (int i = 0; i < 300; ++i) sent.push_back(static_cast<char>('A' + i % 26));
    ASSERT_TRUE(pty.send(sent));
    ASSERT_TRUE(test::eventually([&] { return port.waiting() == 300; }));
    EXPECT_EQ(port.read(255), sent.substr(0, 255));
    EXPECT_EQ(port.waiting(), 45);
    EXPECT_EQ(port.read(255), sent.substr(255));
    EXPECT_EQ(port.waiting(), 0);
    EXPECT_EQ(port.read(255), "");
}

TEST_F(SerialPortTest, BytesPassUnchangedBothWays) {
    open_panel_port();
    // CR, LF, XOFF and 0xFF would be eaten or translated by a cooked tty.
    const std::string odd_bytes("FA00014074000;\r\n\x13\x11\xFF\x00;", 21);
    ASSERT_TRUE(port.write(odd_bytes));
    EXPECT_EQ(pty.receive(odd_bytes.size()), odd_bytes);
    ASSERT_TRUE(pty.send(odd_bytes));
    ASSERT_TRUE(test::eventually([&] { return port.waiting() == 21; }));
    EXPECT_EQ(port.read(255), odd_bytes);
}

TEST_F(SerialPortTest, ALongWriteArrivesWhole) {
    open_panel_port(115200);
    std::string big;
    for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>('0' + i % 10));
    std::string received;
    // The pseudo-terminal holds far less than this: the write must wait
    // for the reader and go on where it stopped.
    std::thread reader([&] { received = pty.receive(big.size(), milliseconds(5000)); });
    bool written = port.write(big);
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received.size(), big.size());
    EXPECT_TRUE(received == big);
}

TEST_F(SerialPortTest, ASecondOpenOfABusyPortFails) {
    open_panel_port();
    PosixSerialPort other(dir.path());
    EXPECT_FALSE(other.open(5));
    EXPECT_FALSE(other.is_open());
    EXPECT_EQ(other.fault(), PortFault::busy);
    port.close();
    EXPECT_TRUE(other.open(5));
    EXPECT_EQ(other.fault(), PortFault::none);
}

// A program that holds the device without a lock (Hamlib's rigctld, a
// terminal program) is found: the port is busy, not opened beside it.
TEST_F(SerialPortTest, APortAnotherProgramHoldsWithoutALockIsBusy) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        char c = fd >= 0 ? '1' : '0';
        if (::write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    EXPECT_FALSE(port.open(5));
    EXPECT_EQ(port.fault(), PortFault::busy);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(port.open(5));
    EXPECT_EQ(port.fault(), PortFault::none);
}

TEST(OpenFault, EachErrorHasItsReason) {
    EXPECT_EQ(open_fault(ENOENT), PortFault::not_found);
    EXPECT_EQ(open_fault(ENXIO), PortFault::not_found);
    EXPECT_EQ(open_fault(ENODEV), PortFault::not_found);
    EXPECT_EQ(open_fault(EACCES), PortFault::no_permission);
    EXPECT_EQ(open_fault(EPERM), PortFault::no_permission);
    EXPECT_EQ(open_fault(EBUSY), PortFault::busy);
    EXPECT_EQ(open_fault(EISDIR), PortFault::not_a_port);
}

TEST_F(SerialPortTest, OpeningAgainClosesTheOpenPortFirst) {
    ASSERT_TRUE(port.open(5));
    EXPECT_TRUE(port.open(5));
    EXPECT_TRUE(port.is_open());
}

TEST_F(SerialPortTest, PortsThatAreNotSerialDevicesDoNotOpen) {
    test::write_bytes(dir.file("COM7"), "FA00014074000;");
    ASSERT_EQ(mkdir(dir.file("COM8").c_str(), 0700), 0);
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("COM9").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", dir.file("COM10").c_str()), 0);
    struct Case {
        int port;
        PortFault fault;
    } cases[] = {{6, PortFault::not_found},   {7, PortFault::not_a_port},  {8, PortFault::not_a_port},
                 {9, PortFault::not_found},   {10, PortFault::not_a_port}, {33, PortFault::not_found},
                 {0, PortFault::not_found},   {300, PortFault::not_found}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_FALSE(port.open(c.port));
        EXPECT_FALSE(port.is_open());
        EXPECT_EQ(port.fault(), c.fault);
    }
    EXPECT_EQ(port.device_name(5), dir.path() + "/COM5");
    EXPECT_EQ(port.device_name(6), dir.path() + "/COM6");
    EXPECT_EQ(PosixSerialPort(dir.path() + "/.").device_name(5), dir.path() + "/COM5");
    EXPECT_EQ(PosixSerialPort("/nonexistent").device_name(3), "/dev/ttyUSB2");
}

TEST_F(SerialPortTest, AClosedPortReadsNothingAndWritesNothing) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "never opened" : "closed");
        EXPECT_FALSE(port.is_open());
        EXPECT_EQ(port.waiting(), 0);
        EXPECT_EQ(port.read(255), "");
        EXPECT_FALSE(port.write("FA;"));
        EXPECT_FALSE(port.set_read_timeouts(ReadTimeouts::immediate()));
        open_panel_port();
        port.close();
    }
}

TEST_F(SerialPortTest, AVanishedDeviceClosesThePortWithoutHanging) {
    open_panel_port();
    pty.close_master();  // as when a USB adapter is pulled out
    EXPECT_EQ(port.waiting(), 0);
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.fault(), PortFault::lost);
    EXPECT_EQ(port.read(255), "");
    EXPECT_FALSE(port.write("FA;"));

    // Found vanished by a waiting read or a write as well.
    for (int use = 0; use < 2; ++use) {
        test::PtyPair other;
        ASSERT_TRUE(other.ok());
        ASSERT_EQ(unlink(dir.file("COM6").c_str()) == 0 || errno == ENOENT, true);
        ASSERT_EQ(symlink(other.slave_path().c_str(), dir.file("COM6").c_str()), 0);
        ASSERT_TRUE(port.open(6));
        ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0)));
        other.close_master();
        if (use == 0) {
            std::string got = "x";
            EXPECT_LT(elapsed_ms([&] { got = port.read(255); }), 2000);
            EXPECT_EQ(got, "");
        } else {
            EXPECT_FALSE(port.write("FA;"));
        }
        EXPECT_FALSE(port.is_open()) << use;
        EXPECT_EQ(port.fault(), PortFault::lost) << use;
    }
}

// The finder's timeouts: at most `interval` between bytes, and per_byte
// times the requested count in all.
TEST_F(SerialPortTest, WaitingReadEndsAnIntervalAfterTheLastByte) {
    open_panel_port();
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(100, 5, 0)));
    ASSERT_TRUE(pty.send("FA00014074000;"));
    std::string got;
    auto ms = elapsed_ms([&] { got = port.read(255); });
    EXPECT_EQ(got, "FA00014074000;");
    EXPECT_GE(ms, 90);
    EXPECT_LT(ms, 255 * 5);  // well before the total
}

TEST_F(SerialPortTest, WaitingReadEndsAtTheTotalWhenNothingComes) {
    open_panel_port();
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 50)));
    std::string got = "x";
    auto ms = elapsed_ms([&] { got = port.read(30); });  // 30 * 5 + 50 ms
    EXPECT_EQ(got, "");
    EXPECT_GE(ms, 190);
    EXPECT_LT(ms, 900);
}

TEST_F(SerialPortTest, WaitingReadEndsAtOnceWhenTheCountHasArrived) {
    open_panel_port();
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 1000)));
    ASSERT_TRUE(pty.send("FA00014074000;IF;"));
    std::string got;
    auto ms = elapsed_ms([&] { got = port.read(14); });
    EXPECT_EQ(got, "FA00014074000;");
    EXPECT_LT(ms, 500);
    EXPECT_EQ(port.read(14), "IF;");  // after the interval
}

TEST_F(SerialPortTest, WaitingReadEndsAtTheTotalWhileBytesKeepComing) {
    open_panel_port();
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(100, 5, 0)));
    std::atomic<bool> stop{false};
    // A device that chatters: a byte every 10 ms, never an interval of 100.
    std::thread chatter([&] {
        while (!stop) {
            pty.send("x");
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    std::string got;
    auto ms = elapsed_ms([&] { got = port.read(60); });  // 300 ms in all
    stop = true;
    chatter.join();
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 900);
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), 60u);
}

TEST_F(SerialPortTest, ImmediateTimeoutsUndoWaitingOnes) {
    open_panel_port();
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 1000)));
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::immediate()));
    EXPECT_LT(elapsed_ms([&] { port.read(255); }), 50);
}

}  // namespace
}  // namespace pelora
