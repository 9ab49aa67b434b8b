/*
 * Group-address objects: a folder placed at position 100, a base that falls back to its ETS
 * group's name and address, and a subgroup. The subgroup shows its address type as text and asks
 * the main window for its linked ETS objects.
 */
#include "IxarGrpAdr.h"

#include <LogFkt.h>

TGrpAdrOrdner::TGrpAdrOrdner(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TOrdner(hMainWnd, System, Parent, std::move(Name), Handle, DatentypGrpAdrOrdner) {
  LOG_FKT("TGrpAdrOrdner::TGrpAdrOrdner");
  SetPosId(100);
}
TGrpAdrOrdner::~TGrpAdrOrdner() = default;

TIxarGrpAdrBasis::TIxarGrpAdrBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle,
                                   const TIxarEtsGruppe& gruppe)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FGruppe(gruppe) {
  LOG_FKT("TIxarGrpAdrBasis::TIxarGrpAdrBasis");
}
TIxarGrpAdrBasis::~TIxarGrpAdrBasis() = default;

std::string TIxarGrpAdrBasis::GetName(bool mitZusatz) const {
  const std::string name = TDataBasis::GetName(mitZusatz);
  // An empty base name means the group's own name is shown.
  return name.empty() ? FGruppe.Name : name;
}

// The argument is ignored; the group's stored address is returned.
std::uint16_t TIxarGrpAdrBasis::GetAdresse(int) const { return FGruppe.Adresse; }

std::string GetObjektTypText(int code) {
  static const char* const texte[] = {"1 Bit",  "2 Bit",  "3 Bit",  "4 Bit",  "5 Bit",   "6 Bit",
                                      "7 Bit",  "1 Byte", "2 Byte", "3 Byte", "4 Byte",  "6 Byte",
                                      "8 Byte", "10 Byte", "14 Byte", "VARDATA"};
  // -1 gives Frei and 0..15 index the table; anything else, say 20, puts the number into the text.
  if (code == -1) return "Frei";
  if (code >= 0 && code <= 15) return texte[code];
  return "unbekannter Objekttyp " + std::to_string(code);
}

std::string TIxarGrpAdrSub::GetSubAdrTypString() const { return GetObjektTypText(FGruppe.AdrTyp); }

bool TIxarGrpAdrSub::GetLinkedObjects(std::list<TEtsObjekt*>& objects) {
  LOG_FKT("TIxarGrpAdrSub::GetLinkedObjects");
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_LINKED_OBJECTS_OF_SUBGROUP;
  request.Sender = this;
  // The receiver fills the list through this pointer. The request lives on the stack, which works
  // because SendMessageA returns only after the message is handled. Any non-zero answer counts as
  // true.
  request.Data = &objects;
  return SendMessageA(GetWindowHandle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}
