#pragma once
// Libraries loaded by name at run time, over dlopen/dlsym.
//
// Only the program's own folder (the folder of the running program file,
// /proc/self/exe) is ever loaded from:
// - a bare name ("PfadAufloeser.dll") means that name in the program folder;
//   the system's library path is never searched;
// - a name with a folder ("/opt/k47/w417_K472DownloadRs232.dll") is loaded
//   only when the folder is absolute and is the program folder itself (after
//   resolving links and "..");  any other folder, subfolders and relative
//   folders included, is refused.
//
// Name mapping: the Windows library name "<name>.dll" (the extension in any
// case), or "<name>" without an extension, is the file "lib<name>.so"; a
// name with any other extension ("libfoo.so") is the file of that name.
// So "w417_K472DownloadRs232.dll" is "libw417_K472DownloadRs232.so" beside
// the program. A library that wants to be found this way is built into the
// program folder under that name and exports its functions with C linkage
// and default visibility.
#include <K47Export.h>

#include <string>

using HMODULE = struct HINSTANCE__*;
using FARPROC = void (*)();

// The loaded library, or null when the name is refused, the file is missing
// or it cannot be loaded. Each successful call must be paired with FreeLibrary.
K47_EXPORT HMODULE LoadLibraryA(const std::string& name);
// The exported function `name` of the library, or null. Cast it to the
// function's type with reinterpret_cast, as on Windows.
K47_EXPORT FARPROC GetProcAddress(HMODULE module, const std::string& name);
// Releases one load; false for a null handle or when unloading fails.
K47_EXPORT bool FreeLibrary(HMODULE module);
