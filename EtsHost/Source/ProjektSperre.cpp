#include "ProjektSperre.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace EtsHost {
namespace {

// The part of a holder's socket name that names the file: its device and
// inode, whatever name it was reached by.
std::string Schluessel(const struct stat& st) {
  std::ostringstream s;
  s << "etshost-project " << std::hex << st.st_dev << std::dec << ":" << st.st_ino << " ";
  return s.str();
}

// Who holds the file of `schluessel`, as its holder named itself: "process
// PID, WHAT"; empty while no holder's name is there (the holder names
// itself right after it took the lock).
std::string Halter(const std::string& schluessel) {
  std::ifstream in("/proc/net/unix");
  const std::string gesucht = " @" + schluessel;
  std::string zeile;
  while (std::getline(in, zeile)) {
    const auto stelle = zeile.find(gesucht);
    if (stelle == std::string::npos) continue;
    std::string name = zeile.substr(stelle + gesucht.size());
    if (name.rfind("process ", 0) == 0) return name;
  }
  return {};
}

}  // namespace

TProjektSperre::TProjektSperre(const std::filesystem::path& projekt) {
  // The file itself, by whatever name; read access is all the lock needs.
  // Not inherited by the plug-in: the project is free once etshost ends,
  // also while a plug-in it left behind is still ending.
  Fd_ = ::open(projekt.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st{};
  if (Fd_ < 0 || ::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int fehler = errno;
    const bool datei = Fd_ >= 0;
    if (Fd_ >= 0) ::close(Fd_);
    Fd_ = -1;
    if (datei) throw EProjekt("not an etshost project file: " + projekt.string() + " (it is no regular file)");
    if (fehler == ENOENT) throw EProjekt("no such project file: " + projekt.string());
    throw EProjekt("cannot read the project file " + projekt.string() + ": " + std::strerror(fehler));
  }
  Schluessel_ = Schluessel(st);
  int r;
  while ((r = ::flock(Fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r == 0) {
    // SQLite keeps a database whole under one name only: its write-ahead
    // log lies beside the name it was opened by, so a write through one
    // name misses what another name's log still holds (left there by a
    // killed holder, say), and that log, played back later, overwrites it.
    // A project file with more than one name is written by no etshost.
    if (::fstat(Fd_, &st) == 0 && st.st_nlink > 1) {
      ::close(Fd_);
      Fd_ = -1;
      throw EProjekt("the project file " + projekt.string() + " has " + std::to_string(st.st_nlink) +
                     " names (hard links); a project is written under one name only, so nothing was done: "
                     "remove the other names of the file");
    }
    return;
  }
  const int fehler = errno;
  ::close(Fd_);
  Fd_ = -1;
  if (fehler != EWOULDBLOCK)
    throw EProjekt("cannot take the project " + projekt.string() + ": " + std::strerror(fehler));
  std::string halter;
  for (int i = 0; i < 20 && (halter = Halter(Schluessel_)).empty(); ++i) ::usleep(10000);
  throw EProjekt("the project " + projekt.string() + " is open in another session (" +
                 (halter.empty() ? std::string("another etshost") : halter) +
                 "); one session at a time works on a project, so nothing was done");
}

void TProjektSperre::Nennen(const std::string& was) {
  if (Fd_ < 0 || Name_ >= 0) return;
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // The name fills the path after its leading zero byte; a long list of
  // devices is cut at a comma.
  const std::size_t platz = sizeof adresse.sun_path - 1;
  std::string name = Schluessel_ + "process " + std::to_string(::getpid()) + ", " + was;
  if (name.size() > platz) {
    const std::string weiter = ", ...";
    auto komma = name.rfind(", ", platz - weiter.size());
    name = name.substr(0, komma) + weiter;
  }
  std::memcpy(adresse.sun_path + 1, name.data(), name.size());
  Name_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto laenge = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (Name_ >= 0 && ::bind(Name_, reinterpret_cast<const sockaddr*>(&adresse), laenge) != 0) {
    // Without its name the holder is "another etshost" to the refused.
    ::close(Name_);
    Name_ = -1;
  }
}

TProjektSperre::~TProjektSperre() {
  // The name goes first, so that it never names a process that no longer
  // holds the project.
  if (Name_ >= 0) ::close(Name_);
  if (Fd_ >= 0) ::close(Fd_);
}

}  // namespace EtsHost
