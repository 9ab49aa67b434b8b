// The push-button family of a fourteen-button K472 with the library's own
// classes, against etshost's project database: the buttons and rockers that
// the actuation settings give, with their records and ETS communication
// objects; pairs changed in the actuation grid as a user changes them; a
// change that the user or ETS refuses, which leaves device, records and
// ETS objects exactly as they were; and the family rebuilt from its stored
// records.
#include <DevInstK472_Tastsensor.h>
#include <DrawGridSE.h>
#include <FunktionBasis.h>
#include <FunktionsContainer.h>
#include <TsBetaetigung.h>
#include <TsTaste.h>
#include <TsWippe.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DevInstK472Test.h"

namespace K47Test {
namespace {

constexpr int TypBetaetigung = 6904, TypTaste = 6905, TypWippe = 6915, TypWippeStatus = 6921;

// What a refused change must leave alone: the objects with their place in
// the tree, the stored records, and on the ETS side the device's parameters,
// communication objects and links.
struct TStand {
  std::vector<std::string> Baum;
  std::vector<std::string> Records;
  std::vector<std::string> Parameter, EtsObjekte, Links;
};

void PruefeGleich(const TStand& ist, const TStand& soll) {
  EXPECT_EQ(ist.Baum, soll.Baum);
  EXPECT_EQ(ist.Records, soll.Records);
  EXPECT_EQ(ist.Parameter, soll.Parameter);
  EXPECT_EQ(ist.EtsObjekte, soll.EtsObjekte);
  EXPECT_EQ(ist.Links, soll.Links);
}

class SzenarioTastsensor : public TK472Umgebung {
 protected:
  int Tasten() override { return 14; }
  void SetUp() override {
    TK472Umgebung::SetUp();
    // The library's classes, not stand-ins.
    SetTastsensorKlassen(nullptr);
  }
  void TearDown() override {
    Gitter.UnbindEvents();
    TK472Umgebung::TearDown();
  }

  MavuTsFktK472::TTsBetaetigung* Betaetigung() {
    return dynamic_cast<MavuTsFktK472::TTsBetaetigung*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(),
                                                                                      TypBetaetigung));
  }
  // Chooses a pair's actuation in the actuation settings' grid, as a user
  // does, and lets the posted refreshes run.
  bool WaehlePaar(int paar, int wert) {
    auto* b = Betaetigung();
    if (!b) return false;
    Gitter.Clear();
    b->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
    const int zeile = Gitter.FindRow(paar - 2);
    if (zeile < 0 || !Gitter.ChooseComboValue(1, zeile, wert)) return false;
    PumpPostedMessages();
    return true;
  }

