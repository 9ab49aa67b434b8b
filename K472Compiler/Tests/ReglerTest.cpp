// The controller's parameter block: the whole 78 bytes of a valid
// controller and of a project without one, single bytes and bit fields
// under changed values, every check with its text and the bytes appended
// before it, and the device's kept values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <Assembler.h>
#include <DatenManager.h>
#include <HexMemoryData.h>
#include <WinUser.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "CompilerFehler.h"
#include "ParameterRegler.h"

using namespace K472Compiler;

namespace {

using TQuelle = TDatenManager<TDatenStruktur>;
using TBytes = std::vector<std::uint8_t>;

// Reads a records file from the Datensaetze folder of the test data directory as raw bytes, and
// passes its contents and length to the record manager.
std::unique_ptr<TQuelle> Datensaetze(const char* datei) {
  std::ifstream in(std::filesystem::path(K47_TEST_DATA_DIR) / "Datensaetze" / datei, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return std::make_unique<TQuelle>(text.data(), static_cast<int>(text.size()));
}

// The block of Datensaetze/Regler.txt.
const TBytes kRegler = {
    0x83, 0x0A, 0x14, 0x4A, 0x00, 0x24, 0xE1, 0x32, 0x96, 0x32, 0xF0,                          // 0-10
    0xEC, 0x0A, 0xFB, 0x7F, 0x0F, 0x00, 0x0A, 0x06, 0x25, 0xF6, 0x0F, 0x3C, 0x1E, 0x05, 0x00,  // 11-25
    0x02, 0x32,                                                                                // 26-27
    0xDF, 0x78, 0x0C, 0x1A, 0xF4, 0xEC, 0x14, 0xD8, 0x28, 0x02, 0xBC, 0x0E, 0xD6, 0x1E, 0x0A,  // 28-42
    0xA9, 0x28, 0x64, 0x3C, 0x00, 0xF6, 0x0A, 0xFB, 0x05,                                      // 43-51
    0x50, 0x07, 0xD0, 0xF6, 0x0A, 0xE2, 0x1E, 0x26, 0x1E, 0xFF, 0x7F, 0x00, 0x80, 0x05, 0xFB,  // 52-66
    0x7F, 0x05,                                                                                // 67-68
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                      // 69-77
};

// The block of a project without a controller record.
const TBytes kOhneRegler = {
    0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // 0-10
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 11-25
    0x00, 0x00,                                                                                // 26-27
    0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 28-42
    0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                      // 43-51
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 52-66
    0x00, 0x01,                                                                                // 67-68
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                      // 69-77
};

// Holds one captured message box: its caption, its text and the flags given to the handler.
struct TBox {
  std::string Caption;
  std::string Text;
  UINT Flags;
};

// One generator over the records of `src`, on a compiler without ETS.
struct Regler : ::testing::Test {
  std::vector<TBox> boxen;
  std::unique_ptr<TQuelle> src;
  std::unique_ptr<TCompiler> compiler;
  // The generator appends to this block. Lesen replaces it, so each read starts from an empty
  // block.
  std::unique_ptr<TAsmBlock> block;
  std::unique_ptr<TParameterRegler> gen;

  void SetUp() override {
    // Each box is recorded and answered with IDOK, so a failed check stores one entry and then
    // throws.
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      boxen.push_back({caption, text, flags});
      return IDOK;
    });
    // Every test starts from the valid controller's records.
    Lesen(Datensaetze("Regler.txt"));
  }
  // Clearing the handler keeps later boxes away from this fixture's lambda.
  void TearDown() override { SetMessageBoxHandler({}); }

  void Lesen(std::unique_ptr<TQuelle> quelle) {
    // The generator holds the compiler and the block, and the compiler holds src. They are
    // released in that order before src is replaced.
    gen.reset();
    compiler.reset();
    src = std::move(quelle);
    // Only the records are given. There is no target system, parameters, associations or output
    // stream.
    compiler = std::make_unique<TCompiler>(nullptr, src.get(), nullptr, nullptr, nullptr);
    block = std::make_unique<TAsmBlock>("UserParameterRegler", nullptr, true);
    gen = std::make_unique<TParameterRegler>(compiler.get(), block.get());
    // Einlesen runs at once. Tests change members only afterwards, so Erstellen packs the changed
    // values.
    gen->Einlesen();
  }
  // Records without a controller.
  void OhneRegler() {
    TQuelle::TMap map;
    TDatenStruktur ds;
    ds.Handle = 1;
    // This is a single record of type 114 with no other records. Einlesen finds no controller in
    // it.
    ds.Typ = 114;
    map.emplace(1, ds);
    Lesen(std::make_unique<TQuelle>(map, nullptr));
  }
  TBytes Bytes() const { return TBytes(block->GetData(), block->GetData() + block->GetLength()); }
};

