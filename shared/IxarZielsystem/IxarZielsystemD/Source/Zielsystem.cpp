/*
 * Implements the target-system facade. The constructor builds the owned helpers, reads the work
 * folder and log settings, and picks a project id no old-data file uses yet; the destructor
 * deletes them. Every device command goes through Route, which creates the EIB or serial medium
 * object on first use from the registered factories. Route throws when the medium is undefined or
 * cannot be created. Progress texts and the abort query go to the caller's progress window by
 * Windows messages, or to the ETS meter when no window is set. The message pump is one
 * process-wide function guarded by a mutex.
 */
#include "Zielsystem.h"

#include "EibResult.h"
#include "EtsSchnittstelle.h"
#include "EtsDevice.h"
#include "Filehandling.h"
#include "Konvertierung.h"
#include "Ortszeit.h"
#include "SprIxarZielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemMedium.h"
#include "ZielsystemProfile.h"

#include <Classes.h>
#include <Win1252.h>
#include <WinTime.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace IxarZielsystemD {

namespace {
// Source name passed into each EZielsystem thrown here, together with the line and the function.
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/Zielsystem";

std::mutex g_pumpeMutex;
std::function<void()> g_pumpe;

// Folder + name; a bare name when the folder is empty.
std::string Verbinden(const std::string& ordner, const std::string& name) {
  if (ordner.empty()) return name;
  return (std::filesystem::path(ordner) / name).string();
}

// The log's file name comes from the profile: only its last component
// counts, so the log stays in the work folder.
std::string NurDateiname(const std::string& name) {
  std::string n = name;
  // Backslashes become slashes so that filename() splits on them on every platform, e.g.
  // ..\logs\x.log yields x.log.
  for (char& c : n)
    if (c == '\\') c = '/';
  std::string blatt = std::filesystem::path(n).filename().string();
  // A name ending in a separator, or one that is only a dot or two dots, falls back to the default
  // name.
  if (blatt.empty() || blatt == "." || blatt == "..") return "Zielsystem.log";
  return blatt;
}
}  // namespace

void SetNachrichtenPumpe(std::function<void()> pumpe) {
  std::lock_guard<std::mutex> lock(g_pumpeMutex);
  g_pumpe = std::move(pumpe);
}

void ProcessMessages() {
  std::function<void()> pumpe;
  {
    std::lock_guard<std::mutex> lock(g_pumpeMutex);
    // The pump is copied under the lock and run after the lock is released. A pump that calls
    // SetNachrichtenPumpe or ProcessMessages again therefore does not block on the non-recursive
    // mutex.
    pumpe = g_pumpe;
  }
  if (pumpe)
    pumpe();
  else
    PumpPostedMessages();
}

TZielsystem::TZielsystem(TEtsSchnittstelle* ets) : pEts2Cdi(ets) {
  pEibResult = new TEibResult;
  pEibLibResult = new TEibLibResult;
  // The BCU download object exists only when a factory for it is registered; otherwise
  // pDownloadEibBcu1 stays null.
  if (const auto& bcu = ZielsystemFabriken().Bcu) pDownloadEibBcu1 = bcu(this);
  pProfile = new TZielsystemProfile(ets);
  pFilehandling = new TFilehandling(this);
  pCompilerOutput = new TMemoryStream;

  dwTickStart = dwTickNow = GetTickCount();

  tagEtsInfo info;
  if (pEts2Cdi) pEts2Cdi->GetEtsInfo(info);
  sEtsWorkDir = info.EtsWorkDir;
  // The manufacturer folder is the work folder plus the module name's first three characters, e.g.
  // folder W and module 123abc give W/123. A shorter module name is taken whole.
  sHerstellerPfad = Verbinden(sEtsWorkDir, info.ModulName.substr(0, 3));

  // The profile must exist before the log, because the log's file name and its on/off switch are
  // read from it.
  const std::string logName = NurDateiname(pProfile->ProfileRW("Zielsystem", "LogDatei", "Zielsystem.log"));
  const bool log = pProfile->ProfileRW("Zielsystem", "Log", true);
  pLog = new TZielsystemLog(Verbinden(sEtsWorkDir, logName), log, pEts2Cdi);

  eSelectedMemory = mtDefault;
  wSelectedDevice = 0xFFFF;
  pEtsDevice = new TEtsDevice(this);
  // Comes last because FreieProjektId asks pFilehandling, created above, which ids old-data files
  // already use.
  ProjektId.dwSoll = FreieProjektId(MakeProjektID());
}

