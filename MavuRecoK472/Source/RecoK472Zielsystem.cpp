/*
 * Reads a device's user and BCU memory over the bus through ETS into an x19 image file, after
 * first checking the device against the values held in the profile. ReadoutDeviceImage runs
 * CheckBcuConection, CheckTargetDevice and ReadDeviceParam in that order. The check compares what
 * the device reports (Ist) with the profile values (Soll). The read fills two assemblers whose S19
 * output WriteSection frames into ImageStream before it is saved. Bootloader commands go into a
 * mailbox through Befehl. GetMemoryData stops the application first, and fAnwendungAngehalten with
 * fStopp keep that state so a failed read-out can start it again. Failures travel as exceptions
 * caught by each step.
 */
#include "RecoK472Zielsystem.h"

#include "SprMavuRecoK472.h"

#include <Assembler.h>
#include <Classes.h>
#include <Ets2Cdi.h>
#include <FehlerAnzeige.h>
#include <LogFkt.h>
#include <StdDialoge.h>
#include <SysUtils.h>
#include <WinTime.h>
#include <WinUser.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace MavuRecoK472 {

namespace {

// Source path named in the failure texts of the bus commands.
constexpr const char* kQuelle = "MavuRecoK472/Source/RecoK472Zielsystem.cpp";

// Befehl writes every bootloader command into kMailbox, always starting with kStart.
// ReadSystemInfo then reads its six-byte answer from kAntwort.
constexpr std::uint32_t kMailbox = 0xFFB00;
constexpr std::uint32_t kAntwort = 0xFFD00;
constexpr std::uint8_t kStart = 0xAA;

// Inclusive ranges read into the image: the user area is 0x000-0x48B (1164 bytes) and the BCU area
// is 0x100-0x1FF (256 bytes). kBlock is the size of one progress step, and kStueck is the size of
// one bus read inside GetMemoryData.
constexpr std::uint32_t kUserFirst = 0x000;
constexpr std::uint32_t kUserLast = 0x48B;
constexpr std::uint32_t kBcuFirst = 0x100;
constexpr std::uint32_t kBcuLast = 0x1FF;
constexpr std::uint32_t kHardwareInfo = 0x1FFFC;
constexpr std::uint32_t kBlock = 255;
constexpr std::uint32_t kStueck = 11;

constexpr UINT kStyleDetail = 0x10;
constexpr const char* kUserSoftware = "UserSoftware";
constexpr const char* kBcuSoftware = "BcuSoftware";

const std::string& T(int id) { return SprMavuRecoK472::Text(id); }

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass, run on a copy of the arguments, only measures the length. The second pass
  // writes into the sized string. A negative length from a bad format gives an empty string.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, format, args);
  va_end(args);
  return s;
}

// A check that failed after its message: ends CheckTargetDevice with false.
struct TPruefFehler {};

// "1v5 [261]": high byte, "v", low byte, the whole id.
std::string FirmwareText(std::uint16_t id) {
  return std::to_string(id >> 8) + "v" + std::to_string(id & 0xFF) + " [" + std::to_string(id) + "]";
}

// Decimal number as the profile holds it: leading blanks and a sign, then
// digits up to the first other character; no digits give 0.
long ProfilZahl(const std::string& text) {
  // Worked examples: "  -12x" gives -12, "+7" gives 7, and "abc" gives 0.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negativ = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
  unsigned long wert = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) wert = wert * 10 + (text[i] - '0');
  return negativ ? -static_cast<long>(wert) : static_cast<long>(wert);
}

std::string ModulText(std::uint8_t hh) {
  // Three device codes put their number into the module text; any other code gets the fallback
  // text.
  switch (hh) {
    case 0x12: return Format(T(16717).c_str(), 2);
    case 0x13: return Format(T(16717).c_str(), 3);
    case 0x16: return Format(T(16717).c_str(), 6);
    default: return T(16718);
  }
}

// Counters start at 0 and Maximum stays 0 until the caller knows the block count.
RecDlgProgressEx Fortschritt(void* owner, int text, bool flag2, bool flag3) {
  RecDlgProgressEx rec;
  rec.Caption = T(16705);
  rec.Text = T(text);
  rec.Zahl1 = 0;
  rec.Maximum = 0;
  rec.Zahl3 = 0;
  rec.Flag = false;
  rec.Owner = owner;
  rec.Nummer = 1;
  rec.Flag1 = true;
  rec.Flag2 = flag2;
  rec.Flag3 = flag3;
  return rec;
}

}  // namespace

