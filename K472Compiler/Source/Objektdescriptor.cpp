#include "Objektdescriptor.h"

#include <Assembler.h>
#include <LogFkt.h>

#include "Funktionen.h"

namespace K472Compiler {

TObjektDescriptor::TObjektDescriptor(TCompiler* compiler, TAsmBlock* block, const TDatenStruktur& ds)
    : Compiler(compiler), Block(block), Ds(ds) {
  LOG_FKT("TObjektDescriptor::TObjektDescriptor");
}

void TObjektDescriptor::Auswerten() {
  LOG_FKT("TObjektDescriptor::Auswerten");
  wObjektNummer = static_cast<std::uint16_t>(Ds.Param4);
  bPrioritaet = 3;
  fKommunikation = Ds.Bool4;
  fLesen = Ds.Bool5;
  fSchreiben = Ds.Bool7;
  fUebertragen = Ds.Bool6;
  fBool8 = Ds.Bool8;
  fAktualisieren = Ds.Bool3;
  bTyp = static_cast<std::uint8_t>((Ds.Param8 & 0xFF) - 1);
  fParam15 = (Ds.Param15 & 0xFFFF) != 0;
}

std::uint8_t TObjektDescriptor::FlagByte() const {
  LOG_FKT("TObjektDescriptor::FlagByte");
  std::uint8_t flags = 0;
  TFunktionen::SetBits(flags, 2, 0, 3);
  TFunktionen::SetBits(flags, 1, 2, Ds.Bool4 ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 3, Ds.Bool5 ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 4, Ds.Bool7 ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 6, Ds.Bool6 ? 1 : 0);
  TFunktionen::SetBits(flags, 1, 7, Ds.Bool3 ? 1 : 0);
  return flags;
}

void TObjektDescriptor::Erstellen(std::uint8_t d0, std::uint8_t d1) {
  LOG_FKT("TObjektDescriptor::Erstellen");
  Block->AddData(d0);
  Block->AddData(d1);
  Block->AddData(FlagByte());
  Block->AddData(bTyp);
}

}  // namespace K472Compiler
