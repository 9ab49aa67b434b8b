#pragma once
// The compile driver: turns one device's project records into the device's
// two memory images (BCU EEPROM page and application EEPROM), links them and
// hands the output container to the device's target system.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Assembler.h>
#include <WinUser.h>

#include "CompilerFehler.h"
#include "Funktionen.h"

class TMemoryStream;
class TDatenStruktur;
template <class T>
class TDatenManager;
class TEts2Cdi;
class TEtsDeviceParam;
class TEtsProgressDialog;
struct tagETSINFO;

namespace K472Zielsystem {
class TK472Zielsystem;
}

namespace K472Compiler {

using K472Zielsystem::TK472Zielsystem;
// ETS sub-group id -> group address, over every group address linked to an
// object of the device.
using TAssociationsTable = std::map<std::int32_t, std::uint16_t>;

class TProjektId;
class TObjektTabelle;
class TVerbindungsTabelle;
class TGrpAddrTabelle;
class TAllgemeineParameter;
class TTastenFunktionen;
class TParameterRegler;
class TParameterSzenen;
class TParameterHeizungsuhr;
class TParameterSteuerFunktionen;
class TCompiler;

// Memory-area record of one leaf of the container's device tree.
struct TBlockListInfo {
  std::uint32_t dwStart = 0xFFFFFFFF;
  std::uint32_t dwEnd = 0xFFFFFFFF;  // inclusive
  std::uint32_t dwOffset = 0;
  std::uint8_t eInit = 0;
  std::uint8_t bInit = 0xFF;
  std::uint32_t dwPagePerCluster = 1;
  std::uint32_t dwPageSize = 0x100;
};

// The builders and generators, in the order in which the driver creates,
// reads and builds them.
enum TEnumBaustein : int {
  bsProjektId,
  bsObjektTabelle,
  bsAllgemeineParameter,
  bsTastenFunktionen,
  bsGrpAddrTabelle,
  bsVerbindungsTabelle,
  bsParameterRegler,
  bsParameterSzenen,
  bsParameterHeizungsuhr,
  bsParameterSteuerFunktion1,
  bsParameterSteuerFunktion2,
  bsAnzahl
};

// How the driver runs one builder or generator. `Erzeugen` deletes an
// earlier object of the slot and creates the new one with its blocks into
// its member of the compiler; `Einlesen` and `Erstellen` run its two phases
// (their results are not used: a builder reports failure by throwing);
// `Loeschen` deletes it. An empty slot (no functions) stands for a builder
// that is not part of the library: its blocks stay empty and are padded.
struct TBausteinAnschluss {
  void (*Erzeugen)(TCompiler&) = nullptr;
  void (*Einlesen)(TCompiler&) = nullptr;
  void (*Erstellen)(TCompiler&) = nullptr;
  void (*Loeschen)(TCompiler&) = nullptr;
};

// The library's builders, one slot per entry of TEnumBaustein.
extern const std::array<TBausteinAnschluss, bsAnzahl> BausteinAnschluesse;

// Windows of the BCU EEPROM page (numbers 1 to 12) and of the application
// EEPROM (numbers 14 to 25), each with one block of the same name.
struct TAsmFenster {
  const char* Name;
  int Nummer;
  std::uint32_t dwStart;
  std::uint32_t dwEnd;  // inclusive
};
extern const std::array<TAsmFenster, 12> BcuLayout;
extern const std::array<TAsmFenster, 12> UserEepromLayout;

class TCompiler : public TFunktionen {
 public:
  TCompiler(TK472Zielsystem* zielsystem, TDatenManager<TDatenStruktur>* records, TEtsDeviceParam* deviceParam,
            TAssociationsTable* associations, TMemoryStream* output);
  TCompiler(const TCompiler&) = delete;
  TCompiler& operator=(const TCompiler&) = delete;
  ~TCompiler();

  // The compile run; false when a step failed or the user aborted.
  bool Execute();

  // Memory layout.
  void InitAsmBcu();
  void InitAsmUserEeprom();
  void BlockAuffuellen(TAsmBlock* block, std::uint32_t size, std::uint8_t fill);
  void CompilerdatenAuffuellen();

  // Device identity and firmware files.
  void GetEtsDeviceInfo();
  void BcuFirmwareEinlesen();
  void UserFirmwareEinlesen();

  // The ETS working folder from EtsInfo, as UTF-8.
  std::string EtsWorkDir() const;

  // Output container.
  void WriteProtokoll();
  void WriteBcuFirmware();
  void WriteBcuSoftware();
  void WriteUserSoftwareEeprom();
  void WriteUserFirmware();
  void WriteDevice();
  void SaveCompilerOutput();

  TEts2Cdi* Ets2Cdi = nullptr;
  HWND hWndSupport = nullptr;
  int nDeviceId = 0;
  std::uint16_t wNewPhysAddr = 0;
  TDatenManager<TDatenStruktur>* Src = nullptr;
  TMemoryStream* OutputStream = nullptr;
  TEtsDeviceParam* EtsDeviceParam = nullptr;
  TK472Zielsystem* Zielsystem = nullptr;
  TAssociationsTable* pmAssociationsTable = nullptr;
  // The <Device> tree, written by WriteDevice.
  std::string DeviceStream;
  // The sections written so far; step 9 puts the tree in front of them and
  // hands the whole text to OutputStream.
  std::string Sektionen;
  // Bodies of the 16 tree nodes; created by Execute.
  std::array<std::unique_ptr<std::vector<std::string>>, 16> TreeLists;
  std::array<TBlockListInfo, 4> BlockListInfo;
  TAssembler* AsmBcu = nullptr;
  TAssembler* AsmUserEeprom = nullptr;
  std::uint16_t wAppNumber = 0;
  std::uint8_t bVersionNr = 0;

