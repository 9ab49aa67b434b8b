/*
 * Turns one named section of S-record text into the bytes of an address window. ReadHexFile loads
 * or reuses the line list, finds the start tag, fills the window with 0xFF and hands each record
 * line to Record. Record checks the line and copies the bytes that fall inside the window. The
 * image reaches the stream only when the end tag is found.
 */
#include "RecoReadHexFile.h"

#include <Classes.h>

#include <exception>
#include <vector>

namespace {

// The largest window is 1 MiB. Comparing last - first, rather than the size plus one, keeps the
// window 0..0xFFFFFFFF from overflowing.
constexpr std::uint32_t kGroessteFenster = 1u << 20;

int HexZiffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string OhneEnde(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
  return s.substr(0, n);
}

// One S-record into the window; false when it is malformed.
bool Record(const std::string& zeile, std::uint32_t first, std::uint32_t last, std::vector<std::uint8_t>& bild) {
  // The even length keeps zeile[i + 1] inside the string, and the minimum of four characters
  // guarantees b[0] exists.
  if (zeile.size() < 4 || (zeile.size() % 2) != 0 || zeile[0] != 'S') return false;
  const char typ = zeile[1];
  std::vector<std::uint8_t> b;
  for (std::size_t i = 2; i < zeile.size(); i += 2) {
    const int h = HexZiffer(zeile[i]), l = HexZiffer(zeile[i + 1]);
    if (h < 0 || l < 0) return false;
    b.push_back(static_cast<std::uint8_t>(h * 16 + l));
  }
  // The count byte covers address, data and checksum: "S1050000AABB95" has count 5 and five bytes
  // after it.
  if (b[0] + 1u != b.size()) return false;
  unsigned summe = 0;
  for (std::size_t i = 0; i + 1 < b.size(); ++i) summe += b[i];
  // The checksum is the ones' complement of the sum's low byte: 05+00+00+AA+BB = 0x16A, and ~0x6A
  // = 0x95.
  if (static_cast<std::uint8_t>(~summe & 0xFF) != b.back()) return false;
  std::size_t adressLaenge = 0;
  switch (typ) {
    case '1': adressLaenge = 2; break;
    case '2': adressLaenge = 3; break;
    case '3': adressLaenge = 4; break;
    // Records of these types are accepted but carry nothing into the image.
    case '0': case '5': case '6': case '7': case '8': case '9': return true;
    default: return false;
  }
  if (b.size() < 2 + adressLaenge) return false;
  std::uint32_t adresse = 0;
  // Addresses are big-endian, and the data bytes run from just after them up to the checksum.
  for (std::size_t i = 0; i < adressLaenge; ++i) adresse = (adresse << 8) | b[1 + i];
  for (std::size_t i = 1 + adressLaenge; i + 1 < b.size(); ++i, ++adresse)
    if (adresse >= first && adresse <= last) bild[adresse - first] = b[i];
  return true;
}

}  // namespace

TRecoReadHexFile::TRecoReadHexFile() = default;
TRecoReadHexFile::~TRecoReadHexFile() = default;

bool TRecoReadHexFile::ReadHexFile(TMemoryStream* stream, TStringList& zeilen, const std::string& fileName,
                                   const std::string& section, std::uint32_t first, std::uint32_t last,
                                   int /*option*/) {
  if (stream == nullptr) return false;
  // The stream is cleared first, so every false return leaves it empty.
  stream->Clear();
  if (first > last || last - first >= kGroessteFenster) return false;
  // A non-empty list is reused and fileName is ignored.
  if (zeilen.Count() == 0) {
    try {
      TMemoryStream datei;
      datei.LoadFromFile(fileName);
      zeilen.LoadFromStream(datei);
    } catch (const std::exception&) {
      return false;
    }
  }
  const std::string anfang = "<" + section + ">";
  const std::string ende = "</" + section + ">";
  int i = 0;
  while (i < zeilen.Count() && OhneEnde(zeilen[i]) != anfang) ++i;
  if (i == zeilen.Count()) return false;
  std::vector<std::uint8_t> bild(last - first + 1, 0xFF);
  for (++i; i < zeilen.Count(); ++i) {
    const std::string zeile = OhneEnde(zeilen[i]);
    if (zeile == ende) {
      stream->Write(bild.data(), static_cast<std::int64_t>(bild.size()));
      stream->SetPosition(0);
      return true;
    }
    // Blank lines and "SX" lines are skipped.
    if (zeile.empty() || zeile == "SX") continue;
    if (!Record(zeile, first, last, bild)) return false;
  }
  return false;
}
