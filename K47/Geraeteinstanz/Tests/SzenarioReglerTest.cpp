// The room temperature controller of a K472 against etshost's project
// database: the operating mode and the loop count chosen in the
// controller's grid, as a user chooses them, change the controller's ETS
// communication objects, and the controller block that the compiler makes
// from the device instance's records follows, both from the controller
// generator and in the device image of the whole compile.
#include <Assembler.h>
#include <DatenManager.h>
#include <DrawGridSE.h>
#include <HexFileData.h>
#include <K472Compiler.h>
#include <ReglerFunktion.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "DevInstK472Test.h"
#include "ParameterRegler.h"

#include <array>
#include <filesystem>
#include <map>
#include <set>

namespace K47Test {
namespace {

constexpr int TypRegler = 6922;

// The controller's own communication objects (display orders).
const int ReglerObjekte[] = {3000, 3050, 3060, 3080, 3090, 3130, 3140, 3150,
                             3160, 3170, 3180, 3190, 3200, 3210, 3220, 3230};

class SzenarioRegler : public TK472Umgebung {
 protected:
  void SetUp() override {
    TK472Umgebung::SetUp();
    Dm.MainWindowHandle = &Voll;
    KompilerDatenEinrichten();
  }
  void TearDown() override {
    Gitter.UnbindEvents();
    PumpPostedMessages();
    Voll.Inst = nullptr;
    TK472Umgebung::TearDown();
  }
  // Opens the device with the full-access main window.
  void Oeffnen() {
    Inst = Neu();
    Voll.Inst = Inst.get();
    LetztesLaden = Inst->GetDataFromServer(&Voll, false, false);
  }
  MavuRtrFktK472::TReglerFunktion* Regler() {
    return dynamic_cast<MavuRtrFktK472::TReglerFunktion*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), TypRegler));
  }
  // Chooses a value in a combo row of the controller's grid and lets the
  // posted refreshes run.
  bool Waehle(int tag, int wert) {
    Gitter.Clear();
    Regler()->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
    const int zeile = Gitter.FindRow(tag);
    if (zeile < 0 || !Gitter.ChooseComboValue(1, zeile, wert)) return false;
    PumpPostedMessages();
    return true;
  }
  // Display order -> set (the ETS parameter's value) of each of the
  // controller's objects that exists, checked against ETS's objects.
  std::map<int, int> Objekte() {
    std::map<int, int> m;
    std::set<int> mitObjekt;
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) mitObjekt.insert(o.DisplayOrder);
    for (int d : ReglerObjekte) {
      const int set = Ets->Parameter(d);
      if (set > 0) m[d] = set;
      EXPECT_EQ(mitObjekt.count(d), set > 0 ? 1u : 0u) << d;
    }
    return m;
  }
  // The controller block compiled from the device instance's records, as
  // the compile command hands them to the compiler.
  std::vector<std::uint8_t> Block() {
    TMemoryStream leer;
    TDatenManager<TDatenStruktur> saetze(&leer);
    Inst->CopyStrukturDatenToDB(&saetze, nullptr);
    K472Compiler::TCompiler compiler(nullptr, &saetze, nullptr, nullptr, nullptr);
    TAsmBlock block("UserParameterRegler", nullptr, true);
    K472Compiler::TParameterRegler gen(&compiler, &block);
    gen.Einlesen();
    EXPECT_TRUE(gen.fGefunden);
    gen.Erstellen();
    return std::vector<std::uint8_t>(block.GetData(), block.GetData() + block.GetLength());
  }

  // The controller block in the user EEPROM of the device image that the
  // compiler entry makes, as the compile command calls it.
  std::vector<std::uint8_t> BlockImGeraet() {
    std::map<std::int32_t, std::uint16_t> assoziationen;
    Inst->ClearGrpAdrCache();
    EXPECT_TRUE(Inst->GetAssociationTable(assoziationen));
    K472Zielsystem::TK472Zielsystem ziel(Cdi.get(), Inst->GetEtsDeviceParam());
    ziel.pZielsystem->System.Soll.wFirmware = 0x0105;
    ziel.pZielsystem->ProjektId.dwSoll = 0x12345678;
    TMemoryStream leer, ausgabe;
    TDatenManager<TDatenStruktur> saetze(&leer);
    Inst->CopyStrukturDatenToDB(&saetze, nullptr);
    const auto meldungen = Meldungen.size();
    EXPECT_TRUE(_K472Compiler(&ziel, &saetze, Inst->GetEtsDeviceParam(), &assoziationen, &ausgabe));
    EXPECT_EQ(Meldungen.size(), meldungen) << ::testing::PrintToString(Texte());
    IxarZielsystemD::THexFileData eeprom(0x000, 0x48B, 0, 0xFF, 0);
    EXPECT_TRUE(eeprom.ReadAdd(ziel.pZielsystem->pCompilerOutput, "UserSoftwareEeprom", "", nullptr));
    std::vector<std::uint8_t> block;
    for (std::uint32_t a = 0x390; a <= 0x3DD; ++a) block.push_back(static_cast<std::uint8_t>(eeprom.GetData(a)));
    return block;
  }

  TVollzugriffHauptfenster Voll;
  TDrawGridSE Gitter;
};

