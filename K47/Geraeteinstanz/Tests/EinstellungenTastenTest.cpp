// Every setting of the push-button family, made in the grids as a user makes
// it, reaches the compiled device image where the device expects it, and
// comes back from the reconstruction of that image: the actuation (which
// pairs are buttons or rockers), the disable behaviour, the rocker status
// LEDs and every function a button or a rocker can carry, on the first and
// the last positions of a fourteen-button device.
#include <TsTaste.h>
#include <TsWippe.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>

#include "EinstellungenUmgebung.h"

namespace K47Test {
namespace {

using TTastenBytes = std::vector<std::uint8_t>;

// The record field a row writes: Param n as n, Bool n as 100 + n.
constexpr int TastenBool(int n) { return 100 + n; }

// One row of a function object: its tag, the record field it writes, and
// what the device image holds for it next to what the device's parameter
// layout says it must hold for value w (the record gives the other values
// a field is packed with).
struct TTastenFeld {
  int Tag;
  int Feld;
  std::function<std::pair<int, int>(const TTastenBytes& s, int w, const TDatenStruktur& ds)> Pruefe;
};

// One function kind: its index in the container's list, record type,
// function code in byte 0 of every slot it writes, and its rows.
struct TTastenArt {
  const char* Name;
  int Index;
  int Datentyp;
  int Code;
  std::vector<TTastenFeld> Felder;
};

int TastenBits(const TTastenBytes& s, int byte, int bit, int breite) {
  return (s.at(static_cast<std::size_t>(byte)) >> bit) & ((1 << breite) - 1);
}
int TastenWort(const TTastenBytes& s, int byte) { return s.at(byte) << 8 | s.at(byte + 1); }
int TastenListe(std::initializer_list<int> codes, int w) { return *(codes.begin() + w); }

// A field of a rocker: the left slot's value and the right slot's value
// side by side.
int TastenPaar(int links, int rechts) { return links << 16 | rechts; }
std::pair<int, int> TastenBeide(const TTastenBytes& s, int byte, int bit, int breite, int erwartet) {
  return {TastenPaar(TastenBits(s, byte, bit, breite), TastenBits(s, byte + 6, bit, breite)),
          TastenPaar(erwartet, erwartet)};
}
std::pair<int, int> TastenLinks(const TTastenBytes& s, int byte, int bit, int breite, int erwartet) {
  return {TastenBits(s, byte, bit, breite), erwartet};
}

// The status-LED row of every button function: its mode unchanged in bits
// 0-2 of byte 1.
TTastenFeld TastenLed(int feld) {
  return {6, feld, [](const TTastenBytes& s, int w, const TDatenStruktur&) { return TastenLinks(s, 1, 0, 3, w); }};
}

// The 2-byte float of a brightness in the device: about 50 lux steps.
int TastenHelligkeit(int lux) {
  const int b = lux / 50;
  return b == 0 ? 0x3800 : 0x3801 + 39 * b + (b > 13 ? 1 : 0);
}

// The ten button functions, by the device's parameter layout.
const std::vector<TTastenArt>& TastenFunktionen() {
  using S = const TTastenBytes&;
  using D = const TDatenStruktur&;
  static const std::vector<TTastenArt> arten = {
      {"Keine Funktion", 0, 6907, 0, {TastenLed(3)}},
      {"Schalten", 1, 6908, 1,
       {TastenLed(5),
        {7, 3, [](S s, int w, D) { return TastenLinks(s, 1, 6, 2, w); }},
        {8, 4, [](S s, int w, D) { return TastenLinks(s, 1, 4, 2, w); }}}},
      {"Dimmen", 2, 6909, 2,
       {TastenLed(6),
        {7, 5, [](S s, int w, D) { return TastenLinks(s, 1, 4, 2, TastenListe({3, 1, 2}, w)); }},
        {9, 7, [](S s, int w, D) { return TastenLinks(s, 2, 4, 4, 15 - w); }},
        {8, 8, [](S s, int w, D) { return TastenLinks(s, 2, 0, 4, 7 - w); }},
        {10, 4, [](S s, int w, D) { return TastenLinks(s, 1, 6, 1, w); }},
        {11, 9, [](S s, int w, D) { return TastenLinks(s, 3, 4, 3, w); }},
        {12, 10, [](S s, int w, D) { return TastenLinks(s, 4, 0, 8, w & 0xFF); }},
        {13, 3, [](S s, int w, D) { return TastenLinks(s, 3, 3, 1, w); }},
        {14, 11, [](S s, int w, D) { return TastenLinks(s, 3, 0, 3, w + 1); }}}},
      {"Jalousie", 3, 6910, 3,
       {TastenLed(5),
        {7, 3, [](S s, int w, D) { return TastenLinks(s, 1, 6, 2, w == 0 ? 1 : 0); }},
        {8, 8, [](S s, int w, D) { return TastenLinks(s, 2, 0, 4, TastenListe({0, 1, 4}, w)); }},
        {9, 9, [](S s, int w, D) { return TastenLinks(s, 4, 0, 8, w & 0xFF); }},
        {10, 4, [](S s, int w, D) { return TastenLinks(s, 1, 4, 2, w == 0 ? 1 : 0); }},
        {11, 6, [](S s, int w, D) { return TastenLinks(s, 2, 4, 4, TastenListe({0, 1, 4}, w)); }},
        {12, 7, [](S s, int w, D) { return TastenLinks(s, 5, 0, 8, w & 0xFF); }}}},
      {"Lichtszenennebenstelle", 4, 6911, 4,
       {TastenLed(4),
        // Function and store function share one 3-bit code.
        {7, 3, [](S s, int w, D ds) { return TastenLinks(s, 1, 4, 3, 2 * w + (ds.Bool3 ? 1 : 0)); }},
        {8, 5, [](S s, int w, D) { return TastenLinks(s, 3, 0, 8, w - 1); }},
        {9, 6, [](S s, int w, D) { return TastenLinks(s, 3, 0, 8, w - 1); }},
        {10, TastenBool(3), [](S s, int w, D ds) { return TastenLinks(s, 1, 4, 3, 2 * ds.Param3 + w); }}}},
      {"Wertgeber", 5, 6912, 5,
       {TastenLed(5),
        {7, 8, [](S s, int w, D) { return TastenLinks(s, 3, 0, 8, w); }},
        // The button function is always code 4 beside the adjustment.
        {8, 3, [](S s, int w, D) { return TastenLinks(s, 1, 4, 4, w << 3 | 4); }},
        {9, 6, [](S s, int w, D) { return TastenLinks(s, 2, 4, 4, TastenListe({4, 6, 7, 8}, w)); }},
        {10, 7, [](S s, int w, D) { return TastenLinks(s, 2, 0, 4, w); }}}},
      {"Analogwertgeber", 6, 6913, 6,
       {TastenLed(5),
        // The function's code, and the value step it implies in byte 2.
        {7, 4,
         [](S s, int w, D ds) {
           return std::pair{TastenBits(s, 1, 4, 3) << 4 | TastenBits(s, 2, 0, 4),
                            TastenListe({3, 2, 5}, w) << 4 | (w < 2 ? 1 : (ds.Param11 & 0xFF))};
         }},
        {10, 10, [](S s, int w, D) { return std::pair{TastenWort(s, 3), 0x0800 + 50 * w}; }},
        {12, 8, [](S s, int w, D) { return std::pair{TastenWort(s, 3), TastenHelligkeit(w)}; }},
        {14, 12, [](S s, int w, D) { return std::pair{TastenWort(s, 3), w & 0xFFFF}; }},
        {8, 3, [](S s, int w, D) { return TastenLinks(s, 1, 7, 1, w); }},
        {9, 6, [](S s, int w, D) { return TastenLinks(s, 2, 4, 4, TastenListe({4, 6, 7, 8}, w)); }},
        {15, 11, [](S s, int w, D) { return TastenLinks(s, 2, 0, 4, w); }}}},
      {"Raumtemperaturregler-Bedienung", 7, 6914, 8,
       {TastenLed(3), {7, 4, [](S s, int w, D) { return TastenLinks(s, 1, 4, 4, TastenListe({2, 3, 4, 5, 0}, w)); }}}},
      {"Heizungsuhr-Bedienung", 8, 6929, 9,
       {TastenLed(3), {7, 4, [](S s, int w, D) { return TastenLinks(s, 1, 6, 2, TastenListe({0, 0, 1, 2}, w)); }}}},
      {"Steuerfunktion-Bedienung", 9, 6930, 10,
       {TastenLed(3),
        {7, 5, [](S s, int w, D) { return TastenLinks(s, 1, 4, 2, w); }},
        {8, 4, [](S s, int w, D) { return TastenLinks(s, 1, 6, 2, TastenListe({0, 0, 1, 2}, w)); }}}},
  };
  return arten;
}

// The six rocker functions: the left button's slot in bytes 0-5, the right
// button's in bytes 6-11.
const std::vector<TTastenArt>& WippenFunktionen() {
  using S = const TTastenBytes&;
  using D = const TDatenStruktur&;
  static const std::vector<TTastenArt> arten = {
      {"Keine Funktion", 0, 6916, 0, {}},
      {"Schalten", 1, 6917, 1,
       {// Press codes of the two sides; the release code stays 0.
        {6, 3,
         [](S s, int w, D) {
           static const int links[] = {0, 3, 1, 2}, rechts[] = {0, 1, 3, 2};
           return std::pair{TastenPaar(TastenBits(s, 1, 4, 4), TastenBits(s, 7, 4, 4)),
                            TastenPaar(links[w] << 2, rechts[w] << 2)};
         }},
        {7, TastenBool(3), [](S s, int w, D) { return TastenBeide(s, 3, 7, 1, w); }}}},
      {"Dimmen", 2, 6918, 2,
       {{6, 5,
         [](S s, int w, D) {
           static const int links[] = {1, 3, 2}, rechts[] = {3, 1, 2};
           return std::pair{TastenPaar(TastenBits(s, 1, 4, 2), TastenBits(s, 7, 4, 2)), TastenPaar(links[w], rechts[w])};
         }},
        {7, TastenBool(3), [](S s, int w, D) { return TastenBeide(s, 3, 7, 1, w); }},
        {9, 6, [](S s, int w, D) { return TastenBeide(s, 2, 4, 4, 15 - w); }},
        {10, 7, [](S s, int w, D) { return TastenBeide(s, 2, 0, 4, 7 - w); }},
        {8, 4, [](S s, int w, D) { return TastenBeide(s, 1, 6, 1, w); }},
        {11, 8, [](S s, int w, D) { return TastenBeide(s, 3, 4, 3, w); }},
        {12, 9, [](S s, int w, D) { return TastenBeide(s, 4, 0, 8, w & 0xFF); }},
        {13, 3, [](S s, int w, D) { return TastenBeide(s, 3, 3, 1, w); }},
        {14, 10, [](S s, int w, D) { return TastenBeide(s, 3, 0, 3, w + 1); }}}},
      {"Jalousie", 3, 6919, 3,
       {{6, 3, [](S s, int w, D) { return TastenBeide(s, 1, 6, 2, w == 0 ? 1 : 0); }},
        {8, 4, [](S s, int w, D) { return TastenBeide(s, 2, 0, 4, TastenListe({0, 1, 4}, w)); }},
        {9, 5, [](S s, int w, D) { return TastenBeide(s, 4, 0, 8, w & 0xFF); }},
        // Left up and right down (codes 0 and 1), or the other way round.
        {10, 6,
         [](S s, int w, D) {
           return std::pair{TastenPaar(TastenBits(s, 1, 4, 2), TastenBits(s, 7, 4, 2)),
                            w == 0 ? TastenPaar(0, 1) : TastenPaar(1, 0)};
         }},
        {11, 7, [](S s, int w, D) { return TastenBeide(s, 2, 4, 4, TastenListe({0, 1, 4}, w)); }},
        {12, 8, [](S s, int w, D) { return TastenBeide(s, 5, 0, 8, w & 0xFF); }}}},
      {"Raumtemperaturregler-Bedienung", 4, 6920, 8,
       {{6, 3,
         [](S s, int, D) {
           return std::pair{TastenPaar(TastenBits(s, 1, 4, 4) << 8 | s[3], TastenBits(s, 7, 4, 4) << 8 | s[9]),
                            TastenPaar(0xF02, 0xF02)};
         }}}},
      {"Universalwertgeber", 5, 6931, 7,
       {{6, 3, [](S s, int w, D) { return TastenLinks(s, 1, 6, 2, w << 1); }},
        // The right slot: the reaction inverted in bit 7, 1 in bit 6.
        {7, 4, [](S s, int w, D) { return std::pair{TastenBits(s, 7, 6, 2), (1 - w) << 1 | 1}; }},
        {8, 5, [](S s, int w, D) { return TastenLinks(s, 2, 0, 4, w); }},
        {9, 6, [](S s, int w, D) { return TastenLinks(s, 2, 4, 4, TastenListe({4, 6, 7, 8, 9}, w)); }},
        {10, 7, [](S s, int w, D) { return TastenLinks(s, 4, 0, 8, w); }},
        {11, 8, [](S s, int w, D) { return TastenLinks(s, 10, 0, 8, w); }},
        {12, 9, [](S s, int w, D) { return TastenLinks(s, 3, 0, 8, w); }},
        {13, 10, [](S s, int w, D) { return TastenLinks(s, 8, 0, 8, w); }},
        {14, 11, [](S s, int w, D) { return TastenLinks(s, 9, 0, 8, w); }}}},
  };
  return arten;
}

// The rocker status: the LED codes of the left and the right button.
const TTastenArt& WippenStatus() {
  static const TTastenArt art = {
      "Status Wippe", -1, 6921, -1,
      {{0, 3, [](const TTastenBytes& s, int w, const TDatenStruktur&) {
          static const int links[] = {2, 2, 0, 3, 3, 0, 1, 0}, rechts[] = {2, 0, 2, 3, 0, 3, 1, 0};
          return std::pair{TastenPaar(TastenBits(s, 1, 0, 3), TastenBits(s, 7, 0, 3)),
                           TastenPaar(links[w], rechts[w])};
        }}}};
  return art;
}

// The disable behaviour: bytes 9 and 10 of the device-wide parameters
// (0x338, 0x339), here bytes 0 and 1.
const TTastenArt& TastenSperren() {
  using S = const TTastenBytes&;
  using D = const TDatenStruktur&;
  static const TTastenArt art = {
      "Sperrverhalten", -1, 6903, -1,
      {{1, 3,
        [](S s, int w, D ds) {
          int maske = 0;
          if (w == 0) {
            // Rocker 1 cannot be locked alone; rocker k is bit k - 1.
            maske = 1;
            const bool gesperrt[] = {ds.Bool4, ds.Bool5, ds.Bool6, ds.Bool7, ds.Bool8, ds.Bool9};
            for (int k = 0; k < 6; ++k)
              if (!gesperrt[k]) maske |= 2 << k;
          } else if (w == 3) {
            maske = 2 << (ds.Param4 & 0xFF);
          }
          return std::pair{TastenBits(s, 0, 0, 4) << 8 | s[1], TastenListe({2, 3, 0, 1}, w) << 8 | maske};
        }},
       {0, TastenBool(3), [](S s, int w, D) { return TastenLinks(s, 0, 7, 1, w == 0 ? 1 : 0); }},
       {2, TastenBool(4), [](S s, int w, D) { return TastenLinks(s, 1, 1, 1, w ? 0 : 1); }},
       {3, TastenBool(5), [](S s, int w, D) { return TastenLinks(s, 1, 2, 1, w ? 0 : 1); }},
       {4, TastenBool(6), [](S s, int w, D) { return TastenLinks(s, 1, 3, 1, w ? 0 : 1); }},
       {5, TastenBool(7), [](S s, int w, D) { return TastenLinks(s, 1, 4, 1, w ? 0 : 1); }},
       {6, TastenBool(8), [](S s, int w, D) { return TastenLinks(s, 1, 5, 1, w ? 0 : 1); }},
       {7, TastenBool(9), [](S s, int w, D) { return TastenLinks(s, 1, 6, 1, w ? 0 : 1); }},
       {8, 4, [](S s, int w, D) { return std::pair{int{s[1]}, 2 << w}; }}}};
  return art;
}

// Settings the device image cannot carry back, each with why. What a
// hidden row keeps (the darker step of a button that only dims brighter,
// the short/long times of move-step blinds) has no bytes of its own to come
// back from either; the sweep sets rows only where they are shown.
struct TTastenNichtGetragen {
  int Datentyp;
  int Tag;
  std::vector<int> Werte;
  int Funktion;  // only with a rocker function of this record type
  const char* Grund;
};
const std::vector<TTastenNichtGetragen>& TastenNichtGetragen() {
  static const std::vector<TTastenNichtGetragen> liste = {
      {6921, 0, {2, 5, 7}, 6916,
       "the left button of a rocker without a function whose left LED is off has no function code, LED code or "
       "object: the rebuild takes the whole pair for unused"},
  };
  return liste;
}
const char* TastenGrund(int typ, int tag, int wert, int funktion) {
  for (const auto& n : TastenNichtGetragen())
    if (n.Datentyp == typ && n.Tag == tag && n.Funktion == funktion &&
        std::find(n.Werte.begin(), n.Werte.end(), wert) != n.Werte.end())
      return n.Grund;
  return nullptr;
}

class EinstellungenTasten : public TEinstellungenUmgebung {
 protected:
  static constexpr std::uint32_t kFunktionen = 0x33C;  // 14 slots of 6 bytes
  static constexpr std::uint32_t kSperren = 0x338;     // disable behaviour, rocker mask

