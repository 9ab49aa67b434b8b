#pragma once
// Language unit of the push-button sensor library: its texts from 12000
// on, loaded when the library loads.
#include <K47Export.h>

#include <string>

namespace Sprmavumodults {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavumodults

namespace MavuTsFktK472 {
constexpr int SPR_LED_TASTENFKT_AKTIV = 12069;
constexpr int SPR_LED_TASTENFKT_INAKTIV = 12070;
constexpr int SPR_LED_BETAETIGUNG = 12075;
constexpr int SPR_LED_IMMER_AUS = 12076;
constexpr int SPR_LED_IMMER_EIN = 12077;
constexpr int SPR_LED_STATUS = 12078;
constexpr int SPR_LED_STATUS_INVERTIERT = 12079;
}  // namespace MavuTsFktK472