  // "Typ:Name@PosId<ParentTyp" of every object in Handle order.
  static std::vector<std::string> Baum(TK472Instanz& inst) {
    std::vector<std::string> v;
    for (auto& [h, o] : inst.MapPointer) {
      TDataBasis* eltern = inst.FindHandle(o->GetParent());
      v.push_back(std::to_string(o->GetTyp()) + ":" + o->GetName(false) + "@" + std::to_string(o->GetPosId()) + "<" +
                  std::to_string(eltern ? eltern->GetTyp() : 0));
    }
    return v;
  }
  TStand Stand(TK472Instanz& inst) {
    // A communication object made again in ETS has a new device object id;
    // the records name it by its display order and number there.
    std::map<std::string, std::string> etsIds;
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId))
      etsIds[std::to_string(o.Id)] = "D" + EtsText(o.DisplayOrder, o.Nummer);
    TStand s{Baum(inst), Kanonisch(Gespeichert(inst), etsIds), {}, {}, {}};
    for (auto& p : Ets->Db.Parameter(Ets->DeviceId))
      s.Parameter.push_back(std::to_string(p.DisplayOrder) + "=" + std::to_string(p.Wert));
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) s.EtsObjekte.push_back(EtsText(o.DisplayOrder, o.Nummer));
    for (auto& l : Ets->Db.Links(Ets->DeviceId))
      s.Links.push_back(std::to_string(l.ObjektNummer) + "->" + std::to_string(l.Adresse));
    std::sort(s.Parameter.begin(), s.Parameter.end());
    std::sort(s.EtsObjekte.begin(), s.EtsObjekte.end());
    return s;
  }
  std::set<std::string> EtsObjekte() {
    std::set<std::string> s;
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) s.insert(EtsText(o.DisplayOrder, o.Nummer));
    return s;
  }
  bool HatRecord(int handle, int typ) {
    for (auto& r : Inst->Records())
      if (r.Handle == handle && r.Typ == typ) return true;
    return false;
  }
  // The button or rocker of that number below the actuation settings.
  MavuTsFktK472::TFunktionsContainer* Container(int typ, int nummer) {
    for (TDataBasis* o : Inst->VomTyp(typ)) {
      if (auto* t = dynamic_cast<MavuTsFktK472::TTsTaste*>(o); t && t->GetTastenNummer() == nummer) return t;
      if (auto* w = dynamic_cast<MavuTsFktK472::TTsWippe*>(o); w && w->GetWippenNummer() == nummer) return w;
    }
    return nullptr;
  }

  // Button n with its switching function, its record, its place and its
  // ETS object n - 3 under display order 100n.
  void PruefeTaste(int n) {
    SCOPED_TRACE("Taste " + std::to_string(n));
    auto* t = Container(TypTaste, n);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(false).rfind("Taste " + std::to_string(n) + " [", 0), 0u) << t->GetName(false);
    EXPECT_EQ(t->GetPosId(), n);
    EXPECT_EQ(t->GetParent(), Betaetigung()->Handle);
    EXPECT_TRUE(HatRecord(t->Handle, TypTaste));
    ASSERT_NE(t->GetFunktion(), nullptr);
    EXPECT_EQ(t->GetFunktion()->GetTyp(), 6908);
    EXPECT_TRUE(HatRecord(t->GetFunktion()->Handle, 6908));
    EXPECT_EQ(Ets->Parameter(100 * n), 1);
    EXPECT_TRUE(EtsObjekte().count(EtsText(100 * n, n - 3)));
  }
  void PruefeKeineTaste(int n) {
    SCOPED_TRACE("keine Taste " + std::to_string(n));
    EXPECT_EQ(Container(TypTaste, n), nullptr);
    EXPECT_EQ(Ets->Parameter(100 * n), 0);
    for (const auto& o : EtsObjekte()) EXPECT_NE(o.rfind(std::to_string(100 * n) + "/", 0), 0u) << o;
  }
  // Rocker p at position 2p - 1 with its switching function, its status
  // object and their ETS objects: 2p - 4 under 2000 + 100p, 2p - 3 under
  // 1700 + 10(p - 1).
  void PruefeWippe(int p) {
    SCOPED_TRACE("Wippe " + std::to_string(p));
    auto* w = Container(TypWippe, p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetName(false).rfind("Wippe " + std::to_string(p) + " [", 0), 0u) << w->GetName(false);
    EXPECT_EQ(w->GetPosId(), 2 * p - 1);
    EXPECT_TRUE(HatRecord(w->Handle, TypWippe));
    ASSERT_NE(w->GetFunktion(), nullptr);
    EXPECT_EQ(w->GetFunktion()->GetTyp(), 6917);
    TDataBasis* status = nullptr;
    for (TDataBasis* s : Inst->VomTyp(TypWippeStatus))
      if (s->GetParent() == w->Handle) status = s;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetName(false), "Status Wippe " + std::to_string(p));
    EXPECT_TRUE(HatRecord(status->Handle, TypWippeStatus));
    EXPECT_EQ(Ets->Parameter(2000 + 100 * p), 1);
    EXPECT_TRUE(EtsObjekte().count(EtsText(2000 + 100 * p, 2 * p - 4)));
    EXPECT_GT(Ets->Parameter(1700 + 10 * (p - 1)), 0);
    EXPECT_TRUE(EtsObjekte().count(EtsText(1700 + 10 * (p - 1), 2 * p - 3)));
  }
  // Chooses a family switch (0 push-button, 1 controller, 2 scenes, 3 and 4
  // the control functions) in the system object's grid and lets the posted
  // refreshes run; answers the switch's value afterwards.
  bool Schalte(int schalter, bool ein) {
    auto* system = Inst->GetPointerFromSystem();
    Gitter.Clear();
    system->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
    const int zeile = Gitter.FindRow(schalter);
    EXPECT_GE(zeile, 0) << schalter;
    if (zeile < 0) return !ein;
    EXPECT_TRUE(Gitter.ChooseComboValue(1, zeile, ein ? 1 : 0)) << schalter;
    PumpPostedMessages();
    return Wert(schalter);
  }
  bool Wert(int schalter) {
    auto* system = Inst->GetPointerFromSystem();
    switch (schalter) {
      case 0: return system->GetValueOfTastsensorFunktion();
      case 1: return system->GetValueOfReglerFunktion();
      case 2: return system->GetValueOfSzenenFunktion();
      default: return system->GetValueOfSteuerFunktion(schalter - 2);
    }
  }
  // Chooses a function in the function row of a button's or rocker's grid
  // and lets the posted refreshes run.
  bool WaehleFunktion(MavuTsFktK472::TFunktionsContainer* container, int index) {
    if (!container) return false;
    Gitter.Clear();
    container->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
    const int zeile = Gitter.FindRow(MavuTsFktK472::TFunktionsContainer::TagFunktion);
    if (zeile < 0 || !Gitter.ChooseComboValue(1, zeile, index)) return false;
    PumpPostedMessages();
    return true;
  }
  // Every function that a button or rocker holds is live under the Handle
  // its container's record names, no record is left of a function that
  // went, and every live object has its record.
  void PruefeFunktionenUndRecords() {
    std::set<int> gehalten;
    for (int typ : {TypTaste, TypWippe})
      for (TDataBasis* o : Inst->VomTyp(typ)) {
        auto* c = dynamic_cast<MavuTsFktK472::TFunktionsContainer*>(o);
        ASSERT_NE(c->GetFunktion(), nullptr) << o->GetName(false);
        EXPECT_EQ(Inst->FindHandle(c->GetFunktion()->Handle), c->GetFunktion());
        EXPECT_EQ(Inst->GetDatenSatz(c)->Param3, c->GetFunktion()->Handle);
        gehalten.insert(c->GetFunktion()->Handle);
      }
    std::set<int> lebend, gespeichert;
    for (auto& [h, o] : Inst->MapPointer) lebend.insert(h);
    for (auto& r : Inst->Records()) {
      if (r.Typ <= 2) continue;
      gespeichert.insert(r.Handle);
      const bool istFunktion =
          (r.Typ >= 6907 && r.Typ <= 6920 && r.Typ != 6915) || (r.Typ >= 6929 && r.Typ <= 6931);
      if (istFunktion) {
        EXPECT_TRUE(gehalten.count(r.Handle)) << r.Typ << " " << r.Handle;
      }
    }
    EXPECT_EQ(gespeichert, lebend);
  }
  void PruefeKeineWippe(int p) {
    SCOPED_TRACE("keine Wippe " + std::to_string(p));
    EXPECT_EQ(Container(TypWippe, p), nullptr);
    EXPECT_EQ(Ets->Parameter(2000 + 100 * p), 0);
    EXPECT_EQ(Ets->Parameter(1700 + 10 * (p - 1)), 0);
  }

  TDrawGridSE Gitter;
};