  TDataBasis* System() { return Objekt(114); }
  static int TastenSatzFeld(const TDatenStruktur& ds, int feld) {
    return feld > 100 ? (Bool(ds, feld - 100) ? 1 : 0) : Param(ds, feld);
  }
  MavuTsFktK472::TTsTaste* Taste(int k) {
    for (TDataBasis* o : Inst->VomTyp(6905))
      if (auto* t = dynamic_cast<MavuTsFktK472::TTsTaste*>(o); t && t->GetTastenNummer() == k) return t;
    return nullptr;
  }
  MavuTsFktK472::TTsWippe* Wippe(int n) {
    for (TDataBasis* o : Inst->VomTyp(6915))
      if (auto* w = dynamic_cast<MavuTsFktK472::TTsWippe*>(o); w && w->GetWippenNummer() == n) return w;
    return nullptr;
  }
  TDataBasis* Status(int n) {
    MavuTsFktK472::TTsWippe* w = Wippe(n);
    for (TDataBasis* o : Inst->VomTyp(6921))
      if (w && o->GetParent() == w->Handle) return o;
    return nullptr;
  }

  // Switches every family on (the functions that act on the controller,
  // heating clock, scenes and control functions need them) and the
  // controller's presence detection to the presence button.
  void AlleFamilien() {
    for (int tag : {0, 1, 2, 3, 4}) ASSERT_TRUE(Setze(System(), tag, 1)) << tag;
    ASSERT_NE(Objekt(6932), nullptr);
    ASSERT_TRUE(Setze(Objekt(6932), 0, 1));
    ASSERT_NE(Objekt(6924), nullptr);
    ASSERT_TRUE(Setze(Objekt(6924), 1, 1));
  }

