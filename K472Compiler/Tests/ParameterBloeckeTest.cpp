// The heating clock, light scene and control function blocks: their bytes,
// their failed checks and the device's kept bytes in place of the project's.
#include <gtest/gtest.h>

#include <functional>

#include <Assembler.h>
#include <Classes.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <HexMemoryData.h>
#include <WinUser.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "FakeEts.h"
#include "ParameterHeizungsuhr.h"
#include "ParameterSteuerFunktionen.h"
#include "ParameterSzenen.h"

using namespace K472Compiler;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Copies GetLength bytes from GetData, so a test compares a whole block with == and sees every
// appended byte. A block with nothing appended gives an empty vector, which is how the "appends
// nothing" tests check their result.
TBytes Bytes(const TAsmBlock* block) { return TBytes(block->GetData(), block->GetData() + block->GetLength()); }

// Builds one project record from a handle, a type, a parent handle and a next handle. System is
// always 1 and every other field keeps its default. Next links a main record to its first
// sub-record and that sub-record to the next one, as in the heating clock's chain 30 → 31 → 32.
TDatenStruktur Satz(std::int32_t handle, std::int16_t typ, std::int32_t parent = 0, std::int32_t next = 0) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = typ;
  ds.Parent = parent;
  ds.System = 1;
  ds.Next = next;
  return ds;
}

// A window of kept device bytes: `start` + i holds `erster` + i.
K472Zielsystem::THexMemoryData* Fenster(std::uint32_t start, std::uint32_t ende, std::uint8_t erster) {
  auto* f = new K472Zielsystem::THexMemoryData(start, ende, 0, 0xFF, 0);
  // Every address from start to ende is set, both ends included, so the window holds ende − start
  // + 1 bytes. For example, 0x428..0x47B gives 84 and 0x3DE..0x426 gives 73. The sum erster +
  // offset is cut to one byte.
  for (std::uint32_t a = start; a <= ende; ++a) f->SetData(a, static_cast<std::uint8_t>(erster + (a - start)));
  return f;
}

// Gives the bytes of a window made by Fenster with the same `erster`, in address order. A test
// compares these with a block that took the device's kept bytes.
TBytes FensterBytes(std::uint32_t anzahl, std::uint8_t erster) {
  TBytes b;
  for (std::uint32_t i = 0; i < anzahl; ++i) b.push_back(static_cast<std::uint8_t>(erster + i));
  return b;
}

// Each test gets a connected ETS session, device parameters and a K472 target system, plus a
// compiler over project records that Datensaetze rebuilds. Message boxes are captured in `boxen`
// instead of being shown.
struct Bloecke : ::testing::Test {
  TFakeEts ets;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  std::unique_ptr<TDatenManager<TDatenStruktur>> records;
  TAssociationsTable associations;
  TMemoryStream output;
  std::unique_ptr<TCompiler> compiler;
  // Holds every message box raised by the code under test, in the order raised. Fehler clears it
  // before each failure it expects.
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text

  void SetUp() override {
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    // param, ziel and the compiler all receive cdi's raw pointer, so the fixture stops here if no
    // session was opened.
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(cdi.get(), param.get());
    // The handler returns IDOK at once. A failed check therefore records its box and goes on to
    // throw, without waiting for input.
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
    // Every test starts from a compiler over no records, with the target system attached.
    Datensaetze({});
  }
  void TearDown() override {
    // Objects are released in reverse order of creation. The compiler holds raw pointers to ziel
    // and param, and those hold cdi, so none may outlive what it points at. Clearing the handler
    // first keeps later boxes away from this fixture's lambda.
    SetMessageBoxHandler({});
    compiler.reset();
    ziel.reset();
    param.reset();
    cdi.reset();
  }
  // The project records (under the keys 1, 2, ...) and a new compiler over
  // them; `mitZiel` false gives the compiler no target system.
  void Datensaetze(const std::vector<TDatenStruktur>& saetze, bool mitZiel = true) {
    // The old compiler points at the old records, so it goes before `records` is replaced. Each
    // call also gives fresh, empty blocks. Tests rely on this between a first and a second
    // Erstellen.
    compiler.reset();
    TDatenManager<TDatenStruktur>::TMap map;
    std::int32_t key = 0;
    // Keys count up from 1 in the order given, whatever handles the records carry.
    for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
    records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
    compiler = std::make_unique<TCompiler>(mitZiel ? ziel.get() : nullptr, records.get(), param.get(),
                                           &associations, &output);
    // Both init calls run here, before any generator is built on the compiler's blocks such as
    // UserParameterHeizungsuhr.
    compiler->InitAsmBcu();
    compiler->InitAsmUserEeprom();
  }
  // Runs `f`, which must fail one check captioned `caption` with `detail`
  // from the generator's source unit `datei`.
  void Fehler(const std::function<void()>& f, const std::string& caption, const std::string& datei,
              const std::string& detail) {
    // Clearing first means only the box raised by this call is counted.
    boxen.clear();
    try {
      f();
      // This line is reached only when f returns normally. An exception of any type other than
      // E_ErrorStr leaves this method and fails the test.
      ADD_FAILURE() << "no failed check, expected: " << detail;
    } catch (const E_ErrorStr& e) {
      // rfind at position 0 checks a prefix. The text must begin with the detail, the source path
      // of `datei` and the line label. The line number itself is not compared.
      EXPECT_EQ(e.Text.rfind(detail + "\nFile: K472Compiler/Source/" + datei + "\nLine: ", 0), 0u) << e.Text;
      // Each failed check must raise exactly one box, and its text must equal the exception's
      // text.
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, caption);
      EXPECT_EQ(boxen[0].second, e.Text);
    }
  }
};

