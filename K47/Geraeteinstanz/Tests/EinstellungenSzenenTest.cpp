// Every setting of the light scenes and of the two control functions, made
// in their grids as a user makes it, reaches the compiled device image as
// the device's parameter layout says, and comes back from the
// reconstruction of that image, or is listed as one the image does not
// carry.
#include "EinstellungenUmgebung.h"

#include <DlgSteuerFunktion.h>
#include <SteuerFunktion.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace K47Test {
namespace {

constexpr int SzenenTypSystem = 114, SzenenTypFunktion = 6927, SzenenTypSzene = 6928, SzenenTypSteuer = 6933;
// The device system's rows that switch the families on.
constexpr int SzenenZeileSzenen = 2, SzenenZeileSteuer1 = 3, SzenenZeileSteuer2 = 4;

// The scene block in the user EEPROM: byte 0 the value outputs, bytes 1..8
// per output the scenes that send it, then per scene the eight values.
constexpr std::uint32_t SzenenBlock = 0x3DE;
constexpr std::uint32_t SzenenSendeByte(int n) { return SzenenBlock + static_cast<std::uint32_t>(n); }
constexpr std::uint32_t SzenenWertByte(int j, int n) {
  return SzenenBlock + 9 + 8 * static_cast<std::uint32_t>(j - 1) + static_cast<std::uint32_t>(n - 1);
}
// The eight bytes of control function n.
constexpr std::uint32_t SzenenSteuerBlock(int n) { return 0x47C + 8 * static_cast<std::uint32_t>(n - 1); }

// A percentage as the device takes it: 0..100 onto 0..255, rounded.
std::uint8_t SzenenProzentByte(int p) { return static_cast<std::uint8_t>((p * 255 + 50) / 100); }
std::uint8_t SzenenBit(int i) { return static_cast<std::uint8_t>(1u << i); }

// Bits of one image byte a setting decides.
struct TSzenenByte {
  std::uint32_t Adresse;
  std::uint8_t Maske, Wert;
};

// The records of a device (as made, or as rebuilt): by Handle, and the
// chain of secondary records that hangs on a main record by Next.
struct TSzenenSaetze {
  std::vector<TDatenStruktur> Alle;
  const TDatenStruktur* Satz(int handle) const {
    for (const auto& ds : Alle)
      if (ds.Handle == handle) return &ds;
    return nullptr;
  }
  const TDatenStruktur* Erster(int typ, const std::function<bool(const TDatenStruktur&)>& passt = nullptr) const {
    for (const auto& ds : Alle)
      if (ds.Typ == typ && (!passt || passt(ds))) return &ds;
    return nullptr;
  }
  // Element i of the chain: 0 the main record, i the i-th secondary.
  const TDatenStruktur* Glied(const TDatenStruktur* haupt, int i) const {
    const TDatenStruktur* ds = haupt;
    for (int k = 0; ds && k < i; ++k) ds = ds->Next > 0 ? Satz(ds->Next) : nullptr;
    return ds;
  }
  const TDatenStruktur* Funktion() const { return Erster(SzenenTypFunktion); }
  const TDatenStruktur* Szene(int j) const {
    return Erster(SzenenTypSzene, [j](const TDatenStruktur& ds) { return ds.Param1 == j; });
  }
  const TDatenStruktur* Steuer(int n) const {
    return Erster(SzenenTypSteuer, [n](const TDatenStruktur& ds) { return ds.Param3 == n; });
  }
};

// What a grid row of one object is: the object kind with its number (scene
// or control function), the row's tag and the value the user gave it.
struct TSzenenFall {
  int Typ = 0, Nummer = 0, Tag = 0, Wert = 0;
  std::string Text() const {
    std::ostringstream s;
    s << "Datentyp " << Typ << " Nr. " << Nummer << " row " << Tag << " = " << Wert;
    return s.str();
  }
};

// The expectation tables, written from the device's parameter layout. Each
// answers the image bits a row decides, given the records the objects wrote
// (for values a row's byte takes from other settings, e.g. the output's
// data type).
using TSzenenErwartung = std::function<std::vector<TSzenenByte>(const TSzenenFall&, const TSzenenSaetze&)>;
// A round-trip row: the record field the row wrote, compared between the
// records made and the records rebuilt; or the reason the image cannot
// carry that setting (then `Stattdessen` may say what comes back).
struct TSzenenRueckweg {
  std::function<const TDatenStruktur*(const TSzenenFall&, const TSzenenSaetze&)> Satz;
  int Param = 0;  // 1..19; 0: Bool3
  std::function<const char*(const TSzenenFall&, const TSzenenSaetze&)> NichtGetragen;
  // What the rebuilt record holds instead, where the image says it.
  std::function<std::optional<std::pair<int, int>>(const TSzenenFall&)> Stattdessen;
};

// The data type of output n in the records made.
int SzenenDatentyp(const TSzenenSaetze& s, int n) {
  const TDatenStruktur* a = s.Glied(s.Funktion(), n);
  return a ? a->Param1 : 0;
}

// The light-scene function: per output n, its data type (tags 14..21) and
// its value type (tags 24..31). A data-type change resets output n in every
// scene (not sent, switching value on, values 0, blind down); a value-type
// change resets the values and keeps the send flags.
std::vector<TSzenenByte> SzenenFunktionErwartung(const TSzenenFall& f, const TSzenenSaetze&) {
  std::vector<TSzenenByte> b;
  if (f.Tag >= 14 && f.Tag <= 21) {
    const int n = f.Tag - 13;
    b.push_back({SzenenBlock, SzenenBit(n - 1), static_cast<std::uint8_t>(f.Wert == 2 ? SzenenBit(n - 1) : 0)});
    b.push_back({SzenenSendeByte(n), 0xFF, 0x00});
    for (int j = 1; j <= 8; ++j) b.push_back({SzenenWertByte(j, n), 0xFF, static_cast<std::uint8_t>(f.Wert == 2 ? 0 : 1)});
  } else if (f.Tag >= 24 && f.Tag <= 31) {
    const int n = f.Tag - 23;
    b.push_back({SzenenBlock, SzenenBit(n - 1), SzenenBit(n - 1)});
    for (int j = 1; j <= 8; ++j) b.push_back({SzenenWertByte(j, n), 0xFF, 0x00});
  }
  return b;
}

// A scene's row tag 13 + n, 23 + n, ... 53 + n: its group 1..5 and output n.
int SzenenGruppe(int tag) { return (tag - 4) / 10; }
int SzenenAusgang(int tag) { return tag - 3 - 10 * SzenenGruppe(tag); }

// A scene j: per output n, whether it is sent (tags 14..21) and its value
// by the output's kind: switching on/off (24..31), percent (34..41), byte
// (44..51), blind up/down (54..61).
std::vector<TSzenenByte> SzenenSzeneErwartung(const TSzenenFall& f, const TSzenenSaetze&) {
  const int j = f.Nummer;
  const int gruppe = SzenenGruppe(f.Tag), n = SzenenAusgang(f.Tag);
  const auto wert = static_cast<std::uint8_t>(f.Wert);
  switch (gruppe) {
    case 1: return {{SzenenSendeByte(n), SzenenBit(j - 1), static_cast<std::uint8_t>(f.Wert ? SzenenBit(j - 1) : 0)}};
    case 2: return {{SzenenWertByte(j, n), 0xFF, wert}};
    case 3: return {{SzenenWertByte(j, n), 0xFF, SzenenProzentByte(f.Wert)}};
    case 4: return {{SzenenWertByte(j, n), 0xFF, wert}};
    case 5: return {{SzenenWertByte(j, n), 0xFF, wert}};
    default: return {};
  }
}

// Control function n: byte 0 the data type in bits 4-7; byte 1 the flags
// (bit 7/6 a value is sent on exceeding / falling below, bit 5 the lock
// object, bit 4 its polarity inverted, bits 0-3 the kind); temperature
// dependent: bytes 2-4 threshold, delay and value on exceeding, bytes 5-7
// the same on falling below. The value byte: data type 1 sends 1 only for
// "1" (2), data type 5 its number.
std::vector<TSzenenByte> SzenenSteuerErwartung(const TSzenenFall& f, const TSzenenSaetze& s) {
  const std::uint32_t b = SzenenSteuerBlock(f.Nummer);
  const TDatenStruktur* r = s.Steuer(f.Nummer);
  const int datenTyp = r ? r->Param9 : 0;
  const auto v = static_cast<std::uint8_t>(f.Wert);
  const auto telegramm = [&](int auswahl, int zahl) {
    return static_cast<std::uint8_t>(datenTyp == 1 ? (auswahl == 2 ? 1 : 0) : datenTyp == 5 ? zahl : 0);
  };
  switch (f.Tag) {
    case 0: return {{b + 1, 0x0F, v}};
    case 5: {
      // The changed data type resets both directions to "send nothing".
      std::vector<TSzenenByte> e{{b, 0xF0, static_cast<std::uint8_t>(v << 4)}, {b, 0x0F, 0}};
      if (r && r->Param4 == 1) {
        e.push_back({b + 1, 0xC0, 0x00});
        e.push_back({b + 4, 0xFF, 0x00});
        e.push_back({b + 7, 0xFF, 0x00});
      }
      return e;
    }
    case 1: return {{b + 2, 0xFF, v}};
    case 2: return {{b + 5, 0xFF, v}};
    case 3: return {{b + 3, 0xFF, v}};
    case 4: return {{b + 6, 0xFF, v}};
    case 6: return {{b + 1, 0x80, static_cast<std::uint8_t>(v ? 0x80 : 0)}, {b + 4, 0xFF, telegramm(v, r ? r->Param12 : -1)}};
    case 8: return {{b + 1, 0x40, static_cast<std::uint8_t>(v ? 0x40 : 0)}, {b + 7, 0xFF, telegramm(v, r ? r->Param13 : -1)}};
    case 7: return {{b + 4, 0xFF, v}};
    case 9: return {{b + 7, 0xFF, v}};
    case 10: return {{b + 1, 0x20, static_cast<std::uint8_t>(v ? 0x20 : 0)}};
    case 11: return {{b + 1, 0x10, static_cast<std::uint8_t>(v == 0 ? 0x10 : 0)}};
    default: return {};
  }
}

// The settings the device image cannot carry, each with its reason; the
// round trip checks what the rebuild gives back instead. The control
// functions have none: every row their grid shows is carried (in a time
// switch the grid shows no temperature setting, and the image has no room
// for them).
const char* const SzenenLueckeJalousieAusgang =
    "output kind blind: the image marks an output only as value or not, a blind output comes back as switching";
const char* const SzenenLueckeWerteTyp =
    "value type percent: the image holds no value type, a value output comes back as 0..255";
const char* const SzenenLueckeProzent =
    "a scene's percentage: the image holds it scaled to a byte, it comes back as that byte (0..255)";
const char* const SzenenLueckeJalousiePosition =
    "a scene's blind position: the output comes back as switching, the position as its switching value";
const std::set<std::string> SzenenNichtGetragen = {SzenenLueckeJalousieAusgang, SzenenLueckeWerteTyp,
                                                   SzenenLueckeProzent, SzenenLueckeJalousiePosition};

// The record fields each row is compared by after the rebuild, or the
// entry of the table above that says why it cannot be.
TSzenenRueckweg SzenenFunktionRueckweg(int tag) {
  if (tag >= 14 && tag <= 21)
    return {[tag](const TSzenenFall&, const TSzenenSaetze& s) { return s.Glied(s.Funktion(), tag - 13); }, 1,
            [](const TSzenenFall& f, const TSzenenSaetze&) -> const char* {
              return f.Wert == 3 ? SzenenLueckeJalousieAusgang : nullptr;
            },
            [](const TSzenenFall& f) -> std::optional<std::pair<int, int>> {
              if (f.Wert == 3) return std::make_pair(1, 1);
              return std::nullopt;
            }};
  return {[tag](const TSzenenFall&, const TSzenenSaetze& s) { return s.Glied(s.Funktion(), tag - 23); }, 2,
          [](const TSzenenFall& f, const TSzenenSaetze&) -> const char* {
            return f.Wert == 1 ? SzenenLueckeWerteTyp : nullptr;
          },
          [](const TSzenenFall& f) -> std::optional<std::pair<int, int>> {
            if (f.Wert == 1) return std::make_pair(2, 2);
            return std::nullopt;
          }};
}

TSzenenRueckweg SzenenSzeneRueckweg(int tag) {
  const int gruppe = SzenenGruppe(tag), n = SzenenAusgang(tag);
  auto satz = [n](const TSzenenFall& f, const TSzenenSaetze& s) { return s.Glied(s.Szene(f.Nummer), n); };
  switch (gruppe) {
    case 1: return {satz, 4, nullptr, nullptr};
    case 2: return {satz, 5, nullptr, nullptr};
    case 3:
      return {satz, 1,
              [](const TSzenenFall&, const TSzenenSaetze&) -> const char* {
                return SzenenLueckeProzent;
              },
              [](const TSzenenFall& f) -> std::optional<std::pair<int, int>> {
                return std::make_pair(2, SzenenProzentByte(f.Wert));
              }};
    case 4: return {satz, 2, nullptr, nullptr};
    default:
      return {satz, 3,
              [](const TSzenenFall&, const TSzenenSaetze&) -> const char* {
                return SzenenLueckeJalousiePosition;
              },
              [](const TSzenenFall& f) -> std::optional<std::pair<int, int>> { return std::make_pair(5, f.Wert); }};
  }
}

TSzenenRueckweg SzenenSteuerRueckweg(int tag) {
  auto satz = [](const TSzenenFall& f, const TSzenenSaetze& s) { return s.Steuer(f.Nummer); };
  static const std::map<int, int> feld = {{0, 4}, {5, 9},  {1, 5},  {2, 6},  {3, 7}, {4, 8},
                                          {6, 10}, {8, 11}, {7, 12}, {9, 13}, {10, 0}, {11, 14}};
  return {satz, feld.at(tag), nullptr, nullptr};
}

class EinstellungenSzenen : public TEinstellungenUmgebung {
 protected:
  // A new device whose device system switches the light scenes and both
  // control functions on, as the user does in its grid (every question
  // answered Yes).
  void FamilienEinschalten() {
    Oeffnen();
    ASSERT_TRUE(LetztesLaden);
    TDataBasis* system = Objekt(SzenenTypSystem);
    ASSERT_NE(system, nullptr);
    for (int tag : {SzenenZeileSzenen, SzenenZeileSteuer1, SzenenZeileSteuer2}) {
      Antworten.assign(4, IDYES);
      ASSERT_TRUE(Setze(system, tag, 1)) << tag;
    }
    Antworten.clear();
    ASSERT_NE(Objekt(SzenenTypFunktion), nullptr);
    ASSERT_EQ(Inst->VomTyp(SzenenTypSzene).size(), 8u);
    ASSERT_EQ(Inst->VomTyp(SzenenTypSteuer).size(), 2u);
  }
  TDataBasis* Szene(int j) {
    for (TDataBasis* o : Inst->VomTyp(SzenenTypSzene))
      if (o->GetPosId() == j) return o;
    return nullptr;
  }
  MavuStrFktK472::TSteuerFunktion* Steuer(int n) {
    for (TDataBasis* o : Inst->VomTyp(SzenenTypSteuer))
      if (auto* f = dynamic_cast<MavuStrFktK472::TSteuerFunktion*>(o); f && f->GetNummer() == n) return f;
    return nullptr;
  }