TZielsystem::~TZielsystem() {
  delete pEtsDevice;
  pEtsDevice = nullptr;
  delete pCompilerOutput;
  pCompilerOutput = nullptr;
  delete pEtsProgressDialog;
  pEtsProgressDialog = nullptr;
  delete pZielsystemRS232;
  pZielsystemRS232 = nullptr;
  delete pZielsystemEib;
  pZielsystemEib = nullptr;
  delete pDownloadEibBcu1;
  pDownloadEibBcu1 = nullptr;
  delete pEibLibResult;
  pEibLibResult = nullptr;
  delete pEibResult;
  pEibResult = nullptr;
  delete pProfile;
  pProfile = nullptr;
  delete pFilehandling;
  pFilehandling = nullptr;
  delete pLog;
  pLog = nullptr;
}

void TZielsystem::ggfInitEIB() {
  // The ETS progress dialog is made once, on the first EIB use and only with an ETS connection.
  // The pointer is taken out of the returned owner, and the destructor deletes it.
  if (!pEtsProgressDialog && pEts2Cdi) {
    pEtsProgressDialog = pEts2Cdi->CreateProgressDialog(WndSupport).release();
    if (pEtsProgressDialog) pEtsProgressDialog->EtsMeterSetText1(SprIxarZielsystem(SPR_ZIELSYSTEM));
  }
  // Created once. It stays null when no EIB factory is registered, and Route then reports the
  // medium as unknown.
  if (!pZielsystemEib)
    if (const auto& eib = ZielsystemFabriken().Eib) pZielsystemEib = eib(this);
}

void TZielsystem::ggfInitRS232() {
  if (!pZielsystemRS232)
    if (const auto& rs232 = ZielsystemFabriken().RS232) pZielsystemRS232 = rs232(this);
}

TZielsystemMedium* TZielsystem::Route(const char* operation) {
  const std::string funktion = std::string("TZielsystem::") + operation;
  TZielsystemMedium* medium = nullptr;
  // Example: mdRS232 with no serial factory leaves medium null and raises the unknown-medium
  // error, while mdUndefined raises its own error before that.
  switch (Medium) {
    case mdUndefined:
      throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), SprIxarZielsystem(SPR_MEDIUM_NICHT_DEFINIERT), "", kDatei,
                        std::to_string(__LINE__), funktion);
    case mdEib:
      ggfInitEIB();
      medium = pZielsystemEib;
      break;
    case mdRS232:
      ggfInitRS232();
      medium = pZielsystemRS232;
      break;
    default:
      break;
  }
  // A medium this build cannot reach counts as unknown.
  if (!medium)
    throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), SprIxarZielsystem(SPR_MEDIUM_NICHT_BEKANNT), "", kDatei,
                      std::to_string(__LINE__), funktion);
  return medium;
}

void TZielsystem::Connect() { Route("Connect")->Connect(); }
void TZielsystem::Disconnect() { Route("Disconnect")->Disconnect(); }

bool TZielsystem::ProgPhysAddress() {
  // Bit 0 of Mode requests the physical address. With the bit clear, the step counts as done
  // without touching Route, so even an undefined medium does not throw.
  if ((Mode & 1) == 0) return true;
  return Route("ProgPhysAddress")->ProgPhysAddress();
}

bool TZielsystem::ProgApplication() {
  // Bit 1 of Mode gates the application download in the same way.
  if ((Mode & 2) == 0) return true;
  return Route("ProgApplication")->ProgApplication();
}

bool TZielsystem::DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                                TEnumDownloadInit eInit) {
  return Route("DownloadBlock")->DownloadBlock(image, dwPagePerCluster, dwPageSize, eInit);
}

