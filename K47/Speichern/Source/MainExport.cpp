// Export and import of a device's project data: the user's export and
// import commands, the choice of a new device's initialisation file, the
// import itself (DatenImport), and ETS's import of a device whose data file
// the export callback had put into the exported project (ImportDevice).
// The file is the record text that SaveToFile writes.
#include "DevInstK472.h"
#include "FormMainKern.h"
#include "MainSpeichern.h"

#include "DaMo.h"
#include "DlgKleine.h"
#include "MyRegistry.h"
#include "Spredit.h"
#include "Sprmavuk472.h"

#include <DatenManager.h>
#include <EtsHilfen.h>
#include <IniNamen.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <cstring>
#include <memory>

namespace K47 {

namespace fs = std::filesystem;

namespace {

std::string AlleDateien() {
  const std::string& t = Sprmavuk472::Text(11071);
  return t.empty() ? std::string("Alle Dateien (*.*)|*.*") : t;
}

// The type-number text of the device's ETS information; empty when ETS
// cannot tell it.
std::string TypNummerText(TDeviceInstanz* instanz) {
  tagRecDeviceEtsInfo info;
  try {
    instanz->GetDeviceEtsInfo(info);
  } catch (const std::exception&) {
    return std::string();
  }
  return info.TypNummerText;
}

// The busy cursor for one command.
struct TSanduhr {
  explicit TSanduhr(TFormMainKern& f) : F(f) { F.SetCursorBusy(true); }
  ~TSanduhr() { F.SetCursorBusy(false); }
  TFormMainKern& F;
};

}  // namespace

// ---- the user's export and import ---------------------------------------------------

void TFormMainKern::Export() {
  LOG_FKT("TFormMainKern::Export");
  TSanduhr sanduhr(*this);
  if (!AktDevInst) {
    MessageBoxA(Handle(), "Device not found!!!", Spredit::Text(9099), MB_ICONWARNING);
    return;
  }
  const std::string typ = TypNummerText(AktDevInst);
  TDateiDialog dialog;
  dialog.Speichern = true;
  dialog.Titel = Spredit::Text(9136);
  dialog.Filter = DateiFilter(typ, AlleDateien());
  dialog.Endung = DateiEndung(typ);
  dialog.Ordner = WorkDir;
  if (!DiensteOderKeine(SpeichernDienste).DateiWaehlen(dialog)) return;
  const std::string datei = dialog.Name;

  bool fehler = false;
  const unsigned char quelle = AktDevInst->GetDatenQuelle();
  {
    TMemoryStream stream;
    TDatenManager<TDatenStruktur> daten(&stream);
    AktDevInst->SetDatenQuelle(1);
    struct TQuelleZurueck {
      TDeviceInstanz* I;
      unsigned char Q;
      ~TQuelleZurueck() { I->SetDatenQuelle(Q); }
    } zurueck{AktDevInst, quelle};
    AktDevInst->CopyStrukturDatenToDB(&daten, &stream);
    const fs::path ordner = fs::path(datei).parent_path();
    std::error_code ec;
    if (ordner.empty() || fs::is_directory(ordner, ec) || (fs::create_directories(ordner, ec), fs::is_directory(ordner, ec))) {
      // A file that cannot be written is a failed export, not a crash.
      try {
        SchreibeDateiSicher(datei, stream.Memory(), static_cast<std::size_t>(stream.Size()));
      } catch (const Exception&) {
        MessageBoxA(Handle(), "Can not create file :\n" + datei, Spredit::Text(9136), MB_ICONWARNING);
        fehler = true;
      }
    } else {
      MessageBoxA(Handle(), "Can not create file :\n" + datei, Spredit::Text(9136), MB_ICONWARNING);
      fehler = true;
    }
  }
  if (!fehler) MessageBoxA(Handle(), SpeichernText(11075, "Export beendet"), Spredit::Text(9136), MB_OK);
}

void TFormMainKern::Import() {
  LOG_FKT("TFormMainKern::Import");
  if (MessageBoxA(Handle(), Spredit::Text(9151), Spredit::Text(9018), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!AktDevInst) {
    MessageBoxA(Handle(), "Device not found!!!", Spredit::Text(9099), MB_ICONWARNING);
    return;
  }
  const std::string typ = TypNummerText(AktDevInst);
  TDateiDialog dialog;
  dialog.Titel = Spredit::Text(9018);
  dialog.Filter = DateiFilter(typ, AlleDateien());
  dialog.Endung = DateiEndung(typ);
  dialog.Ordner = WorkDir;
  if (!DiensteOderKeine(SpeichernDienste).DateiWaehlen(dialog)) return;
  const bool ok = DatenImport(dialog.Name);
  // A cancelled choice imported nothing; it is not reported as done.
  if (ok && ImportAbgebrochen)
    MessageBoxA(Handle(), "Import abgebrochen", Spredit::Text(9018), MB_OK);
  else if (ok)
    MessageBoxA(Handle(), Spredit::Text(9149), Spredit::Text(9018), MB_OK);
  else
    MessageBoxA(Handle(), Spredit::Text(9150), Spredit::Text(9018), MB_ICONWARNING);
}

bool TFormMainKern::ImportUserDaten() {
  LOG_FKT("TFormMainKern::ImportUserDaten");
  if (!AktDevInst) {
    MessageBoxA(Handle(), "Device not found!!!", Spredit::Text(9099), MB_ICONWARNING);
    return false;
  }
  const std::string typ = TypNummerText(AktDevInst);
  const std::string ext = DateiEndung(typ);
  TDateiDialog dialog;
  dialog.Titel = SpeichernText(11072, "Initialisierungsdatei auswählen");
  dialog.Filter = DateiFilter(typ, AlleDateien());
  dialog.Endung = ext;
  dialog.Ordner = WorkDir;
  dialog.Name = AktDevInst->GetImportDatei();
  dialog.HelpContext = 5045;
  if (!DiensteOderKeine(SpeichernDienste).DateiWaehlen(dialog)) return false;
  const std::string datei = dialog.Name;
  const bool ok = DatenImport(datei);
  if (ok && !ImportAbgebrochen && AktDevInst) {
    AktDevInst->SetImportDatei(datei);
    if (DM) {
      TMyRegistry reg;
      reg.WriteIniString(DM->IniFileName, IniPrefix + IniInitialisierung, IniUserCreateIniFile + "_" + ext, datei);
    }
  }
  return ok;
}

bool TFormMainKern::DatenImport(const std::string& datei) {
  LOG_FKT("TFormMainKern::DatenImport");
  ImportAbgebrochen = false;
  if (!AktDevInst || !DM) return false;
  TDeviceInstanz* instanz = AktDevInst;
  // No auto-save while the records are replaced; it resumes on every way out.
  DM->StartTimerAutoSave(false);
  struct TTimerAn {
    ~TTimerAn() {
      if (DM) DM->StartTimerAutoSave(true);
    }
  } timerAn;
  TSanduhr sanduhr(*this);
  // The user chooses whether the group addresses come along. A cancelled
  // choice imports nothing and is no failure.
  bool mitGruppenadressen = false;
  if (!DatenImportAbfrage(mitGruppenadressen)) {
    ImportAbgebrochen = true;
    return true;
  }
  // A file that cannot be read (a folder, or gone since it was chosen)
  // is a failed import, reported with its name.
  TMemoryStream stream;
  try {
    stream.LoadFromFile(datei);
  } catch (const Exception& e) {
    MessageBoxA(Handle(), "Fehler beim Lesen der Datei:" + datei + "\n" + e.Message(), "Fehler", MB_ICONSTOP);
    return false;
  }
  stream.SetPosition(0);
  // Every window drops its cell editor and holds its tree during the import.
  TFormVerwBasis* aktiv = FormVerw;
  if (aktiv) {
    for (TFormVerwBasis* f : FormVerwList)
      if (f) {
        f->DeleteCellEditor();
        f->TreeBeginUpdate();
      }
    aktiv->DeleteCellEditor();
  }
  // A cancelled group-address check (answer 2) imported nothing: nothing is written.
  bool ok = instanz->IxarImport(&stream, mitGruppenadressen) == TDeviceInstanzK472::ImportErfolg;
  // The active window shows the imported records.
  if (aktiv) {
    AbgleichFormVerw(aktiv);
    aktiv->AktualisiereAnsicht(-1, -1);
  }
  // The trees held above resume.
  if (aktiv)
    for (TFormVerwBasis* f : FormVerwList)
      if (f) f->TreeEndUpdate();
  // Only a successful import is written to the project.
  if (ok) ok = instanz->WriteAll();
  // timerAn restarts the auto-save.
  return ok;
}

// ---- ETS's import of an exported device ---------------------------------------------

bool TFormMainKern::ImportDevice(int deviceId) {
  LOG_FKT("TFormMainKern::ImportDevice");
  if (!Cdi) return false;
  // The device record of ETS.
  DAL_DEVICE record{};
  record.Size = sizeof(DAL_DEVICE);
  // Without the device record nothing can be imported: a failure, not a success.
  if (Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, record) != DAL_OK) {
    MessageBoxA(Handle(), Spredit::Text(9101) + "\nDeviceId = " + std::to_string(deviceId), Spredit::Text(9222),
                MB_ICONERROR);
    return false;
  }
  // The device instance of the device, made when there is none yet.
  bool nichtAngelegt = false;
  TDeviceInstanz* instanz = FindeOderErzeuge(deviceId, record, nichtAngelegt);
  if (nichtAngelegt || !instanz) return false;
  AktDevInst = instanz;
  // ETS's progress dialog; every failure below closes it after its message.
  TEtsMeter* meter = Cdi->CoMeterDlgOpen(Handle(), 2);
  if (meter) Cdi->CoMeterSetCaption(meter, Spredit::Text(9222));
  auto dialog = meter ? std::make_unique<TEtsProgressDialog>(meter) : nullptr;
  if (dialog) dialog->EtsMeterSetText(Spredit::Text(9174));
  auto schliessen = [&] {
    dialog.reset();
    if (meter) Cdi->CoMeterDlgClose(meter);
    meter = nullptr;
  };
  auto fehler = [&](int text, int caption) {
    const std::string zusatz = text == 9101 ? "\n" + instanz->GetPhysAdr(deviceId) : std::string();
    MessageBoxA(Handle(), Spredit::Text(text) + zusatz, Spredit::Text(caption), MB_ICONERROR);
    schliessen();
    return false;
  };
  // The device id under which the export was made.
  int alteId = 0;
  if (!GetParamDeviceIdFromEts(deviceId, &alteId)) return fehler(9101, 9222);
  // The file the export wrote into ETS's work folder.
  tagETSINFO info{};
  info.Size = sizeof(info);
  std::string arbeitsOrdner;
  if (Cdi->GetEtsInfo(info)) arbeitsOrdner = Win1252Feld(info.EtsWorkDir);
  const std::string exportDatei =
      (fs::path(arbeitsOrdner) / (std::to_string(alteId) + "." + ExportExtension)).string();
  std::string datei = exportDatei;
  bool ausArbeitsOrdner = true;
  // Without that file the user may choose another one.
  std::error_code ec;
  if (!fs::is_regular_file(datei, ec)) {
    MessageBoxA(Handle(), Spredit::Text(9112) + "\nDeviceId = " + std::to_string(alteId), Spredit::Text(9222), MB_OK);
    TDateiDialog wahl;
    wahl.Titel = Spredit::Text(9222);
    wahl.Filter = DateiFilter(TypNummerText(instanz), AlleDateien());
    wahl.Endung = ExportExtension;
    wahl.Ordner = arbeitsOrdner;
    if (!DiensteOderKeine(SpeichernDienste).DateiWaehlen(wahl)) return fehler(9101, 9222);
    datei = wahl.Name;
    ausArbeitsOrdner = false;
  }
  // A file that cannot be read is a failed import.
  TMemoryStream stream;
  try {
    stream.LoadFromFile(datei);
  } catch (const Exception&) {
    return fehler(9101, 9222);
  }
  stream.SetPosition(0);
  if (dialog) dialog->EtsMeterSetPosition(2);
  // The user may have cancelled in the progress dialog.
  if (dialog && dialog->EtsGetAbortFlag()) return fehler(9101, 9222);
  if (!instanz->IxarCdiImport(&stream, dialog.get())) return fehler(9101, 9222);
  // The imported data is stored and ETS learns the device's new id.
  instanz->WriteBlob();
  if (!SetParamDeviceIdToEts(deviceId)) return fehler(9100, 9220);
  // Only the file that the export put into ETS's work folder is removed;
  // a file the user chose elsewhere stays.
  if (ausArbeitsOrdner) fs::remove(exportDatei, ec);
  if (dialog) {
    dialog->EtsMeterSetText1("");
    dialog->EtsMeterSetText2("");
    for (int p = 80; p <= 99; ++p) dialog->EtsMeterSetPosition(p);
  }
  schliessen();
  instanz->SetGrpAdrGeladen(false);
  return true;
}

}  // namespace K47
