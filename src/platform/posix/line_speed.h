// Line speeds outside the termios table of standard rates (14400, 250000,
// a radio's odd menu setting), through Linux's termios2 and BOTHER. Kept
// apart because <asm/termbits.h> and <termios.h> cannot meet in one file.
#pragma once

namespace pelora {

// Sets the input and output speed of the tty to exactly `baud`, leaving
// every other setting; false when the driver refuses it.
bool set_any_speed(int fd, int baud);
// The tty's output speed in baud as the driver holds it; 0 when unknown.
int current_speed(int fd);

}  // namespace pelora