std::uint16_t EibFloatToInt(std::uint16_t a, std::uint8_t k) {
  LOG_FKT("EibFloatToInt");
  // k selects the decoding. k 0: the low 11 bits are the mantissa, bits 11-14 the shift, and bit
  // 15 negates. For example, 0x0864 gives 100<<1 = 200, and 0x8764 gives -((2048-1892)<<0) = -156
  // as a 16-bit value. k 1: 0x0800..0x0FD0 maps to 0..40 in steps of 50, so 0x09F4 gives 10. Any
  // other k, or a value out of range, gives 0.
  switch (k) {
    case 0: {
      const std::uint16_t m = a & 0x07FF;
      const unsigned e = (a >> 11) & 0x0F;
      if ((a & 0x8000) == 0) return static_cast<std::uint16_t>(m << e);
      const auto betrag = static_cast<std::uint16_t>((2048u - m) << e);
      return static_cast<std::uint16_t>(-betrag);
    }
    case 1:
      if (a >= 0x0800 && a <= 0x0FD0) return static_cast<std::uint16_t>((a - 0x0800) / 50);
      return 0;
    case 2:
      if (a >= 0x3800 && a <= 0x3C94) {
        std::uint16_t b = a;
        // Skips one step at 0x3800 and another above 0x39FC before scaling by 50/39. For example,
        // 0x3828 gives 50, and the top 0x3C94 becomes 0x3C92, which gives 1170*50/39 = 1500.
        if (b > 0x3800) {
          --b;
          if (b > 0x39FC) --b;
        }
        return static_cast<std::uint16_t>(((b - 0x3800) * 50) / 39);
      }
      return 0;
    default:
      return 0;
  }
}

// ----------------------------------------------------------------------------
// Object

template <class F>
bool TRecoK472Zielsystem::Wiederholt(F call) {
  // A call counts as good when it returns 0. Each failed attempt waits 5 s and restarts
  // communication before the next. After MaxRepeat attempts the result is false, and with
  // MaxRepeat 0 nothing is called.
  for (std::uint16_t versuch = 0; versuch < MaxRepeat; ++versuch) {
    if (call() == 0) return true;
    WaitAfterCommError(5);
    Ets()->EibStartComm();
  }
  return false;
}


TRecoK472Zielsystem::TRecoK472Zielsystem(TEts2Cdi* ets2Cdi, std::uint16_t physAddr, void* owner, bool interactive,
                                         std::string& imageFileName, std::string versionText,
                                         std::uint16_t deviceType, bool addrInFileName)
    : Ets2Cdi(ets2Cdi),
      Owner(owner),
      PhysAddr(physAddr),
      Interactive(interactive),
      ImageFileName(imageFileName),
      VersionText(std::move(versionText)),
      DeviceType(deviceType),
      AddrInFileName(addrInFileName) {
  LOG_FKT("TRecoK472Zielsystem::TRecoK472Zielsystem");
  // Three attempts per bus call. The assemblers and streams created here belong to this object and
  // are deleted in the destructor.
  MaxRepeat = 3;
  UserAssembler = new TAssembler("0");
  BcuAssembler = new TAssembler("0");
  UserS19 = new TMemoryStream();
  BcuS19 = new TMemoryStream();
  ImageStream = new TMemoryStream();
}

TRecoK472Zielsystem::~TRecoK472Zielsystem() {
  LOG_FKT("TRecoK472Zielsystem::~TRecoK472Zielsystem");
  delete ImageStream;
  delete UserAssembler;
  delete UserS19;
  delete BcuAssembler;
  delete BcuS19;
}

void TRecoK472Zielsystem::SetEts(TRecoEts* ets) { fEts = ets; }

TRecoEts* TRecoK472Zielsystem::Ets() {
  // An ETS set through SetEts takes precedence. Otherwise a wrapper around Ets2Cdi is created on
  // first use and kept for the object's lifetime.
  if (fEts) return fEts;
  if (!fEigeneEts) fEigeneEts = std::make_unique<TRecoEts2Cdi>(Ets2Cdi);
  return fEigeneEts.get();
}

bool TRecoK472Zielsystem::ReadoutDeviceImage() {
  LOG_FKT("TRecoK472Zielsystem::ReadoutDeviceImage");
  // Only tests that the device answers; CheckBcuConection stops communication again, and
  // CheckTargetDevice starts it afresh.
  if (!CheckBcuConection()) return false;
  // A check that refused the device, a read that failed and the user's
  // abort end the read-out with the application stopped by the first
  // memory read: the device goes on running as before.
  if (!CheckTargetDevice() || !ReadDeviceParam()) {
    AnwendungWiederStarten();
    return false;
  }
  return true;
}

void TRecoK472Zielsystem::AnwendungWiederStarten() noexcept {
  LOG_FKT("TRecoK472Zielsystem::AnwendungWiederStarten");
  // Nothing to do unless a stop has gone out since the last good start.
  if (!fAnwendungAngehalten) return;
  static const char* const kFkt = "TRecoK472Zielsystem::AnwendungWiederStarten";
  // The command without ApplicationStart's box: the read-out has already
  // said why it ended. A device or ETS that does not answer leaves the
  // device standing still, which the user must learn.
  const std::uint8_t r[] = {kStart, 0x42};
  bool gestartet = false;
  TEibZustellung start = TEibZustellung::NichtGesendet;
  try {
    gestartet = Befehl(r, sizeof r, &start);
  } catch (...) {
  }
  if (gestartet) {
    fAnwendungAngehalten = false;
    fStopp = TEibZustellung::NichtGesendet;
    return;
  }
  // A start that went out may have been carried out though ETS failed it
  // or nothing answered; the bus cannot tell whether the application runs.
  // One that never left leaves it stopped only when a stop reached it.
  const bool angehalten = start == TEibZustellung::NichtGesendet && fStopp == TEibZustellung::Erreicht;
  // The first text covers an application known to be stopped; the second covers a state the bus
  // cannot tell.
  const int text = angehalten ? 16711 : 16710;
  try {
    if (LogFktActive()) LogFktStart(kFkt, 9, __FILE__, __LINE__, T(text));
    ShowDetailMessageBox(T(text), T(16715), "Ets2Cdi->EibWriteUserMemBlock()", kQuelle, std::to_string(__LINE__),
                         kFkt, MB_ICONWARNING);
  } catch (...) {
  }
}

