// Every setting of the device system and the display, made in their grids
// as a user makes it, reaches the compiled device image and comes back from
// the reconstruction of that image.
#include "EinstellungenUmgebung.h"

#include <EtsObjekt.h>
#include <K472Datentypen.h>
#include <K472Felder.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace K47Test {
namespace {

namespace SystemFelder = K472Felder;

// The device-wide block lies at 0x32F; byte k of it is general byte k.
constexpr std::uint32_t kSystemAllgemein = 0x32F;
// The group addresses the alarm object is linked to: 1/2/3 as a 1-bit
// object, 1/2/4 as a 1-byte object (ETS links an address to objects of one
// type only).
constexpr std::uint16_t kSystemAlarmAdresse = 0x0A03;
constexpr std::uint16_t kSystemAlarmAdresseByte = 0x0A04;

int SystemBits(std::uint8_t byte, int pos, int breite) { return (byte >> pos) & ((1 << breite) - 1); }
int SystemAllg(const TGeraeteBild& b, int k, int pos = 0, int breite = 8) {
  return SystemBits(b.UserByte(kSystemAllgemein + static_cast<std::uint32_t>(k)), pos, breite);
}
// A value's code from a table indexed by the value; -1 for none.
int SystemCode(const std::vector<int>& tabelle, int wert) {
  return wert >= 0 && wert < static_cast<int>(tabelle.size()) ? tabelle[static_cast<std::size_t>(wert)] : -1;
}

// The coding tables of the device-wide bytes.
const std::vector<int> kSystemBedienebenen = {0, 2, 3};          // access to the operating levels
const std::vector<int> kSystemLeuchtdauer = {6, 7, 8};           // actuation indicator, 1 s .. 3 s
const std::vector<int> kSystemBeleuchtung = {0, 1, 2, 4, 5};     // display lighting and operation LED
const std::vector<int> kSystemAbschaltBasis = {4, 6, 7, 9};      // switch-off base 0.5 s .. 5 s
const std::vector<int> kSystemAnzeige = {4, 0, 2, 1, 5, 6, 7, 3, 8, 12, 13, 9};  // display content

// What the sweep knows of the device besides the row's value: the group
// address the alarm object is linked to, 0 for none.
struct TSystemLage {
  std::uint16_t AlarmAdresse = 0;
};

// What one grid row controls in the image: a check of the bytes for the
// value set.
struct TSystemErwartung {
  int Tag;
  const char* Was;
  std::function<void(const TGeraeteBild&, int wert, const TSystemLage&)> Pruefe;
};

// The group addresses of the bus coupler's address table (after the
// count and the physical address).
std::vector<std::uint16_t> SystemAdressTabelle(const TGeraeteBild& b) {
  std::vector<std::uint16_t> v;
  const int anzahl = b.BcuByte(0x116);
  for (int i = 1; i < anzahl; ++i) {
    const auto a = static_cast<std::uint32_t>(0x117 + 2 * i);
    v.push_back(static_cast<std::uint16_t>(b.BcuByte(a) << 8 | b.BcuByte(a + 1)));
  }
  return v;
}

// The alarm's patch bytes of the bus coupler: the group address, the
// association entry and the address table length.
void SystemAlarmAdresse(const TGeraeteBild& b, bool ein, const TSystemLage& lage) {
  const bool verbunden = ein && lage.AlarmAdresse != 0;
  EXPECT_EQ(b.BcuByte(0x1C0), verbunden ? lage.AlarmAdresse >> 8 : 0xFF);
  EXPECT_EQ(b.BcuByte(0x1C7), verbunden ? lage.AlarmAdresse & 0xFF : 0xFF);
  EXPECT_EQ(b.BcuByte(0x1B4), verbunden ? 0x01 : 0xFE);
  EXPECT_EQ(b.BcuByte(0x1CE), verbunden ? 0x02 : 0x01);
  if (verbunden) {
    const auto tabelle = SystemAdressTabelle(b);
    EXPECT_NE(std::find(tabelle.begin(), tabelle.end(), lage.AlarmAdresse), tabelle.end())
        << "the alarm's address is not in the group address table";
  }
}

// The device system's rows (record type 114).
const std::vector<TSystemErwartung>& SystemErwartungen() {
  static const std::vector<TSystemErwartung> e = {
      {0, "push-button function: byte 8 bits 0-1",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 8, 0, 2), w); }},
      {1, "controller function: byte 8 bits 2-3",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 8, 2, 2), w); }},
      {2, "scene function: byte 8 bits 4-5",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 8, 4, 2), w); }},
      {3, "control function 1: data type in bits 4-7 of its first byte, 0 without the function",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         const int typ = b.UserByte(0x47C) >> 4;
         if (w) EXPECT_TRUE(typ == 1 || typ == 5) << typ;
         else EXPECT_EQ(typ, 0);
       }},
      {4, "control function 2: data type in bits 4-7 of its first byte, 0 without the function",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         const int typ = b.UserByte(0x484) >> 4;
         if (w) EXPECT_TRUE(typ == 1 || typ == 5) << typ;
         else EXPECT_EQ(typ, 0);
       }},
      {5, "alarm: the bus coupler's jump 0x27 / 0x20 and the alarm's group address",
       [](const TGeraeteBild& b, int w, const TSystemLage& l) {
         EXPECT_EQ(b.BcuByte(0x1EF), w ? 0x27 : 0x20);
         SystemAlarmAdresse(b, w != 0, l);
       }},
      {6, "alarm data format: the alarm object's type 0 (1 bit) / 7 (1 byte)",
       [](const TGeraeteBild& b, int w, const TSystemLage& l) {
         EXPECT_EQ(b.BcuByte(0x1BA), w ? 7 : 0);
         EXPECT_EQ(b.BcuByte(0x1B6), 1);
         SystemAlarmAdresse(b, true, l);
       }},
      {7, "alarm switching value: alarm value, and the reset value in byte 7",
       [](const TGeraeteBild& b, int w, const TSystemLage& l) {
         EXPECT_EQ(b.BcuByte(0x1F7), w);
         EXPECT_EQ(SystemAllg(b, 7), w ? 0 : 1);
         SystemAlarmAdresse(b, true, l);
       }},
      {8, "alarm value: alarm value as it is, reset value 0",
       [](const TGeraeteBild& b, int w, const TSystemLage& l) {
         EXPECT_EQ(b.BcuByte(0x1F7), w);
         EXPECT_EQ(SystemAllg(b, 7), 0);
         SystemAlarmAdresse(b, true, l);
       }},
      {9, "alarm value reset: byte 6 bit 0",
       [](const TGeraeteBild& b, int w, const TSystemLage& l) {
         EXPECT_EQ(SystemAllg(b, 6, 0, 1), w);
         SystemAlarmAdresse(b, true, l);
       }},
      {10, "actuation indicator: byte 1 bits 0-4",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 1, 0, 5), SystemCode(kSystemLeuchtdauer, w));
       }},
      {11, "display lighting: byte 2 bits 5-7",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 2, 5, 3), SystemCode(kSystemBeleuchtung, w));
       }},
      {12, "display lighting base: byte 2 bits 0-4",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 2, 0, 5), SystemCode(kSystemAbschaltBasis, w));
       }},
      {13, "display lighting factor: byte 3",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 3), w); }},
      {15, "operation LED: byte 4 bits 5-7",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 4, 5, 3), SystemCode(kSystemBeleuchtung, w));
       }},
      {16, "operation LED base: byte 4 bits 0-4",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 4, 0, 5), SystemCode(kSystemAbschaltBasis, w));
       }},
      {17, "operation LED factor: byte 5",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 5), w); }},
      {14, "access to the operating levels: byte 1 bits 5-6",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 1, 5, 2), SystemCode(kSystemBedienebenen, w));
       }},
  };
  return e;
}

