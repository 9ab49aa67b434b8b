/*
 * Declares every section and key text as a C++17 inline const std::string, so each translation
 * unit that includes the header uses the same object within a module rather than a copy of its
 * own. The constants are grouped under headings. A reader forms the section as IniPrefix plus a
 * section constant and passes one key constant of the matching group, as in
 * ProfileRW("Zielsystem", "Log", true) in the target-system tests. A few texts carry %d; they are
 * formatting patterns, not finished names.
 */
#pragma once
// Section and key names of the INI files and of the ETS profile, compiled
// into the program and into the compiler, reconstruction and target-system
// libraries; each module has its own copies, made when it is loaded.
//
// A section name is always built as IniPrefix + the section constant
// (IniPrefix is empty, so the sections read as they stand). Where a value
// occurs twice ("MaxRepeat", "Count", "Sprache", "Reconstruction") the
// constants are separate; use the one of the group you read.
//
// The folder and file names of OrdnerNamen.h belong to this table too.
#include <string>

#include "OrdnerNamen.h"

// Window
inline const std::string IniWindow = "Window";
// Main* and Verw* are two parallel sets of the same five values: top, left, height, width and show
// state.
inline const std::string IniMainTop = "MainTop";
inline const std::string IniMainLeft = "MainLeft";
inline const std::string IniMainHeight = "MainHeight";
inline const std::string IniMainWidth = "MainWidth";
inline const std::string IniMainState = "MainState";
// A non-empty text here would rename every section at once: a prefix "X" turns "Window" into
// "XWindow". Settings saved under the old names would then no longer be found.
inline const std::string IniPrefix = "";
inline const std::string IniVerwTop = "VerwTop";
inline const std::string IniVerwLeft = "VerwLeft";
inline const std::string IniVerwHeight = "VerwHeight";
inline const std::string IniVerwWidth = "VerwWidth";
inline const std::string IniVerwState = "VerwState";

// Options
inline const std::string IniOptions = "Options";
// The text, not the constant's name, is what is looked up. A constant can be renamed freely, but
// changing its text leaves values already stored under the old text unread.
inline const std::string IniWorkDir = "WorkDir";
inline const std::string IniSysDir = "SysDir";
inline const std::string IniLogfile = "Logfile";
inline const std::string IniAskOverwrite = "AskOverwrite";
inline const std::string IniNoSysFile = "NoSysFile";
inline const std::string IniAutoSave = "AutoSave";
inline const std::string IniShowDlgAbfrName = "ShowDlgAbfrName";
inline const std::string IniAutoSaveMinuten = "AutoSaveMinuten";

// Tools
inline const std::string IniTools = "Tools";
inline const std::string IniToolAccess = "ToolAccess";
inline const std::string IniToolName = "ToolName";
inline const std::string IniToolParam = "ToolParam";
inline const std::string IniToolFile = "ToolFile";

// Grid and view
inline const std::string IniColorGridCommmon = "ColorGridCommmon";
inline const std::string IniColorGridTitle = "ColorGridTitle";
inline const std::string IniColorGridCell = "ColorGridCell";
inline const std::string IniColorGridCellReadOnly = "ColorGridCellReadOnly";
inline const std::string IniGitternetzlinien = "Gitternetzlinien";
inline const std::string IniGridAutoSize = "GridAutoSize";
inline const std::string IniGridColDefSize = "GridColDefSize";
inline const std::string IniEnableGlobalParameter = "EnableGlobalParameter";
inline const std::string IniShowGlobalParameterTag = "ShowGlobalParameterTag";
inline const std::string IniEnableReconstruction = "EnableReconstruction";
inline const std::string IniFileCharSet = "FileCharSet";
inline const std::string IniTreeWidth = "TreeWidth";
inline const std::string IniPreviewPosTop = "PreviewPosTop";
inline const std::string IniPreviewPosLeft = "PreviewPosLeft";
inline const std::string IniShowPreview = "ShowPreview";

// Serial download
inline const std::string IniDownloadRs232Options = "DownloadRs232Options";
inline const std::string IniDownloadRs232Enabled = "DownloadRs232Enabled";
inline const std::string IniDownloadRs232ContinueMode = "DownloadRs232ContinueMode";
inline const std::string IniDownloadRs232AskForDeviceConnection = "DownloadRs232AskForDeviceConnection";
inline const std::string IniDownloadRs232Sound = "DownloadRs232Sound";
inline const std::string IniDownloadRs232ComPort = "DownloadRs232ComPort";
inline const std::string IniDownloadRs232Key = "DownloadRs232Key";

