#pragma once
// The groups a test of the per-user folder hands that folder to: one that
// is not the user's (any group for root, else one of the user's other
// groups; none for a user in no other group), and whether the user's
// primary group is private to the user (named as the user, no other
// member, the primary group of no other account). Worked out here from the
// account databases on their own, not by the program's check.
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace TestKit {

inline gid_t PrimaereGruppe() {
  const passwd* b = ::getpwuid(::geteuid());
  return b ? b->pw_gid : ::getegid();
}

inline std::optional<gid_t> FremdeGruppe() {
  if (::geteuid() == 0) return gid_t{65534};
  const gid_t primaer = PrimaereGruppe();
  std::vector<gid_t> gruppen(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int n = ::getgroups(static_cast<int>(gruppen.size()), gruppen.data());
  for (int i = 0; i < n; ++i)
    if (gruppen[static_cast<std::size_t>(i)] != primaer) return gruppen[static_cast<std::size_t>(i)];
  return std::nullopt;
}

inline bool PrimaereGruppeIstPrivat() {
  const passwd* b = ::getpwuid(::geteuid());
  if (!b) return false;
  const std::string name = b->pw_name;
  const gid_t primaer = b->pw_gid;
  const group* g = ::getgrgid(primaer);
  bool privat = g && name == g->gr_name;
  for (char** m = g ? g->gr_mem : nullptr; privat && m && *m; ++m) privat = name == *m;
  ::setpwent();
  while (const passwd* p = ::getpwent())
    if (p->pw_gid == primaer && p->pw_uid != ::geteuid()) privat = false;
  ::endpwent();
  return privat;
}

}  // namespace TestKit
