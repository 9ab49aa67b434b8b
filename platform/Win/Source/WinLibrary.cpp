#include "WinLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  std::string lower = a;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower == b;
}

// The file name on this system for a Windows library name.
std::string MapName(const fs::path& name) {
  std::string ext = name.extension().string();
  if (ext.empty() || EqualsNoCase(ext, ".dll")) return "lib" + name.stem().string() + ".so";
  return name.string();
}

}  // namespace

HMODULE LoadLibraryA(const std::string& name) {
  if (name.empty()) return nullptr;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  const fs::path programFolder = fs::weakly_canonical(exe.parent_path(), ec);
  if (ec) return nullptr;

  const fs::path given(name);
  const fs::path fileName = given.filename();
  if (fileName.empty() || fileName == "." || fileName == "..") return nullptr;
  if (given.has_parent_path()) {
    // The folder named must be the program folder itself, however it is spelt.
    fs::path folder = given.parent_path();
    if (folder.is_relative()) return nullptr;
    folder = fs::weakly_canonical(folder, ec);
    if (ec || folder != programFolder) return nullptr;
  }
  const fs::path file = programFolder / MapName(fileName);
  if (!fs::is_regular_file(file, ec)) return nullptr;
  // An absolute path: dlopen does not search the library path for it.
  return reinterpret_cast<HMODULE>(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, const std::string& name) {
  if (!module || name.empty()) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(reinterpret_cast<void*>(module), name.c_str()));
}

bool FreeLibrary(HMODULE module) {
  if (!module) return false;
  return dlclose(reinterpret_cast<void*>(module)) == 0;
}
