#include "ProjektSperre.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EtsHost {
namespace {

// Who holds the lock, from the holder's line "PID WHAT" in the lock file:
// "process PID, WHAT"; empty while the file holds no whole line of a
// process that lives (the holder writes it right after it took the lock).
std::string Halter(int fd) {
  char puffer[512];
  const ssize_t n = ::pread(fd, puffer, sizeof puffer, 0);
  if (n <= 0) return {};
  std::string zeile(puffer, static_cast<std::size_t>(n));
  const auto ende = zeile.find('\n');
  if (ende == std::string::npos) return {};
  zeile.resize(ende);
  const auto leer = zeile.find(' ');
  const std::string pid = zeile.substr(0, leer);
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) return {};
  const long nummer = std::stol(pid);
  if (nummer <= 0 || (::kill(static_cast<pid_t>(nummer), 0) != 0 && errno == ESRCH)) return {};
  return "process " + pid + (leer == std::string::npos ? std::string() : ", " + zeile.substr(leer + 1));
}

}  // namespace

std::filesystem::path TProjektSperre::Datei(const std::filesystem::path& projekt) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(projekt), ec);
  if (ec) p = std::filesystem::absolute(projekt);
  return p.string() + ".lock";
}

TProjektSperre::TProjektSperre(const std::filesystem::path& projekt, const std::string& was) {
  const std::filesystem::path datei = Datei(projekt);
  // Not inherited by the plug-in: the project is free once etshost ends,
  // also while a plug-in it left behind is still ending.
  Fd_ = ::open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  struct stat st{};
  if (Fd_ < 0 || ::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string grund = Fd_ < 0 ? std::strerror(errno) : "it is no regular file";
    if (Fd_ >= 0) ::close(Fd_);
    Fd_ = -1;
    throw EProjekt("cannot take the project " + projekt.string() + ": its lock file " + datei.string() + ": " +
                   grund);
  }
  int r;
  while ((r = ::flock(Fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    const int fehler = errno;
    std::string halter;
    if (fehler == EWOULDBLOCK)
      for (int i = 0; i < 20 && (halter = Halter(Fd_)).empty(); ++i) ::usleep(10000);
    ::close(Fd_);
    Fd_ = -1;
    if (fehler != EWOULDBLOCK)
      throw EProjekt("cannot take the project " + projekt.string() + ": its lock file " + datei.string() + ": " +
                     std::strerror(fehler));
    throw EProjekt("the project " + projekt.string() + " is open in another session (" +
                         (halter.empty() ? std::string("another etshost") : halter) +
                         "); one session at a time works on a project, so nothing was done");
  }
  const std::string zeile = std::to_string(::getpid()) + " " + was + "\n";
  if (::pwrite(Fd_, zeile.data(), zeile.size(), 0) == static_cast<ssize_t>(zeile.size()))
    (void)::ftruncate(Fd_, static_cast<off_t>(zeile.size()));
}

TProjektSperre::~TProjektSperre() {
  if (Fd_ < 0) return;
  // The line named this holder; the next one writes its own.
  (void)::ftruncate(Fd_, 0);
  ::close(Fd_);
}

}  // namespace EtsHost
