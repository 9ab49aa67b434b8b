#pragma once
// The ids of the control functions' texts by name. The library reads them
// from its own language unit; the program names each control function from
// the program's unit by the same name, so one id never stands for two
// texts.
namespace MavuStrFktK472 {

constexpr int SPR_STR_BASISTEMP_UEBER = 16200;
constexpr int SPR_STR_BASISTEMP_UNTER = 16201;
constexpr int SPR_STR_DATENTYP = 16202;
constexpr int SPR_STR_FUNKTION = 16203;
constexpr int SPR_STR_POLARITAET_SPERROBJEKT = 16204;
constexpr int SPR_STR_SPERROBJEKT = 16205;
constexpr int SPR_STR_VERZOEGERUNG_UEBER = 16206;
constexpr int SPR_STR_VERZOEGERUNG_UNTER = 16207;
constexpr int SPR_STR_HINWEIS = 16208;
constexpr int SPR_STR_DATENTYP_ANDERS = 16209;
constexpr int SPR_STR_WERT_BEI_UEBER = 16210;
constexpr int SPR_STR_WERT_BEI_UNTER = 16211;
constexpr int SPR_STR_WERT_UEBER = 16212;
constexpr int SPR_STR_WERT_UNTER = 16213;
constexpr int SPR_STR_FRAGE_DATENTYP = 16214;
constexpr int SPR_STR_NULL = 16215;
constexpr int SPR_STR_SCHALTEN = 16216;
constexpr int SPR_STR_WERT = 16217;
constexpr int SPR_STR_EINS = 16218;
constexpr int SPR_STR_INVERTIERT = 16219;
constexpr int SPR_STR_KEIN_WERT = 16220;
constexpr int SPR_STR_NICHT_INVERTIERT = 16221;
constexpr int SPR_STR_SCHALTUHR = 16222;
constexpr int SPR_STR_TEMPERATURABHAENGIG = 16223;
constexpr int SPR_STR_WERT_VERSENDEN = 16224;
// The name the program gives each control function, with its number.
constexpr int SPR_STR_NAME = 16225;
constexpr int SPR_STR_NICHT_TEMPERATURABHAENGIG = 16226;
}  // namespace MavuStrFktK472
