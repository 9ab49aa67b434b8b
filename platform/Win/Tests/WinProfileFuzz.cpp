// Fuzz target for the profile reader and writer: any file content must read
// without harm, and a write must read back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "WinProfile.h"

// Any content at all is written to the file first, so every reader below sees the raw fuzz bytes
// as an ini file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The path is built once per process and includes its id, so parallel fuzz processes never share
  // a file; each input overwrites it.
  static const std::string file =
      (std::filesystem::temp_directory_path() / ("k47-profile-fuzz-" + std::to_string(getpid()) + ".ini")).string();
  // The stream is a temporary, so it is flushed and closed before the reads below open the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  std::string value;
  GetPrivateProfileStringA("Window", "MainTop", "d", value, 16, file);
  GetPrivateProfileIntA("Options", "AutoSave", 1, file);
  std::string list;
  DWORD n = GetPrivateProfileSectionA("Window", list, 64, file);
  // With a size of 64 the section list must answer at most 63 characters and end in two NULs;
  // anything else aborts, which the fuzzer reports.
  if (n > 63 || list.size() < 2 || list[list.size() - 1] != '\0' || list[list.size() - 2] != '\0') std::abort();

  // Only a write that reports success must read back as "v1"; a failed write is not checked
  // further.
  if (WritePrivateProfileStringA("Window", "MainTop", "v1", file)) {
    GetPrivateProfileStringA("Window", "MainTop", "", value, 16, file);
    if (value != "v1") std::abort();
  }
  return 0;
}