// The display's rows (record type 6901).
const std::vector<TSystemErwartung>& DisplayErwartungen() {
  static const std::vector<TSystemErwartung> e = {
      {0, "display on: byte 8 bits 6-7",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 8, 6, 2), w); }},
      {1, "display content: byte 11 bits 0-3",
       [](const TGeraeteBild& b, int w, const TSystemLage&) {
         EXPECT_EQ(SystemAllg(b, 11, 0, 4), SystemCode(kSystemAnzeige, w));
       }},
      {2, "change time (tenths of a second in the grid): byte 12 in half seconds",
       [](const TGeraeteBild& b, int w, const TSystemLage&) { EXPECT_EQ(SystemAllg(b, 12), w * 2 / 10); }},
  };
  return e;
}

const TSystemErwartung* SystemErwartung(const std::vector<TSystemErwartung>& tabelle, int tag) {
  for (const auto& e : tabelle)
    if (e.Tag == tag) return &e;
  return nullptr;
}

// The record fields the system's and the display's rows write, for the
// round trip: main system record, its secondary record, display record.
enum class TSystemSatz { Haupt, Neben, Display };
struct TSystemFeld {
  const char* Name;
  TSystemSatz Satz;
  std::int32_t TDatenStruktur::*Zahl = nullptr;
  bool TDatenStruktur::*Schalter = nullptr;
};
const std::vector<TSystemFeld> kSystemFelder = {
    {"alarm value", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::AlarmWert},
    {"actuation indicator", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::Betaetigungsanzeige},
    {"display lighting", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::DisplayBeleuchtung},
    {"display lighting base", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::DisplayBasis},
    {"display lighting factor", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::DisplayFaktor},
    {"access to the operating levels", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::ZugriffBedienebenen},
    {"operation LED", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::BetriebsLed},
    {"operation LED base", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::BetriebsLedBasis},
    {"operation LED factor", TSystemSatz::Haupt, SystemFelder::SystemDatensatz::BetriebsLedFaktor},
    {"push-button function", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::TastsensorFunktion},
    {"controller function", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::ReglerFunktion},
    {"alarm", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::Alarm},
    {"alarm data format", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::AlarmDatenformat},
    {"alarm switching value", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::AlarmSchaltwert},
    {"alarm value reset", TSystemSatz::Haupt, nullptr, SystemFelder::SystemDatensatz::AlarmWertZuruecksetzen},
    {"scene function", TSystemSatz::Neben, nullptr, SystemFelder::SystemNebenDatensatz::SzenenFunktion},
    {"control function 1", TSystemSatz::Neben, nullptr, SystemFelder::SystemNebenDatensatz::SteuerFunktion1},
    {"control function 2", TSystemSatz::Neben, nullptr, SystemFelder::SystemNebenDatensatz::SteuerFunktion2},
    {"display on", TSystemSatz::Display, nullptr, SystemFelder::Display::DisplayFunktion},
    {"display content", TSystemSatz::Display, SystemFelder::Display::Anzeige},
    {"display change time", TSystemSatz::Display, SystemFelder::Display::Wechselzeit},
};

