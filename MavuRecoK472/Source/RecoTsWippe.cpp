/*
 * Rebuilds one rocker from the 12 bytes of its two button slots, so bytes 0..5 are the first slot
 * and 6..11 the second. In the switching and status fields the left side is read from byte 1 and
 * the right side from byte 7, which is the second slot's byte 1. RecoParameter makes the rocker
 * record and one function record below it, chosen by byte 0. It stores the function index and
 * Handle, then builds the status record. Objects use the key 2000 plus 100 times the rocker number
 * and the object numbers of the rocker's first button.
 */
#include "RecoTsWippe.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

namespace {
const char* const kBefehl = "Befehl beim Drücken der Wippe";
const char* const kEinflaeche = "Einflächenbedienung zulassen";
}  // namespace

TRecoTsWippe::TRecoTsWippe(TRecoDataManagament* userSoftware, TRecoDataManagament* slots, TIxarDatenbank* datenbank,
                           const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                           int wippe, int parent)
    : TRecoRahmen(userSoftware, slots, datenbank, name, fehler, objektManagement), FWippe(wippe), FParent(parent) {
  LOG_FKT("TRecoTsWippe::TRecoTsWippe");
}

TRecoTsWippe::~TRecoTsWippe() { LOG_FKT("TRecoTsWippe::~TRecoTsWippe"); }

bool TRecoTsWippe::RecoParameter() {
  LOG_FKT("TRecoTsWippe::RecoParameter");
  TDatenStruktur* ds = Datensatz(ncK472TsWippe, FName, FParent);
  if (ds == nullptr) return false;
  // PositionsId is the rocker's first button: rocker 2 covers buttons 3 and 4 and gets 3.
  ds->*Funktionsobjekt::PositionsId = 2 * FWippe - 1;
  ds->*WippenContainer::WippenNummer = FWippe;
  int code = 0, funktion = 0, art = 0;
  if (!Byte(0, code)) return false;
  bool ok = false;
  // Only codes 0, 2, 3, 7 and 8 have their own rocker function, stored as index 0, 2, 3, 5 and 4.
  // Code 1 and every other code become switching, reported unless the code was 1; this includes 4,
  // 5, 6, 9 and 10, which a button rebuilds as kinds of their own.
  switch (code) {
    case 0:
      ok = RecoParameterFunktionKeineFunktion(ds->Handle, funktion), art = 0;
      break;
    case 2:
      ok = RecoParameterFunktionDimmen(ds->Handle, funktion), art = 2;
      break;
    case 3:
      ok = RecoParameterFunktionJalousie(ds->Handle, funktion), art = 3;
      break;
    case 7:
      ok = RecoParameterUniversalwertgeber(ds->Handle, funktion), art = 5;
      break;
    case 8:
      ok = RecoParameterFunktionReglerBedienung(ds->Handle, funktion), art = 4;
      break;
    default:
      ok = RecoParameterFunktionSchalten(ds->Handle, funktion), art = 1;
      if (code != 1) Melden("Funktion der Wippe", "Schalten");
      break;
  }
  if (!ok) return false;
  ds->*FunktionsContainer::FunktionIndex = art;
  ds->*FunktionsContainer::FunktionHandle = funktion;
  // The status record is built only after the function succeeded, and its result becomes the
  // rocker's result.
  return RecoParameterStatusWippe(ds->Handle);
}

bool TRecoTsWippe::Objekt(int wippe, int satz, int objekt, int offset) {
  // Rocker 2 gives key 2200, and its object 2 * FWippe - 4 is then 0, the same number button 3
  // would use.
  return RecoObjekt(wippe, 2000 + 100 * FWippe, satz, objekt, offset);
}