  static TTastenBytes Bytes(const TGeraeteBild& bild, std::uint32_t von, std::size_t laenge) {
    return TTastenBytes(bild.User.begin() + von, bild.User.begin() + von + laenge);
  }
  static const TDatenStruktur* MitHandle(const std::vector<TDatenStruktur>& saetze, int handle) {
    for (const auto& ds : saetze)
      if (ds.Handle == handle) return &ds;
    return nullptr;
  }
  static const TDatenStruktur* Erster(const std::vector<TDatenStruktur>& saetze, int typ,
                                      const std::function<bool(const TDatenStruktur&)>& passt) {
    for (const auto& ds : saetze)
      if (ds.Typ == typ && passt(ds)) return &ds;
    return nullptr;
  }
  // The rebuilt function record of button k or rocker n.
  static const TDatenStruktur* TasteWieder(const std::vector<TDatenStruktur>& s, int k) {
    const TDatenStruktur* t = Erster(s, 6905, [k](const TDatenStruktur& ds) { return ds.Param5 == k; });
    return t ? MitHandle(s, t->Param3) : nullptr;
  }
  static const TDatenStruktur* WippeWieder(const std::vector<TDatenStruktur>& s, int n) {
    const TDatenStruktur* w = Erster(s, 6915, [n](const TDatenStruktur& ds) { return ds.Param5 == n; });
    return w ? MitHandle(s, w->Param3) : nullptr;
  }
  static const TDatenStruktur* StatusWieder(const std::vector<TDatenStruktur>& s, int n) {
    const TDatenStruktur* w = Erster(s, 6915, [n](const TDatenStruktur& ds) { return ds.Param5 == n; });
    return w ? Erster(s, 6921, [w](const TDatenStruktur& ds) { return ds.Parent == w->Handle; }) : nullptr;
  }