  // The records as they stand compiled (the compile succeeds without a
  // message box; records unchanged since the last compile keep its image),
  // the records made and those rebuilt from the image.
  void Bild(TGeraeteBild& bild, TSzenenSaetze& gemacht, TSzenenSaetze& wieder) {
    ASSERT_TRUE(KompiliereGeaendert(bild)) << ::testing::PrintToString(Texte());
    ASSERT_TRUE(Boxen.Gezeigt.empty()) << Boxen.Gezeigt.front().Text;
    gemacht.Alle = Saetze();
    ASSERT_TRUE(Rekonstruiere(bild, wieder.Alle));
  }

  // One setting in an image: the bytes compared with the expectation
  // table, the rebuilt records with the records made.
  void Vergleiche(const TSzenenFall& fall, const TGeraeteBild& bild, const TSzenenSaetze& gemacht,
                  const TSzenenSaetze& wieder, const TSzenenErwartung& erwartung,
                  const std::function<TSzenenRueckweg(int)>& rueckweg) {
    SCOPED_TRACE(fall.Text());
    ++Einstellungen;
    for (const TSzenenByte& b : erwartung(fall, gemacht))
      EXPECT_EQ(bild.UserByte(b.Adresse) & b.Maske, b.Wert)
          << std::hex << "at 0x" << b.Adresse << " mask 0x" << int(b.Maske);
    const TSzenenRueckweg r = rueckweg(fall.Tag);
    const TDatenStruktur* vorher = r.Satz(fall, gemacht);
    const TDatenStruktur* nachher = r.Satz(fall, wieder);
    ASSERT_NE(vorher, nullptr);
    ASSERT_NE(nachher, nullptr) << "no rebuilt record";
    const auto feld = [&r](const TDatenStruktur& ds, int param) { return param == 0 ? int(ds.Bool3) : Param(ds, param); };
    if (const char* grund = r.NichtGetragen ? r.NichtGetragen(fall, gemacht) : nullptr) {
      NichtGetragen.insert(grund);
      if (r.Stattdessen) {
        if (auto s = r.Stattdessen(fall)) {
          EXPECT_EQ(feld(*nachher, s->first), s->second) << "Param" << s->first;
        }
      }
      return;
    }
    EXPECT_EQ(feld(*nachher, r.Param), feld(*vorher, r.Param)) << "field " << (r.Param ? "Param" : "Bool3") << r.Param;
  }

