// The temporary file is created with O_CREAT | O_EXCL under a random name: it
// is always a new file of this process, whatever exists under other names in
// the folder. It is created with the mode of a new file (0666 less the
// process's umask, applied by the system), so the umask is never changed to
// learn it: another thread creating a file meanwhile keeps its protection.
// After the rename the folder is flushed too, so the new name survives a
// crash of the machine.
//
// A writer holds an exclusive lock (flock) on its temporary file from its
// creation until after the rename. A writer that was killed on the way
// leaves its temporary file behind, unlocked: the next replace of the same
// file removes such leftovers, and only those whose lock it can take, so a
// temporary file of a writer still at work is never taken from it.
#include "DateiErsetzen.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char TempZeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TempEndung = 6;

// True when `pfad` still names the file open as `fd`.
bool NochDort(int fd, const std::string& pfad) {
  struct stat offen {}, dort {};
  return ::fstat(fd, &offen) == 0 && ::lstat(pfad.c_str(), &dort) == 0 && offen.st_dev == dort.st_dev &&
         offen.st_ino == dort.st_ino;
}

// A new temporary file beside the target, locked; -1 when none can be made.
int NeueTemporaereDatei(const std::filesystem::path& ordner, const std::string& name, std::string& pfad) {
  thread_local std::mt19937_64 zufall{std::random_device{}()};
  for (int versuch = 0; versuch < 100; ++versuch) {
    std::string endung(TempEndung, 'x');
    for (char& c : endung) c = TempZeichen[zufall() % (sizeof(TempZeichen) - 1)];
    pfad = (ordner / ("." + name + "." + endung)).string();
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fd;
    }
    // Between the creation and the lock another replace may have taken the
    // new file for a leftover and removed it: then a new one is made. Where
    // the file system has no locks, no replace can take the lock to remove
    // a file either, so the file is used unlocked.
    if (::flock(fd, LOCK_EX) != 0 || NochDort(fd, pfad)) return fd;
    ::close(fd);
  }
  return -1;
}

// The name of the file whose temporary file `eintrag` is: "." name "." and
// six letters or digits; empty when `eintrag` is no such name.
std::string ZielDerTemporaerenDatei(const std::string& eintrag) {
  if (eintrag.size() < 2 + 1 + TempEndung || eintrag.front() != '.' || eintrag[eintrag.size() - TempEndung - 1] != '.')
    return std::string();
  for (std::size_t i = eintrag.size() - TempEndung; i < eintrag.size(); ++i)
    if (!std::strchr(TempZeichen, eintrag[i]) || eintrag[i] == '\0') return std::string();
  return eintrag.substr(1, eintrag.size() - TempEndung - 2);
}

// Flushes the folder's entries; a file system that cannot flush a folder
// (EINVAL) has nothing to flush.
bool OrdnerSichern(const std::filesystem::path& ordner) {
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// True when `gid` is this user's private group: the user's primary group,
// named as the user, listing no member but the user, and the primary group
// of no other account. Its members are then the user alone, so a folder
// that only this group may write into is still written by the user alone.
bool EigeneGruppe(gid_t gid) {
  const uid_t uid = ::geteuid();
  long laenge = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> puffer(static_cast<std::size_t>(laenge > 0 ? laenge : 16384));
  passwd benutzer {}, *b = nullptr;
  int r = 0;
  while ((r = ::getpwuid_r(uid, &benutzer, puffer.data(), puffer.size(), &b)) == ERANGE && puffer.size() < (1u << 22))
    puffer.resize(puffer.size() * 2);
  if (r != 0 || !b || b->pw_gid != gid) return false;
  const std::string name = b->pw_name;
  laenge = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  std::vector<char> gpuffer(static_cast<std::size_t>(laenge > 0 ? laenge : 16384));
  group gruppe {}, *g = nullptr;
  while ((r = ::getgrgid_r(gid, &gruppe, gpuffer.data(), gpuffer.size(), &g)) == ERANGE && gpuffer.size() < (1u << 22))
    gpuffer.resize(gpuffer.size() * 2);
  if (r != 0 || !g || name != g->gr_name) return false;
  for (char** m = g->gr_mem; m && *m; ++m)
    if (name != *m) return false;
  // No other account has the group as its primary group.
  bool allein = true;
  ::setpwent();
  while (const passwd* p = ::getpwent())
    if (p->pw_gid == gid && p->pw_uid != uid) allein = false;
  ::endpwent();
  return allein;
}

}  // namespace

