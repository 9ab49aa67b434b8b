/*
 * Implements the base exceptions and the Handle table of a device. TEibHandle keeps the known
 * Handles in a set and keeps FNaechster one above the largest of them, so GetNewHandle issues
 * Handles above every known one.
 */
#include "Basis.h"

#include <LogFkt.h>

#include <algorithm>

// The message text is passed to the Exception base as well as kept in FText.
E_Basis::E_Basis(int nummer, const std::string& text, const std::string& basisText, const std::string& datei,
                 int zeile, const std::string& klasse)
    : Exception(text),
      FNummer(nummer),
      FText(text),
      FBasisText(basisText),
      FDatei(datei),
      FZeile(zeile),
      FKlasse(klasse) {}
E_Basis::~E_Basis() = default;

E_DataBasis::E_DataBasis(int nummer, const std::string& text, const std::string& basisText,
                         const std::string& datei, int zeile)
    : E_Basis(nummer, text, basisText, datei, zeile, "E_DataBasis") {}
E_DataBasis::~E_DataBasis() = default;

void TGlobalParameter::AddDependentCellTag(int tag) {
  LOG_FKT("TGlobalParameter::AddDependentCellTag");
  // A tag already present is not added again, and the order of first addition is kept.
  if (std::find(FDependent.begin(), FDependent.end(), tag) == FDependent.end()) FDependent.push_back(tag);
}

TEibHandle::TEibHandle(const std::list<int>& handles) : FQuelle(handles) { BuildNewTable(); }

void TEibHandle::BuildNewTable() {
  LOG_FKT("TEibHandle::BuildNewTable");
  // Add only inserts and raises FNaechster, so repeating this call changes nothing.
  for (int h : FQuelle) Add(h);
}

void TEibHandle::Add(int handle) {
  FHandles.insert(handle);
  // With Handles {3, 7} FNaechster becomes 8, so GetNewHandle returns 8 and then 9.
  if (handle >= FNaechster) FNaechster = handle + 1;
}

int TEibHandle::GetNewHandle() {
  LOG_FKT("TEibHandle::GetNewHandle");
  while (FHandles.count(FNaechster)) ++FNaechster;
  const int h = FNaechster;
  Add(h);
  return h;
}