  // One setting: set through the grid, compiled, the image compared with
  // the expectation table, rebuilt and compared with the records made.
  void Pruefe(TDataBasis* o, const TSzenenFall& fall, const TSzenenErwartung& erwartung,
              const std::function<TSzenenRueckweg(int)>& rueckweg) {
    ASSERT_TRUE(Setze(o, fall.Tag, fall.Wert)) << fall.Text();
    TGeraeteBild bild;
    TSzenenSaetze gemacht, wieder;
    Bild(bild, gemacht, wieder);
    if (HasFatalFailure()) return;
    Vergleiche(fall, bild, gemacht, wieder, erwartung, rueckweg);
  }

  // An object whose rows a sweep goes through: the object, its Datentyp
  // and its number (scene or control function).
  struct TSzenenObjekt {
    TDataBasis* Objekt;
    int Typ, Nummer;
  };
  // A row of such an object still to sweep, with its values.
  struct TSzenenOffen {
    std::size_t Objekt;
    TEinstellZeile Zeile;
    std::vector<int> Werte;
  };
  // The bits of the image the row decides, for any of its values.
  std::map<std::uint32_t, std::uint8_t> Bits(const TSzenenObjekt& o, const TSzenenOffen& z,
                                             const TSzenenErwartung& erwartung, const TSzenenSaetze& gemacht) {
    std::map<std::uint32_t, std::uint8_t> bits;
    for (int w : z.Werte)
      for (const TSzenenByte& b : erwartung({o.Typ, o.Nummer, z.Zeile.Tag, w}, gemacht)) bits[b.Adresse] |= b.Maske;
    return bits;
  }