bool TRecoTsWippe::RecoParameterFunktionKeineFunktion(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterFunktionKeineFunktion");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeKeine, "Keine Funktion", wippe);
  if (ds == nullptr) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterFunktionSchalten(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterFunktionSchalten");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeSchalten, "Schalten", wippe);
  if (ds == nullptr) return false;
  ds->*WippeSchalten::BefehlDrueckenWippe = 2;
  ds->*WippeSchalten::Einflaechenbedienung = false;
  int links = 0, rechts = 0, b = 0;
  if (!Bits(1, 6, 2, links) || !Bits(7, 6, 2, rechts)) return false;
  // The left and right 2-bit commands are joined as 4 * left + right. Left 1 and right 1 give 5,
  // which is kept as 5; left 2 and right 3 give 11, which has no row and falls back to 2.
  ds->*WippeSchalten::BefehlDrueckenWippe = Dekodieren(
      4 * links + rechts, {{0, 0}, {5, 5}, {7, 2}, {10, 3}, {13, 1}, {15, 4}}, 2, kBefehl, "Links EIN / Rechts AUS");
  // Bit 7 of byte 3 is the single-surface flag.
  if (!Bits(3, 7, 1, b)) return false;
  ds->*WippeSchalten::Einflaechenbedienung = b == 1;
  if (!Objekt(wippe, 1, 2 * FWippe - 4, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterFunktionDimmen(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterFunktionDimmen");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeDimmen, "Dimmen", wippe);
  if (ds == nullptr) return false;
  ds->*WippeDimmen::BefehlDrueckenWippe = 0;
  ds->*WippeDimmen::Einflaechenbedienung = false;
  ds->*WippeDimmen::HellerDimmen = 6;
  ds->*WippeDimmen::DunklerDimmen = 6;
  ds->*WippeDimmen::StopTelegramm = 1;
  ds->*WippeDimmen::SchaltenDimmenBasis = 0;
  ds->*WippeDimmen::SchaltenDimmenFaktor = 4;
  ds->*WippeDimmen::TelegrammWiederholung = 0;
  ds->*WippeDimmen::ZeitZwischenDimmtelegrammen = 1;
  int c = 0;
  if (!Bits(1, 4, 2, c)) return false;
  // Bits 4-5 map 1, 2 and 3 to 0, 2 and 1, and code 0 gives 0.
  ds->*WippeDimmen::BefehlDrueckenWippe =
      Dekodieren(c, {{1, 0}, {2, 2}, {3, 1}}, 0, kBefehl, "Links Heller (EIN) / Rechts Dunkler (AUS)");
  if (!Bits(3, 7, 1, c)) return false;
  ds->*WippeDimmen::Einflaechenbedienung = c == 1;
  // Unlike the button, a dimming rocker always reads both directions.
  if (!HellerDimmen(ds->*WippeDimmen::HellerDimmen) || !DunklerDimmen(ds->*WippeDimmen::DunklerDimmen)) return false;
  if (!Dimmzeiten(ds->*WippeDimmen::StopTelegramm, ds->*WippeDimmen::SchaltenDimmenBasis,
                  ds->*WippeDimmen::SchaltenDimmenFaktor, ds->*WippeDimmen::TelegrammWiederholung,
                  ds->*WippeDimmen::ZeitZwischenDimmtelegrammen))
    return false;
  // The second dimming object is 2 * FWippe + 8; for rocker 2 that is 12, the same as object
  // FTaste + 9 of button 3.
  if (!Objekt(wippe, 2, 2 * FWippe - 4, -2) || !Objekt(wippe, 2, 2 * FWippe + 8, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterFunktionJalousie(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterFunktionJalousie");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeJalousie, "Jalousie", wippe);
  if (ds == nullptr) return false;
  ds->*WippeJalousie::BedienKonzept = 1;
  ds->*WippeJalousie::StepMoveZeitBasis = 0;
  ds->*WippeJalousie::StepMoveZeitFaktor = 3;
  ds->*WippeJalousie::BefehlDrueckenWippe = 0;
  ds->*WippeJalousie::LamellenverstellzeitBasis = 0;
  ds->*WippeJalousie::LamellenverstellzeitFaktor = 6;
  int c = 0;
  if (!Bedienkonzept(ds->*WippeJalousie::BedienKonzept, ds->*WippeJalousie::StepMoveZeitBasis,
                     ds->*WippeJalousie::StepMoveZeitFaktor))
    return false;
  if (!Bits(1, 4, 2, c)) return false;
  // Bits 4-5 keep codes 0 and 1, and codes 2 and 3 give 0.
  ds->*WippeJalousie::BefehlDrueckenWippe =
      Dekodieren(c, {{0, 0}, {1, 1}}, 0, kBefehl, "Links Jalousie AUF / Rechts Jalousie AB");
  if (!Lamellenzeit(ds->*WippeJalousie::LamellenverstellzeitBasis, ds->*WippeJalousie::LamellenverstellzeitFaktor))
    return false;
  if (!Objekt(wippe, 3, 2 * FWippe - 4, -1) || !Objekt(wippe, 3, 2 * FWippe + 8, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterUniversalwertgeber(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterUniversalwertgeber");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeUniversalwertgeber, "Universalwertgeber", wippe);
  if (ds == nullptr) return false;
  ds->*WippeUniversalwertgeber::WirkungssinnLinkeTaste = 0;
  ds->*WippeUniversalwertgeber::ReaktionTastendruck = 0;
  ds->*WippeUniversalwertgeber::AnzahlStufen = 10;
  ds->*WippeUniversalwertgeber::ZeitbasisDurchlauf = 0;
  ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich1 = 10;
  ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich2 = 10;
  ds->*WippeUniversalwertgeber::StartWert = 0;
  ds->*WippeUniversalwertgeber::StuetzWert = 127;
  ds->*WippeUniversalwertgeber::ZielWert = 255;
  int c = 0;
  if (!Bits(1, 7, 1, ds->*WippeUniversalwertgeber::WirkungssinnLinkeTaste)) return false;
  if (!Bits(7, 7, 1, c)) return false;
  // Bit 7 of the second slot's byte 1 is stored inverted, so 0 gives reaction 1.
  ds->*WippeUniversalwertgeber::ReaktionTastendruck = c == 0 ? 1 : 0;
  // The step count is taken as the raw low nibble of byte 2, 0..15.
  if (!Bits(2, 0, 4, ds->*WippeUniversalwertgeber::AnzahlStufen)) return false;
  if (!Bits(2, 4, 4, c)) return false;
  // The high nibble maps 4, 6, 7, 8 and 9 to 0..4, and other codes give 0.
  ds->*WippeUniversalwertgeber::ZeitbasisDurchlauf =
      Dekodieren(c, {{4, 0}, {6, 1}, {7, 2}, {8, 3}, {9, 4}}, 0, "Zeitbasis für Durchlauf", "ca. 0,5 s");
  if (!Byte(4, c)) return false;
  // Byte 4 and byte 10 (the second slot's byte 4) hold the two time factors; a 0 is replaced by
  // 10.
  ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich1 =
      Pruefen(c, c != 0, 10, "Zeitfaktor für Teilbereich 1 (1..255)", "10");
  if (!Byte(10, c)) return false;
  ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich2 =
      Pruefen(c, c != 0, 10, "Zeitfaktor für Teilbereich 2 (1..255)", "10");
  if (!Byte(3, c)) return false;
  // Start, support and target come from bytes 3, 8 and 9. A start above 253 gives 0, a support of
  // 0 or 255 gives 127, and a target below 2 gives 255.
  ds->*WippeUniversalwertgeber::StartWert = Pruefen(c, c <= 253, 0, "Startwert (0..253)", "0");
  if (!Byte(8, c)) return false;
  ds->*WippeUniversalwertgeber::StuetzWert = Pruefen(c, c != 0 && c != 255, 127, "Stützwert (1..254)", "127");
  if (!Byte(9, c)) return false;
  ds->*WippeUniversalwertgeber::ZielWert = Pruefen(c, c >= 2, 255, "Zielwert (2..255)", "255");
  if (!Objekt(wippe, 8, 2 * FWippe - 4, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterFunktionReglerBedienung(int wippe, int& funktion) {
  LOG_FKT("TRecoTsWippe::RecoParameterFunktionReglerBedienung");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeReglerBedienung, "Raumtemperaturregler-Bedienung", wippe);
  if (ds == nullptr) return false;
  ds->*WippeReglerBedienung::BefehlDrueckenWippe = 0;
  // Only the preset command is stored: no byte is read and no object is entered.
  funktion = ds->Handle;
  return true;
}

bool TRecoTsWippe::RecoParameterStatusWippe(int wippe) {
  LOG_FKT("TRecoTsWippe::RecoParameterStatusWippe");
  TDatenStruktur* ds = Datensatz(ncK472TsWippeStatus, "Status Wippe", wippe);
  if (ds == nullptr) return false;
  int links = 0, rechts = 0;
  // Bits 0-2 of byte 1 and of byte 7 give the left and right LED modes, joined as 8 * left +
  // right. Left 2 and right 0 give 16, stored as 1; left 3 and right 3 give 27, stored as 3.
  if (!Bits(1, 0, 3, links) || !Bits(7, 0, 3, rechts)) return false;
  ds->*WippeStatus::StatusObjektAnzeigenUeber =
      Dekodieren(8 * links + rechts, {{0, 7}, {2, 2}, {3, 5}, {9, 6}, {16, 1}, {18, 0}, {24, 4}, {27, 3}}, 0,
                 "Statusobjekt anzeigen über", "Linke und rechte Status-LED");
  const int anzeige = ds->*WippeStatus::StatusObjektAnzeigenUeber;
  // Values 6 and 7 need no status object, so the record stands alone. Otherwise rocker 2, for
  // example, enters object 1 under key 1710.
  if (anzeige == 6 || anzeige == 7) return true;
  return RecoObjekt(ds->Handle, 1690 + 10 * FWippe, 1, 2 * FWippe - 3, -1);
}

}  // namespace MavuRecoK472
