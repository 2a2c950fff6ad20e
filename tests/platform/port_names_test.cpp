/*
 * Checks how a port number becomes a device path: a fixed table supplies it unless the given
 * directory holds entries named COM1 to COM256. The table and the name parser are pinned on their
 * own first, then port_device_path is run against scratch directories. One valid entry turns the
 * whole lookup away from the table, and an empty string means no device.
 */
#include "platform/posix/port_names.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

struct DeviceCase {
    int port;
    const char* device;
};

// The rows sit on the edges of three adjoining ranges, each counted from zero: ttyUSB from 1,
// ttyACM from 17, ttyS from 33. Port 34 is thus 34 - 33, ttyS1.
const DeviceCase system_table[] = {
    {1, "/dev/ttyUSB0"},  {2, "/dev/ttyUSB1"},   {16, "/dev/ttyUSB15"}, {17, "/dev/ttyACM0"},
    {32, "/dev/ttyACM15"}, {33, "/dev/ttyS0"},   {34, "/dev/ttyS1"},    {64, "/dev/ttyS31"},
    {65, ""},             {256, ""},             {0, ""},               {-1, ""},
};

TEST(PortNames, SystemTableHasUsbAdaptersFirst) {
    for (const DeviceCase& c : system_table) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(system_port_device(c.port), c.device);
    }
}

struct NameCase {
    const char* name;
    int port;
};

// Zero means the name is no port. A leading zero is refused, so COM05 cannot be a second name for
// port 5.
const NameCase entry_names[] = {
    {"COM1", 1},     {"COM5", 5},    {"COM12", 12},  {"COM256", 256}, {"COM257", 0},
    {"COM0", 0},     {"COM05", 0},   {"COM1000", 0}, {"com5", 0},     {"Com5", 0},
    {"COM", 0},      {"COM5x", 0},   {"COM 5", 0},   {"COM-5", 0},    {"XCOM5", 0},
    {"COM5.lnk", 0}, {"", 0},
};

TEST(PortNames, OnlyComAndADecimalNumberNameAPort) {
    for (const NameCase& c : entry_names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(local_port_number(c.name), c.port);
    }
}

TEST(PortNames, WithoutPortEntriesTheSystemTableIsUsed) {
    test::TempDir dir;
    for (const char* other : {"COM", "COM0", "COM07", "pelora.cfg", "com3"})
        test::write_bytes(dir.file(other), "");
    EXPECT_FALSE(has_local_ports(dir.path()));
    EXPECT_EQ(port_device_path(3, dir.path()), "/dev/ttyUSB2");
    EXPECT_EQ(port_device_path(33, dir.path()), "/dev/ttyS0");
    EXPECT_EQ(port_device_path(100, dir.path()), "");
}

TEST(PortNames, PortEntriesReplaceTheSystemTable) {
    test::TempDir dir;
    ASSERT_EQ(symlink("/dev/null", dir.file("COM3").c_str()), 0);
    // A link whose target has gone still names its port.
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("COM200").c_str()), 0);
    EXPECT_TRUE(has_local_ports(dir.path()));
    EXPECT_EQ(port_device_path(3, dir.path()), dir.file("COM3"));
    EXPECT_EQ(port_device_path(200, dir.path()), dir.file("COM200"));
    // The table would give /dev/ttyS0 for 33; the empty result shows that a single missing port
    // does not fall back to it.
    for (int absent : {1, 2, 4, 33, 256}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(port_device_path(absent, dir.path()), "");
    }
    EXPECT_EQ(port_device_path(0, dir.path()), "");
    EXPECT_EQ(port_device_path(257, dir.path()), "");
}

TEST(PortNames, AMissingDirectoryHasNoPortEntries) {
    EXPECT_FALSE(has_local_ports("/nonexistent/pelora"));
    EXPECT_EQ(port_device_path(1, "/nonexistent/pelora"), "/dev/ttyUSB0");
}

}  // namespace
}  // namespace pelora
