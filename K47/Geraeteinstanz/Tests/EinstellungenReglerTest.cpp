// Every setting of the room temperature controller (with its set points,
// room-temperature measurement, functionality and output) and of the
// heating clock, made in their grids as a user makes it, in every operating
// mode and loop count, reaches the controller block (0x390-0x3DD) and the
// heating-clock block (0x427-0x47B) of the compiled image as the device's
// parameter layout says, and comes back from the reconstruction of that
// image.
#include <Heizungsuhr.h>
#include <ReglerFunktion.h>

#include <chrono>
#include <iostream>
#include <set>
#include <sstream>

#include "EinstellungenUmgebung.h"

namespace K47Test {
namespace {

constexpr int ReglerTyp = 6922, SollwerteTyp = 6923, FunktionalitaetTyp = 6924, MessungTyp = 6925, AusgabeTyp = 6926,
              HeizungsuhrTyp = 6932;
constexpr std::uint32_t ReglerBlockAdresse = 0x390, HeizungsuhrBlockAdresse = 0x427;

// The device's 2-byte float (value = 0.01 * M * 2^E; sign in bit 15, E in
// bits 14-11, the low 11 bits of M in bits 10-0), rounded to the nearest
// hundredth as the device's parameter layout describes.
std::uint16_t ReglerEibFloat(float x) {
  const bool negativ = x < 0;
  if (x < -671088.64f) x = -671088.625f;
  if (x > 670760.96f) x = 670760.9375f;
  int m = static_cast<int>(negativ ? 100 * x - 0.3f : 100 * x + 0.3f);
  int e = 0;
  while (negativ ? m < -2048 : m > 2047) {
    m /= 2;
    ++e;
  }
  return static_cast<std::uint16_t>((m & 0x7FF) | (negativ ? 0x8000 : 0) | (e << 11));
}

// One bit field of a block that a setting controls: block byte, lowest bit,
// width and the code the field must hold for a value (`vorher`: the field's
// code before the setting, for settings that leave it alone for some
// values).
struct TReglerBits {
  int Byte, Shift, Breite;
  std::function<int(int wert, int vorher)> Code;
};
// One record field a setting writes: the record in the object's chain
// (0 = main record, n = the n-th secondary record behind it), Param or Bool
// and its number.
struct TReglerFeld {
  int Satz;
  char Art;
  int Nr;
};
struct TReglerZeile {
  std::vector<TReglerBits> Bits;
  std::vector<TReglerFeld> Felder;
};
using TReglerTabelle = std::map<int, TReglerZeile>;

const auto ReglerGleich = [](int w, int) { return w; };
const auto ReglerPlusEins = [](int w, int) { return w + 1; };
const auto ReglerNegiert = [](int w, int) { return -w; };
const auto ReglerInvertiert = [](int w, int) { return w == 0 ? 1 : 0; };  // 0 inverted -> 1, 1 normal -> 0

// The proportional band and reset time that choosing a heating or cooling
// kind writes; "Über Regelparameter" keeps both.
int ReglerHeizBand(int art, int vorher) { return art <= 4 ? std::array{50, 50, 40, 40, 40}[art] : vorher; }
int ReglerHeizZeit(int art, int vorher) { return art <= 4 ? std::array{150, 240, 100, 90, 90}[art] : vorher; }
int ReglerKuehlBand(int art, int vorher) { return art <= 2 ? std::array{50, 40, 40}[art] : vorher; }
int ReglerKuehlZeit(int art, int vorher) { return art <= 2 ? std::array{240, 90, 90}[art] : vorher; }

TReglerZeile ReglerByte(int byte, TReglerFeld feld) { return {{{byte, 0, 8, ReglerGleich}}, {feld}}; }
TReglerZeile ReglerHeizArt(int band, TReglerFeld feld) {
  return {{{band, 0, 8, ReglerHeizBand}, {band + 1, 0, 8, ReglerHeizZeit}}, {feld}};
}
TReglerZeile ReglerKuehlArt(int band, TReglerFeld feld) {
  return {{{band, 0, 8, ReglerKuehlBand}, {band + 1, 0, 8, ReglerKuehlZeit}}, {feld}};
}
TReglerZeile ReglerModus() {
  return {{{0, 0, 4, ReglerPlusEins}, {52, 0, 4, [](int w, int) { return w == 0   ? 1
                                                                         : w == 1 ? 2
                                                                                  : 0; }}},
          {{0, 'P', 4}}};
}

// The controller: row tag -> the bits of the controller block and the
// record fields (main record, secondary records 1 to 3) it sets.
const TReglerTabelle ReglerTabelle = {
    {0, {{{28, 6, 1, ReglerGleich}}, {{0, 'P', 3}}}},
    {1, {{{0, 4, 1, ReglerGleich}}, {{0, 'P', 15}}}},
    {2, ReglerModus()},
    {55, ReglerModus()},
    {3, {{{6, 0, 2, ReglerGleich}}, {{0, 'P', 16}}}},
    {18, {{{6, 0, 2, ReglerGleich}}, {{0, 'P', 16}}}},
    {4, ReglerHeizArt(7, {0, 'P', 17})},
    {19, ReglerHeizArt(7, {0, 'P', 17})},
    {5, ReglerByte(7, {1, 'P', 2})},
    {20, ReglerByte(7, {1, 'P', 2})},
    {6, ReglerByte(8, {1, 'P', 3})},
    {21, ReglerByte(8, {1, 'P', 3})},
    {7, ReglerByte(12, {1, 'P', 4})},
    {22, ReglerByte(12, {1, 'P', 4})},
    {8, ReglerByte(11, {1, 'P', 8})},
    {23, ReglerByte(11, {1, 'P', 8})},
    {9, {{{6, 2, 2, ReglerGleich}}, {{0, 'P', 18}}}},
    {47, {{{6, 2, 2, ReglerGleich}}, {{0, 'P', 18}}}},
    {10, ReglerKuehlArt(9, {0, 'P', 19})},
    {30, ReglerKuehlArt(9, {0, 'P', 19})},
    {11, ReglerByte(9, {1, 'P', 5})},
    {48, ReglerByte(9, {1, 'P', 5})},
    {12, ReglerByte(10, {1, 'P', 6})},
    {49, ReglerByte(10, {1, 'P', 6})},
    {13, ReglerByte(14, {1, 'P', 7})},
    {31, ReglerByte(14, {1, 'P', 7})},
    {14, ReglerByte(13, {1, 'P', 9})},
    {32, ReglerByte(13, {1, 'P', 9})},
    {15, {{{6, 7, 1, ReglerGleich}}, {{0, 'B', 4}}}},
    {16, {{{6, 0, 2, ReglerGleich}, {6, 2, 2, ReglerGleich}}, {{0, 'P', 16}, {0, 'P', 18}}}},
    {53, {{{6, 0, 2, ReglerGleich}, {6, 2, 2, ReglerGleich}}, {{0, 'P', 16}, {0, 'P', 18}}}},
    {17, {{{43, 7, 1, ReglerGleich}}, {{0, 'B', 5}}}},
    {24, {{{43, 0, 2, ReglerGleich}}, {{1, 'P', 10}}}},
    {25, ReglerHeizArt(44, {1, 'P', 12})},
    {26, ReglerByte(44, {2, 'P', 2})},
    {27, ReglerByte(45, {2, 'P', 3})},
    {28, ReglerByte(49, {2, 'P', 4})},
    {29, ReglerByte(48, {2, 'P', 5})},
    {33, ReglerKuehlArt(46, {1, 'P', 13})},
    {34, ReglerByte(51, {2, 'P', 8})},
    {35, ReglerByte(50, {2, 'P', 9})},
    {37, {{{0, 6, 2, ReglerGleich}}, {{0, 'P', 5}}}},
    {38, {{{0, 5, 1, ReglerGleich}}, {{0, 'P', 6}}}},
    {39, {{{3, 4, 4, [](int w, int) { return w == 0 ? 0 : w + 1; }}}, {{0, 'P', 11}}}},
    {40, ReglerByte(2, {0, 'P', 13})},
    // "Automatisch" also sets heating/cooling after reset back to "Heizen"
    // (code 1).
    {41, {{{3, 1, 1, ReglerGleich}, {3, 2, 2, [](int w, int vorher) { return w == 0 ? 1 : vorher; }}}, {{0, 'P', 8}}}},
    {42, ReglerByte(1, {0, 'P', 12})},
    {43, {{{3, 2, 2, [](int w, int) { return w == 0   ? 1
                                             : w == 1 ? 0
                                                      : 2; }}}, {{0, 'P', 9}}}},
    {44, {{{3, 0, 1, ReglerGleich}}, {{0, 'P', 10}}}},
    {45, ReglerByte(4, {0, 'P', 14})},
    {46, {{{6, 6, 1, ReglerGleich}, {52, 6, 1, ReglerGleich}}, {{0, 'B', 3}}}},
    {50, {{{43, 2, 2, ReglerGleich}}, {{1, 'P', 11}}}},
    {51, ReglerByte(46, {2, 'P', 6})},
    {52, ReglerByte(47, {2, 'P', 7})},
    {54, {{{43, 0, 2, ReglerGleich}, {43, 2, 2, ReglerGleich}}, {{1, 'P', 10}, {1, 'P', 11}}}},
    {60, {{{59, 0, 2, ReglerGleich}}, {{3, 'P', 2}}}},
    {61, ReglerHeizArt(60, {3, 'P', 4})},
    {62, ReglerByte(60, {3, 'P', 6})},
    {63, ReglerByte(61, {3, 'P', 7})},
    {64, ReglerByte(65, {3, 'P', 8})},
    {65, ReglerByte(64, {3, 'P', 9})},
    {66, {{{59, 2, 2, ReglerGleich}}, {{3, 'P', 3}}}},
    {67, ReglerKuehlArt(62, {3, 'P', 5})},
    {68, ReglerByte(62, {3, 'P', 10})},
    {69, ReglerByte(63, {3, 'P', 11})},
    {70, ReglerByte(67, {3, 'P', 12})},
    {71, ReglerByte(66, {3, 'P', 13})},
    // "Über Fensterstatus" also switches the frost-protection automatic off.
    {72, {{{3, 4, 4, [](int w, int vorher) { return w == 0 ? 0 : vorher; }}}, {{1, 'P', 14}}}},
};

// The set points: the base temperatures (tenths of a degree) and the
// protection temperatures (whole degrees) as 2-byte floats.
TReglerZeile ReglerTemperatur(int byte, float faktor, TReglerFeld feld) {
  return {{{byte, 0, 8, [faktor](int w, int) { return ReglerEibFloat(static_cast<float>(w * faktor)) >> 8; }},
           {byte + 1, 0, 8, [faktor](int w, int) { return ReglerEibFloat(static_cast<float>(w * faktor)) & 0xFF; }}},
          {feld}};
}
const TReglerTabelle SollwerteTabelle = {
    {0, ReglerTemperatur(30, 0.1f, {0, 'P', 3})},
    {21, ReglerTemperatur(53, 0.1f, {1, 'P', 2})},
    {1, {{{28, 7, 1, ReglerGleich}}, {{0, 'B', 4}}}},
    {2, {{{32, 6, 2, ReglerGleich}}, {{0, 'P', 18}}}},
    {22, {{}, {{1, 'P', 1}}}},  // decides only the loop-2 base set-point object
    {3, {{{32, 5, 1, ReglerGleich}}, {{0, 'B', 3}}}},
    {4, {{{32, 2, 2, ReglerGleich}}, {{0, 'P', 5}}}},
    {5, {{{32, 0, 2, ReglerGleich}}, {{0, 'P', 4}}}},
    {6, ReglerTemperatur(37, 1.0f, {0, 'P', 6})},
    {7, ReglerTemperatur(39, 1.0f, {0, 'P', 7})},
    {8, {{{32, 4, 1, ReglerGleich}}, {{0, 'P', 8}}}},
    {9, ReglerByte(41, {0, 'P', 9})},
    {10, {{{18, 2, 2, ReglerGleich}}, {{0, 'P', 19}}}},
    {23, ReglerByte(42, {1, 'P', 3})},
    {12, ReglerByte(26, {0, 'P', 10})},
    {13, ReglerByte(25, {0, 'P', 11})},
    {14, {{{27, 4, 4, ReglerGleich}}, {{0, 'P', 12}}}},
    {15, {{{27, 0, 4, ReglerNegiert}}, {{0, 'P', 13}}}},
    {16, ReglerByte(33, {0, 'P', 14})},
    {17, ReglerByte(35, {0, 'P', 15})},
    {18, ReglerByte(34, {0, 'P', 16})},
    {19, ReglerByte(36, {0, 'P', 17})},
    {20, {{{52, 4, 1, ReglerGleich}}, {{1, 'B', 1}}}},
    {24, ReglerByte(55, {1, 'P', 4})},
    {25, ReglerByte(57, {1, 'P', 5})},
    {26, ReglerByte(56, {1, 'P', 6})},
    {27, ReglerByte(58, {1, 'P', 7})},
};
const TReglerTabelle FunktionalitaetTabelle = {
    // comfort, standby, night, frost/heat protection -> 0 to 3; bit 3 only for
    // "restore".
    {0, {{{28, 0, 4, [](int w, int) { return w - 1; }}}, {{0, 'P', 3}}}},
    {1, {{{28, 4, 2, ReglerGleich}}, {{0, 'P', 4}}}},
    {2, ReglerByte(29, {0, 'P', 5})},
};
const TReglerTabelle MessungTabelle = {
    {0, {{{19, 4, 2, ReglerGleich}}, {{0, 'P', 3}}}},
    {1, {{{19, 0, 4, ReglerPlusEins}}, {{0, 'P', 4}}}},
    {2, ReglerByte(20, {0, 'P', 5})},
    {3, ReglerByte(21, {0, 'P', 6})},
    {4, ReglerByte(22, {0, 'P', 7})},
    {5, ReglerByte(24, {0, 'P', 8})},
    {6, ReglerByte(23, {0, 'P', 9})},
};
const TReglerTabelle AusgabeTabelle = {
    {0, ReglerByte(17, {0, 'P', 3})},
    {1, ReglerByte(15, {0, 'P', 4})},
    {2, ReglerByte(16, {0, 'P', 5})},
    {4, {{{18, 1, 1, ReglerInvertiert}}, {{0, 'P', 6}}}},
    {5, {{{18, 0, 1, ReglerInvertiert}}, {{0, 'P', 7}}}},
    {6, {{{18, 1, 1, ReglerInvertiert}, {18, 0, 1, ReglerInvertiert}}, {{0, 'P', 6}, {0, 'P', 7}}}},
    {11, {{{59, 5, 1, ReglerInvertiert}}, {{0, 'P', 10}}}},
    {12, {{{59, 4, 1, ReglerInvertiert}}, {{0, 'P', 11}}}},
    {13, {{{18, 1, 1, ReglerInvertiert}}, {{0, 'P', 12}}}},
    {14, {{{43, 5, 1, ReglerInvertiert}}, {{0, 'P', 13}}}},
    {15, {{{18, 0, 1, ReglerInvertiert}}, {{0, 'P', 14}}}},
    {16, {{{43, 4, 1, ReglerInvertiert}}, {{0, 'P', 15}}}},
    {17, {{{18, 1, 1, ReglerInvertiert}, {18, 0, 1, ReglerInvertiert}}, {{0, 'P', 12}, {0, 'P', 14}}}},
    {18, {{{43, 5, 1, ReglerInvertiert}, {43, 4, 1, ReglerInvertiert}}, {{0, 'P', 13}, {0, 'P', 15}}}},
    {7, {{{6, 5, 1, ReglerGleich}}, {{0, 'B', 4}}}},
    {8, {{{6, 4, 1, ReglerGleich}}, {{0, 'B', 5}}}},
    {9, {{{5, 4, 4, ReglerGleich}}, {{0, 'P', 8}}}},
    {10, {{{5, 0, 4, ReglerGleich}}, {{0, 'P', 9}}}},
};
// The heating clock: bits of the heating-clock block.
const TReglerTabelle HeizungsuhrTabelle = {
    {0, {{{0, 0, 1, ReglerGleich}}, {{0, 'B', 3}}}},
    {1, {{}, {{0, 'B', 4}}}},  // decides only the lock object
    {2, {{{0, 1, 1, ReglerInvertiert}}, {{0, 'P', 3}}}},
};

struct TReglerObjektArt {
  int Typ;
  const char *Name;
  const TReglerTabelle *Tabelle;
  std::uint32_t Block;
};
const TReglerObjektArt ReglerObjektArten[] = {
    {ReglerTyp, "Regler", &ReglerTabelle, ReglerBlockAdresse},
    {SollwerteTyp, "Sollwerte", &SollwerteTabelle, ReglerBlockAdresse},
    {FunktionalitaetTyp, "Funktionalitaet", &FunktionalitaetTabelle, ReglerBlockAdresse},
    {MessungTyp, "Raumtemperaturmessung", &MessungTabelle, ReglerBlockAdresse},
    {AusgabeTyp, "Ausgabe", &AusgabeTabelle, ReglerBlockAdresse},
    {HeizungsuhrTyp, "Heizungsuhr", &HeizungsuhrTabelle, HeizungsuhrBlockAdresse},
};

// Settings the image cannot carry, so the rebuilt record cannot give them
// back: (Datentyp, row tag) -> why.
const std::map<std::pair<int, int>, const char *> ReglerNichtImBild = {
    {{ReglerTyp, 4},
     "the heating kind is a preset of band and reset time; the block keeps "
     "only those two"},
    {{ReglerTyp, 19},
     "the basic heating kind is a preset of band and reset time; the block "
     "keeps only those two"},
    {{ReglerTyp, 10},
     "the cooling kind is a preset of band and reset time; the block keeps "
     "only those two"},
    {{ReglerTyp, 30},
     "the basic cooling kind is a preset of band and reset time; the block "
     "keeps only those two"},
    {{ReglerTyp, 25},
     "the additional heating kind is a preset; the block keeps only band and "
     "reset time"},
    {{ReglerTyp, 33},
     "the additional cooling kind is a preset; the block keeps only band and "
     "reset time"},
    {{ReglerTyp, 61},
     "the loop-2 heating kind is a preset; the block keeps only band and reset "
     "time"},
    {{ReglerTyp, 67},
     "the loop-2 cooling kind is a preset; the block keeps only band and reset "
     "time"},
};

// A state of the controller that shows a set of rows: the rows set, in
// order, to reach it. The common kinds of control are chosen once after the
// common object is switched on: they then show the kinds the stages were
// left with by the state before, and choosing one must take effect.
struct TReglerSchritt {
  int Typ, Tag, Wert;
};
struct TReglerZustand {
  const char *Name;
  std::vector<TReglerSchritt> Weg;
};
constexpr int RgR = ReglerTyp, RgS = SollwerteTyp, RgF = FunktionalitaetTyp, RgM = MessungTyp, RgA = AusgabeTyp,
              RgH = HeizungsuhrTyp;
const std::vector<TReglerZustand> ReglerZustaende = {
    {"EinKreisHeizenPI",
     {{RgR, 1, 0},
      {RgR, 2, 0},
      {RgR, 3, 0},
      {RgR, 4, 5},
      {RgR, 72, 1},
      {RgR, 39, 1},
      {RgS, 2, 3},
      {RgM, 0, 2},
      {RgF, 1, 1},
      {RgA, 9, 2},
      {RgH, 0, 1},
      {RgH, 1, 1}}},
    {"EinKreisHeizenPwmFensterstatus", {{RgR, 1, 0}, {RgR, 2, 0}, {RgR, 3, 1}, {RgR, 4, 5}, {RgR, 72, 0}, {RgM, 0, 1}}},
    {"EinKreisHeizenZweipunkt", {{RgR, 1, 0}, {RgR, 2, 0}, {RgR, 3, 2}, {RgM, 0, 0}}},
    {"EinKreisKuehlenPI", {{RgR, 1, 0}, {RgR, 2, 1}, {RgR, 9, 0}, {RgR, 10, 3}}},
    {"EinKreisKuehlenZweipunkt", {{RgR, 1, 0}, {RgR, 2, 1}, {RgR, 9, 2}}},
    {"HeizenKuehlenGetrenntAutomatisch",
     {{RgR, 1, 0}, {RgR, 2, 2}, {RgR, 15, 0}, {RgR, 41, 0}, {RgR, 3, 1}, {RgR, 4, 5}, {RgR, 9, 0}, {RgR, 10, 3}}},
    {"HeizenKuehlenGetrenntZweipunktUeberObjekt",
     {{RgR, 1, 0}, {RgR, 2, 2}, {RgR, 15, 0}, {RgR, 41, 1}, {RgR, 3, 2}, {RgR, 9, 2}}},
    {"HeizenKuehlenGemeinsamPI",
     {{RgR, 1, 0}, {RgR, 2, 2}, {RgR, 15, 1}, {RgR, 16, 0}, {RgR, 4, 5}, {RgR, 10, 3}}},
    {"HeizenKuehlenGemeinsamZweipunktUeberObjekt",
     {{RgR, 1, 0}, {RgR, 2, 2}, {RgR, 15, 1}, {RgR, 41, 1}, {RgR, 16, 2}}},
    {"GrundZusatzHeizenPI", {{RgR, 1, 0}, {RgR, 2, 3}, {RgR, 18, 0}, {RgR, 19, 5}, {RgR, 24, 1}, {RgR, 25, 5}}},
    {"GrundZusatzHeizenZweipunkt", {{RgR, 1, 0}, {RgR, 2, 3}, {RgR, 18, 2}, {RgR, 24, 2}}},
    {"GrundZusatzKuehlenPI", {{RgR, 1, 0}, {RgR, 2, 4}, {RgR, 47, 1}, {RgR, 30, 3}, {RgR, 50, 0}, {RgR, 33, 3}}},
    {"GrundZusatzKuehlenZweipunkt", {{RgR, 1, 0}, {RgR, 2, 4}, {RgR, 47, 2}, {RgR, 50, 2}}},
    {"GrundZusatzHeizenKuehlenGetrenntPI",
     {{RgR, 1, 0},
      {RgR, 2, 5},
      {RgR, 15, 0},
      {RgR, 18, 0},
      {RgR, 19, 5},
      {RgR, 24, 0},
      {RgR, 25, 5},
      {RgR, 47, 0},
      {RgR, 30, 3},
      {RgR, 50, 0},
      {RgR, 33, 3}}},
    {"GrundZusatzHeizenKuehlenGetrenntZweipunktUeberObjekt",
     {{RgR, 1, 0}, {RgR, 2, 5}, {RgR, 15, 0}, {RgR, 41, 1}, {RgR, 18, 2}, {RgR, 24, 2}, {RgR, 47, 2}, {RgR, 50, 2}}},
    {"GrundZusatzHeizenKuehlenGemeinsamPI",
     {{RgR, 1, 0},
      {RgR, 2, 5},
      {RgR, 15, 1},
      {RgR, 53, 0},
      {RgR, 54, 0},
      {RgR, 19, 5},
      {RgR, 30, 3},
      {RgR, 25, 5},
      {RgR, 33, 3}}},
    {"GrundZusatzHeizenKuehlenGemeinsamZweipunktUeberObjekt",
     {{RgR, 1, 0}, {RgR, 2, 5}, {RgR, 15, 1}, {RgR, 41, 1}, {RgR, 53, 2}, {RgR, 54, 2}}},
    {"ZweiKreiseHeizenPI",
     {{RgR, 1, 1}, {RgR, 55, 0}, {RgR, 3, 0}, {RgR, 4, 5}, {RgR, 60, 0}, {RgR, 61, 5}, {RgS, 20, 1}, {RgS, 22, 2}}},
    {"ZweiKreiseHeizenZweipunkt", {{RgR, 1, 1}, {RgR, 55, 0}, {RgR, 3, 2}, {RgR, 60, 2}, {RgS, 20, 1}}},
    {"ZweiKreiseKuehlenPI",
     {{RgR, 1, 1}, {RgR, 55, 1}, {RgR, 9, 0}, {RgR, 10, 3}, {RgR, 66, 0}, {RgR, 67, 3}, {RgS, 20, 1}, {RgS, 22, 2}}},
    {"ZweiKreiseKuehlenZweipunkt", {{RgR, 1, 1}, {RgR, 55, 1}, {RgR, 9, 2}, {RgR, 66, 2}, {RgS, 20, 1}}},
};

class EinstellungenRegler : public TEinstellungenUmgebung {
 protected:
  // The record n of the object's chain (0 = its main record, the first of
  // its Datentyp; then along Next), or null.
  static const TDatenStruktur *Glied(const std::vector<TDatenStruktur> &saetze, int typ, int n) {
    const TDatenStruktur *ds = nullptr;
    for (const auto &s : saetze)
      if (s.Typ == typ) {
        ds = &s;
        break;
      }
    for (int i = 0; i < n && ds != nullptr; ++i) {
      const int next = ds->Next;
      ds = nullptr;
      if (next <= 0) break;
      for (const auto &s : saetze)
        if (s.Handle == next) ds = &s;
    }
    return ds;
  }
  static int Feld(const TDatenStruktur &ds, const TReglerFeld &f) {
    return f.Art == 'B' ? (Bool(ds, f.Nr) ? 1 : 0) : Param(ds, f.Nr);
  }

