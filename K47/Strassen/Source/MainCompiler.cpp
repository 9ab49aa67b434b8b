// TFormMainKern::Compiler: turns the current device's live objects into the
// device memory image. It is the step between the read-out and the download
// on both download roads (bus and serial line): the device instance fills a
// fresh record manager and the association map, and the compiler library
// writes its output container into the caller's target-system object and
// into the instance's compiler-output stream.
#include "FormMainKern.h"

#include "DaMo.h"
#include "MyRegistry.h"

#include <Classes.h>
#include <DatenManager.h>
#include <DatenStruktur.h>
#include <IniNamen.h>
#include <K472Compiler.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinUser.h>

#include <filesystem>
#include <map>
#include <memory>

namespace K47 {

namespace {

// The debug copy of the compiler output: with "WriteNewCompData" set, an
// existing file named by "NewCompData" receives the output of this compile.
// A file that does not exist is never made; nothing is reported.
void DebugKopie(TDeviceInstanz* instanz) {
  TDM* dm = DaMo();
  if (!dm || !instanz || !instanz->GetCompilerOutputStream()) return;
  TMyRegistry reg;
  const std::string debug = IniPrefix + IniDebug;
  bool schreiben = false;
  reg.ReadIniBool(dm->IniFileName, debug, "WriteNewCompData", false, schreiben);
  if (!schreiben) return;
  std::string datei;
  reg.ReadIniString(dm->IniFileName, debug, "NewCompData", "NewCompData.txt", datei);
  std::error_code ec;
  if (datei.empty() || !std::filesystem::is_regular_file(datei, ec)) return;
  try {
    instanz->GetCompilerOutputStream()->SaveToFile(datei);
  } catch (...) {
    // A debug aid: a file that cannot be written changes nothing.
  }
}

}  // namespace

bool TFormMainKern::Compiler(K472Zielsystem::TK472Zielsystem* zielsystem) {
  LOG_FKT("TFormMainKern::Compiler");
  bool ergebnis = false;
  std::map<std::int32_t, std::uint16_t> assoziationen;
  if (!AktDevInst) return false;
  // The table is read from ETS anew: the user may have changed an address
  // since the last callback.
  AktDevInst->ClearGrpAdrCache();
  if (!AktDevInst->GetAssociationTable(assoziationen)) return false;
  try {
    TMemoryStream leer;
    TDatenManager<TDatenStruktur> saetze(&leer);
    AktDevInst->CopyStrukturDatenToDB(&saetze, nullptr);
    ergebnis = _K472Compiler(zielsystem, &saetze, AktDevInst->GetEtsDeviceParam(), &assoziationen,
                             AktDevInst->GetCompilerOutputStream());
  } catch (const Exception& e) {
    MessageBoxA(Handle(), "Exception from Server:\r\n" + e.Message(), "Compiler", 0);
    ergebnis = false;
  } catch (...) {
    MessageBoxA(Handle(), "Unknown Exception from Server", "Compiler", 0);
    ergebnis = false;
  }
  // After the compile, so that the copy holds this compile's output.
  DebugKopie(AktDevInst);
  return ergebnis;
}

}  // namespace K47