bool TRecoK472Zielsystem::CheckBcuConection() {
  LOG_FKT("TRecoK472Zielsystem::CheckBcuConection");
  bool result = true;
  // Both steps run even when the first fails, so the user sees every failing step, and
  // communication is stopped in every case.
  if (Ets()->EibSetAddress(1, PhysAddr) != 0) {
    MessageBoxA(nullptr, T(24218), "EibSetAddress", MB_ICONWARNING);
    result = false;
  }
  if (Ets()->EibStartComm() != 0) {
    MessageBoxA(nullptr, T(16714), T(24218), MB_ICONWARNING);
    result = false;
  }
  Ets()->EibStopComm();
  return result;
}

void TRecoK472Zielsystem::GetDeviceInfoSoll() {
  LOG_FKT("TRecoK472Zielsystem::GetDeviceInfoSoll");
  // Each profile value falls back to its zero-initialised field. A ProfileRead result other than 1
  // throws, and CheckTargetDevice catches that as a failed check.
  Soll = tagRecoDeviceInfo{};
  const auto lesen = [this](const std::string& section, const std::string& key, long alt) {
    std::string wert;
    if (Ets()->ProfileRead(section, key, std::to_string(alt), wert) != 1)
      throw Exception("TZielsystem.GetDeviceInfoSoll(): ProfileRead()");
    return ProfilZahl(wert);
  };
  Soll.bHersteller = static_cast<std::uint8_t>(lesen("Zielsystem", "System.Soll.bHersteller", Soll.bHersteller));
  Soll.wBootloader = static_cast<std::uint16_t>(lesen("Zielsystem", "System.Soll.wBootloader", Soll.wBootloader));
  Soll.wHardware = static_cast<std::uint16_t>(lesen("Zielsystem", "System.Soll.wHardware", Soll.wHardware));
  // Reads wRecoFirmwareId0, wRecoFirmwareId1 and so on up to the first missing or zero id.
  for (int i = 0;; ++i) {
    const auto id = static_cast<std::uint16_t>(lesen("Zielsystem", Format("wRecoFirmwareId%d", i), 0));
    if (id == 0) break;
    Soll.FirmwareIds.push_back(id);
  }
  // Sorted so that back() is the largest id, which the firmware mismatch message shows.
  std::sort(Soll.FirmwareIds.begin(), Soll.FirmwareIds.end());
  Soll.bSyncRate = static_cast<std::uint8_t>(lesen("ZielsystemEib", "BCU.Soll.bSyncRate", Soll.bSyncRate));
  Soll.bConfigDes = static_cast<std::uint8_t>(lesen("ZielsystemEib", "BCU.Soll.bConfigDes", Soll.bConfigDes));
  Soll.wMaskversion =
      static_cast<std::uint16_t>(lesen("ZielsystemEib", "BCU.Soll.wMaskversion", Soll.wMaskversion));
  // The device type's low byte is the expected HHByte and also names the section for the other
  // three bytes. For example, type 0x0012 reads section "HardwareHHByte=18".
  Soll.Hardware.HHByte = static_cast<std::uint8_t>(DeviceType & 0xFF);
  const std::string section = "HardwareHHByte=" + std::to_string(Soll.Hardware.HHByte);
  Soll.Hardware.HLByte = static_cast<std::uint8_t>(lesen(section, "HardwareHLByte", Soll.Hardware.HLByte));
  Soll.Hardware.LHByte = static_cast<std::uint8_t>(lesen(section, "HardwareLHByte", Soll.Hardware.LHByte));
  Soll.Hardware.LLByte = static_cast<std::uint8_t>(lesen(section, "HardwareLLByte", Soll.Hardware.LLByte));
}

