#include "RecoObjectManagement.h"

#include "IxarDatenbank.h"
#include "RecoDataManagament.h"

#include <LogFkt.h>

namespace {
// Length in bits of the object types 0..14.
constexpr std::uint8_t kLaenge[15] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 48, 64, 80, 112};
}  // namespace

TRecoObjectManagement::TRecoObjectManagement(TRecoDataManagament* objektTabelle,
                                             TRecoDataManagament* gruppenAdressen,
                                             TRecoDataManagament* assoziationen, TIxarDatenbank* datenbank,
                                             TRecoErrors* /*fehler*/, int, int, int, int, int, bool, int, int, int,
                                             int, int, bool, int, int, int)
    : FObjektTabelle(objektTabelle),
      FGruppenAdressen(gruppenAdressen),
      FAssoziationen(assoziationen),
      FDatenbank(datenbank) {}

TRecoObjectManagement::~TRecoObjectManagement() = default;

void TRecoObjectManagement::SetListEtsDbObjectData(const std::multimap<int, tagRecEtsDbObjectData>& liste) {
  LOG_FKT("TRecoObjectManagement::SetListEtsDbObjectData");
  FEtsDaten = liste;
}

bool TRecoObjectManagement::GetObjektData(int objekt, std::uint8_t& flags, std::uint8_t& datenTyp,
                                          std::uint8_t& laengeBits) const {
  LOG_FKT("TRecoObjectManagement::GetObjektData");
  if (FObjektTabelle == nullptr || objekt < 0) return false;
  std::uint8_t anzahl = 0;
  if (!FObjektTabelle->GetByte(0, anzahl) || objekt >= anzahl) return false;
  const std::uint32_t offset = 1 + 4 * static_cast<std::uint32_t>(objekt);
  std::uint8_t f = 0, t = 0;
  if (!FObjektTabelle->GetByte(offset + 2, f) || !FObjektTabelle->GetByte(offset + 3, t)) return false;
  flags = f;
  datenTyp = t;
  laengeBits = t < 15 ? kLaenge[t] : 0;
  return true;
}

bool TRecoObjectManagement::GetObjektGroupAddresses(int objekt, bool& gefunden,
                                                    std::vector<std::uint16_t>& adressen,
                                                    std::vector<std::uint16_t>& eintraege) const {
  LOG_FKT("TRecoObjectManagement::GetObjektGroupAddresses");
  gefunden = false;
  adressen.clear();
  eintraege.clear();
  if (FAssoziationen == nullptr || FGruppenAdressen == nullptr) return false;
  std::uint8_t anzahl = 0, gaAnzahl = 0;
  if (!FAssoziationen->GetByte(0, anzahl) || !FGruppenAdressen->GetByte(0, gaAnzahl)) return false;
  for (std::uint32_t i = 1; i <= anzahl; ++i) {
    std::uint8_t eintrag = 0, obj = 0;
    if (!FAssoziationen->GetByte(2 * i - 1, eintrag) || !FAssoziationen->GetByte(2 * i, obj)) return false;
    if (obj != objekt || eintrag == 0 || eintrag >= gaAnzahl) continue;
    std::uint16_t ga = 0;
    if (!FGruppenAdressen->GetWord(2 * eintrag + 1, ga)) return false;
    adressen.push_back(ga);
    eintraege.push_back(eintrag);
  }
  gefunden = !adressen.empty();
  return true;
}

bool TRecoObjectManagement::CreateObjektDatensatz(int objekt, int handle, const std::string& text1,
                                                  const std::string& text2, int offset, int int1, int int2,
                                                  int basisNummer, int anzahl, int int3, int, int, int) {
  LOG_FKT("TRecoObjectManagement::CreateObjektDatensatz");
  if (FDatenbank == nullptr || FDatenbank->Find(handle) == nullptr) return false;
  TRecoObjektDatensatz ds{objekt, handle, text1, text2, offset, int1, int2, basisNummer, anzahl, int3, {}};
  bool gefunden = false;
  std::vector<std::uint16_t> eintraege;
  GetObjektGroupAddresses(objekt, gefunden, ds.GruppenAdressen, eintraege);
  FObjektDatensaetze.push_back(std::move(ds));
  return true;
}