void TZielsystem::SystemInfo(const std::string& s) { Route("SystemInfo")->SystemInfo(s); }
void TZielsystem::ApplicationStop(const std::string& s) { Route("ApplicationStop")->ApplicationStop(s); }
void TZielsystem::ApplicationStart(const std::string& s) { Route("ApplicationStart")->ApplicationStart(s); }
void TZielsystem::WatchdogRetrigger(std::uint8_t b, const std::string& s) {
  Route("WatchdogRetrigger")->WatchdogRetrigger(b, s);
}
void TZielsystem::ChecksummeGet(std::uint16_t* r, std::uint32_t a, std::uint32_t n, const std::string& s) {
  Route("ChecksummeGet")->ChecksummeGet(r, a, n, s);
}
void TZielsystem::DownloadStart(std::uint32_t a, std::uint32_t n, TEnumDownloadInit e, std::uint8_t b,
                                const std::string& s) {
  Route("DownloadStart")->DownloadStart(a, n, e, b, s);
}
void TZielsystem::DownloadStop(const std::string& s) { Route("DownloadStop")->DownloadStop(s); }
void TZielsystem::DataRead(std::uint8_t* p, std::uint32_t a, std::uint32_t n, const std::string& s) {
  Route("DataRead")->DataRead(p, a, n, s);
}
void TZielsystem::DataWrite(const std::uint8_t* p, std::uint32_t a, std::uint32_t n, const std::string& s) {
  Route("DataWrite")->DataWrite(p, a, n, s);
}
void TZielsystem::SelectDevice(std::uint16_t w, const std::string& s) { Route("SelectDevice")->SelectDevice(w, s); }
void TZielsystem::SelectMemory(TEnumMemoryTyp e, const std::string& s) {
  Route("SelectMemory")->SelectMemory(e, s);
}
void TZielsystem::Restart(const std::string& s) { Route("Restart")->Restart(s); }
void TZielsystem::ProjectIdRead(const std::string& s) { Route("ProjectIdRead")->ProjectIdRead(s); }
void TZielsystem::ProjectIdWrite(std::uint32_t id, const std::string& s) {
  Route("ProjectIdWrite")->ProjectIdWrite(id, s);
}

void TZielsystem::MeterText1(const std::string& text) { MeterText(1, text); }
void TZielsystem::MeterText2(const std::string& text) { MeterText(2, text); }

void TZielsystem::MeterPosition() {
  const std::uint64_t gesamt = dwToWrite;
  // The product is formed in 64 bits because dwWritten * 100 would overflow 32 bits above about
  // 42.9 million. For example, 512 of 2048 gives 25, and a zero total shows 100. The result is
  // clamped to 100 if dwWritten passes dwToWrite.
  const int prozent = gesamt == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(100, dwWritten * 100ull / gesamt));
  // iMeterPosition starts at -1, so the first call is never skipped here.
  if (prozent == iMeterPosition) return;
  iMeterPosition = prozent;
  // While a caller's progress window is set, the bar is not sent anywhere; only the ETS meter
  // receives it.
  if (pEtsProgressDialog && !ProgressDialog) pEtsProgressDialog->EtsMeterSetPosition(prozent);
}

