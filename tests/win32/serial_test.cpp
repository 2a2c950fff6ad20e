// COM ports under Wine: the script maps port PELORA_TEST_COM to a
// simulated radio on a pseudo-terminal (FA; is answered FA00014074000;,
// ID; is answered ID021;). Skipped when the variable is not set.
#include "platform/win32/win32_serial.h"

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/win32/port_name.h"

namespace pelora {
namespace {

// Drives a Win32SerialPort against a live device and checks its answers, timing and settings. The
// fixture opens the port with immediate reads at 9600 baud, and a test that needs other timeouts
// or framing sets them itself. With immediate reads a query takes three steps: write, wait until
// the whole answer is counted as waiting, then read. Tests that open the port a second time,
// through another object or raw Win32 calls, first close the fixture's, except where the refusal
// is the point.
constexpr int absent_port = 200;

template <typename F>
long long elapsed_ms(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

bool under_wine() {
    // Wine's ntdll exports this function and Windows' own does not. GetModuleHandleA adds no
    // reference, so there is nothing to free.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* n = std::getenv("PELORA_TEST_COM");
        // A skip or a failed assertion here leaves SetUp at once, and the test body does not run.
        if (!n) GTEST_SKIP() << "PELORA_TEST_COM names no port";
        // Text that is no number gives 0, a port that open() refuses, so the next line fails the
        // test.
        number = std::atoi(n);
        ASSERT_TRUE(port.open(number));
        ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::immediate()));
        ASSERT_TRUE(port.set_line(9600, 8, Parity::none, 2));
    }

    // Waits up to two seconds for at least `bytes` received bytes.
    bool wait_for_bytes(int bytes) {
        for (int i = 0; i < 200; ++i) {
            // Counting leaves the bytes in the queue, so the caller's read still gets the whole
            // answer.
            if (port.waiting() >= bytes) return true;
            Sleep(10);
        }
        return false;
    }

    int number = 0;
    Win32SerialPort port;
};

TEST_F(SerialTest, OpensOnlyPortsThatExist) {
    Win32SerialPort other;
    EXPECT_FALSE(other.open(absent_port));
    EXPECT_EQ(other.fault(), PortFault::not_found);
    EXPECT_FALSE(other.open(0));
    EXPECT_EQ(other.fault(), PortFault::not_found);
    EXPECT_FALSE(other.is_open());
    // The name for display lacks the device prefix that com_device_name puts before numbers above
    // 9.
    EXPECT_EQ(other.device_name(12), "COM12");
    // The fixture holds the port unshared, so it has to let go before another object can open it.
    port.close();
    EXPECT_TRUE(other.open(number));
    EXPECT_TRUE(other.open(number)) << "opening again closes first";
}

TEST_F(SerialTest, AnOpenPortIsNotShared) {
    // Wine 8 lets a second handle open a serial device whatever the share mode.
    if (under_wine()) GTEST_SKIP() << "Wine does not enforce the share mode of serial devices";
    Win32SerialPort other;
    EXPECT_FALSE(other.open(number));
}

TEST_F(SerialTest, AQueryIsAnsweredAndReadWhole) {
    EXPECT_EQ(port.waiting(), 0);
    ASSERT_TRUE(port.write("FA;"));
    ASSERT_TRUE(wait_for_bytes(14));
    // 255 is an upper limit: the read returns the 14 bytes present and does not wait for more.
    EXPECT_EQ(port.read(255), "FA00014074000;");
    EXPECT_EQ(port.waiting(), 0);
    EXPECT_EQ(port.read(255), "");
}

TEST_F(SerialTest, AReadTakesAtMostWhatWasAskedFor) {
    ASSERT_TRUE(port.write("FA;ID;"));
    // 14 bytes for the first answer and 6 for the second. Taking 5 leaves 15, and the next read
    // runs across the boundary between the answers.
    ASSERT_TRUE(wait_for_bytes(20));
    EXPECT_EQ(port.read(5), "FA000");
    EXPECT_EQ(port.waiting(), 15);
    EXPECT_EQ(port.read(255), "14074000;ID021;");
}

TEST_F(SerialTest, AnImmediateReadNeverWaits) {
    // The marker shows that the empty result came from the read.
    std::string got = "x";
    EXPECT_LT(elapsed_ms([&] { got = port.read(255); }), 100);
    EXPECT_EQ(got, "");
}

TEST_F(SerialTest, AWaitingReadOnAQuietLineEndsAtItsTotal) {
    // The total is 60 x 5 + 0 = 300 ms. The 1000 ms interval counts from a received byte, so on a
    // quiet line it plays no part; the upper bound of 900 would expose a read that waited for it.
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0)));
    std::string got = "x";
    auto ms = elapsed_ms([&] { got = port.read(60); });  // 60 x 5 ms
    EXPECT_EQ(got, "");
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 900);
}

