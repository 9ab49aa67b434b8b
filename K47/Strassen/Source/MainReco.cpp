// TFormMainKern: the read-out and reconstruction commands. The read-out
// (TRecoK472Zielsystem) reads the device's memory over the bus into an
// image file; the reconstruction (TRecoK472) rebuilds project records from
// such a file. These commands choose the file names, device and version
// texts, collect the device's ETS communication objects and decide what
// happens with the rebuilt data: the device instance imports them, for ETS
// or for the open project windows.
#include "FormMainKern.h"

#include "CursorHourGlass.h"
#include "DaMo.h"
#include "DevInstK472.h"
#include "DlgTexte.h"
#include "FormVerwModell.h"
#include "MainStrassen.h"
#include "Spredit.h"
#include "Sprmavurecobaseb.h"

#include <Classes.h>
#include <DataBasis.h>
#include <DrawGridSE.h>
#include <EtsHilfen.h>
#include <FehlerAnzeige.h>
#include <LogFkt.h>
#include <RecoDataPrintToFile.h>
#include <RecoK472.h>
#include <RecoK472Zielsystem.h>
#include <RecoObjectManagement.h>
#include <SysUtils.h>
#include <Win1252.h>
#include <WinUser.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>

namespace K47 {

namespace {

// The applications whose images the reconstruction knows: device text and
// device type handed to the read-out.
struct TApplikation {
  int Nummer;
  const char* GeraeteText;
  std::uint16_t GeraeteTyp;
};
constexpr TApplikation kApplikationen[] = {
    {6162, "Ixar/K472_18", 18},
    {6163, "Ixar/K472_19", 19},
    {6166, "Ixar/K472_22", 22},
};

std::string Ordner(const std::string& datei) {
  const std::size_t trenner = datei.find_last_of("/\\");
  return trenner == std::string::npos ? std::string() : datei.substr(0, trenner + 1);
}

// Decimal number, -1 for anything that is no number.
long Zahl(const std::string& text) {
  if (text.empty()) return -1;
  char* ende = nullptr;
  const long v = std::strtol(text.c_str(), &ende, 10);
  return (ende && *ende == 0) ? v : -1;
}

}  // namespace

void TFormMainKern::RecoAbbruch() {
  if (RecoZielsystem) static_cast<MavuRecoK472::TRecoK472Zielsystem*>(RecoZielsystem)->Abbruch = true;
}

std::uint16_t TFormMainKern::MergeGrpAdrStringToWord(const std::string& text) {
  std::string rest = text;
  long teile[3] = {0, 0, 0};
  // Area and line are four bits, the device eight: a larger part does not
  // fit and is refused like a part that is no number.
  const long hoechste[3] = {15, 15, 255};
  for (int i = 2; i >= 0; --i) {
    const std::size_t punkt = i > 0 ? rest.rfind('.') : std::string::npos;
    const std::string teil = punkt == std::string::npos ? rest : rest.substr(punkt + 1);
    if (i > 0 && punkt == std::string::npos) return 0;  // a part is missing
    teile[i] = Zahl(teil);
    if (teile[i] < 0 || teile[i] > hoechste[i]) return 0;
    if (punkt != std::string::npos) rest.resize(punkt);
  }
  return static_cast<std::uint16_t>((teile[0] << 12) | (teile[1] << 8) | teile[2]);
}

bool TFormMainKern::ReadDeviceCommunicationImage(std::string& fileName, int applicationNumber) {
  LOG_FKT("TFormMainKern::ReadDeviceCommunicationImage");
  bool ergebnis = true;
  const std::string caption = DlgText(24251) + "[" + "K472" + "]";
  const TApplikation* app = nullptr;
  for (const auto& a : kApplikationen)
    if (a.Nummer == applicationNumber) app = &a;
  if (!app) {
    ShowDetailMessageBox(DlgText(16713), caption, "Application: " + std::to_string(applicationNumber), "Main", __LINE__,
                         "TFormMain::ReadDeviceCommunicationImage", MB_ICONWARNING);
    return false;
  }
  char version[64];
  std::snprintf(version, sizeof version, "SX Version:%d.%02d Typ:%s", 1, 1, app->GeraeteText);
  auto lesen = std::make_unique<MavuRecoK472::TRecoK472Zielsystem>(Cdi, 0, this, false, fileName, version,
                                                                   app->GeraeteTyp, true);
  RecoZielsystem = lesen.get();
  try {
    if (!lesen->ReadoutDeviceImage()) ergebnis = false;
    if (ergebnis) {
      MavuRecoK472::TRecoK472 reco(fileName);
      reco.CreateCommunicationPart(Ordner(fileName) + "ItRecoCommunicationData.txt");
    }
  } catch (...) {
    RecoZielsystem = nullptr;
    throw;
  }
  RecoZielsystem = nullptr;
  return ergebnis;
}

void TFormMainKern::ReconstructDevice() { RekonstruiereGeraet(true); }

void TFormMainKern::RekonstruiereGeraet(bool fragen) {
  LOG_FKT("TFormMainKern::ReconstructDevice");
  TCursorHourGlass sanduhr;
  try {
    if (fragen && MessageBoxA(Handle(), DlgText(24252), DlgText(24248), MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    std::string datei;
    if (!ReadDeviceImage(false, datei)) return;
    ReconstructDeviceImage(false, datei, false);
  } catch (const Exception& e) {
    MessageBoxA(Handle(), DlgText(24249) + "\n\n" + e.Message(), DlgText(24248), MB_OK);
  } catch (...) {
    MessageBoxA(Handle(), DlgText(24249), DlgText(24248), MB_OK);
  }
}

bool TFormMainKern::ReadDeviceImage(bool fragen, std::string& fileName) {
  LOG_FKT("TFormMainKern::ReadDeviceImage");
  if (!AktDevInst) return false;
  bool ergebnis = true;
  const int deviceId = AktDevInst->GetDeviceId();
  const std::uint16_t adresse = MergeGrpAdrStringToWord(AktDevInst->GetPhysAdr(deviceId));
  const std::string version = AktDevInst->GetVersion();
  TEtsDeviceParam param(Cdi, deviceId);
  std::int32_t typ = 0;
  if (param.GetDeviceParamData(60, typ) != 0) return false;
  const auto geraeteTyp = static_cast<std::uint16_t>(typ & 0xFFFF);
  std::string name;
  if (fragen) {
    if (!StrassenDialoge ||
        !StrassenDialoge->DateiWaehlen(true, Sprmavurecobaseb::Text(24219).empty() ? DlgText(24219)
                                                                                     : Sprmavurecobaseb::Text(24219),
                                       DlgText(24205), "x19", name))
      return false;
  } else {
    name = AktDevInst->GetDeviceImageFile();
  }
  fileName = name;
  auto lesen = std::make_unique<MavuRecoK472::TRecoK472Zielsystem>(Cdi, adresse, this, fragen, fileName, version,
                                                                   geraeteTyp, false);
  RecoZielsystem = lesen.get();
  try {
    if (!lesen->ReadoutDeviceImage()) {
      ergebnis = false;
    } else if (fragen) {
      MessageBoxA(Handle(), DlgText(24220), DlgText(16715), MB_OK);
    }
  } catch (...) {
    RecoZielsystem = nullptr;
    throw;
  }
  RecoZielsystem = nullptr;
  return ergebnis;
}

bool TFormMainKern::GetListObjectData(std::multimap<int, tagRecEtsDbObjectData>& liste) {
  LOG_FKT("TFormMainKern::GetListObjectData");
  if (!Cdi || !AktDevInst) return false;
  std::list<std::int32_t> ids;
  for (int modus = 1;; modus = 2) {
    DAL_DEVICE_OBJECT rec{};
    rec.Size = 2138;
    const int r = Cdi->DalGetDeviceObjectData(modus, -1, AktDevInst->GetDeviceId(), &rec);
    if (r == 0) {
      ids.push_back(rec.CommObjectId);
      continue;
    }
    if (r == 4) break;
    if (r == 5) return false;
    MessageBoxA(Handle(), "DalGetDeviceObjectData: unknown DAL_ReturnValue = " + std::to_string(r),
                "TFormMain::GetListObjectData", MB_OK);
    break;
  }
  for (std::int32_t id : ids) {
    DAL_COMM_OBJECT rec{};
    rec.Size = sizeof(DAL_COMM_OBJECT);
    const int r = Cdi->DalGetCommunicationObjectData(3, id, -1, -1, &rec);
    if (r == 0) {
      tagRecEtsDbObjectData d;
      d.ObjectNumber = rec.ObjectNumber;
      d.CommObjectId = rec.CommObjectId;
      d.ObjectType = rec.ObjectType;
      d.ParameterValue = rec.ParameterValue;
      // ETS's records hold their texts in the Windows code page.
      d.Name = Win1252ToUtf8(std::string(rec.Name, strnlen(rec.Name, sizeof rec.Name)));
      d.Function = Win1252ToUtf8(std::string(rec.Function, strnlen(rec.Function, sizeof rec.Function)));
      liste.emplace(static_cast<int>(rec.ObjectNumber), d);
    } else if (r == 4) {
      continue;
    } else if (r == 5) {
      return false;
    } else {
      MessageBoxA(Handle(), "DalGetCommunicationObjectData: unknown DAL_ReturnValue = " + std::to_string(r),
                  "TFormMain::GetListObjectData", MB_OK);
    }
  }
  return true;
}

bool TFormMainKern::ReconstructDeviceImage(bool fragen, const std::string& fileNameIn, bool etsModus) {
  LOG_FKT("TFormMainKern::ReconstructDeviceImage");
  if (!AktDevInst) return false;
  TDM* dm = DaMo();
  std::string fileName = fileNameIn;
  // The image file, chosen by the user when asked for.
  if (fragen) {
    std::string name;
    if (!StrassenDialoge || !StrassenDialoge->DateiWaehlen(false, DlgText(24206), DlgText(24205), "x19", name)) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return false;
    fileName = name;
  }
  // Where a copy of the rebuilt records goes, and the device's version.
  const bool kopie = dm && dm->SaveRecoDataInFile;
  const std::string kopieDatei = kopie ? AktDevInst->GetReconstructionFile() : std::string();
  const std::string version = AktDevInst->GetVersion();
  // The number of buttons from ETS's device parameter.
  TEtsDeviceParam param(Cdi, AktDevInst->GetDeviceId());
  std::int32_t tasten = 0;
  if (param.GetDeviceParamData(61, tasten) != 0 || tasten == 0) return false;
  if (!TastenAnzahlGueltig(tasten)) {
    MessageBoxA(Handle(), TastenAnzahlFehler(tasten), Spredit::Text(9048), MB_ICONSTOP);
    return false;
  }
  // The device's texts in ETS.
  tagRecDeviceEtsInfo info;
  AktDevInst->GetDeviceEtsInfo(info);
  // ETS's communication objects of the device.
  std::multimap<int, tagRecEtsDbObjectData> objekte;
  if (!GetListObjectData(objekte)) return false;
  auto reco = std::make_unique<MavuRecoK472::TRecoK472>(fileName);
  TMemoryStream strom;
  // The image rebuilt into records.
  if (!reco->RecoDeviceImage(&strom, kopie, kopieDatei, info.DeviceText198, version, tasten, objekte)) {
    MessageBoxA(Handle(), DlgText(24209), DlgText(16715), MB_OK);
    return false;
  }
  bool ergebnis = true;
  if (etsModus) {
    // In ETS's road: the records imported under ETS's progress meter.
    TEtsMeter* meter = Cdi ? Cdi->CoMeterDlgOpen(Handle(), 2) : nullptr;
    TEtsProgressDialog fortschritt(meter);
    if (Cdi && meter) Cdi->CoMeterSetCaption(meter, DlgText(9222));
    if (!AktDevInst->ReconstructionItToolImport(&strom, &fortschritt)) {
      MessageBoxA(Handle(), DlgText(24207), DlgText(16715), MB_OK);
      ergebnis = false;
    }
  } else {
    // Else the project windows rebuild the device from the records.
    if (FormVerw) {
      for (TFormVerwBasis* f : FormVerwList) {
        if (!f) continue;
        f->DeleteCellEditor();
        f->TreeBeginUpdate();
      }
      FormVerw->DeleteCellEditor();
    }
    // The import answers 2 when the user cancelled its group-address check:
    // nothing was imported, and a cancel is no failure to report.
    const int import = AktDevInst->IxarImport(&strom, true);
    const bool importiert = import == TDeviceInstanzK472::ImportErfolg;
    if (import == TDeviceInstanzK472::ImportFehler) {
      MessageBoxA(Handle(), DlgText(24207), DlgText(16715), MB_OK);
      ergebnis = false;
    } else if (!importiert) {
      ergebnis = false;
    } else {
      AbgleichFormVerw(FormVerw);
      if (FormVerw) FormVerw->AktualisiereAnsicht(1, 0);
    }
    for (TFormVerwBasis* f : FormVerwList)
      if (f) f->TreeEndUpdate();
    if (importiert) {
      ergebnis = AktDevInst->WriteAll();
      MessageBoxA(Handle(), DlgText(24208), DlgText(16715), MB_OK);
    }
  }
  return ergebnis;
}

bool TFormMainKern::RecoDataPrintToFile() {
  LOG_FKT("TFormMainKern::RecoDataPrintToFile");
  std::string name;
  if (!StrassenDialoge || !StrassenDialoge->DateiWaehlen(true, "", "", "txt", name)) return false;
  if (!AktDevInst) return false;
  // The device's ETS text heads the file.
  TCursorHourGlass sanduhr;
  tagRecDeviceEtsInfo info;
  AktDevInst->GetDeviceEtsInfo(info);
  // The nodes of the active window's tree, each at its depth; the
  // objects fill the invisible grid with their rows for the file.
  std::vector<TRecoDruckKnoten> knoten;
  if (auto* modell = dynamic_cast<TFormVerwModell*>(FormVerw)) {
    for (int i = 0; i < modell->Tree.Count(); ++i) {
      TTreeNode* k = modell->Tree.Item(i);
      knoten.push_back({k->Level(), k->Text, k->Data});
    }
  } else if (FormVerw) {
    for (const TFormVerwKnoten& k : FormVerw->GetTreeNodes())
      if (k.Data) knoten.push_back({0, k.Data->GetName(false), k.Data});
  }
  TDrawGridSE grid;
  grid.Clear();
  TRecoDataPrintToFile druck(std::move(knoten), &grid, Handle(), info.DeviceText198, name);
  if (!druck.Start()) {
    // A file that cannot be written is reported, not passed over.
    MessageBoxA(Handle(), Spredit::Text(9130) + "\n" + name, Spredit::Text(9017), MB_ICONWARNING);
    return false;
  }
  return true;
}

}  // namespace K47