// Resource monitor
inline const std::string IniResMonTop = "ResMonTop";
inline const std::string IniResMonLeft = "ResMonLeft";
inline const std::string IniShowResMon = "ShowResMon";
inline const std::string IniShowResMonRam = "ShowResMonRam";
inline const std::string IniShowResMonVerbindung = "ShowResMonVerbindung";
inline const std::string IniShowResMonGA = "ShowResMonGA";
inline const std::string IniShowResMonObjekte = "ShowResMonObjekte";
inline const std::string IniShowResMonTexte = "ShowResMonTexte";
inline const std::string IniShowResMon1Bit = "ShowResMon1Bit";
inline const std::string IniShowResMon2Bit = "ShowResMon2Bit";
inline const std::string IniShowResMon3Bit = "ShowResMon3Bit";
inline const std::string IniShowResMon4Bit = "ShowResMon4Bit";
inline const std::string IniShowResMon5Bit = "ShowResMon5Bit";
inline const std::string IniShowResMon6Bit = "ShowResMon6Bit";
inline const std::string IniShowResMon7Bit = "ShowResMon7Bit";
inline const std::string IniShowResMon1Byte = "ShowResMon1Byte";
inline const std::string IniShowResMon2Byte = "ShowResMon2yte";
inline const std::string IniShowResMon3Byte = "ShowResMon3yte";
inline const std::string IniShowResMon4Byte = "ShowResMon4yte";
inline const std::string IniShowResMon6Byte = "ShowResMon6te";
inline const std::string IniShowResMon8Byte = "ShowResMon8yte";
inline const std::string IniShowResMon10Byte = "ShowResMon10yte";
inline const std::string IniShowResMon14Byte = "ShowResMon14Byte";
inline const std::string IniShowResMonColWert = "ShowResMonColWert";
inline const std::string IniShowResMonColProz = "ShowResMonColProz";
inline const std::string IniShowResMonColIntern = "ShowResMonColIntern";

// Further options
inline const std::string IniEtsIniName = "EtsIniName";
inline const std::string IniNotClosed = "NotClosed";
inline const std::string IniTableAutoCellActivate = "TableAutoCellActivate";
inline const std::string IniTableAutoCellActivateRowNumber = "TabelAutoCellActivateRowNumber";
inline const std::string IniShowQuickHelp = "ShowQuickHelp";
inline const std::string IniShowQuickHelpIndex = "ShowQuickHelpIndex";
inline const std::string IniHighAccess = "HighAccess";
inline const std::string IniDlgOptRegKarte = "DlgOptRegKarte";
inline const std::string IniVersionAnzahlStellen = "VersionAnzahlStellen";

// Initialisation
inline const std::string IniInitialisierung = "Initialisierung";
inline const std::string IniCreateIniFile = "CreateIniFile";
inline const std::string IniUserCreateIniFile = "UserCreateIniFile";
inline const std::string IniModus = "Modus";

// Printing
inline const std::string IniPrint = "Print";
inline const std::string IniBaum = "Baum";
inline const std::string IniZeichensatz = "Zeichensatz";
inline const std::string IniGeraet = "Geraet";
inline const std::string IniParamSeite = "ParamSeite";
inline const std::string IniParamSeiteAlarm = "ParamSeiteAlarm";
inline const std::string IniParamZeile = "ParamZeile";
inline const std::string IniParamParamObjekt = "ParamParamObjekt";
inline const std::string IniParamZeileAlarm = "ParamZeileAlarm";

// Target system (ETS profile)
inline const std::string IniZielsystem = "Zielsystem";
// Log is read as a bool, and a missing entry is written back as "1". LogDatei is a file name that
// is kept inside the ETS work folder even when it climbs out with "..", so "../../etc/eigen.log"
// becomes eigen.log there.
inline const std::string IniLog = "Log";
inline const std::string IniLogDatei = "LogDatei";
inline const std::string IniSystemSollHersteller = "System.Soll.bHersteller";
inline const std::string IniSystemSollBootloader = "System.Soll.wBootloader";
inline const std::string IniSystemSollHardware = "System.Soll.wHardware";
inline const std::string IniSystemSollFirmware = "System.Soll.wFirmware";
// ProjektPfad is taken relative to the ETS work folder and may use backslashes. An absent value,
// an absolute path, or one that climbs above the work folder falls back to the work folder itself.
inline const std::string IniProjektPfad = "ProjektPfad";
inline const std::string IniZielsystemEib = "ZielsystemEib";
// A MaxRepeat text that is not a number, such as "drei", raises a conversion error when read
// through ProfileRW, and nothing is written back.
inline const std::string IniMaxRepeat = "MaxRepeat";
inline const std::string IniMaxRepeatLayerUmschaltung = "MaxRepeatLayerUmschaltung";
// BCU.Soll.wMaskversion is read as std::uint16_t and the two b keys as std::uint8_t. A stored 300
// wraps to 44 and 256 to 0, and the normalised text replaces the stored one.
inline const std::string IniBcuSollMaskversion = "BCU.Soll.wMaskversion";
inline const std::string IniBcuSollSyncRate = "BCU.Soll.bSyncRate";
inline const std::string IniBcuSollConfigDes = "BCU.Soll.bConfigDes";
inline const std::string IniAskForSyncRateAndConfigDesOverwrite = "AskForSyncRateAndConfigDesOverwrite";
// The colon and the space are part of the section text, as in "Compiler: Debug" and "Download:
// Debug", and must be written out exactly.
inline const std::string IniZielsystemDebug = "Zielsystem: Debug";
inline const std::string IniMeldeErrMcRestart = "fMeldeErrMcRestart";
inline const std::string IniMcRestartImmerOk = "fMcRestartImmerOk";
inline const std::string IniHardwareHHByte = "HardwareHHByte";
inline const std::string IniHardwareHLByte = "HardwareHLByte";
inline const std::string IniHardwareLHByte = "HardwareLHByte";
inline const std::string IniHardwareLLByte = "HardwareLLByte";
inline const std::string IniHardwareHLByte2UserFirmware = "HardwareHLByte_2_UserFirmware";
inline const std::string IniBootloaderId2FirmwareId = "BootloaderId_2_FirmwareId";
inline const std::string IniBcuFirmware = "BcuFirmware";
inline const std::string IniUserFirmware = "UserFirmware";
inline const std::string IniCharacterSet = "CharacterSet";
inline const std::string IniDeviceText = "DeviceText";
inline const std::string IniLocaleId2CodePageId = "LocaleId_2_CodePageId";
inline const std::string IniDefault = "Default";
inline const std::string IniDoDownloadAll = "DoDownloadAll";
inline const std::string IniAktDatenUserDeviceParam = "AktDatenUserDeviceParam";
inline const std::string IniAktDatenSzenenFunktion = "AktDatenSzenenFunktion";