TEST_F(SzenarioTastsensor, FourteenButtonsAllSetToButtonsGiveButtonsThreeToFourteen) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  EXPECT_EQ(ProduktLuecken, 0);
  ASSERT_NE(Betaetigung(), nullptr);
  for (int p = 2; p <= 7; ++p) EXPECT_EQ(Betaetigung()->GetBetaetigung(p), 1) << p;
  EXPECT_EQ(Inst->VomTyp(TypTaste).size(), 12u);
  for (int n = 3; n <= 14; ++n) PruefeTaste(n);
  for (int n : {1, 2}) EXPECT_EQ(Container(TypTaste, n), nullptr);
  EXPECT_TRUE(Inst->VomTyp(TypWippe).empty());
  for (int p = 1; p <= 7; ++p) PruefeKeineWippe(p);
}

// Each pair changed in the grid: the pair's objects, records and ETS
// objects follow, the other pairs stay untouched, and the stored family
// is rebuilt as it was.
struct TPaarFall {
  int Paar, Wert;
};
void PrintTo(const TPaarFall& f, std::ostream* os) {
  *os << "Paar" << f.Paar << (f.Wert == 2 ? "Wippe" : "OhneFunktion");
}

class SzenarioTastsensorPaar : public SzenarioTastsensor, public ::testing::WithParamInterface<TPaarFall> {};

TEST_P(SzenarioTastsensorPaar, APairChangedInTheGridGivesItsObjectsAndReloads) {
  const TPaarFall f = GetParam();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  Meldungen.clear();
  ASSERT_TRUE(WaehlePaar(f.Paar, f.Wert));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(ProduktLuecken, 0);
  EXPECT_EQ(Betaetigung()->GetBetaetigung(f.Paar), f.Wert);
  const int a = 2 * f.Paar - 1, b = 2 * f.Paar;
  PruefeKeineTaste(a);
  PruefeKeineTaste(b);
  if (f.Wert == 2)
    PruefeWippe(f.Paar);
  else
    PruefeKeineWippe(f.Paar);
  for (int n = 3; n <= 14; ++n)
    if (n != a && n != b) PruefeTaste(n);
  EXPECT_EQ(Inst->VomTyp(TypWippe).size(), f.Wert == 2 ? 1u : 0u);
  EXPECT_EQ(Inst->VomTyp(TypWippeStatus).size(), f.Wert == 2 ? 1u : 0u);

  // Stored, read by a new instance: the same tree and the same records,
  // and ETS's objects untouched by the reload.
  ASSERT_TRUE(Inst->WriteBlob());
  const TStand gespeichert = Stand(*Inst);
  Gitter.Clear();
  Fenster.Inst = nullptr;
  Inst.reset();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  PruefeGleich(Stand(*Inst), gespeichert);
  EXPECT_EQ(Betaetigung()->GetBetaetigung(f.Paar), f.Wert);

  // The rebuilt family can be changed back: the buttons come again.
  ASSERT_TRUE(WaehlePaar(f.Paar, 1));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  PruefeTaste(a);
  PruefeTaste(b);
  PruefeKeineWippe(f.Paar);
  EXPECT_TRUE(Inst->VomTyp(TypWippe).empty());
  EXPECT_TRUE(Inst->VomTyp(TypWippeStatus).empty());
}

