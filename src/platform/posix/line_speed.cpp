/*
 * Changes a tty's speed by reading its termios2 settings, altering the speed alone and writing
 * them back.
 */
#include "platform/posix/line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace pelora {

bool set_any_speed(int fd, int baud) {
    if (baud <= 0) return false;
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    // The input speed has its own code, IBSHIFT bits up; BOTHER in each makes c_ispeed and
    // c_ospeed count.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    return ioctl(fd, TCSETS2, &t) == 0;
}

int current_speed(int fd) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return 0;
    return static_cast<int>(t.c_ospeed);
}

}  // namespace pelora