  // Where one object's settings land and come back.
  struct TZiel {
    std::string Wo;
    std::function<TDataBasis*()> Objekt;     // shows the rows (the container for a function)
    std::function<int()> SatzHandle;         // the record the rows write
    std::uint32_t Von;                       // the bytes the rows control
    std::size_t Laenge;
    std::function<const TDatenStruktur*(const std::vector<TDatenStruktur>&)> Wieder;
    // The communication objects hang under the record's parent (the
    // button or rocker of a function), else under the record itself.
    bool ObjekteAmBehaelter = false;
    int Funktion = -1;  // the rocker function beside a rocker's status
  };

  // The communication objects under a record: number, display order base
  // and object set of each.
  static std::multiset<std::array<int, 3>> Objekte(const std::vector<TDatenStruktur>& saetze, int parent) {
    std::multiset<std::array<int, 3>> o;
    for (const auto& ds : saetze)
      if (ds.Typ == 806 && ds.Parent == parent) o.insert({ds.Param4, ds.Param16, ds.Param17});
    return o;
  }

  // Sets every row the object shows, every value once (rows that other
  // rows bring are taken as they come), compiles after each and compares
  // the bytes with the table, the other function slots with those of the
  // compile before, and the rebuilt record's field with the one written.
  void Durchlaufe(const TZiel& ziel, const TTastenArt& art, bool container) {
    SCOPED_TRACE(ziel.Wo + " " + art.Name);
    TGeraeteBild vorher;
    ASSERT_TRUE(KompiliereGeaendert(vorher)) << ::testing::PrintToString(Texte());
    std::set<std::pair<int, int>> erledigt;
    for (;;) {
      int tag = -1, wert = 0;
      bool text = false;
      // The last rows first: the rows that bring others come before them.
      const std::vector<TEinstellZeile> zeilen = Zeilen(ziel.Objekt());
      for (auto z = zeilen.rbegin(); z != zeilen.rend(); ++z) {
        if (container && z->Tag <= 1) continue;
        for (int w : z->Werte)
          if (!erledigt.count({z->Tag, w})) {
            tag = z->Tag, wert = w;
            break;
          }
        if (tag >= 0) break;
      }
      // The two-byte value of the analogue value transmitter is a text row.
      if (tag < 0 && art.Datentyp == 6913 && Gitter.FindRow(14) >= 0)
        for (int w : {0, 65535})
          if (!erledigt.count({14, w})) {
            tag = 14, wert = w, text = true;
            break;
          }
      if (tag < 0) break;
      erledigt.insert({tag, wert});
      SCOPED_TRACE("row " + std::to_string(tag) + " = " + std::to_string(wert));
      ++Einstellungen;
      const auto feld = std::find_if(art.Felder.begin(), art.Felder.end(), [tag](const auto& f) { return f.Tag == tag; });
      ASSERT_NE(feld, art.Felder.end()) << "a row without an entry in the table";
      ASSERT_TRUE(text ? SetzeText(ziel.Objekt(), tag, std::to_string(wert)) : Setze(ziel.Objekt(), tag, wert));
      Boxen.Gezeigt.clear();
      TGeraeteBild bild;
      ASSERT_TRUE(KompiliereGeaendert(bild)) << ::testing::PrintToString(Texte());
      EXPECT_TRUE(Boxen.Gezeigt.empty());
      const std::vector<TDatenStruktur> saetze = Saetze();
      const TDatenStruktur* satz = MitHandle(saetze, ziel.SatzHandle());
      ASSERT_NE(satz, nullptr);
      ASSERT_EQ(satz->Typ, art.Datentyp);
      EXPECT_EQ(TastenSatzFeld(*satz, feld->Feld), wert) << "the row writes its field";
      const TTastenBytes s = Bytes(bild, ziel.Von, ziel.Laenge);
      const auto [imBild, erwartet] = feld->Pruefe(s, wert, *satz);
      EXPECT_EQ(imBild, erwartet) << "image bytes " << ::testing::PrintToString(s);
      if (art.Code >= 0) {
        for (std::size_t slot = 0; slot < ziel.Laenge; slot += 6) {
          EXPECT_EQ(s[slot], art.Code) << "function code of slot " << slot / 6;
          EXPECT_EQ(TastenBits(s, static_cast<int>(slot) + 1, 3, 1), ziel.Laenge == 12 ? 1 : 0) << "rocker mark";
        }
      }
      // The setting lands in its own slots only.
      for (std::uint32_t a = kFunktionen; a < kFunktionen + 84; ++a) {
        if (a < ziel.Von || a >= ziel.Von + ziel.Laenge) {
          EXPECT_EQ(bild.UserByte(a), vorher.UserByte(a)) << "byte " << a << " of another slot";
        }
      }
      vorher = bild;
      // And back.
      std::vector<TDatenStruktur> wieder;
      ASSERT_TRUE(Rekonstruiere(bild, wieder));
      if (TastenGrund(art.Datentyp, tag, wert, ziel.Funktion)) {
        ++NichtGetragen;
        continue;
      }
      const TDatenStruktur* zurueck = ziel.Wieder(wieder);
      ASSERT_NE(zurueck, nullptr) << "no rebuilt record";
      EXPECT_EQ(zurueck->Typ, art.Datentyp);
      EXPECT_EQ(TastenSatzFeld(*zurueck, feld->Feld), wert) << "rebuilt field " << feld->Feld;
      // The communication objects the setting leaves come back with it.
      const int traeger = ziel.ObjekteAmBehaelter ? satz->Parent : satz->Handle;
      const int traegerWieder = ziel.ObjekteAmBehaelter ? zurueck->Parent : zurueck->Handle;
      EXPECT_EQ(Objekte(wieder, traegerWieder), Objekte(saetze, traeger)) << "communication objects";
    }
  }