// The record with `handle` in `quelle`, changed in place.
TDatenStruktur& Satz(TQuelle& quelle, std::int32_t handle) {
  // Walks the manager's GetFirst/GetNext cursor. The returned reference points into quelle, so a
  // change made before Lesen is what Einlesen reads. An absent handle throws instead of returning
  // a null record.
  for (TDatenStruktur* ds = quelle.GetFirst(); ds != nullptr; ds = quelle.GetNext()) {
    if (ds->Handle == handle) return *ds;
  }
  throw std::runtime_error("no record " + std::to_string(handle));
}

// Text such as "83 0A 14 " lets a failed EXPECT_EQ show both blocks byte by byte. t has room for
// two digits, the space and the terminator.
std::string Hex(const TBytes& b) {
  std::string s;
  char t[4];
  for (std::uint8_t x : b) {
    std::snprintf(t, sizeof t, "%02X ", x);
    s += t;
  }
  return s;
}

}  // namespace

TEST_F(Regler, ValidControllerGivesItsWholeBlock) {
  // fGefunden confirms the controller record was read. The whole 78-byte block must then match
  // kRegler, with no box.
  ASSERT_TRUE(gen->fGefunden);
  gen->Erstellen();
  EXPECT_EQ(Hex(Bytes()), Hex(kRegler));
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Regler, WithoutControllerRecordTheZerosArePackedUnchecked) {
  OhneRegler();
  EXPECT_FALSE(gen->fGefunden);
  // Without a controller record, the members keep their initial values and are packed without
  // range checks, giving kOhneRegler.
  gen->Erstellen();
  EXPECT_EQ(Hex(Bytes()), Hex(kOhneRegler));
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Regler, WithoutCompilerNothingIsRead) {
  // A generator with no compiler reads nothing. fGefunden stays false and the members stay 0.
  TParameterRegler g(nullptr, block.get());
  g.Einlesen();
  EXPECT_FALSE(g.fGefunden);
  EXPECT_EQ(g.nProportionalbereichHeizen, 0);
}

