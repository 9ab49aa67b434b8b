/*
 * Collects parameters that were given their default value and shows them all together.
 * ErrorDefaultParam appends one entry per call, keeping order and duplicates, and ShowErrors turns
 * the whole list into one detail box.
 */
#include "RecoErrors.h"

#include <FehlerAnzeige.h>
#include <LogFkt.h>

TRecoErrors::TRecoErrors() = default;
TRecoErrors::~TRecoErrors() = default;

void TRecoErrors::ErrorDefaultParam(const std::string& teil, const std::string& parameter,
                                    const std::string& standard, const std::string& extra) {
  LOG_FKT("TRecoErrors::ErrorDefaultParam");
  FEintraege.push_back({teil, parameter, standard, extra});
}

void TRecoErrors::ShowErrors() {
  LOG_FKT("TRecoErrors::ShowErrors");
  if (FEintraege.empty()) return;
  std::string detail;
  for (const auto& e : FEintraege) {
    // Each entry becomes one line: Teil "A", Parameter "P", Default "0" and an empty Extra give
    // "A: P = 0"; a non-empty Extra follows after one space.
    detail += e.Teil + ": " + e.Parameter + " = " + e.Default + (e.Extra.empty() ? "" : " " + e.Extra) + "\n";
  }
  ShowDetailMessageBox("Parameter mit Standardwert", "Rekonstruktion", detail, "platform/MavuRecoBaseB/Source/RecoErrors",
                       __LINE__, "TRecoErrors::ShowErrors", 0x30);
}
