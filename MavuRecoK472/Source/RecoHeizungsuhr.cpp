/*
 * Rebuilds the heating clock's record from its parameter block, read through Bits as a byte, a
 * first bit and a bit count. The steps are: find the clock's record under FParent, fix its
 * position id, and require two secondary records chained from it. The active bit decides whether
 * anything else is read. An active clock gets its lock object and its 28 switching times, with
 * keys 1..14 stored in the first secondary record and 15..28 in the second. A missing record or a
 * failed read returns false; an inactive clock returns true with the rest left as it was.
 */
#include "RecoHeizungsuhr.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoHeizungsuhr::TRecoHeizungsuhr(TRecoDataManagament* userSoftware, TRecoDataManagament* uhr,
                                   TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                   TRecoObjectManagement* objektManagement, int parent)
    : TRecoRahmen(userSoftware, uhr, datenbank, name, fehler, objektManagement), FParent(parent) {
  LOG_FKT("TRecoHeizungsuhr::TRecoHeizungsuhr");
}

TRecoHeizungsuhr::~TRecoHeizungsuhr() { LOG_FKT("TRecoHeizungsuhr::~TRecoHeizungsuhr"); }

bool TRecoHeizungsuhr::RecoParameter() {
  LOG_FKT("TRecoHeizungsuhr::RecoParameter");
  TDatenStruktur* uhr = Datensatz(ncK472Heizungsuhr, FName, FParent);
  if (uhr == nullptr) return false;
  uhr->*Funktionsobjekt::PositionsId = 5;
  // Both secondary records are looked up with the clock's own handle as parent, the second one
  // following the first.
  TDatenStruktur* s1 = Sekundaer(uhr, uhr->Handle);
  if (s1 == nullptr) return false;
  TDatenStruktur* s2 = Sekundaer(s1, uhr->Handle);
  if (s2 == nullptr) return false;

  int v = 0;
  // Bit 0 of byte 0 is the active flag.
  if (!Bits(0, 0, 1, v)) return false;
  uhr->*Heizungsuhr::HeizungsuhrAktiv = v == 1;
  // An inactive clock ends the rebuild successfully without touching the lock object or the
  // switching times.
  if (!(uhr->*Heizungsuhr::HeizungsuhrAktiv)) return true;

  // The lock object is there when its own object-table entry is.
  bool sperre = false;
  if (!ObjektVorhanden(kSperrObjekt, sperre)) return false;
  uhr->*Heizungsuhr::SperrenUeberBus = sperre;
  if (sperre) {
    if (!Bits(0, 1, 1, v)) return false;
    // Stored inverted: a 0 bit becomes polarity 1.
    uhr->*Heizungsuhr::PolaritaetSperrobjekt = v == 0 ? 1 : 0;
    if (!RecoObjekt(uhr->Handle, 3350, 1, kSperrObjekt, -100)) return false;
  }
  for (int n = 1; n <= 28; ++n) {
    // Keys 1..14 in the first secondary record, 15..28 in the second.
    const int i = (n - 1) % HeizungsuhrSchaltzeiten::Anzahl;
    (n <= HeizungsuhrSchaltzeiten::Anzahl ? *s1 : *s2).*HeizungsuhrSchaltzeiten::Schaltzeit[i] =
        GetParameterHeizungsuhrSchaltzeit(n);
  }
  return true;
}

int TRecoHeizungsuhr::GetParameterHeizungsuhrSchaltzeit(int n) {
  // Each switching time takes 3 bytes from byte 1 on: n = 1 reads bytes 1..3 and n = 28 reads
  // bytes 82..84.
  const auto b = static_cast<std::uint32_t>(3 * (n - 1) + 1);
  int stunde = 0, minute = 0, modus = 0, tag = 0;
  // Each field must pass its read and its range check, or the whole time becomes 0: hour up to 23,
  // minute up to 59, mode up to 4 and day up to 10.
  if (!Bits(b, 0, 5, stunde) || stunde > 23) return 0;
  if (!Bits(b + 1, 0, 6, minute) || minute > 59) return 0;
  if (!Bits(b + 2, 0, 4, modus) || modus > 4) return 0;
  if (!Bits(b + 2, 4, 4, tag) || tag > 10) return 0;
  // Example: day 2, mode 1, 06:30 packs to 0x0201061E.
  return static_cast<int>(static_cast<std::uint32_t>(tag) << 24 | static_cast<std::uint32_t>(modus) << 16 |
                          static_cast<std::uint32_t>(stunde) << 8 | static_cast<std::uint32_t>(minute));
}

}  // namespace MavuRecoK472
