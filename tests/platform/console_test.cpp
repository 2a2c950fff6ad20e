/*
 * Checks the POSIX console's line ends and its polling for keys. Output goes to a temporary file
 * that is read back, while keys come from a pipe, from /dev/null or from a pseudo-terminal. The
 * inputs differ in what "no key" means: a pipe still open but empty, an input at its end, and a
 * terminal whose mode the console changes while it lives.
 */
#include "platform/posix/console.h"

#include <functional>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pty_pair.h"

namespace pelora {
namespace {

std::string written_by(const std::function<void(Console&)>& use) {
    std::FILE* out = std::tmpfile();
    {
        int devnull = ::open("/dev/null", O_RDONLY);
        PosixConsole console(devnull, out);
        use(console);
        ::close(devnull);
    }
    std::rewind(out);
    std::string text;
    int c;
    while ((c = std::fgetc(out)) != EOF) text.push_back(static_cast<char>(c));
    std::fclose(out);
    return text;
}

TEST(Console, LinesEndWithCrLf) {
    EXPECT_EQ(written_by([](Console& c) {
                  c.write_line("*** KORAVIN V1.0d ***");
                  c.write_line("Com: 3 ");
                  c.write_line("");
              }),
              "*** KORAVIN V1.0d ***\r\nCom: 3 \r\n\r\n");
}

class PipeConsole : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds), 0); }
    void TearDown() override {
        ::close(fds[0]);
        // A test that closed the writing end itself leaves -1 here.
        if (fds[1] >= 0) ::close(fds[1]);
    }
    void type(const std::string& keys) {
        ASSERT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    int fds[2] = {-1, -1};
};

TEST_F(PipeConsole, TakesOneKeyAndDropsTheRest) {
    PosixConsole console(fds[0], stdout);
    // The writer is open and the pipe empty, so a read that blocks would hang here.
    EXPECT_EQ(console.poll_key(), -1);
    type("qxyz");
    EXPECT_EQ(console.poll_key(), 'q');
    // The first poll returned 'q' and drained "xyz" with it.
    EXPECT_EQ(console.poll_key(), -1);
    type("Q");
    EXPECT_EQ(console.poll_key(), 'Q');
    type("\x1b[A");  // an arrow key's escape sequence counts once
    EXPECT_EQ(console.poll_key(), 0x1b);
    EXPECT_EQ(console.poll_key(), -1);
}

TEST_F(PipeConsole, EndOfInputIsNoKey) {
    PosixConsole console(fds[0], stdout);
    ::close(fds[1]);
    // Keeps TearDown from closing the same descriptor number a second time.
    fds[1] = -1;
    EXPECT_EQ(console.poll_key(), -1);
    // End of input lasts, so a second poll must also come back without a key.
    EXPECT_EQ(console.poll_key(), -1);
}

TEST(Console, NullInputIsNoKey) {
    int devnull = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(devnull, 0);
    {
        PosixConsole console(devnull, stdout);
        EXPECT_EQ(console.poll_key(), -1);
    }
    ::close(devnull);
}

TEST(Console, ATerminalGivesSingleKeysWithoutEchoAndIsRestored) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int terminal = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios cooked{};
    ASSERT_EQ(tcgetattr(terminal, &cooked), 0);
    // Both flags are set first, so finding them clear below proves that the console cleared them.
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &cooked), 0);
    {
        PosixConsole console(terminal, stdout);
        termios t{};
        ASSERT_EQ(tcgetattr(terminal, &t), 0);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        // A key without Enter: a line-buffered terminal would hold it back.
        ASSERT_TRUE(pty.send("q"));
        int key = -1;
        // The key takes time to cross the terminal, and a poll consumes it, so the lambda stores
        // it as it tests for it.
        EXPECT_TRUE(test::eventually([&] { return (key = console.poll_key()) != -1; }));
        EXPECT_EQ(key, 'q');
        EXPECT_EQ(pty.receive(1, std::chrono::milliseconds(50)), "");  // no echo
    }
    // The console's scope has ended, so its destructor must have put both flags back by now.
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), ICANON | ECHO);
    ::close(terminal);
}

}  // namespace
}  // namespace pelora
