#pragma once
// Dumps the bytes of one page into the target-system log before it is sent,
// as both download engines do. A failing dump is logged one level deeper,
// shown in the detail message box and ends the download with E_DetailMsgBox
// "DOWNLOAD"; a failure without a message ends it with a plain exception.
#include <cstdint>

class THexFileData;

namespace IxarZielsystemD {

class TZielsystemLog;

void DumpDownloadPage(TZielsystemLog* log, const THexFileData* pImage, std::uint32_t dwStart,
                      std::uint16_t wSize, const char* datei, int zeile, const char* funktion);

}  // namespace IxarZielsystemD
