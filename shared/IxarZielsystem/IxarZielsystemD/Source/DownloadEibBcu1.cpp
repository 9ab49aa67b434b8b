#include "DownloadEibBcu1.h"

#include "BootloaderProtokollIxar1Eib.h"
#include "Format.h"
#include "HexFileData.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemADM1.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/DownloadEibBcu1";
}

TDownloadEibBcu1::TDownloadEibBcu1(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

TDownloadEibBcu1::~TDownloadEibBcu1() = default;

void TDownloadEibBcu1::Aufbereitung(THexFileData* image) {
  const std::uint32_t dwStart = image->dwAddrStart;
  const std::uint32_t dwEnd = image->dwAddrEnd;
  const std::uint32_t dwSize = dwEnd - dwStart + 1;
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** Aufbereitung()");
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_DATEN_FUER_BCU));
  pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");

  for (const std::uint32_t a : {0x104u, 0x101u, 0x102u, 0x103u, 0x117u, 0x118u, 0x1FFu}) image->ClrPatch(a);
  image->SetData(0x10D, 0x00);
  image->SetPatch(0x10D);
  // The group address table's length byte is written second, before the
  // rest of the table, but with the image's own value: a length of 1 here
  // would leave the device with an empty group address table after every
  // download (only the physical address), so no group telegram would reach
  // the application and a read-out could never rebuild the links.
  image->SetPatch(0x116);

  const std::uint32_t dwDataToWrite = image->PatchAnzahl();
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("BCU: dwStart=0x%06X dwSize=0x%06X dwDataToWrite=0x%06X", dwStart, dwSize, dwDataToWrite));
  }
  log->Dump(image);

  pProzedur = std::make_unique<TADM1>(100);
  auto segment = std::make_unique<TADM1_Segment>(2, dwStart, dwEnd);
  for (std::uint64_t a = dwStart; a <= dwEnd; ++a)
    if (image->GetPatch(static_cast<std::uint32_t>(a)))
      segment->Add(static_cast<std::uint32_t>(a), image->GetData(static_cast<std::uint32_t>(a)));
  pProzedur->AddSegment(segment.release());

  pProzedur->ProgrammStart();
  pProzedur->WriteVerify(0x10D, 1);
  pProzedur->WriteVerify(0x116, 1);
  pProzedur->WriteVerify(dwStart, dwSize);
  pProzedur->WriteDirect(0x10D, static_cast<std::uint8_t>(0xFF));
  pProzedur->ProgrammEnde();
}

void TDownloadEibBcu1::Uebertragung() {
  pZielsystem->pLog->Write("*** TDownloadEibBcu1::Uebertragung()");
  const char* f = "TDownloadEibBcu1::Uebertragung()";
  if (!pProzedur)
    throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), "Error: BCU-Download", "no Aufbereitung()", kDatei,
                      std::to_string(__LINE__), f);
  const unsigned maxRepeat = pZielsystem->pProtokollEib ? pZielsystem->pProtokollEib->wMaxRepeat : 3;
  for (unsigned versuch = 0; versuch < maxRepeat; ++versuch) {
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    if (pProzedur->Ausfuehrung(pZielsystem)) return;
    pZielsystem->Delay(DelayAfterError);
  }
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), "Error: BCU-Download", "Error: BCU-Download", kDatei,
                    std::to_string(__LINE__), f);
}

}  // namespace IxarZielsystemD