INSTANTIATE_TEST_SUITE_P(Paare, SzenarioTastsensorPaar,
                         ::testing::Values(TPaarFall{2, 2}, TPaarFall{7, 2}, TPaarFall{5, 2}, TPaarFall{4, 0}));

// A change that is refused leaves everything as it was: the user answers
// No to the question about the linked object of button 3; ETS refuses the
// parameter of rocker 2; ETS refuses the parameter of button 6 after
// button 5 of the same pair was made; ETS refuses to give up the status
// object of rocker 2 after buttons 3 and 4 were made in its place; ETS
// refuses to give up button 6 after linked button 5 gave up its object;
// ETS refuses to give up rocker 2 after its linked status object did.
struct TVerweigerung {
  const char* Name;
  int Paar, Vorher, Wert;
  int VerweigerteOrdnung;  // ETS lacks this device parameter; 0: the user answers No
  int Verbunden = 0;       // with a refusal by ETS: the object of this display order is linked (answered Yes)
};
void PrintTo(const TVerweigerung& f, std::ostream* os) { *os << f.Name; }

class SzenarioTastsensorVerweigert : public SzenarioTastsensor,
                                     public ::testing::WithParamInterface<TVerweigerung> {};

TEST_P(SzenarioTastsensorVerweigert, LeavesDeviceRecordsAndEtsObjectsAsTheyWere) {
  const TVerweigerung f = GetParam();
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  if (f.Vorher != 1) {
    ASSERT_TRUE(WaehlePaar(f.Paar, f.Vorher));
  }
  ASSERT_EQ(Betaetigung()->GetBetaetigung(f.Paar), f.Vorher);
  if (f.VerweigerteOrdnung) {
    Ets->Sql("DELETE FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
             " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = " +
             std::to_string(f.VerweigerteOrdnung) + ")");
    ASSERT_EQ(Ets->Parameter(f.VerweigerteOrdnung), -1);
  }
  if (!f.VerweigerteOrdnung || f.Verbunden) {
    const int ordnung = f.Verbunden ? f.Verbunden : (2 * f.Paar - 1) * 100;
    TEtsObjekt* objekt = nullptr;
    for (auto& [h, o] : Inst->MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == ordnung) objekt = e;
    ASSERT_NE(objekt, nullptr);
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
    ASSERT_TRUE(Inst->LinkToSubGroup(licht, objekt->Handle, true));
    Antworten = {f.VerweigerteOrdnung ? IDYES : IDNO};
  }
  const TStand vorher = Stand(*Inst);
  if (f.Verbunden) {
    ASSERT_EQ(vorher.Links.size(), 1u);
  }
  Meldungen.clear();

  ASSERT_TRUE(WaehlePaar(f.Paar, f.Wert));
  if (f.VerweigerteOrdnung) {
    EXPECT_GT(ProduktLuecken, 0);
  }
  if (f.VerweigerteOrdnung && !f.Verbunden) {
    EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  } else {
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?");
  }
  EXPECT_EQ(Betaetigung()->GetBetaetigung(f.Paar), f.Vorher);
  PruefeGleich(Stand(*Inst), vorher);
  // The grid shows the old value again.
  Gitter.Clear();
  Betaetigung()->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
  ASSERT_GE(Gitter.FindRow(f.Paar - 2), 0);
  EXPECT_EQ(Gitter.Row(Gitter.FindRow(f.Paar - 2)).Editor.Value, f.Vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, SzenarioTastsensorVerweigert,
                         ::testing::Values(TVerweigerung{"AnswerNo", 2, 1, 2, 0},
                                           TVerweigerung{"EtsRefusesTheRocker", 2, 1, 2, 2200},
                                           TVerweigerung{"EtsRefusesTheSecondButton", 3, 0, 1, 600},
                                           TVerweigerung{"EtsKeepsTheOldRockersStatusObject", 2, 2, 1, 1710},
                                           TVerweigerung{"EtsKeepsTheSecondButtonOfALinkedPair", 3, 1, 2, 600, 500},
                                           TVerweigerung{"EtsKeepsTheRockerOfALinkedStatusObject", 2, 2, 0, 2200,
                                                         1710}));

// A family switched off as the last of the five switches takes the
// push-button family along. When ETS refuses to give up button 5 after
// linked button 3 gave up its object, the switch-off is refused and
// everything is as it was: button 3's object with its Handle, record and
// link, in the instance and in ETS. Before the last switch goes, the others
// are switched off in the system object's grid as a user does.
struct TAbschaltung {
  const char* Name;
  int Schalter;                  // the grid row of the switch that goes last
  std::vector<int> Vorher;       // switched on first
  std::vector<int> Abschalten;   // then switched off
};
void PrintTo(const TAbschaltung& f, std::ostream* os) { *os << f.Name; }

class SzenarioTastsensorAbschaltung : public SzenarioTastsensor,
                                      public ::testing::WithParamInterface<TAbschaltung> {};

TEST_P(SzenarioTastsensorAbschaltung, ARefusedSwitchOffKeepsTheLinksOfTheObjectsGivenUp) {
  const TAbschaltung f = GetParam();
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  for (int s : f.Vorher) ASSERT_TRUE(Schalte(s, true)) << s;
  for (int s : f.Abschalten) ASSERT_FALSE(Schalte(s, false)) << s;
  ASSERT_TRUE(Wert(f.Schalter));
  for (int s = 0; s <= 4; ++s) {
    if (s != f.Schalter) {
      ASSERT_FALSE(Wert(s)) << s;
    }
  }
  // Button 3's object linked, ETS without button 5's device parameter.
  TEtsObjekt* taste3 = nullptr;
  for (auto& [h, o] : Inst->MapPointer)
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == 300) taste3 = e;
  ASSERT_NE(taste3, nullptr);
  const int handle = taste3->Handle;
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, handle, true));
  Ets->Sql("DELETE FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
           " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = 500)");
  ASSERT_EQ(Ets->Parameter(500), -1);
  const TStand vorher = Stand(*Inst);
  ASSERT_EQ(vorher.Links.size(), 1u);
  Meldungen.clear();

  // Switched off, the question answered Yes: refused.
  EXPECT_TRUE(Schalte(f.Schalter, false));
  const std::vector<std::string> texte = Texte();
  EXPECT_NE(std::find(texte.begin(), texte.end(), "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"),
            texte.end())
      << ::testing::PrintToString(texte);
  EXPECT_GT(ProduktLuecken, 0);
  PruefeGleich(Stand(*Inst), vorher);
  TDataBasis* wieder = Inst->FindHandle(handle);
  ASSERT_NE(wieder, nullptr);
  EXPECT_EQ(dynamic_cast<TEtsObjekt*>(wieder)->GetSubGroupLinkCount(), 1);
  EXPECT_EQ(Inst->GetDatenSatz(wieder)->Param15, licht);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SzenarioTastsensorAbschaltung,
    ::testing::Values(TAbschaltung{"PushButtonFamily", 0, {}, {1}}, TAbschaltung{"Controller", 1, {}, {0}},
                      TAbschaltung{"Scenes", 2, {2}, {0, 1}}, TAbschaltung{"ControlFunction1", 3, {3}, {0, 1}},
                      TAbschaltung{"ControlFunction2", 4, {4}, {0, 1}}));

