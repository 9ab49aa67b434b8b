// The two memory images of the device: windows, blocks and padding.
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

// Each BCU window holds a name, a class number, and first and last addresses, both inclusive; for
// example, BcuProjektId at 0x1BB-0x1BE spans 4 bytes. Windows may overlap: the alarm windows lie
// inside BcuFirmware.
const std::array<TAsmFenster, 12> BcuLayout = {{
    {"BcuData1", 1, 0x105, 0x107},
    {"BcuGrpAddrTabelle", 2, 0x116, 0x1B2},
    {"BcuVerbindungsTabelle", 3, 0x1B3, 0x1B5},
    {"BcuObjectTabelle", 4, 0x1B6, 0x1BA},
    {"BcuProjektId", 5, 0x1BB, 0x1BE},
    {"BcuFirmware", 6, 0x1BF, 0x1FE},
    {"BcuAlarmGrpAdrHB", 7, 0x1C0, 0x1C0},
    {"BcuAlarmGrpAdrLB", 8, 0x1C7, 0x1C7},
    {"BcuAlarmJump", 9, 0x1EF, 0x1EF},
    {"BcuAlarmWert", 10, 0x1F7, 0x1F7},
    {"BcuAlarmAssociationTableItem", 11, 0x1B4, 0x1B4},
    {"BcuAlarmAddressTableLength", 12, 0x1CE, 0x1CE},
}};

// A window's length is dwEnd - dwStart + 1. For example, UserParameterSzenen spans 0x3DE-0x426,
// which is 73 bytes, and each control function spans 8 bytes. The addresses 0x004-0x005,
// 0x197-0x198 and 0x32A-0x32B belong to no window.
const std::array<TAsmFenster, 12> UserEepromLayout = {{
    {"UserProjektId", 14, 0x000, 0x003},
    {"UserObjektTabelle", 15, 0x006, 0x196},
    {"UserVerbindungsTabelle", 16, 0x199, 0x329},
    {"UserGrpAddrTabelleSize", 17, 0x32C, 0x32C},
    {"UserGrpAddrTabelle", 18, 0x32D, 0x32E},
    {"UserParameterAllgemein", 19, 0x32F, 0x33B},
    {"UserParameterFunktionen", 20, 0x33C, 0x38F},
    {"UserParameterRegler", 21, 0x390, 0x3DD},
    {"UserParameterSzenen", 22, 0x3DE, 0x426},
    {"UserParameterHeizungsuhr", 23, 0x427, 0x47B},
    {"UserParameterSteuerFunktion_1", 24, 0x47C, 0x483},
    {"UserParameterSteuerFunktion_2", 25, 0x484, 0x48B},
}};

