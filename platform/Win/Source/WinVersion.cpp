/*
 * Reads a version block from a named section of an ELF file and answers queries on it. Sektion
 * parses the ELF header and loads the section header table. It then reads the section-name string
 * table and returns the bytes of the section whose name matches. GetFileVersionInfoA checks that
 * the block starts with the marker, copies it into the caller's buffer and forces three closing
 * zero bytes. VerQueryValueA then walks the key/value text pairs that follow the marker.
 */
#include "WinVersion.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// sizeof counts the terminating zero, so marker comparisons include that zero and the pairs start
// right after it.
constexpr char Kennung[] = "K47FILEINFO";

// Reads a little-endian unsigned number of breite bytes starting at an. For example, bytes 0x34
// 0x12 with breite 2 give 0x1234.
std::uint64_t Zahl(const std::vector<char>& b, std::size_t an, int breite) {
  std::uint64_t v = 0;
  for (int i = breite - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[an + static_cast<std::size_t>(i)]);
  return v;
}

// The bytes of the named section of the ELF file; false when there is none.
bool Sektion(const std::string& datei, const std::string& name, std::vector<char>& inhalt) {
  std::ifstream in(datei, std::ios::binary);
  if (!in) return false;
  std::vector<char> kopf(64);
  if (!in.read(kopf.data(), 64)) return false;
  if (std::memcmp(kopf.data(), "\x7f" "ELF", 4) != 0 || kopf[5] != 1) return false;  // little-endian only
  // kopf[4] is the ELF class: 2 means 64-bit, 1 means 32-bit, and any other value is refused.
  const bool elf64 = kopf[4] == 2;
  if (!elf64 && kopf[4] != 1) return false;
  const std::uint64_t shoff = elf64 ? Zahl(kopf, 0x28, 8) : Zahl(kopf, 0x20, 4);
  const std::uint64_t shentsize = Zahl(kopf, elf64 ? 0x3A : 0x2E, 2);
  const std::uint64_t shnum = Zahl(kopf, elf64 ? 0x3C : 0x30, 2);
  const std::uint64_t shstrndx = Zahl(kopf, elf64 ? 0x3E : 0x32, 2);
  // Entries shorter than a standard section header (64 or 40 bytes) are refused, because lage
  // reads fields at fixed offsets inside each entry.
  if (shoff == 0 || shnum == 0 || shnum > 0xFFFF || shstrndx >= shnum || shentsize < (elf64 ? 64u : 40u)) return false;
  std::vector<char> tabelle(static_cast<std::size_t>(shentsize * shnum));
  in.seekg(static_cast<std::streamoff>(shoff));
  if (!in.read(tabelle.data(), static_cast<std::streamsize>(tabelle.size()))) return false;
  auto lage = [&](std::uint64_t i, std::uint64_t& offset, std::uint64_t& groesse, std::uint64_t& namensIndex) {
    const std::size_t a = static_cast<std::size_t>(i * shentsize);
    namensIndex = Zahl(tabelle, a, 4);
    offset = elf64 ? Zahl(tabelle, a + 0x18, 8) : Zahl(tabelle, a + 0x10, 4);
    groesse = elf64 ? Zahl(tabelle, a + 0x20, 8) : Zahl(tabelle, a + 0x14, 4);
  };
  auto lies = [&](std::uint64_t offset, std::uint64_t groesse, std::vector<char>& ziel) {
    // A section larger than 2^24 bytes is refused, so a bogus size in the header cannot cause a
    // huge allocation.
    if (groesse > (1u << 24)) return false;
    ziel.resize(static_cast<std::size_t>(groesse));
    // Clears any failure state left by an earlier read so the seek and the read can go ahead.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(ziel.data(), static_cast<std::streamsize>(groesse)));
  };
  std::uint64_t o = 0, g = 0, n = 0;
  lage(shstrndx, o, g, n);
  std::vector<char> namen;
  if (!lies(o, g, namen)) return false;
  for (std::uint64_t i = 0; i < shnum; ++i) {
    lage(i, o, g, n);
    if (n >= namen.size()) continue;
    const char* s = namen.data() + n;
    const std::size_t platz = namen.size() - static_cast<std::size_t>(n);
    // strnlen, bounded by the rest of the string table, keeps the scan inside it even without a
    // terminating zero. The lengths must match, so a longer name with the same prefix is not
    // accepted.
    if (strnlen(s, platz) == name.size() && std::memcmp(s, name.data(), name.size()) == 0) return lies(o, g, inhalt);
  }
  return false;
}

}  // namespace

bool GetFileVersionInfoA(const std::string& datei, std::uint32_t /*handle*/, std::uint32_t laenge, void* daten) {
  // The buffer must hold at least the marker and the three closing zeros.
  if (!daten || laenge < sizeof(Kennung) + 3) return false;
  std::vector<char> inhalt;
  if (!Sektion(datei, K47VersionInfoSektion, inhalt)) return false;
  if (inhalt.size() < sizeof(Kennung) || std::memcmp(inhalt.data(), Kennung, sizeof(Kennung)) != 0) return false;
  const std::size_t n = std::min<std::size_t>(inhalt.size(), laenge);
  std::memcpy(daten, inhalt.data(), n);
  auto* b = static_cast<char*>(daten);
  // The end of the pairs: three zero bytes, also when the block was cut
  // inside a path or a value, so a reader never passes the block's end.
  const std::size_t ende = std::min<std::size_t>(n, laenge - 3);
  // With laenge 100 and a 200-byte section, n is 100 and the zeros go at bytes 97 to 99. With a
  // 40-byte section they go at bytes 40 to 42.
  b[ende] = b[ende + 1] = b[ende + 2] = 0;
  return true;
}

bool VerQueryValueA(const void* block, const std::string& pfad, const void** wert, std::uint32_t* laenge) {
  if (!block || !wert || !laenge) return false;
  const char* p = static_cast<const char*>(block);
  if (std::memcmp(p, Kennung, sizeof(Kennung)) != 0) return false;
  p += sizeof(Kennung);
  // An empty key ends the walk. Each key is followed by its zero-terminated value, and p then
  // moves past both.
  while (*p) {
    const std::size_t schluessel = std::strlen(p);
    const char* w = p + schluessel + 1;
    const std::size_t n = std::strlen(w);
    if (pfad == std::string(p, schluessel)) {
      *wert = w;
      *laenge = static_cast<std::uint32_t>(n);
      return true;
    }
    p = w + n + 1;
  }
  return false;
}
