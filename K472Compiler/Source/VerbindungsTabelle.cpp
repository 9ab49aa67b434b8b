/*
 * Writes the association table. Erstellen takes the entries from the group address table, checks
 * that they fit the block, and appends a count byte followed by each 16-bit entry. Einlesen reads
 * nothing, so everything depends on the group address table passed in.
 */
#include "VerbindungsTabelle.h"

#include <cstdint>
#include <list>

#include <Assembler.h>
#include <LogFkt.h>

#include "CompilerFehler.h"
#include "GrpAddrTabelle.h"

namespace K472Compiler {

namespace {
constexpr const char* kDatei = "K472Compiler/Source/VerbindungsTabelle";
}

TVerbindungsTabelle::TVerbindungsTabelle(TCompiler* compiler, TAsmBlock* block)
    : Compiler(compiler), UserVerbindungsTabelle(block) {
  LOG_FKT("TVerbindungsTabelle::TVerbindungsTabelle");
}

void TVerbindungsTabelle::Einlesen() { LOG_FKT("TVerbindungsTabelle::Einlesen"); }

void TVerbindungsTabelle::Erstellen(TGrpAddrTabelle* grpAddrTabelle) {
  LOG_FKT("TVerbindungsTabelle::Erstellen");
  const char* const subjekt = "TVerbindungsTabelle::Erstellen()";
  std::list<std::uint16_t> liVerbindungsTabInfo;
  // A null table or a nonzero result from GetDataForVerbindungsTabelle is reported as a compiler
  // error.
  if (grpAddrTabelle == nullptr || grpAddrTabelle->GetDataForVerbindungsTabelle(liVerbindungsTabInfo) != 0) {
    CompilerFehler(subjekt, "TVerbindungsTabelle->GetDataForVerbindungsTabelle(liVerbindungsTabInfo)", kDatei,
                   __LINE__);
  }
  // The block size minus the one count byte, halved because each entry takes two bytes. A 401-byte
  // block gives (401 - 1) / 2 = 200. Integer division drops an odd leftover byte.
  const std::size_t hoechstens = (UserVerbindungsTabelle->GetKlasse()->GetSize() - 1) / 2;
  if (liVerbindungsTabInfo.size() > hoechstens) {
    CompilerFehler(subjekt,
                   "Zu viele Zuordnungen: " + std::to_string(liVerbindungsTabInfo.size()) + " (hoechstens " +
                       std::to_string(hoechstens) + ")",
                   kDatei, __LINE__);
  }
  // The count goes out as a single byte ahead of the entries, in the order the list returned them.
  UserVerbindungsTabelle->AddData(static_cast<std::uint8_t>(liVerbindungsTabInfo.size()));
  for (std::uint16_t eintrag : liVerbindungsTabInfo) UserVerbindungsTabelle->AddData(eintrag);
}

}  // namespace K472Compiler