  TAsmKlasse* BcuData1Klasse = nullptr;
  TAsmKlasse* BcuGrpAddrTabelleKlasse = nullptr;
  TAsmKlasse* BcuVerbindungsTabelleKlasse = nullptr;
  TAsmKlasse* BcuObjectTabelleKlasse = nullptr;
  TAsmKlasse* BcuProjektIdKlasse = nullptr;
  TAsmKlasse* BcuFirmwareKlasse = nullptr;
  TAsmKlasse* BcuAlarmGrpAdrHBKlasse = nullptr;
  TAsmKlasse* BcuAlarmGrpAdrLBKlasse = nullptr;
  TAsmKlasse* BcuAlarmJumpKlasse = nullptr;
  TAsmKlasse* BcuAlarmWertKlasse = nullptr;
  TAsmKlasse* BcuAlarmAssociationTableItemKlasse = nullptr;
  TAsmKlasse* BcuAlarmAddressTableLengthKlasse = nullptr;
  TAsmBlock* BcuData1 = nullptr;
  TAsmBlock* BcuGrpAddrTabelle = nullptr;
  TAsmBlock* BcuVerbindungsTabelle = nullptr;
  TAsmBlock* BcuObjectTabelle = nullptr;
  TAsmBlock* BcuProjektId = nullptr;
  TAsmBlock* BcuFirmware = nullptr;
  TAsmBlock* BcuAlarmGrpAdrHB = nullptr;
  TAsmBlock* BcuAlarmGrpAdrLB = nullptr;
  TAsmBlock* BcuAlarmJump = nullptr;
  TAsmBlock* BcuAlarmWert = nullptr;
  TAsmBlock* BcuAlarmAssociationTableItem = nullptr;
  TAsmBlock* BcuAlarmAddressTableLength = nullptr;

  TAsmKlasse* UserProjektIdKlasse = nullptr;
  TAsmKlasse* UserObjektTabelleKlasse = nullptr;
  TAsmKlasse* UserVerbindungsTabelleKlasse = nullptr;
  TAsmKlasse* UserGrpAddrTabelleSizeKlasse = nullptr;
  TAsmKlasse* UserGrpAddrTabelleKlasse = nullptr;
  TAsmKlasse* UserParameterAllgemeinKlasse = nullptr;
  TAsmKlasse* UserParameterFunktionenKlasse = nullptr;
  TAsmKlasse* UserParameterReglerKlasse = nullptr;
  TAsmKlasse* UserParameterSzenenKlasse = nullptr;
  TAsmKlasse* UserParameterHeizungsuhrKlasse = nullptr;
  TAsmKlasse* UserParameterSteuerFunktion_1Klasse = nullptr;
  TAsmKlasse* UserParameterSteuerFunktion_2Klasse = nullptr;
  TAsmBlock* UserProjektId = nullptr;
  TAsmBlock* UserObjektTabelle = nullptr;
  TAsmBlock* UserVerbindungsTabelle = nullptr;
  TAsmBlock* UserGrpAddrTabelleSize = nullptr;
  TAsmBlock* UserGrpAddrTabelle = nullptr;
  TAsmBlock* UserParameterAllgemein = nullptr;
  TAsmBlock* UserParameterFunktionen = nullptr;
  TAsmBlock* UserParameterRegler = nullptr;
  TAsmBlock* UserParameterSzenen = nullptr;
  TAsmBlock* UserParameterHeizungsuhr = nullptr;
  TAsmBlock* UserParameterSteuerFunktion_1 = nullptr;
  TAsmBlock* UserParameterSteuerFunktion_2 = nullptr;

  TProjektId* ProjektId = nullptr;
  TObjektTabelle* ObjektTabelle = nullptr;
  TVerbindungsTabelle* VerbindungsTabelle = nullptr;
  TGrpAddrTabelle* GrpAddrTabelle = nullptr;
  TAllgemeineParameter* AllgemeineParameter = nullptr;
  TTastenFunktionen* TastenFunktionen = nullptr;
  TParameterRegler* ParameterRegler = nullptr;
  TParameterSzenen* ParameterSzenen = nullptr;
  TParameterHeizungsuhr* ParameterHeizungsuhr = nullptr;
  TParameterSteuerFunktionen* ParameterSteuerFunktion1 = nullptr;
  TParameterSteuerFunktionen* ParameterSteuerFunktion2 = nullptr;

  // Linked images as text, and the firmware files byte for byte.
  std::string BcuSoftwareS19;
  std::string BcuFirmwareData;
  std::string UserFirmwareData;
  std::string UserSoftwareHex;
  std::string BcuFirmwareInfo;
  std::vector<std::string> ProtokollListe;
  std::unique_ptr<tagETSINFO> EtsInfo;
  TEtsProgressDialog* ProgressDialog = nullptr;
  std::uint16_t wTypenNummer = 0;
  std::uint8_t bTastenAnzahl = 0;

  // The builders the driver runs; the library's by default.
  std::array<TBausteinAnschluss, bsAnzahl> Anschluesse = BausteinAnschluesse;

 private:
  // Shows the step's text as the second progress line and throws the abort
  // exception when the user asked to stop.
  void Schritt(int textId);
};

}  // namespace K472Compiler
