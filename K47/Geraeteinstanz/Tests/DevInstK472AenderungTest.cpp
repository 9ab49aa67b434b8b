// One change of the device given back, on the fourteen-button K472 with the
// push-button library's own classes against etshost's project database:
// the device comes back as it was when the change began, also where its
// records had not caught up with it yet (a link that ETS's message removed
// from the object only), with the links that the change made or removed in
// ETS; a change whose road is broken off by an exception is given back,
// whichever guard it went through; and a give-back whose objects ETS made
// anew leaves no stale ETS id in the objects or the records, and no link
// lost in ETS.
#include <EtsObjekt.h>
#include <K472Felder.h>
#include <TsBetaetigung.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "DevInstK472Test.h"

namespace K47Test {
namespace {

class DevInstK472Aenderung : public TK472Umgebung {
 protected:
  int Tasten() override { return 14; }
  void SetUp() override {
    TK472Umgebung::SetUp();
    Licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
    Flur = Ets->Db.GruppenAdresseAnlegen(0x0A06, "Flur");
    Treppe = Ets->Db.GruppenAdresseAnlegen(0x0A07, "Treppe");
    Inst = Oeffne();
    ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  }
  TEtsObjekt* ObjektMit(int displayOrder) {
    for (auto& [h, o] : Inst->MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == displayOrder) return e;
    return nullptr;
  }
  MavuTsFktK472::TTsBetaetigung* Betaetigung() {
    return dynamic_cast<MavuTsFktK472::TTsBetaetigung*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6904));
  }
  // The object's links in its order: sub-group ids.
  static std::vector<int> Links(TEtsObjekt* o) {
    std::vector<int> v;
    for (const auto& l : o->GetSubGroupLinks()) v.push_back(l.SubGroupId);
    return v;
  }
  // ETS's links of the device, "object number -> address", the sending one
  // marked, sorted.
  std::vector<std::string> EtsLinks() {
    std::vector<std::string> v;
    for (const auto& l : Ets->Db.Links(Ets->DeviceId))
      v.push_back(std::to_string(l.ObjektNummer) + " -> " + std::to_string(l.Adresse) + (l.Send ? " send" : ""));
    std::sort(v.begin(), v.end());
    return v;
  }
  std::vector<std::string> Parameter() {
    std::vector<std::string> v;
    for (const auto& p : Ets->Db.Parameter(Ets->DeviceId))
      v.push_back(std::to_string(p.DisplayOrder) + "=" + std::to_string(p.Wert));
    std::sort(v.begin(), v.end());
    return v;
  }
  int Licht = 0, Flur = 0, Treppe = 0;
};

// ============================================================ the live state

// ETS's message 1146 removes a link from the object, not from its record
// yet. A change given back afterwards leaves the link away: the object and
// ETS have none, the stored records are as they were, and the rocker goes
// without the question for links that would be deleted.
TEST_F(DevInstK472Aenderung, ALinkRemovedOnlyFromTheObjectStaysRemovedAfterAGivenBackChange) {
  auto* b = Betaetigung();
  ASSERT_NE(b, nullptr);
  b->SetBetaetigung(2, 2);
  ASSERT_TRUE(b->CallModifyBetaetigung());
  TEtsObjekt* wippe = ObjektMit(2200);
  ASSERT_NE(wippe, nullptr) << "rocker 2 has its switching object";
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, wippe->Handle, true));
  // Button 5's object is linked too: the change below asks for it.
  TEtsObjekt* taste5 = ObjektMit(500);
  ASSERT_NE(taste5, nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(Flur, taste5->Handle, true));

  ASSERT_TRUE(Inst->UnLinkFromSubGroup(Licht, wippe->GetDevObjId()));
  ASSERT_EQ(wippe->GetSubGroupLinkCount(), 0);
  // ETS's state of an object, as the synchronisation hands it over, is not
  // written to the record either.
  ASSERT_TRUE(Inst->SetObjIdentToData(taste5->Handle, 3));
  const auto ets = EtsLinks();
  ASSERT_EQ(ets.size(), 1u);
  const auto gespeichert = Kanonisch(*Inst);

  // Pair 3 to a rocker, No at the question: the change is given back.
  b->SetBetaetigung(3, 2);
  Meldungen.clear();
  Antworten = {IDNO};
  EXPECT_FALSE(b->CallModifyBetaetigung());
  ASSERT_EQ(Meldungen.size(), 1u);
  ASSERT_EQ(ObjektMit(2200), wippe);
  EXPECT_EQ(wippe->GetSubGroupLinkCount(), 0);
  EXPECT_EQ(taste5->GetEtsStatus(), 3);
  EXPECT_EQ(EtsLinks(), ets);
  EXPECT_EQ(Kanonisch(*Inst), gespeichert);

  // Pair 2 back to buttons: nothing of the rocker is linked, nothing is asked.
  Meldungen.clear();
  b->SetBetaetigung(2, 1);
  EXPECT_TRUE(b->CallModifyBetaetigung());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(ObjektMit(2200), nullptr);
  EXPECT_EQ(EtsLinks(), ets);
}

