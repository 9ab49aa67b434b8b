#pragma once
// Language unit of the object-model base: its texts 200 to 214, loaded when
// the library loads. "\n" in a text is a line break.
#include <K47Export.h>

#include <string>

namespace Sprmavubasicd {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavubasicd

constexpr int SPR_NEIN = 200;
constexpr int SPR_JA = 201;
constexpr int SPR_AUS = 202;
constexpr int SPR_EIN = 203;
constexpr int SPR_GESPERRT = 204;
constexpr int SPR_FREIGEGEBEN = 205;
constexpr int SPR_1_TELEGRAMM = 206;
constexpr int SPR_0_TELEGRAMM = 207;
constexpr int SPR_DATENQUELLE_NICHT_GEFUNDEN = 208;
constexpr int SPR_KEINE_GUELTIGEN_DATEN = 209;
constexpr int SPR_DATENSATZ_NICHT_GEFUNDEN = 210;
constexpr int SPR_NICHT_AENDERN = 211;
constexpr int SPR_AENDERN = 212;
constexpr int SPR_LEER = 213;
constexpr int SPR_GEAENDERT_MARKE = 214;