  bool Setze(const TReglerSchritt &s) { return TEinstellungenUmgebung::Setze(Objekt(s.Typ), s.Tag, s.Wert); }
  void Weg(const TReglerZustand &z) {
    for (const auto &s : z.Weg) ASSERT_TRUE(Setze(s)) << z.Name << ": " << s.Typ << "/" << s.Tag << "=" << s.Wert;
  }

  // The image of the records as they stand (compiled anew when they
  // changed since the last compile); the compile succeeds without a
  // message.
  void Aktuell(TGeraeteBild &bild) {
    const auto meldungen = Meldungen.size();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = KompiliereGeaendert(bild);
    ZeitK += std::chrono::steady_clock::now() - t0;
    ASSERT_TRUE(ok) << ::testing::PrintToString(Texte());
    ASSERT_TRUE(Boxen.Gezeigt.empty()) << Boxen.Gezeigt.front().Text;
    ASSERT_EQ(Meldungen.size(), meldungen) << ::testing::PrintToString(Texte());
  }

  // The bits the row controls hold the value's code.
  static void PruefeBits(const TReglerObjektArt &art, const TReglerZeile &zeile, int wert, const TGeraeteBild &vorher,
                         const TGeraeteBild &bild) {
    for (const auto &b : zeile.Bits) {
      const int maske = (1 << b.Breite) - 1;
      const std::uint32_t adresse = art.Block + static_cast<std::uint32_t>(b.Byte);
      const int alt = (vorher.UserByte(adresse) >> b.Shift) & maske;
      const int ist = (bild.UserByte(adresse) >> b.Shift) & maske;
      EXPECT_EQ(ist, b.Code(wert, alt) & maske) << "byte " << b.Byte << " bits " << b.Shift << "+" << b.Breite;
    }
  }

