// The temporary file is created with O_CREAT | O_EXCL under a random name: it
// is always a new file of this process, whatever exists under other names in
// the folder. It is created with the mode of a new file (0666 less the
// process's umask, applied by the system), so the umask is never changed to
// learn it: another thread creating a file meanwhile keeps its protection.
// After the rename the folder is flushed too, so the new name survives a
// crash of the machine.
#include "DateiErsetzen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new temporary file beside the target; -1 when none can be made.
int NeueTemporaereDatei(const std::filesystem::path& ordner, const std::string& name, std::string& pfad) {
  static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 zufall{std::random_device{}()};
  for (int versuch = 0; versuch < 100; ++versuch) {
    std::string endung(6, 'x');
    for (char& c : endung) c = zeichen[zufall() % (sizeof(zeichen) - 1)];
    pfad = (ordner / ("." + name + "." + endung)).string();
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(vorlage.c_str(), datei.c_str()) == 0;
  if (!ok) {
    ::unlink(vorlage.c_str());
    return false;
  }
  return !dauerhaft || OrdnerSichern(ordner);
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
  return std::string();
}