// Links that a change made, removed or made the sending one on an object
// that stays: given back, the object and ETS hold the links as before,
// the sending one as before, and the stored device is the same.
TEST_F(DevInstK472Aenderung, LinksChangedOnAnObjectThatStaysAreGivenBackInEtsAndTheObject) {
  TEtsObjekt* taste3 = ObjektMit(300);
  ASSERT_NE(taste3, nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, taste3->Handle, true));
  ASSERT_TRUE(Inst->LinkToSubGroup(Flur, taste3->Handle, true));
  const auto links = Links(taste3);
  const auto ets = EtsLinks();
  ASSERT_EQ(ets.size(), 2u);
  const auto gespeichert = Kanonisch(*Inst);
  {
    TDeviceInstanz::TAenderungSonstZurueck aenderung(*Inst);
    ASSERT_TRUE(Inst->UnLinkFromSubGroup(Licht, taste3->GetDevObjId()));
    ASSERT_TRUE(Inst->LinkToSubGroup(Treppe, taste3->Handle, true));
    ASSERT_TRUE(Inst->GrpAdrSendend(Flur, taste3->GetDevObjId(), true));
    ASSERT_NE(EtsLinks(), ets);
  }
  EXPECT_FALSE(Inst->AenderungOffen());
  ASSERT_EQ(ObjektMit(300), taste3);
  EXPECT_EQ(Links(taste3), links);
  EXPECT_EQ(EtsLinks(), ets);
  EXPECT_EQ(Kanonisch(*Inst), gespeichert);
}

// ============================================================ exceptions

// A grid object whose combo-box row (tag 1) runs the given road as its
// handler, inside the change the grid puts around each cell event.
class TStrassenObjekt : public TDataBasis {
 public:
  TStrassenObjekt(HWND w, int s, int p) : TDataBasis(w, s, p, "Strasse", 0) {}
  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return 6905; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return false; }
  void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int, int) override {
    if (!grid) return;
    grid->SetColCount(2);
    BindGridEvents(*grid, this);
    AddRowComboBox(grid, "Strasse", 1, {{"Aus", 0}, {"Ein", 1}}, 1, 0, true);
  }
  void GridComboBoxChange(TObject*, TCell&, int, int) { Strasse(); }
  void GridEditChange(TObject*, TCell&, int, int) {}
  void GridEllipseClick(TObject*, TCell&, int, int) {}
  void GridSpinEditChange(TObject*, TCell&, int, int) {}
  void GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {}
  void GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {}
  void GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}
  void GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}
  std::function<void()> Strasse;
};

// Button 3's object, linked, goes with its parameter set to 0 in ETS; the
// road then asks ETS for a flag of that object, which ETS no longer has:
// the box, and the exception. Through each guard the change is given back
// as a whole: ETS's parameter, object and link, the object in the device,
// the records.
enum class TWache { GeraetSonstBehalten, GeraetBehaltenVorDemAbbruch, Gitter };
const char* Name(TWache w) {
  switch (w) {
    case TWache::GeraetSonstBehalten: return "DeviceInstanceKeptUnlessGivenBack";
    case TWache::GeraetBehaltenVorDemAbbruch: return "DeviceInstanceKeptBeforeTheBreak";
    default: return "Grid";
  }
}

void PrintTo(TWache w, std::ostream* os) { *os << Name(w); }

class DevInstK472Ausnahme : public DevInstK472Aenderung, public ::testing::WithParamInterface<TWache> {};