  // Every row the objects show now, but those in `ohne`, with every value;
  // the rows are taken afresh after each row or batch (a row may show
  // others). A row in `allein`, and one that turns out to change more than
  // its own value, is swept on its own and left at the value `danach`
  // names (else its last value); the other rows are swept in batches of
  // rows that decide different bits (Stapel), compiled once a round.
  void Durchlaufe(const std::vector<TSzenenObjekt>& objekte, const std::set<int>& ohne, std::set<int> allein,
                  const TSzenenErwartung& erwartung, const std::function<TSzenenRueckweg(int)>& rueckweg,
                  const std::function<std::vector<int>(const TEinstellZeile&)>& werte = nullptr,
                  const std::function<int(int tag)>& danach = nullptr) {
    std::set<std::pair<std::size_t, int>> erledigt;
    std::vector<TDataBasis*> ansicht;
    for (const TSzenenObjekt& o : objekte) ansicht.push_back(o.Objekt);
    for (;;) {
      std::vector<TSzenenOffen> offen;
      for (std::size_t i = 0; i < objekte.size(); ++i)
        for (const TEinstellZeile& z : Zeilen(objekte[i].Objekt))
          if (!ohne.count(z.Tag) && !erledigt.count({i, z.Tag})) {
            offen.push_back({i, z, werte ? werte(z) : z.Werte});
            ASSERT_FALSE(offen.back().Werte.empty()) << z.Titel;
          }
      if (offen.empty()) return;
      // The first open row that goes on its own, else a batch: the first
      // open row and each later one that decides other bits.
      const auto eigen =
          std::find_if(offen.begin(), offen.end(), [&](const TSzenenOffen& z) { return allein.count(z.Zeile.Tag); });
      std::vector<TSzenenOffen> stapel{eigen != offen.end() ? *eigen : offen.front()};
      if (eigen == offen.end()) {
        const TSzenenSaetze gemacht{Saetze()};
        std::map<std::uint32_t, std::uint8_t> belegt = Bits(objekte[stapel[0].Objekt], stapel[0], erwartung, gemacht);
        for (std::size_t k = 1; k < offen.size(); ++k) {
          const auto bits = Bits(objekte[offen[k].Objekt], offen[k], erwartung, gemacht);
          if (std::any_of(bits.begin(), bits.end(), [&](const auto& b) {
                const auto it = belegt.find(b.first);
                return it != belegt.end() && (it->second & b.second) != 0;
              }))
            continue;
          for (const auto& [adresse, maske] : bits) belegt[adresse] |= maske;
          stapel.push_back(offen[k]);
        }
      }
      if (stapel.size() == 1) {
        const TSzenenOffen& z = stapel.front();
        const TSzenenObjekt& o = objekte[z.Objekt];
        for (int w : z.Werte) {
          Pruefe(o.Objekt, {o.Typ, o.Nummer, z.Zeile.Tag, w}, erwartung, rueckweg);
          if (HasFatalFailure()) return;
        }
      } else {
        std::vector<TStapelZeile> zeilen;
        for (const TSzenenOffen& z : stapel) zeilen.push_back({objekte[z.Objekt].Objekt, z.Zeile.Tag, z.Werte});
        int abbruch = -1;
        Stapel(
            zeilen, ansicht,
            [&](const std::vector<int>& gesetzt) {
              TGeraeteBild bild;
              TSzenenSaetze gemacht, wieder;
              Bild(bild, gemacht, wieder);
              if (HasFatalFailure()) return;
              for (std::size_t j = 0; j < stapel.size(); ++j) {
                const TSzenenObjekt& o = objekte[stapel[j].Objekt];
                Vergleiche({o.Typ, o.Nummer, stapel[j].Zeile.Tag, gesetzt[j]}, bild, gemacht, wieder, erwartung,
                           rueckweg);
                if (HasFatalFailure()) return;
              }
            },
            abbruch);
        if (HasFatalFailure()) return;
        if (abbruch >= 0) {
          allein.insert(stapel[static_cast<std::size_t>(abbruch)].Zeile.Tag);
          continue;
        }
        ++Stapel_;
      }
      for (const TSzenenOffen& z : stapel) {
        erledigt.insert({z.Objekt, z.Zeile.Tag});
        ++Zeilen_;
        if (danach) {
          if (const int w = danach(z.Zeile.Tag); w >= 0) {
            ASSERT_TRUE(Setze(objekte[z.Objekt].Objekt, z.Zeile.Tag, w));
          }
        }
      }
    }
  }