  // Whether the code of each of the row's bit fields for the value is the
  // same whatever the field held before.
  static bool OhneVorher(const TReglerZeile &zeile, int wert) {
    for (const auto &b : zeile.Bits) {
      const int maske = (1 << b.Breite) - 1;
      for (int alt = 1; alt <= maske; ++alt)
        if ((b.Code(wert, alt) & maske) != (b.Code(wert, 0) & maske)) return false;
    }
    return true;
  }

  // The rebuilt records give back the fields the row wrote.
  static void PruefeRueckweg(const TReglerObjektArt &art, int tag, const TReglerZeile &zeile,
                             const std::vector<TDatenStruktur> &saetze, const std::vector<TDatenStruktur> &wieder,
                             const std::vector<std::string> &notizen) {
    if (ReglerNichtImBild.count({art.Typ, tag})) return;
    for (const auto &f : zeile.Felder) {
      const TDatenStruktur *soll = Glied(saetze, art.Typ, f.Satz);
      const TDatenStruktur *ist = Glied(wieder, art.Typ, f.Satz);
      ASSERT_NE(soll, nullptr);
      ASSERT_NE(ist, nullptr) << "no rebuilt record " << f.Satz;
      EXPECT_EQ(Feld(*ist, f), Feld(*soll, f))
          << "record " << f.Satz << " " << f.Art << f.Nr << "; " << ::testing::PrintToString(notizen);
    }
  }

