#pragma once
// One communication object of the device as the project mirrors it from ETS
// (record type 806): its object number, type code, priority and flags.
#include <cstdint>

#include <DatenStruktur.h>

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TObjektDescriptor {
 public:
  TObjektDescriptor(TCompiler* compiler, TAsmBlock* block, const TDatenStruktur& ds);
  // Derives the members from the record copy.
  void Auswerten();
  // Appends the object's four table bytes: the two default bytes, the
  // configuration flag byte and the type code.
  void Erstellen(std::uint8_t d0, std::uint8_t d1);
  // Configuration byte: bits 0-1 priority 3, bit 2 communication (Bool4),
  // 3 read (Bool5), 4 write (Bool7), 6 transmit (Bool6), 7 update (Bool3).
  std::uint8_t FlagByte() const;

  TCompiler* Compiler;
  TAsmBlock* Block;
  TDatenStruktur Ds;
  std::uint16_t wObjektNummer = 0;
  std::uint8_t bTyp = 0;
  std::uint8_t bPrioritaet = 3;
  bool fKommunikation = true;
  bool fLesen = true;
  bool fSchreiben = true;
  bool fUebertragen = true;
  bool fBool8 = true;  // carried, never emitted
  bool fAktualisieren = false;
  bool fParam15 = false;  // linked to a group address
};

}  // namespace K472Compiler