  int Einstellungen = 0, Zeilen_ = 0, Stapel_ = 0;
  std::set<std::string> NichtGetragen;
};

// The ground: with the families switched on, the device compiles without a
// message and its image rebuilds the scene function, its eight scenes and
// both control functions.
TEST_F(EinstellungenSzenen, TheFamiliesSwitchedOnCompileAndRebuild) {
  FamilienEinschalten();
  TGeraeteBild bild;
  ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Boxen.Gezeigt.empty());
  std::vector<TDatenStruktur> wieder;
  ASSERT_TRUE(Rekonstruiere(bild, wieder));
  EXPECT_EQ(VomTyp(wieder, SzenenTypFunktion).size(), 1u);
  EXPECT_EQ(VomTyp(wieder, SzenenTypSzene).size(), 8u);
  EXPECT_EQ(VomTyp(wieder, SzenenTypSteuer).size(), 2u);
}

// The light scenes: each output of the function in each of its four kinds
// (switching, value in percent, value 0..255, blind), the kinds spread over
// the outputs so that four states show every output in every kind; in each
// state every row of every scene with each of its values (a percentage also
// at 50, where percent and byte differ; the send rows, shown in every
// state, with both values in the first).
TEST_F(EinstellungenSzenen, SweepOfTheLightScenes) {
  const auto start = std::chrono::steady_clock::now();
  FamilienEinschalten();
  TDataBasis* funktion = Objekt(SzenenTypFunktion);
  struct TArt {
    int Datentyp, WerteTyp;
  };
  const TArt arten[] = {{1, 0}, {2, 1}, {2, 2}, {3, 0}};
  for (int zustand = 0; zustand < 4; ++zustand) {
    SCOPED_TRACE("state " + std::to_string(zustand));
    // The function's rows: first each output's data type with every value,
    // ending at its kind in this state, then the value types shown.
    for (int n = 1; n <= 8; ++n) {
      const TArt art = arten[(n + zustand) % 4];
      // Every data type, the state's kind last; the first one differs from
      // the kind the output has, so that each is a change.
      const int jetzt = SzenenDatentyp(TSzenenSaetze{Saetze()}, n);
      std::vector<int> folge;
      for (int d : {1, 2, 3})
        if (d != art.Datentyp) folge.push_back(d);
      if (folge.front() == jetzt) std::swap(folge.front(), folge.back());
      folge.push_back(art.Datentyp);
      for (int d : folge) {
        Pruefe(funktion, {SzenenTypFunktion, 0, 13 + n, d}, SzenenFunktionErwartung, SzenenFunktionRueckweg);
        ASSERT_FALSE(HasFatalFailure());
      }
      if (art.Datentyp == 2)
        for (int w : {3 - art.WerteTyp, art.WerteTyp}) {
          Pruefe(funktion, {SzenenTypFunktion, 0, 23 + n, w}, SzenenFunktionErwartung, SzenenFunktionRueckweg);
          ASSERT_FALSE(HasFatalFailure());
        }
    }
    // The rows of the eight scenes: the send rows each on its own, the
    // value rows of all scenes in batches.
    std::vector<TSzenenObjekt> szenen;
    for (int j = 1; j <= 8; ++j) {
      ASSERT_NE(Szene(j), nullptr) << j;
      szenen.push_back({Szene(j), SzenenTypSzene, j});
    }
    std::set<int> senden;
    for (int n = 1; n <= 8; ++n) senden.insert(13 + n);
    Durchlaufe(
        szenen, {}, senden, SzenenSzeneErwartung, SzenenSzeneRueckweg,
        [zustand](const TEinstellZeile& z) {
          // "Ausgang senden" shows in every state: its two values once,
          // then only "yes", which shows the value row of this state.
          if (SzenenGruppe(z.Tag) == 1 && zustand > 0) return std::vector<int>{1};
          std::vector<int> w = z.Werte;
          if (SzenenGruppe(z.Tag) == 3) w.push_back(50);
          return w;
        },
        [](int tag) { return tag >= 14 && tag <= 21 ? 1 : -1; });
    ASSERT_FALSE(HasFatalFailure());
  }
  const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ scenes   ] " << Einstellungen << " settings in " << Zeilen_ << " scene rows, " << Stapel_
            << " batches, " << Kompilate << " compiles, " << sekunden << " s; not carried by the image:\n";
  for (const auto& g : NichtGetragen) std::cout << "             - " << g << "\n";
  EXPECT_EQ(NichtGetragen, SzenenNichtGetragen);
}