TEST_F(SerialTest, AWaitingReadEndsWhenTheLineFallsSilent) {
    // 255 x 20 ms would be five seconds; the answer's last byte plus the
    // 100 ms interval ends the read much earlier.
    ASSERT_TRUE(port.set_read_timeouts(ReadTimeouts::waiting(100, 20, 0)));
    // No wait for bytes here: the read itself has to wait for the answer.
    ASSERT_TRUE(port.write("FA;"));
    std::string got;
    auto ms = elapsed_ms([&] { got = port.read(255); });
    EXPECT_EQ(got, "FA00014074000;");
    EXPECT_LT(ms, 2000);
}

TEST_F(SerialTest, TheLineSettingsReachTheDevice) {
    struct Case {
        int baud, data_bits;
        Parity parity;
        int stop_bits;
        BYTE dcb_parity, dcb_stop_bits;
    } cases[] = {
        {9600, 8, Parity::none, 2, NOPARITY, TWOSTOPBITS},
        {115200, 8, Parity::none, 1, NOPARITY, ONESTOPBIT},
        {1200, 8, Parity::none, 1, NOPARITY, ONESTOPBIT},
        {57600, 8, Parity::none, 2, NOPARITY, TWOSTOPBITS},
    };
    // The panel's and the finder's framings; a pseudo-terminal keeps no
    // other data size or parity to read back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_TRUE(port.set_line(c.baud, c.data_bits, c.parity, c.stop_bits));
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        // The settings are asked of the driver through the port's own handle, not taken from what
        // the class remembers.
        ASSERT_TRUE(GetCommState(port.handle(), &dcb));
        EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(c.baud));
        EXPECT_EQ(dcb.ByteSize, c.data_bits);
        EXPECT_EQ(dcb.Parity, c.dcb_parity);
        EXPECT_EQ(dcb.StopBits, c.dcb_stop_bits);
    }
}

// A port is left as it was found: the finder probes every port at eight
// speeds.
TEST_F(SerialTest, CloseRestoresTheSettingsThePortHad) {
    port.close();
    std::string name = com_device_name(number);
    // Reads or sets the device's state through a short-lived handle of its own. The handle is
    // closed before returning, since it is opened unshared and would block the port.open() that
    // follows.
    auto comm_state = [&](DCB& dcb, bool set) {
        HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        bool ok = set ? SetCommState(h, &dcb) != 0 : GetCommState(h, &dcb) != 0;
        CloseHandle(h);
        return ok;
    };
    DCB before{};
    before.DCBlength = sizeof before;
    ASSERT_TRUE(comm_state(before, false));
    // 4800 baud with one stop bit differs from both the fixture's settings and the 1200 baud with
    // two used below, so neither can pass for a restored state.
    before.BaudRate = 4800;
    before.StopBits = ONESTOPBIT;
    ASSERT_TRUE(comm_state(before, true));

    ASSERT_TRUE(port.open(number));
    ASSERT_TRUE(port.set_line(1200, 8, Parity::none, 2));
    ASSERT_TRUE(port.write("FA;"));
    port.close();
    DCB after{};
    after.DCBlength = sizeof after;
    ASSERT_TRUE(comm_state(after, false));
    EXPECT_EQ(after.BaudRate, 4800u);
    EXPECT_EQ(after.StopBits, ONESTOPBIT);
}

TEST_F(SerialTest, ImpossibleFramingIsRefused) {
    EXPECT_FALSE(port.set_line(0, 8, Parity::none, 2));
    EXPECT_EQ(port.fault(), PortFault::unsupported_speed);
    // A refused setting does not cost the caller the open port.
    EXPECT_TRUE(port.is_open());
    EXPECT_FALSE(port.set_line(9600, 4, Parity::none, 2));
    EXPECT_FALSE(port.set_line(9600, 9, Parity::none, 2));
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 0));
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 3));
}

TEST_F(SerialTest, AClosedPortDoesNothing) {
    // After closing, each call has to come back with its neutral value: zero, an empty string or
    // false.
    port.close();
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.waiting(), 0);
    EXPECT_EQ(port.read(255), "");
    EXPECT_FALSE(port.write("FA;"));
    EXPECT_FALSE(port.set_line(9600, 8, Parity::none, 2));
    EXPECT_FALSE(port.set_read_timeouts(ReadTimeouts::immediate()));
}

}  // namespace
}  // namespace pelora