bool TRecoK472Zielsystem::CheckTargetDevice() {
  LOG_FKT("TRecoK472Zielsystem::CheckTargetDevice");
  static const std::string kFkt = "TRecoK472Zielsystem::CheckTargetDevice";
  bool result = true;
  RecDlgProgressEx rec = Fortschritt(Owner, 24214, true, false);
  // Every failing helper below throws: detail after its box, meldung after its box, abbruchPruefen
  // on abort, and Fehler. The catch at the end turns all of them into false, and the progress
  // dialog is closed either way.
  const auto schritt = [&](const std::string& text) {
    rec.Text = T(24214) + ": " + text;
    SetDlgProgressEx(rec, 0);
  };
  const auto abbruchPruefen = [&] {
    PumpPostedMessages();
    if (Abbruch) throw TPruefFehler{};
  };
  const auto detail = [&](const std::string& text, const std::string& caption, const std::string& inhalt,
                          int zeile) {
    ShowDetailMessageBox(text, caption, inhalt, kQuelle, std::to_string(zeile), kFkt, kStyleDetail);
    throw E_DetailMsgBox(text);
  };
  const auto meldung = [&](const std::string& text) {
    MessageBoxA(nullptr, text, T(16715), MB_ICONINFORMATION | MB_SETFOREGROUND);
    throw TPruefFehler{};
  };
  const auto maxRepeat = [&](const char* satz, int zeile) {
    detail(T(24256) + "\n\n" + T(24257), T(24248),
           std::string(satz) + "possible causes: heightened bus traffic, activated ets-logging", zeile);
  };
  try {
    GetDeviceInfoSoll();
    Ist = tagRecoDeviceInfo{};
    Abbruch = false;
    StartDlgProgressEx(rec);

    // Fehler shows its box and throws, so the check ends here.
    if (Ets()->EibSetAddress(1, PhysAddr) != 0) Fehler("Ets2Cdi->EibSetAddress()", kFkt, __LINE__);
    if (Ets()->EibStartComm() != 0) {
      MessageBoxA(nullptr, T(16714), T(24218), MB_ICONWARNING);
      throw TPruefFehler{};
    }

    schritt(T(24215));
    if (!Wiederholt([&] { return Ets()->EibGetRomMask(&Ist.wMaskversion); }))
      maxRepeat("Error reading mask version: reached max repeat.", __LINE__);
    if (Ist.wMaskversion != Soll.wMaskversion)
      detail(T(24218), T(16715),
             Format("%s\n%s = 0x%04X\n%s = 0x%04X", T(24234).c_str(), T(24228).c_str(), Soll.wMaskversion,
                    T(24229).c_str(), Ist.wMaskversion),
             __LINE__);
    abbruchPruefen();

    schritt(T(24235));
    if (!Wiederholt([&] { return Ets()->EibReadMemBlock(&Ist.bSyncRate, 0x10A, 0x10A, 0x10A); }))
      maxRepeat("Error reading Syncrate: reached max repeat.", __LINE__);
    if (Ist.bSyncRate != Soll.bSyncRate)
      detail(T(24218), T(16715),
             Format("%s\n%s = 0x%02X\n%s = 0x%02X", T(24236).c_str(), T(24228).c_str(), Soll.bSyncRate,
                    T(24229).c_str(), Ist.bSyncRate),
             __LINE__);
    abbruchPruefen();

    WatchdogRetrigger(0xFF);

    schritt(T(24237));
    if (!Wiederholt([&] { return Ets()->EibReadMemBlock(&Ist.bConfigDes, 0x110, 0x110, 0x110); }))
      maxRepeat("Error reading ConfigDes / configuration byte: reached max repeat.", __LINE__);
    if (Ist.bConfigDes != Soll.bConfigDes)
      detail(T(24218), T(16715),
             Format("%s\n%s = 0x%02X\n%s = 0x%02X", T(24238).c_str(), T(24228).c_str(), Soll.bConfigDes,
                    T(24229).c_str(), Ist.bConfigDes),
             __LINE__);
    abbruchPruefen();

    schritt(T(24239));
    std::uint16_t boot = 0, hardware = 0, firmware = 0;
    // ReadSystemInfo puts the first byte low, and the swap moves it high. For example, bytes 01 05
    // read as 0x0501 become 0x0105 = 261, shown as "1v5".
    ReadSystemInfo(boot, hardware, firmware);
    SwapWord(boot);
    SwapWord(hardware);
    SwapWord(firmware);
    Ist.wBootloader = boot;
    Ist.wHardware = hardware;
    Ist.FirmwareIds.push_back(firmware);
    if (Ist.wBootloader != Soll.wBootloader)
      detail(T(24240), T(16715),
             "Gerät: Bootloader-Version = " + std::to_string(Ist.wBootloader >> 8) + "v" +
                 std::to_string(Ist.wBootloader & 0xFF) + " [" + std::to_string(Ist.wBootloader) + "]",
             __LINE__);
    if (Ist.wHardware != Soll.wHardware)
      detail(T(24231), T(16715),
             Format("%s\n%s = 0x%02X\n%s = 0x%02X", T(24242).c_str(), T(24228).c_str(), Soll.wHardware & 0xFF,
                    T(24229).c_str(), Ist.wHardware & 0xFF),
             __LINE__);
    // The firmware must be one of the profile ids. With an empty list every device is refused, and
    // the message shows "0v0 [0]".
    if (std::find(Soll.FirmwareIds.begin(), Soll.FirmwareIds.end(), firmware) == Soll.FirmwareIds.end())
      meldung(Format("%s\n\n%s = %s\n%s = %s", T(24244).c_str(), T(24259).c_str(),
                     FirmwareText(Soll.FirmwareIds.empty() ? 0 : Soll.FirmwareIds.back()).c_str(),
                     T(24260).c_str(), FirmwareText(firmware).c_str()));

    schritt(T(16712));
    // This read goes through GetMemoryData, which stops the application. From here on, a failed
    // check makes ReadoutDeviceImage start it again.
    ReadHardwareInfo(Ist.Hardware);
    const HardwareInfo& s = Soll.Hardware;
    const HardwareInfo& i = Ist.Hardware;
    // A different HHByte ends the check with the detail box, and a different HLByte ends it with a
    // plain message. LHByte and LLByte are shown but never compared.
    if (i.HHByte != s.HHByte)
      detail(T(16716), T(16715),
             Format("%s\n%s = 0x%02X 0x%02X 0x%02X 0x%02X\n%s = 0x%02X 0x%02X 0x%02X 0x%02X", T(24242).c_str(),
                    T(24229).c_str(), i.HHByte, i.HLByte, i.LHByte, i.LLByte, T(24228).c_str(), s.HHByte,
                    s.HLByte, s.LHByte, s.LLByte),
             __LINE__);
    if (i.HLByte != s.HLByte)
      meldung(Format("%s\n%s = %s\n%s = %s", T(24242).c_str(), T(24228).c_str(), ModulText(s.HHByte).c_str(),
                     T(24229).c_str(), ModulText(i.HHByte).c_str()));

    schritt(T(16715) + "-" + T(16719));
    std::uint8_t wort[2] = {0, 0};
    if (!Wiederholt([&] { return Ets()->EibReadMemBlock(wort, 0x105, 0x105, 0x106); })) {
      MessageBoxA(nullptr, "Ets2Cdi->EibReadMemBlock(Versions-Typ)", kFkt, MB_ICONINFORMATION | MB_SETFOREGROUND);
      throw TPruefFehler{};
    }
    // After the swap the first byte is high, so the bytes 0x18 0x12 give 0x1812, which is
    // "Ixar/K472_18".
    auto typ = static_cast<std::uint16_t>(wort[0] | (wort[1] << 8));
    SwapWord(typ);
    std::string typText;
    switch (typ) {
      case 0x1812: typText = "Ixar/K472_18"; break;
      case 0x1813: typText = "Ixar/K472_19"; break;
      case 0x1816: typText = "Ixar/K472_22"; break;
      default: typText = T(16718); break;
    }
    // The version part is always "1.01", for example "SX Version:1.01 Typ:Ixar/K472_18". The whole
    // text must equal VersionText exactly.
    const std::string geraet = Format("SX Version:%d.%02d Typ:%s", 1, 1, typText.c_str());
    if (geraet != VersionText)
      meldung(Format("%s\n%s %s\n%s %s", T(16720).c_str(), T(24228).c_str(), VersionText.c_str(),
                     T(24229).c_str(), geraet.c_str()));

    if (AddrInFileName) {
      // The address names the image file: without it the image would be
      // saved as 0000.x19 over another device's image, so the check fails.
      std::uint8_t pa[2] = {0, 0};
      if (!Wiederholt([&] { return Ets()->EibReadMemBlock(pa, 0x117, 0x117, 0x118); })) {
        MessageBoxA(nullptr, "Ets2Cdi->EibReadMemBlock(Physikalische Adresse)", kFkt,
                    MB_ICONINFORMATION | MB_SETFOREGROUND);
        throw TPruefFehler{};
      }
      auto adresse = static_cast<std::uint16_t>(pa[0] | (pa[1] << 8));
      SwapWord(adresse);
      // The address read from the device replaces the one given; SaveDeviceDataToX19File later
      // uses it as the file name.
      PhysAddr = adresse;
    }
  } catch (...) {
    result = false;
  }
  StopDlgProgressEx();
  return result;
}