namespace {

using KlasseFeld = TAsmKlasse* TCompiler::*;
using BlockFeld = TAsmBlock* TCompiler::*;

// These member-pointer tables must keep the order of their layout arrays, because Aufbauen and
// CompilerdatenAuffuellen pair them by index. Reordering one table alone would attach blocks to
// the wrong windows.
constexpr std::array<KlasseFeld, 12> kBcuKlassen = {
    &TCompiler::BcuData1Klasse,         &TCompiler::BcuGrpAddrTabelleKlasse,
    &TCompiler::BcuVerbindungsTabelleKlasse, &TCompiler::BcuObjectTabelleKlasse,
    &TCompiler::BcuProjektIdKlasse,     &TCompiler::BcuFirmwareKlasse,
    &TCompiler::BcuAlarmGrpAdrHBKlasse, &TCompiler::BcuAlarmGrpAdrLBKlasse,
    &TCompiler::BcuAlarmJumpKlasse,     &TCompiler::BcuAlarmWertKlasse,
    &TCompiler::BcuAlarmAssociationTableItemKlasse, &TCompiler::BcuAlarmAddressTableLengthKlasse,
};
constexpr std::array<BlockFeld, 12> kBcuBloecke = {
    &TCompiler::BcuData1,         &TCompiler::BcuGrpAddrTabelle, &TCompiler::BcuVerbindungsTabelle,
    &TCompiler::BcuObjectTabelle, &TCompiler::BcuProjektId,      &TCompiler::BcuFirmware,
    &TCompiler::BcuAlarmGrpAdrHB, &TCompiler::BcuAlarmGrpAdrLB,  &TCompiler::BcuAlarmJump,
    &TCompiler::BcuAlarmWert,     &TCompiler::BcuAlarmAssociationTableItem,
    &TCompiler::BcuAlarmAddressTableLength,
};
constexpr std::array<KlasseFeld, 12> kUserKlassen = {
    &TCompiler::UserProjektIdKlasse,           &TCompiler::UserObjektTabelleKlasse,
    &TCompiler::UserVerbindungsTabelleKlasse,  &TCompiler::UserGrpAddrTabelleSizeKlasse,
    &TCompiler::UserGrpAddrTabelleKlasse,      &TCompiler::UserParameterAllgemeinKlasse,
    &TCompiler::UserParameterFunktionenKlasse, &TCompiler::UserParameterReglerKlasse,
    &TCompiler::UserParameterSzenenKlasse,     &TCompiler::UserParameterHeizungsuhrKlasse,
    &TCompiler::UserParameterSteuerFunktion_1Klasse, &TCompiler::UserParameterSteuerFunktion_2Klasse,
};
constexpr std::array<BlockFeld, 12> kUserBloecke = {
    &TCompiler::UserProjektId,           &TCompiler::UserObjektTabelle,
    &TCompiler::UserVerbindungsTabelle,  &TCompiler::UserGrpAddrTabelleSize,
    &TCompiler::UserGrpAddrTabelle,      &TCompiler::UserParameterAllgemein,
    &TCompiler::UserParameterFunktionen, &TCompiler::UserParameterRegler,
    &TCompiler::UserParameterSzenen,     &TCompiler::UserParameterHeizungsuhr,
    &TCompiler::UserParameterSteuerFunktion_1, &TCompiler::UserParameterSteuerFunktion_2,
};

// Rebuilds one memory image. It frees the previous assembler, clears the compiler's class and
// block pointers, then creates one class per window and one block in each class.
void Aufbauen(TCompiler& c, TAssembler*& assembler, const char* name, const std::array<TAsmFenster, 12>& layout,
              const std::array<KlasseFeld, 12>& klassen, const std::array<BlockFeld, 12>& bloecke) {
  // Freeing the old assembler leaves its classes and blocks invalid, so the loop below clears
  // every pointer before new ones are set.
  delete assembler;
  assembler = nullptr;
  for (std::size_t i = 0; i < 12; ++i) {
    c.*klassen[i] = nullptr;
    c.*bloecke[i] = nullptr;
  }
  assembler = new TAssembler(name);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    c.*klassen[i] = assembler->NewKlasse(layout[i].Name, layout[i].Nummer, layout[i].dwStart, layout[i].dwEnd, akDaten);
  }
  // The classes are created first because each block is created inside the class at the same
  // index.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    c.*bloecke[i] = assembler->NewBlock(layout[i].Name, c.*klassen[i], true);
  }
}

}  // namespace

void TCompiler::InitAsmBcu() {
  LOG_FKT("TCompiler::InitAsmBcu");
  Aufbauen(*this, AsmBcu, "AsmBcu", BcuLayout, kBcuKlassen, kBcuBloecke);
  // The application number and the version are appended right after the block is created, so they
  // begin the window at 0x105.
  BcuData1->AddData(wAppNumber);
  BcuData1->AddData(bVersionNr);
}

void TCompiler::InitAsmUserEeprom() {
  LOG_FKT("TCompiler::InitAsmUserEeprom");
  // The user EEPROM image gets no initial data; its blocks are filled by the parameter generators
  // and padded later.
  Aufbauen(*this, AsmUserEeprom, "AsmUserEeprom", UserEepromLayout, kUserKlassen, kUserBloecke);
}

void TCompiler::BlockAuffuellen(TAsmBlock* block, std::uint32_t size, std::uint8_t fill) {
  LOG_FKT("TCompiler::BlockAuffuellen");
  // The loop appends fill bytes until the length reaches size. A block already at or above size is
  // left unchanged.
  if (block == nullptr) return;
  while (block->GetLength() < size) block->AddData(fill);
}

void TCompiler::CompilerdatenAuffuellen() {
  LOG_FKT("TCompiler::CompilerdatenAuffuellen");
  for (std::size_t i = 0; i < UserEepromLayout.size(); ++i) {
    // Each user block is padded with 0x00 to its window length; for example, UserParameterRegler
    // gets 0x3DD - 0x390 + 1 = 78 bytes. BCU blocks are not padded.
    BlockAuffuellen(this->*kUserBloecke[i], UserEepromLayout[i].dwEnd - UserEepromLayout[i].dwStart + 1, 0x00);
  }
}

}  // namespace K472Compiler