// The system's and the display's records of one record set.
struct TSystemSaetze {
  TDatenStruktur Haupt, Neben, Display;
  const TDatenStruktur& Satz(TSystemSatz s) const {
    return s == TSystemSatz::Haupt ? Haupt : s == TSystemSatz::Neben ? Neben : Display;
  }
};
std::optional<TSystemSaetze> SystemSaetze(const std::vector<TDatenStruktur>& saetze) {
  TSystemSaetze s;
  bool haupt = false, neben = false, display = false;
  for (const auto& ds : saetze) {
    if (ds.Typ == ncK472System && !haupt) {
      s.Haupt = ds;
      haupt = true;
    }
    if (ds.Typ == ncK472Display && !display) {
      s.Display = ds;
      display = true;
    }
  }
  for (const auto& ds : saetze) {
    if (haupt && ds.Handle == s.Haupt.Next) {
      s.Neben = ds;
      neben = true;
    }
  }
  if (!haupt || !neben || !display) return std::nullopt;
  return s;
}

// Settings the image cannot carry, by the written records; each with why.
struct TSystemNichtImBild {
  const char* Feld;
  std::function<bool(const TSystemSaetze&)> Wann;
  const char* Grund;
};
const std::vector<TSystemNichtImBild> kSystemNichtImBild = {
    {"alarm data format", [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::Alarm); },
     "with the alarm off the rebuild reads none of the alarm's settings"},
    {"alarm switching value", [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::Alarm); },
     "with the alarm off the rebuild reads none of the alarm's settings"},
    {"alarm value", [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::Alarm); },
     "with the alarm off the rebuild reads none of the alarm's settings"},
    {"alarm value reset", [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::Alarm); },
     "with the alarm off the rebuild reads none of the alarm's settings"},
    {"alarm value", [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::AlarmDatenformat); },
     "a 1-bit alarm sends its switching value; the byte value has no place in the image"},
    {"alarm switching value", [](const TSystemSaetze& s) { return s.Haupt.*SystemFelder::SystemDatensatz::AlarmDatenformat; },
     "a 1-byte alarm sends its value; the switching value has no place in the image"},
    {"display lighting base",
     [](const TSystemSaetze& s) { return s.Haupt.*SystemFelder::SystemDatensatz::DisplayBeleuchtung != 2; },
     "used and read back only with the automatic switch-off"},
    {"display lighting factor",
     [](const TSystemSaetze& s) { return s.Haupt.*SystemFelder::SystemDatensatz::DisplayBeleuchtung != 2; },
     "used and read back only with the automatic switch-off"},
    {"operation LED base", [](const TSystemSaetze& s) { return s.Haupt.*SystemFelder::SystemDatensatz::BetriebsLed != 2; },
     "used and read back only with the automatic switch-off"},
    {"operation LED factor", [](const TSystemSaetze& s) { return s.Haupt.*SystemFelder::SystemDatensatz::BetriebsLed != 2; },
     "used and read back only with the automatic switch-off"},
    {"access to the operating levels",
     [](const TSystemSaetze& s) { return !(s.Haupt.*SystemFelder::SystemDatensatz::ReglerFunktion); },
     "read back only with the controller on (its lock code lies in the controller's block)"},
};

