// The POSIX file service: what it reads, what it refuses, how a replace
// treats links and permissions, and what a file written piece by piece may be.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_files.h"

namespace pelora {
namespace {

using test::TempDir;

std::string read_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PosixFiles, ReadsRegularFilesOnlyAndWithinTheBound) {
    TempDir dir;
    test::write_bytes(dir.file("plain"), "twelve bytes");
    std::filesystem::create_directory(dir.file("dir"));
    // No writer ever opens this fifo, so a read that opened it in the ordinary blocking way would
    // hang the test.
    mkfifo(dir.file("fifo").c_str(), 0644);
    // The device behind this link never ends. The type that counts is the target's, so the link is
    // refused while "link" below is read.
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
    ASSERT_EQ(symlink("plain", dir.file("link").c_str()), 0);
    // max is the largest size still accepted: 12 bytes pass a bound of 12. With a bound of 6 the
    // status is too_large, yet the first six bytes, "twelve", are handed over.
    struct Case {
        const char* name;
        std::size_t max;
        FileStatus status;
        const char* content;
    } cases[] = {
        {"plain", 12, FileStatus::ok, "twelve bytes"},
        {"link", 100, FileStatus::ok, "twelve bytes"},
        {"plain", 6, FileStatus::too_large, "twelve"},
        {"absent", 100, FileStatus::missing, ""},
        {"dir", 100, FileStatus::not_regular, ""},
        {"fifo", 100, FileStatus::not_regular, ""},
        {"zero", 100, FileStatus::not_regular, ""},
    };
    auto files = make_file_system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with text in it, so the cases that expect "" show that a failed read clears the
        // string.
        std::string content = "old";
        EXPECT_EQ(files->read(dir.file(c.name), c.max, content).status, c.status);
        EXPECT_EQ(content, c.content);
    }
    // A file with more to give than its size says is read to its end.
    std::string status;
    // Files under /proc report a size of 0, so a read that trusted the size would return nothing.
    EXPECT_EQ(files->read("/proc/self/status", 1 << 20, status).status, FileStatus::ok);
    EXPECT_EQ(status.rfind("Name:", 0), 0u);
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}

TEST(PosixFiles, ReplaceWritesThroughLinksBesideTheTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("a/b"));
    test::write_bytes(dir.file("a/b/real"), "old");
    // An unusual mode, so that finding it again after the replace shows it was carried over from
    // the old file and not made from the umask.
    chmod(dir.file("a/b/real").c_str(), 0604);
    // Two hops, one relative to the link's own directory.
    ASSERT_EQ(symlink("b/real", dir.file("a/hop").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a/hop").c_str(), dir.file("name").c_str()), 0);
    // The system walks this target step by step, so it reaches a/new only if a/missing exists.
    // That is why the directory is made next.
    ASSERT_EQ(symlink("missing/../new", dir.file("a/dangling").c_str()), 0);
    std::filesystem::create_directory(dir.file("a/missing"));
    auto files = make_file_system();

    ASSERT_TRUE(files->replace(dir.file("name"), "new").ok());
    EXPECT_EQ(read_bytes(dir.file("a/b/real")), "new");
    // Both links must still be links with their old targets; a rename onto "name" itself would
    // have put a plain file in place of the first.
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("name")), dir.file("a/hop"));
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("a/hop")), "b/real");
    struct stat st {};
    stat(dir.file("a/b/real").c_str(), &st);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // A link to a file not there yet makes that file.
    ASSERT_TRUE(files->replace(dir.file("a/dangling"), "made").ok());
    EXPECT_EQ(read_bytes(dir.file("a/new")), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a/dangling")));
    // No leftover with the extension .new may stay in a directory along the links. The file a/new
    // made above has no extension, so it does not match.
    for (const char* d : {"", "a", "a/b"})
        for (const auto& e : std::filesystem::directory_iterator(dir.file(d)))
            EXPECT_NE(e.path().extension(), ".new");
}

TEST(PosixFiles, ReplaceLeavesWhatItMayNotReplace) {
    TempDir dir;
    test::write_bytes(dir.file("locked"), "old");
    // The directory stays writable, so renaming a new file over this one would succeed. The
    // refusal has to come from looking at the file's own mode.
    chmod(dir.file("locked").c_str(), 0444);
    mkfifo(dir.file("fifo").c_str(), 0644);
    ASSERT_EQ(symlink("/dev/null", dir.file("null").c_str()), 0);
    std::filesystem::create_directory(dir.file("dir"));
    struct Case {
        const char* name;
        FileStatus status;
    } cases[] = {{"locked", FileStatus::read_only},
                 {"fifo", FileStatus::not_regular},
                 {"null", FileStatus::not_regular},
                 {"dir", FileStatus::not_regular}};
    auto files = make_file_system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->replace(dir.file(c.name), "new").status, c.status);
    }
    EXPECT_EQ(read_bytes(dir.file("locked")), "old");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("null")), "/dev/null");
}

TEST(PosixFiles, ANewFileTakesTheUsualPermissions) {
    TempDir dir;
    // The umask belongs to the process. It is set to a known value so that 0666 without 022 gives
    // the 0644 expected below, and the old one is put back afterwards.
    mode_t mask = umask(022);
    auto files = make_file_system();
    ASSERT_TRUE(files->replace(dir.file("fresh"), "x").ok());
    umask(mask);
    struct stat st {};
    stat(dir.file("fresh").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(PosixFiles, CreateEmptiesRegularFilesOnlyAndWritesEachPiece) {
    TempDir dir;
    test::write_bytes(dir.file("old"), "a longer old content");
    ASSERT_EQ(symlink("old", dir.file("link").c_str()), 0);
    test::write_bytes(dir.file("locked"), "kept");
    chmod(dir.file("locked").c_str(), 0444);
    mkfifo(dir.file("fifo").c_str(), 0644);
    ASSERT_EQ(symlink("/dev/null", dir.file("null").c_str()), 0);
    std::filesystem::create_directory(dir.file("dir"));
    // "link" leads to a regular file and is accepted, while "null" leads to a device and is not.
    // "no/dir" fails because its parent directory does not exist.
    struct Case {
        const char* name;
        FileStatus status;
    } cases[] = {{"fresh", FileStatus::ok},       {"link", FileStatus::ok},
                 {"locked", FileStatus::read_only}, {"fifo", FileStatus::not_regular},
                 {"null", FileStatus::not_regular}, {"dir", FileStatus::not_regular},
                 {"no/dir", FileStatus::missing}};
    auto files = make_file_system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OutputFile> file;
        EXPECT_EQ(files->create(dir.file(c.name), file).status, c.status);
        // The pointer is filled exactly when the status is ok, so a caller may test either one.
        EXPECT_EQ(file != nullptr, c.status == FileStatus::ok);
        if (!file) continue;
        // For "link" this also shows the emptying: without it, the tail of the longer old content
        // would follow these five bytes.
        ASSERT_TRUE(file->write("one\r\n"));
        // On the disk before the file is closed.
        EXPECT_EQ(read_bytes(dir.file(c.name)), "one\r\n");
        ASSERT_TRUE(file->write("two\r\n"));
        // The second piece follows the first; the file is emptied at creation, not at each write.
        EXPECT_EQ(read_bytes(dir.file(c.name)), "one\r\ntwo\r\n");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    // What was written under the name "link" landed in its target.
    EXPECT_EQ(read_bytes(dir.file("old")), "one\r\ntwo\r\n");
    EXPECT_EQ(read_bytes(dir.file("locked")), "kept");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
}

}  // namespace
}  // namespace pelora