  // A row a state shows and that is still to sweep in its operating mode
  // and loop count.
  struct TReglerOffen {
    const TReglerObjektArt *Art;
    TEinstellZeile Zeile;
    const TReglerZeile *Erwartung;
  };
  static std::pair<int, int> Schluessel(const TReglerOffen &o) { return {o.Art->Typ, o.Zeile.Tag}; }
  // Whether two rows control different bits and write different fields.
  static bool Getrennt(const TReglerOffen &a, const TReglerOffen &b) {
    for (const auto &x : a.Erwartung->Bits)
      for (const auto &y : b.Erwartung->Bits)
        if (a.Art->Block + static_cast<std::uint32_t>(x.Byte) == b.Art->Block + static_cast<std::uint32_t>(y.Byte) &&
            ((((1 << x.Breite) - 1) << x.Shift) & (((1 << y.Breite) - 1) << y.Shift)) != 0)
          return false;
    for (const auto &x : a.Erwartung->Felder)
      for (const auto &y : b.Erwartung->Felder)
        if (a.Art->Typ == b.Art->Typ && x.Satz == y.Satz && x.Art == y.Art && x.Nr == y.Nr) return false;
    return true;
  }

  // Sweeps a batch of rows (see Stapel): after each round the compile
  // succeeds, each row's bits equal the layout's code for its value, and
  // the rebuilt records give each row's setting back unless the image
  // cannot carry it. A row that turns out to change more than its own
  // value goes to Allein, and the batch is left unswept.
  void Durchlaufe(const std::vector<TReglerOffen> &stapel) {
    // The image before the first round, where a row's code depends on
    // what its bits held before.
    TGeraeteBild vorher;
    bool ohneVorher = true;
    for (const auto &s : stapel)
      for (int wert : s.Zeile.Werte) ohneVorher = ohneVorher && OhneVorher(*s.Erwartung, wert);
    if (!ohneVorher) Aktuell(vorher);
    if (HasFatalFailure()) return;
    std::vector<TStapelZeile> zeilen;
    for (const auto &s : stapel) zeilen.push_back({Objekt(s.Art->Typ), s.Zeile.Tag, s.Zeile.Werte});
    std::vector<TDataBasis *> objekte;
    for (const auto &art : ReglerObjektArten) objekte.push_back(Objekt(art.Typ));
    int allein = -1;
    Stapel(
        zeilen, objekte,
        [&](const std::vector<int> &werte) {
          TGeraeteBild bild;
          Aktuell(bild);
          if (HasFatalFailure()) return;
          std::vector<TDatenStruktur> wieder;
          std::vector<std::string> notizen;
          const auto t0 = std::chrono::steady_clock::now();
          const bool ok = Rekonstruiere(bild, wieder, &notizen);
          ZeitR += std::chrono::steady_clock::now() - t0;
          ASSERT_TRUE(ok);
          const auto t1 = std::chrono::steady_clock::now();
          const auto saetze = Saetze();
          ZeitS += std::chrono::steady_clock::now() - t1;
          if (ohneVorher) vorher = bild;
          for (std::size_t j = 0; j < stapel.size(); ++j) {
            const TReglerOffen &s = stapel[j];
            SCOPED_TRACE(std::string(s.Art->Name) + " row " + std::to_string(s.Zeile.Tag) + " \"" + s.Zeile.Titel +
                         "\" value " + std::to_string(werte[j]));
            PruefeBits(*s.Art, *s.Erwartung, werte[j], vorher, bild);
            PruefeRueckweg(*s.Art, s.Zeile.Tag, *s.Erwartung, saetze, wieder, notizen);
            if (HasFatalFailure()) return;
            ++Einstellungen;
          }
          vorher = bild;
        },
        allein);
    if (allein >= 0) Allein.insert(Schluessel(stapel[static_cast<std::size_t>(allein)]));
  }

