/*
 * Builds the group address tables from the ETS data. Einlesen creates and reads the ETS group
 * address info and takes the new physical address. Erstellen then writes the count, the physical
 * address and the addresses into the BCU block, and the count with the first address into the user
 * blocks. GetDataForVerbindungsTabelle passes the links on. Einlesen must come first; without it
 * the other two fail or return 1.
 */
#include "GrpAddrTabelle.h"

#include <Assembler.h>
#include <EtsHilfen.h>
#include <LogFkt.h>

#include "Compiler.h"
#include "CompilerFehler.h"

namespace K472Compiler {

namespace {
constexpr const char* kDatei = "K472Compiler/Source/GrpAddrTabelle";
}

// The three blocks are borrowed from the caller. Only the ETS info object created in Einlesen is
// owned here and deleted in the destructor.
TGrpAddrTabelle::TGrpAddrTabelle(TCompiler* compiler, TAsmBlock* bcuTabelle, TAsmBlock* userSize,
                                 TAsmBlock* userTabelle)
    : Compiler(compiler), BcuGrpAddrTabelle(bcuTabelle), UserGrpAddrTabelleSize(userSize),
      UserGrpAddrTabelle(userTabelle) {
  LOG_FKT("TGrpAddrTabelle::TGrpAddrTabelle");
}

TGrpAddrTabelle::~TGrpAddrTabelle() {
  LOG_FKT("TGrpAddrTabelle::~TGrpAddrTabelle");
  delete EtsDeviceGrpAddrInfo;
}

void TGrpAddrTabelle::Einlesen() {
  LOG_FKT("TGrpAddrTabelle::Einlesen");
  const char* const subjekt = "TGrpAddrTabelle::Einlesen()";
  if (Compiler->EtsDeviceParam == nullptr) CompilerFehler(subjekt, "!Compiler->EtsDeviceParam", kDatei, __LINE__);
  if (Compiler->pmAssociationsTable == nullptr) {
    CompilerFehler(subjekt, "!Compiler->pmAssociationsTable", kDatei, __LINE__);
  }
  // Drops the info of an earlier call, so that reading again replaces it instead of leaving the
  // old object behind.
  delete EtsDeviceGrpAddrInfo;
  EtsDeviceGrpAddrInfo = new TEtsDeviceGrpAddrInfo(Compiler->EtsDeviceParam, Compiler->pmAssociationsTable);
  if (EtsDeviceGrpAddrInfo == nullptr) CompilerFehler(subjekt, "!EtsDeviceGrpAddrInfo", kDatei, __LINE__);
  if (EtsDeviceGrpAddrInfo->Read() != 0) CompilerFehler(subjekt, "EtsDeviceGrpAddrInfo->Read()", kDatei, __LINE__);
  wPhysAddr = Compiler->wNewPhysAddr;
}

void TGrpAddrTabelle::Erstellen() {
  LOG_FKT("TGrpAddrTabelle::Erstellen");
  const char* const subjekt = "TGrpAddrTabelle::Erstellen()";
  std::list<std::uint16_t> liGrpAddr;
  if (EtsDeviceGrpAddrInfo == nullptr || EtsDeviceGrpAddrInfo->GetDataForGrpAddrTabelle(liGrpAddr) != 0) {
    CompilerFehler(subjekt, "EtsDeviceGrpAddrInfo->GetDataForGrpAddrTabelle(liGrpAddr)", kDatei, __LINE__);
  }
  // The count byte and the address list must fit the BCU table; beyond it
  // they would run into the next window of the page.
  const std::size_t hoechstens = (BcuGrpAddrTabelle->GetKlasse()->GetSize() - 3) / 2;
  // The limit reserves three bytes for the count and the physical address and two bytes per group
  // address; a 21-byte block, for example, would take (21 - 3) / 2 = 9.
  if (liGrpAddr.size() > hoechstens) {
    CompilerFehler(subjekt,
                   "Zu viele Gruppenadressen: " + std::to_string(liGrpAddr.size()) + " (hoechstens " +
                       std::to_string(hoechstens) + ")",
                   kDatei, __LINE__);
  }
  // The count includes the physical address as one entry: three group addresses give 4, and an
  // empty list gives 1.
  const auto anzahl = static_cast<std::uint8_t>(liGrpAddr.size() + 1);
  UserGrpAddrTabelleSize->AddData(anzahl);
  BcuGrpAddrTabelle->AddData(anzahl);
  BcuGrpAddrTabelle->AddData(wPhysAddr);
  bool erste = true;
  for (std::uint16_t adresse : liGrpAddr) {
    BcuGrpAddrTabelle->AddData(adresse);
    // The user table carries only the first address, behind its own copy of the count byte.
    if (erste) UserGrpAddrTabelle->AddData(adresse);
    erste = false;
  }
}

std::uint8_t TGrpAddrTabelle::GetDataForVerbindungsTabelle(std::list<std::uint16_t>& liste) {
  LOG_FKT("TGrpAddrTabelle::GetDataForVerbindungsTabelle");
  // Before Einlesen there is no ETS info, and 1 reports the failure.
  if (EtsDeviceGrpAddrInfo == nullptr) return 1;
  return EtsDeviceGrpAddrInfo->GetDataForVerbindungsTabelle(liste);
}

}  // namespace K472Compiler
