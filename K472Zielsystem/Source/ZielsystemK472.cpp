#include "ZielsystemK472.h"

#include "HexMemoryData.h"
#include "Sprk472zielsystem.h"

#include <BootloaderProtokollIxar1RS232.h>
#include <EtsCdiSchnittstelle.h>
#include <EtsDevice.h>
#include <EtsSchnittstelle.h>
#include <Filehandling.h>
#include <Format.h>
#include <SprIxarZielsystem.h>
#include <ZielsystemException.h>
#include <ZielsystemLog.h>
#include <ZielsystemProfile.h>

#include <Classes.h>
#include <EtsHilfen.h>
#include <FehlerAnzeige.h>
#include <StdDialoge.h>
#include <SysUtils.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace K472Zielsystem {

using IxarZielsystemD::EBenutzerAbbruch;
using IxarZielsystemD::EZielsystem;
using IxarZielsystemD::Format;
using IxarZielsystemD::TZielsystem;
using namespace IxarZielsystemD;

namespace {
constexpr const char* kDatei = "K472Zielsystem/Source/ZielsystemK472";

std::string Spr(int id) { return Sprk472zielsystem(id); }

// A version word as the user reads it: high byte, then the high nibble of the low byte.
std::string Version(std::uint16_t v) { return Format("%X.%X", (v >> 8) & 0xFFu, (v >> 4) & 0x0Fu); }

// The class library's decimal conversion: raises its exception for anything
// but an optionally signed run of digits.
long StrToInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::size_t ende = text.size();
  while (ende > i && std::isspace(static_cast<unsigned char>(text[ende - 1]))) --ende;
  const std::string t = text.substr(i, ende - i);
  std::size_t k = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (k == t.size() || t.size() - k > 9) throw Exception("'" + text + "' ist keine gültige Zahl");
  for (std::size_t j = k; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) throw Exception("'" + text + "' ist keine gültige Zahl");
  return std::stol(t);
}

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool GleichOhneFall(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The facade's system information raises these when the device's answer
// came whole and names another bootloader or hardware than the profile: its
// values are in System.Ist all the same.
bool AndereKennung(const EZielsystem& e) {
  return e.Text == SprIxarZielsystem(SPR_FALSCHE_BOOTLOADER_ID) || e.Text == SprIxarZielsystem(SPR_FALSCHE_HARDWARE_ID);
}

std::string EZielsystemZeile(const EZielsystem& e) {
  return "EZielsystem: Detail=\"" + e.Detail + "\", File=\"" + e.Datei + "\", Zeile=#" + e.Zeile +
         ", Funkt=" + e.Funktion;
}

// A failure of the profile values: the application's message box, then the
// plain failure with the same text.
[[noreturn]] void ProfilFehler(const std::string& funktion, const std::string& detail, int zeile) {
  const std::string text = detail + "\n" + "File: " + kDatei + "\n" + "Line: " + std::to_string(zeile) + "\n";
  MessageBoxA(nullptr, text, funktion + "-Error", MB_ICONERROR | MB_SETFOREGROUND);
  throw E_ErrorStr(text);
}

// The detail box with the device caption, then the end of the operation.
[[noreturn]] void Beenden(const std::string& text, const std::string& detail, int zeile, const std::string& funktion,
                          UINT icon) {
  ShowDetailMessageBox(text, Spr(23015), detail, kDatei, zeile, funktion, icon);
  throw E_ErrorStr(text);
}

// Runs an operation's body under the four standard handlers; any failure
// makes the result false. `zeigeSonstiges` shows the box for a failure of
// no known kind (the read-out only logs it: its steps have shown theirs).
template <class F>
bool Geschuetzt(TZielsystem* zs, const std::string& funktion, bool zeigeSonstiges, F&& body) {
  TZielsystemLog* log = zs->pLog;
  try {
    return body();
  } catch (const EBenutzerAbbruch& e) {
    log->Write(Spr(23014) + ": " + e.Message());
    ShowDetailMessageBox(Spr(23014), Spr(23015), e.Message(), kDatei, __LINE__, funktion, MB_ICONWARNING);
  } catch (const EZielsystem& e) {
    log->Write(EZielsystemZeile(e));
    ShowDetailMessageBox(e.Text, e.Klasse, e.Detail, e.Datei, e.Zeile, e.Funktion, MB_ICONERROR);
  } catch (const Exception& e) {
    log->Write(e.Message());
    ShowDetailMessageBox(Spr(23033), Spr(23015), e.Message(), kDatei, __LINE__, "TK472Zielsystem", 0);
  } catch (...) {
    log->Write(Spr(23060));
    if (zeigeSonstiges) ShowDetailMessageBox(Spr(23060), Spr(23015), "", kDatei, __LINE__, "TK472Zielsystem", 0);
  }
  return false;
}

// The ETS profile text of a key, or the default.
std::string ProfilText(TZielsystem* zs, const std::string& section, const std::string& key, const std::string& def) {
  std::string wert = def;
  if (zs->pEts2Cdi && zs->pEts2Cdi->ProfileRead(section, key, def, wert) != 1) wert = def;
  return wert;
}

bool ProfilSchreiben(TZielsystem* zs, const std::string& section, const std::string& key, const std::string& wert) {
  return zs->pEts2Cdi && zs->pEts2Cdi->ProfileWrite(section, key, wert);
}
}  // namespace