// ---------------------------------------------------------------------------
// Heating clock

// The heating clock's records: main record 30, switching times 1-14 in
// record 31 and 15-28 in record 32 (0 where `zeiten` gives none).
std::vector<TDatenStruktur> Heizungsuhr(std::int32_t polaritaet, bool aktiv, const std::vector<std::int32_t>& zeiten) {
  // Main record 30 takes the polarity in Param3 and the active flag in Bool3. Records 31 and 32
  // follow it as its switching-time records.
  TDatenStruktur haupt = Satz(30, 6932, 20, 31);
  haupt.Param3 = polaritaet;
  haupt.Bool3 = aktiv;
  std::vector<TDatenStruktur> saetze = {haupt, Satz(31, 2, 30, 32), Satz(32, 2, 30)};
  // Entry i goes to record 1 + i/14, field i%14. For example, entry 0 goes to record 31 Param1 and
  // entry 27 to record 32 Param14. `zeiten` may hold at most 28 entries, since only saetze[1] and
  // saetze[2] take times.
  for (std::size_t i = 0; i < zeiten.size(); ++i) {
    TDatenStruktur& s = saetze[1 + i / 14];
    std::int32_t* felder[] = {&s.Param1, &s.Param2,  &s.Param3,  &s.Param4,  &s.Param5,  &s.Param6,  &s.Param7,
                              &s.Param8, &s.Param9, &s.Param10, &s.Param11, &s.Param12, &s.Param13, &s.Param14};
    *felder[i % 14] = zeiten[i];
  }
  return saetze;
}

// The block is 85 bytes: one leading byte, then 28 switching times of three bytes each. Time n
// starts at byte 1 + 3·(n−1), so time 2 starts at 4 and time 28 at 82.
TEST_F(Bloecke, HeizungsuhrBytes) {
  {
    SCOPED_TRACE("no heating clock");
    // This uses the fixture's empty records, so Einlesen finds nothing. Erstellen still writes all
    // 85 bytes, with leading byte 0x02.
    TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
    h.Einlesen();
    EXPECT_FALSE(h.fGelesen);
    h.Erstellen();
    TBytes erwartet(85, 0x00);
    erwartet[0] = 0x02;
    EXPECT_EQ(Bytes(compiler->UserParameterHeizungsuhr), erwartet);
  }
  {
    SCOPED_TRACE("switching times 1, 2 and 28");
    std::vector<std::int32_t> zeiten(28, 0);
    zeiten[0] = 0x0101061E;   // Monday 06:30 comfort
    zeiten[1] = 0x0A031600;   // every day 22:00 night
    zeiten[27] = 0x09042179;  // weekend, protection, hour and minute cut to their bits
    Datensaetze(Heizungsuhr(1, true, zeiten));
    TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
    h.Einlesen();
    EXPECT_TRUE(h.fGelesen);
    h.Erstellen();
    TBytes erwartet(85, 0x00);
    erwartet[0] = 0x01;
    // Each expected time packs as hour, minute, then a byte with the value's top byte in the high
    // nibble and its second byte in the low nibble. For example, 0x0A031600 gives 0x16, 0x00,
    // 0xA3. For time 28, hour 0x21 comes out as 0x01 and minute 0x79 as 0x39.
    const TBytes zeit1 = {0x06, 0x1E, 0x11}, zeit2 = {0x16, 0x00, 0xA3}, zeit28 = {0x01, 0x39, 0x94};
    std::copy(zeit1.begin(), zeit1.end(), erwartet.begin() + 1);
    std::copy(zeit2.begin(), zeit2.end(), erwartet.begin() + 4);
    std::copy(zeit28.begin(), zeit28.end(), erwartet.begin() + 82);
    EXPECT_EQ(Bytes(compiler->UserParameterHeizungsuhr), erwartet);
  }
}

