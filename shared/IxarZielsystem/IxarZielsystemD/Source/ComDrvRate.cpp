// The arbitrary-rate call of the Linux terminal driver. Its structures clash
// with those of <termios.h>, so this file includes only the kernel's.
#include "ComDrv.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace IxarZielsystemD::ComDrvIntern {

bool SetzeFreieRate(int fd, std::uint32_t baud) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = baud;
  t.c_ospeed = baud;
  if (::ioctl(fd, TCSETS2, &t) != 0) return false;
  struct termios2 pruef {};
  if (::ioctl(fd, TCGETS2, &pruef) != 0) return false;
  // A driver that cannot make the rate reports the one it made; more than 2 %
  // away from the request would corrupt every character.
  const std::uint32_t ist = pruef.c_ospeed;
  const std::uint32_t abweichung = ist > baud ? ist - baud : baud - ist;
  return abweichung * 50 <= baud;
}

}  // namespace IxarZielsystemD::ComDrvIntern