// ----------------------------------------------------------------------------
// Memory read and image file

bool TRecoK472Zielsystem::ReadDeviceParam() {
  LOG_FKT("TRecoK472Zielsystem::ReadDeviceParam");
  try {
    // Each area is read, linked, turned into S19 and framed into ImageStream before the next. A
    // false read or any exception returns false with the application still stopped, so
    // ReadoutDeviceImage restarts it.
    if (!UserSoftwareRead()) return false;
    UserAssembler->Linken();
    UserAssembler->MakeS19(UserS19);
    UserSoftwareWriteToStream();
    if (!BcuSoftwareRead()) return false;
    BcuAssembler->Linken();
    BcuAssembler->MakeS19(BcuS19);
    BcuSoftwareWriteToStream();
    // The device goes back to its application whether or not the file
    // could be saved; without a file the read-out has failed.
    const bool gespeichert = SaveDeviceDataToX19File();
    WatchdogRetrigger(5);
    ApplicationStart();
    // Fehler throws, so a failing EibStopComm returns false even when the file was saved.
    if (Ets()->EibStopComm() != 0)
      Fehler("Ets2Cdi->EibStopComm()", "TRecoK472Zielsystem::ReadDeviceParam", __LINE__);
    return gespeichert;
  } catch (...) {
    return false;
  }
}

