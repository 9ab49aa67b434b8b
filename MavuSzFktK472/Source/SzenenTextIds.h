#pragma once
// The ids of the light-scene texts by name. The library reads them from its
// own language unit; the program's scene code shows the notice, the
// questions and the names from the program's unit by the same names, so
// one id never stands for two texts.
namespace MavuSzFktK472 {
constexpr int SPR_AUSGANG_NR = 16000;
constexpr int SPR_DATENTYP = 16001;
constexpr int SPR_SCHALTEN = 16002;
constexpr int SPR_WERT = 16003;
constexpr int SPR_JALOUSIE = 16004;
constexpr int SPR_JALOUSIEPOSITION = 16005;
constexpr int SPR_PROZENT = 16006;
constexpr int SPR_BYTE = 16007;
constexpr int SPR_FRAGE_AUSSCHALTEN = 16008;
constexpr int SPR_ACHTUNG = 16009;
constexpr int SPR_WERTE_TYP = 16010;
constexpr int SPR_AUSGANG_SENDEN = 16011;
constexpr int SPR_HINWEIS = 16012;
constexpr int SPR_ALLGEMEIN = 16013;
constexpr int SPR_BEZEICHNUNG = 16014;
constexpr int SPR_MAX_LICHTSZENEN = 16015;
constexpr int SPR_FRAGE_DATENTYP_AUSGANG = 16016;
constexpr int SPR_FRAGE_DATENTYP = 16017;
constexpr int SPR_FRAGE_WERTE_TYP_AUSGANG = 16018;
constexpr int SPR_FRAGE_WERTE_TYP = 16019;
constexpr int SPR_AB = 16020;
constexpr int SPR_AUF = 16021;
constexpr int SPR_HANDLE_INDEX = 16022;
constexpr int SPR_WERT_PROZENT = 16023;
constexpr int SPR_WERT_BYTE = 16024;
constexpr int SPR_SZENE = 16027;
constexpr int SPR_SZENEN_FUNKTION = 16028;
}  // namespace MavuSzFktK472