bool DateiErsetzen(const std::string& datei, const std::string& inhalt, bool dauerhaft) {
  namespace fs = std::filesystem;
  const fs::path ziel(datei);
  if (ziel.filename().empty()) return false;
  const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
  std::string vorlage;
  const int fd = NeueTemporaereDatei(ordner, ziel.filename().string(), vorlage);
  if (fd < 0) return false;

  bool ok = true;
  const char* p = inhalt.data();
  std::size_t rest = inhalt.size();
  while (ok && rest > 0) {
    const ssize_t n = ::write(fd, p, rest);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    rest -= static_cast<std::size_t>(n);
  }
  // A regular file keeps its mode; otherwise the new file's own mode stays.
  struct stat alt {};
  if (ok && ::lstat(datei.c_str(), &alt) == 0 && S_ISREG(alt.st_mode)) ok = ::fchmod(fd, alt.st_mode & 07777) == 0;
  if (ok && dauerhaft) ok = ::fsync(fd) == 0;
  // The lock is held through a second descriptor until after the rename;
  // closing the first still reports a late write error.
  const int halter = ::dup(fd);
  if (halter < 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(vorlage.c_str(), datei.c_str()) == 0;
  if (!ok) ::unlink(vorlage.c_str());
  if (halter >= 0) ::close(halter);
  if (!ok) return false;
  const std::string name = ziel.filename().string();
  TemporaereResteEntfernen(ordner.string(), [&name](const std::string& n) { return n == name; });
  return !dauerhaft || OrdnerSichern(ordner);
}

// Only regular files of this user, never through a link, and only those no
// writer holds locked.
void TemporaereResteEntfernen(const std::string& ordner, const std::function<bool(const std::string&)>& gehoert) {
  const int ordnerFd = ::open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ordnerFd < 0) return;
  DIR* d = ::fdopendir(ordnerFd);
  if (!d) {
    ::close(ordnerFd);
    return;
  }
  std::vector<std::string> kandidaten;
  while (const dirent* e = ::readdir(d)) {
    const std::string ziel = ZielDerTemporaerenDatei(e->d_name);
    if (!ziel.empty() && gehoert(ziel)) kandidaten.emplace_back(e->d_name);
  }
  for (const std::string& k : kandidaten) {
    // O_NOFOLLOW: a link is not opened; O_NONBLOCK: a FIFO does not hang.
    const int fd = ::openat(ordnerFd, k.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, dort {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(ordnerFd, k.c_str(), &dort, AT_SYMLINK_NOFOLLOW) == 0 &&
        dort.st_dev == st.st_dev && dort.st_ino == st.st_ino)
      ::unlinkat(ordnerFd, k.c_str(), 0);
    ::close(fd);
  }
  ::closedir(d);
}

std::FILE* DateiOhneLinkOeffnen(const std::string& datei, bool leeren, int& fehler) {
  fehler = 0;
  // O_NONBLOCK: a FIFO planted under the name must not hang the open.
  const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (leeren ? 0 : O_APPEND),
                        0666);
  if (fd < 0) {
    fehler = errno;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (leeren && ::ftruncate(fd, 0) != 0) {
    fehler = errno;
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, leeren ? "wb" : "ab");
  if (!f) {
    fehler = errno;
    ::close(fd);
  }
  return f;
}

std::string EigenenOrdnerBereiten(const std::string& ordner) {
  namespace fs = std::filesystem;
  const fs::path pfad(ordner);
  std::error_code ec;
  if (!fs::exists(pfad, ec)) {
    if (pfad.has_parent_path()) fs::create_directories(pfad.parent_path(), ec);
    if (::mkdir(pfad.c_str(), 0700) != 0 && errno != EEXIST)
      return "cannot make the folder " + ordner + ": " + std::strerror(errno);
  }
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return "cannot reach the folder " + ordner + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return ordner + " is not a folder";
  if (st.st_uid != ::geteuid())
    return "the folder " + ordner + " belongs to another user (user id " + std::to_string(st.st_uid) +
           "); the program does not write there";
  if (st.st_mode & S_IWOTH)
    return "the folder " + ordner + " can be written by other users; the program does not write there (chmod o-w " +
           ordner + ")";
  if ((st.st_mode & S_IWGRP) && !EigeneGruppe(st.st_gid))
    return "the folder " + ordner + " can be written by the members of its group (group id " +
           std::to_string(st.st_gid) + "); the program does not write there (chmod g-w " + ordner + ")";
  return std::string();
}