TEST_F(Bloecke, HeizungsuhrAppendsNothingWithoutItsPrerequisites) {
  {
    SCOPED_TRACE("27 switching times");
    TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
    // vSchaltDaten must hold 28 entries. With one fewer, Erstellen appends nothing, not even the
    // leading byte.
    h.vSchaltDaten.pop_back();
    h.Erstellen();
    EXPECT_TRUE(Bytes(compiler->UserParameterHeizungsuhr).empty());
  }
  {
    SCOPED_TRACE("no target system");
    // With no target system, nothing is appended, even after Einlesen.
    Datensaetze({}, false);
    TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
    h.Einlesen();
    h.Erstellen();
    EXPECT_TRUE(Bytes(compiler->UserParameterHeizungsuhr).empty());
  }
}

TEST_F(Bloecke, HeizungsuhrRejectsValuesOutsideTheirSets) {
  const std::string caption = "TParameterHeizungsuhr::Erstellen-Error";
  struct Fall {
    std::int32_t polaritaet;
    std::int32_t zeit;
    std::function<void(TParameterHeizungsuhr&)> nachLesen;
    std::string text;
  };
  auto keins = [](TParameterHeizungsuhr&) {};
  // Values are reported as signed bytes, so 255 shows as −1. In 0x0B050000 both the weekday 11 and
  // the mode 5 are outside their sets, and the weekday is reported.
  const std::vector<Fall> faelle = {
      {2, 0, keins, "Dieses enum 'TEnumPolaritaetSperrobjekt = 2 wird nicht unterstützt!"},
      {255, 0, keins, "Dieses enum 'TEnumPolaritaetSperrobjekt = -1 wird nicht unterstützt!"},
      {0, 0, [](TParameterHeizungsuhr& h) { h.eHeizungsuhrAktiv = 3; },
       "Dieses enum 'TEnumBool = 3 wird nicht unterstützt!"},
      {0, 0x0B010000, keins, "Dieses enum 'TEnumWochentag = 11 wird nicht unterstützt!"},
      {0, 0x0B050000, keins, "Dieses enum 'TEnumWochentag = 11 wird nicht unterstützt!"},  // weekday first
      {0, 0x01050000, keins, "Dieses enum 'TEnumBetriebsmodus = 5 wird nicht unterstützt!"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    // Each case's time is switching time 2, which is Param2 of record 31. Time 1 is 0 and passes
    // every check.
    Datensaetze(Heizungsuhr(f.polaritaet, false, {0, f.zeit}));
    TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
    h.Einlesen();
    // This runs after Einlesen, so the value 3, which Bool3 cannot hold, replaces the flag that
    // was read.
    f.nachLesen(h);
    Fehler([&] { h.Erstellen(); }, caption, "ParameterHeizungsuhr", f.text);
  }
}

TEST_F(Bloecke, HeizungsuhrTakesTheDeviceSwitchingTimesUnlessOverwritten) {
  std::vector<std::int32_t> zeiten(28, 0);
  zeiten[3] = 0x0B010000;  // weekday 11: never packed while the device's bytes are used
  Datensaetze(Heizungsuhr(0, true, zeiten));
  // The device's 84 kept bytes at 0x428..0x47B replace all 28 switching times, so time 4's weekday
  // 11 is never checked. The leading byte, 0x03, still comes from the project.
  ziel->pOldDataHeizungsuhr = Fenster(0x428, 0x47B, 0x10);
  TParameterHeizungsuhr h(compiler.get(), compiler->UserParameterHeizungsuhr);
  h.Einlesen();
  h.Erstellen();
  TBytes erwartet = {0x03};
  for (std::uint8_t b : FensterBytes(84, 0x10)) erwartet.push_back(b);
  EXPECT_EQ(Bytes(compiler->UserParameterHeizungsuhr), erwartet);

  // With the overwrite flag set, the same records are packed from the project and the bad weekday
  // fails. Datensaetze gives an empty block, while ziel keeps its window and its flag.
  ziel->fUeberschreibenHeizungsuhr = true;
  Datensaetze(Heizungsuhr(0, true, zeiten));
  TParameterHeizungsuhr neu(compiler.get(), compiler->UserParameterHeizungsuhr);
  neu.Einlesen();
  Fehler([&] { neu.Erstellen(); }, "TParameterHeizungsuhr::Erstellen-Error", "ParameterHeizungsuhr",
         "Dieses enum 'TEnumWochentag = 11 wird nicht unterstützt!");
}

// ---------------------------------------------------------------------------
// Light scenes

TEST_F(Bloecke, SzenenBytes) {
  // The cases show the 73-byte layout, counting scenes s and outputs o from 0. Byte 0 has bit o
  // set for each output of data type 2. Byte 1 + o has bit s set when scene s sends output o. Byte
  // 9 + 8·s + o holds output o's value in scene s, so scene 1, output 2 lands at 9 + 8 + 2 = 19.
  struct Fall {
    const char* name;
    std::function<void(TParameterSzenen&)> setzen;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // block byte, value; all others 0
  };
  const std::vector<Fall> faelle = {
      {"no scene function", [](TParameterSzenen&) {}, {}},
      {"output 3 percentage, 50 % in scene 2",
       [](TParameterSzenen& s) {
         s.eDatentyp[2] = 2;
         s.eWerteTyp[2] = 1;
         s.vSzenen[1].nProzent[2] = 50;
         // 100 % gives 0xFF and 50 % gives 0x80. The 101 % of scene 3 leaves its byte, 9 + 24 + 2
         // = 35, at 0.
         s.vSzenen[2].nProzent[2] = 100;
         s.vSzenen[3].nProzent[2] = 101;
         s.vSzenen[4].nProzent[2] = 0x132;  // its low byte, 50
       },
       {{0, 0x04}, {19, 0x80}, {27, 0xFF}, {43, 0x80}}},
      {"percentage also for value type 0",
       [](TParameterSzenen& s) {
         s.eDatentyp[0] = 2;
         s.vSzenen[0].nProzent[0] = 100;
       },
       {{0, 0x01}, {9, 0xFF}}},
      {"value 0..255 takes the low byte",
       [](TParameterSzenen& s) {
         s.eDatentyp[7] = 2;
         s.eWerteTyp[7] = 2;
         // Value type 2 packs the low byte of nWert, 0xAB, into byte 9 + 56 + 7 = 72, and ignores
         // nProzent.
         s.vSzenen[7].nWert[7] = 0x1AB;
         s.vSzenen[7].nProzent[7] = 50;
       },
       {{0, 0x80}, {72, 0xAB}}},
      {"scenes 1 and 3 send output 1, scene 1 output 2",
       [](TParameterSzenen& s) {
         // Scenes 0 and 2 sending output 0 set bits 0 and 2 of byte 1, giving 0x05. Scene 7
         // sending output 7 sets bit 7 of byte 8.
         s.vSzenen[0].eAusgangSenden[0] = 1;
         s.vSzenen[0].eAusgangSenden[1] = 1;
         s.vSzenen[2].eAusgangSenden[0] = 1;
         s.vSzenen[7].eAusgangSenden[7] = 1;
       },
       {{1, 0x05}, {2, 0x01}, {8, 0x80}}},
      {"switching values",
       [](TParameterSzenen& s) {
         s.eDatentyp[1] = 1;
         // Switching values land at 9 + 8·s + o. Scene 0, output 1 gives 10, and scene 5, output 6
         // gives 55, even though output 6 is of type 0.
         s.vSzenen[0].eWertSchaltenAusgang[1] = 1;
         s.vSzenen[5].eWertSchaltenAusgang[6] = 1;  // type 0 switches as well
       },
       {{10, 0x01}, {55, 0x01}}},
      {"blind checks only its position",
       [](TParameterSzenen& s) {
         s.eDatentyp[4] = 3;
         // For data type 3 only eJalousiePosition is packed. Scene 0's switching value 7 and its
         // 50 % leave byte 9 at 0, and scene 1's position sets byte 21.
         s.vSzenen[0].eWertSchaltenAusgang[4] = 7;
         s.vSzenen[0].nProzent[4] = 50;
         s.vSzenen[1].eJalousiePosition[4] = 1;
       },
       {{21, 0x01}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case gets a fresh compiler and an empty block. Einlesen over no records sets the state
    // that setzen then changes.
    Datensaetze({});
    TParameterSzenen s(compiler.get(), compiler->UserParameterSzenen);
    s.Einlesen();
    f.setzen(s);
    s.Erstellen();
    TBytes erwartet(73, 0x00);
    for (const auto& [byte, wert] : f.bytes) erwartet[byte] = wert;
    EXPECT_EQ(Bytes(compiler->UserParameterSzenen), erwartet);
  }
}

TEST_F(Bloecke, SzenenAppendNothingWithoutTheirPrerequisites) {
  {
    SCOPED_TRACE("seven scenes");
    TParameterSzenen s(compiler.get(), compiler->UserParameterSzenen);
    // vSzenen must hold eight scenes. With seven, nothing is appended.
    s.vSzenen.pop_back();
    s.Erstellen();
    EXPECT_TRUE(Bytes(compiler->UserParameterSzenen).empty());
  }
  {
    SCOPED_TRACE("no target system");
    Datensaetze({}, false);
    TParameterSzenen s(compiler.get(), compiler->UserParameterSzenen);
    // Here Erstellen runs without Einlesen and without a target system, and appends nothing.
    s.Erstellen();
    EXPECT_TRUE(Bytes(compiler->UserParameterSzenen).empty());
  }
}

TEST_F(Bloecke, SzenenRejectValuesOutsideTheirSets) {
  const std::string caption = "TParameterSzenen::Erstellen-Error";
  struct Fall {
    std::function<void(TParameterSzenen&)> setzen;
    std::size_t angehaengt;  // bytes appended before the check
    std::string text;
  };
  // A fault stops the block just before its own byte. Output 1's send flag lives in byte 2, so 2
  // bytes come before it. Scene 1, output 0 sits at 9 + 8 = 17, and output 3's value type at 9 + 3
  // = 12. A data-type fault stops before byte 0.
  const std::vector<Fall> faelle = {
      {[](TParameterSzenen& s) { s.eDatentyp[4] = 4; }, 0,
       "Dieses enum 'TEnumDatentypAusgang = 4 wird nicht unterstützt!"},
      {[](TParameterSzenen& s) { s.vSzenen[2].eAusgangSenden[1] = 2; }, 2,
       "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"},
      {[](TParameterSzenen& s) { s.vSzenen[1].eWertSchaltenAusgang[0] = 255; }, 17,
       "Dieses enum 'TEnumBool = -1 wird nicht unterstützt!"},
      {[](TParameterSzenen& s) {
         s.eDatentyp[3] = 2;
         s.eWerteTyp[3] = 3;
       },
       12, "Dieses enum 'TEnumWerteTyp = 3 wird nicht unterstützt!"},
      {[](TParameterSzenen& s) {
         s.eDatentyp[0] = 3;
         s.vSzenen[0].eJalousiePosition[0] = 2;
       },
       9, "Dieses enum 'TEnumJalousiePosition = 2 wird nicht unterstützt!"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    Datensaetze({});
    TParameterSzenen s(compiler.get(), compiler->UserParameterSzenen);
    f.setzen(s);
    Fehler([&] { s.Erstellen(); }, caption, "ParameterSzenen", f.text);
    // Checks run byte by byte while appending, so the length shows which byte failed.
    EXPECT_EQ(compiler->UserParameterSzenen->GetLength(), f.angehaengt);
  }
}

TEST_F(Bloecke, SzenenTakeTheDeviceBlockUnlessOverwritten) {
  // The device's 73 bytes at 0x3DE..0x426 become the whole block. The data type 4, which a check
  // would reject, is never examined.
  ziel->pOldDataSzenen = Fenster(0x3DE, 0x426, 0x40);
  TParameterSzenen s(compiler.get(), compiler->UserParameterSzenen);
  s.eDatentyp[4] = 4;  // would be rejected
  s.Erstellen();
  EXPECT_EQ(Bytes(compiler->UserParameterSzenen), FensterBytes(73, 0x40));

  // With the flag set and a fresh block, the same data type 4 fails its check.
  ziel->fUeberschreibenSzenen = true;
  Datensaetze({});
  TParameterSzenen neu(compiler.get(), compiler->UserParameterSzenen);
  neu.eDatentyp[4] = 4;
  Fehler([&] { neu.Erstellen(); }, "TParameterSzenen::Erstellen-Error", "ParameterSzenen",
         "Dieses enum 'TEnumDatentypAusgang = 4 wird nicht unterstützt!");
}

// ---------------------------------------------------------------------------
// Control functions

TDbSteuerFunktion Temperatur(std::uint8_t datenTyp, std::uint8_t ueber, std::int32_t nUeber, std::uint8_t unter,
                             std::int32_t nUnter) {
  // Builds a temperature-dependent function (eFunktion 1) with base temperatures 30 and 20, delay
  // 5 above and polarity 1. The cases change only what they test.
  TDbSteuerFunktion f;
  f.eFunktion = 1;
  f.eDatenTyp = datenTyp;
  f.eWertBeiUeberschreiten = ueber;
  f.nWertBeiUeberschreiten = nUeber;
  f.eWertBeiUnterschreiten = unter;
  f.nWertBeiUnterschreiten = nUnter;
  f.nBasisTemperaturUeberschreiten = 30;
  f.nBasisTemperaturUnterschreiten = 20;
  f.nVerzoegerungUeberschreiten = 5;
  f.ePolaritaetSperrObjekt = 1;
  return f;
}

// The fields are int16, so out-of-range hours, minutes and values such as 25, 60 or 256 reach the
// generator unchanged.
tagSchaltDaten Zeit(int stunde, int minute, int datenTyp, int wert) {
  tagSchaltDaten s;
  s.snStunde = static_cast<std::int16_t>(stunde);
  s.snMinute = static_cast<std::int16_t>(minute);
  s.snDatenTyp = static_cast<std::int16_t>(datenTyp);
  s.snWert = static_cast<std::int16_t>(wert);
  return s;
}

// Builds a time switch (eFunktion 2) of data type 1 with exactly two switching times.
TDbSteuerFunktion Schaltuhr(tagSchaltDaten zeit1, tagSchaltDaten zeit2) {
  TDbSteuerFunktion f;
  f.eFunktion = 2;
  f.eDatenTyp = 1;
  f.vSchaltDaten = {zeit1, zeit2};
  return f;
}

TEST_F(Bloecke, SteuerfunktionBytes) {
  struct Fall {
    const char* name;
    std::function<TDbSteuerFunktion()> funktion;
    TBytes bytes;
  };
  // The cases show an 8-byte entry. Byte 0 has the data type in its high nibble, so 5 gives 0x50.
  // The low bits of byte 1 hold the function, 1 or 2. A temperature function then packs base,
  // delay and value above, followed by base, delay and value below. A time switch packs hour,
  // minute and value for each time. Function 0 writes only byte 0.
  const std::vector<Fall> faelle = {
      {"preset entry", [] { return TDbSteuerFunktion(); }, {0x00}},
      {"temperature dependent, value", [] {
         TDbSteuerFunktion f = Temperatur(5, 3, 200, 0, 0);
         f.eSperrObjekt = 1;
         return f;
       },
       {0x50, 0xA1, 0x1E, 0x05, 0xC8, 0x14, 0x00, 0x00}},
      {"time switch", [] { return Schaltuhr(Zeit(6, 30, 1, 1), Zeit(22, 15, 1, 0)); },
       {0x10, 0xD2, 0x06, 0x1E, 0x01, 0x16, 0x0F, 0x00}},
      {"time switch, hour 24, second time silent", [] { return Schaltuhr(Zeit(24, 59, 6, 255), Zeit(0, 0, 0, 0)); },
       {0x10, 0x92, 0x18, 0x3B, 0xFF, 0x00, 0x00, 0x00}},
      {"time switch with one switching time", [] {
         // With one switching time, the second time's three bytes are 0. This is the same result
         // as a silent second time of all zeros.
         TDbSteuerFunktion f = Schaltuhr(Zeit(6, 30, 1, 1), Zeit(0, 0, 0, 0));
         f.vSchaltDaten.pop_back();
         return f;
       },
       {0x10, 0x92, 0x06, 0x1E, 0x01, 0x00, 0x00, 0x00}},
      {"no function, data type 5", [] {
         // Function 0 with data type 5 writes the single byte 0x50.
         TDbSteuerFunktion f;
         f.eDatenTyp = 5;
         return f;
       },
       {0x50}},
      {"switching: 1 sends 1, 0 sends 0", [] { return Temperatur(1, 2, 0, 1, 0); },
       {0x10, 0xC1, 0x1E, 0x05, 0x01, 0x14, 0x00, 0x00}},
      {"switching ignores the value choice 3", [] { return Temperatur(1, 3, 99, 0, 0); },
       {0x10, 0x81, 0x1E, 0x05, 0x00, 0x14, 0x00, 0x00}},
      {"data type 3 sends no value byte", [] { return Temperatur(3, 2, 99, 3, 99); },
       {0x30, 0xC1, 0x1E, 0x05, 0x00, 0x14, 0x00, 0x00}},
      {"inverted polarity without a lock object", [] {
         // Under value choice 3, the value 7 below is sent as byte 7, and delay 255 fits byte 6
         // unchanged.
         TDbSteuerFunktion f = Temperatur(5, 0, 0, 3, 7);
         f.ePolaritaetSperrObjekt = 0;
         f.nVerzoegerungUnterschreiten = 255;
         return f;
       },
       {0x50, 0x51, 0x1E, 0x05, 0x00, 0x14, 0xFF, 0x07}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Datensaetze({});
    // Control function 2 packs its own entry, key 2. That entry is set after Einlesen, so it
    // replaces whatever was read.
    TParameterSteuerFunktionen s(compiler.get(), compiler->UserParameterSteuerFunktion_2, 2);
    s.Einlesen();
    EXPECT_TRUE(s.fGelesen);
    s.mapSteuerFunktionen[2] = f.funktion();
    s.Erstellen();
    EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_2), f.bytes);
  }
}

TEST_F(Bloecke, SteuerfunktionRejectsValuesOutsideTheirSets) {
  struct Fall {
    std::function<void(TDbSteuerFunktion&)> setzen;
    std::string text;
  };
  // The base function's value choices are 0, so no value is sent. A range fault in
  // nWertBeiUeberschreiten is still reported. Enumerations show as signed bytes, so 200 gives −56
  // and 255 gives −1.
  const std::vector<Fall> faelle = {
      {[](TDbSteuerFunktion& f) { f.eDatenTyp = 7; }, "Dieses enum 'TEnumDatenTyp = 7 wird nicht unterstützt!"},
      {[](TDbSteuerFunktion& f) { f.eWertBeiUeberschreiten = 4; },
       "Dieses enum 'TEnumWertUnterUeberSchreiten = 4 wird nicht unterstützt!"},
      {[](TDbSteuerFunktion& f) { f.eWertBeiUnterschreiten = 200; },
       "Dieses enum 'TEnumWertUnterUeberSchreiten = -56 wird nicht unterstützt!"},
      {[](TDbSteuerFunktion& f) { f.eSperrObjekt = 2; }, "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"},
      {[](TDbSteuerFunktion& f) { f.ePolaritaetSperrObjekt = 255; },
       "Dieses enum 'TEnumPolaritaetSperrObjekt = -1 wird nicht unterstützt!"},
      {[](TDbSteuerFunktion& f) { f.nWertBeiUeberschreiten = 300; }, "nValue=300 > 255"},  // sent or not
      {[](TDbSteuerFunktion& f) { f.nBasisTemperaturUeberschreiten = 0; }, "nValue=0 < 1"},
      {[](TDbSteuerFunktion& f) { f.nBasisTemperaturUnterschreiten = 256; }, "nValue=256 > 255"},
      {[](TDbSteuerFunktion& f) { f.nVerzoegerungUnterschreiten = -1; }, "nValue=-1 < 0"},
      {[](TDbSteuerFunktion& f) { f = Schaltuhr(Zeit(25, 0, 1, 1), Zeit(0, 0, 0, 0)); }, "nValue=25 > 24"},
      {[](TDbSteuerFunktion& f) { f = Schaltuhr(Zeit(0, 0, 1, 1), Zeit(0, 60, 0, 0)); }, "nValue=60 > 59"},
      {[](TDbSteuerFunktion& f) { f = Schaltuhr(Zeit(0, 0, 1, 256), Zeit(0, 0, 0, 0)); }, "nValue=256 > 255"},
      {[](TDbSteuerFunktion& f) { f = Schaltuhr(Zeit(0, 0, 1, 1), Zeit(0, 0, 7, 0)); },
       "Dieses enum 'TEnumDatenTyp = 7 wird nicht unterstützt!"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    Datensaetze({});
    // Einlesen runs first, which turns on the range checks for this control function 1.
    TParameterSteuerFunktionen s(compiler.get(), compiler->UserParameterSteuerFunktion_1, 1);
    s.Einlesen();
    TDbSteuerFunktion funktion = Temperatur(5, 0, 0, 0, 0);
    f.setzen(funktion);
    s.mapSteuerFunktionen[1] = funktion;
    Fehler([&] { s.Erstellen(); }, "TParameterSteuerFunktionen::Erstellen-Error", "ParameterSteuerFunktionen",
           f.text);
  }
}

// Without Einlesen, ranges go unchecked. Value 300 packs as its low byte 0x2C, and base
// temperature 0 packs as 0x00.
TEST_F(Bloecke, SteuerfunktionChecksRangesOnlyAfterReading) {
  TParameterSteuerFunktionen s(compiler.get(), compiler->UserParameterSteuerFunktion_1, 1);
  TDbSteuerFunktion f = Temperatur(5, 3, 300, 0, 0);
  f.nBasisTemperaturUeberschreiten = 0;
  s.mapSteuerFunktionen[1] = f;
  s.Erstellen();
  EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_1), (TBytes{0x50, 0x81, 0x00, 0x05, 0x2C, 0x14, 0x00, 0x00}));
}

TEST_F(Bloecke, SteuerfunktionDeviceBytesAndForeignNumbers) {
  struct Fall {
    const char* name;
    std::uint8_t funktion;
    bool ueberschreiben;
    bool fremdeNummer;
    TBytes bytes;
  };
  // Windows 0x47C..0x483 and 0x484..0x48B each hold eight bytes, one window per control function.
  const TBytes fenster1 = FensterBytes(8, 0xA0), fenster2 = FensterBytes(8, 0xB0);
  const TBytes projekt1 = {0x10, 0x92, 0x06, 0x1E, 0x01, 0x00, 0x00, 0x00};
  const std::vector<Fall> faelle = {
      {"time switch keeps the device bytes", 2, false, false, fenster1},
      {"no function keeps the device bytes", 0, false, false, fenster1},
      {"temperature dependent comes from the project", 1, false, false,
       {0x10, 0x81, 0x1E, 0x05, 0x00, 0x14, 0x00, 0x00}},
      {"overwrite flag set", 2, true, false, projekt1},
      {"a control function numbered 3", 2, false, true, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh fixture per case keeps ziel's windows and flag, and the blocks, from carrying over
    // between cases.
    TearDown();
    SetUp();
    ziel->pOldDataSteuerfunktion1 = Fenster(0x47C, 0x483, 0xA0);
    ziel->pOldDataSteuerfunktion2 = Fenster(0x484, 0x48B, 0xB0);
    // Only control function 1's overwrite flag varies. Function 2 never overwrites.
    ziel->fUeberschreibenSteuerfunktion1 = f.ueberschreiben;
    TParameterSteuerFunktionen s1(compiler.get(), compiler->UserParameterSteuerFunktion_1, 1);
    TParameterSteuerFunktionen s2(compiler.get(), compiler->UserParameterSteuerFunktion_2, 2);
    for (TParameterSteuerFunktionen* s : {&s1, &s2}) {
      s->Einlesen();
      TDbSteuerFunktion funktion =
          f.funktion == 1 ? Temperatur(1, 3, 0, 0, 0) : Schaltuhr(Zeit(6, 30, 1, 1), Zeit(0, 0, 0, 0));
      funktion.eFunktion = f.funktion;
      // A base temperature of 0 fails its range check if checked. The overwrite case still gives
      // bytes, so a time switch does not check it.
      funktion.nBasisTemperaturUeberschreiten = f.funktion == 1 ? 30 : 0;  // out of range unless checked
      // Both generators get the entry under key 1. For s2 this is not its own number, so s2 packs
      // its own entry, key 2.
      s->mapSteuerFunktionen[1] = funktion;
      // An extra entry numbered 3 makes both generators append nothing at all.
      if (f.fremdeNummer) s->mapSteuerFunktionen[3] = funktion;
      s->Erstellen();
    }
    EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_1), f.bytes);
    // Control function 2 is the preset entry: its window is taken whenever
    // it is written at all.
    EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_2), f.fremdeNummer ? TBytes{} : fenster2);
  }
}

