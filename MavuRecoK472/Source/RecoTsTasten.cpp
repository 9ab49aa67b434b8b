#include "RecoTsTasten.h"

#include "RecoK472Zielsystem.h"

#include <DatenStruktur.h>

#include <LogFkt.h>

namespace MavuRecoK472 {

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
  TDatenStruktur* ds = Datensatz(6905, FName, FParent);
  if (ds == nullptr) return false;
  ds->Param1 = FTaste;
  ds->Param5 = FTaste;
  int code = 0, funktion = 0, art = 0;
  if (!Byte(0, code)) return false;
  bool ok = false;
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
  ds->Param4 = art;
  ds->Param3 = funktion;
  return true;
}

bool TRecoTsTasten::Objekt(int taste, int satz, int objekt, int offset) {
  return RecoObjekt(taste, 100 * FTaste, satz, objekt, offset);
}

bool TRecoTsTasten::Led(TLedSatz satz, std::int32_t& feld) {
  int code = 0;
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
  TDatenStruktur* ds = Datensatz(6907, "Keine Funktion", taste);
  if (ds == nullptr) return false;
  ds->Param3 = 2;
  if (!Led(TLedSatz::Keine, ds->Param3)) return false;
  if (!Objekt(taste, 9, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionSchalten(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionSchalten");
  TDatenStruktur* ds = Datensatz(6908, "Schalten/Tasten", taste);
  if (ds == nullptr) return false;
  ds->Param5 = 4;
  ds->Param3 = 2;
  ds->Param4 = 0;
  // Every 2-bit command code has a row.
  if (!Led(TLedSatz::A, ds->Param5) || !Bits(1, 6, 2, ds->Param3) || !Bits(1, 4, 2, ds->Param4)) return false;
  if (!Objekt(taste, 1, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionDimmen(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionDimmen");
  TDatenStruktur* ds = Datensatz(6909, "Dimmen", taste);
  if (ds == nullptr) return false;
  ds->Param6 = 4;
  ds->Param5 = 2;
  ds->Param7 = 6;
  ds->Param8 = 6;
  ds->Param4 = 1;
  ds->Param9 = 0;
  ds->Param10 = 4;
  ds->Param3 = 0;
  ds->Param11 = 1;
  int c = 0;
  if (!Led(TLedSatz::A, ds->Param6)) return false;
  if (!Bits(1, 4, 2, c)) return false;
  ds->Param5 = Dekodieren(c, {{1, 1}, {2, 2}, {3, 0}}, 2, "Befehl beim Drücken der Taste, Tastenfunktion",
                          "Heller / Dunkler (UM)");
  if ((ds->Param5 == 1 || ds->Param5 == 2) && !HellerDimmen(ds->Param7)) return false;
  if ((ds->Param5 == 0 || ds->Param5 == 2) && !DunklerDimmen(ds->Param8)) return false;
  if (!Dimmzeiten(ds->Param4, ds->Param9, ds->Param10, ds->Param3, ds->Param11)) return false;
  if (!Objekt(taste, 2, FTaste - 3, -2) || !Objekt(taste, 2, FTaste + 9, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionJalousie(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionJalousie");
  TDatenStruktur* ds = Datensatz(6910, "Jalousie", taste);
  if (ds == nullptr) return false;
  ds->Param5 = 4;
  ds->Param3 = 1;
  ds->Param8 = 0;
  ds->Param9 = 3;
  ds->Param4 = 1;
  ds->Param6 = 0;
  ds->Param7 = 6;
  int c = 0;
  if (!Led(TLedSatz::B, ds->Param5) || !Bedienkonzept(ds->Param3, ds->Param8, ds->Param9)) return false;
  if (!Bits(1, 4, 2, c)) return false;
  ds->Param4 = Dekodieren(c, {{0, 1}, {1, 0}}, 1, "Jalousie Tastenfunktion", "AUF");
  if (!Lamellenzeit(ds->Param6, ds->Param7)) return false;
  if (!Objekt(taste, 3, FTaste - 3, -1) || !Objekt(taste, 3, FTaste + 9, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionLzNebenSt(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionLzNebenSt");
  TDatenStruktur* ds = Datensatz(6911, "Lichtszenennebenstelle / -abruf", taste);
  if (ds == nullptr) return false;
  ds->Param4 = 4;
  ds->Param3 = 0;
  ds->Bool3 = false;
  ds->Param5 = 1;
  ds->Param6 = 1;
  int c = 0;
  if (!Led(TLedSatz::B, ds->Param4)) return false;
  if (!Bits(1, 4, 3, c)) return false;
  if (c <= 3) {
    ds->Param3 = c / 2;
    ds->Bool3 = c % 2 == 1;
  } else {
    ds->Param3 = 0;
    ds->Bool3 = false;
    Melden("Funktion als", "Lichtszenennebenstelle");
    Melden("Speicherfunktion", "Nein");
  }
  if (!Byte(3, c)) return false;
  const int n = (c + 1) & 0xFF;
  if (ds->Param3 == 1) {
    ds->Param6 = Pruefen(n, n >= 1 && n <= 8, 1, "Szene (1..8)", "1");
  } else {
    ds->Param5 = Pruefen(n, n >= 1 && n <= 64, 1, "Lichtszene (1..64)", "1");
    if (!Objekt(taste, 5, FTaste - 3, -1)) return false;
  }
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionWertgeber(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionWertgeber");
  TDatenStruktur* ds = Datensatz(6912, "Wertgeber", taste);
  if (ds == nullptr) return false;
  ds->Param5 = 4;
  ds->Param8 = 255;
  ds->Param3 = 0;
  ds->Param6 = 1;
  ds->Param7 = 10;
  int c = 0;
  if (!Led(TLedSatz::B, ds->Param5) || !Byte(3, ds->Param8) || !Bits(1, 7, 1, ds->Param3)) return false;
  if (ds->Param3 == 1) {
    if (!Bits(2, 4, 4, c)) return false;
    ds->Param6 = Dekodieren(c, {{4, 0}, {6, 1}, {7, 2}, {8, 3}}, 1, "Zeit zwischen zwei Telegrammen", "1 s");
    if (!Bits(2, 0, 4, c)) return false;
    ds->Param7 = Pruefen(c, c >= 1 && c <= 10, 10, "Schrittweite (1..10)", "10");
  }
  if (!Objekt(taste, 4, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionAnalogWertgeber(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionAnalogWertgeber");
  TDatenStruktur* ds = Datensatz(6913, "Analogwertgeber", taste);
  if (ds == nullptr) return false;
  ds->Param5 = 4;
  ds->Param4 = 0;
  ds->Param3 = 0;
  ds->Param6 = 1;
  ds->Param10 = 25;
  ds->Param9 = 1;
  ds->Param8 = 500;
  ds->Param7 = 50;
  ds->Param12 = 0;
  ds->Param11 = 3;
  int c = 0, w = 0;
  if (!Led(TLedSatz::B, ds->Param5)) return false;
  if (!Bits(1, 4, 3, c)) return false;
  ds->Param4 = Dekodieren(c, {{3, 0}, {2, 1}, {5, 2}}, 0, "Funktion als", "Temperaturwertgeber, EIS 5");
  if (!Bits(1, 7, 1, ds->Param3)) return false;
  if (ds->Param3 == 1) {
    if (!Bits(2, 4, 4, c)) return false;
    ds->Param6 = Dekodieren(c, {{4, 0}, {6, 1}, {7, 2}, {8, 3}}, 1, "Zeit zwischen zwei Telegrammen", "1 s");
  }
  if (!Wort(3, w)) return false;
  const auto wort = static_cast<std::uint16_t>(w);
  if (ds->Param4 == 0) {
    ds->Param10 = EibFloatToInt(wort, 1);
    if (ds->Param10 > 40) {
      ds->Param10 = 25;
      Melden("Temperaturwert (0..40) * 1°C", "25");
    }
    ds->Param9 = 1;
  } else if (ds->Param4 == 1) {
    ds->Param8 = EibFloatToInt(wort, 2);
    if (ds->Param8 > 1500) {
      ds->Param8 = 500;
      Melden("Helligkeitswert (0..1500) * 1 Lux, in 50 Lux Schritten", "500");
    }
    ds->Param7 = 50;
  } else {
    ds->Param12 = w;
    if (!Bits(2, 0, 4, c)) return false;
    ds->Param11 = Pruefen(c, c <= 11, 3, "Schrittweite", "10");
  }
  if (!Objekt(taste, 6, FTaste - 3, -1)) return false;
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionReglerBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionReglerBedienung");
  TDatenStruktur* ds = Datensatz(6914, "Raumtemperaturregler-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->Param3 = 4;
  ds->Param4 = 0;
  int c = 0;
  if (!Led(TLedSatz::C, ds->Param3) || !Bits(1, 4, 4, c)) return false;
  ds->Param4 = Dekodieren(c, {{0, 4}, {2, 0}, {3, 1}, {4, 2}, {5, 3}}, 0, kReaktion, "Komfortbetrieb");
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionHeizungsuhrBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionHeizungsuhrBedienung");
  TDatenStruktur* ds = Datensatz(6929, "Heizungsuhr-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->Param3 = 4;
  ds->Param4 = 3;
  int c = 0;
  if (!Led(TLedSatz::C, ds->Param3) || !Bits(1, 6, 2, c)) return false;
  ds->Param4 = Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}}, 3, kReaktion, "Heizungsuhr de- bzw. aktivieren (UM)");
  funktion = ds->Handle;
  return true;
}

bool TRecoTsTasten::RecoParameterFunktionSteuerfunktionBedienung(int taste, int& funktion) {
  LOG_FKT("TRecoTsTasten::RecoParameterFunktionSteuerfunktionBedienung");
  TDatenStruktur* ds = Datensatz(6930, "Steuerfunktion-Bedienung", taste);
  if (ds == nullptr) return false;
  ds->Param3 = 4;
  ds->Param4 = 3;
  ds->Param5 = 0;
  int c = 0;
  if (!Led(TLedSatz::C, ds->Param3) || !Bits(1, 6, 2, c)) return false;
  ds->Param4 = Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}}, 3, kReaktion, "Steuerfunktion de- bzw. aktivieren (UM)");
  if (!Bits(1, 4, 2, c)) return false;
  ds->Param5 = Dekodieren(c, {{0, 0}, {1, 1}}, 0, "Funktion", "Steuerfunktion 1");
  funktion = ds->Handle;
  return true;
}

}  // namespace MavuRecoK472
