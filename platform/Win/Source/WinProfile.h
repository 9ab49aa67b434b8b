#pragma once
// Profile (INI) files with the observable behaviour of the Win32 profile
// functions.
//
// File form: Windows-1252 bytes. A line ends at LF (a CR before it belongs
// to the line end); "[name]" starts a section; "key=value" is an entry;
// blanks around names and values do not count; a line starting with ';' is
// a comment. Lines this code writes end with CR LF. Inside the program all
// texts are UTF-8; they are converted at this boundary.
//
// Names: section and key names are compared without regard to case
// (Windows-1252 letters included) and without leading or trailing blanks.
// When a name occurs twice, the first one counts. An empty section or key
// name never matches.
//
// Sizes count characters of the stored form (one byte per character in
// Windows-1252), like the buffer sizes of the Win32 calls.
//
// The file name is used as it stands: a relative name is relative to the
// current folder.
#include <K47Export.h>

#include <cstdint>
#include <string>

using DWORD = std::uint32_t;
using UINT = std::uint32_t;

// Reads the value of `key` in `section`, or `def` when the file, the section
// or the key is missing. One pair of single or double quotes around a stored
// value is removed; trailing blanks of the default are dropped. The result
// is cut to `size` - 1 characters and put into `returned`; the answer is the
// number of characters copied (0 when `size` is 0).
K47_EXPORT DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                          const std::string& def, std::string& returned, DWORD size,
                                          const std::string& file);

// Reads an integer: `def` when the key is missing or its value is empty;
// otherwise the number at the start of the value (blanks, an optional sign,
// decimal digits or a 0x/0o/0b prefix), 0 when there is none. A negative
// number comes back as its 32-bit two's complement, as on Windows.
K47_EXPORT UINT GetPrivateProfileIntA(const std::string& section, const std::string& key, int def,
                                      const std::string& file);

// Writes `key`=`value` into `section`. Creates the file, the section (at the
// end of the file) and the key (after the last entry of the section) when
// missing; an existing entry is replaced in its place. Every other byte of
// the file stays as it was, in its order. Refused (false), with the file
// untouched, when a name or the value holds a line break or a NUL, when the
// key holds '=' or starts with '[' or ';', when the section holds ']', or
// when the file cannot be written.
K47_EXPORT bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                           const std::string& value, const std::string& file);

// Reads a whole section as Win32 does: every entry as "key=value" (a line
// without '=' as it stands), each followed by a NUL, and one more NUL at the
// end; comments and empty lines are left out. `returned` holds that buffer
// ("a=1\0b=2\0\0"; "\0\0" for a missing or empty section). The answer is the
// number of characters before the final NUL. When the entries do not fit
// into `size` characters, the list is cut to `size` - 2 characters followed
// by two NULs and the answer is `size` - 2.
K47_EXPORT DWORD GetPrivateProfileSectionA(const std::string& section, std::string& returned, DWORD size,
                                           const std::string& file);

// A burst of profile writes: while at least one TProfilBuendel of the
// process lives, WritePrivateProfileStringA changes the file only in memory
// (the reads of this process see the change) and each changed file is
// written once, whole and through the safe replace, when the last one ends
// or ProfilBuendelSchreiben is called. A write the file cannot take is
// reported then, on the standard error. Outside a burst every write goes to
// the file at once.
class K47_EXPORT TProfilBuendel {
 public:
  TProfilBuendel();
  ~TProfilBuendel();
  TProfilBuendel(const TProfilBuendel&) = delete;
  TProfilBuendel& operator=(const TProfilBuendel&) = delete;
};

// Writes every file the open bursts changed (the bursts stay open); false
// when a file could not be written.
K47_EXPORT bool ProfilBuendelSchreiben();