// Both control functions in each kind (temperature dependent, time switch)
// and data type (switching, value): every row each state shows, with every
// value; the "value" rows once the direction sends a value.
TEST_F(EinstellungenSzenen, SweepOfTheControlFunctions) {
  const auto start = std::chrono::steady_clock::now();
  FamilienEinschalten();
  std::vector<TSzenenObjekt> beide;
  for (int n = 1; n <= 2; ++n) {
    ASSERT_NE(Steuer(n), nullptr) << n;
    beide.push_back({Steuer(n), SzenenTypSteuer, n});
  }
  for (int funktion : {2, 1})
    for (int datenTyp : {5, 1}) {
      SCOPED_TRACE("function " + std::to_string(funktion) + " data type " + std::to_string(datenTyp));
      for (const TSzenenObjekt& f : beide) {
        Pruefe(f.Objekt, {SzenenTypSteuer, f.Nummer, 0, funktion}, SzenenSteuerErwartung, SzenenSteuerRueckweg);
        Pruefe(f.Objekt, {SzenenTypSteuer, f.Nummer, 5, datenTyp}, SzenenSteuerErwartung, SzenenSteuerRueckweg);
        ASSERT_FALSE(HasFatalFailure());
      }
      // The rows that send a value and the lock object bring rows in.
      Durchlaufe(beide, {0, 5}, {6, 8, 10}, SzenenSteuerErwartung, SzenenSteuerRueckweg, nullptr, [datenTyp](int tag) {
        if (tag == 6 || tag == 8) return datenTyp == 5 ? 3 : 2;
        if (tag == 10) return 1;
        return -1;
      });
      ASSERT_FALSE(HasFatalFailure());
      // The lock object off again, for the next state.
      for (const TSzenenObjekt& f : beide) ASSERT_TRUE(Setze(f.Objekt, 10, 0));
    }
  const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ control  ] " << Einstellungen << " settings in " << Zeilen_ << " rows, " << Stapel_ << " batches, "
            << Kompilate << " compiles, " << sekunden << " s\n";
  EXPECT_TRUE(NichtGetragen.empty());
}

