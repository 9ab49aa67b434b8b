/*
 * Logs the hex dump of one page and turns any failure of that dump into an exception that stops
 * the download. The caller's file name, line and function go to the message box, so the report
 * points at the page that was being dumped.
 */
#include "DownloadPageDump.h"

#include "Format.h"
#include "HexFileData.h"
#include "ZielsystemLog.h"

#include <FehlerAnzeige.h>
#include <SysUtils.h>

#include <string>

namespace IxarZielsystemD {

void DumpDownloadPage(TZielsystemLog* log, const THexFileData* pImage, std::uint32_t dwStart,
                      std::uint16_t wSize, const char* datei, int zeile, const char* funktion) {
  try {
    log->Dump(pImage, dwStart, wSize);
  } catch (const std::exception& e) {
    const std::string text = Format("Fehler in LOG_Dump(%s) = '%s'", pImage->Name.c_str(), e.what());
    {
      TLogEinrueckung einrueckung(log);
      log->Write(text);
    }
    ShowDetailMessageBox("DOWNLOAD", text, text, datei, zeile, funktion, 0x10);
    throw E_DetailMsgBox("DOWNLOAD");
  } catch (...) {
    const std::string text = Format("Fehler in LOG_Dump(%s)", pImage->Name.c_str());
    {
      TLogEinrueckung einrueckung(log);
      log->Write(text);
    }
    throw Exception(text);
  }
}

}  // namespace IxarZielsystemD
