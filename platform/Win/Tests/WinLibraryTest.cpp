#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "WinLibrary.h"

namespace fs = std::filesystem;

namespace {
using TAntwort = int (*)();

fs::path ProgramFolder() { return fs::canonical(fs::read_symlink("/proc/self/exe").parent_path()); }

// Loads, calls and frees the test library; false when it does not load.
bool LoadsAndAnswers(const std::string& name) {
  HMODULE lib = LoadLibraryA(name);
  if (!lib) return false;
  auto antwort = reinterpret_cast<TAntwort>(GetProcAddress(lib, "WinTestModulAntwort"));
  EXPECT_NE(antwort, nullptr) << name;
  if (antwort) {
    EXPECT_EQ(antwort(), 42) << name;
  }
  EXPECT_EQ(GetProcAddress(lib, "GibtEsNicht"), nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
  return true;
}
}  // namespace

TEST(WinLibrary, LoadsFromTheProgramFolderUnderTheWindowsName) {
  const fs::path folder = ProgramFolder();
  EXPECT_TRUE(LoadsAndAnswers("WinTestModul.dll"));
  EXPECT_TRUE(LoadsAndAnswers("WinTestModul.DLL"));
  EXPECT_TRUE(LoadsAndAnswers("WinTestModul"));
  EXPECT_TRUE(LoadsAndAnswers((folder / "WinTestModul.dll").string()));
  // The program folder spelt with "..": still the program folder.
  EXPECT_TRUE(LoadsAndAnswers((folder / ".." / folder.filename() / "WinTestModul.dll").string()));
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "WinTestModulAntwort"), nullptr);
}

TEST(WinLibrary, RefusesEverythingOutsideTheProgramFolder) {
  // Libraries that a plain dlopen would find on the system's library path.
  EXPECT_EQ(LoadLibraryA("libm.so.6"), nullptr);
  EXPECT_EQ(LoadLibraryA("c.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA("GibtEsNicht.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);

  // The same library, copied into another folder, is refused there.
  const fs::path other = fs::temp_directory_path() / ("k47-winlib-" + std::to_string(getpid()));
  fs::create_directories(other / "sub");
  fs::copy_file(ProgramFolder() / "libWinTestModul.so", other / "libWinTestModul.so",
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(LoadLibraryA((other / "WinTestModul.dll").string()), nullptr);
  EXPECT_EQ(LoadLibraryA((other / "sub" / ".." / "WinTestModul.dll").string()), nullptr);
  EXPECT_EQ(LoadLibraryA((ProgramFolder() / "sub" / "WinTestModul.dll").string()), nullptr);
  EXPECT_EQ(LoadLibraryA("./WinTestModul.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA("../bin/WinTestModul.dll"), nullptr);
  fs::remove_all(other);
}