// A family switched off while button 3 holds that family's operation,
// chosen in its grid, with a linked object, and ETS without button 5's
// device parameter: the buttons' functions are adapted (the question is
// answered Yes), and then button 5 cannot give up its objects, while its
// own function is adapted (it holds the same operation, or the push-button
// family goes off with the controller on) or while the push-button family
// goes along with the controller. The
// switch-off is refused: every button keeps its function with its Handle,
// index, records, objects and links, every switch its value, the grid
// offers button 3's function as before, and the device image compiled from
// the records is byte for byte the one compiled before. With the parameter
// back in ETS the same switch-off goes through, leaves no record of a
// function behind, and the device compiles.
struct TFamilienAbschaltung {
  const char* Name;
  int Schalter;                 // the grid row of the switch that goes
  std::vector<int> Ein, Aus;    // switched on first, then off
  int Index, Typ;               // the family's operation for button 3, and its Datentyp
  bool AuchTaste5;              // button 5 gets the same operation
  int Verbunden;                // the display order whose object is linked
  int Zeile = -1, Wert = 0;     // a row of the operation's grid set to a value
};
void PrintTo(const TFamilienAbschaltung& f, std::ostream* os) { *os << f.Name; }

class SzenarioTastsensorFamilienAbschaltung : public SzenarioTastsensor,
                                              public ::testing::WithParamInterface<TFamilienAbschaltung> {
 protected:
  // Function Handle and index of every button and rocker, by Handle.
  std::map<int, std::pair<int, int>> Funktionen() {
    std::map<int, std::pair<int, int>> m;
    for (int typ : {TypTaste, TypWippe})
      for (TDataBasis* o : Inst->VomTyp(typ)) {
        auto* c = dynamic_cast<MavuTsFktK472::TFunktionsContainer*>(o);
        m[o->Handle] = {c->GetFunctionHandle(), c->GetFunctionIndex()};
      }
    return m;
  }
};