bool SystemNichtImBild(const char* feld, const TSystemSaetze& s) {
  for (const auto& n : kSystemNichtImBild)
    if (std::string(n.Feld) == feld && n.Wann(s)) return true;
  return false;
}

// The ETS object record of object number n in a record set.
const TDatenStruktur* SystemObjektSatz(const std::vector<TDatenStruktur>& saetze, int nummer) {
  for (const auto& ds : saetze)
    if (ds.Typ == ncK472ObjektEts && ds.*SystemFelder::ObjektEts::ObjektNummer == nummer) return &ds;
  return nullptr;
}

class EinstellungenSystem : public TEinstellungenUmgebung {
 protected:
  // The project holds the group address 1/2/3 before the device is opened.
  void SetUp() override {
    TEinstellungenUmgebung::SetUp();
    AlarmGruppe = Ets->Db.GruppenAdresseAnlegen(kSystemAlarmAdresse, "Alarm");
    AlarmGruppeByte = Ets->Db.GruppenAdresseAnlegen(kSystemAlarmAdresseByte, "Alarmwert");
  }
  TDataBasis* System() { return Objekt(ncK472System); }
  TDataBasis* DisplayObjekt() { return Objekt(ncK472Display); }

  // Links the alarm object to the group as ETS links it: the link is made
  // in ETS's project and the program is told through its link callback path.
  void AlarmVerbinden(int gruppe) {
    TEtsObjekt* o = Inst->GetObjectFromObjectNr(24);
    ASSERT_NE(o, nullptr) << "no alarm object";
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
    ASSERT_EQ(Ets->Db.Verbinden(o->GetDevObjId(), gruppe, -1), 1);
    ASSERT_TRUE(o->ExistSubGroupId(gruppe) || Inst->LinkToSubGroup(gruppe, o->Handle, false))
        << ::testing::PrintToString(Texte());
  }
  bool AlarmIstVerbunden(int gruppe) {
    TEtsObjekt* o = Inst->GetObjectFromObjectNr(24);
    return o && o->ExistSubGroupId(gruppe);
  }

  // The value a row shows now, read from the record it writes.
  std::string Stand() {
    std::ostringstream s;
    if (auto saetze = SystemSaetze(Saetze()))
      for (const auto& f : kSystemFelder) {
        const auto& ds = saetze->Satz(f.Satz);
        s << f.Name << "=" << (f.Zahl ? ds.*f.Zahl : static_cast<int>(ds.*f.Schalter)) << "; ";
      }
    return s.str();
  }

