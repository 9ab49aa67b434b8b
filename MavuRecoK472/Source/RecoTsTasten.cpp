/*
 * Rebuilds one button from its slot reader: byte 0 is the function code, bits 0-2 of byte 1 are
 * the status-LED mode, and the other bytes depend on the function. RecoParameter makes the button
 * record and lets one RecoParameterFunktion method make the function record below it and read its
 * fields. It then stores the function index and Handle in the button record. Each function method
 * first writes preset values, then overwrites the ones it reads, passing codes through Dekodieren
 * tables or Pruefen range checks with a fallback value.
 */
#include "RecoTsTasten.h"

#include "RecoK472Zielsystem.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

namespace {
const char* const kLed = "Funktion der Status-LED";
const char* const kAnzeige = "Betätigungsanzeige";
const char* const kReaktion = "Reaktion bei Tastendruck";
}  // namespace

TRecoTsTasten::TRecoTsTasten(TRecoDataManagament* userSoftware, TRecoDataManagament* slot, TIxarDatenbank* datenbank,
                             const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                             int taste, int parent)
    : TRecoRahmen(userSoftware, slot, datenbank, name, fehler, objektManagement), FTaste(taste), FParent(parent) {
  LOG_FKT("TRecoTsTasten::TRecoTsTasten");
}

TRecoTsTasten::~TRecoTsTasten() { LOG_FKT("TRecoTsTasten::~TRecoTsTasten"); }

bool TRecoTsTasten::RecoParameter() {
  LOG_FKT("TRecoTsTasten::RecoParameter");
  TDatenStruktur* ds = Datensatz(ncK472TsTaste, FName, FParent);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = FTaste;
  ds->*TastenContainer::TastenNummer = FTaste;
  int code = 0, funktion = 0, art = 0;
  if (!Byte(0, code)) return false;
  bool ok = false;
  // The stored index does not always equal the code: 8 gives index 7, 9 gives 8 and 10 gives 9.
  // Code 1, code 7 and any unknown code all fall to switching, with a report for every code except
  // 1.
  switch (code) {
    case 0:
      // The comma operator sets art even when the rebuild fails, but that value is never stored
      // because a false ok returns first.
      ok = RecoParameterFunktionKeineFunktion(ds->Handle, funktion), art = 0;
      break;
    case 2:
      ok = RecoParameterFunktionDimmen(ds->Handle, funktion), art = 2;
      break;
    case 3:
      ok = RecoParameterFunktionJalousie(ds->Handle, funktion), art = 3;
      break;
    case 4:
      ok = RecoParameterFunktionLzNebenSt(ds->Handle, funktion), art = 4;
      break;
    case 5:
      ok = RecoParameterFunktionWertgeber(ds->Handle, funktion), art = 5;
      break;
    case 6:
      ok = RecoParameterFunktionAnalogWertgeber(ds->Handle, funktion), art = 6;
      break;
    case 8:
      ok = RecoParameterFunktionReglerBedienung(ds->Handle, funktion), art = 7;
      break;
    case 9:
      ok = RecoParameterFunktionHeizungsuhrBedienung(ds->Handle, funktion), art = 8;
      break;
    case 10:
      ok = RecoParameterFunktionSteuerfunktionBedienung(ds->Handle, funktion), art = 9;
      break;
    default:
      ok = RecoParameterFunktionSchalten(ds->Handle, funktion), art = 1;
      if (code != 1) Melden("Funktion der Taste", "Schalten/Tasten");
      break;
  }
  if (!ok) return false;
  // The button record learns its function both by index and by the function record's Handle.
  ds->*FunktionsContainer::FunktionIndex = art;
  ds->*FunktionsContainer::FunktionHandle = funktion;
  return true;
}

bool TRecoTsTasten::Objekt(int taste, int satz, int objekt, int offset) {
  // The key is 100 times the button number, so button 5 gives 500.
  return RecoObjekt(taste, 100 * FTaste, satz, objekt, offset);
}

