// The floor of what polling a radio costs: every 50 ms read what the radio
// answered and ask again, "FA;" and "SM0;" in turn, as the panel's polling
// cycle does; no window, no drawing, no speech, one thread.
//   floor PORT
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: floor PORT\n");
        return 2;
    }
    int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD | CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetspeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);

    const char* queries[] = {"FA;", "SM0;"};
    const int lengths[] = {3, 4};
    char answer[256];
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned tick = 0;; ++tick) {
        ssize_t got = read(fd, answer, sizeof answer);  // nothing waiting is normal
        (void)got;
        if (write(fd, queries[tick % 2], static_cast<size_t>(lengths[tick % 2])) < 0) return 1;
        next.tv_nsec += 50000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
