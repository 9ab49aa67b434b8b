/*
 * Turns one ETS object record, copied at construction, into its four table bytes. Auswerten
 * derives the number, type code and flags into members, while FlagByte reads the flags straight
 * from the record. So of the bytes written by Erstellen, only the type code depends on a prior
 * Auswerten.
 */
#include "Objektdescriptor.h"

#include <Assembler.h>
#include <K472Felder.h>
#include <LogFkt.h>

#include "Funktionen.h"

namespace K472Compiler {

using namespace K472Felder;

TObjektDescriptor::TObjektDescriptor(TCompiler* compiler, TAsmBlock* block, const TDatenStruktur& ds)
    : Compiler(compiler), Block(block), Ds(ds) {
  LOG_FKT("TObjektDescriptor::TObjektDescriptor");
}

void TObjektDescriptor::Auswerten() {
  LOG_FKT("TObjektDescriptor::Auswerten");
  wObjektNummer = static_cast<std::uint16_t>(Ds.*ObjektEts::ObjektNummer);
  bPrioritaet = 3;
  fKommunikation = Ds.*ObjektEts::Kommunikation;
  fLesen = Ds.*ObjektEts::Lesen;
  fSchreiben = Ds.*ObjektEts::Schreiben;
  fUebertragen = Ds.*ObjektEts::Uebertragen;
  fBool8 = Ds.*ObjektEts::Flag6;
  fAktualisieren = Ds.*ObjektEts::Aktualisieren;
  // The type code is the record's low byte minus one: type 1 gives 0, and type 0 wraps to 0xFF.
  bTyp = static_cast<std::uint8_t>((Ds.*ObjektEts::ObjektTyp & 0xFF) - 1);
  // Only the low 16 bits of the sub-group id decide this flag.
  fParam15 = (Ds.*ObjektEts::SubGroupId & 0xFFFF) != 0;
}

std::uint8_t TObjektDescriptor::FlagByte() const {
  LOG_FKT("TObjektDescriptor::FlagByte");
  std::uint8_t flags = 0;
  // Example: with communication, read and transmit set and the rest clear, the byte is 0x03 | 0x04
  // | 0x08 | 0x40 = 0x4F. Bit 5 is never set.
  TFunktionen::SetBits(flags, 2, 0, 3);
  TFunktionen::SetBits(flags, 1, 2, Ds.*ObjektEts::Kommunikation ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 3, Ds.*ObjektEts::Lesen ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 4, Ds.*ObjektEts::Schreiben ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 6, Ds.*ObjektEts::Uebertragen ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 7, Ds.*ObjektEts::Aktualisieren ? 1 : 0);
  return flags;
}

void TObjektDescriptor::Erstellen(std::uint8_t d0, std::uint8_t d1) {
  LOG_FKT("TObjektDescriptor::Erstellen");
  // The order on the bus side is the two defaults, then the flag byte, then the type code.
  Block->AddData(d0);
  Block->AddData(d1);
  Block->AddData(FlagByte());
  Block->AddData(bTyp);
}

}  // namespace K472Compiler
