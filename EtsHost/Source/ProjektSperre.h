#pragma once
// One session per project at a time, as ETS opens a project for one user:
// an etshost that works on a project (a plug-in session, the demo, or a
// command that writes) holds it with an exclusive lock on a small file
// beside the project file, "<project file>.lock", which names the holder's
// process id and what it works on. Another etshost that wants the project
// meanwhile is refused at once with that name. The lock is the operating
// system's (flock): it goes with the holder's process, also when that
// process is killed, so there is nothing to clean up by hand; a lock file
// left behind holds nothing. The project's database is not touched, so
// SQLite's own locking (and every reader of the project) goes on as before,
// and holding the project costs the same for any project size.
#include "ProjektDb.h"

#include <filesystem>
#include <string>

namespace EtsHost {

class TProjektSperre {
 public:
  // Takes the project of the file `projekt` for this process; `was` says
  // what it works on ("device 1", "command link"), for the message another
  // etshost gives. Throws EProjekt, naming the holder, when another process
  // holds it, and when the lock file cannot be made.
  TProjektSperre(const std::filesystem::path& projekt, const std::string& was);
  ~TProjektSperre();
  TProjektSperre(const TProjektSperre&) = delete;
  TProjektSperre& operator=(const TProjektSperre&) = delete;

  // The lock file of the project file `projekt` (beside the file itself, a
  // link to it followed).
  static std::filesystem::path Datei(const std::filesystem::path& projekt);

 private:
  int Fd_ = -1;
};

}  // namespace EtsHost