  // Chooses the function kind on the container and sweeps its rows.
  void Funktion(MavuTsFktK472::TFunktionsContainer* c, const TZiel& ziel, const TTastenArt& art) {
    ASSERT_NE(c, nullptr) << ziel.Wo;
    ASSERT_TRUE(Setze(c, 1, art.Index)) << ziel.Wo << " offers no " << art.Name;
    ASSERT_EQ(c->GetFunctionType(), art.Datentyp) << ziel.Wo;
    // The kind itself comes back.
    TGeraeteBild bild;
    ASSERT_TRUE(KompiliereGeaendert(bild)) << ::testing::PrintToString(Texte());
    std::vector<TDatenStruktur> wieder;
    ASSERT_TRUE(Rekonstruiere(bild, wieder));
    const TDatenStruktur* zurueck = ziel.Wieder(wieder);
    ASSERT_NE(zurueck, nullptr) << ziel.Wo << " " << art.Name;
    EXPECT_EQ(zurueck->Typ, art.Datentyp) << ziel.Wo << " " << art.Name;
    Durchlaufe(ziel, art, true);
  }

  TZiel TastenZiel(int k) {
    return {"Taste " + std::to_string(k),
            [this, k] { return Taste(k); },
            [this, k] { return Taste(k)->GetFunctionHandle(); },
            kFunktionen + 6 * static_cast<std::uint32_t>(k - 1),
            6,
            [k](const std::vector<TDatenStruktur>& s) { return TasteWieder(s, k); },
            true};
  }
  TZiel WippenZiel(int n) {
    return {"Wippe " + std::to_string(n),
            [this, n] { return Wippe(n); },
            [this, n] { return Wippe(n)->GetFunctionHandle(); },
            kFunktionen + 12 * static_cast<std::uint32_t>(n - 1),
            12,
            [n](const std::vector<TDatenStruktur>& s) { return WippeWieder(s, n); },
            true};
  }

