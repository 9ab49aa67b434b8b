#pragma once
// The group-address text parser shared by the entry dialog, the selection
// dialog and the change dialog. The user types main/middle/sub (three
// levels) or main/sub (two levels); "/", " ", ".", "," and "-" are equal
// separators, exactly one between two parts. With two levels the 11-bit
// subgroup is split into middle (sub / 256) and sub (sub % 256), so both
// views give the same 16-bit value main * 2048 + middle * 256 + sub.
// 0/0/0 (or 0/0) is "no address" everywhere else in the program and is
// refused here as well.
#include <cstdint>
#include <string>

namespace K47 {

enum class TGrpAdrParse {
  Ok,         // the three parts are written
  Leer,       // empty or blank text: the caller stays silent
  Ungueltig,  // anything else that is not an address: the caller shows the message
};

struct TGrpAdrTeile {
  std::int16_t Haupt = 0;
  std::int16_t Mittel = 0;
  std::int16_t Unter = 0;
};

// Parses without any message and without throwing; `teile` is written only
// on Ok.
TGrpAdrParse ParseGrpAdrText(const std::string& text, bool dreiStufen, TGrpAdrTeile& teile);

// The dialogs' StringToGrpAddr: parses `text`; an invalid text shows the
// message box "Es wurde eine ungültige Gruppenadresse eingegeben!" captioned
// "Fehler" (OK only, no icon) through MessageBoxA; an empty text gives false
// silently. The three places are written only on true.
bool StringToGrpAddr(const std::string& text, bool dreiStufen, std::int16_t& haupt, std::int16_t& mittel,
                     std::int16_t& unter);

// main * 2048 + middle * 256 + sub.
std::uint16_t GrpAdrWert(const TGrpAdrTeile& teile);

// True for the five separators "/ .,-".
bool IstGrpAdrTrenner(char c);

}  // namespace K47
