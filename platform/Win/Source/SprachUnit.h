#pragma once
// Language tables: a module's user-interface texts by numeric id.
//
// Each module keeps its texts as a table of {id, text} compiled into its own
// source (it stands for the module's string resources). The module's
// language unit loads the table into texts of its own when the module
// starts and releases them when it ends; the rest of the module reads the
// loaded texts by id and never reads the table itself. An id without an
// entry has no text: looking it up answers the empty string.
//
// Use counter, as units of the original class library count their users: it
// starts at 0; Initialize decrements it and loads when it was 0; Finalize
// increments it and releases when it returns to 0. So the texts are loaded
// once however many starts there are, and released with the last end.
//
// Making a module's unit (for example the light-scene library's
// "Sprmavuszfktk472" with ids 16000 to 16028):
//
//   // Sprmavuszfktk472.cpp, inside the module's namespace
//   namespace {
//   constexpr TSprachText kTexte[] = {
//       {16000, "Ausgang %d"},
//       {16005, "Jalousieposition"},
//   };
//   TSprachUnit gUnit(kTexte);
//   // A library loads its texts when it is loaded and releases them when it
//   // is unloaded; this line must follow gUnit in the same source file.
//   TSprachUnitUse gUse(gUnit);
//   }  // namespace
//   namespace Sprmavuszfktk472 {
//   void Initialize() { gUnit.Initialize(); }
//   void Finalize() { gUnit.Finalize(); }
//   const std::string& Text(int id) { return gUnit.Text(id); }
//   }
//
// The program instead calls its units' Initialize at start, before its main
// window is created, and Finalize at its end. Texts are UTF-8; ids are
// unique within a table; the table's order does not matter.
#include <K47Export.h>

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct TSprachText {
  int Id;
  const char* Text;
};

class K47_EXPORT TSprachUnit {
 public:
  explicit TSprachUnit(std::span<const TSprachText> table) : fTabelle(table) {}
  TSprachUnit(const TSprachUnit&) = delete;
  TSprachUnit& operator=(const TSprachUnit&) = delete;

  void Initialize();
  void Finalize();
  bool Loaded() const { return fLoaded; }
  // The loaded text of `id`; empty when the id has no text or the unit is
  // not loaded.
  const std::string& Text(int id) const;

 private:
  std::span<const TSprachText> fTabelle;
  int fZaehler = 0;
  bool fLoaded = false;
  std::vector<std::pair<int, std::string>> fTexte;  // sorted by id
};

// Holds one use of a unit for its own lifetime.
class K47_EXPORT TSprachUnitUse {
 public:
  explicit TSprachUnitUse(TSprachUnit& unit) : fUnit(unit) { fUnit.Initialize(); }
  ~TSprachUnitUse() { fUnit.Finalize(); }
  TSprachUnitUse(const TSprachUnitUse&) = delete;
  TSprachUnitUse& operator=(const TSprachUnitUse&) = delete;

 private:
  TSprachUnit& fUnit;
};