bool TRecoK472Zielsystem::UserSoftwareRead() {
  LOG_FKT("TRecoK472Zielsystem::UserSoftwareRead");
  bool result = true;
  RecDlgProgressEx rec = Fortschritt(Owner, 24216, false, true);
  Abbruch = false;
  StartDlgProgressEx(rec);
  UserKlasse = UserAssembler->NewKlasse(kUserSoftware, 1, kUserFirst, kUserLast, akDaten);
  UserBlock = UserAssembler->NewBlock("UserSoftwareBlock", UserKlasse, true);
  const std::uint32_t groesse = UserKlasse->GetSize();
  // Rounds up. With 1164 bytes that is 4 full blocks plus 144, which makes 5.
  const std::uint32_t bloecke = groesse / kBlock + (groesse % kBlock ? 1 : 0);
  rec.Maximum = static_cast<int>(bloecke);
  SetDlgProgressEx(rec, 0);
  std::vector<std::uint8_t> puffer(groesse);
  std::uint32_t pos = 0;
  std::uint32_t first = kUserFirst;
  std::uint32_t last = first + kBlock - 1;
  std::uint32_t n = 0;
  std::uint32_t prozent = 0;
  try {
    for (;;) {
      ++n;
      // bloecke is the progress maximum and prozent only appears in the failure box.
      prozent = n * 100 / bloecke;
      SetDlgProgressEx(rec, static_cast<int>(n));
      const std::uint32_t count = last - first + 1;
      GetMemoryData(mtEeprom, diDevice0, first, static_cast<std::uint16_t>(count), puffer.data() + pos);
      UserBlock->AddData(puffer.data() + pos, count);
      pos += count;
      // Walks 0x000-0x0FE, 0x0FF-0x1FD, 0x1FE-0x2FC, 0x2FD-0x3FB, then 0x3FC-0x48B, where the last
      // block is clamped to 144 bytes.
      first = last + 1;
      last = std::min(first + kBlock - 1, kUserLast);
      const bool ende = first > kUserLast;
      // Handling posted messages lets an abort from the dialog be seen between blocks. An abort
      // closes the dialog and returns false without a box.
      PumpPostedMessages();
      if (Abbruch) {
        StopDlgProgressEx();
        return false;
      }
      if (ende) break;
    }
  } catch (...) {
    result = false;
    // Shows the range of the block that failed and how far the read had got.
    ShowDetailMessageBox(T(24218), T(16715),
                         Format("%s\n%s: 0x%06X - 0x%06X\n%s: %3d %%", T(16708).c_str(), T(16709).c_str(), first,
                                last, T(24217).c_str(), static_cast<int>(prozent)),
                         kQuelle, std::to_string(__LINE__), "TRecoK472Zielsystem::UserSoftwareRead", kStyleDetail);
  }
  StopDlgProgressEx();
  return result;
}

bool TRecoK472Zielsystem::BcuSoftwareRead() {
  LOG_FKT("TRecoK472Zielsystem::BcuSoftwareRead");
  bool result = true;
  RecDlgProgressEx rec = Fortschritt(Owner, 24233, true, false);
  Abbruch = false;
  StartDlgProgressEx(rec);
  BcuKlasse = BcuAssembler->NewKlasse(kBcuSoftware, 2, kBcuFirst, kBcuLast, akDaten);
  BcuBlock = BcuAssembler->NewBlock("BcuSoftwareBlock", BcuKlasse, true);
  std::vector<std::uint8_t> puffer(BcuKlasse->GetSize());
  std::uint32_t pos = 0;
  std::uint32_t first = kBcuFirst;
  std::uint32_t last = first + kBlock - 1;
  SetDlgProgressEx(rec, 0);
  try {
    for (;;) {
      std::uint8_t* ziel = puffer.data() + pos;
      const auto von = static_cast<std::uint16_t>(first);
      const auto bis = static_cast<std::uint16_t>(last);
      // The BCU area is read straight with EibReadMemBlock rather than through the bootloader. It
      // goes in two reads: 0x100-0x1FE (255 bytes), then 0x1FF alone. A failure throws through
      // Fehler into the catch below.
      if (!Wiederholt([&] { return Ets()->EibReadMemBlock(ziel, von, von, bis); }))
        Fehler("BcuSoftwareRead()", "TRecoK472Zielsystem::BcuSoftwareRead", __LINE__);
      const std::uint32_t count = last - first + 1;
      BcuBlock->AddData(ziel, count);
      pos += count;
      first = last + 1;
      last = std::min(first + kBlock - 1, kBcuLast);
      const bool ende = first > kBcuLast;
      PumpPostedMessages();
      if (Abbruch) {
        StopDlgProgressEx();
        return false;
      }
      if (ende) break;
    }
  } catch (...) {
    result = false;
    ShowDetailMessageBox(T(24218), T(16715),
                         Format("%s\n%s: 0x%06X - 0x%06X", T(16706).c_str(), T(16709).c_str(), first, last),
                         kQuelle, std::to_string(__LINE__), "TRecoK472Zielsystem::BcuSoftwareRead", kStyleDetail);
  }
  StopDlgProgressEx();
  return result;
}

void TRecoK472Zielsystem::WriteSection(const std::string& name, TMemoryStream* s19) {
  if (ImageStream == nullptr) return;
  const auto schreiben = [this](const std::string& text) {
    ImageStream->Write(text.data(), static_cast<std::int64_t>(text.size()));
  };
  // The result is "<UserSoftware>\r\nSX \r\n", then the S19 text, then "</UserSoftware>\r\n". With
  // a missing or empty S19 stream only the frame is written.
  schreiben("<" + name + ">");
  schreiben("\r\n");
  schreiben("SX ");
  schreiben("\r\n");
  if (s19 != nullptr && s19->Size() > 0) ImageStream->Write(s19->Memory(), s19->Size());
  schreiben("</" + name + ">");
  schreiben("\r\n");
}

void TRecoK472Zielsystem::UserSoftwareWriteToStream() {
  LOG_FKT("TRecoK472Zielsystem::UserSoftwareWriteToStream");
  WriteSection(kUserSoftware, UserS19);
}

