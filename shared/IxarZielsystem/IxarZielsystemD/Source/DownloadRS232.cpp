/*
 * Entry point and progress display of the RS232 engine. Download builds a local cluster pool,
 * first prepares every cluster, then transfers them in address order. The pool and all its
 * clusters and pages are destroyed when Download returns or throws. Anzeige reads the address and
 * byte counters that the pages update on the target system.
 */
#include "DownloadRS232.h"

#include "BootloaderProtokollIxar1RS232.h"
#include "DownloadRS232ClusterPool.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemLog.h"

#include <WinTime.h>

namespace IxarZielsystemD {

TDownloadRS232::TDownloadRS232(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

bool TDownloadRS232::Download(THexFileData* image, std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize,
                              TEnumDownloadInit eInit) {
  pZielsystem->pLog->Write("*** TDownloadRS232::Download(THexFileData)");
  // Blocks are cut to the client buffer and each goes out as DataWrite frames:
  // a size that holds no data byte is refused before the device is touched.
  TBootloaderProtokollIxar1RS232::PruefeClientBufferSize(pZielsystem->GetClientBufferSize(),
                                                         "TDownloadRS232::Download");
  TDownloadRS232ClusterPool pool(pZielsystem, image, dwPageAnzahl, dwPageSize, eInit);
  // All clusters are prepared and logged before the first byte is sent, so a failing dump stops
  // the download before the device is opened.
  pool.Erstellen();
  pool.Uebertragung();
  return true;
}

void TDownloadRS232::Anzeige() {
  TZielsystem* z = pZielsystem;
  z->dwTickNow = GetTickCount();
  // With no bytes to write the display shows 0 instead of dividing by zero; 0x300 of 0x1000
  // written shows 18.8%.
  const float prozent =
      z->dwToWrite == 0 ? 0.0f : static_cast<float>(z->dwWritten) * 100.0f / static_cast<float>(z->dwToWrite);
  const std::string text = Format("%s=0x%05lX: %s=%lu/%lu  - %5.1f%%", SprIxarZielsystem(SPR_ADRESSE).c_str(),
                                  static_cast<unsigned long>(z->dwAddr), SprIxarZielsystem(SPR_DATEN).c_str(),
                                  static_cast<unsigned long>(z->dwWritten), static_cast<unsigned long>(z->dwToWrite),
                                  static_cast<double>(prozent));
  // Every progress update is also a point where the user can abort.
  z->ggfBenutzerAbbruch("Benutzer-Abbruch");
  z->MeterText2(text);
  z->MeterPosition();
  z->pLog->Write("ANZEIGE: " + text);
  TLogEinrueckung einrueckung(z->pLog);
  // The tick difference is taken as 32 bits, so a wrap of GetTickCount between start and now still
  // yields the elapsed time.
  z->pLog->Write(Format("Addr=0x%06X ToWrite=0x%06X Written=0x%06X Runtime= %.3fs Start=%lu Now=%lu", z->dwAddr,
                        z->dwToWrite, z->dwWritten,
                        static_cast<double>(static_cast<std::uint32_t>(z->dwTickNow - z->dwTickStart)) / 1000.0,
                        static_cast<unsigned long>(z->dwTickStart), static_cast<unsigned long>(z->dwTickNow)));
}

}  // namespace IxarZielsystemD