// One byte of the block after a change of the valid controller's values.
TEST_F(Regler, BytesAndBitFields) {
  // Each case reads the valid controller again, changes members after Einlesen and checks one
  // byte. The block must still be complete at 78 bytes, with no box.
  struct Fall {
    const char* name;
    std::function<void(TParameterRegler&)> aendern;
    std::size_t index;
    std::uint8_t erwartet;
  };
  using R = TParameterRegler;
  const std::vector<Fall> faelle = {
      {"mode 5 gives 6",
       [](R& r) {
         // Mode 5 turns byte 0 from kRegler's 0x83 into 0x86.
         r.eReglerBetriebsart = 5;
         r.ePolaritaetGrundstufeHeizen = 1;
       },
       0, 0x86},
      {"lock 1, switch-off 1, two loops, heating",
       [](R& r) {
         r.eReglerBedienungSperrbar = 1;
         r.eReglerAbschalten = 1;
         r.eRegelkreise = 1;
         r.eReglerBetriebsart = 0;
       },
       0, 0x71},
      {"frost automatic 1", [](R& r) { r.eFrostschutzAutomatik = 1; }, 3, 0x2A},
      {"heating after reset", [](R& r) { r.eBetriebsartHeizenKuehlenReset = 0; }, 3, 0x46},
      {"cooling after reset", [](R& r) { r.eBetriebsartHeizenKuehlenReset = 1; }, 3, 0x42},
      {"common object 2 sets its bit unchecked", [](R& r) { r.fStellgrHeizenKuehlenGemObjekt = 2; }, 6, 0xE1},
      {"common object 0", [](R& r) { r.fStellgrHeizenKuehlenGemObjekt = 0; }, 6, 0x61},
      {"band of cooling 127", [](R& r) { r.nProportionalbereichKuehlen = 127; }, 9, 0x7F},
      {"reset time of heating 0", [](R& r) { r.nNachstellzeitHeizen = 0; }, 8, 0x00},
      {"lower hysteresis -128", [](R& r) { r.nUntereHysteresegrenze2PunktReglerHeizen = -128; }, 11, 0x80},
      {"cycle time 255", [](R& r) { r.nZykluszeitSchaltendeStellgroesse = 255; }, 15, 0xFF},
      {"automatic sending at 100 %", [](R& r) { r.nAutoSendenAenderungUm = 100; }, 17, 0x64},
      {"mode 0, shift allowed, both inverted",
       [](R& r) {
         r.eReglerBetriebsart = 0;
         r.ePolaritaetStellgroesseKuehlen = 0;
       },
       18, 0x07},
      {"both normal, shift disabled",
       [](R& r) {
         r.eTotzonenverschiebung = 0;
         r.ePolaritaetStellgroesseHeizen = 1;
       },
       18, 0x00},
      {"mode 3 takes the basic stage's polarities, ignoring the others",
       [](R& r) {
         // In mode 3, byte 18 takes the basic stage's polarities. The 7 in
         // ePolaritaetStellgroesseHeizen, outside its set, is neither packed nor checked.
         r.eReglerBetriebsart = 3;
         r.ePolaritaetGrundstufeHeizen = 1;
         r.ePolaritaetGrundstufeKuehlen = 0;
         r.ePolaritaetStellgroesseHeizen = 7;
       },
       18, 0x05},
      {"weighting 8 gives 9", [](R& r) { r.eMesswertbildungInternExtern = 8; }, 19, 0x29},
      {"external adjustment -1", [](R& r) { r.nAbgleichExternerFuehler = -1; }, 21, 0xFF},
      {"adjustment range 10 up, 10 down",
       [](R& r) {
         // Byte 27 puts the upward range in its high nibble and the negated downward range in its
         // low nibble. So 10 and −10 give 0xAA, and a downward 3 gives −3, or 0xD.
         r.nVerstellungBasisSolltempOben = 10;
         r.nVerstellungBasisSolltempUnten = -10;
       },
       27, 0xAA},
      {"restore mode, no presence, one value byte",
       [](R& r) {
         r.fSollwertverschiebungDauerhaft = 0;
         r.eBetriebsmodusUmschaltung = 0;
         r.eAnwesenheitsErfassung = 0;
       },
       28, 0x0F},
      {"night after reset", [](R& r) { r.eBetriebsmodusNachReset = 3; }, 28, 0xD2},
      {"permanent shift 2 gives no bit", [](R& r) { r.fSollwertverschiebungDauerhaft = 2; }, 28, 0x5F},
      {"comfort extension 255", [](R& r) { r.nDauerKomfortVerlaengerung = 255; }, 29, 0xFF},
      {"base temperature 21.5 high", [](R& r) { r.dBasisTemperatur = 21.5f; }, 30, 0x0C},
      {"base temperature 21.5 low", [](R& r) { r.dBasisTemperatur = 21.5f; }, 31, 0x33},
      {"base temperature 50.0 unchecked", [](R& r) { r.dBasisTemperatur = 50.0f; }, 30, 0x14},
      {"base temperature 50.0 unchecked, low", [](R& r) { r.dBasisTemperatur = 50.0f; }, 31, 0xE2},
      {"base temperature -0.5", [](R& r) { r.dBasisTemperatur = -0.5f; }, 30, 0x87},
      {"permanent base 2 gives no bit", [](R& r) { r.fBasisSollwertDauerhaft = 2; }, 32, 0xD4},
      {"standby set-back -128", [](R& r) { r.nAbsenkenSolltempStandbyHeizen = -128; }, 33, 0x80},
      {"heat protection 45", [](R& r) { r.nSolltempHitzeschutz = 45; }, 39, 0x14},
      {"heat protection 45, low", [](R& r) { r.nSolltempHitzeschutz = 45; }, 40, 0x65},
      {"additional stage, both inverted, no lock",
       [](R& r) {
         r.eSperrobjektZusatzstufe = 0;
         r.ePolaritaetZusatzstufeKuehlen = 0;
       },
       43, 0x39},
      {"lower additional cooling limit -5", [](R& r) { r.nUntereHysteresegrenze2PunktReglerZusatzKuehlen = -5; }, 50,
       0xFB},
      {"heating, valve protection, own set points", [](R& r) { r.eReglerBetriebsart = 0; }, 52, 0x51},
      {"cooling without either",
       [](R& r) {
         r.eReglerBetriebsart = 1;
         r.eVentilschutz = 0;
         r.eEigeneSollwerteRk2 = 0;
       },
       52, 0x02},
      {"modes 2 to 5 with valve protection only",
       [](R& r) {
         // Mode 5 leaves only 0x40 in byte 52. Mode 0 gives 0x51 and mode 1 without either option
         // gives 0x02.
         r.eReglerBetriebsart = 5;
         r.ePolaritaetGrundstufeHeizen = 1;
         r.eEigeneSollwerteRk2 = 0;
       },
       52, 0x40},
      {"loop 2 base temperature 21.3", [](R& r) { r.dBasisTemperaturRk2 = 213 * 0.1f; }, 54, 0x29},
      {"loop 2 standby set-back -20", [](R& r) { r.nAbsenkenSolltempStandbyHeizenRk2 = -20; }, 55, 0xEC},
      {"loop 2 outputs and kinds all 0",
       [](R& r) {
         r.ePolaritaetStellgroesseHeizenRk2 = 0;
         r.ePolaritaetStellgroesseKuehlenRk2 = 0;
         r.eArtKuehlregelungRk2 = 0;
         r.eArtHeizregelungRk2 = 0;
       },
       59, 0x30},
      {"step of 0.1 K", [](R& r) { r.eWertigkeitStufeSollwertverschiebung = 0; }, 68, 0x01},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Lesen(Datensaetze("Regler.txt"));
    f.aendern(*gen);
    gen->Erstellen();
    // Every case must produce the full 78 bytes before one of them is compared.
    ASSERT_EQ(block->GetLength(), 78u);
    EXPECT_EQ(block->GetData()[f.index], f.erwartet);
    EXPECT_TRUE(boxen.empty());
  }
}