void TZielsystem::MeterText(int zeile, const std::string& text) {
  if (ProgressDialog) {
    // The window receives the text as Windows-1252 bytes without a terminating zero.
    std::vector<char> puffer;
    const std::string bytes = Utf8ToWin1252(text);
    puffer.assign(bytes.begin(), bytes.end());
    // dwData carries the meter line, 1 or 2. SendMessageA returns only after the window has
    // handled the message, so the local buffer outlives its use.
    COPYDATASTRUCT cds{static_cast<ULONG_PTR>(zeile), static_cast<DWORD>(puffer.size()), puffer.data()};
    SendMessageA(ProgressDialog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    // Lets the application handle whatever the window posted in response.
    ProcessMessages();
  } else if (pEtsProgressDialog) {
    if (zeile == 1)
      pEtsProgressDialog->EtsMeterSetText1(text);
    else
      pEtsProgressDialog->EtsMeterSetText2(text);
  }
}

void TZielsystem::ggfBenutzerAbbruch(const std::string& text) {
  // While a TOhneBenutzerAbbruch lives, no abort is raised, but the progress window's messages are
  // still pumped.
  if (fOhneBenutzerAbbruch) {
    if (ProgressDialog) ProcessMessages();
    return;
  }
  if (ProgressDialog) {
    // A nonzero reply to WM_USER + 1 is the window's sign that the user asked to abort. The meter
    // shows the abort text before EBenutzerAbbruch unwinds the current step.
    if (SendMessageA(ProgressDialog, WM_USER + 1, 0, 0) != 0) {
      MeterText1(SprIxarZielsystem(SPR_ABBRUCH_DURCH_BENUTZER));
      throw EBenutzerAbbruch(text);
    }
    ProcessMessages();
  } else if (pEtsProgressDialog) {
    // The ETS meter's flag is read without pumping any messages.
    if (pEtsProgressDialog->EtsGetAbortFlag()) {
      MeterText1(SprIxarZielsystem(SPR_ABBRUCH_DURCH_BENUTZER));
      throw EBenutzerAbbruch(text);
    }
  }
}

void TZielsystem::Delay(std::uint32_t ms) {
  // Elapsed time in unsigned 32-bit arithmetic stays right across the tick
  // wrap, where an end time computed in 32 bits would cut the wait short.
  const std::uint32_t start = GetTickCount();
  // A zero wait returns without polling the abort. Any other wait polls at least once, because of
  // the do-while loop.
  if (ms == 0) return;
  // Example: a profile value of 60000 is cut to 10000 ms.
  ms = std::min(ms, MaxDelayMs);
  do {
    ggfBenutzerAbbruch("Benutzer-Abbruch");
  } while (static_cast<std::uint32_t>(GetTickCount() - start) < ms);
}

std::uint32_t TZielsystem::MakeProjektID() {
  const tagOrtszeit t = Ortszeit();
  // The +1 keeps a zero hour, minute or second from zeroing the product. Example: Tag 2, Monat 3,
  // Jahr 100 give datum 600, and 0:00:00 gives zeit 1, so the id is 600 * 4096 + 1 = 2457601.
  // Larger values wrap modulo 2^32.
  const std::uint32_t datum = static_cast<std::uint32_t>(t.Tag) * static_cast<std::uint32_t>(t.Jahr) *
                              static_cast<std::uint32_t>(t.Monat);
  const std::uint32_t zeit = static_cast<std::uint32_t>(t.Stunde + 1) * static_cast<std::uint32_t>(t.Minute + 1) *
                             static_cast<std::uint32_t>(t.Sekunde + 1);
  return (datum << 12) + zeit;
}

std::uint32_t TZielsystem::FreieProjektId(std::uint32_t id) {
  while (id == 0 || id == 0xFFFFFFFFu || pFilehandling->ProjektIdVergeben(id)) ++id;
  return id;
}

bool TZielsystem::ReadZeile(TMemoryStream* stream, std::string& line) {
  line.clear();
  if (!stream) return false;
  char c;
  // Reads byte by byte and drops carriage returns, so CR LF and LF endings both split lines. Each
  // newline yields a line, possibly empty, with true.
  while (stream->Read(&c, 1) == 1) {
    if (c == '\n') return true;
    if (c != '\r') line += c;
  }
  // At the stream's end, a last line without a newline still counts, while an empty remainder
  // returns false and ends the caller's loop.
  return !line.empty();
}

void TZielsystem::GetMarkenInhalt(TMemoryStream* stream, std::vector<std::string>& liste, const std::string& name) {
  pLog->Write("*** TZielsystem::GetMarkenInhalt");
  {
    TLogEinrueckung einrueckung(pLog);
    pLog->Write("\"" + name + "\"");
  }
  liste.clear();
  const std::string auf = "<" + name + ">";
  const std::string zu = "</" + name + ">";
  std::string zeile;
  if (stream) {
    // The search always starts from the stream's beginning, whatever position an earlier read
    // left.
    stream->SetPosition(0);
    while (ReadZeile(stream, zeile)) {
      // The tag line must match exactly, with no surrounding spaces.
      if (zeile != auf) continue;
      while (ReadZeile(stream, zeile)) {
        if (zeile == zu) return;
        liste.push_back(zeile);
      }
      // A missing closing tag is not an error: the lines up to the stream's end are kept.
      return;
    }
  }
  // Reached with a null stream or when no opening tag exists; liste is then empty.
  throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), auf + " not found!", "", kDatei, std::to_string(__LINE__),
                    "TZielsystem::GetMarkenInhalt");
}

std::uint8_t TZielsystem::MakeHerstellerCodeFromFileName() {
  const std::string modul = pEts2Cdi ? pEts2Cdi->GetModulName() : std::string();
  // The manufacturer code is the module name's first three characters read as a number and reduced
  // to its low byte. Without an ETS connection, the module name is empty.
  return static_cast<std::uint8_t>(StrToInt(modul.substr(0, 3)) & 0xFF);
}

}  // namespace IxarZielsystemD
