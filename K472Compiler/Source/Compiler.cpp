// The compile entry and driver.
#include "Compiler.h"

#include <charconv>
#include <stdexcept>

#include <Classes.h>
#include <SysUtils.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <IniNamen.h>
#include <LogFkt.h>
#include <Win1252.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include "CompilerPfad.h"
#include "Sprk472compiler.h"

namespace K472Compiler {

namespace {

// Source name passed with every failure raised in this file.
const char* const kQuelle = "K472Compiler/Source/Compiler";

// The profile value, or the default when the key is missing.
std::string Profil(TEts2Cdi* cdi, const std::string& section, const std::string& key, const std::string& def) {
  // Starts from the default and returns it unchanged when there is no interface or the read does
  // not report 1, so a failed read never hands back a partial value.
  std::string value = def;
  if (cdi == nullptr || cdi->ProfileRead(section, key, def, value) != 1) return def;
  return value;
}

// A whole decimal integer of 32 bits with an optional sign, nothing else.
bool GanzeZahl(const std::string& text, std::int32_t& out) {
  // from_chars takes no leading plus, so it is skipped by hand. The result holds only if the whole
  // rest is the digits of a value in range. "+42" gives 42 and "-7" gives -7, while "+", " 5",
  // "12a" and 3000000000 fail.
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && first != last;
}

TMemoryStream* ContainerStream(TK472Zielsystem* ziel) {
  // Null when either the target or its inner system is missing; Execute then hands nothing over.
  if (ziel == nullptr || ziel->pZielsystem == nullptr) return nullptr;
  return ziel->pZielsystem->pCompilerOutput;
}

void Schreiben(TMemoryStream* stream, const std::string& text) {
  // Empty text writes nothing.
  if (!text.empty()) stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
}

// Loads a whole file; false when it cannot be read.
bool DateiLaden(const std::filesystem::path& pfad, std::string& inhalt) {
  // Any failure while loading counts as unreadable and leaves the text empty.
  try {
    TMemoryStream stream;
    stream.LoadFromFile(pfad.string());
    inhalt.assign(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    return true;
  } catch (...) {
    inhalt.clear();
    return false;
  }
}

}  // namespace

// Takes the interface, window, device id and new physical address from the target only when there
// is one. The records are not used directly: Src is a new manager constructed from them.
TCompiler::TCompiler(TK472Zielsystem* zielsystem, TDatenManager<TDatenStruktur>* records,
                     TEtsDeviceParam* deviceParam, TAssociationsTable* associations, TMemoryStream* output) {
  LOG_FKT("TCompiler::TCompiler");
  try {
    Zielsystem = zielsystem;
    if (Zielsystem != nullptr) {
      Ets2Cdi = Zielsystem->pCdi;
      hWndSupport = Zielsystem->GetWndSupport();
      nDeviceId = Zielsystem->GetDeviceId();
      wNewPhysAddr = Zielsystem->GetNewPhysAddr();
    }
    if (records != nullptr) Src = new TDatenManager<TDatenStruktur>(*records);
    OutputStream = output;
    EtsDeviceParam = deviceParam;
    pmAssociationsTable = associations;
    EtsInfo = std::make_unique<tagETSINFO>();
    ProgressDialog = new TEtsProgressDialog(Ets2Cdi, hWndSupport);
  } catch (...) {
    delete Src;
    Src = nullptr;
    throw;
  }
}

// Drops the tree lists and both images first. It then destroys the builders through their slots in
// a fixed order, and frees the source and the dialog last. Destroy steps null their members, so
// this also works after a run that never created the builders.
TCompiler::~TCompiler() {
  LOG_FKT("TCompiler::~TCompiler");
  for (auto& liste : TreeLists) liste.reset();
  delete AsmBcu;
  AsmBcu = nullptr;
  delete AsmUserEeprom;
  AsmUserEeprom = nullptr;
  constexpr TEnumBaustein reihenfolge[] = {
      bsProjektId,          bsObjektTabelle,   bsVerbindungsTabelle, bsGrpAddrTabelle,
      bsAllgemeineParameter, bsTastenFunktionen, bsParameterRegler,  bsParameterSzenen,
      bsParameterHeizungsuhr, bsParameterSteuerFunktion1, bsParameterSteuerFunktion2};
  for (TEnumBaustein b : reihenfolge) {
    if (Anschluesse[b].Loeschen != nullptr) Anschluesse[b].Loeschen(*this);
  }
  delete Src;  // writes back over the caller's records, which the compile left unchanged
  Src = nullptr;
  delete ProgressDialog;
  ProgressDialog = nullptr;
}

void TCompiler::Schritt(int textId) {
  LOG_FKT("TCompiler::Schritt");
  // Without a dialog there is neither progress text nor a way to cancel.
  if (ProgressDialog == nullptr) return;
  ProgressDialog->EtsMeterSetText2(SprText(textId));
  // A cancel in the dialog ends the run through Execute's catch, which returns false.
  if (ProgressDialog->EtsGetAbortFlag()) throw Exception("Abbruch");
}

bool TCompiler::Execute() {
  LOG_FKT("TCompiler::Execute");
  // Where the target's container stream stood before this run, so that a
  // run that fails after handing over its container takes it back and a
  // retry on the same target does not append a second one.
  TMemoryStream* ziel = nullptr;
  std::string zielInhalt;
  std::int64_t zielPosition = 0;
  try {
    // 1. Prepare the ETS side.
    Schritt(21030);
    // Every run begins with an empty output and with empty section and tree text.
    if (OutputStream != nullptr) OutputStream->Clear();
    Sektionen.clear();
    DeviceStream.clear();
    ProgressDialog->EtsMeterSetText1(SprText(21001));
    ProgressDialog->EtsShowMeter(false);
    ProgressDialog->EtsMeterSetPosition(0);
    // Without ETS information the run cannot go on; that information fills the profile entries
    // written next.
    if (Ets2Cdi == nullptr || !Ets2Cdi->GetEtsInfo(*EtsInfo)) throw Exception("Ets2Cdi->GetEtsInfo()");
    Ets2Cdi->ProfileWrite("CDI", "EtsVersion", std::to_string(EtsInfo->EtsVersion));
    Ets2Cdi->ProfileWrite("CDI", "EtsWorkDir", EtsWorkDir());
    Ets2Cdi->ProfileWrite("CDI", "ModulName", Win1252ToUtf8(EtsInfo->ModulName));
    Ets2Cdi->ProfileWrite("CDI", "DllWorkDir", Win1252ToUtf8(EtsInfo->DllWorkDir));
    GetEtsDeviceInfo();
    // Each run gets fresh tree lists, replacing those of a previous run.
    for (auto& liste : TreeLists) liste = std::make_unique<std::vector<std::string>>();

    // 2, 3. The firmware files.
    Schritt(21037);
    BcuFirmwareEinlesen();
    Schritt(21007);
    UserFirmwareEinlesen();

    // 4. Images, builders and generators.
    Schritt(21016);
    InitAsmBcu();
    InitAsmUserEeprom();
    // Create steps run in slot order, and an empty slot is passed over.
    for (const TBausteinAnschluss& a : Anschluesse) {
      if (a.Erzeugen != nullptr) a.Erzeugen(*this);
    }

    // 5, 6. Read everything, then build everything.
    struct TPhase {
      int textId;
      TEnumBaustein erster;
      TEnumBaustein zweiter;
    };
    // Each phase shows one text and runs up to two builders, with bsAnzahl marking an unused
    // second place. Every builder reads before any builds, and only the two control functions
    // share a phase.
    const TPhase lesen[] = {
        {21051, bsProjektId, bsAnzahl},
        {21020, bsObjektTabelle, bsAnzahl},
        {21026, bsGrpAddrTabelle, bsAnzahl},
        {21028, bsVerbindungsTabelle, bsAnzahl},
        {21018, bsAllgemeineParameter, bsAnzahl},
        {21019, bsTastenFunktionen, bsAnzahl},
        {21035, bsParameterRegler, bsAnzahl},
        {21045, bsParameterSzenen, bsAnzahl},
        {21046, bsParameterHeizungsuhr, bsAnzahl},
        {21047, bsParameterSteuerFunktion1, bsParameterSteuerFunktion2},
    };
    // Build order matters: the group address table is built just before the association table,
    // whose build step receives it.
    const TPhase bauen[] = {
        {21052, bsProjektId, bsAnzahl},
        {21024, bsObjektTabelle, bsAnzahl},
        {21027, bsGrpAddrTabelle, bsAnzahl},
        {21029, bsVerbindungsTabelle, bsAnzahl},
        {21022, bsAllgemeineParameter, bsAnzahl},
        {21023, bsTastenFunktionen, bsAnzahl},
        {21036, bsParameterRegler, bsAnzahl},
        {21050, bsParameterSzenen, bsAnzahl},
        {21049, bsParameterHeizungsuhr, bsAnzahl},
        {21048, bsParameterSteuerFunktion1, bsParameterSteuerFunktion2},
    };
    for (const TPhase& p : lesen) {
      Schritt(p.textId);
      for (TEnumBaustein b : {p.erster, p.zweiter}) {
        if (b != bsAnzahl && Anschluesse[b].Einlesen != nullptr) Anschluesse[b].Einlesen(*this);
      }
    }
    for (const TPhase& p : bauen) {
      Schritt(p.textId);
      for (TEnumBaustein b : {p.erster, p.zweiter}) {
        if (b != bsAnzahl && Anschluesse[b].Erstellen != nullptr) Anschluesse[b].Erstellen(*this);
      }
    }

    // 7. Pad the application EEPROM blocks.
    Schritt(21025);
    CompilerdatenAuffuellen();

    // 8. Link and print both images. A block that outgrew its window or
    // overlaps another stops the run here, before anything is handed over.
    Schritt(21002);
    try {
      AsmBcu->Linken();
      AsmUserEeprom->Linken();
      BcuSoftwareS19 = AsmBcu->S19Text();
      UserSoftwareHex = AsmUserEeprom->IntelHexText();
    } catch (const EAssembler& e) {
      // An assembler failure becomes a compile failure named after the link step. Nothing has been
      // written to the target at this point.
      CompilerFehler(SprText(21002), e.what(), kQuelle, __LINE__);
    }

    // 9. The container: the sections, then the tree in front of them.
    Schritt(21004);
    WriteProtokoll();
    WriteBcuFirmware();
    WriteBcuSoftware();
    WriteUserSoftwareEeprom();
    WriteUserFirmware();
    WriteDevice();
    if (OutputStream != nullptr) {
      OutputStream->Clear();
      // The tree goes in front of the sections in a single write.
      Schreiben(OutputStream, DeviceStream + Sektionen);
      if (TMemoryStream* stream = ContainerStream(Zielsystem)) {
        // The stream's old bytes and position are kept before the container is written into it.
        // ziel is set only then, so the rollback touches the stream only if this write was
        // reached.
        zielInhalt.assign(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
        zielPosition = stream->Position();
        ziel = stream;
        stream->Write(OutputStream->Memory(), OutputStream->Size());
      }
    }
    // Runs after the hand-over, so a failure while saving the debug copy also takes the container
    // back.
    SaveCompilerOutput();

    // 10. Stop on request of the debug setting.
    if (Profil(Ets2Cdi, IniCompilerDebug, "DebugAbbruch", "") == "1") {
      CompilerFehler("TCompiler::Execute", "Automatischer Debug-Abbruch nach Compiler!!!!!", kQuelle, __LINE__);
    }

    // The last step shown.
    Schritt(21005);
    return true;
  } catch (...) {
    // The stream gets its old bytes and its old position back, as if this run had never written to
    // it.
    if (ziel != nullptr) {
      ziel->Clear();
      Schreiben(ziel, zielInhalt);
      ziel->SetPosition(zielPosition);
    }
    return false;
  }
}

std::string TCompiler::EtsWorkDir() const {
  // Empty while there is no ETS information.
  return EtsInfo == nullptr ? std::string() : Win1252ToUtf8(EtsInfo->EtsWorkDir);
}

void TCompiler::GetEtsDeviceInfo() {
  LOG_FKT("TCompiler::GetEtsDeviceInfo");
  if (EtsDeviceParam == nullptr || Ets2Cdi == nullptr) return;
  const std::string subject = "TCompiler::GetEtsDeviceInfo";
  try {
    long wert = 0;
    // Parameter 60 holds the type number and 61 the button count; a non-zero return from either
    // call is a failure.
    if (EtsDeviceParam->GetDeviceParamData(60, wert) != 0) {
      CompilerFehler(subject, "GetDeviceParamData(wTypenNummer)", kQuelle, __LINE__);
    }
    wTypenNummer = static_cast<std::uint16_t>(wert);
    wert = 0;
    if (EtsDeviceParam->GetDeviceParamData(61, wert) != 0) {
      CompilerFehler(subject, "GetDeviceParamData(bTastenAnzahl)", kQuelle, __LINE__);
    }
    // The device has 1 to 14 buttons; any other count would be cut to a
    // byte and compiled as if valid.
    if (wert < 1 || wert > 14)
      CompilerFehler(subject,
                     "GetDeviceParamData(bTastenAnzahl): Tastenanzahl " + std::to_string(wert) +
                         " liegt außerhalb von 1 bis 14",
                     kQuelle, __LINE__);
    // The range was checked above, so the cut to a byte keeps the value.
    bTastenAnzahl = static_cast<std::uint8_t>(wert);

    // The type number as decimal text is the key in both profile sections, so type 18 looks up the
    // key "18".
    const std::string typ = std::to_string(wTypenNummer);
    std::int32_t zahl = 0;
    const std::string appNumber = Profil(Ets2Cdi, IniAppNumber, typ, "");
    if (appNumber.empty()) CompilerFehler(SprText(21003), SprText(21031), kQuelle, __LINE__);
    // A value that is no number says which entry of ETS's profile holds it.
    const auto keineZahl = [&typ](const std::string& was, const std::string& sektion, const std::string& wert) {
      // For the text "x1" in the application number entry of type 18, the message quotes "x1"
      // together with its section and the key 18.
      return "Fehler: " + was + " '" + wert + "' ist keine Zahl (ETS-Profil [" + sektion + "] " + typ + ")";
    };
    if (!GanzeZahl(appNumber, zahl))
      CompilerFehler(SprText(21003), keineZahl("Applikation-Nummer", IniAppNumber, appNumber), kQuelle, __LINE__);
    // Numbers beyond 16 bits are cut, so 70000 becomes 4464. The version below is cut to a byte
    // the same way, so 300 becomes 44.
    wAppNumber = static_cast<std::uint16_t>(zahl);
    const std::string versionNr = Profil(Ets2Cdi, IniVersionNr, typ, "");
    if (versionNr.empty()) CompilerFehler(SprText(21003), SprText(21032), kQuelle, __LINE__);
    if (!GanzeZahl(versionNr, zahl))
      CompilerFehler(SprText(21003), keineZahl("Versions-Nummer", IniVersionNr, versionNr), kQuelle, __LINE__);
    bVersionNr = static_cast<std::uint8_t>(zahl);
  } catch (const E_ErrorStr&) {
    // Already shown with its own message: a second box would only say
    // "Read-Error" about the same failure.
    throw;
  } catch (...) {
    // Any other exception during the reads is reported as a read failure.
    CompilerFehler(subject, "Read-Error", kQuelle, __LINE__);
  }
}

void TCompiler::BcuFirmwareEinlesen() {
  LOG_FKT("TCompiler::BcuFirmwareEinlesen");
  if (Ets2Cdi == nullptr) return;
  // Two lookups: the compiler section names the firmware version, and the firmware section maps
  // that version to a file name relative to the ETS work folder.
  const std::string version = Profil(Ets2Cdi, IniCompiler, IniBcuFirmwareVersion, "");
  if (version.empty()) CompilerFehler(SprText(21003), SprText(21008), kQuelle, __LINE__);
  const std::string datei = Profil(Ets2Cdi, IniBcuFirmware, version, "");
  if (datei.empty()) CompilerFehler(SprText(21003), SprText(21009), kQuelle, __LINE__);
  const TPfad pfad = PfadImOrdner(EtsWorkDir(), datei);
  // Set before loading, so the info names the file even when loading fails.
  BcuFirmwareInfo = "Version: " + version + " / " + "File: " + pfad.Anzeige;
  BcuFirmwareData.clear();
  if (!pfad.Gueltig || !DateiLaden(pfad.Pfad, BcuFirmwareData)) {
    CompilerFehler(SprText(21037), SprText(21006) + "\n\r'" + pfad.Anzeige + "'", kQuelle, __LINE__);
  }
}

void TCompiler::UserFirmwareEinlesen() {
  LOG_FKT("TCompiler::UserFirmwareEinlesen");
  if (Zielsystem == nullptr || Zielsystem->pZielsystem == nullptr || Ets2Cdi == nullptr) return;
  // The firmware word is read as a signed 16-bit number, so 0xFFFF looks up the key "-1".
  const std::string version =
      std::to_string(static_cast<std::int16_t>(Zielsystem->pZielsystem->System.Soll.wFirmware));
  const std::string datei = Profil(Ets2Cdi, IniUserFirmware, version, "");
  if (datei.empty()) CompilerFehler(SprText(21007), SprText(21011), kQuelle, __LINE__);
  const TPfad pfad = PfadImOrdner(EtsWorkDir(), datei);
  UserFirmwareData.clear();
  if (!pfad.Gueltig || !DateiLaden(pfad.Pfad, UserFirmwareData)) {
    CompilerFehler(SprText(21007), SprText(21006) + "\n\r'" + pfad.Anzeige + "'", kQuelle, __LINE__);
  }
}

void TCompiler::SaveCompilerOutput() {
  LOG_FKT("TCompiler::SaveCompilerOutput");
  if (Ets2Cdi == nullptr || OutputStream == nullptr) return;
  const std::string datei =
      Profil(Ets2Cdi, IniCompilerDebug, IniFileCompilerOutput, ".\\8\\Mavu\\K472\\Log\\CompilerOutput.x19");
  const TPfad pfad = PfadImOrdner(EtsWorkDir(), datei);
  // The copy is saved only when the switch reads "1"; the path is worked out before this check.
  if (Profil(Ets2Cdi, IniCompilerDebug, IniSaveToFileCompilerOutput, "0") != "1") return;
  try {
    // An unusable path is raised here so that it is reported like a failed write, showing the
    // path.
    if (!pfad.Gueltig) throw std::invalid_argument(pfad.Anzeige);
    OutputStream->SaveToFile(pfad.Pfad.string());
  } catch (...) {
    CompilerFehler(SprText(21012), SprText(21013) + "\n\r'" + pfad.Anzeige + "'", kQuelle, __LINE__);
  }
}

}  // namespace K472Compiler