// Record values as stored: the low byte of the field, read as signed.
TEST_F(Regler, StoredFieldsAreCheckedAsSignedBytes) {
  auto quelle = Datensaetze("Regler.txt");
  Satz(*quelle, 20).Param4 = 257;  // reads as 1, cooling
  Lesen(std::move(quelle));
  gen->Erstellen();
  // Byte 0 is 0x82 where kRegler has 0x83, which shows that 257 was read as 1.
  EXPECT_EQ(block->GetData()[0], 0x82);
  EXPECT_TRUE(boxen.empty());

  quelle = Datensaetze("Regler.txt");
  // The value 255 is read as −1, which is outside TEnumReglerBedienungSperrbar's set. That check
  // belongs to byte 0, so nothing is appended before it.
  Satz(*quelle, 20).Param5 = 255;
  Lesen(std::move(quelle));
  EXPECT_THROW(gen->Erstellen(), E_ErrorStr);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text.rfind("Dieses enum 'TEnumReglerBedienungSperrbar = -1 wird nicht unterstützt!\n", 0), 0u);
  EXPECT_EQ(block->GetLength(), 0u);
}

// Every check: its text, and the bytes appended before it.
TEST_F(Regler, FailedChecksReportTheFirstFaultAndStop) {
  // The block must hold exactly davor bytes, and those from ab onward must equal kRegler's. ab is
  // 1 only where a case changes eReglerBetriebsart, which alters byte 0 itself.
  struct Fall {
    std::function<void(TParameterRegler&)> aendern;
    std::string detail;
    std::uint32_t davor;  // bytes appended before the failed one
    std::size_t ab = 0;   // first of them compared with the valid controller's
  };
  using R = TParameterRegler;
  const std::string e = "Dieses enum '";
  const std::string n = " wird nicht unterstützt!";
  // Enumeration faults read their value as a signed byte, so 0xFF and 200 appear as −1 and −56. A
  // range text gives the name, the value and the bound broken, as in −4 > −5 for a lower
  // hysteresis limit whose highest allowed value is −5.
  const std::vector<Fall> faelle = {
      // Bytes 0-10.
      {[](R& r) { r.eReglerBedienungSperrbar = 0xFF; }, e + "TEnumReglerBedienungSperrbar = -1" + n, 0},
      {[](R& r) { r.eReglerBedienungSperrbar = 3; }, e + "TEnumReglerBedienungSperrbar = 3" + n, 0},
      {[](R& r) { r.eReglerAbschalten = 2; }, e + "TEnumReglerAbschalten = 2" + n, 0},
      {[](R& r) { r.eRegelkreise = 2; }, e + "TEnumRegelkreise = 2" + n, 0},
      {[](R& r) { r.eReglerBetriebsart = 6; }, e + "TEnumReglerBetriebsart = 6" + n, 0},
      {[](R& r) { r.nVerzoegerungFensterstatus = -1; }, "nVerzoegerungFensterstatus=-1 < 0", 1},
      {[](R& r) { r.nVerzoegerungFensterstatus = 256; }, "nVerzoegerungFensterstatus=256 > 255", 1},
      {[](R& r) { r.nFrostschutzdauerAutomatikBetrieb = 256; }, "nFrostschutzdauerAutomatikBetrieb=256 > 255", 2},
      {[](R& r) { r.eFrostschutzAutomatik = 6; }, e + "TEnumFrostschutzAutomatik = 6" + n, 3},
      {[](R& r) { r.eBetriebsartHeizenKuehlenReset = 3; }, e + "TEnumBetriebsartHeizenKuehlenReset = 3" + n, 3},
      {[](R& r) { r.eHeizenKuehlenUmschaltung = 2; }, e + "TEnumHeizenKuehlenUmschaltung = 2" + n, 3},
      {[](R& r) { r.eAutoSendUmschaltung = 2; }, e + "TEnumAutoSendUmschaltung = 2" + n, 3},
      {[](R& r) { r.nZyklischesSendenUmschaltung = 256; }, "nZyklischesSendenUmschaltung=256 > 255", 4},
      {[](R& r) { r.eStatusRegler = 3; }, e + "TEnumStatusRegler = 3" + n, 5},
      {[](R& r) { r.eEinzelStatus = 8; }, e + "TEnumEinzelStatus = 8" + n, 5},
      {[](R& r) { r.eVentilschutz = 2; }, e + "TEnumBool = 2" + n, 6},
      {[](R& r) { r.eMeldungHeizen = 2; }, e + "TEnumBool = 2" + n, 6},
      {[](R& r) { r.eMeldungKuehlen = 2; }, e + "TEnumBool = 2" + n, 6},
      {[](R& r) { r.eArtKuehlregelung = 3; }, e + "TEnumArtRegelung = 3" + n, 6},
      {[](R& r) { r.eArtHeizregelung = 3; }, e + "TEnumArtRegelung = 3" + n, 6},
      {[](R& r) { r.nProportionalbereichHeizen = 0; }, "nProportionalbereichHeizen=0 < 10", 7},
      {[](R& r) { r.nNachstellzeitHeizen = 256; }, "nNachstellzeitHeizen=256 > 255", 8},
      {[](R& r) { r.nProportionalbereichKuehlen = 5; }, "nProportionalbereichKuehlen=5 < 10", 9},
      {[](R& r) { r.nProportionalbereichKuehlen = 128; }, "nProportionalbereichKuehlen=128 > 127", 9},
      {[](R& r) { r.nNachstellzeitKuehlen = -1; }, "nNachstellzeitKuehlen=-1 < 0", 10},
      // Bytes 11-27.
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerHeizen = -4; },
       "nUntereHysteresegrenze2PunktReglerHeizen=-4 > -5", 11},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerHeizen = -129; },
       "nUntereHysteresegrenze2PunktReglerHeizen=-129 < -128", 11},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerHeizen = 4; }, "nObereHysteresegrenze2PunktReglerHeizen=4 < 5",
       12},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerKuehlen = 0; },
       "nUntereHysteresegrenze2PunktReglerKuehlen=0 > -5", 13},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerKuehlen = 128; },
       "nObereHysteresegrenze2PunktReglerKuehlen=128 > 127", 14},
      {[](R& r) { r.nZykluszeitSchaltendeStellgroesse = 0; }, "nZykluszeitSchaltendeStellgroesse=0 < 1", 15},
      {[](R& r) { r.nZykluszeitSchaltendeStellgroesse = 256; }, "nZykluszeitSchaltendeStellgroesse=256 > 255", 15},
      {[](R& r) { r.nZykluszeitAutoSenden = 256; }, "nZykluszeitAutoSenden=256 > 255", 16},
      {[](R& r) { r.nAutoSendenAenderungUm = 101; }, "nAutoSendenAenderungUm=101 > 100", 17},
      {[](R& r) { r.eTotzonenverschiebung = 2; }, e + "TEnumTempAenderung = 2" + n, 18},
      {[](R& r) { r.ePolaritaetStellgroesseHeizen = 200; }, e + "TEnumPolaritaet = -56" + n, 18},
      {[](R& r) { r.ePolaritaetStellgroesseKuehlen = 2; }, e + "TEnumPolaritaet = 2" + n, 18},
      {[](R& r) { r.eReglerBetriebsart = 3; }, e + "TEnumPolaritaet = 5" + n, 18, 1},  // basic stage heating
      {[](R& r) {
         // Mode 4 with heating polarity 1 passes the heating check, so the cooling polarity 9 is
         // the one reported.
         r.eReglerBetriebsart = 4;
         r.ePolaritaetGrundstufeHeizen = 1;
         r.ePolaritaetGrundstufeKuehlen = 9;
       },
       e + "TEnumPolaritaet = 9" + n, 18, 1},
      {[](R& r) { r.eTemperaturErfassung = 3; }, e + "TEnumTemperaturErfassung = 3" + n, 19},
      {[](R& r) {
         // With eTemperaturErfassung 0, the weighting is still checked, and 9 is outside its set.
         r.eTemperaturErfassung = 0;
         r.eMesswertbildungInternExtern = 9;
       },
       e + "TEnumMesswertbildungInternExtern = 9" + n, 19},
      {[](R& r) { r.eMesswertbildungInternExtern = 200; }, e + "TEnumMesswertbildungInternExtern = -56" + n, 19},
      {[](R& r) { r.nAbgleichInternerFuehler = 128; }, "nAbgleichInternerFuehler=128 > 127", 20},
      {[](R& r) { r.nAbgleichExternerFuehler = -129; }, "nAbgleichExternerFuehler=-129 < -128", 21},
      {[](R& r) { r.nAbfragezeitExternerFuehler = 256; }, "nAbfragezeitExternerFuehler=256 > 255", 22},
      {[](R& r) { r.nZyklischesSendenRaumtemperatur = -1; }, "nZyklischesSendenRaumtemperatur=-1 < 0", 23},
      {[](R& r) { r.nSendenBeiRaumtemperaturAenderungUm = 256; }, "nSendenBeiRaumtemperaturAenderungUm=256 > 255",
       24},
      {[](R& r) { r.nZyklischesSendenSolltemp = 256; }, "nZyklischesSendenSolltemp=256 > 255", 25},
      {[](R& r) { r.nSendenSolltempAenderungUm = -1; }, "nSendenSolltempAenderungUm=-1 < 0", 26},
      {[](R& r) { r.nVerstellungBasisSolltempOben = 11; }, "nVerstellungBasisSolltempOben=11 > 10", 27},
      {[](R& r) { r.nVerstellungBasisSolltempUnten = 1; }, "nVerstellungBasisSolltempUnten=1 > 0", 27},
      {[](R& r) { r.nVerstellungBasisSolltempUnten = -11; }, "nVerstellungBasisSolltempUnten=-11 < -10", 27},
      // Bytes 28-51.
      {[](R& r) { r.eBetriebsmodusUmschaltung = 2; }, e + "TEnumBetriebsmodusUmschaltung = 2" + n, 28},
      {[](R& r) { r.eAnwesenheitsErfassung = 3; }, e + "TEnumAnwesenheitsErfassung = 3" + n, 28},
      {[](R& r) { r.eBetriebsmodusNachReset = 5; }, e + "TEnumBetriebsmodusNachReset = 5" + n, 28},
      {[](R& r) { r.eBetriebsmodusNachReset = 0xFF; }, e + "TEnumBetriebsmodusNachReset = -1" + n, 28},
      {[](R& r) { r.nDauerKomfortVerlaengerung = 256; }, "nDauerKomfortVerlaengerung=256 > 255", 29},
      {[](R& r) { r.eAenderungSollwertBasisTemp = 4; }, e + "TEnumAenderungSollwertBasisTemp = 4" + n, 32},
      {[](R& r) { r.eTotzonenPosition = 2; }, e + "TEnumTotzonenPosition = 2" + n, 32},
      {[](R& r) { r.eAenderungStandbyTemp = 2; }, e + "TEnumTempAenderung = 2" + n, 32},
      {[](R& r) { r.eAenderungNachtTemp = 3; }, e + "TEnumTempAenderung = 3" + n, 32},
      {[](R& r) { r.nAbsenkenSolltempStandbyHeizen = 1; }, "nAbsenkenSolltempStandbyHeizen=1 > 0", 33},
      {[](R& r) { r.nAbsenkenSolltempStandbyHeizen = -129; }, "nAbsenkenSolltempStandbyHeizen=-129 < -128", 33},
      {[](R& r) { r.nAnhebenSolltempStandbyKuehlen = 128; }, "nAnhebenSolltempStandbyKuehlen=128 > 127", 34},
      {[](R& r) { r.nAbsenkenSolltempNachtHeizen = 1; }, "nAbsenkenSolltempNachtHeizen=1 > 0", 35},
      {[](R& r) { r.nAnhebenSolltempNachtKuehlen = -1; }, "nAnhebenSolltempNachtKuehlen=-1 < 0", 36},
      {[](R& r) { r.nTotzoneHeizenKuehlen = 128; }, "nTotzoneHeizenKuehlen=128 > 127", 41},
      {[](R& r) { r.nStufenabstandGrundZusatzStufe = -1; }, "nStufenabstandGrundZusatzStufe=-1 < 0", 42},
      {[](R& r) { r.eSperrobjektZusatzstufe = 2; }, e + "TEnumBool = 2" + n, 43},
      {[](R& r) { r.ePolaritaetZusatzstufeHeizen = 2; }, e + "TEnumPolaritaet = 2" + n, 43},
      {[](R& r) { r.ePolaritaetZusatzstufeKuehlen = 2; }, e + "TEnumPolaritaet = 2" + n, 43},
      {[](R& r) { r.eArtKuehlregelungZusatzstufe = 3; }, e + "TEnumArtRegelung = 3" + n, 43},
      {[](R& r) { r.eArtHeizregelungZusatzstufe = 3; }, e + "TEnumArtRegelung = 3" + n, 43},
      {[](R& r) { r.nProportionalbereichZusatzHeizen = 9; }, "nProportionalbereichZusatzHeizen=9 < 10", 44},
      {[](R& r) { r.nProportionalbereichZusatzHeizen = 128; }, "nProportionalbereichZusatzHeizen=128 > 127", 44},
      {[](R& r) { r.nNachstellzeitZusatzHeizen = 256; }, "nNachstellzeitZusatzHeizen=256 > 255", 45},
      {[](R& r) { r.nProportionalbereichZusatzKuehlen = 9; }, "nProportionalbereichZusatzKuehlen=9 < 10", 46},
      {[](R& r) { r.nNachstellzeitZusatzKuehlen = -1; }, "nNachstellzeitZusatzKuehlen=-1 < 0", 47},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerZusatzHeizen = -4; },
       "nUntereHysteresegrenze2PunktReglerZusatzHeizen=-4 > -5", 48},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerZusatzHeizen = 4; },
       "nObereHysteresegrenze2PunktReglerZusatzHeizen=4 < 5", 49},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerZusatzKuehlen = -129; },
       "nUntereHysteresegrenze2PunktReglerZusatzKuehlen=-129 < -128", 50},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerZusatzKuehlen = 128; },
       "nObereHysteresegrenze2PunktReglerZusatzKuehlen=128 > 127", 51},
      // Bytes 52-68.
      {[](R& r) { r.eEigeneSollwerteRk2 = 2; }, e + "TEnumBool = 2" + n, 52},
      {[](R& r) { r.nAbsenkenSolltempStandbyHeizenRk2 = -129; }, "nAbsenkenSolltempStandbyHeizenRk2=-129 < -128",
       55},
      {[](R& r) { r.nAbsenkenSolltempStandbyHeizenRk2 = 1; }, "nAbsenkenSolltempStandbyHeizenRk2=1 > 0", 55},
      {[](R& r) { r.nAnhebenSolltempStandbyKuehlenRk2 = 128; }, "nAnhebenSolltempStandbyKuehlenRk2=128 > 127", 56},
      {[](R& r) { r.nAbsenkenSolltempNachtHeizenRk2 = 1; }, "nAbsenkenSolltempNachtHeizenRk2=1 > 0", 57},
      {[](R& r) { r.nAnhebenSolltempNachtKuehlenRk2 = -1; }, "nAnhebenSolltempNachtKuehlenRk2=-1 < 0", 58},
      {[](R& r) { r.ePolaritaetStellgroesseHeizenRk2 = 200; }, e + "TEnumPolaritaet = -56" + n, 59},
      {[](R& r) { r.ePolaritaetStellgroesseKuehlenRk2 = 2; }, e + "TEnumPolaritaet = 2" + n, 59},
      {[](R& r) {
         // Both kinds are outside their sets. Cooling is checked first, so 3 is reported.
         r.eArtKuehlregelungRk2 = 3;
         r.eArtHeizregelungRk2 = 4;
       },
       e + "TEnumArtRegelung = 3" + n, 59},
      {[](R& r) { r.eArtHeizregelungRk2 = 3; }, e + "TEnumArtRegelung = 3" + n, 59},
      {[](R& r) { r.nProportionalbereichHeizenRk2 = 9; }, "nProportionalbereichHeizenRk2=9 < 10", 60},
      {[](R& r) { r.nNachstellzeitHeizenRk2 = 256; }, "nNachstellzeitHeizenRk2=256 > 255", 61},
      {[](R& r) { r.nProportionalbereichKuehlenRk2 = 128; }, "nProportionalbereichKuehlenRk2=128 > 127", 62},
      {[](R& r) { r.nNachstellzeitKuehlenRk2 = -1; }, "nNachstellzeitKuehlenRk2=-1 < 0", 63},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerHeizenRk2 = -4; },
       "nUntereHysteresegrenze2PunktReglerHeizenRk2=-4 > -5", 64},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerHeizenRk2 = 128; },
       "nObereHysteresegrenze2PunktReglerHeizenRk2=128 > 127", 65},
      {[](R& r) { r.nUntereHysteresegrenze2PunktReglerKuehlenRk2 = -4; },
       "nUntereHysteresegrenze2PunktReglerKuehlenRk2=-4 > -5", 66},
      {[](R& r) { r.nObereHysteresegrenze2PunktReglerKuehlenRk2 = 4; },
       "nObereHysteresegrenze2PunktReglerKuehlenRk2=4 < 5", 67},
      {[](R& r) { r.eWertigkeitStufeSollwertverschiebung = 2; },
       e + "TEnumWertigkeitStufeSollwertverschiebung = 2" + n, 68},
      // Two faults: the earlier one in block order is reported.
      {[](R& r) {
         // Byte 1 comes before byte 60, so only the window-status delay is reported and a single
         // byte is appended.
         r.nProportionalbereichHeizenRk2 = 0;
         r.nVerzoegerungFensterstatus = 300;
       },
       "nVerzoegerungFensterstatus=300 > 255", 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.detail);
    Lesen(Datensaetze("Regler.txt"));
    f.aendern(*gen);
    // Clears any boxes from before this call. Lesen raises none for valid records.
    boxen.clear();
    try {
      gen->Erstellen();
      ADD_FAILURE() << "no failed check";
    } catch (const E_ErrorStr& fehler) {
      // The text is the detail, the generator's source path and a line label, followed by a
      // positive line number and a final newline.
      const std::string kopf = f.detail + "\nFile: K472Compiler/Source/ParameterRegler\nLine: ";
      EXPECT_EQ(fehler.Text.rfind(kopf, 0), 0u) << fehler.Text;
      EXPECT_GT(std::stoi(fehler.Text.substr(kopf.size())), 0);
      EXPECT_EQ(fehler.Text.back(), '\n');
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].Caption, "TParameterRegler::Erstellen-Error");
      EXPECT_EQ(boxen[0].Text, fehler.Text);
      EXPECT_EQ(boxen[0].Flags, 0x10010u);
    }
    // The bytes before the failed one are those of the valid controller.
    ASSERT_EQ(block->GetLength(), f.davor);
    const TBytes b = Bytes();
    // Bytes from ab up to davor must match the valid controller's, so a failure keeps everything
    // appended before the faulty byte.
    EXPECT_EQ(TBytes(b.begin() + f.ab, b.end()), TBytes(kRegler.begin() + f.ab, kRegler.begin() + f.davor));
  }
}

