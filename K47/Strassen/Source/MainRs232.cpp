// TFormMainKern: the serial download. Its dialogs (options, connect the
// device, progress, final status) come from the serial-download library,
// loaded by name beside the program for each command and freed before the
// command returns. The download itself is the target system's with medium
// RS232, after the same read-out and compile as the bus download, without
// the device system's six download flags.
#include "FormMainKern.h"

#include "DaMo.h"
#include "MainStrassen.h"
#include "Spredit.h"
#include "Sprmavuk472.h"

#include <FehlerAnzeige.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinLibrary.h>
#include <WinUser.h>
#include <ZielsystemK472.h>
#include <ZielsystemTypen.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace K47 {

// ---- the two records ---------------------------------------------------------

std::array<std::uint8_t, TDownloadRs232Options::Groesse> TDownloadRs232Options::Bytes() const {
  // The record is built in a zero-filled 20-byte buffer with each field little-endian at a fixed
  // offset, so bytes 2–3, 10–11, 15 and 18–19 stay zero as padding; for example, Baudrate 19200
  // (0x4B00) gives b[4]=0x00, b[5]=0x4B, b[6]=b[7]=0.
  std::array<std::uint8_t, Groesse> b{};
  b[0] = static_cast<std::uint8_t>(ComPort);
  b[1] = static_cast<std::uint8_t>(ComPort >> 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(Baudrate >> (8 * i));
  b[8] = static_cast<std::uint8_t>(MaxRepeat);
  b[9] = static_cast<std::uint8_t>(MaxRepeat >> 8);
  b[12] = ContinueMode ? 1 : 0;
  b[13] = AskForDeviceConnection ? 1 : 0;
  b[14] = Sound ? 1 : 0;
  b[16] = static_cast<std::uint8_t>(Mode);
  b[17] = static_cast<std::uint8_t>(Mode >> 8);
  return b;
}

// Reads the same offsets that Bytes writes, up to b[17], so the caller must pass at least 18
// readable bytes; padding is ignored and any nonzero flag byte counts as true.
TDownloadRs232Options TDownloadRs232Options::AusBytes(const std::uint8_t* b) {
  TDownloadRs232Options o;
  o.ComPort = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  o.Baudrate = static_cast<std::uint32_t>(b[4]) | (static_cast<std::uint32_t>(b[5]) << 8) |
               (static_cast<std::uint32_t>(b[6]) << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
  o.MaxRepeat = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
  o.ContinueMode = b[12] != 0;
  o.AskForDeviceConnection = b[13] != 0;
  o.Sound = b[14] != 0;
  o.Mode = static_cast<std::uint16_t>(b[16] | (b[17] << 8));
  return o;
}

// Zeroing first keeps every field terminated, because at most groesse-1 bytes are copied: a
// 15-character address copies 9 bytes and byte 9 stays zero, while bytes 112 to 162 are never
// written and stay empty.
void TDownloadRs232Geraet::Setze(const std::string& physAdresse, const std::string& hersteller,
                                 const std::string& geraet) {
  Bytes.fill(0);
  auto feld = [this](std::size_t offset, std::size_t groesse, const std::string& text) {
    std::memcpy(Bytes.data() + offset, text.data(), std::min(text.size(), groesse - 1));
  };
  feld(0, 10, physAdresse);
  feld(10, 51, hersteller);
  feld(61, 51, geraet);
}

namespace {

// One loaded serial-download library, freed with this object.
class TBibliothek {
 public:
  // Without a data module no library is loaded, so Funktion returns null and each command reports
  // the library as not found.
  TBibliothek() {
    if (TDM* dm = DaMo()) Modul_ = LoadLibraryA(dm->Rs232LibraryName);
  }
  // Freeing the library here invalidates every pointer taken from Funktion, so callers keep the
  // object alive across all their calls into the library.
  ~TBibliothek() {
    if (Modul_) FreeLibrary(Modul_);
  }
  // Copying is forbidden so that one loaded module is freed exactly once.
  TBibliothek(const TBibliothek&) = delete;
  TBibliothek& operator=(const TBibliothek&) = delete;
  template <class F>
  F Funktion(const char* name) const {
    // Yields null both when the library was not loaded and when the name is not exported, so one
    // null check covers both cases.
    return Modul_ ? reinterpret_cast<F>(GetProcAddress(Modul_, name)) : nullptr;
  }

 private:
  HMODULE Modul_ = nullptr;
};

void NichtGefunden(HWND wnd) { MessageBoxA(wnd, "DLL not found!", Spredit::Text(9048), MB_ICONERROR); }

// Copies the stored settings into the record, narrowing the signed settings to the record's
// unsigned fields.
TDownloadRs232Options OptionenAusEinstellungen(const TDM& dm) {
  TDownloadRs232Options o;
  o.ComPort = dm.DownloadRs232ComPort;
  o.Baudrate = static_cast<std::uint32_t>(dm.DownloadRs232Baudrate);
  o.MaxRepeat = static_cast<std::uint16_t>(dm.DownloadRs232MaxRepeat);
  o.ContinueMode = dm.DownloadRs232ContinueMode;
  o.AskForDeviceConnection = dm.DownloadRs232AskForDeviceConnection;
  o.Sound = dm.DownloadRs232Sound;
  o.Mode = static_cast<std::uint16_t>(dm.DownloadRs232Mode);
  return o;
}

}  // namespace

// The settings go into the byte record, the library dialog edits that record in place, and an
// accepted record is decoded and written back; the command returns true only in that last case,
// which is what lets the combined command go on to the download.
bool TFormMainKern::DownloadRs232Options() {
  LOG_FKT("TFormMainKern::DownloadRs232Options");
  TDM* dm = DaMo();
  if (!dm || !dm->DownloadRs232Enabled) return false;
  TBibliothek bib;
  auto zeigen = bib.Funktion<TShowDownloadRs232Options>("_ShowDownloadRs232Options");
  if (!zeigen) {
    NichtGefunden(Handle());
    return false;
  }
  auto bytes = OptionenAusEinstellungen(*dm).Bytes();
  // Any answer other than 1 returns without decoding, so the stored settings stay as they were.
  if (zeigen(static_cast<TWindow*>(this), bytes.data()) != 1) return false;
  const TDownloadRs232Options o = TDownloadRs232Options::AusBytes(bytes.data());
  dm->DownloadRs232ComPort = o.ComPort;
  dm->DownloadRs232Baudrate = static_cast<std::int32_t>(o.Baudrate);
  dm->DownloadRs232MaxRepeat = static_cast<std::int16_t>(o.MaxRepeat);
  dm->DownloadRs232ContinueMode = o.ContinueMode;
  dm->DownloadRs232AskForDeviceConnection = o.AskForDeviceConnection;
  dm->DownloadRs232Sound = o.Sound;
  dm->DownloadRs232Mode = static_cast<std::int16_t>(o.Mode);
  return true;
}

bool TFormMainKern::DownloadRs232Start() {
  LOG_FKT("TFormMainKern::DownloadRs232Start");
  TDM* dm = DaMo();
  // A download needs a current device instance, because the device record and the download itself
  // are taken from it.
  if (!dm || !dm->DownloadRs232Enabled || !AktDevInst) return false;
  TBibliothek bib;
  auto verbinden = bib.Funktion<TShowDownloadRs232ConnectDevice>("_ShowDownloadRs232ConnectDevice");
  auto fortschritt = bib.Funktion<TShowDownloadRs232ProgressDialog>("_ShowDownloadRs232ProgressDialog");
  auto schliessen = bib.Funktion<TCloseDownloadRs232ProgressDialog>("_CloseDownloadRs232ProgressDialog");
  auto status = bib.Funktion<TShowDownloadRs232StatusMessage>("_ShowDownloadRs232StatusMessage");
  if (!verbinden || !fortschritt || !schliessen || !status) {
    NichtGefunden(Handle());
    return false;
  }
  void* owner = static_cast<TWindow*>(this);
  tagRecDeviceEtsInfo info;
  AktDevInst->GetDeviceEtsInfo(info);
  TDownloadRs232Geraet geraet;
  // The maker field is the fixed text 11044; the address and device text come from the device's
  // ETS info.
  geraet.Setze(info.PhysAdr, Sprmavuk472::Text(11044), info.DeviceText198);
  // The options are read once, so every round of continue mode uses the same options.
  const TDownloadRs232Options optionen = OptionenAusEinstellungen(*dm);
  for (;;) {
    // The connection prompt appears only when asking is switched on in the settings, and an answer
    // of 2 ends the command without a download.
    if (dm->DownloadRs232AskForDeviceConnection && verbinden(owner, geraet, 1) == 2) break;
    void* dialog = fortschritt(owner, geraet);
    // The progress dialog's handle is handed to the target system as its progress window.
    const bool ok = DoDownloadRs232(static_cast<HWND>(dialog), optionen);
    // The status message shows text 9293 after a successful download and 9292 after a failed one.
    const int antwort = status(ok, Spredit::Text(ok ? 9293 : 9292).c_str(), 1, 0, optionen.ContinueMode,
                               optionen.Sound);
    schliessen();
    // Another round runs only in continue mode and only when the status answer is 1 or 6; the
    // command returns true whether or not the download succeeded.
    if (!(optionen.ContinueMode && (antwort == 1 || antwort == 6))) break;
  }
  return true;
}

// Options are taken by value, so clearing the address bit below does not alter the caller's
// record.
bool TFormMainKern::DoDownloadRs232(HWND progressDialog, TDownloadRs232Options options) {
  LOG_FKT("TFormMainKern::DoDownloadRs232");
  TDM* dm = DaMo();
  if (!dm || !AktDevInst) return false;
  DeletingDeviceId = -1;
  TimerTimeoutClose.SetEnabled(false);
  bool ergebnis = false;
  // When any check fails, the group-address-loaded flag and EtsParFlag are reset and no target
  // system is created.
  if (!AktDevInst->DatenStimmenMitEts() || !AktDevInst->UpdateGroupAddressFromId() ||
      !AktDevInst->CheckKeineNullAdresse()) {
    AktDevInst->SetGrpAdrGeladen(false);
    dm->EtsParFlag = false;
    return false;
  }
  const int deviceId = AktDevInst->GetDeviceId();
  const std::uint16_t adresse = AktDevInst->GetPhysAddr(deviceId);
  // ETS's programming record does not exist on this road, and the serial
  // line cannot program a physical address: bit 1 is cleared, so nothing
  // reads the (zeroed) record.
  tagEIB_BASE_PROGRAMMING prog{};
  // For example, Mode 3 becomes 2 (application only), while Mode 1 becomes 0, so no step runs and
  // the result stays false.
  options.Mode = static_cast<std::uint16_t>(options.Mode & ~1u);
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  try {
    // The target is built inside the try, so exceptions from its constructor are reported like
    // those from the download.
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(Cdi, AktDevInst->GetEtsDeviceParam());
    ziel->SetMedium(IxarZielsystemD::mdRS232);
    IxarZielsystemD::TZielsystem::tagRS232Options rs;
    rs.ComPort = options.ComPort;
    rs.BaudRate = options.Baudrate;
    rs.MaxRepeat = options.MaxRepeat;
    ziel->SetRS232Options(rs);
    ziel->SetClientBufferSize(16);
    ziel->SetWndSupport(dm->MainWindowHandle);
    ziel->SetProgressDialog(progressDialog);
    ziel->SetDeviceId(deviceId);
    // Old and new physical addresses are both the current one, because this path never changes the
    // address.
    ziel->SetNewPhysAddr(adresse);
    ziel->SetOldPhysAddr(adresse);
    ziel->SetProg(&prog);
    ziel->SetMode(static_cast<std::int16_t>(options.Mode));
    // The mode is read back from the target rather than from options, so the target's view of the
    // bits decides which steps run.
    const auto bits = static_cast<std::uint16_t>(ziel->GetMode());
    bool adressBit = (bits & 1) != 0;
    bool applikation = (bits & 2) != 0;
    // Bit value 4 forces the application download and suppresses address programming; for example,
    // Mode 4 downloads the application only.
    if (bits & 4) {
      adressBit = false;
      applikation = true;
    }
    bool ok = true;
    // A failed address programming becomes the result and also skips the application step.
    if (adressBit) {
      ok = ziel->ProgPhysAddress();
      ergebnis = ok;
    }
    if (ok && applikation) {
      // The result stays false unless read-out, compile and download all succeed; each step runs
      // only when the one before it succeeded.
      ergebnis = false;
      if (ziel->Auslesen() && Compiler(ziel.get())) ergebnis = ziel->Download();
    }
  } catch (const Exception& e) {
    ShowDetailMessageBox(Spredit::Text(9290), Spredit::Text(9048), Spredit::Text(9290) + "\n" + e.Message(), "Main",
                         __LINE__, "TFormMain::DoDownloadRs232", MB_ICONERROR);
    ergebnis = false;
  } catch (...) {
    ShowDetailMessageBox(Spredit::Text(9291), Spredit::Text(9048), Spredit::Text(9291), "Main", __LINE__,
                         "TFormMain::DoDownloadRs232", MB_ICONERROR);
    ergebnis = false;
  }
  // The target system is destroyed before the device's data are written back and its flags are
  // reset.
  ziel.reset();
  if (AktDevInst) {
    AktDevInst->WriteBlob();
    AktDevInst->SetGrpAdrGeladen(false);
  }
  dm->EtsParFlag = false;
  return ergebnis;
}

// The read-out, reconstruction and serial-download commands bind themselves
// when the program is loaded.
[[maybe_unused]] const bool StrassenAktionenAngemeldet =
    TFormMainKern::AktionenBinderAnmelden(&TFormMainKern::StrassenAktionenBinden);

// Each command looks up its action by name and sets the action's handler to a lambda that captures
// this; a name the data module does not know is skipped.
void TFormMainKern::StrassenAktionenBinden() {
  TDM* dm = DaMo();
  if (!dm) return;
  auto setze = [dm](const char* name, std::function<void()> f) {
    if (TAktion* a = dm->Aktion(name)) a->OnExecute = std::move(f);
  };
  setze("AReconstructDevice", [this] { ReconstructDevice(); });
  setze("AReadDeviceImage", [this] {
    std::string name;
    // The read-out's file name is collected into a local that is then discarded.
    ReadDeviceImage(true, name);
  });
  setze("AReconstructDeviceImage", [this] { ReconstructDeviceImage(true, "", false); });
  setze("ARecoDataPrintToFile", [this] { RecoDataPrintToFile(); });
  setze("ADownloadRs232Options", [this] { DownloadRs232Options(); });
  setze("ADownloadRs232Start", [this] { DownloadRs232Start(); });
  setze("ADownloadRs232OptionsStart", [this] {
    // The combined command starts the download only after the options dialog was accepted.
    if (DownloadRs232Options()) DownloadRs232Start();
  });
}

}  // namespace K47
