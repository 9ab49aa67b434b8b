/*
 * Declares the exported text lookup and the named ids used to fetch each display and system text.
 * Every constant equals an id in the table of the source file, so adding a text needs both an
 * entry there and a constant here with the same number. The constants are plain compile-time ints,
 * so callers may use them in switch labels or array sizes.
 */
#pragma once
// Language unit of the device system object and the display settings:
// texts 11000 to 11096, loaded when the library loads.
#include <K47Export.h>

#include <string>

namespace MavuK472 {
namespace Sprmavuk472 {
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavuk472

// The numbers run from 11000 and skip 11008, so the content names 11001 to 11007 are followed
// directly by the row caption at 11009.
constexpr int SPR_K472_DISPLAY = 11000;
constexpr int SPR_K472_AUSSENTEMPERATUR = 11001;
constexpr int SPR_K472_AUSSEN_UHR = 11002;
constexpr int SPR_K472_RAUMTEMPERATUR = 11003;
constexpr int SPR_K472_RAUM_AUSSEN_UHR = 11004;
constexpr int SPR_K472_RAUM_AUSSEN = 11005;
constexpr int SPR_K472_RAUM_UHR = 11006;
constexpr int SPR_K472_UHRZEIT = 11007;
constexpr int SPR_K472_ANZEIGE_VON = 11009;
// Its text states the range 0.5 to 127.5 seconds that the change-time row accepts.
constexpr int SPR_K472_WECHSEL_ANZEIGE = 11010;
constexpr int SPR_K472_AUSGESCHALTET = 11011;
constexpr int SPR_K472_EINGESCHALTET = 11012;
constexpr int SPR_K472_TASTSENSOR_FUNKTION = 11013;
constexpr int SPR_K472_REGLER_FUNKTION = 11014;
constexpr int SPR_K472_ALARMFUNKTION = 11015;
constexpr int SPR_K472_SCHALTTELEGRAMM = 11016;
constexpr int SPR_K472_WERTETELEGRAMM = 11017;
constexpr int SPR_K472_DATENFORMAT = 11018;
constexpr int SPR_K472_SCHALTWERT = 11019;
constexpr int SPR_K472_WERT = 11020;
constexpr int SPR_K472_WERT_ZURUECKSETZEN = 11021;
// Duration labels for 1 s to 3 s; the 0,5 s and 5 s labels sit apart at 11032 and 11033.
constexpr int SPR_K472_1S = 11022;
constexpr int SPR_K472_2S = 11023;
constexpr int SPR_K472_3S = 11024;
constexpr int SPR_K472_LEUCHTDAUER = 11025;
constexpr int SPR_K472_EIN = 11026;
constexpr int SPR_K472_AUS = 11027;
constexpr int SPR_K472_AUTO_ABSCHALTUNG = 11028;
constexpr int SPR_K472_OBJEKT_AUS = 11029;
constexpr int SPR_K472_OBJEKT_EIN = 11030;
constexpr int SPR_K472_DISPLAY_BELEUCHTUNG = 11031;
constexpr int SPR_K472_05S = 11032;
constexpr int SPR_K472_5S = 11033;
constexpr int SPR_K472_BELEUCHTUNG_BASIS = 11034;
constexpr int SPR_K472_BELEUCHTUNG_FAKTOR = 11035;
constexpr int SPR_K472_KEINE_BEDIENUNG = 11036;
constexpr int SPR_K472_ERSTE_BEDIENEBENE = 11037;
constexpr int SPR_K472_ALLE_BEDIENEBENEN = 11038;
constexpr int SPR_K472_ZUGRIFF_BEDIENEBENEN = 11039;
// A message text rather than a grid caption; it stands alone between 11039 and 11078.
constexpr int SPR_K472_OBJEKT_LOESCHEN_FEHLER = 11055;
constexpr int SPR_K472_SZENEN_FUNKTION = 11078;
// Its text holds a %d, so callers format it with the function's number, giving captions such as
// "Steuer-Funktion 1".
constexpr int SPR_K472_STEUER_FUNKTION = 11079;
constexpr int SPR_K472_SOLLTEMPERATUR = 11083;
constexpr int SPR_K472_SOLL_UHR = 11084;
constexpr int SPR_K472_SOLL_AUSSEN_UHR = 11085;
constexpr int SPR_K472_SOLL_AUSSEN = 11086;
// The three operating LED ids mirror the lighting ids 11031, 11034 and 11035 but sit at the end of
// the range.
constexpr int SPR_K472_BETRIEBS_LED = 11094;
constexpr int SPR_K472_BETRIEBS_LED_BASIS = 11095;
constexpr int SPR_K472_BETRIEBS_LED_FAKTOR = 11096;
}  // namespace MavuK472
