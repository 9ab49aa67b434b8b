#pragma once
// Runs a shell command for a test and collects what it printed (both
// streams) and its exit code; -1 when it did not end normally or could not
// be started.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace TestKit {

struct TLauf {
  int Rc = -1;
  std::string Text;
};

inline TLauf Lauf(const std::string& befehl) {
  TLauf e;
  FILE* p = ::popen((befehl + " 2>&1").c_str(), "r");
  if (!p) return e;
  std::array<char, 4096> puffer{};
  std::size_t n;
  while ((n = std::fread(puffer.data(), 1, puffer.size(), p)) > 0) e.Text.append(puffer.data(), n);
  const int status = ::pclose(p);
  e.Rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

}  // namespace TestKit
