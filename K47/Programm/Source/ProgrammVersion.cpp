// The version information of the program file, in the section that
// GetFileVersionInfoA reads from the file (WinVersion.h): language German
// (0x0407), code page 1252 (0x04E4), and the standard string values that
// the program fills; the others stay empty. The version number is the
// build's (K47_PROGRAMM_VERSION).
#ifndef K47_PROGRAMM_VERSION
#define K47_PROGRAMM_VERSION ""
#endif

#define K47_STRING_INFO "\\StringFileInfo\\040704E4\\"

namespace K47 {

extern const char ProgrammVersionInfo[];
[[gnu::used, gnu::section(".k47_fileinfo")]] const char ProgrammVersionInfo[] =
    "K47FILEINFO\0"
    "\\VarFileInfo\\Translation\0" "\x07\x04\xE4\x04\0"
    K47_STRING_INFO "FileDescription\0" "K47 - Konfiguration Tastsensor K472\0"
    K47_STRING_INFO "FileVersion\0" K47_PROGRAMM_VERSION "\0"
    K47_STRING_INFO "InternalName\0" "K47\0"
    K47_STRING_INFO "OriginalFilename\0" "K47\0"
    K47_STRING_INFO "ProductName\0" "Tastsensor K472\0"
    K47_STRING_INFO "ProductVersion\0" K47_PROGRAMM_VERSION "\0"
    "\0";

}  // namespace K47