TEST_P(SzenarioTastsensorFamilienAbschaltung, ARefusedSwitchOffKeepsEveryButtonsFunction) {
  const TFamilienAbschaltung f = GetParam();
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  KompilerDatenEinrichten();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  for (int s : f.Ein) ASSERT_TRUE(Schalte(s, true)) << s;
  for (int s : f.Aus) ASSERT_FALSE(Schalte(s, false)) << s;
  std::vector<int> tasten{3};
  if (f.AuchTaste5) tasten.push_back(5);
  for (int n : tasten) {
    auto* taste = Container(TypTaste, n);
    ASSERT_TRUE(WaehleFunktion(taste, f.Index)) << n;
    ASSERT_EQ(taste->GetFunctionType(), f.Typ) << n;
    if (f.Zeile >= 0) {
      Gitter.Clear();
      taste->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
      ASSERT_GE(Gitter.FindRow(f.Zeile), 0) << n;
      ASSERT_TRUE(Gitter.ChooseComboValue(1, Gitter.FindRow(f.Zeile), f.Wert)) << n;
      PumpPostedMessages();
    }
  }
  TEtsObjekt* objekt = nullptr;
  for (auto& [h, o] : Inst->MapPointer)
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == f.Verbunden) objekt = e;
  ASSERT_NE(objekt, nullptr);
  const int handle = objekt->Handle;
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, handle, true));
  // Button 5's device parameter put aside in ETS's database.
  const std::string taste5 = " FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
                             " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = 500)";
  Ets->Sql("CREATE TABLE beiseite AS SELECT *" + taste5);
  Ets->Sql("DELETE" + taste5);
  ASSERT_EQ(Ets->Parameter(500), -1);
  std::vector<bool> schalter;
  for (int s = 0; s <= 4; ++s) schalter.push_back(Wert(s));
  const auto funktionen = Funktionen();
  const TStand vorher = Stand(*Inst);
  ASSERT_EQ(vorher.Links.size(), 1u);
  // What the device would get before the switch-off.
  TGeraeteBild bildVorher;
  ASSERT_TRUE(Kompiliere(bildVorher)) << ::testing::PrintToString(Texte());
  Meldungen.clear();

  EXPECT_TRUE(Schalte(f.Schalter, false));
  const std::vector<std::string> texte = Texte();
  EXPECT_NE(std::find(texte.begin(), texte.end(), "Funktion der Tasten/Wippen anpassen?"), texte.end())
      << ::testing::PrintToString(texte);
  EXPECT_GT(ProduktLuecken, 0);
  for (int s = 0; s <= 4; ++s) EXPECT_EQ(Wert(s), schalter[s]) << s;
  EXPECT_EQ(Funktionen(), funktionen);
  PruefeGleich(Stand(*Inst), vorher);
  TDataBasis* wieder = Inst->FindHandle(handle);
  ASSERT_NE(wieder, nullptr);
  EXPECT_EQ(dynamic_cast<TEtsObjekt*>(wieder)->GetSubGroupLinkCount(), 1);
  EXPECT_EQ(Inst->GetDatenSatz(wieder)->Param15, licht);
  for (int n : tasten) {
    SCOPED_TRACE("Taste " + std::to_string(n));
    auto* taste = Container(TypTaste, n);
    EXPECT_EQ(taste->GetFunctionType(), f.Typ);
    Meldungen.clear();
    Gitter.Clear();
    taste->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
    EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
    const int zeile = Gitter.FindRow(MavuTsFktK472::TFunktionsContainer::TagFunktion);
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(Gitter.Row(zeile).Editor.Value, f.Index);
  }
  // The device gets what it got before, byte for byte.
  Meldungen.clear();
  TGeraeteBild bildNachher;
  ASSERT_TRUE(Kompiliere(bildNachher)) << ::testing::PrintToString(Texte());
  EXPECT_EQ(bildNachher.User, bildVorher.User);
  EXPECT_EQ(bildNachher.Bcu, bildVorher.Bcu);

  // ETS with the parameter again: the switch goes off.
  Ets->Sql("INSERT INTO device_param SELECT * FROM beiseite");
  ASSERT_GE(Ets->Parameter(500), 0);
  EXPECT_FALSE(Schalte(f.Schalter, false));
  if (auto* taste = Container(TypTaste, 3)) {
    EXPECT_NE(taste->GetFunctionType(), f.Typ);
  }
  PruefeFunktionenUndRecords();
  // The device without the family compiles.
  Meldungen.clear();
  TGeraeteBild bildOhne;
  EXPECT_TRUE(Kompiliere(bildOhne)) << ::testing::PrintToString(Texte());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SzenarioTastsensorFamilienAbschaltung,
    ::testing::Values(
        TFamilienAbschaltung{"PushButtonFamilyWithTheControllerOn", 0, {}, {}, 2, 6909, false, 300},
        TFamilienAbschaltung{"ControllerTakingThePushButtonFamilyAlong", 1, {}, {0}, 7, 6914, false, 400},
        TFamilienAbschaltung{"Controller", 1, {}, {}, 7, 6914, true, 400},
        // The scene extension recalling an internal scene.
        TFamilienAbschaltung{"Scenes", 2, {2}, {}, 4, 6911, true, 400, 7, 1},
        TFamilienAbschaltung{"ControlFunction1", 3, {3}, {}, 9, 6930, true, 400},
        TFamilienAbschaltung{"ControlFunction2", 4, {4}, {}, 9, 6930, true, 400}));