// The switching times of a time switch, as the switching-time editor sets
// them (its OK writes the function's map; the program shell writes the
// record): time 1 at 6:30 and time 2 at 22:15, for switching and for a
// value; they reach bytes 1 to 7 of the block and come back in the rebuilt
// switching-time record.
TEST_F(EinstellungenSzenen, SwitchingTimesReachTheImageAndComeBack) {
  FamilienEinschalten();
  struct TZeitFall {
    int Nummer, DatenTyp, Wert1, Wert2;
    bool Sperre;
    std::array<std::uint8_t, 8> Bytes;
  };
  const TZeitFall faelle[] = {
      {1, 1, 1, 0, false, {0x10, 0xC2, 0x06, 0x1E, 0x01, 0x16, 0x0F, 0x00}},
      {2, 5, 200, 17, true, {0x50, 0xE2, 0x06, 0x1E, 0xC8, 0x16, 0x0F, 0x11}},
  };
  for (const TZeitFall& z : faelle) {
    SCOPED_TRACE(z.Nummer);
    MavuStrFktK472::TSteuerFunktion* f = Steuer(z.Nummer);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Setze(f, 0, 2));
    ASSERT_TRUE(Setze(f, 5, z.DatenTyp));
    ASSERT_TRUE(Setze(f, 10, z.Sperre ? 1 : 0));
    if (z.Sperre) {
      ASSERT_TRUE(Setze(f, 11, 1));
    }
    K47::TDlgStrFunktionModell dlg({{z.Nummer, {f->GetPointerMapSchaltDaten(), static_cast<int>(f->eDatenTyp)}}},
                                   nullptr);
    for (auto [stunde, minute, wert] : {std::tuple{6, 30, z.Wert1}, std::tuple{22, 15, z.Wert2}}) {
      dlg.Zeit.SetZeit(stunde, minute);
      dlg.EdtWert = std::to_string(wert);
      dlg.EdtWertExit();
      dlg.BtnAddClick();
    }
    dlg.BtnOkClick();
    ASSERT_EQ(dlg.ModalResult, 1);
    TDatenStruktur* satz = Inst->GetDatenSatz(f);
    ASSERT_NE(satz, nullptr);
    f->Write(*satz);

    TGeraeteBild bild;
    ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
    for (std::uint32_t i = 0; i < 8; ++i)
      EXPECT_EQ(bild.UserByte(SzenenSteuerBlock(z.Nummer) + i), z.Bytes[i]) << "byte " << i;
    TSzenenSaetze gemacht{Saetze()}, wieder;
    ASSERT_TRUE(Rekonstruiere(bild, wieder.Alle));
    const TDatenStruktur* zeitenVorher = gemacht.Glied(gemacht.Steuer(z.Nummer), 1);
    const TDatenStruktur* zeitenNachher = wieder.Glied(wieder.Steuer(z.Nummer), 1);
    ASSERT_NE(zeitenVorher, nullptr);
    ASSERT_NE(zeitenNachher, nullptr);
    EXPECT_NE(zeitenVorher->Param1, 0);
    EXPECT_EQ(zeitenNachher->Param1, zeitenVorher->Param1);
    EXPECT_EQ(zeitenNachher->Param2, zeitenVorher->Param2);
    // The lock's polarity comes back only with the lock object.
    for (int p : {4, 9, 14}) {
      if (p != 14 || z.Sperre) {
        EXPECT_EQ(Param(*wieder.Steuer(z.Nummer), p), Param(*gemacht.Steuer(z.Nummer), p)) << p;
      }
    }
    EXPECT_EQ(wieder.Steuer(z.Nummer)->Bool3, z.Sperre);
  }
}

}  // namespace
}  // namespace K47Test
