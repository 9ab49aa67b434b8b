#pragma once
// What the three group-address dialogs (selection, change dialog, import
// check) share: the text form of a 16-bit group address in two or three
// levels, the search form of a typed address, the object type texts and the
// fit of a sub group to an object.
// The typed address itself is read by the program's group-address parser
// (GrpAdrText.h); no user interface here.
#include <cstdint>
#include <string>

#include "DlgTexte.h"  // the dialogs' texts by language id

namespace K47::GrpAdr {

// main/middle/sub with three levels, main/sub with two; 0 gives "".
std::string AdrText(std::uint16_t adresse, bool dreiStufen);

// The 16-bit address of main, middle and sub.
inline std::uint16_t Adresse(int main, int middle, int sub) {
  return static_cast<std::uint16_t>((main << 11) | (middle << 8) | sub);
}

// The typed text in the form main/middle/sub (or main/sub) with the given
// separator, the parts as typed; empty for an empty text or a level count
// other than 2 or 3.
std::string StringToSearchGrpAddr(const std::string& text, char trenner, int stufen);

// True for the characters an address field takes: digits, Backspace and
// the five separators.
bool ZeichenErlaubt(char c);

// The object type text of a type code (the low byte, signed):
// "unsichtbar", "1 Bit" ... "VARDATA", else "unbekannter Objekttyp <code>".
std::string ObjTypText(std::int8_t code);

// A sub group of ETS address type `subTyp` fits an object of type code
// `objektTyp` when the address type is the code minus one or -1 (untyped).
inline bool Passt(int subTyp, int objektTyp) { return subTyp == -1 || subTyp == objektTyp - 1; }

// Trims blanks at both ends.
std::string Trim(const std::string& s);
// "%s" or "%d" of a language text replaced by the value.
std::string Format(const std::string& muster, const std::string& wert);

}  // namespace K47::GrpAdr