// Without the controller record the range checks are skipped; the
// enumerations are still checked.
TEST_F(Regler, WithoutControllerRecordOnlyEnumerationsAreChecked) {
  OhneRegler();
  // Without a controller record, range checks are skipped. A band of 500, an upward 3 for the
  // downward range, and a set-back of −20 all pack.
  gen->nProportionalbereichHeizen = 500;
  gen->nVerstellungBasisSolltempUnten = 3;
  gen->nAbsenkenSolltempStandbyHeizen = -20;
  gen->Erstellen();
  EXPECT_TRUE(boxen.empty());
  EXPECT_EQ(block->GetData()[7], 0xF4);   // 500 & 0xFF
  EXPECT_EQ(block->GetData()[27], 0x0D);  // -3 in four bits
  EXPECT_EQ(block->GetData()[33], 0xEC);

  OhneRegler();
  // An enumeration outside its set still fails. Its check belongs to byte 68, so 68 bytes come
  // before it.
  gen->eWertigkeitStufeSollwertverschiebung = 2;
  EXPECT_THROW(gen->Erstellen(), E_ErrorStr);
  EXPECT_EQ(block->GetLength(), 68u);
}

// A controller without its output record stops at the switching cycle
// time, whose minimum is 1.
TEST_F(Regler, MissingOutputRecordFailsAtTheCycleTime) {
  auto quelle = Datensaetze("Regler.txt");
  // Changing record 28's type leaves the controller without its output record. The switching cycle
  // time stays 0 and fails on byte 15, after 15 bytes.
  Satz(*quelle, 28).Typ = 114;
  Lesen(std::move(quelle));
  EXPECT_THROW(gen->Erstellen(), E_ErrorStr);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text.rfind("nZykluszeitSchaltendeStellgroesse=0 < 1\n", 0), 0u);
  EXPECT_EQ(block->GetLength(), 15u);
}

