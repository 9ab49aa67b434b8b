#pragma once
// Folder and file names of the program, compiled into every module that
// uses them; each module has its own copies, made when it is loaded.
// Folders are below the program's working folder "K472" beside the program.
#include <string>

// Folders
inline const std::string OrdnerPreviewImages = "PreviewImages";      // device preview pictures
inline const std::string OrdnerAboutImage = "AboutImage";            // the about picture
inline const std::string OrdnerAutoSave = "AutoSave";                // auto-save files
inline const std::string OrdnerHelp = "Help";                        // help files
inline const std::string OrdnerFirmware = "Firmware";                // firmware (options dialog)
inline const std::string OrdnerCompilerFile = "CompilerFile";        // compiler-data files
inline const std::string OrdnerBlobFile = "BlobFile";                // external project-data files
inline const std::string OrdnerGlobalParameter = "GlobalParameter";  // global-parameter files
// Serial download
inline const std::string DateiDownloadRs232Dll = "w417_K472DownloadRs232.dll";  // its library
inline const std::string DateiDownloadRs232Ini = "w417_DownloadRs232.ini";      // its INI file
// Device
inline const std::string GeraetKennung = "K472";           // working folder, about picture, file names
inline const std::string GeraetName = "Tastsensor K472";   // device name in message captions
inline const std::string ModulKennung = "K47";             // three-character module code
// File extensions
inline const std::string ExtExport = "qkp";            // device data file exchanged with ETS
inline const std::string ExtTypPrefix = "qk";          // + last two characters of the type number
inline const std::string ExtAutoSave = "qks";          // auto-save file
inline const std::string ExtS19 = "s19";               // S-record files
inline const std::string ExtDat = "dat";
inline const std::string ExtIni = "ini";
inline const std::string ExtTxt = "txt";
inline const std::string ExtRtf = "rtf";
inline const std::string ExtGlobalParameter = "gps";   // global-parameter files
inline const std::string ExtCompilerFile = "cmp";      // compiler-data file
inline const std::string ExtBlob = "blob";             // external project-data file
// Formats
inline const std::string FormatNameNummer = "%s [%d]";  // a name with a number
inline const std::string FormatVersion = "v%X.%X";      // major and minor version in hexadecimal
// Reconstruction
inline const std::string OrdnerReconstruction = "Reconstruction";  // reconstruction files
inline const std::string ExtReconstruction = "qkr";                // reconstructed record file
inline const std::string ExtDeviceImage = "x19";                   // device image file
// Memory image sections and the firmware id (compiler and target system)
inline const std::string NameUserSoftware = "UserSoftware";
inline const std::string NameBcuSoftware = "BcuSoftware";
inline const std::string NameFirmwareId = "FirmwareId";