// A function changed in the grid of its button or rocker, whose old
// object is linked, while ETS cannot make one of the new function's objects
// (the object is refused in ETS's database): the change is refused and the
// old function stays with its objects, their Handles, records and links,
// in the instance and in ETS.
struct TFunktionsWechsel {
  const char* Name;
  int Typ, Nummer;
  int Paar;             // made a rocker first; 0: buttons as they are
  int Index;            // the new function in the grid
  int DisplayOrder, Set, Objekt;  // the new function's object that ETS refuses
};
void PrintTo(const TFunktionsWechsel& f, std::ostream* os) { *os << f.Name; }

class SzenarioTastsensorFunktionsWechsel : public SzenarioTastsensor,
                                           public ::testing::WithParamInterface<TFunktionsWechsel> {};

TEST_P(SzenarioTastsensorFunktionsWechsel, ARefusedFunctionChangeKeepsTheOldObjectsWithTheirLinks) {
  const TFunktionsWechsel f = GetParam();
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  if (f.Paar) {
    ASSERT_TRUE(WaehlePaar(f.Paar, 2));
  }
  auto* container = Container(f.Typ, f.Nummer);
  ASSERT_NE(container, nullptr);
  const int altTyp = container->GetFunctionType(), altIndex = container->GetFunctionIndex();
  TEtsObjekt* objekt = nullptr;
  for (auto& [h, o] : Inst->MapPointer)
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == f.DisplayOrder) objekt = e;
  ASSERT_NE(objekt, nullptr);
  const int handle = objekt->Handle;
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, handle, true));
  Ets->Sql("CREATE TRIGGER verweigert BEFORE INSERT ON device_object WHEN NEW.comm_object_id IN "
           "(SELECT c.id FROM comm_object c JOIN parameter p ON p.id = c.parameter_id WHERE p.display_order = " +
           std::to_string(f.DisplayOrder) + " AND c.parameter_value = " + std::to_string(f.Set) +
           " AND c.number = " + std::to_string(f.Objekt) + ") BEGIN SELECT RAISE(IGNORE); END");
  const TStand vorher = Stand(*Inst);
  ASSERT_EQ(vorher.Links.size(), 1u);
  Meldungen.clear();

  // Chosen in the function row of the container's grid: ETS's refusal is
  // reported.
  Gitter.Clear();
  container->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
  const int zeile = Gitter.FindRow(MavuTsFktK472::TFunktionsContainer::TagFunktion);
  ASSERT_GE(zeile, 0);
  ASSERT_TRUE(Gitter.ChooseComboValue(1, zeile, f.Index));
  PumpPostedMessages();
  const std::vector<std::string> texte = Texte();
  ASSERT_EQ(texte.size(), 1u) << ::testing::PrintToString(texte);
  EXPECT_EQ(texte[0], "Beim Erzeugen des Objektes ist ein Fehler aufgetreten.\nDisplayOrder: " +
                          std::to_string(f.DisplayOrder) + "\nParameterValue: " + std::to_string(f.Set));

  EXPECT_EQ(container->GetFunctionType(), altTyp);
  EXPECT_EQ(container->GetFunctionIndex(), altIndex);
  PruefeGleich(Stand(*Inst), vorher);
  TDataBasis* wieder = Inst->FindHandle(handle);
  ASSERT_NE(wieder, nullptr);
  EXPECT_EQ(dynamic_cast<TEtsObjekt*>(wieder)->GetSubGroupLinkCount(), 1);
  EXPECT_EQ(Inst->GetDatenSatz(wieder)->Param15, licht);

  // Without the refusal the same change is made.
  Ets->Sql("DROP TRIGGER verweigert");
  Gitter.Clear();
  container->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
  ASSERT_TRUE(Gitter.ChooseComboValue(1, Gitter.FindRow(MavuTsFktK472::TFunktionsContainer::TagFunktion), f.Index));
  PumpPostedMessages();
  EXPECT_EQ(container->GetFunctionIndex(), f.Index);
  EXPECT_EQ(Inst->FindHandle(handle), nullptr);
  EXPECT_TRUE(EtsObjekte().count(EtsText(f.DisplayOrder, f.Objekt)));
  EXPECT_TRUE(Ets->Db.Links(Ets->DeviceId).empty());
}

INSTANTIATE_TEST_SUITE_P(Faelle, SzenarioTastsensorFunktionsWechsel,
                         ::testing::Values(TFunktionsWechsel{"ButtonSwitchingToDimming", TypTaste, 3, 0, 2, 300, 2, 12},
                                           TFunktionsWechsel{"RockerSwitchingToBlinds", TypWippe, 2, 2, 3, 2200, 3,
                                                             12}));

}  // namespace
}  // namespace K47Test