  int Einstellungen = 0;
  int NichtGetragen = 0;
};

// The actuation decides per pair 2 to 7 whether its two slots hold two
// buttons, one rocker (bit 3 of byte 1 set in both) or nothing; the
// rebuilt actuation record gives each choice back.
TEST_F(EinstellungenTasten, TheActuationMakesEachPairButtonsARockerOrNothing) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TDataBasis* betaetigung = Objekt(6904);
  ASSERT_NE(betaetigung, nullptr);
  const std::vector<TEinstellZeile> zeilen = Zeilen(betaetigung);
  ASSERT_EQ(zeilen.size(), 6u);
  for (const TEinstellZeile& z : zeilen) {
    for (int wert : z.Werte) {
      SCOPED_TRACE("pair " + std::to_string(z.Tag + 2) + " = " + std::to_string(wert));
      ASSERT_TRUE(Setze(betaetigung, z.Tag, wert));
      TGeraeteBild bild;
      ASSERT_TRUE(KompiliereGeaendert(bild)) << ::testing::PrintToString(Texte());
      const std::uint32_t paar = kFunktionen + 12 * static_cast<std::uint32_t>(z.Tag + 1);
      const TTastenBytes s = Bytes(bild, paar, 12);
      const bool leer = std::all_of(s.begin(), s.end(), [](std::uint8_t b) { return b == 0; });
      const int imBild = leer ? 0 : (TastenBits(s, 1, 3, 1) && TastenBits(s, 7, 3, 1) ? 2 : 1);
      EXPECT_EQ(imBild, wert) << ::testing::PrintToString(s);
      if (!leer) {
        EXPECT_EQ(TastenBits(s, 1, 3, 1), TastenBits(s, 7, 3, 1));
        // A new button or rocker switches.
        EXPECT_EQ(TastenPaar(s[0], s[6]), TastenPaar(1, 1));
      }
      std::vector<TDatenStruktur> wieder;
      ASSERT_TRUE(Rekonstruiere(bild, wieder));
      const auto betaetigungWieder = VomTyp(wieder, 6904);
      ASSERT_EQ(betaetigungWieder.size(), 1u);
      EXPECT_EQ(Param(betaetigungWieder[0], 3 + z.Tag), wert);
      const auto buttons = VomTyp(wieder, 6905).size(), rockers = VomTyp(wieder, 6915).size();
      EXPECT_EQ(buttons, VomTyp(Saetze(), 6905).size());
      EXPECT_EQ(rockers, VomTyp(Saetze(), 6915).size());
    }
  }
}

// Every row of the disable behaviour in each behaviour that shows it.
TEST_F(EinstellungenTasten, EveryDisableBehaviourSettingReachesTheDeviceAndComesBack) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TDataBasis* sperren = Objekt(6903);
  ASSERT_NE(sperren, nullptr);
  const int handle = sperren->Handle;
  const TZiel ziel{"Sperren",
                   [this] { return Objekt(6903); },
                   [handle] { return handle; },
                   kSperren,
                   2,
                   [](const std::vector<TDatenStruktur>& s) {
                     return Erster(s, 6903, [](const TDatenStruktur&) { return true; });
                   }};
  // Each behaviour in turn, so that the rows it brings are swept in it.
  for (int verhalten : {0, 3, 1, 2}) {
    ASSERT_TRUE(Setze(sperren, 1, verhalten));
    Durchlaufe(ziel, TastenSperren(), false);
  }
}

