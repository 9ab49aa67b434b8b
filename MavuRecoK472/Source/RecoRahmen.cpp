/*
 * Implements the reading frame shared by the parameter rebuilders. Small readers take bits, bytes,
 * signed bytes and words from the rebuilder's own image area (FTeil) and fail when that area is
 * missing or the read fails. Table decoders and checks fall back to a given value and log one
 * error entry through FFehler. Creators make named records and secondary records chained behind
 * them in FDatenbank. ObjektVorhanden alone reads the whole user image (FUserSoftware) at absolute
 * device addresses, and RecoObjekt hands object entries to FObjektManagement.
 */
#include "RecoRahmen.h"

#include <DatenStruktur.h>
#include <IxarDatenbank.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>
#include <RecoErrors.h>
#include <RecoObjectManagement.h>

#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoRahmen::TRecoRahmen(TRecoDataManagament* userSoftware, TRecoDataManagament* teil, TIxarDatenbank* datenbank,
                         const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement)
    : TRecoBasisClass(userSoftware, teil, datenbank, name, fehler), FObjektManagement(objektManagement) {}

TRecoRahmen::~TRecoRahmen() = default;

// Object 39, for example, is checked at 0x007 + 156 + 2 = 0x0A5. A negative number or a missing
// user image gives false and leaves `vorhanden` unchanged.
bool TRecoRahmen::ObjektVorhanden(int objekt, bool& vorhanden) const {
  LOG_FKT("TRecoRahmen::ObjektVorhanden");
  std::uint16_t w = 0;
  if (FUserSoftware == nullptr || objekt < 0) return false;
  if (!FUserSoftware->GetWordFromAddr(0x007 + 4u * static_cast<std::uint32_t>(objekt) + 2u, w)) return false;
  vorhanden = w != 0;
  return true;
}

bool TRecoRahmen::RecoObjekt(int handle, int basis, int satz, int objekt, int offset) {
  LOG_FKT("TRecoRahmen::RecoObjekt");
  return FObjektManagement != nullptr &&
         FObjektManagement->CreateObjektDatensatz(objekt, handle, "", "", offset, 0, -1, basis, satz, 15, 0, 0, 1);
}

bool TRecoRahmen::Bits(std::uint32_t byte, int bit, int breite, int& wert) const {
  std::uint8_t v = 0;
  if (FTeil == nullptr || !FTeil->GetBits(byte, bit, breite, v)) return false;
  wert = v;
  return true;
}

bool TRecoRahmen::Byte(std::uint32_t byte, int& wert) const {
  std::uint8_t v = 0;
  if (FTeil == nullptr || !FTeil->GetByte(byte, v)) return false;
  wert = v;
  return true;
}

// Casting through std::int8_t makes a stored 0xFB come back as -5.
bool TRecoRahmen::Vorzeichen(std::uint32_t byte, int& wert) const {
  std::uint8_t v = 0;
  if (FTeil == nullptr || !FTeil->GetByte(byte, v)) return false;
  wert = static_cast<std::int8_t>(v);
  return true;
}

bool TRecoRahmen::Wort(std::uint32_t byte, int& wert) const {
  std::uint16_t v = 0;
  if (FTeil == nullptr || !FTeil->GetWord(byte, v)) return false;
  wert = v;
  return true;
}

void TRecoRahmen::Melden(const std::string& parameter, const std::string& standard) {
  if (FFehler != nullptr) FFehler->ErrorDefaultParam(FName, parameter, standard, "");
}

// Rows are searched in order, so when a code appears twice the first row wins. An empty table
// always gives the fallback and an entry.
int TRecoRahmen::Dekodieren(int code, std::initializer_list<TCodeZeile> tabelle, int fallback,
                            const std::string& parameter, const std::string& standard) {
  for (const TCodeZeile& z : tabelle) {
    if (z.first == code) return z.second;
  }
  Melden(parameter, standard);
  return fallback;
}

int TRecoRahmen::Pruefen(int wert, bool gueltig, int fallback, const std::string& parameter,
                         const std::string& standard) {
  if (gueltig) return wert;
  Melden(parameter, standard);
  return fallback;
}