TK472Zielsystem::TK472Zielsystem(TEts2Cdi* cdi, TEtsDeviceParam* deviceParam, IxarZielsystemD::TEtsSchnittstelle* ets)
    : pCdi(cdi), pDeviceParam(deviceParam) {
  if (!ets && cdi) {
    pEtsCdi = std::make_unique<IxarZielsystemD::TEtsCdiSchnittstelle>(cdi);
    ets = pEtsCdi.get();
  }
  pZielsystem = new TZielsystem(ets);
  // The device folder below the manufacturer folder; kept for the facade, read by nothing.
  pZielsystem->sGeraetePfad = (std::filesystem::path(pZielsystem->sHerstellerPfad) / "Mavu" / "K472").string();
  pFirmwareIdList = new TStringList;
}

TK472Zielsystem::~TK472Zielsystem() {
  // A road that ended after the read-out and before the download began (the
  // compile failed, a check refused the device, the user declined the
  // firmware change) wrote nothing: the device goes on running as before.
  ApplikationWiederStarten();
  for (THexMemoryData** fenster :
       {&pOldDataRegler, &pOldDataHeizungsuhr, &pOldDataSzenen, &pOldDataSteuerfunktion1, &pOldDataSteuerfunktion2}) {
    delete *fenster;
    *fenster = nullptr;
  }
  delete pZielsystem;
  pZielsystem = nullptr;
  delete pFirmwareIdList;
  pFirmwareIdList = nullptr;
}

void TK472Zielsystem::SetFlags(bool alles, bool regler, bool szenen, bool heizungsuhr, bool steuerfunktion1,
                               bool steuerfunktion2) {
  pZielsystem->pLog->Write("TK472Zielsystem::SetFlags");
  fAllesUebertragen = alles;
  fUeberschreibenRegler = regler;
  fUeberschreibenSzenen = szenen;
  fUeberschreibenHeizungsuhr = heizungsuhr;
  fUeberschreibenSteuerfunktion1 = steuerfunktion1;
  fUeberschreibenSteuerfunktion2 = steuerfunktion2;
}

