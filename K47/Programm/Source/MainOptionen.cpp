// TFormMainKern::OptionenAusfuehren: the data module's options command.
// The options dialog works on a copy of the data module's fields, the ETS
// profile and the device's system flags; the fields come back into the data
// module afterwards (the dialog keeps them live while it is open and gives
// the old colours back after Cancel).
#include "FormMainKern.h"

#include "DaMo.h"
#include "DlgOption.h"

#include <memory>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <LogFkt.h>
#include <OrdnerNamen.h>

#if __has_include("DevInstK472.h")
#include "DevInstK472.h"
#define K47_HAT_DEVINSTK472 1
#endif

namespace K47 {

namespace {

// The auto-save timer as the dialog switches it.
class TOptionenProgrammDM : public TOptionenProgramm {
 public:
  TOptionenProgrammDM(TDM& dm, TOptionenDatenModul& felder) : Dm_(dm), Felder_(felder) {}
  void StartTimerAutoSave(bool an) override {
    Dm_.AutoSave = Felder_.AutoSave;
    Dm_.AutoSaveMinuten = Felder_.AutoSaveMinuten;
    Dm_.StartTimerAutoSave(an);
  }

 private:
  TDM& Dm_;
  TOptionenDatenModul& Felder_;
};

#ifdef K47_HAT_DEVINSTK472
// The six download options of the device system object.
class TSystemFlagsK472 : public TDlgSystemFlags {
 public:
  explicit TSystemFlagsK472(TDeviceInstanzK472& instanz) : Instanz_(instanz) {}
  void GetSystemFlags(std::array<bool, 6>& f) override { Instanz_.GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]); }
  void SetSystemFlags(const std::array<bool, 6>& f) override {
    Instanz_.SetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  }

 private:
  TDeviceInstanzK472& Instanz_;
};
#endif

}  // namespace

void TFormMainKern::OptionenAusfuehren() {
  LOG_FKT("TFormMainKern::OptionenAusfuehren");
  TDM* dm = DaMo();
  // Without the ETS connection or a device the command does nothing.
  if (!dm || !Cdi || !AktDevInst) return;
  TOptionenDatenModul felder;
  felder.Farben = {static_cast<int>(dm->ColorGridCommon), static_cast<int>(dm->ColorGridCell),
                   static_cast<int>(dm->ColorGridTitle), static_cast<int>(dm->ColorGridCellReadOnly)};
  felder.Gitternetzlinien = dm->GridLineWidth;
  felder.GridAutoSize = dm->GridAutoSize;
  felder.GridColDefSize = dm->GridColDefSize;
  felder.TableAutoCellActivate = dm->TableAutoCellActivate;
  felder.TabelAutoCellActivateRowNumber = dm->TableAutoCellActivateRowNumber;
  felder.AutoSave = dm->AutoSave;
  felder.AutoSaveMinuten = dm->AutoSaveMinuten;
  felder.GlobalParameterAktiv = dm->EnableGlobalParameter;
  felder.ShowGlobalParameterTag = dm->ShowGlobalParameterTag;

  TOptionenGeraet geraet;
  tagRecDeviceEtsInfo info;
  try {
    AktDevInst->GetDeviceEtsInfo(info);
  } catch (const std::exception&) {
    info = tagRecDeviceEtsInfo();
  }
  geraet.EtsTypNummer = info.TypNummer;
  for (const auto& [handle, objekt] : *AktDevInst->GetMapPointer()) {
    if (!objekt) continue;
    if (objekt->GetTyp() == ncK472ReglerFunktion) geraet.HatReglerFunktion = true;
    if (objekt->GetTyp() == ncK472SzenenFunktion) geraet.HatSzenenFunktion = true;
  }
#ifdef K47_HAT_DEVINSTK472
  std::unique_ptr<TSystemFlagsK472> flags;
  if (auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst)) {
    flags = std::make_unique<TSystemFlagsK472>(*k472);
    geraet.Flags = flags.get();
  }
#endif
  TOptionenProgrammDM programm(*dm, felder);
  TEtsOptionenProfil profil(Cdi);
  const std::string firmware = dm->SchreibOrdnerPfad() + GeraetKennung + "/" + OrdnerFirmware + "/";
  AOptionExecute(felder, &programm, &profil, geraet, dm->IniFileName, firmware, Handle());

  dm->ColorGridCommon = static_cast<std::uint32_t>(felder.Farben[0]);
  dm->ColorGridCell = static_cast<std::uint32_t>(felder.Farben[1]);
  dm->ColorGridTitle = static_cast<std::uint32_t>(felder.Farben[2]);
  dm->ColorGridCellReadOnly = static_cast<std::uint32_t>(felder.Farben[3]);
  dm->GridLineWidth = felder.Gitternetzlinien;
  dm->GridAutoSize = felder.GridAutoSize;
  dm->GridColDefSize = felder.GridColDefSize;
  dm->TableAutoCellActivate = felder.TableAutoCellActivate;
  dm->TableAutoCellActivateRowNumber = felder.TabelAutoCellActivateRowNumber;
  dm->AutoSave = felder.AutoSave;
  dm->AutoSaveMinuten = felder.AutoSaveMinuten;
  dm->ShowGlobalParameterTag = felder.ShowGlobalParameterTag;
}

}  // namespace K47
