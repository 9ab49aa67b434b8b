/*
 * Runs an EIB image download through a cluster pool held on the stack, and shows progress from the
 * facade's counters. Download first builds every cluster, page and procedure and only then
 * transfers them, so an error while building leaves the device untouched. Failures come out as
 * exceptions, and the pool is destroyed on every way out. Anzeige only reads dwAddr, dwWritten,
 * dwToWrite and the tick counters, which are kept elsewhere.
 */
#include "DownloadEib.h"

#include "DownloadEibClusterPool.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemLog.h"

#include <WinTime.h>

namespace IxarZielsystemD {

TDownloadEib::TDownloadEib(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

bool TDownloadEib::Download(THexFileData* image, std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize,
                            TEnumDownloadInit eInit) {
  pZielsystem->pLog->Write("*** TDownloadEib::Download(THexFileData)");
  // Every procedure is built before the first byte goes out; the pool with its
  // clusters, pages and procedures goes away on every way out.
  TDownloadEibClusterPool pool(pZielsystem, image, dwPageAnzahl, dwPageSize, eInit);
  pool.Erstellen();
  pool.Uebertragung();
  return true;
}

void TDownloadEib::Anzeige(TZielsystem* zs) {
  zs->dwTickNow = GetTickCount();
  // The zero check keeps an empty job from dividing by zero. For example, 300 of 1200 bytes shows
  // 25.0%.
  const float prozent = zs->dwToWrite == 0 ? 0.0f : static_cast<float>(zs->dwWritten * 100.0 / zs->dwToWrite);
  const std::string text =
      Format("%s=0x%05lX: %s=%lu/%lu  - %5.1f%%", SprIxarZielsystem(SPR_ADRESSE).c_str(),
             static_cast<unsigned long>(zs->dwAddr), SprIxarZielsystem(SPR_DATEN).c_str(),
             static_cast<unsigned long>(zs->dwWritten), static_cast<unsigned long>(zs->dwToWrite),
             static_cast<double>(prozent));
  zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
  zs->MeterText2(text);
  zs->MeterPosition();
  zs->pLog->Write("ANZEIGE: " + text);
  TLogEinrueckung einrueckung(zs->pLog);
  // Casting the tick difference to 32 bits keeps the elapsed time right across a wrap of the
  // counter. Start 0xFFFFFF00 and now 0x100 give 0x200, which is 512 ms, shown as 0.512s.
  zs->pLog->Write(Format("Addr=0x%06X ToWrite=0x%06X Written=0x%06X Runtime= %.3fs Start=%lu Now=%lu", zs->dwAddr,
                         zs->dwToWrite, zs->dwWritten, static_cast<std::uint32_t>(zs->dwTickNow - zs->dwTickStart) * 0.001,
                         static_cast<unsigned long>(zs->dwTickStart), static_cast<unsigned long>(zs->dwTickNow)));
}

}  // namespace IxarZielsystemD
