// The line speed a client set on the pty, read through Linux's termios2 so
// that speeds outside the standard table (14400, 250000) read as they are.
// Kept apart because <asm/termbits.h> and <termios.h> cannot meet.
#pragma once

namespace radiosim {

// The output speed in baud of the tty behind fd; 0 when unknown.
int line_speed(int fd);

}  // namespace radiosim