void TRecoK472Zielsystem::BcuSoftwareWriteToStream() {
  LOG_FKT("TRecoK472Zielsystem::BcuSoftwareWriteToStream");
  WriteSection(kBcuSoftware, BcuS19);
}

bool TRecoK472Zielsystem::SaveDeviceDataToX19File() {
  LOG_FKT("TRecoK472Zielsystem::SaveDeviceDataToX19File");
  const std::size_t trenner = ImageFileName.find_last_of("/\\");
  // The folder keeps its trailing separator so a new name can be appended. With no separator in
  // the name, the folder is empty and nothing is created.
  const std::string ordner = trenner == std::string::npos ? std::string() : ImageFileName.substr(0, trenner + 1);
  if (ImageStream == nullptr) return false;
  if (!ordner.empty()) {
    std::error_code ec;
    const std::filesystem::path pfad(ordner);
    if (!std::filesystem::is_directory(pfad, ec)) {
      std::filesystem::create_directories(pfad, ec);
      if (!std::filesystem::is_directory(pfad, ec)) {
        MessageBoxA(nullptr, Format(T(24221).c_str(), ordner.c_str()), T(16721), MB_ICONWARNING);
        return false;
      }
    }
  }
  // For example, address 0x1103 gives "<folder>1103.x19", replacing the name given.
  if (AddrInFileName) ImageFileName = ordner + Format("%04X", PhysAddr) + "." + "x19";
  // Anything SaveToFile throws is caught by ReadDeviceParam, which then returns false.
  ImageStream->SaveToFile(ImageFileName);
  return true;
}

void TRecoK472Zielsystem::ReadHardwareInfo(HardwareInfo& info) {
  LOG_FKT("TRecoK472Zielsystem::ReadHardwareInfo");
  try {
    std::uint8_t b[4] = {0, 0, 0, 0};
    // The four bytes at flash 0x1FFFC-0x1FFFF, in the order HH, HL, LH, LL.
    GetMemoryData(mtFlash, diDevice0, kHardwareInfo, 4, b);
    info.HHByte = b[0];
    info.HLByte = b[1];
    info.LHByte = b[2];
    info.LLByte = b[3];
  } catch (...) {
    ShowDetailMessageBox(T(24218), T(16715),
                         Format("%s\n%s: 0x%06X - 0x%06X", T(16707).c_str(), T(16709).c_str(), kHardwareInfo,
                                kHardwareInfo + 3),
                         kQuelle, std::to_string(__LINE__), "TRecoK472Zielsystem::ReadHardwareInfo", kStyleDetail);
    // Rethrown after the box so CheckTargetDevice ends without a second message.
    throw E_DetailMsgBox(T(24218));
  }
}

// ----------------------------------------------------------------------------
// Bootloader commands

void TRecoK472Zielsystem::Fehler(const std::string& detail, const std::string& funktion, int zeile) {
  // Always throws after its box, so no caller continues past a call to it.
  const std::string text = detail + "\n" + "File: " + kQuelle + "\n" + "Line: " + std::to_string(zeile) + "\n";
  MessageBoxA(nullptr, text, funktion + "-Error", MB_ICONERROR | MB_SETFOREGROUND);
  throw E_ErrorStr(text);
}

bool TRecoK472Zielsystem::Befehl(const std::uint8_t* request, std::uint32_t n, TEibZustellung* zustellung) {
  // An all-0xFF mask of the request's length, so every byte is written. For example, a 2-byte
  // command goes to 0xFFB00-0xFFB01.
  const std::vector<std::uint8_t> maske(n, 0xFF);
  return Wiederholt([&] {
    const int r = Ets()->EibWriteUserMemBlock(request, kMailbox, kMailbox, kMailbox + n - 1, maske.data());
    // Keeps the highest delivery state over all attempts, so a later failed attempt cannot hide
    // one that got further.
    if (zustellung) *zustellung = std::max(*zustellung, EibZustellung(r));
    return r;
  });
}

void TRecoK472Zielsystem::ApplicationStop() {
  LOG_FKT("TRecoK472Zielsystem::ApplicationStop");
  const std::uint8_t r[] = {kStart, 0x41};
  // The restart is due once the stop went out, whatever ETS answers: the
  // device may have carried it out all the same, also when its answers
  // were lost. Only a stop ETS could not send stopped nothing.
  TEibZustellung stopp = TEibZustellung::NichtGesendet;
  const bool gesendet = Befehl(r, sizeof r, &stopp);
  fStopp = std::max(fStopp, stopp);
  fAnwendungAngehalten = fAnwendungAngehalten || stopp != TEibZustellung::NichtGesendet;
  // Throws only after fStopp and fAnwendungAngehalten are set, so a restart still knows a stop may
  // have reached the device.
  if (!gesendet) Fehler("Ets2Cdi->EibWriteUserMemBlock()", "TRecoK472Zielsystem::ApplicationStop", __LINE__);
}