TEST_P(DevInstK472Ausnahme, ARoadBrokenOffByAnExceptionIsGivenBack) {
  TEtsObjekt* taste3 = ObjektMit(300);
  ASSERT_NE(taste3, nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, taste3->Handle, true));
  const int handle = taste3->Handle;
  TStrassenObjekt objekt(&Fenster, Inst->GetDevice()->System, Inst->GetDevice()->Handle);

  // The two steps of the road: the parameter in ETS through the device
  // instance, as a function object asks for it, then the flag.
  tagRecObjektFlag flag;
  flag.DeviceObjectId = taste3->GetDevObjId();
  auto strasse = [&](const std::function<void()>& dazwischen) {
    ASSERT_TRUE(objekt.ModifyObject(0, 300, 0, false));
    ASSERT_EQ(ObjektMit(300), nullptr);
    dazwischen();
    Inst->CheckObjektFlag(&flag);
  };
  auto weg = [&] {
    switch (GetParam()) {
      case TWache::GeraetSonstBehalten: {
        TDeviceInstanz::TAenderungSonstBehalten aenderung(*Inst);
        strasse([] {});
        break;
      }
      case TWache::GeraetBehaltenVorDemAbbruch: {
        TDeviceInstanz::TAenderungSonstZurueck aenderung(*Inst);
        strasse([&] { aenderung.Behalten(); });
        break;
      }
      case TWache::Gitter: {
        objekt.Strasse = [&] { strasse([] {}); };
        TDrawGridSE gitter;
        objekt.BuildInfoWindow(&gitter, nullptr, false, -1, -1);
        const int zeile = gitter.FindRow(1);
        ASSERT_GE(zeile, 0);
        gitter.ChooseComboValue(1, zeile, 0);
        break;
      }
    }
  };
  const auto objekte = Inst->Objekte();
  const auto gespeichert = Kanonisch(*Inst);
  const auto ets = EtsLinks();
  const auto parameter = Parameter();
  const auto etsObjekte = Ets->EtsObjektAnzahl();
  Meldungen.clear();
  EXPECT_THROW(weg(), std::exception);
  EXPECT_FALSE(Inst->AenderungOffen());
  ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Meldungen[0].Text, "DAL_END: DalGetDeviceObjectData");
  EXPECT_EQ(Parameter(), parameter);
  EXPECT_EQ(Ets->EtsObjektAnzahl(), etsObjekte);
  EXPECT_EQ(EtsLinks(), ets);
  TEtsObjekt* wieder = ObjektMit(300);
  ASSERT_NE(wieder, nullptr);
  EXPECT_EQ(wieder->Handle, handle);
  EXPECT_EQ(Links(wieder), std::vector<int>{Licht});
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(Kanonisch(*Inst), gespeichert);
}

INSTANTIATE_TEST_SUITE_P(Wachen, DevInstK472Ausnahme,
                         ::testing::Values(TWache::GeraetSonstBehalten, TWache::GeraetBehaltenVorDemAbbruch,
                                           TWache::Gitter),
                         [](const ::testing::TestParamInfo<TWache>& info) { return std::string(Name(info.param)); });

// ============================================================ ETS's ids

// ETS drops button 3's linked object with its parameter, and the change is
// given back: ETS makes the object anew under a new device object id. The
// object and its record take that id, ETS's object has the link, and the
// stored records name ETS's object: a save after the give-back stores the
// ids ETS holds. So also when the object's id was stale before the change
// (as after a session that ended unsaved after a give-back: the records
// named an object ETS had made anew, the link stood in ETS only): no link
// is lost in ETS, and the object takes ETS's ids and its link.
class DevInstK472EtsIds : public DevInstK472Aenderung, public ::testing::WithParamInterface<bool> {};

TEST_P(DevInstK472EtsIds, AGivenBackChangeLeavesNoStaleIdAndLosesNoLink) {
  const bool veraltet = GetParam();
  TEtsObjekt* taste3 = ObjektMit(300);
  ASSERT_NE(taste3, nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, taste3->Handle, true));
  const int altId = taste3->GetDevObjId();
  const auto ets = EtsLinks();
  ASSERT_EQ(ets.size(), 1u);
  const auto gespeichert = Kanonisch(*Inst);
  if (veraltet) {
    taste3->SetDevObjId(altId + 1000);
    taste3->ClearAllSubGroupLink();
    taste3->Write(*Inst->GetDatenSatz(taste3));
  }
  TStrassenObjekt objekt(&Fenster, Inst->GetDevice()->System, Inst->GetDevice()->Handle);
  Meldungen.clear();
  {
    TDeviceInstanz::TAenderungSonstZurueck aenderung(*Inst);
    ASSERT_TRUE(objekt.ModifyObject(0, 300, 0, false));
  }
  EXPECT_FALSE(Inst->AenderungOffen());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(EtsLinks(), ets);
  ASSERT_EQ(ObjektMit(300), taste3);
  int etsId = -1;
  for (const auto& o : Ets->Db.Objekte(Ets->DeviceId))
    if (o.Nummer == taste3->GetObjektNummer()) etsId = o.Id;
  EXPECT_NE(etsId, altId) << "ETS made the object anew";
  EXPECT_EQ(taste3->GetDevObjId(), etsId);
  EXPECT_EQ(Inst->GetDatenSatz(taste3)->*K472Felder::ObjektEts::DeviceObjectId, etsId);
  EXPECT_EQ(Links(taste3), std::vector<int>{Licht});
  EXPECT_EQ(Kanonisch(*Inst), gespeichert);
}

INSTANTIATE_TEST_SUITE_P(Objekt, DevInstK472EtsIds, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "IdStaleBefore" : "IdCurrentBefore");
                         });

}  // namespace
}  // namespace K47Test