// Codes 9..15 give 6..0, so code 12 gives 3. Codes 0..8 have no row and give 6 with an entry, the
// same value as code 9.
bool TRecoRahmen::HellerDimmen(std::int32_t& feld) {
  int c = 0;
  if (!Bits(2, 4, 4, c)) return false;
  feld = Dekodieren(c, {{9, 6}, {10, 5}, {11, 4}, {12, 3}, {13, 2}, {14, 1}, {15, 0}}, 6, "Heller dimmen um", "100%");
  return true;
}

// Mirrors HellerDimmen on the low nibble: codes 1..7 give 6..0, and code 0 or 8..15 gives 6 with
// an entry.
bool TRecoRahmen::DunklerDimmen(std::int32_t& feld) {
  int c = 0;
  if (!Bits(2, 0, 4, c)) return false;
  feld = Dekodieren(c, {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 0}}, 6, "Dunkler dimmen um", "100%");
  return true;
}

// The stop bit and the repetition bit are taken as read, without a check. `abstand` is written
// only when repetition is on, so otherwise it keeps the caller's value. A factor byte of 0 becomes
// 4 with an entry.
bool TRecoRahmen::Dimmzeiten(std::int32_t& stopp, std::int32_t& basis, std::int32_t& faktor,
                             std::int32_t& wiederholung, std::int32_t& abstand) {
  int c = 0;
  if (!Bits(1, 6, 1, stopp)) return false;
  if (!Bits(3, 4, 3, c)) return false;
  basis = Dekodieren(c, {{0, 0}, {1, 1}}, 0, "Zeit zwischen Schalten und Dimmen, Basis", "100 ms");
  if (!Byte(4, c)) return false;
  faktor = Pruefen(c, c != 0, 4, "Zeit zwischen Schalten und Dimmen, Faktor (1..255)", "4");
  if (!Bits(3, 3, 1, wiederholung)) return false;
  if (wiederholung == 1) {
    if (!Bits(3, 0, 3, c)) return false;
    abstand = Dekodieren(c, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}, 1,
                         "Zeit zwischen zwei Dimmtelegrammen", "300 ms");
  }
  return true;
}

// The mapping is inverted: device code 0 gives 1, code 1 gives 0, and codes 2 and 3 give 1 with an
// entry. Base and factor are read only for value 1, where base code 4 gives 2 and the factor byte
// is not range checked; for value 0 both outputs stay untouched.
bool TRecoRahmen::Bedienkonzept(std::int32_t& konzept, std::int32_t& basis, std::int32_t& faktor) {
  int c = 0;
  if (!Bits(1, 6, 2, c)) return false;
  konzept = Dekodieren(c, {{0, 1}, {1, 0}}, 1, "Bedienkonzept (Telegrammfolge)", "Step-Move-Step");
  if (konzept == 1) {
    if (!Bits(2, 0, 4, c)) return false;
    basis = Dekodieren(c, {{0, 0}, {1, 1}, {4, 2}}, 0, "Zeit zwischen Kurz- und Langzeitbetrieb, Basis", "100 ms");
    if (!Byte(4, faktor)) return false;
  }
  return true;
}

bool TRecoRahmen::Lamellenzeit(std::int32_t& basis, std::int32_t& faktor) {
  int c = 0;
  if (!Bits(2, 4, 4, c)) return false;
  basis = Dekodieren(c, {{0, 0}, {1, 1}, {4, 2}}, 0, "Lamellenverstellzeit, Basis", "100 ms");
  return Byte(5, faktor);
}

TDatenStruktur* TRecoRahmen::Datensatz(int typ, const std::string& name, int parent) {
  if (FDatenbank == nullptr) return nullptr;
  TDatenStruktur* ds = FDatenbank->CreateDatensatz(1, typ, parent);
  if (ds != nullptr) ds->Name = name;
  return ds;
}

// The Handle of `vorher` is taken before the new record is made. With handle 17 and rebuilder name
// "Sollwerte" the name becomes "Next from Sollwerte 17". When no record comes back, `vorher->Next`
// is left unchanged.
TDatenStruktur* TRecoRahmen::Sekundaer(TDatenStruktur* vorher, int parent) {
  if (FDatenbank == nullptr || vorher == nullptr) return nullptr;
  const std::int32_t vorherHandle = vorher->Handle;
  TDatenStruktur* ds = FDatenbank->CreateDatensatz(1, ncK472Nebendatensatz, parent);
  if (ds == nullptr) return nullptr;
  ds->Name = "Next from " + FName + " " + std::to_string(vorherHandle);
  vorher->Next = ds->Handle;
  return ds;
}

}  // namespace MavuRecoK472