void TK472Zielsystem::SetMedium(IxarZielsystemD::TEnumMedium m) { pZielsystem->SetMedium(m); }
void TK472Zielsystem::SetWndSupport(HWND wnd) { pZielsystem->SetWndSupport(wnd); }
void TK472Zielsystem::SetDeviceId(std::int32_t id) { pZielsystem->SetDeviceId(id); }
void TK472Zielsystem::SetNewPhysAddr(std::uint16_t a) { pZielsystem->SetNewPhysAddr(a); }
void TK472Zielsystem::SetOldPhysAddr(std::uint16_t a) { pZielsystem->SetOldPhysAddr(a); }
void TK472Zielsystem::SetProg(tagEIB_BASE_PROGRAMMING* p) { pZielsystem->SetProg(p); }
void TK472Zielsystem::SetMode(std::int16_t m) { pZielsystem->SetMode(m); }
void TK472Zielsystem::SetRS232Options(TZielsystem::tagRS232Options o) { pZielsystem->SetRS232Options(o); }
void TK472Zielsystem::SetClientBufferSize(std::uint32_t n) { pZielsystem->SetClientBufferSize(n); }
void TK472Zielsystem::SetProgressDialog(HWND wnd) { pZielsystem->SetProgressDialog(wnd); }
IxarZielsystemD::TEnumMedium TK472Zielsystem::GetMedium() const { return pZielsystem->GetMedium(); }
HWND TK472Zielsystem::GetWndSupport() const { return pZielsystem->GetWndSupport(); }
std::int32_t TK472Zielsystem::GetDeviceId() const { return pZielsystem->GetDeviceId(); }
std::uint16_t TK472Zielsystem::GetNewPhysAddr() const { return pZielsystem->GetNewPhysAddr(); }
std::uint16_t TK472Zielsystem::GetOldPhysAddr() const { return pZielsystem->GetOldPhysAddr(); }
tagEIB_BASE_PROGRAMMING* TK472Zielsystem::GetProg() const { return pZielsystem->GetProg(); }
std::int16_t TK472Zielsystem::GetMode() const { return pZielsystem->GetMode(); }
TZielsystem::tagRS232Options TK472Zielsystem::GetRS232Options() const { return pZielsystem->GetRS232Options(); }
std::uint32_t TK472Zielsystem::GetClientBufferSize() const { return pZielsystem->GetClientBufferSize(); }
HWND TK472Zielsystem::GetProgressDialog() const { return pZielsystem ? pZielsystem->GetProgressDialog() : nullptr; }

}  // namespace K472Zielsystem

