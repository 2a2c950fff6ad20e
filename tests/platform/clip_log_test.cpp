/*
 * Checks that a clip log appends the names it is given to a file, one to a line, and does nothing
 * when it has no usable file. The tests read the whole file back after recording.
 */
#include "platform/clip_log.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ClipLog, AppendsOneLinePerClipAsNamed) {
    test::TempDir dir;
    std::string file = dir.file("clips.log");
    test::write_bytes(file, "earlier\n");
    ClipLog log(file);
    for (const char* name : {"on", "lsb.wav", "delay", " ", "SWR"}) {
        log.record(name);
    }
    EXPECT_EQ(contents(file), "earlier\non\nlsb.wav\ndelay\n \nSWR\n");
}

TEST(ClipLog, EachLineIsOnDiskAtOnce) {
    test::TempDir dir;
    std::string file = dir.file("clips.log");
    ClipLog log(file);
    log.record("pel");
    // The log object is still alive, so the line must have been written by record() itself and not
    // at destruction.
    EXPECT_EQ(contents(file), "pel\n");
    // A test may remove the log between clips; the next line starts it anew.
    std::remove(file.c_str());
    // The same object has to open the path again: a handle kept from the first line would write to
    // the removed file.
    log.record("quit");
    EXPECT_EQ(contents(file), "quit\n");
}

TEST(ClipLog, NamedByTheEnvironment) {
    test::TempDir dir;
    std::string file = dir.file("env.log");
    setenv("PELORA_CLIP_LOG", file.c_str(), 1);
    ClipLog::from_environment().record("connected");
    unsetenv("PELORA_CLIP_LOG");
    // With the variable unset, the file named before keeps its single line.
    ClipLog::from_environment().record("ignored");
    EXPECT_EQ(contents(file), "connected\n");
}

TEST(ClipLog, AnUnwritableLogIsIgnored) {
    test::TempDir dir;
    ClipLog(dir.file("no/such/dir/clips.log")).record("on");
    ClipLog(dir.path()).record("on");  // a directory
    EXPECT_FALSE(std::ifstream(dir.file("no/such/dir/clips.log")).good());
}

}  // namespace
}  // namespace pelora