  std::set<std::pair<int, int>> Gefegt;      // (Datentyp, tag) swept through all its values
  std::set<std::array<int, 4>> ModusGefegt;  // (Datentyp, tag, operating mode, loops)
  std::set<std::pair<int, int>> Allein;      // (Datentyp, tag) swept on its own
  int Einstellungen = 0, Stapel_ = 0;
  std::chrono::steady_clock::duration ZeitK{}, ZeitR{}, ZeitS{};
};

// Every row of the five controller objects and of the heating clock, in each
// operating mode, loop count and kind of control that shows it: each combo
// entry and both bounds of each spin, set in the grid; the compile succeeds,
// the block bits equal the layout's code, and the rebuilt records give the
// setting back unless the image cannot carry it.
TEST_F(EinstellungenRegler, EverySettingInEveryModeReachesTheBlocksAndComesBack) {
  const auto start = std::chrono::steady_clock::now();
  Oeffnen();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  for (const auto &art : ReglerObjektArten) ASSERT_NE(Objekt(art.Typ), nullptr) << art.Name;

  // The rows on the way to a state bring others in or out: they are swept
  // on their own from the start (others that turn out to do so join them).
  for (const auto &zustand : ReglerZustaende)
    for (const auto &schritt : zustand.Weg) Allein.insert({schritt.Typ, schritt.Tag});
  for (const auto &zustand : ReglerZustaende) {
    SCOPED_TRACE(zustand.Name);
    std::set<std::pair<int, int>> ohneErwartung;
    bool imZustand = false;
    for (;;) {
      // The state again unless the batch before left it as it was (it
      // changed no more than its rows' own values, none of them on the
      // state's way), and the rows it shows that are still to sweep: each
      // row once per operating mode and loop count, the other states differ
      // only in rows of their own. A row that the state shows only because
      // of what a state before left behind is swept where its own state
      // shows it.
      if (!imZustand) Weg(zustand);
      if (HasFatalFailure()) return;
      auto *regler = dynamic_cast<MavuRtrFktK472::TReglerFunktion *>(Objekt(ReglerTyp));
      ASSERT_NE(regler, nullptr);
      const int modus = regler->GetValueOfReglerBetriebsart(), kreise = regler->GetValueOfRegelkreise();
      std::vector<TReglerOffen> offen;
      for (const auto &art : ReglerObjektArten)
        for (const auto &zeile : Zeilen(Objekt(art.Typ))) {
          const auto it = art.Tabelle->find(zeile.Tag);
          if (it == art.Tabelle->end()) {
            if (ohneErwartung.insert({art.Typ, zeile.Tag}).second)
              ADD_FAILURE() << art.Name << " row " << zeile.Tag << " \"" << zeile.Titel
                            << "\": a row without an expectation";
            continue;
          }
          if (!ModusGefegt.count({art.Typ, zeile.Tag, modus, kreise})) offen.push_back({&art, zeile, &it->second});
        }
      if (offen.empty()) break;
      // The batch: the first open row; with it, unless it is swept on its
      // own, each later open row that may share a batch and whose bits
      // and fields are apart from those of the batch.
      std::vector<TReglerOffen> stapel{offen.front()};
      if (!Allein.count(Schluessel(offen.front())))
        for (std::size_t i = 1; i < offen.size(); ++i)
          if (!Allein.count(Schluessel(offen[i])) &&
              std::all_of(stapel.begin(), stapel.end(), [&](const auto &s) { return Getrennt(s, offen[i]); }))
            stapel.push_back(offen[i]);
      const auto allein = Allein.size();
      Durchlaufe(stapel);
      if (HasFatalFailure()) return;
      imZustand = false;
      if (Allein.size() != allein) continue;
      imZustand = stapel.size() > 1 && std::none_of(stapel.begin(), stapel.end(), [&](const auto &s) {
        return std::any_of(zustand.Weg.begin(), zustand.Weg.end(),
                           [&](const TReglerSchritt &w) { return w.Typ == s.Art->Typ && w.Tag == s.Zeile.Tag; });
      });
      ++Stapel_;
      for (const auto &s : stapel) {
        ModusGefegt.insert({s.Art->Typ, s.Zeile.Tag, modus, kreise});
        Gefegt.insert(Schluessel(s));
      }
    }
  }
  // Every row of every table was met in some state.
  for (const auto &art : ReglerObjektArten)
    for (const auto &[tag, zeile] : *art.Tabelle)
      EXPECT_TRUE(Gefegt.count({art.Typ, tag})) << art.Name << " row " << tag << " was shown in no state";

  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ controller sweep ] " << Einstellungen << " settings in " << ReglerZustaende.size() << " states, "
            << Stapel_ << " batches (" << Allein.size() << " rows on their own), " << Kompilate << " compiles, " << ms
            << " ms; compile " << std::chrono::duration_cast<std::chrono::milliseconds>(ZeitK).count()
            << " rebuild " << std::chrono::duration_cast<std::chrono::milliseconds>(ZeitR).count() << " records "
            << std::chrono::duration_cast<std::chrono::milliseconds>(ZeitS).count() << "\n";
  RecordProperty("Einstellungen", Einstellungen);
}

// The switching times of the heating clock, written into its map as the
// switching-time editor leaves it (used slots from 1 on) and stored as the
// program stores them after the editor: hour, minute, days and mode of each
// of the 28 slots reach the heating-clock block and come back.
TEST_F(EinstellungenRegler, SwitchingTimesReachTheHeatingClockBlockAndComeBack) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  auto *uhr = dynamic_cast<MavuRtrFktK472::THeizungsuhr *>(Objekt(HeizungsuhrTyp));
  ASSERT_NE(uhr, nullptr);
  ASSERT_TRUE(TEinstellungenUmgebung::Setze(uhr, 0, 1));
  auto &map = *uhr->GetPointerMapSchaltDaten();
  for (int n = 1; n <= 28; ++n) {
    MavuRtrFktK472::tagSchaltDaten &t = map[n];
    t.snStunde = static_cast<std::int16_t>(n == 1 ? 0 : n == 2 ? 23 : n % 24);
    t.snMinute = static_cast<std::int16_t>(n == 1 ? 0 : n == 2 ? 59 : (n * 7) % 60);
    t.eWochentag = static_cast<std::int16_t>(1 + (n - 1) % 10);
    t.snWert = static_cast<std::int16_t>(1 + (n - 1) % 4);
  }
  TDatenStruktur *satz = Inst->GetDatenSatz(uhr);
  ASSERT_NE(satz, nullptr);
  uhr->Write(*satz);