void TRecoK472Zielsystem::ApplicationStart() {
  LOG_FKT("TRecoK472Zielsystem::ApplicationStart");
  const std::uint8_t r[] = {kStart, 0x42};
  if (!Befehl(r, sizeof r))
    Fehler("Ets2Cdi->EibWriteUserMemBlock()", "TRecoK472Zielsystem::ApplicationStart", __LINE__);
  // Only reached after a good start, because Fehler throws before it.
  fAnwendungAngehalten = false;
  fStopp = TEibZustellung::NichtGesendet;
}

void TRecoK472Zielsystem::WatchdogRetrigger(std::uint8_t bTimeout) {
  LOG_FKT("TRecoK472Zielsystem::WatchdogRetrigger");
  const std::uint8_t r[] = {kStart, 0x43, bTimeout};
  if (!Befehl(r, sizeof r))
    Fehler("Ets2Cdi->EibWriteUserMemBlock()", "TRecoK472Zielsystem::WatchdogRetrigger", __LINE__);
}

void TRecoK472Zielsystem::SelectDevice(std::uint16_t wDevice) {
  LOG_FKT("TRecoK472Zielsystem::SelectDevice");
  // The device number goes high byte first.
  const std::uint8_t r[] = {kStart, 0x49, static_cast<std::uint8_t>(wDevice >> 8),
                            static_cast<std::uint8_t>(wDevice & 0xFF)};
  if (!Befehl(r, sizeof r)) Fehler("Ets2Cdi->EibWriteUserMemBlock()", "TRecoK472Zielsystem::SelectDevice", __LINE__);
}

void TRecoK472Zielsystem::SelectMemory(TEnumMemoryTyp memory) {
  LOG_FKT("TRecoK472Zielsystem::SelectMemory");
  const std::uint8_t r[] = {kStart, 0x4A, static_cast<std::uint8_t>(memory)};
  if (!Befehl(r, sizeof r)) Fehler("Ets2Cdi->EibWriteUserMemBlock()", "TRecoK472Zielsystem::SelectMemory", __LINE__);
}

void TRecoK472Zielsystem::ReadSystemInfo(std::uint16_t& bootloader, std::uint16_t& hardware,
                                         std::uint16_t& firmware) {
  LOG_FKT("TRecoK472Zielsystem::ReadSystemInfo");
  const std::uint8_t r[] = {kStart, 0x40};
  if (!Befehl(r, sizeof r))
    Fehler("pEts2Cdi->EibWriteUserMemBlock()\n", "TRecoK472Zielsystem::ReadSystemInfo", __LINE__);
  std::uint8_t a[6] = {0, 0, 0, 0, 0, 0};
  // The six-byte answer lies at kAntwort and is read only after the command has been written.
  if (!Wiederholt([&] { return Ets()->EibReadUserMemBlock(a, kAntwort, kAntwort, kAntwort + 5); }))
    Fehler("ETS->EibReadUserMemBlock()\n", "TRecoK472Zielsystem::ReadSystemInfo", __LINE__);
  // Each value as it lies in memory: the first byte in the low half.
  bootloader = static_cast<std::uint16_t>(a[0] | (a[1] << 8));
  hardware = static_cast<std::uint16_t>(a[2] | (a[3] << 8));
  firmware = static_cast<std::uint16_t>(a[4] | (a[5] << 8));
}

void TRecoK472Zielsystem::GetMemoryData(TEnumMemoryTyp memory, TEnumDeviceId device, std::uint32_t start,
                                        std::uint16_t count, std::uint8_t* buffer) {
  LOG_FKT("TRecoK472Zielsystem::GetMemoryData");
  // Every call stops the application and selects the device and memory before reading. The bytes
  // then come in pieces of kStueck: 255 bytes take 23 reads of 11 and one of 2. The buffer must
  // hold `count` bytes.
  ApplicationStop();
  SelectDevice(static_cast<std::uint16_t>(device));
  SelectMemory(memory);
  std::uint32_t rest = count;
  std::uint32_t adresse = start;
  while (rest > 0) {
    const std::uint32_t k = std::min(rest, kStueck);
    // A piece that still fails after the retries shows a box and throws, leaving the watchdog
    // untouched.
    if (!Wiederholt([&] { return Ets()->EibReadUserMemBlock(buffer, adresse, adresse, adresse + k - 1); })) {
      MessageBoxA(nullptr, "EibReadUserMemBlock()", "TRecoK472Zielsystem::GetMemoryData",
                  MB_ICONINFORMATION | MB_SETFOREGROUND);
      throw Exception("EibReadUserMemBlock()");
    }
    buffer += k;
    adresse += k;
    rest -= k;
  }
  WatchdogRetrigger(0xFF);
}

void TRecoK472Zielsystem::SwapWord(std::uint16_t& value) {
  LOG_FKT("TRecoK472Zielsystem::SwapWord");
  // For example, 0x0501 becomes 0x0105.
  value = static_cast<std::uint16_t>(((value & 0xFF) << 8) | (value >> 8));
}

void TRecoK472Zielsystem::WaitAfterCommError(std::uint32_t seconds) {
  LOG_FKT("TRecoK472Zielsystem::WaitAfterCommError");
  const std::uint32_t ende = GetTickCount() + seconds * 1000;
  // Polls every 10 ms and handles posted messages in between, so the dialog stays responsive while
  // waiting.
  while (GetTickCount() < ende) {
    Sleep(10);
    PumpPostedMessages();
  }
}

}  // namespace MavuRecoK472
