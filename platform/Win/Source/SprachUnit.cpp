/*
 * Copies the unit's table into an id-sorted vector on the first Initialize, releases it on the
 * matching Finalize, and finds texts by binary search.
 */
#include "SprachUnit.h"

#include <algorithm>

void TSprachUnit::Initialize() {
  // Only the call that finds the counter at 0 loads; nested calls just count down.
  if (fZaehler-- != 0) return;
  fTexte.clear();
  fTexte.reserve(fTabelle.size());
  for (const TSprachText& entry : fTabelle) fTexte.emplace_back(entry.Id, entry.Text ? entry.Text : "");
  std::stable_sort(fTexte.begin(), fTexte.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  fLoaded = true;
}

void TSprachUnit::Finalize() {
  if (++fZaehler != 0) return;
  fTexte.clear();
  fTexte.shrink_to_fit();
  fLoaded = false;
}

const std::string& TSprachUnit::Text(int id) const {
  auto it = std::lower_bound(fTexte.begin(), fTexte.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  static const std::string kLeer;
  // A missing id or an unloaded unit gets a static empty string, so the returned reference stays
  // valid.
  if (it == fTexte.end() || it->first != id) return kLeer;
  return it->second;
}
