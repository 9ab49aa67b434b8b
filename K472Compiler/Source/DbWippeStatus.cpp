/*
 * Reads how a rocker's status object is to be shown, from the status record below that rocker, and
 * turns that mode into the LED code of either side through a fixed table of eight (left, right)
 * pairs. Einlesen has to run before GetStatusLedByte, which otherwise sees mode 0.
 */
#include "DbWippeStatus.h"

#include <memory>

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

namespace {
constexpr TDbOrt kEinlesen{"TDbWippeStatus::Einlesen()", "K472Compiler/Source/DbWippeStatus"};
constexpr TDbOrt kLed{"TDbWippeStatus::GetStatusLedByte()", "K472Compiler/Source/DbWippeStatus"};
}  // namespace

void TDbWippeStatus::Einlesen(TDbQuelle* src, std::int32_t hWippe) {
  LOG_FKT("TDbWippeStatus::Einlesen");
  std::unique_ptr<TDbQuelle> kinder;
  try {
    // The filter is taken only when there is a source. Without one, or when the filter throws,
    // kinder stays empty and the check below reports missing data.
    if (src != nullptr) kinder.reset(src->Filter<int>("Parent", hWippe));
  } catch (...) {
    DbFehler(kEinlesen, "Src->Filter<int>(\"Parent\", hWippe)", __LINE__);
  }
  if (!kinder) DbFehler(kEinlesen, "keine Daten", __LINE__);
  TDatenStruktur ds;
  if (!kinder->Find<int>("Typ", ncK472TsWippeStatus, ds)) {
    DbFehler(kEinlesen, "Suchfehler: Find<int>(\"Typ\", ncK472TsWippeStatus)", __LINE__);
  }
  // Only this one field of the status record is kept.
  eStatusObjektAnzeigenUeber = DbByte(ds.*K472Felder::WippeStatus::StatusObjektAnzeigenUeber);
}

std::uint8_t TDbWippeStatus::GetStatusLedByte(std::uint8_t seite) const {
  LOG_FKT("TDbWippeStatus::GetStatusLedByte");
  // (left, right) per mode.
  static constexpr std::uint8_t kCodes[8][2] = {{2, 2}, {2, 0}, {0, 2}, {3, 3}, {3, 0}, {0, 3}, {1, 1}, {0, 0}};
  // The mode is read as a signed byte, so a stored value above 127 fails the lower bound too: 200
  // becomes -56.
  const auto modus = static_cast<std::int8_t>(eStatusObjektAnzeigenUeber);
  if (modus < 0 || modus > 7) {
    DbFehler(kLed, "Dieses enum 'TEnumStatusObjektAnzeigenUeber' wird nicht unterstuetzt!", __LINE__);
  }
  // Side 0 takes the first column of the row and any other side takes the second.
  return kCodes[modus][seite == 0 ? 0 : 1];
}

}  // namespace K472Compiler