// A new controller: one loop, heating, continuous PI.
const std::map<int, int> NeuerRegler = {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3160, 3}};

struct TFall {
  const char* Name;
  int Regelkreise, Betriebsart;
  std::map<int, int> Objekte;  // display order -> set of the controller's objects
};
void PrintTo(const TFall& f, std::ostream* os) { *os << f.Name; }

class SzenarioReglerFall : public SzenarioRegler, public ::testing::WithParamInterface<TFall> {};

TEST_P(SzenarioReglerFall, ModeAndLoopsChosenInTheGridChangeTheObjectsAndTheBlock) {
  const TFall& f = GetParam();
  Oeffnen();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  ASSERT_NE(Regler(), nullptr);
  EXPECT_EQ(Objekte(), NeuerRegler);
  const auto neu = Block();
  ASSERT_EQ(neu.size(), 78u);
  EXPECT_EQ(neu[0] & 0x1F, 0x01);
  EXPECT_EQ(BlockImGeraet(), neu);
  Meldungen.clear();

  if (f.Regelkreise == 2) {
    ASSERT_TRUE(Waehle(1, 1));
  }
  ASSERT_TRUE(Waehle(f.Regelkreise == 2 ? 55 : 2, f.Betriebsart));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(ProduktLuecken, 0);
  EXPECT_EQ(Regler()->GetValueOfRegelkreise(), f.Regelkreise - 1);
  EXPECT_EQ(Regler()->GetValueOfReglerBetriebsart(), f.Betriebsart);
  EXPECT_EQ(Objekte(), f.Objekte);

  // Byte 0 of the block: the loops in bit 4, the mode + 1 in bits 0 to 3.
  const auto block = Block();
  ASSERT_EQ(block.size(), 78u);
  EXPECT_EQ(block[0] & 0x1F, (f.Regelkreise == 2 ? 0x10 : 0) | (f.Betriebsart + 1));
  EXPECT_NE(block, neu);
  EXPECT_EQ(BlockImGeraet(), block);

  // Stored and read again, the controller keeps its objects and block.
  ASSERT_TRUE(Inst->WriteBlob());
  Gitter.Clear();
  Voll.Inst = nullptr;
  Inst.reset();
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_EQ(Objekte(), f.Objekte);
  EXPECT_EQ(Block(), block);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SzenarioReglerFall,
    ::testing::Values(
        TFall{"Kuehlen", 1, 1, {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3180, 3}}},
        TFall{"HeizenUndKuehlen", 1, 2, {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3090, 1}, {3160, 3}, {3180, 3}}},
        TFall{"GrundUndZusatzheizen", 1, 3, {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3160, 9}, {3170, 3}}},
        TFall{"GrundUndZusatzkuehlen", 1, 4, {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3180, 4}, {3190, 1}}},
        TFall{"GrundZusatzHeizenKuehlen",
              1,
              5,
              {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3090, 1}, {3160, 9}, {3170, 3}, {3180, 6}, {3190, 3}}},
        TFall{"ZweiKreiseHeizen", 2, 0, {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3150, 2}, {3160, 3}, {3200, 7}}},
        TFall{"ZweiKreiseKuehlen",
              2,
              1,
              {{3000, 1}, {3050, 1}, {3060, 1}, {3080, 1}, {3150, 2}, {3180, 3}, {3220, 5}}}));

// A change whose deletion question the user answers No leaves the
// controller, its records, its ETS objects and the block as they were.
TEST_F(SzenarioRegler, ARefusedModeChangeLeavesObjectsRecordsAndBlock) {
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Heizen");
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TEtsObjekt* stellgroesse = nullptr;
  for (auto& [h, o] : Inst->MapPointer)
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == 3160) stellgroesse = e;
  ASSERT_NE(stellgroesse, nullptr);
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, stellgroesse->Handle, true));
  const auto objekte = Objekte();
  const auto block = Block();
  const std::string records = Gespeichert(*Inst);
  Meldungen.clear();

  const struct {
    int tag, wert;
  } aenderungen[] = {{2, 1}, {1, 1}};
  for (const auto& a : aenderungen) {
    SCOPED_TRACE(a.tag);
    Antworten = {IDNO};
    ASSERT_TRUE(Waehle(a.tag, a.wert));
    ASSERT_FALSE(Meldungen.empty());
    EXPECT_EQ(Meldungen.back().Text, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?");
    EXPECT_EQ(Regler()->GetValueOfReglerBetriebsart(), 0);
    EXPECT_EQ(Regler()->GetValueOfRegelkreise(), 0);
    EXPECT_EQ(Objekte(), objekte);
    EXPECT_EQ(Ets->Db.Links(Ets->DeviceId).size(), 1u);
    EXPECT_EQ(Gespeichert(*Inst), records);
    EXPECT_EQ(Block(), block);
  }
}

}  // namespace
}  // namespace K47Test
