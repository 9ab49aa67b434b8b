/*
 * Writes the project id into both memory images as two 32-bit values. Einlesen takes the BCU id
 * from the target system; the user id keeps its initial value. Einlesen must run before Erstellen,
 * or the BCU id stays at its default.
 */
#include "Projektid.h"

#include <Assembler.h>
#include <LogFkt.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include "Compiler.h"

namespace K472Compiler {

TProjektId::TProjektId(TCompiler* compiler, TAsmBlock* bcuBlock, TAsmBlock* userBlock)
    : Compiler(compiler), BcuBlock(bcuBlock), UserBlock(userBlock) {
  LOG_FKT("TProjektId::TProjektId");
}

void TProjektId::Einlesen() {
  LOG_FKT("TProjektId::Einlesen");
  // Without a target system the BCU id keeps FFFFFFFF.
  if (Compiler == nullptr || Compiler->Zielsystem == nullptr || Compiler->Zielsystem->pZielsystem == nullptr) return;
  dwBcuProjektId = Compiler->Zielsystem->pZielsystem->ProjektId.dwSoll;
}

void TProjektId::Erstellen() {
  LOG_FKT("TProjektId::Erstellen");
  // Both blocks must already exist; neither pointer is checked for null.
  BcuBlock->AddData(dwBcuProjektId);
  UserBlock->AddData(dwUserProjektId);
}

}  // namespace K472Compiler
