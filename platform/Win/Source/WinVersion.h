#pragma once
// The version information of a program file, as GetFileVersionInfoA and
// VerQueryValueA read it. On Linux a program carries it in a section of its
// own, ".k47_fileinfo", that the build fills (K47VersionInfo below): the
// marker "K47FILEINFO", then pairs of zero-terminated texts, the query path
// and its value, ended by an empty path. The query paths are those of a
// version resource: "\VarFileInfo\Translation" (value: the language and the
// code page, two 16-bit numbers, low byte first) and
// "\StringFileInfo\<language><code page>\<key>" (value: the text).
#include <K47Export.h>

#include <cstdint>
#include <string>

// The name of the section that holds the version information.
inline constexpr const char* K47VersionInfoSektion = ".k47_fileinfo";

// Copies the version information of the program file `datei` (an ELF file)
// into `daten` (`laenge` bytes; a longer one is cut, so that its end still
// reads as the end of the pairs). False when the file cannot be read, is no
// ELF file or carries no version information. `handle` is not used.
K47_EXPORT bool GetFileVersionInfoA(const std::string& datei, std::uint32_t handle, std::uint32_t laenge,
                                    void* daten);

// Finds the value of the query path in the block that GetFileVersionInfoA
// filled: `wert` points to it inside the block, `laenge` is its length
// (characters of a text, bytes of the translation). False when the block
// holds no such path or is no version block.
K47_EXPORT bool VerQueryValueA(const void* block, const std::string& pfad, const void** wert,
                               std::uint32_t* laenge);