bool TRecoTsTasten::Led(TLedSatz satz, std::int32_t& feld) {
  int code = 0;
  // The same 3-bit code is checked against a different set per function kind. Set A allows 0..4, B
  // allows 0, 1 and 4, and C allows 0, 1, 4, 5 and 6, all with fallback 4. The set for no function
  // allows 0..3 with fallback 2.
  if (!Bits(1, 0, 3, code)) return false;
  switch (satz) {
    case TLedSatz::A:
      feld = Dekodieren(code, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 4, kLed, kAnzeige);
      break;
    case TLedSatz::B:
      feld = Dekodieren(code, {{0, 0}, {1, 1}, {4, 4}}, 4, kLed, kAnzeige);
      break;
    case TLedSatz::C:
      feld = Dekodieren(code, {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 6}}, 4, kLed, kAnzeige);
      break;
    case TLedSatz::Keine:
      feld = Dekodieren(code, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2, kLed, "Statusanzeige (Schaltobjekt)");
      break;
  }
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionKeineFunktion(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionKeineFunktion");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteKeine, "Keine Funktion", taste);
  if (ds == nullptr) return false;
  ds->*TasteKeine::FktStatusLed = 2;
  if (!Led(TLedSatz::Keine, ds->*TasteKeine::FktStatusLed)) return false;
  // Object numbers count from button 3, so button 5 uses object FTaste - 3 = 2.
  if (!Objekt(taste, 9, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionSchalten(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionSchalten");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteSchalten, "Schalten/Tasten", taste);
  if (ds == nullptr) return false;
  ds->*TasteSchalten::FktStatusLed = 4;
  ds->*TasteSchalten::TasteGedrueckt = 2;
  ds->*TasteSchalten::TasteLosgelassen = 0;
  // Every 2-bit command code has a row.
  if (!Led(TLedSatz::A, ds->*TasteSchalten::FktStatusLed) || !Bits(1, 6, 2, ds->*TasteSchalten::TasteGedrueckt) ||
      !Bits(1, 4, 2, ds->*TasteSchalten::TasteLosgelassen))
    return false;
  if (!Objekt(taste, 1, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionDimmen(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionDimmen");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteDimmen, "Dimmen", taste);
  if (ds == nullptr) return false;
  ds->*TasteDimmen::FktStatusLed = 4;
  ds->*TasteDimmen::DimmenTastenFunktion = 2;
  ds->*TasteDimmen::HellerDimmen = 6;
  ds->*TasteDimmen::DunklerDimmen = 6;
  ds->*TasteDimmen::StopTelegramm = 1;
  ds->*TasteDimmen::SchaltenDimmenBasis = 0;
  ds->*TasteDimmen::SchaltenDimmenFaktor = 4;
  ds->*TasteDimmen::TelegrammWiederholung = 0;
  ds->*TasteDimmen::ZeitZwischenDimmtelegrammen = 1;
  int c = 0;
  if (!Led(TLedSatz::A, ds->*TasteDimmen::FktStatusLed)) return false;
  if (!Bits(1, 4, 2, c)) return false;
  // Bits 4-5 map 1, 2 and 3 to 1, 2 and 0; code 0 has no row and gives 2.
  ds->*TasteDimmen::DimmenTastenFunktion = Dekodieren(
      c, {{1, 1}, {2, 2}, {3, 0}}, 2, "Befehl beim Drücken der Taste, Tastenfunktion", "Heller / Dunkler (UM)");
  // Only the directions the function uses are read: 1 and 2 need the brighter setting, 0 and 2 the
  // darker one. A setting that is not read keeps its preset 6.
  if ((ds->*TasteDimmen::DimmenTastenFunktion == 1 || ds->*TasteDimmen::DimmenTastenFunktion == 2) &&
      !HellerDimmen(ds->*TasteDimmen::HellerDimmen))
    return false;
  if ((ds->*TasteDimmen::DimmenTastenFunktion == 0 || ds->*TasteDimmen::DimmenTastenFunktion == 2) &&
      !DunklerDimmen(ds->*TasteDimmen::DunklerDimmen))
    return false;
  if (!Dimmzeiten(ds->*TasteDimmen::StopTelegramm, ds->*TasteDimmen::SchaltenDimmenBasis,
                  ds->*TasteDimmen::SchaltenDimmenFaktor, ds->*TasteDimmen::TelegrammWiederholung,
                  ds->*TasteDimmen::ZeitZwischenDimmtelegrammen))
    return false;
  // Dimming enters two objects with record 2, FTaste - 3 and FTaste + 9; for button 5 these are 2
  // and 14.
  if (!Objekt(taste, 2, FTaste - 3, -2) || !Objekt(taste, 2, FTaste + 9, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionJalousie(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionJalousie");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteJalousie, "Jalousie", taste);
  if (ds == nullptr) return false;
  ds->*TasteJalousie::FktStatusLed = 4;
  ds->*TasteJalousie::BedienKonzept = 1;
  ds->*TasteJalousie::StepMoveZeitBasis = 0;
  ds->*TasteJalousie::StepMoveZeitFaktor = 3;
  ds->*TasteJalousie::JalousieTastenFunktion = 1;
  ds->*TasteJalousie::LamellenverstellzeitBasis = 0;
  ds->*TasteJalousie::LamellenverstellzeitFaktor = 6;
  int c = 0;
  if (!Led(TLedSatz::B, ds->*TasteJalousie::FktStatusLed) ||
      !Bedienkonzept(ds->*TasteJalousie::BedienKonzept, ds->*TasteJalousie::StepMoveZeitBasis,
                     ds->*TasteJalousie::StepMoveZeitFaktor))
    return false;
  if (!Bits(1, 4, 2, c)) return false;
  // Bits 4-5 swap 0 and 1, and codes 2 and 3 fall back to 1.
  ds->*TasteJalousie::JalousieTastenFunktion = Dekodieren(c, {{0, 1}, {1, 0}}, 1, "Jalousie Tastenfunktion", "AUF");
  if (!Lamellenzeit(ds->*TasteJalousie::LamellenverstellzeitBasis, ds->*TasteJalousie::LamellenverstellzeitFaktor))
    return false;
  // Both blind objects use record 3, with the same two object numbers as dimming.
  if (!Objekt(taste, 3, FTaste - 3, -1) || !Objekt(taste, 3, FTaste + 9, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionLzNebenSt(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionLzNebenSt");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteSzenennebenstelle, "Lichtszenennebenstelle / -abruf", taste);
  if (ds == nullptr) return false;
  ds->*TasteSzenennebenstelle::FktStatusLed = 4;
  ds->*TasteSzenennebenstelle::SzNebenStFunktionAls = 0;
  ds->*TasteSzenennebenstelle::SpeicherFunktion = false;
  ds->*TasteSzenennebenstelle::SzenenNummer = 1;
  ds->*TasteSzenennebenstelle::SzenenNummerIntern = 1;
  int c = 0;
  if (!Led(TLedSatz::B, ds->*TasteSzenennebenstelle::FktStatusLed)) return false;
  if (!Bits(1, 4, 3, c)) return false;
  // Codes 0..3 split into two parts: c / 2 chooses the mode and the low bit the store function. So
  // c = 3 gives mode 1 with storing and c = 2 gives mode 1 without.
  if (c <= 3) {
    ds->*TasteSzenennebenstelle::SzNebenStFunktionAls = c / 2;
    ds->*TasteSzenennebenstelle::SpeicherFunktion = c % 2 == 1;
  } else {
    ds->*TasteSzenennebenstelle::SzNebenStFunktionAls = 0;
    ds->*TasteSzenennebenstelle::SpeicherFunktion = false;
    Melden("Funktion als", "Lichtszenennebenstelle");
    Melden("Speicherfunktion", "Nein");
  }
  if (!Byte(3, c)) return false;
  // Byte 3 holds the scene number minus one, so 4 gives scene 5. The mask turns 255 into 0, which
  // fails the range check and gives scene 1.
  const int n = (c + 1) & 0xFF;
  // Mode 1 takes an internal scene 1..8 and enters no object; the other mode takes a scene 1..64
  // and enters an object with record 5.
  if (ds->*TasteSzenennebenstelle::SzNebenStFunktionAls == 1) {
    ds->*TasteSzenennebenstelle::SzenenNummerIntern = Pruefen(n, n >= 1 && n <= 8, 1, "Szene (1..8)", "1");
  } else {
    ds->*TasteSzenennebenstelle::SzenenNummer = Pruefen(n, n >= 1 && n <= 64, 1, "Lichtszene (1..64)", "1");
    if (!Objekt(taste, 5, FTaste - 3, -1)) return false;
  }
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionWertgeber(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionWertgeber");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteWertgeber, "Wertgeber", taste);
  if (ds == nullptr) return false;
  ds->*TasteWertgeber::FktStatusLed = 4;
  ds->*TasteWertgeber::Wert = 255;
  ds->*TasteWertgeber::WerteVerstellungLang = 0;
  ds->*TasteWertgeber::ZeitZwTelegrammen = 1;
  ds->*TasteWertgeber::Schrittweite = 10;
  int c = 0;
  // Wert comes straight from byte 3, and bit 7 of byte 1 switches on adjustment by long press.
  if (!Led(TLedSatz::B, ds->*TasteWertgeber::FktStatusLed) || !Byte(3, ds->*TasteWertgeber::Wert) ||
      !Bits(1, 7, 1, ds->*TasteWertgeber::WerteVerstellungLang))
    return false;
  // Only with long-press adjustment are the two nibbles of byte 2 read. The high nibble gives the
  // telegram interval (4, 6, 7 and 8 to 0..3, anything else 1), and the low nibble gives the step,
  // kept within 1..10 or reset to 10.
  if (ds->*TasteWertgeber::WerteVerstellungLang == 1) {
    if (!Bits(2, 4, 4, c)) return false;
    ds->*TasteWertgeber::ZeitZwTelegrammen =
        Dekodieren(c, {{4, 0}, {6, 1}, {7, 2}, {8, 3}}, 1, "Zeit zwischen zwei Telegrammen", "1 s");
    if (!Bits(2, 0, 4, c)) return false;
    ds->*TasteWertgeber::Schrittweite = Pruefen(c, c >= 1 && c <= 10, 10, "Schrittweite (1..10)", "10");
  }
  if (!Objekt(taste, 4, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionAnalogWertgeber(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionAnalogWertgeber");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteAnalogwertgeber, "Analogwertgeber", taste);
  if (ds == nullptr) return false;
  ds->*TasteAnalogwertgeber::FktStatusLed = 4;
  ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion = 0;
  ds->*TasteAnalogwertgeber::WerteVerstellungLang = 0;
  ds->*TasteAnalogwertgeber::ZeitZwTelegrammen = 1;
  ds->*TasteAnalogwertgeber::Temperatur = 25;
  ds->*TasteAnalogwertgeber::SchrittweiteTemperatur = 1;
  ds->*TasteAnalogwertgeber::Helligkeit = 500;
  ds->*TasteAnalogwertgeber::SchrittweiteHelligkeit = 50;
  ds->*TasteAnalogwertgeber::WertEis10 = 0;
  ds->*TasteAnalogwertgeber::SchrittweiteWertEis10 = 3;
  int c = 0, w = 0;
  if (!Led(TLedSatz::B, ds->*TasteAnalogwertgeber::FktStatusLed)) return false;
  if (!Bits(1, 4, 3, c)) return false;
  // Bits 4-6 pick the kind: 3 gives 0, 2 gives 1 and 5 gives 2; any other code gives 0.
  ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion =
      Dekodieren(c, {{3, 0}, {2, 1}, {5, 2}}, 0, "Funktion als", "Temperaturwertgeber, EIS 5");
  if (!Bits(1, 7, 1, ds->*TasteAnalogwertgeber::WerteVerstellungLang)) return false;
  if (ds->*TasteAnalogwertgeber::WerteVerstellungLang == 1) {
    if (!Bits(2, 4, 4, c)) return false;
    ds->*TasteAnalogwertgeber::ZeitZwTelegrammen =
        Dekodieren(c, {{4, 0}, {6, 1}, {7, 2}, {8, 3}}, 1, "Zeit zwischen zwei Telegrammen", "1 s");
  }
  // The word at byte 3 means something different per kind: a float converted to a whole
  // temperature, a float converted to lux, or the raw 16-bit value.
  if (!Wort(3, w)) return false;
  const auto wort = static_cast<std::uint16_t>(w);
  if (ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion == 0) {
    ds->*TasteAnalogwertgeber::Temperatur = EibFloatToInt(wort, 1);
    // A temperature above 40 is replaced by 25 and reported, and the step stays 1.
    if (ds->*TasteAnalogwertgeber::Temperatur > 40) {
      ds->*TasteAnalogwertgeber::Temperatur = 25;
      Melden("Temperaturwert (0..40) * 1°C", "25");
    }
    ds->*TasteAnalogwertgeber::SchrittweiteTemperatur = 1;
  } else if (ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion == 1) {
    ds->*TasteAnalogwertgeber::Helligkeit = EibFloatToInt(wort, 2);
    // A brightness above 1500 lux falls back to 500 with a report, and the step is fixed at 50.
    if (ds->*TasteAnalogwertgeber::Helligkeit > 1500) {
      ds->*TasteAnalogwertgeber::Helligkeit = 500;
      Melden("Helligkeitswert (0..1500) * 1 Lux, in 50 Lux Schritten", "500");
    }
    ds->*TasteAnalogwertgeber::SchrittweiteHelligkeit = 50;
  } else {
    ds->*TasteAnalogwertgeber::WertEis10 = w;
    if (!Bits(2, 0, 4, c)) return false;
    // The step comes from the low nibble of byte 2; values 0..11 are kept and anything higher
    // gives 3.
    ds->*TasteAnalogwertgeber::SchrittweiteWertEis10 = Pruefen(c, c <= 11, 3, "Schrittweite", "10");
  }
  // The 16-bit value transmitter sends through the button's value object,
  // the two float transmitters through its analogue-value object, as the
  // button switches them.
  const int satz = ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion == 2 ? 7 : 6;
  if (!Objekt(taste, satz, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionReglerBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionReglerBedienung");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteReglerBedienung, "Raumtemperaturregler-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->*TasteReglerBedienung::FktStatusLed = 4;
  ds->*TasteReglerBedienung::ReaktionBeiTastendruck = 0;
  int c = 0;
  // Bits 4-7 map 0 to 4 and 2..5 to 0..3, while code 1 and codes above 5 give 0. No object is
  // entered for this kind, nor for the two kinds that follow.
  if (!Led(TLedSatz::C, ds->*TasteReglerBedienung::FktStatusLed) || !Bits(1, 4, 4, c)) return false;
  ds->*TasteReglerBedienung::ReaktionBeiTastendruck =
      Dekodieren(c, {{0, 4}, {2, 0}, {3, 1}, {4, 2}, {5, 3}}, 0, kReaktion, "Komfortbetrieb");
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionHeizungsuhrBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionHeizungsuhrBedienung");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteHeizungsuhr, "Heizungsuhr-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->*TasteHeizungsuhr::FktStatusLed = 4;
  ds->*TasteHeizungsuhr::ReaktionBeiTastendruck = 3;
  int c = 0;
  if (!Led(TLedSatz::C, ds->*TasteHeizungsuhr::FktStatusLed) || !Bits(1, 6, 2, c)) return false;
  // Bits 6-7 map 0, 1 and 2 to 1, 2 and 3; code 3 has no row and gives 3, which is also the
  // preset.
  ds->*TasteHeizungsuhr::ReaktionBeiTastendruck =
      Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}}, 3, kReaktion, "Heizungsuhr de- bzw. aktivieren (UM)");
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionSteuerfunktionBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionSteuerfunktionBedienung");
  TDatenStruktur* ds = Datensatz(ncK472TsTasteSteuerfkt, "Steuerfunktion-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->*TasteSteuerfkt::FktStatusLed = 4;
  ds->*TasteSteuerfkt::ReaktionBeiTastendruck = 3;
  ds->*TasteSteuerfkt::FktSteuerfkt = 0;
  int c = 0;
  if (!Led(TLedSatz::C, ds->*TasteSteuerfkt::FktStatusLed) || !Bits(1, 6, 2, c)) return false;
  ds->*TasteSteuerfkt::ReaktionBeiTastendruck =
      Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}}, 3, kReaktion, "Steuerfunktion de- bzw. aktivieren (UM)");
  // Bits 4-5 select the control function; only codes 0 and 1 are kept as they are, and 2 and 3
  // give 0.
  if (!Bits(1, 4, 2, c)) return false;
  ds->*TasteSteuerfkt::FktSteuerfkt = Dekodieren(c, {{0, 0}, {1, 1}}, 0, "Funktion", "Steuerfunktion 1");
  funktion = ds->Handle;
  return true;
}

}  // namespace MavuRecoK472