// Every button function on the first or the last button, every row in
// each state that shows it; every rocker function on the first or the last
// rocker and the rocker status on both.
TEST_F(EinstellungenTasten, EveryButtonAndRockerSettingReachesItsSlotAndComesBack) {
  const auto start = std::chrono::steady_clock::now();
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  AlleFamilien();
  TDataBasis* betaetigung = Objekt(6904);
  ASSERT_NE(betaetigung, nullptr);
  // The kinds take turns on the first and the last button, so that each
  // position sees half of them.
  for (std::size_t i = 0; i < TastenFunktionen().size(); ++i) {
    const int k = i % 2 ? 14 : 3;
    Funktion(Taste(k), TastenZiel(k), TastenFunktionen()[i]);
  }
  // Rockers on the first and the last pair.
  ASSERT_TRUE(Setze(betaetigung, 0, 2));
  ASSERT_TRUE(Setze(betaetigung, 5, 2));
  for (std::size_t i = 0; i < WippenFunktionen().size(); ++i) {
    const int n = i % 2 ? 7 : 2;
    ASSERT_NE(Wippe(n), nullptr);
    Funktion(Wippe(n), WippenZiel(n), WippenFunktionen()[i]);
  }
  for (int n : {2, 7}) {
    // The status LEDs, with switching on the first rocker and without a
    // function on the last.
    ASSERT_TRUE(Setze(Wippe(n), 1, n == 2 ? 1 : 0));
    const TZiel status{"Status Wippe " + std::to_string(n),
                       [this, n] { return Status(n); },
                       [this, n] { return Status(n)->Handle; },
                       kFunktionen + 12 * static_cast<std::uint32_t>(n - 1),
                       12,
                       [n](const std::vector<TDatenStruktur>& s) { return StatusWieder(s, n); },
                       false,
                       Wippe(n)->GetFunctionType()};
    Durchlaufe(status, WippenStatus(), false);
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ sweep    ] " << Einstellungen << " settings (" << NichtGetragen << " not carried by the image), "
            << Kompilate << " compiles, " << ms << " ms\n";
}

}  // namespace
}  // namespace K47Test
