// The temporary file is made with mkstemp (O_CREAT | O_EXCL): it is always a
// new file of this process, whatever exists under other names in the folder.
#include "DateiErsetzen.h"

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool DateiErsetzen(const std::string& datei, const std::string& inhalt) {
  namespace fs = std::filesystem;
  const fs::path ziel(datei);
  if (ziel.filename().empty()) return false;
  const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
  std::string vorlage = (ordner / ("." + ziel.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(vorlage.data());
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
  // A regular file keeps its mode; otherwise the mode of a new file.
  struct stat alt {};
  mode_t modus;
  if (::lstat(datei.c_str(), &alt) == 0 && S_ISREG(alt.st_mode)) {
    modus = alt.st_mode & 07777;
  } else {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    modus = 0666 & ~maske;
  }
  if (ok) ok = ::fchmod(fd, modus) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(vorlage.c_str(), datei.c_str()) == 0;
  if (!ok) ::unlink(vorlage.c_str());
  return ok;
}
