#pragma once
// Language unit of the light-scene library: its texts 16000 to 16028, loaded
// when the library loads. "\n" in a text is a line feed, "\r" a carriage
// return.
#include <K47Export.h>

#include <string>

namespace Sprmavuszfktk472 {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavuszfktk472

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
