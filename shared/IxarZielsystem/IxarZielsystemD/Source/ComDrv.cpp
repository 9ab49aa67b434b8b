#include "ComDrv.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <WinTime.h>
#include <unistd.h>

namespace IxarZielsystemD {

namespace {

constexpr std::uint32_t kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,   14400, 19200,
                                        28800, 38400, 56000, 57600, 115200, 128000, 250000, 256000};

std::int64_t JetztMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until fd is ready for `events` or the deadline passes; a line that
// hung up or failed is not ready.
bool Warte(int fd, short events, std::int64_t frist) {
  for (;;) {
    const std::int64_t rest = frist - JetztMs();
    if (rest < 0) return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(rest));
    if (r > 0) return (p.revents & events) != 0;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

void Modem(int fd, unsigned long request, int bit) {
  // A line without modem control lines (a pseudo terminal) refuses this; that is of no concern.
  (void)::ioctl(fd, request, &bit);
}

}  // namespace

namespace ComDrvIntern {
unsigned StandardRate(std::uint32_t baud) {
  switch (baud) {
    case 110:
      return B110;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return 0;
  }
}
}  // namespace ComDrvIntern

TComDrv::TComDrv(std::uint16_t port, std::uint32_t baud) : wPort(port), dwBaudRate(baud) {}

// A derived driver has closed its own line by now; this closes the port of this class.
TComDrv::~TComDrv() { TComDrv::Close(); }

bool TComDrv::IsValidBaudRate(std::uint32_t baud) {
  for (std::uint32_t b : kBaudRates)
    if (b == baud) return true;
  return false;
}

std::string TComDrv::GeraetePfad(std::uint16_t port) {
  if (port == 0) return {};
  const std::string name = "K47_COM" + std::to_string(port);
  if (const char* pfad = std::getenv(name.c_str()); pfad && *pfad) return pfad;
  return "/dev/ttyS" + std::to_string(port - 1);
}

bool TComDrv::Open() {
  Close();
  if (wPort == 0) return false;

  sPortName = GeraetePfad(wPort);
  // Non-blocking, so that neither a missing carrier nor a busy line can hang
  // the open; reads and writes wait with poll within their time-outs.
  const int fd = ::open(sPortName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ErrorCode = ecOeffnen;
    return false;
  }
  // No sharing: a port that another connection holds counts as not opened.
  // The lock also holds against a privileged second opener, whom the
  // terminal's exclusive mode would let through.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    ErrorCode = ecOeffnen;
    return false;
  }
  hCom = fd;

  std::uint32_t baud = dwBaudRate;
  if (!IsValidBaudRate(baud)) {
    ErrorCode = ecZeitueberwachung;
    dwBaudRate = baud = 9600;
  }

  termios t{};
  if (::tcgetattr(hCom, &t) != 0) {
    Schliessen();
    ErrorCode = ecLeitung;
    return false;
  }
  ::cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const unsigned b = ComDrvIntern::StandardRate(baud);
  if (b != 0) {
    ::cfsetispeed(&t, b);
    ::cfsetospeed(&t, b);
  }
  bool gesetzt = ::tcsetattr(hCom, TCSANOW, &t) == 0;
  if (gesetzt && b == 0) gesetzt = ComDrvIntern::SetzeFreieRate(hCom, baud);
  if (gesetzt) {
    termios pruef{};
    gesetzt = ::tcgetattr(hCom, &pruef) == 0 && (pruef.c_cflag & CSIZE) == CS8 && (pruef.c_cflag & PARENB) == 0 &&
              (b == 0 || ::cfgetospeed(&pruef) == b);
  }
  if (!gesetzt) {
    Schliessen();
    ErrorCode = ecLeitung;
    return false;
  }
  ::ioctl(hCom, TIOCEXCL);

  Modem(hCom, TIOCMBIS, TIOCM_DTR);
  Modem(hCom, TIOCMBIS, TIOCM_RTS);
  bOpen = true;
  return true;
}

void TComDrv::Schliessen() {
  if (hCom < 0) return;
  ::ioctl(hCom, TIOCNXCL);
  ::close(hCom);
  hCom = -1;
}

void TComDrv::Close() {
  if (bOpen) {
    bOpen = false;
    ClearErrorIntern();
    Modem(hCom, TIOCMBIC, TIOCM_RTS);
    Modem(hCom, TIOCMBIC, TIOCM_DTR);
  }
  Schliessen();
  ErrorCode = ecKeinFehler;
}

void TComDrv::ClearErrorIntern() {
  int n = 0;
  cbInQue = (hCom >= 0 && ::ioctl(hCom, FIONREAD, &n) == 0 && n > 0) ? static_cast<std::uint32_t>(n) : 0;
}

void TComDrv::ClearError() {
  if (bOpen) ClearErrorIntern();
}

bool TComDrv::WriteString(const char* text) {
  if (!bOpen) return false;
  ClearError();
  const std::size_t n = text ? std::strlen(text) : 0;
  const std::int64_t frist =
      JetztMs() + WriteTotalTimeoutConstant + static_cast<std::int64_t>(n) * WriteTotalTimeoutMultiplier;
  std::size_t geschrieben = 0;
  while (geschrieben < n) {
    const ssize_t r = ::write(hCom, text + geschrieben, n - geschrieben);
    if (r > 0) {
      geschrieben += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno == EAGAIN && Warte(hCom, POLLOUT, frist)) continue;
    return false;
  }
  return true;
}

bool TComDrv::ReadByte(std::uint8_t* b) {
  if (!bOpen || !b) return false;
  ClearError();
  const std::int64_t frist = JetztMs() + ReadTotalTimeoutConstant + ReadTotalTimeoutMultiplier;
  for (;;) {
    const ssize_t r = ::read(hCom, b, 1);
    if (r == 1) return true;
    if (r < 0 && errno == EINTR) continue;
    // A raw line without a minimum count answers an empty read with 0, not EAGAIN.
    if ((r == 0 || (r < 0 && errno == EAGAIN)) && Warte(hCom, POLLIN, frist)) continue;
    return false;
  }
}

void TComDrv::WarteAufDaten(std::uint32_t ms) {
  if (!bOpen || hCom < 0) {
    Sleep(ms);
    return;
  }
  Warte(hCom, POLLIN, JetztMs() + ms);
}

std::uint32_t TComDrv::BytesAvailable() {
  if (!bOpen) return 0;
  ClearError();
  return cbInQue;
}

}  // namespace IxarZielsystemD