// Compiler (ETS profile)
inline const std::string IniCompiler = "Compiler";
inline const std::string IniBcuFirmwareVersion = "BcuFirmwareVersion";
inline const std::string IniUserFirmwareVersion = "UserFirmwareVersion";
inline const std::string IniCompilerDebug = "Compiler: Debug";
inline const std::string IniFileCompilerOutput = "FileCompilerOutput";
inline const std::string IniSaveToFileCompilerOutput = "SaveToFileCompilerOutput";
// A pattern, not a section: formatting it with type 3 gives "Compiler: Objekttabelle K472
// (Typ-3)".
inline const std::string IniCompilerObjekttabelle = "Compiler: Objekttabelle K472 (Typ-%d)";
// A pattern: formatting it with 12 gives the key "Objekt12"; used unformatted, it would look up a
// key literally containing %d.
inline const std::string IniObjektNr = "Objekt%d";
inline const std::string IniAppNumber = "AppNumber";
inline const std::string IniVersionNr = "VersionNr";

// Download (ETS profile)
inline const std::string IniDownload = "Download";
// Same text as IniMaxRepeat; which value it names depends only on the section it is paired with,
// here "Download".
inline const std::string IniDownloadMaxRepeat = "MaxRepeat";
inline const std::string IniShowFwUpgradeMessage = "ShowFwUpgradeMessage";
inline const std::string IniDelayErrBcuWrite = "DelayErrBcuWrite";
inline const std::string IniDelayBeforChecksummeRead = "DelayBeforChecksummeRead";
inline const std::string IniDelayAfterADM1Error = "DelayAfterADM1Error";
inline const std::string IniDelayAfterAppRestart = "DelayAfterAppRestart";
inline const std::string IniDownloadDebug = "Download: Debug";
inline const std::string IniOldDataVerwerfen = "fOldDataVerwerfen";
inline const std::string IniMeldeErrChecksumme = "fMeldeErrChecksumme";
inline const std::string IniChecksummeIstGleichSoll = "fChecksummeIstGleichSoll";
inline const std::string IniSetAllDataTo0x00 = "fSetAllDataTo0x00";

// Debug
inline const std::string IniDebug = "Debug";
inline const std::string IniPriority = "Priority";
inline const std::string IniLogStart = "LogStart";
inline const std::string IniLogFreigabe = "LogFreigabe";
inline const std::string IniLogTime = "LogTime";

// Language
inline const std::string IniSprache = "Sprache";
inline const std::string IniSpracheCount = "Count";
// Same text as the section constant IniSprache, so this is the "Sprache" key inside the "Sprache"
// section. Swapping the two constants would not change the text read.
inline const std::string IniSpracheSprache = "Sprache";
inline const std::string IniSprachExt = "SprachExt";

// ETS
inline const std::string IniEtsUpdate = "EtsUpdate";
inline const std::string IniEts = "Ets";

// About box
inline const std::string IniInfoEx = "InfoEx";
inline const std::string IniInfoExCount = "Count";
inline const std::string IniInfoExExtension = "Extension";

// Reconstruction
inline const std::string IniReconstruction = "Reconstruction";
inline const std::string IniSaveRecoDataInFile = "SaveRecoDataInFile";
inline const std::string IniMenueReadAndReconstructDeviceImage = "MenueReadAndReconstructDeviceImage";
// A pattern: formatting it with 0 gives the key "wRecoFirmwareId0", one key per number.
inline const std::string IniRecoFirmwareId = "wRecoFirmwareId%d";
