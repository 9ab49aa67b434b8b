#pragma once
// Language unit of the controller library: its texts 14000 to 14207, loaded
// when the library loads.
#include <K47Export.h>

#include <string>

namespace Sprmavurtrfktk472 {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavurtrfktk472

// Heating clock.
constexpr int SPR_HEIZUNGSUHR = 14188;
constexpr int SPR_HEIZUNGSUHR_UEBER_BUS_SPERREN = 14189;
constexpr int SPR_HEIZUNGSUHR_INVERTIERT = 14190;
constexpr int SPR_HEIZUNGSUHR_NICHT_INVERTIERT = 14191;
constexpr int SPR_HEIZUNGSUHR_POLARITAET_SPERROBJEKT = 14192;
constexpr int SPR_HEIZUNGSUHR_NICHT_AKTIV = 14204;

// Controller functionality.
constexpr int SPR_REGLER_ANWESENHEIT_NICHT_PRAESENZTASTE = 14205;
