/*
 * Reads a descriptor's output speed with TCGETS2, mapping an ioctl failure to 0.
 */
#include "line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace radiosim {

int line_speed(int fd) {
  termios2 t{};
  if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
  return static_cast<int>(t.c_ospeed);
}

}  // namespace radiosim