  TGeraeteBild bild;
  ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Boxen.Gezeigt.empty());
  for (int n = 1; n <= 28; ++n) {
    SCOPED_TRACE(n);
    const auto &t = map[n];
    const std::uint32_t b = HeizungsuhrBlockAdresse + 1 + 3 * static_cast<std::uint32_t>(n - 1);
    EXPECT_EQ(bild.UserByte(b) & 0x1F, t.snStunde);
    EXPECT_EQ(bild.UserByte(b + 1) & 0x3F, t.snMinute);
    EXPECT_EQ(bild.UserByte(b + 2), (t.eWochentag << 4) | t.snWert);
  }
  std::vector<TDatenStruktur> wieder;
  ASSERT_TRUE(Rekonstruiere(bild, wieder));
  const auto saetze = Saetze();
  for (int s = 1; s <= 2; ++s) {
    const TDatenStruktur *soll = Glied(saetze, HeizungsuhrTyp, s);
    const TDatenStruktur *ist = Glied(wieder, HeizungsuhrTyp, s);
    ASSERT_NE(soll, nullptr);
    ASSERT_NE(ist, nullptr);
    for (int p = 1; p <= 14; ++p) EXPECT_EQ(Param(*ist, p), Param(*soll, p)) << "record " << s << " Param" << p;
  }
}

}  // namespace
}  // namespace K47Test