namespace K472Zielsystem {

namespace {
// The blocks of user parameters whose device values the download keeps, in reading order.
struct TFenster {
  bool TK472Zielsystem::*Flag;
  THexMemoryData* TK472Zielsystem::*Fenster;
  std::uint32_t Start, Ende;
  int Text;
};
constexpr TFenster kFenster[] = {
    {&TK472Zielsystem::fUeberschreibenRegler, &TK472Zielsystem::pOldDataRegler, 0x3AE, 0x3B9, 23094},
    {&TK472Zielsystem::fUeberschreibenHeizungsuhr, &TK472Zielsystem::pOldDataHeizungsuhr, 0x428, 0x47B, 23095},
    {&TK472Zielsystem::fUeberschreibenSzenen, &TK472Zielsystem::pOldDataSzenen, 0x3DE, 0x426, 23087},
    {&TK472Zielsystem::fUeberschreibenSteuerfunktion1, &TK472Zielsystem::pOldDataSteuerfunktion1, 0x47C, 0x483, 23096},
    {&TK472Zielsystem::fUeberschreibenSteuerfunktion2, &TK472Zielsystem::pOldDataSteuerfunktion2, 0x484, 0x48B, 23097},
};
}  // namespace

void TK472Zielsystem::GetSollwerteFromProfile() {
  if (!pDeviceParam || !pZielsystem || !pZielsystem->pProfile) return;
  const std::string funktion = "TK472Zielsystem::GetSollwerteFromProfile";
  long typ = 0;
  if (pDeviceParam->GetDeviceParamData(60, typ)) ProfilFehler(funktion, "GetDeviceParamData(wTypenNummer)", __LINE__);
  if (typ == -1) ProfilFehler(funktion, "Dieser Geraetetyp wird nicht unterstuetzt", __LINE__);
  bHardwareSoll[0] = static_cast<std::uint8_t>(typ & 0xFF);
  const std::string section = "HardwareHHByte=" + std::to_string(bHardwareSoll[0]);
  TZielsystemProfile* profil = pZielsystem->pProfile;
  bHardwareSoll[1] = profil->ProfileRead(section, "HardwareHLByte", std::uint8_t{0});
  bHardwareSoll[2] = profil->ProfileRead(section, "HardwareLHByte", std::uint8_t{0});
  bHardwareSoll[3] = profil->ProfileRead(section, "HardwareLLByte", std::uint8_t{0});
}

bool TK472Zielsystem::Auslesen() {
  if (!pZielsystem) return false;
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("TK472Zielsystem::Auslesen");
  if (!pCdi) return false;
  const std::string funktion = "TK472Zielsystem::Auslesen";
  return Geschuetzt(zs, funktion, false, [&]() {
    GetSollwerteFromProfile();

    zs->MeterText1(Spr(23072));
    zs->Connect();
    // The restart is due once the stop reached the device or may have: a
    // device that carried out the stop but whose answer came back damaged,
    // or was lost (nothing answered), stands still all the same. Only a
    // stop of which no frame left (the port did not open, ETS could not
    // send it) stopped nothing.
    zs->eZustellung = TZielsystem::zuNichtGesendet;
    try {
      zs->ApplicationStop(Spr(23003));
      eStopp = TZielsystem::zuErreicht;
      fApplikationAngehalten = true;
    } catch (const EZielsystem& e) {
      eStopp = zs->eZustellung;
      fApplikationAngehalten = eStopp != TZielsystem::zuNichtGesendet;
      zs->pLog->Write(EZielsystemZeile(e));
      Beenden(Spr(23085), e.Detail, __LINE__, funktion, MB_ICONWARNING);
    } catch (...) {
      eStopp = zs->eZustellung;
      fApplikationAngehalten = eStopp != TZielsystem::zuNichtGesendet;
      throw;
    }
    // A question to the device that nothing answered (its answers may have
    // been lost, as the stop's may) is said as the stop's is; a damaged
    // answer goes to the handlers as what it is. The application is started
    // again all the same.
    const auto frage = [&](auto&& aufruf) {
      zs->eZustellung = TZielsystem::zuNichtGesendet;
      try {
        aufruf();
      } catch (const EZielsystem& e) {
        if (zs->eZustellung == TZielsystem::zuErreicht) throw;
        zs->pLog->Write(EZielsystemZeile(e));
        Beenden(Spr(23085), e.Detail, __LINE__, funktion, MB_ICONWARNING);
      }
    };
    // An answer that names another bootloader or hardware is only logged:
    // the bootloader's firmware list and the hardware check below decide.
    // Without a whole answer System.Ist names no device, and what follows
    // would blame the profile for it.
    frage([&] {
      try {
        zs->SystemInfo(Spr(23057));
      } catch (const EZielsystem& e) {
        if (!AndereKennung(e)) throw;
        zs->pLog->Write(EZielsystemZeile(e));
      }
    });

    // The firmware versions this bootloader can take.
    const std::string liste =
        ProfilText(zs, "BootloaderId_2_FirmwareId", std::to_string(zs->System.Ist.wBootloader), "");
    if (liste.empty()) ProfilFehler(funktion, "No FirmwareId-List in INI-File!", __LINE__);
    if (!pFirmwareIdList) ProfilFehler(funktion, "TStringList Memory-Allocation-Error!", __LINE__);
    pFirmwareIdList->Clear();
    std::size_t von = 0;
    for (;;) {
      const std::size_t komma = liste.find(',', von);
      const std::string eintrag = Trim(liste.substr(von, komma == std::string::npos ? std::string::npos : komma - von));
      if (!eintrag.empty()) pFirmwareIdList->Add(eintrag);
      if (komma == std::string::npos) break;
      von = komma + 1;
    }
    if (pFirmwareIdList->Count() == 0) ProfilFehler(funktion, "No FirmwareId-List in INI-File!", __LINE__);

    if (zs->System.Ist.wHardware != 0x75) Beenden(Spr(23076), "", __LINE__, funktion, MB_ICONWARNING);

    frage([&] { zs->SelectMemory(mtFlash, ""); });
    frage([&] { zs->DataRead(bHardwareIst, 0x1FFFC, 4, Spr(23074)); });
    if (bHardwareIst[0] != bHardwareSoll[0]) {
      const std::string detail = Format(
          "%s\n%s = 0x%02X 0x%02X 0x%02X 0x%02X\n%s = 0x%02X 0x%02X 0x%02X 0x%02X", Spr(23037).c_str(),
          Spr(23042).c_str(), bHardwareIst[0], bHardwareIst[1], bHardwareIst[2], bHardwareIst[3], Spr(23055).c_str(),
          bHardwareSoll[0], bHardwareSoll[1], bHardwareSoll[2], bHardwareSoll[3]);
      Beenden(Spr(23077), detail, __LINE__, funktion, MB_ICONWARNING);
    }

    // The target firmware: first the one of the hardware, then the compiler's choice.
    const std::string hwFirmware =
        ProfilText(zs, "HardwareHLByte_2_UserFirmware", Format("%d.%d", bHardwareIst[0], bHardwareIst[1]), "");
    if (hwFirmware.empty()) Beenden(Spr(23103), "Firmware-ID not found!", __LINE__, funktion, MB_ICONWARNING);
    auto sollSetzen = [&](const std::string& wert) {
      const auto version = static_cast<std::uint16_t>(StrToInt(wert));
      if (version != zs->System.Soll.wFirmware && ProfilSchreiben(zs, "Zielsystem", "System.Soll.wFirmware", wert))
        zs->System.Soll.wFirmware = version;
    };
    sollSetzen(hwFirmware);
    // Without the compiler's choice there is nothing to check the device
    // against: its firmware is kept (a version 0 would ask to downgrade).
    const std::string userFirmware = Trim(ProfilText(zs, "Compiler", "UserFirmwareVersion", ""));
    if (!userFirmware.empty()) {
      sollSetzen(userFirmware);
    } else {
      const std::uint16_t ist = zs->System.Ist.wFirmware;
      if (zs->pLog)
        zs->pLog->Write("Compiler.UserFirmwareVersion missing: no firmware check, the device's firmware is kept");
      if (ist != 0 && ist != 0xFF && ist != 0xFFFF) sollSetzen(std::to_string(ist));
    }

    const std::uint16_t soll = zs->System.Soll.wFirmware;
    const std::uint16_t ist = zs->System.Ist.wFirmware;
    const bool ohneFirmware = ist == 0 || ist == 0xFF || ist == 0xFFFF;
    const std::string schluss = "\n\n" + Spr(23080) + "\n\n" + Spr(23081);
    if (soll != ist && (soll > ist || ohneFirmware)) {
      if (!pFirmwareIdList) ProfilFehler(funktion, "TStringList Memory-Allocation-Error!", __LINE__);
      if (pFirmwareIdList->Count() > 0) {
        const std::string gesucht = std::to_string(soll);
        bool gefunden = false;
        for (int i = 0; i < pFirmwareIdList->Count() && !gefunden; ++i)
          gefunden = GleichOhneFall(pFirmwareIdList->Strings(i), gesucht);
        if (!gefunden)
          Beenden(Spr(23078),
                  Format("%s\n%s = 0x%04X\n%s = 0x%04X", Spr(23035).c_str(), Spr(23042).c_str(),
                         zs->System.Ist.wBootloader, Spr(23055).c_str(), zs->System.Soll.wBootloader),
                  __LINE__, funktion, MB_ICONWARNING);
      }
      std::string text;
      if (ohneFirmware) {
        const std::string v = Version(soll);
        text = Spr(23079);
        text.replace(text.find("%X.%X"), 5, v);
      } else {
        text = Spr(23082);
        text.replace(text.find("%X.%X"), 5, Version(ist));
        text.replace(text.find("%X.%X"), 5, Version(soll));
      }
      text += schluss;
      std::string zeigen = ProfilText(zs, "Download", "ShowFwUpgradeMessage", "1");
      if (zeigen.empty()) zeigen = "1";
      if (zeigen != "0") {
        bool haken = true;
        if (CheckMessageBox(text, 3, MB_YESNO, Spr(23084), haken) == IDNO) throw E_ErrorStr(text);
        if (!haken) ProfilSchreiben(zs, "Download", "ShowFwUpgradeMessage", "0");
      }
    } else if (soll < ist) {
      std::string text = Spr(23083);
      text.replace(text.find("%X.%X"), 5, Version(ist));
      text.replace(text.find("%X.%X"), 5, Version(soll));
      text += schluss;
      if (MessageBoxA(nullptr, text, Spr(23015), MB_YESNO | MB_ICONQUESTION) == IDNO) throw E_ErrorStr(text);
    }

    zs->MeterText1(Spr(23072));
    frage([&] { zs->ProjectIdRead(Spr(23048)); });
    if (OldDataExists()) fNoOldData = false;

    if (!fNoOldData) {
      bool alleGesetzt = true;
      for (const auto& f : kFenster) alleGesetzt = alleGesetzt && this->*(f.Flag);
      if (!alleGesetzt) frage([&] { zs->SelectMemory(mtEeprom, ""); });
      for (const auto& f : kFenster) {
        if (this->*(f.Flag)) continue;
        THexMemoryData*& fenster = this->*(f.Fenster);
        delete fenster;
        fenster = new THexMemoryData(f.Start, f.Ende, 0, 0, 0);
        // The whole window and nothing else: a read of another length would
        // leave bytes of the window unread or run past its buffer.
        const std::uint32_t laenge = f.Ende - f.Start + 1;
        if (laenge != fenster->GetBufferSize())
          throw EZielsystem(Spr(23072), Spr(23072),
                            Format("DataRead: dwSize=%u != GetBufferSize()=%u", laenge, fenster->GetBufferSize()),
                            kDatei, std::to_string(__LINE__), funktion);
        frage([&] { zs->DataRead(fenster->pDaten, f.Start, laenge, Spr(f.Text)); });
      }
    }

    zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
    zs->Disconnect();
    return true;
  });
}

void TK472Zielsystem::ApplikationWiederStarten() noexcept {
  if (!fApplikationAngehalten || !pZielsystem) return;
  fApplikationAngehalten = false;
  TZielsystem* zs = pZielsystem;
  const std::string funktion = "TK472Zielsystem::ApplikationWiederStarten";
  // The road has already shown why it ended; an abort the user asked for
  // ended the road, not this step. A device or ETS that does not answer now
  // leaves the device standing still, which the user must learn; nothing
  // leaves the object's end.
  try {
    TZielsystem::TOhneBenutzerAbbruch ohneAbbruch(*zs);
    std::string zeile, detail;
    zs->eZustellung = TZielsystem::zuNichtGesendet;
    try {
      zs->pLog->Write(funktion);
      zs->Connect();
      zs->ApplicationStart(Spr(23002));
      zs->Disconnect();
      return;
    } catch (const EZielsystem& e) {
      zeile = EZielsystemZeile(e);
      detail = e.Detail.empty() || e.Detail == e.Text ? e.Text : e.Text + "\n" + e.Detail;
    } catch (const Exception& e) {
      zeile = detail = e.Message();
    } catch (...) {
      zeile = detail = Spr(23060);
    }
    // The application stays stopped only where that is known: the device
    // says so, or a stop it took is followed by a start of which nothing
    // left. A start whose answer came back damaged is not taken for failed
    // before the device was asked; one that nothing answered may have been
    // carried out, its answers lost, as may a stop that nothing answered.
    int text = 23004;
    if (zs->eZustellung == TZielsystem::zuErreicht) {
      const int laeuft = ApplikationIstLesen();
      if (laeuft == 1) {
        zs->pLog->Write(funktion + ": " + zeile);
        TLogEinrueckung einrueckung(zs->pLog);
        zs->pLog->Write("Application=1");
        try {
          zs->Disconnect();
        } catch (...) {
        }
        return;
      }
      if (laeuft == 0) text = 23001;
    } else if (zs->eZustellung == TZielsystem::zuNichtGesendet && eStopp == TZielsystem::zuErreicht) {
      text = 23001;
    }
    zs->pLog->Write(Spr(text));
    {
      TLogEinrueckung einrueckung(zs->pLog);
      zs->pLog->Write(zeile);
    }
    // A serial line that was opened is closed again.
    try {
      zs->Disconnect();
    } catch (...) {
    }
    ShowDetailMessageBox(Spr(text), Spr(23015), detail, kDatei, __LINE__, funktion, MB_ICONWARNING);
  } catch (...) {
  }
}

int TK472Zielsystem::ApplikationIstLesen() noexcept {
  TZielsystem* zs = pZielsystem;
  if (!zs || zs->GetMedium() != mdRS232 || !zs->pProtokollRS232) return -1;
  try {
    zs->pLog->Write("TK472Zielsystem::ApplikationIstLesen");
    // The system information carries the run state after its three words.
    // The protocol's own command, on the line the start left open: the
    // facade's would also check the device against the project's profile.
    zs->ApplikationIst = -1;
    try {
      zs->pProtokollRS232->SystemInfo("");
    } catch (const EZielsystem& e) {
      zs->pLog->Write(EZielsystemZeile(e));
    }
    return zs->ApplikationIst;
  } catch (...) {
  }
  return -1;
}

bool TK472Zielsystem::Download() {
  if (!pZielsystem) return false;
  pZielsystem->pLog->Write("TK472Zielsystem::Download");
  switch (pZielsystem->GetMedium()) {
    case mdEib: return DownloadEib();
    case mdRS232: return DownloadRS232();
    default: return false;
  }
}

bool TK472Zielsystem::DownloadEib() {
  if (!pZielsystem) return false;
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("TK472Zielsystem::DownloadEib");
  if (!zs->pProfile || !zs->pEtsDevice) return false;
  TEnumDownloadMode modus = dlmFast;
  if (fUeberschreibenRegler || fUeberschreibenHeizungsuhr || fUeberschreibenSzenen || fUeberschreibenSteuerfunktion1 ||
      fUeberschreibenSteuerfunktion2)
    modus = dlmNormal;
  if (fAllesUebertragen) modus = dlmAlles;
  return Geschuetzt(zs, "TK472Zielsystem::DownloadEib", true, [&]() {
    TEtsDevice* geraet = zs->pEtsDevice;
    zs->MeterText1(Spr(23018));
    geraet->Einlesen();
    if (zs->System.Ist.wFirmware == zs->System.Soll.wFirmware && modus != dlmAlles)
      geraet->DoNotHandleSegment(0, smtFirmware, 0);
    if (!geraet->DatenReadFromFile(Spr(23016))) RebuildOldData();
    geraet->DatenErfassen();
    zs->Connect();
    zs->ApplicationStop(Spr(23003));
    // From here the device's memory is written: after a failure its
    // application must not run on a half-written image.
    fApplikationAngehalten = false;
    geraet->Download(modus);
    zs->ApplicationStart(Spr(23002));
    zs->Disconnect();
    geraet->DatenWriteToFile(Spr(23017));
    zs->MeterText2(Spr(23032));
    return true;
  });
}

bool TK472Zielsystem::DownloadRS232() {
  if (!pZielsystem) return false;
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("TK472Zielsystem::DownloadRS232");
  if (!zs->pProfile || !zs->pEtsDevice) return false;
  TEnumDownloadMode modus = dlmNormal;
  if (fAllesUebertragen) modus = dlmAlles;
  const bool ok = Geschuetzt(zs, "TK472Zielsystem::DownloadRS232", true, [&]() {
    TEtsDevice* geraet = zs->pEtsDevice;
    zs->MeterText1(Spr(23018));
    geraet->Einlesen();
    geraet->DoNotHandleSegment(0, smtBcu, 0);
    if (modus != dlmAlles && zs->System.Ist.wFirmware == zs->System.Soll.wFirmware) {
      std::string text = Spr(23100);
      text.replace(text.find("%X.%X"), 5, Version(zs->System.Ist.wFirmware));
      text += "\n\n" + Spr(23101);
      if (MessageBoxA(nullptr, text, Spr(23015), MB_YESNO | MB_ICONQUESTION) == IDNO)
        geraet->DoNotHandleSegment(0, smtFirmware, 0);
    }
    for (TEnumSegmentTyp s : {smtPlugin, smtApplication, smtParameter}) geraet->DoNotHandleSegment(0, s, 0);
    if (!geraet->DatenReadFromFile(Spr(23016))) RebuildOldData();
    geraet->DatenErfassen();
    zs->Connect();
    zs->ApplicationStop(Spr(23003));
    // From here the device's memory is written: after a failure its
    // application must not run on a half-written image.
    fApplikationAngehalten = false;
    geraet->Download(modus);
    zs->ApplicationStart(Spr(23002));
    zs->MeterText2(Spr(23032));
    return true;
  });
  // The line is closed whatever happened once the checks had passed; a
  // failure to close it is reported like one of the body.
  const bool getrennt = Geschuetzt(zs, "TK472Zielsystem::DownloadRS232", true, [&]() {
    zs->Disconnect();
    return true;
  });
  return ok && getrennt;
}

bool TK472Zielsystem::ProgPhysAddress() {
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("TK472Zielsystem::ProgPhysAddress");
  return Geschuetzt(zs, "TK472Zielsystem::ProgPhysAddress", true, [&]() { return zs->ProgPhysAddress(); });
}

bool TK472Zielsystem::OldDataExists() {
  if (!pZielsystem) return false;
  pZielsystem->pLog->Write("TK472Zielsystem::OldDataExists");
  if (!pZielsystem->pProfile) return false;
  try {
    // This device's file of the project id it holds, or one of the older
    // form, in the folder the old data are written to.
    const std::string pfad = pZielsystem->pFilehandling->AltdatenDatei();
    if (!pfad.empty()) {
      sOldDataMeldung = Format("OldDataFile exists: \"%s\"", pfad.c_str());
      pZielsystem->pLog->Write(sOldDataMeldung);
      return true;
    }
  } catch (...) {
  }
  return false;
}

void TK472Zielsystem::RebuildOldData() {
  if (!pZielsystem) return;
  pZielsystem->pLog->Write("TK472Zielsystem::RebuildOldData");
  TMemoryStream* stream = nullptr;
  try {
    stream = FirmwareLoadFromFile();
    if (stream) pZielsystem->pEtsDevice->ImportOldData(0, smtFirmware, mtFlash, stream);
  } catch (...) {
    TLogEinrueckung einrueckung(pZielsystem->pLog);
    pZielsystem->pLog->Write("Fehler beim Import der UserFirmware als OldData!");
  }
  delete stream;
}

TMemoryStream* TK472Zielsystem::FirmwareLoadFromFile() {
  if (pZielsystem) pZielsystem->pLog->Write("TK472Zielsystem::FirmwareLoadFromFile");
  return nullptr;
}

void TK472Zielsystem::DownloadFirmware(TMemoryStream* stream) {
  if (pZielsystem) pZielsystem->pLog->Write("TK472Zielsystem::DownloadFirmware");
  if (!stream) return;
  throw EZielsystem(Spr(23072), "NICHT IMPLEMENTIERT!", "NICHT IMPLEMENTIERT!", kDatei, std::to_string(__LINE__),
                    "TK472Zielsystem::DownloadFirmware");
}

}  // namespace K472Zielsystem
