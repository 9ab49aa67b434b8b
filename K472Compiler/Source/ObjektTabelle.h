#pragma once
// The communication object table of the application EEPROM: the object
// count, then four bytes per object: two default bytes of the device type
// from the ETS profile, the configuration flags and the type code of the
// project's ETS object record (0 0 without one).
#include <array>
#include <cstdint>
#include <vector>

class TAsmBlock;

namespace K472Compiler {

class TCompiler;
class TObjektDescriptor;

class TObjektTabelle {
 public:
  TObjektTabelle(TCompiler* compiler, TAsmBlock* block);
  ~TObjektTabelle();
  TObjektTabelle(const TObjektTabelle&) = delete;
  TObjektTabelle& operator=(const TObjektTabelle&) = delete;

  // The object count, the default bytes of every object from the profile
  // section "Compiler: Objekttabelle K472 (Typ-<type>)" (a missing or
  // malformed key is a failed check), and one descriptor per ETS object record.
  void Einlesen();
  // The first descriptor whose record carries the object number, or null.
  TObjektDescriptor* FindObjektDescriptor(std::uint16_t objektNummer) const;
  // Emits the table. More objects than the block holds (100) are a failed
  // check, before anything is written.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* UserObjektTabelle;
  std::int16_t nObjektAnzahl = 0;
  std::vector<TObjektDescriptor*> vDescriptoren;
  std::vector<std::array<std::uint8_t, 4>*> vDefaultDaten;

 private:
  void Leeren();
};

}  // namespace K472Compiler