// The device's own bytes of the base temperature, the standby and night
// set-back and raise and the dead zone replace the project's, unless the
// user chose to overwrite them.
TEST_F(Regler, KeptDeviceValues) {
  struct Fall {
    const char* name;
    bool ziel;
    bool fenster;
    bool ueberschreiben;
    bool regler;
    bool geraet;  // the device's bytes are taken
  };
  const std::vector<Fall> faelle = {
      {"window, flag clear", true, true, false, true, true},
      {"window, flag clear, no controller record", true, true, false, false, true},
      {"flag set", true, true, true, true, false},
      {"no window", true, false, false, true, false},
      {"no target system", false, false, false, true, false},
  };
  // Each of these seven block bytes i comes from device address 0x390 + i. Byte 30 comes from
  // 0x3AE and byte 41 from 0x3B9, the first and last addresses of the window.
  const std::vector<std::size_t> ersetzt = {30, 31, 33, 34, 35, 36, 41};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.regler)
      Lesen(Datensaetze("Regler.txt"));
    else
      OhneRegler();
    // This target has no ETS session or parameters. Only its window and its flag are used here.
    K472Zielsystem::TK472Zielsystem ziel(nullptr, nullptr);
    ziel.fUeberschreibenRegler = f.ueberschreiben;
    if (f.fenster) {
      ziel.pOldDataRegler = new K472Zielsystem::THexMemoryData(0x3AE, 0x3B9, 0, 0xFF, 0);
      // Each address holds its own low byte, so byte 30, taken from 0x3AE, reads 0xAE.
      for (std::uint32_t a = 0x3AE; a <= 0x3B9; ++a) ziel.pOldDataRegler->SetData(a, static_cast<std::uint8_t>(a));
    }
    // The compiler gets this local target for one Erstellen only. The "no target system" case
    // leaves Zielsystem null.
    if (f.ziel) compiler->Zielsystem = &ziel;
    gen->Erstellen();
    // Zielsystem is reset before the local ziel goes out of scope, so the compiler keeps no
    // pointer to it.
    compiler->Zielsystem = nullptr;
    ASSERT_EQ(block->GetLength(), 78u);
    const TBytes& projekt = f.regler ? kRegler : kOhneRegler;
    for (std::size_t i = 0; i < 78; ++i) {
      // Device bytes are expected only at the seven listed indexes. Every other byte, and every
      // byte when geraet is false, comes from the project's block.
      const bool geraet = f.geraet && std::find(ersetzt.begin(), ersetzt.end(), i) != ersetzt.end();
      EXPECT_EQ(block->GetData()[i], geraet ? static_cast<std::uint8_t>(0x390 + i) : projekt[i]) << i;
    }
  }
}

TEST_F(Regler, KeptDeviceValuesDoNotSpareTheChecks) {
  K472Zielsystem::TK472Zielsystem ziel(nullptr, nullptr);
  ziel.pOldDataRegler = new K472Zielsystem::THexMemoryData(0x3AE, 0x3B9, 0, 0x11, 0);
  compiler->Zielsystem = &ziel;
  // A standby set-back of 5 fails on byte 33, after bytes 30 and 31, which are among the kept
  // ones, were already appended.
  gen->nAbsenkenSolltempStandbyHeizen = 5;
  EXPECT_THROW(gen->Erstellen(), E_ErrorStr);
  // EXPECT_THROW catches the exception, so this reset still runs before the local ziel is
  // destroyed.
  compiler->Zielsystem = nullptr;
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text.rfind("nAbsenkenSolltempStandbyHeizen=5 > 0\n", 0), 0u);
  // Nothing was replaced.
  ASSERT_EQ(block->GetLength(), 33u);
  EXPECT_EQ(Bytes(), TBytes(kRegler.begin(), kRegler.begin() + 33));
}