  // Compiles; checks the row's bytes and the round trip of every system
  // and display setting the image carries.
  void PruefeEinstellung(const TSystemErwartung& e, int wert, const TSystemLage& lage) {
    TGeraeteBild bild;
    Boxen.Gezeigt.clear();
    ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
    EXPECT_TRUE(Boxen.Gezeigt.empty()) << Boxen.Gezeigt.front().Text;
    EXPECT_EQ(SystemAllg(bild, 0), 0x12) << "device type 18 and its valid mark";
    e.Pruefe(bild, wert, lage);

    const auto geschrieben = Saetze();
    std::vector<TDatenStruktur> wieder;
    std::vector<std::string> meldungen;
    ASSERT_TRUE(Rekonstruiere(bild, wieder, &meldungen));
    EXPECT_TRUE(meldungen.empty()) << ::testing::PrintToString(meldungen);
    const auto vorher = SystemSaetze(geschrieben), nachher = SystemSaetze(wieder);
    ASSERT_TRUE(vorher && nachher);
    for (const auto& f : kSystemFelder) {
      if (SystemNichtImBild(f.Name, *vorher)) continue;
      const auto &a = vorher->Satz(f.Satz), &b = nachher->Satz(f.Satz);
      if (f.Zahl) EXPECT_EQ(b.*f.Zahl, a.*f.Zahl) << "rebuilt " << f.Name;
      else EXPECT_EQ(b.*f.Schalter, a.*f.Schalter) << "rebuilt " << f.Name;
    }
    // The alarm object comes back as the program makes it, with its link.
    const TDatenStruktur* alarm = SystemObjektSatz(geschrieben, 24);
    const TDatenStruktur* alarmWieder = SystemObjektSatz(wieder, 24);
    ASSERT_EQ(alarmWieder != nullptr, alarm != nullptr);
    if (alarm) {
      EXPECT_EQ(alarmWieder->*SystemFelder::ObjektEts::Wert, alarm->*SystemFelder::ObjektEts::Wert);
      EXPECT_EQ(alarmWieder->*SystemFelder::ObjektEts::GruppenAdresse, lage.AlarmAdresse);
    }
  }

  // Sweeps the rows of `tags` that the object shows now: every value of
  // each, then the row's first value back. Rows listed but not shown fail.
  void Fege(TDataBasis* o, const std::vector<TSystemErwartung>& tabelle, const std::vector<int>& tags,
            const TSystemLage& lage) {
    const auto zeilen = Zeilen(o);
    for (int tag : tags) {
      const auto z = std::find_if(zeilen.begin(), zeilen.end(), [&](const TEinstellZeile& r) { return r.Tag == tag; });
      ASSERT_NE(z, zeilen.end()) << "row " << tag << " not shown; " << Stand();
      const TSystemErwartung* e = SystemErwartung(tabelle, tag);
      ASSERT_NE(e, nullptr) << "no expectation for row " << tag << " " << z->Titel;
      const std::string vorher = Stand();
      const int alt = GitterWert(o, tag);
      for (int wert : z->Werte) {
        SCOPED_TRACE(std::string(e->Was) + " = " + std::to_string(wert));
        ASSERT_TRUE(Setze(o, tag, wert)) << Stand();
        EXPECT_EQ(GitterWert(o, tag), wert);
        PruefeEinstellung(*e, wert, lage);
      }
      ASSERT_TRUE(Setze(o, tag, alt));
      EXPECT_EQ(Stand(), vorher) << "row " << tag << " not set back";
    }
  }

  // The value a row of the object's grid shows (a spin's scaled value).
  int GitterWert(TDataBasis* o, int tag) {
    Zeigen(o);
    const int zeile = Gitter.FindRow(tag);
    return zeile < 0 ? -1 : Gitter.Row(zeile).Editor.Value;
  }

  // Every editable row the object shows now, each in the sweep's table.
  void AlleZeilenBekannt(TDataBasis* o, const std::vector<TSystemErwartung>& tabelle) {
    for (const auto& z : Zeilen(o)) EXPECT_NE(SystemErwartung(tabelle, z.Tag), nullptr) << z.Titel;
  }

  int AlarmGruppe = 0, AlarmGruppeByte = 0;
};

// The ground every sweep stands on: a new device as the program makes it
// compiles without a message, and its image rebuilds into the system
// record and the display.
TEST_F(EinstellungenSystem, ANewDeviceCompilesAndItsImageRebuilds) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TGeraeteBild bild;
  ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Boxen.Gezeigt.empty());
  std::vector<TDatenStruktur> wieder;
  ASSERT_TRUE(Rekonstruiere(bild, wieder));
  EXPECT_EQ(VomTyp(wieder, 114).size(), 1u);
  EXPECT_EQ(VomTyp(wieder, 6901).size(), 1u);
}

