// The group-address text parser: split from the right at the last
// separator, one part per level, each part a plain decimal number.
#include "GrpAdrText.h"

#include <LogFkt.h>
#include <WinUser.h>

#include "DlgTexte.h"

namespace K47 {
namespace {

constexpr const char* kTrenner = "/ .,-";

// A part is a non-empty run of decimal digits; anything else (empty, a sign,
// a letter, a number too long for the ranges) gives -1, which every range
// check refuses.
int Zahl(const std::string& teil) {
  if (teil.empty() || teil.size() > 6) return -1;
  int wert = 0;
  for (char c : teil) {
    if (c < '0' || c > '9') return -1;
    wert = wert * 10 + (c - '0');
  }
  return wert;
}

}  // namespace

bool IstGrpAdrTrenner(char c) { return c != '\0' && std::string(kTrenner).find(c) != std::string::npos; }

TGrpAdrParse ParseGrpAdrText(const std::string& text, bool dreiStufen, TGrpAdrTeile& teile) {
  LOG_FKT("StringToGrpAddr");
  const auto anfang = text.find_first_not_of(' ');
  if (anfang == std::string::npos) return TGrpAdrParse::Leer;
  std::string s = text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);

  auto p = s.find_last_of(kTrenner);
  if (p == std::string::npos) return TGrpAdrParse::Ungueltig;
  const int unter = Zahl(s.substr(p + 1));
  s.erase(p);
  int mittel = 0;
  if (dreiStufen) {
    p = s.find_last_of(kTrenner);
    if (p == std::string::npos) return TGrpAdrParse::Ungueltig;
    mittel = Zahl(s.substr(p + 1));
    s.erase(p);
  }
  const int haupt = Zahl(s);
  if (haupt < 0 || haupt > 15) return TGrpAdrParse::Ungueltig;
  TGrpAdrTeile ergebnis;
  ergebnis.Haupt = static_cast<std::int16_t>(haupt);
  if (dreiStufen) {
    if (mittel < 0 || mittel > 7 || unter < 0 || unter > 255) return TGrpAdrParse::Ungueltig;
    ergebnis.Mittel = static_cast<std::int16_t>(mittel);
    ergebnis.Unter = static_cast<std::int16_t>(unter);
  } else {
    if (unter < 0 || unter > 2047) return TGrpAdrParse::Ungueltig;
    ergebnis.Mittel = static_cast<std::int16_t>(unter / 256);
    ergebnis.Unter = static_cast<std::int16_t>(unter % 256);
  }
  if (GrpAdrWert(ergebnis) == 0) return TGrpAdrParse::Ungueltig;
  teile = ergebnis;
  return TGrpAdrParse::Ok;
}

bool StringToGrpAddr(const std::string& text, bool dreiStufen, std::int16_t& haupt, std::int16_t& mittel,
                     std::int16_t& unter) {
  TGrpAdrTeile teile;
  switch (ParseGrpAdrText(text, dreiStufen, teile)) {
    case TGrpAdrParse::Ok:
      haupt = teile.Haupt;
      mittel = teile.Mittel;
      unter = teile.Unter;
      return true;
    case TGrpAdrParse::Leer:
      return false;
    case TGrpAdrParse::Ungueltig:
      break;
  }
  MessageBoxA(nullptr, DlgText(9241), DlgText(9048), MB_OK);
  return false;
}

std::uint16_t GrpAdrWert(const TGrpAdrTeile& teile) {
  return static_cast<std::uint16_t>(teile.Haupt * 2048 + teile.Mittel * 256 + teile.Unter);
}

}  // namespace K47