namespace K47Test {
namespace {

// Stored data whose switches and functions disagree in every way the
// program can store them: the push-button switch off with its buttons and
// their functions left, a rocker where its actuation byte says buttons, and
// the controller switched off with its objects and the buttons' controller
// operation left. Opened, the device synchronises without a fault: every
// function that the switches no longer allow gives way to none, records,
// objects and ETS agree, and what is then stored opens as it was.
TEST_F(SzenarioTastsensor, StoredSwitchesThatDisagreeWithTheFunctionsLoadConsistent) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_TRUE(WaehlePaar(2, 2));
  ASSERT_TRUE(WaehlePaar(7, 2));
  // Functions that need the push-button switch, the controller or the
  // scenes.
  ASSERT_TRUE(Container(TypTaste, 5)->SetFunctionType(2));
  ASSERT_TRUE(Container(TypTaste, 6)->SetFunctionType(4));
  ASSERT_TRUE(Container(TypTaste, 8)->SetFunctionType(7));
  ASSERT_TRUE(Container(TypWippe, 2)->SetFunctionType(4));
  PumpPostedMessages();
  ASSERT_EQ(Container(TypTaste, 8)->GetFunctionType(), 6914);
  ASSERT_EQ(Container(TypWippe, 2)->GetFunctionType(), 6920);
  // Pair 7 says buttons again, while its rocker stays.
  Betaetigung()->SetBetaetigung(7, 1);
  Betaetigung()->Write(*Inst->GetDatenSatz(Betaetigung()));
  // The push-button switch and the controller off, the scenes on, as
  // stored data may say.
  auto* system = Inst->GetPointerFromSystem();
  system->bTastsensorFunktion = false;
  system->bReglerFunktion = false;
  system->bSzenenFunktion = true;
  ASSERT_TRUE(Inst->WriteBlob());
  Gitter.Clear();
  Fenster.Inst = nullptr;
  Inst.reset();

  Meldungen.clear();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());

  // Only what the switches allow: none everywhere but the scene extension.
  std::map<int, int> tasten, wippen;
  for (TDataBasis* o : Inst->VomTyp(TypTaste)) {
    auto* t = dynamic_cast<MavuTsFktK472::TTsTaste*>(o);
    tasten[t->GetTastenNummer()] = t->GetFunctionType();
  }
  for (TDataBasis* o : Inst->VomTyp(TypWippe)) {
    auto* w = dynamic_cast<MavuTsFktK472::TTsWippe*>(o);
    wippen[w->GetWippenNummer()] = w->GetFunctionType();
  }
  std::map<int, int> erwartet;
  for (int n = 5; n <= 12; ++n) erwartet[n] = n == 6 ? 6911 : 6907;
  EXPECT_EQ(tasten, erwartet);
  EXPECT_EQ(wippen, (std::map<int, int>{{2, 6916}, {7, 6916}}));
  // The controller's objects are still there.
  EXPECT_NE(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922), nullptr);

  // Every button and rocker holds a live function under the Handle its
  // record names; every function object has its record and its container;
  // no record is left of a function that went.
  std::set<int> funktionen;
  for (int typ : {TypTaste, TypWippe})
    for (TDataBasis* o : Inst->VomTyp(typ)) {
      auto* c = dynamic_cast<MavuTsFktK472::TFunktionsContainer*>(o);
      ASSERT_NE(c->GetFunktion(), nullptr);
      EXPECT_EQ(Inst->FindHandle(c->GetFunktion()->Handle), c->GetFunktion());
      EXPECT_EQ(Inst->GetDatenSatz(c)->Param3, c->GetFunktion()->Handle);
      EXPECT_EQ(c->GetFunktion()->GetParent(), c->Handle);
      funktionen.insert(c->GetFunktion()->Handle);
    }
  std::set<int> lebend, gespeichert;
  for (auto& [h, o] : Inst->MapPointer) lebend.insert(h);
  for (auto& r : Inst->Records()) {
    if (r.Typ <= 2) continue;
    gespeichert.insert(r.Handle);
    const bool istFunktion = (r.Typ >= 6907 && r.Typ <= 6920 && r.Typ != 6915) || (r.Typ >= 6929 && r.Typ <= 6931);
    if (istFunktion) {
      EXPECT_TRUE(funktionen.count(r.Handle)) << r.Typ << " " << r.Handle;
    }
  }
  EXPECT_EQ(gespeichert, lebend);
  // The buttons' ETS objects follow their functions: none of button 8's
  // controller operation, the switching objects of the others gone.
  for (int n = 5; n <= 12; ++n) {
    if (n != 6) {
      EXPECT_NE(Ets->Parameter(100 * n), 1) << n;
    }
  }

  // Stored and opened again: the same device, records and ETS objects.
  ASSERT_TRUE(Inst->WriteBlob());
  const TStand gespeichertStand = Stand(*Inst);
  Fenster.Inst = nullptr;
  Inst.reset();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  PruefeGleich(Stand(*Inst), gespeichertStand);
}

}  // namespace
}  // namespace K47Test