// Each row of the device system in each state that shows it: the family
// switches (which make and remove function objects; their questions are
// answered Yes), the alarm unlinked and linked to a group address in both
// data formats, the lighting bases and factors with the automatic
// switch-off, and the access to the operating levels.
TEST_F(EinstellungenSystem, EverySystemSettingReachesTheImageAndComesBack) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TDataBasis* sys = System();
  ASSERT_NE(sys, nullptr);
  const auto& tabelle = SystemErwartungen();
  AlleZeilenBekannt(sys, tabelle);

  {
    SCOPED_TRACE("defaults: families, alarm switch, indicator, lighting, access");
    Fege(sys, tabelle, {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 14}, {});
  }
  {
    SCOPED_TRACE("alarm on, 1 bit, not linked");
    ASSERT_TRUE(Setze(sys, 5, 1));
    AlleZeilenBekannt(sys, tabelle);
    Fege(sys, tabelle, {6, 7, 9}, {});
    ASSERT_TRUE(Setze(sys, 6, 1));
    SCOPED_TRACE("alarm on, 1 byte, not linked");
    Fege(sys, tabelle, {8, 9}, {});
    ASSERT_TRUE(Setze(sys, 9, 1));
    SCOPED_TRACE("alarm on, 1 byte, reset on: the value's minimum is 1");
    Fege(sys, tabelle, {8}, {});
    ASSERT_TRUE(Setze(sys, 9, 0));
    ASSERT_TRUE(Setze(sys, 6, 0));
  }
  {
    SCOPED_TRACE("alarm on, 1 bit, linked to 1/2/3");
    AlarmVerbinden(AlarmGruppe);
    ASSERT_TRUE(AlarmIstVerbunden(AlarmGruppe));
    Fege(sys, tabelle, {7, 9}, {kSystemAlarmAdresse});
    // Another format is another object: ETS drops the 1-bit object with its
    // link.
    ASSERT_TRUE(Setze(sys, 6, 1));
    EXPECT_FALSE(AlarmIstVerbunden(AlarmGruppe));
    SCOPED_TRACE("alarm on, 1 byte, unlinked after the change, then linked to 1/2/4");
    Fege(sys, tabelle, {9}, {});
    AlarmVerbinden(AlarmGruppeByte);
    Fege(sys, tabelle, {8, 9}, {kSystemAlarmAdresseByte});
    SCOPED_TRACE("the format row itself: 1 byte linked to 1/2/4, back to 1 bit, then linked to 1/2/3");
    const TSystemErwartung& format = *SystemErwartung(tabelle, 6);
    ASSERT_EQ(GitterWert(sys, 6), 1);
    PruefeEinstellung(format, 1, {kSystemAlarmAdresseByte});
    // Back to 1 bit: ETS drops the 1-byte object with its link.
    ASSERT_TRUE(Setze(sys, 6, 0));
    EXPECT_EQ(GitterWert(sys, 6), 0);
    EXPECT_FALSE(AlarmIstVerbunden(AlarmGruppeByte));
    PruefeEinstellung(format, 0, {});
    AlarmVerbinden(AlarmGruppe);
    PruefeEinstellung(format, 0, {kSystemAlarmAdresse});
  }
}

// The display's rows: on and off, every content, and the change time of
// a combination at its bounds.
TEST_F(EinstellungenSystem, EveryDisplaySettingReachesTheImageAndComesBack) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TDataBasis* display = DisplayObjekt();
  ASSERT_NE(display, nullptr);
  const auto& tabelle = DisplayErwartungen();
  AlleZeilenBekannt(display, tabelle);
  Fege(display, tabelle, {0, 1}, {});
  ASSERT_TRUE(Setze(display, 1, 5));
  SCOPED_TRACE("a combination: room and outside temperature");
  AlleZeilenBekannt(display, tabelle);
  Fege(display, tabelle, {2}, {});
  ASSERT_TRUE(Setze(display, 0, 0));
  SCOPED_TRACE("display off, content and change time kept");
  TSystemErwartung aus = *SystemErwartung(tabelle, 0);
  PruefeEinstellung(aus, 0, {});
}

}  // namespace
}  // namespace K47Test