TEST_F(Bloecke, SteuerfunktionenFromTheirRecords) {
  // Main record 80 has type 6933, and record 81 below holds its switching times in Param1 and
  // Param2.
  TDatenStruktur haupt = Satz(80, 6933, 0, 81);
  haupt.Param3 = 2;
  haupt.Param4 = 2;
  haupt.Param9 = 5;
  TDatenStruktur zeiten = Satz(81, 2, 80);
  zeiten.Param1 = 0x05FF0800;  // data type 5, value 255, 08:00
  zeiten.Param2 = 0x050A0C00;  // data type 5, value 10, 12:00
  Datensaetze({haupt, zeiten});
  TParameterSteuerFunktionen s1(compiler.get(), compiler->UserParameterSteuerFunktion_1, 1);
  TParameterSteuerFunktionen s2(compiler.get(), compiler->UserParameterSteuerFunktion_2, 2);
  for (TParameterSteuerFunktionen* s : {&s1, &s2}) {
    s->Einlesen();
    s->Erstellen();
  }
  EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_1), (TBytes{0x00}));
  // Times come out in record order: 08:00 with value 255, then 12:00 with value 10. Byte 0 carries
  // data type 5.
  EXPECT_EQ(Bytes(compiler->UserParameterSteuerFunktion_2), (TBytes{0x50, 0xD2, 0x08, 0x00, 0xFF, 0x0C, 0x00, 0x0A}));
}

}  // namespace
