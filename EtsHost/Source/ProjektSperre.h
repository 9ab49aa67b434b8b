#pragma once
// One session per project at a time, as ETS opens a project for one user:
// an etshost that works on a project (a plug-in session, the demo, or a
// command that writes) holds it with an exclusive lock (flock) on the
// project file itself, and another etshost that wants the project meanwhile
// is refused at once with the holder's name. The lock is on the file, not
// on a name of it: every name that reaches the file (a hard link, a
// symbolic link, a bind mount, a relative path) meets the same lock. It
// needs only read access to the file and writes nothing anywhere, so it
// never keeps out a user who may write the project because another user
// held it before. It goes with the holder's process, also when that process
// is killed; nothing is left to clean up.
//
// SQLite's own locks on the file (POSIX byte-range locks) are independent of
// flock, so SQLite and every reader of the project go on as before. But
// closing any descriptor of a file drops all POSIX locks this process holds
// on it: a TProjektSperre is taken before the project's database is opened
// and ends after it is closed.
//
// The holder says who it is in the name of a socket of its own, bound in
// the abstract namespace (no file, gone with the process, readable for every
// user in /proc/net/unix): "process PID, WHAT", keyed by the file's device
// and inode.
#include "ProjektDb.h"

#include <filesystem>
#include <string>

namespace EtsHost {

class TProjektSperre {
 public:
  // Takes the project file `projekt` for this process. Throws EProjekt,
  // naming the holder, when another process holds it, and when the file
  // cannot be opened for reading (a missing one: "no such project file").
  explicit TProjektSperre(const std::filesystem::path& projekt);
  ~TProjektSperre();
  TProjektSperre(const TProjektSperre&) = delete;
  TProjektSperre& operator=(const TProjektSperre&) = delete;

  // Says what this process works on ("device 1", "command link") to
  // another etshost that is refused meanwhile.
  void Nennen(const std::string& was);

 private:
  int Fd_ = -1;
  int Name_ = -1;  // the socket that names the holder
  std::string Schluessel_;
};

}  // namespace EtsHost
