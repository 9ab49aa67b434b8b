// The four function families of the K472 device instance, switched on and
// off through the device system object against etshost's project
// database: the objects, records, ETS communication objects and system
// flags they make and remove, a refused deletion question that leaves
// everything as it was, and the push-button family's tables with stand-in
// push-button classes.
#include <FunktionBasis.h>
#include <FunktionsContainer.h>
#include <Heizungsuhr.h>
#include <ReglerFunktion.h>
#include <ReglerFunktionalitaet.h>
#include <ReglerRaumtemperaturMessung.h>
#include <Szene.h>
#include <SzenenFunktion.h>
#include <SteuerFunktion.h>
#include <TsBetaetigung.h>
#include <TsTaste.h>

#include <functional>

#include <DevInstK472_Tastsensor.h>

#include "DevInstK472Test.h"

namespace K47Test {
namespace {

using MavuK472::TTs7System;

// ------------------------------------------------------------ stand-in push-button classes

class TFakeObjekt : public TDataBasis {
 public:
  TFakeObjekt(HWND w, int s, int p, std::string n, int typ, int h) : TDataBasis(w, s, p, std::move(n), h), Typ(typ) {}
  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return Typ; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return true; }
  int Typ;
};

// The actuation settings: six bytes in Param5..Param10.
class TFakeBetaetigung : public TFakeObjekt {
 public:
  TFakeBetaetigung(HWND w, int s, int p, std::string n, int h) : TFakeObjekt(w, s, p, std::move(n), 6904, h) {}
  void Write(TDatenStruktur& r) override {
    TFakeObjekt::Write(r);
    int* f[] = {&r.Param5, &r.Param6, &r.Param7, &r.Param8, &r.Param9, &r.Param10};
    for (int i = 0; i < 6; ++i) *f[i] = Bytes[i];
  }
  void InitFromDB(TDatenStruktur& r) override {
    TFakeObjekt::InitFromDB(r);
    int* f[] = {&r.Param5, &r.Param6, &r.Param7, &r.Param8, &r.Param9, &r.Param10};
    for (int i = 0; i < 6; ++i) Bytes[i] = *f[i];
  }
  int Bytes[6] = {1, 1, 1, 1, 1, 1};
};

// A button or rocker; its number in Param5, its function index in Param6.
class TFakeContainer : public MavuTsFktK472::TFunktionsContainer {
 public:
  TFakeContainer(HWND w, int s, int p, std::string n, int typ, int nummer, int h)
      : TFunktionsContainer(w, s, p, std::move(n), h), Typ(typ), Nummer(nummer) {}
  int GetTyp() override { return Typ; }
  int GetIcon() override { return 0; }
  bool CreateFunction(int index) override {
    Index = index;
    return !ScheitertBeimAnlegen;
  }
  int GetFunctionType() override { return -1; }
  void FillFunctionList() override {}
  bool DeleteFunction() override { return true; }
  bool CheckFunction(bool& changed, bool apply) override {
    changed = MussAnpassen;
    if (apply) ++Angepasst;
    return true;
  }
  bool CheckFunctionValues(bool& changed, bool apply) override { return CheckFunction(changed, apply); }
  // Giving up the communication objects; ETS refuses those of the button
  // or rocker numbered VerweigertNummer.
  bool DeleteObjects() override {
    ++Freigegeben;
    return Nummer != VerweigertNummer;
  }
  bool CreateObjects(bool) override {
    ++Gemacht;
    return true;
  }
  // A real container answers true once it holds its function; the stand-in has none.
  bool DatenAbgleich(bool, bool) override { return true; }
  void Write(TDatenStruktur& r) override {
    TFunktionsContainer::Write(r);
    r.Param5 = Nummer;
    r.Param6 = Index;
  }
  void InitFromDB(TDatenStruktur& r) override {
    TFunktionsContainer::InitFromDB(r);
    Nummer = r.Param5;
    Index = r.Param6;
  }
  int Typ, Nummer, Index = -1, Angepasst = 0, Freigegeben = 0, Gemacht = 0;
  static inline bool ScheitertBeimAnlegen = false;
  static inline int VerweigertNummer = 0;
  static inline bool MussAnpassen = false;
};

class TFakeKlassen : public TTastsensorKlassen {
 public:
  TDataBasis* NeueTastsensorFunktion(HWND w, int s, int p, const std::string& n, int h) override {
    return new TFakeObjekt(w, s, p, n, 6902, h);
  }
  TDataBasis* NeuesSperrverhalten(HWND w, int s, int p, const std::string& n, int, int h) override {
    return new TFakeObjekt(w, s, p, n, 6903, h);
  }
  TDataBasis* NeueBetaetigung(HWND w, int s, int p, const std::string& n, int, int h) override {
    auto* b = new TFakeBetaetigung(w, s, p, n, h);
    std::copy(std::begin(Bytes), std::end(Bytes), b->Bytes);
    return b;
  }
  MavuTsFktK472::TFunktionsContainer* NeueTaste(HWND w, int s, int p, const std::string& n, int nr, int h) override {
    return new TFakeContainer(w, s, p, n, 6905, nr, h);
  }
  MavuTsFktK472::TFunktionsContainer* NeueWippe(HWND w, int s, int p, const std::string& n, int nr, int h) override {
    return new TFakeContainer(w, s, p, n, 6915, nr, h);
  }
  TDataBasis* NeuerWippeStatus(HWND w, int s, int p, const std::string& n, int, int h) override {
    return new TFakeObjekt(w, s, p, n, 6921, h);
  }
  TDataBasis* NeueFunktion(HWND w, TDatenStruktur& r) override {
    if (r.Typ != 6908) return nullptr;
    return new TFakeObjekt(w, r.System, r.Parent, r.Name, 6908, r.Handle);
  }
  int GetBetaetigung(TDataBasis* b, int byte) override { return static_cast<TFakeBetaetigung*>(b)->Bytes[byte - 1]; }
  int GetNummer(TDataBasis* o) override {
    auto* c = dynamic_cast<TFakeContainer*>(o);
    return c ? c->Nummer : 0;
  }
  bool CreateObjects(TDataBasis* o) override {
    Aufrufe.push_back("Create:" + o->GetName(false));
    return true;
  }
  bool DeleteObjects(TDataBasis* o) override {
    Aufrufe.push_back("Delete:" + o->GetName(false));
    return true;
  }
  int Bytes[6] = {1, 1, 1, 1, 1, 1};
  std::vector<std::string> Aufrufe;
};

// An object that records its synchronisation and then does what it is told.
class TAbgleichObjekt : public TFakeObjekt {
 public:
  TAbgleichObjekt(HWND w, int h, std::vector<int>& besucht)
      : TFakeObjekt(w, 0, 0, "Abgleich", 7000, h), Besucht(besucht) {}
  bool DatenAbgleich(bool, bool) override {
    Besucht.push_back(Handle);
    if (Aktion) Aktion();
    return true;
  }
  std::vector<int>& Besucht;
  std::function<void()> Aktion;
};

// ------------------------------------------------------------ fixtures

class DevInstK472Familien : public TK472Umgebung {
 protected:
  void SetUp() override {
    TK472Umgebung::SetUp();
    TFakeContainer::ScheitertBeimAnlegen = false;
    TFakeContainer::MussAnpassen = false;
    TFakeContainer::VerweigertNummer = 0;
  }
  TTs7System* System() { return Inst->GetPointerFromSystem(); }
  std::vector<bool> Flags() {
    bool f[6] = {};
    Inst->GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
    return std::vector<bool>(f, f + 6);
  }
  // "name@posId" of the children of an object, in Handle order.
  std::vector<std::string> Kinder(TDataBasis* parent) {
    std::vector<std::string> v;
    for (auto& [h, o] : Inst->MapPointer)
      if (o->GetParent() == parent->Handle && o->GetTyp() != 806)
        v.push_back(o->GetName(false) + "@" + std::to_string(o->GetPosId()));
    return v;
  }
  std::set<int> RecordHandles() {
    std::set<int> s;
    for (auto& r : Inst->Records()) s.insert(r.Handle);
    return s;
  }
  // Switches a family through the device system object, as its grid does.
  bool Schalte(bool TTs7System::*schalter, bool wert, int art) {
    System()->*schalter = wert;
    switch (art) {
      case 3: return System()->CallModifySzenenFunktion();
      case 4: return System()->CallModifyReglerFunktion();
      case 5: return System()->CallModifyOrdnerTastsensorFunktion();
      default: return System()->CallModifySteuerFunktion(art - 16);
    }
  }
};

class DevInstK472Tastsensor : public DevInstK472Familien {
 protected:
  int Tasten() override { return 14; }
  void SetUp() override {
    DevInstK472Familien::SetUp();
    SetTastsensorKlassen(&Klassen);
  }
  void TearDown() override {
    DevInstK472Familien::TearDown();
    SetTastsensorKlassen(nullptr);
  }
  TDataBasis* Betaetigung() { return Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6904); }
  TFakeKlassen Klassen;
};

// ============================================================ synchronisation

// Objects that delete others or make new ones while they are synchronised:
// every object still alive is visited once, in Handle order; one deleted
// before its turn is passed over, one made on the way is not visited.
TEST_F(DevInstK472Familien, SynchronisationVisitsEveryLiveObjectOnceInMapOrder) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  std::vector<int> besucht;
  const int h = Inst->MapPointer.rbegin()->first + 1;
  std::vector<TAbgleichObjekt*> o;
  for (int i = 0; i < 5; ++i) {
    o.push_back(new TAbgleichObjekt(&Fenster, h + i, besucht));
    Inst->SetPointer2List(o.back());
  }
  // The first deletes the third and makes a new one; the fourth deletes
  // the first, which was visited already.
  o[0]->Aktion = [&] {
    Inst->DeletePointerFromList(o[2]);
    Inst->SetPointer2List(new TAbgleichObjekt(&Fenster, h + 10, besucht));
  };
  o[3]->Aktion = [&] { Inst->DeletePointerFromList(o[0]); };
  EXPECT_TRUE(Inst->DatenAbgleich(true, false));
  EXPECT_EQ(besucht, (std::vector<int>{h, h + 1, h + 3, h + 4}));
  EXPECT_EQ(Inst->FindHandle(h), nullptr);
  EXPECT_EQ(Inst->FindHandle(h + 2), nullptr);
  ASSERT_NE(Inst->FindHandle(h + 10), nullptr);
  // A second walk visits the survivors and the new one.
  besucht.clear();
  o[3]->Aktion = nullptr;
  EXPECT_TRUE(Inst->DatenAbgleich(true, false));
  EXPECT_EQ(besucht, (std::vector<int>{h + 1, h + 3, h + 4, h + 10}));
}

// ============================================================ controller

TEST_F(DevInstK472Familien, NewDeviceHasTheControllerWithItsSixObjects) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* regler = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922);
  ASSERT_NE(regler, nullptr);
  EXPECT_EQ(regler->GetPosId(), 4);
  EXPECT_EQ(regler->GetParent(), Inst->GetDevice()->Handle);
  EXPECT_EQ(Kinder(regler), (std::vector<std::string>{"Sollwerte@1", "Funktionalität@2", "Raumtemperaturmessung@3",
                                                      "Stellgrößen- und Status-Ausgabe@4", "Heizungsuhr@5"}));
  EXPECT_EQ(Flags()[1], true);
  EXPECT_NE(Inst->GetPointerHeizungsuhr(), nullptr);
  // The rebuilt device has the same objects.
  auto zweite = Oeffne();
  EXPECT_EQ(zweite->Objekte(), Inst->Objekte());
  Fenster.Inst = Inst.get();
}

TEST_F(DevInstK472Familien, ControllerSwitchedOffAndOnAgain) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  const auto vorher = Inst->Objekte();
  const auto etsVorher = Ets->EtsObjektAnzahl();
  Inst->SetDbDataHeizungsuhr(true);

  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  EXPECT_EQ(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922), nullptr);
  for (int typ : {6923, 6924, 6925, 6926, 6932}) EXPECT_TRUE(Inst->VomTyp(typ).empty()) << typ;
  EXPECT_EQ(Flags()[1], false);
  EXPECT_EQ(Flags()[3], false);
  for (auto& r : Inst->Records()) EXPECT_TRUE(r.Typ < 6922 || r.Typ > 6932) << r.Typ;
  EXPECT_LE(Ets->EtsObjektAnzahl(), etsVorher);

  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, true, 4));
  EXPECT_EQ(Inst->Objekte().size(), vorher.size());
  EXPECT_EQ(Flags()[1], true);
  // On again while it exists: refused, nothing made.
  EXPECT_FALSE(Inst->ModifyReglerFunktion(&Fenster, System()));
  EXPECT_EQ(Inst->Objekte().size(), vorher.size());
}

TEST_F(DevInstK472Familien, RefusedDeletionQuestionLeavesEverythingAsItWas) {
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  // A communication object of the controller family, linked to a group address.
  auto* regler = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922);
  ASSERT_NE(regler, nullptr);
  TEtsObjekt* objekt = nullptr;
  for (auto& [h, o] : Inst->MapPointer)
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetParent() != Inst->GetDevice()->Handle) objekt = e;
  if (!objekt) {
    // The test ETS makes none by default: switch on the external temperature sensor.
    auto* messung = dynamic_cast<MavuRtrFktK472::TReglerRaumtemperaturMessung*>(
        Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6925));
    ASSERT_NE(messung, nullptr);
    ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(3010, 1, false, messung, -100));
    for (auto& [h, o] : Inst->MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == 3010) objekt = e;
  }
  ASSERT_NE(objekt, nullptr);
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, objekt->Handle, true));
  const auto objekte = Inst->Objekte();
  const auto handles = RecordHandles();
  const auto links = Ets->Db.Links(Ets->DeviceId).size();
  const auto ets = Ets->EtsObjektAnzahl();
  const auto flags = Flags();
  Meldungen.clear();

  Antworten = {IDNO};
  EXPECT_FALSE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?");
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(RecordHandles(), handles);
  EXPECT_EQ(Ets->Db.Links(Ets->DeviceId).size(), links);
  EXPECT_EQ(Ets->EtsObjektAnzahl(), ets);
  EXPECT_EQ(Flags(), flags);
  EXPECT_EQ(objekt->GetSubGroupLinkCount(), 1);
}

// A controller without its heating clock cannot be deleted: the switch-off
// is refused before any of its objects goes.
TEST_F(DevInstK472Familien, ControllerMissingASettingObjectStaysWhole) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* regler = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922);
  ASSERT_TRUE(Inst->DeleteHeizungsuhr(regler));
  const auto objekte = Inst->Objekte();
  const auto handles = RecordHandles();
  const auto flags = Flags();
  EXPECT_FALSE(Inst->DeleteReglerFunktion(Inst->GetDevice()));
  EXPECT_FALSE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(RecordHandles(), handles);
  EXPECT_EQ(Flags(), flags);
  // With the push-button switch off as well the push-button family stays too.
  System()->bTastsensorFunktion = false;
  EXPECT_FALSE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  EXPECT_EQ(Inst->Objekte(), objekte);
}

TEST_F(DevInstK472Familien, ControllerRequests) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* uhr = Inst->GetPointerHeizungsuhr();
  ASSERT_NE(uhr, nullptr);
  tagWmUserDevice r16;
  r16.Kind = 16;
  r16.Sender = uhr;
  r16.Flag = true;
  Inst->SetDbDataHeizungsuhr(false);
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &r16));
  EXPECT_EQ(Flags()[3], true);
  // Kind 10 of the heating clock and kind 12 of the functionality let the buttons adapt.
  tagWmUserDevice r10;
  r10.Kind = 10;
  r10.Sender = uhr;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r10));
  tagWmUserDevice r12;
  r12.Kind = 12;
  r12.Sender = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6924);
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r12));
  r12.Kind = 13;
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &r12));
  // Kind 8 of the controller: the output's flags follow the operating mode.
  tagWmUserDevice r8;
  r8.Kind = 8;
  r8.Sender = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922);
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r8));
  r8.Sender = nullptr;
  r8.SenderRecord = Inst->GetDatenSatz(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922));
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &r8));
  // Kinds 14 and 15 after a change of the control loops: the set points and
  // the measurement follow, and the other project windows are refreshed.
  auto* regler = dynamic_cast<MavuRtrFktK472::TReglerFunktion*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922));
  ASSERT_EQ(regler->GetValueOfRegelkreise(), 0);
  for (int kind : {14, 15}) {
    SCOPED_TRACE(kind);
    PumpPostedMessages();
    Fenster.Nachrichten.clear();
    tagWmUserDevice r;
    r.Kind = static_cast<std::uint8_t>(kind);
    r.Sender = regler;
    EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r));
    PumpPostedMessages();
    EXPECT_NE(std::find(Fenster.Nachrichten.begin(), Fenster.Nachrichten.end(), WM_USER_AKTUALISIEREANDERE),
              Fenster.Nachrichten.end());
  }
}

// ============================================================ scenes

TEST_F(DevInstK472Familien, ScenesOneToEightAndTheNinthRefused) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_TRUE(Schalte(&TTs7System::bSzenenFunktion, true, 3));
  auto* funktion = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6927);
  ASSERT_NE(funktion, nullptr);
  EXPECT_EQ(funktion->GetPosId(), 5);
  EXPECT_EQ(Kinder(funktion), (std::vector<std::string>{"Szene 1@1", "Szene 2@2", "Szene 3@3", "Szene 4@4", "Szene 5@5",
                                                        "Szene 6@6", "Szene 7@7", "Szene 8@8"}));
  EXPECT_EQ(Flags()[2], true);

  Meldungen.clear();
  tagWmUserDevice r23;
  r23.Kind = 23;
  r23.Sender = funktion;
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &r23));
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Maximale Anzahl an Lichtszenen ist erreicht.");
  EXPECT_EQ(Meldungen[0].Caption, "Hinweis");
  EXPECT_EQ(Meldungen[0].Flags, MB_OK);

  // Kinds 21 to 25 from any other sender are not the scene function's.
  tagWmUserDevice fremd;
  fremd.Kind = 22;
  fremd.Sender = Inst->GetPointerDisplay();
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &fremd));
  EXPECT_EQ(Kinder(funktion).size(), 8u);

  // Kind 22 removes every scene, kind 23 adds scene 1 again.
  tagWmUserDevice r22;
  r22.Kind = 22;
  r22.Sender = funktion;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r22));
  EXPECT_TRUE(Kinder(funktion).empty());
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r23));
  EXPECT_EQ(Kinder(funktion), (std::vector<std::string>{"Szene 1@1"}));

  // Off: the scene function and its scenes go, flag 3 is cleared.
  EXPECT_TRUE(Schalte(&TTs7System::bSzenenFunktion, false, 3));
  EXPECT_TRUE(Inst->VomTyp(6927).empty());
  EXPECT_TRUE(Inst->VomTyp(6928).empty());
  EXPECT_EQ(Flags()[2], false);
}

TEST_F(DevInstK472Familien, NewSceneTakesTheFirstGap) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_TRUE(Inst->CreateSzenenFunktion(&Fenster, Inst->GetDevice(), false));
  auto* funktion = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6927);
  const struct {
    std::vector<int> bleiben;
    int nummer;
  } faelle[] = {{{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{}, 1}, {{1, 3, 5, 8}, 2}, {{1, 2, 3, 4, 5, 6, 7}, 8}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(::testing::PrintToString(f.bleiben));
    Inst->DeleteSzenenInstanzen(funktion);
    for (int n : f.bleiben) {
      auto* szene = new MavuSzFktK472::TSzene(&Fenster, funktion->System, funktion->Handle, "S", 0);
      szene->SetPosId(n);
      szene->Write(*Inst->GetDatenSatz(szene));
      Inst->SetPointer2List(szene);
    }
    int nummer = 0;
    EXPECT_EQ(Inst->GetTreePosSzene(funktion, nummer), static_cast<int>(f.bleiben.size()));
    EXPECT_EQ(nummer, f.nummer);
  }
}

TEST_F(DevInstK472Familien, SceneOutputQuestionListsTheScenesThatUseTheOutput) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_TRUE(Inst->CreateSzenenFunktion(&Fenster, Inst->GetDevice(), false));
  auto* funktion = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6927);
  std::list<TDataBasis*> szenen;
  Inst->GetAllPointerFromDatentyp(6928, szenen, funktion);
  std::vector<std::string> benutzen;
  for (TDataBasis* s : szenen)
    if (static_cast<MavuSzFktK472::TSzene*>(s)->NeedAusgang(3)) benutzen.push_back(s->GetName(true));
  Meldungen.clear();
  Antworten = {IDNO};
  const bool antwort = Inst->AskUserBeforModifyDatentyp(funktion, 3);
  if (benutzen.empty()) {
    EXPECT_TRUE(antwort);
    EXPECT_TRUE(Meldungen.empty());
  } else {
    EXPECT_FALSE(antwort);
    ASSERT_EQ(Meldungen.size(), 1u);
    std::string namen;
    for (auto& n : benutzen) namen += n + "\n\r";
    EXPECT_EQ(Meldungen[0].Text, "Die Datentypänderung des Ausgangs 3 hat in den folgenden\n\rLichtszenen eine "
                                 "Deaktivierung des Ausgangs zur Folge.\n\r\n\r" +
                                     namen + "\n\rSoll der Datentyp geändert werden?");
    EXPECT_EQ(Meldungen[0].Caption, "Bestätigen");
  }
  // Without scenes the reset of an output answers true.
  Inst->DeleteSzenenInstanzen(funktion);
  EXPECT_TRUE(Inst->ModifyDefaultValueSzenenAusgaenge(funktion, 2, true));
  EXPECT_TRUE(Inst->AskUserBeforModifyWerteTyp(funktion, 2));
}

// ============================================================ control functions

TEST_F(DevInstK472Familien, ControlFunctionsEachWithTheirOwnFlag) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  Inst->SetSystemFlags(false, false, false, false, false, false);
  EXPECT_TRUE(Schalte(&TTs7System::bSteuerFunktion2, true, 17 + 2 - 1));
  auto* zwei = Inst->GetSteuerFunktion(Inst->GetDevice(), 2);
  ASSERT_NE(zwei, nullptr);
  EXPECT_EQ(zwei->GetName(false), "Steuerfunktion 2");
  EXPECT_EQ(zwei->GetPosId(), 7);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_EQ(Inst->GetPointerSteuerFunktion(Inst->GetDevice(), 1), nullptr);
  EXPECT_EQ(Inst->GetPointerSteuerFunktion(Inst->GetDevice(), 3), nullptr);
  // With only control function 2, deleting number 1 fails and changes nothing.
  EXPECT_FALSE(Inst->DeleteSteuerFunktion(Inst->GetDevice(), 1));
  EXPECT_NE(Inst->GetSteuerFunktion(Inst->GetDevice(), 2), nullptr);

  EXPECT_TRUE(Schalte(&TTs7System::bSteuerFunktion1, true, 17));
  EXPECT_EQ(Inst->GetPointerSteuerFunktion(Inst->GetDevice(), 1)->GetPosId(), 6);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, true, true}));
  // Control function 1 off while 2 stays: only 1 goes, and only its flag.
  EXPECT_TRUE(Schalte(&TTs7System::bSteuerFunktion1, false, 17));
  EXPECT_EQ(Inst->GetSteuerFunktion(Inst->GetDevice(), 1), nullptr);
  EXPECT_NE(Inst->GetSteuerFunktion(Inst->GetDevice(), 2), nullptr);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, false, true}));
  // A second control function of a number that exists is refused.
  const auto anzahl = Inst->MapPointer.size();
  EXPECT_FALSE(Inst->CreateSteuerFunktion(Inst->GetDevice(), false, 2));
  EXPECT_EQ(Inst->MapPointer.size(), anzahl);
  EXPECT_EQ(Inst->VomTyp(6933).size(), 1u);
  // A number other than 1 or 2 is refused without change.
  EXPECT_FALSE(Inst->ModifySteuerFunktion(&Fenster, System(), 3));
  EXPECT_FALSE(Inst->CreateSteuerFunktion(Inst->GetDevice(), false, 0));

  // Rebuilt from the stored data, each keeps its number.
  ASSERT_TRUE(Inst->WriteBlob());
  auto zweite = Oeffne();
  EXPECT_NE(zweite->GetPointerSteuerFunktion(zweite->GetDevice(), 2), nullptr);
  EXPECT_EQ(zweite->GetPointerSteuerFunktion(zweite->GetDevice(), 1), nullptr);
  Fenster.Inst = Inst.get();
}

// ============================================================ push-button family

TEST_F(DevInstK472Tastsensor, FourteenButtonsAllOneGiveButtonsThreeToFourteen) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  auto* root = Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6902);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetPosId(), 3);
  EXPECT_EQ(Kinder(root), (std::vector<std::string>{"Sperren@1", "Betätigung@2"}));
  std::vector<std::string> erwartet;
  for (int n = 3; n <= 14; ++n) erwartet.push_back("Taste " + std::to_string(n) + "@" + std::to_string(n));
  EXPECT_EQ(Kinder(Betaetigung()), erwartet);
  EXPECT_TRUE(Inst->VomTyp(6915).empty());
  // Every button got the switching function (the push-button switch is on)
  // and a preview entry.
  for (TDataBasis* t : Inst->VomTyp(6905)) EXPECT_EQ(static_cast<TFakeContainer*>(t)->Index, 1);
  EXPECT_EQ(Inst->GetPreviewList().size(), 12u);
  // ETS holds the device as it is new to the program: no parameter a user
  // could have set is off its default (the type, the button count and the
  // id mark are the device's own), so the open makes the device once, with
  // no trial making before.
  EXPECT_EQ(Klassen.Aufrufe, (std::vector<std::string>{"Create:Sperren"}));

  // The stored device is rebuilt the same.
  auto zweite = Oeffne();
  EXPECT_EQ(zweite->Objekte(), Inst->Objekte());
  EXPECT_EQ(zweite->GetPreviewList().size(), 12u);
  Fenster.Inst = Inst.get();

  // A root exists: a second creation answers 2 and makes nothing.
  const auto anzahl = Inst->MapPointer.size();
  EXPECT_EQ(Inst->CreateTastsensorFunktion(&Fenster, Inst->GetDevice(), true), 2);
  EXPECT_EQ(Inst->MapPointer.size(), anzahl);
}

TEST_F(DevInstK472Tastsensor, PairSetToRockerGivesTheRockerWithItsStatusObject) {
  Klassen.Bytes[0] = 2;
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  std::vector<std::string> erwartet{"Wippe 2@3"};
  for (int n = 5; n <= 14; ++n) erwartet.push_back("Taste " + std::to_string(n) + "@" + std::to_string(n));
  auto kinder = Kinder(Betaetigung());
  std::sort(kinder.begin(), kinder.end());
  std::sort(erwartet.begin(), erwartet.end());
  EXPECT_EQ(kinder, erwartet);
  auto wippen = Inst->VomTyp(6915);
  ASSERT_EQ(wippen.size(), 1u);
  EXPECT_EQ(Kinder(wippen[0]), (std::vector<std::string>{"Status Wippe@1"}));
  const auto& vorschau = Inst->GetPreviewList();
  EXPECT_EQ(std::count_if(vorschau.begin(), vorschau.end(), [](const tagPreviewData& e) { return e.Art == 1; }), 1);

  // Back to buttons through the actuation settings: the rocker goes, buttons 3 and 4 come with function 1.
  auto* b = static_cast<TFakeBetaetigung*>(Betaetigung());
  b->Bytes[0] = 1;
  tagWmUserDevice r6;
  r6.Kind = 6;
  r6.Sender = b;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r6));
  EXPECT_TRUE(Inst->VomTyp(6915).empty());
  EXPECT_TRUE(Inst->VomTyp(6921).empty());
  EXPECT_EQ(Inst->VomTyp(6905).size(), 12u);
  // Pair 3 to none: its buttons go.
  b->Bytes[1] = 0;
  EXPECT_TRUE(Inst->ModifyTsBetaetigung(b));
  EXPECT_EQ(Inst->VomTyp(6905).size(), 10u);
}

TEST_F(DevInstK472Tastsensor, AButtonWhoseFunctionFailsIsRemoved) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* b = Betaetigung();
  ASSERT_TRUE(Inst->DeleteTastenPaar(b, 3, false, 4) == 1);
  const auto anzahl = Inst->MapPointer.size();
  TFakeContainer::ScheitertBeimAnlegen = true;
  EXPECT_FALSE(Inst->CreateTsTaste(b, false, 1, 3));
  EXPECT_EQ(Inst->MapPointer.size(), anzahl);
  TFakeContainer::ScheitertBeimAnlegen = false;
  EXPECT_TRUE(Inst->CreateTsTaste(b, false, 1, 3));
  int mitDrei = 0;
  for (TDataBasis* t : Inst->VomTyp(6905)) mitDrei += static_cast<TFakeContainer*>(t)->Nummer == 3;
  EXPECT_EQ(mitDrei, 1);
}

TEST_F(DevInstK472Tastsensor, AFailedRebuildLeavesThePairAsItWas) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* b = static_cast<TFakeBetaetigung*>(Betaetigung());
  const auto objekte = Inst->Objekte();
  const auto records = Inst->Records().size();
  TFakeContainer::ScheitertBeimAnlegen = true;
  for (int neu : {2, 1}) {
    SCOPED_TRACE(neu);
    // Pair 2 from buttons to a rocker; pair 3 from nothing to buttons.
    b->Bytes[0] = neu == 2 ? 2 : 1;
    if (neu == 1) {
      ASSERT_EQ(Inst->DeleteTastenPaar(b, 5, false, 6), 1);
      b->Bytes[1] = 1;
    }
    const auto vorher = Inst->Objekte();
    EXPECT_FALSE(Inst->ModifyTsBetaetigung(b));
    EXPECT_EQ(Inst->Objekte(), vorher);
  }
  TFakeContainer::ScheitertBeimAnlegen = false;
  EXPECT_EQ(Inst->Records().size(), records - 2);
  EXPECT_EQ(Inst->Objekte().size(), objekte.size() - 2);
}

// ETS keeps the objects of the old buttons or rocker of a pair: the change
// fails, and the objects made for the new value go again, so that the old
// value still describes the pair.
TEST_F(DevInstK472Tastsensor, ARefusedDeletionLeavesThePairAsItWas) {
  Klassen.Bytes[0] = 2;
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* b = static_cast<TFakeBetaetigung*>(Betaetigung());
  const struct {
    const char* name;
    int paar, neu, verweigert;
  } faelle[] = {
      {"rocker 2 to buttons, the rocker refused", 2, 1, 2},
      {"buttons 5 and 6 to a rocker, button 6 refused", 3, 2, 6},
      {"buttons 5 and 6 to none, button 5 refused", 3, 0, 5},
      {"rocker 2 to none, the rocker refused", 2, 0, 2},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto vorher = Inst->Objekte();
    const auto records = RecordHandles();
    const std::size_t vorherTeile = Inst->VomTyp(6905).size() + Inst->VomTyp(6915).size();
    const int alt = b->Bytes[f.paar - 2];
    for (TDataBasis* t : Inst->VomTyp(6905)) {
      auto* c = static_cast<TFakeContainer*>(t);
      c->Freigegeben = c->Gemacht = 0;
    }
    TFakeContainer::VerweigertNummer = f.verweigert;
    b->Bytes[f.paar - 2] = f.neu;
    EXPECT_FALSE(Inst->ModifyTsBetaetigung(b));
    EXPECT_EQ(Inst->Objekte(), vorher);
    EXPECT_EQ(RecordHandles().size(), records.size());
    // The refused change is given back whole: the buttons and rockers made
    // for it are gone again, and the objects given up before the refusal
    // are the ETS side's to give back (these containers give up none).
    EXPECT_EQ(Inst->VomTyp(6905).size() + Inst->VomTyp(6915).size(), vorherTeile);
    b->Bytes[f.paar - 2] = alt;
  }
  // Without the refusal the same changes go through.
  TFakeContainer::VerweigertNummer = 0;
  b->Bytes[0] = 1;
  EXPECT_TRUE(Inst->ModifyTsBetaetigung(b));
  EXPECT_TRUE(Inst->VomTyp(6915).empty());
  b->Bytes[1] = 2;
  EXPECT_TRUE(Inst->ModifyTsBetaetigung(b));
  EXPECT_EQ(Inst->VomTyp(6915).size(), 1u);
  EXPECT_EQ(Inst->VomTyp(6905).size(), 10u);
}

// A family switched off either goes whole or stays whole: a button missing
// from its pair refuses the switch-off before anything is deleted, and so
// does ETS keeping the objects of one button.
TEST_F(DevInstK472Tastsensor, ASwitchOffThatCannotDeleteEveryPartChangesNothing) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  auto* b = Betaetigung();
  ASSERT_TRUE(Inst->DeleteTsTaste(b, 6));
  const auto objekte = Inst->Objekte();
  const auto handles = RecordHandles();
  Klassen.Aufrufe.clear();
  EXPECT_FALSE(Schalte(&TTs7System::bTastsensorFunktion, false, 5));
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(RecordHandles(), handles);
  EXPECT_TRUE(Klassen.Aufrufe.empty()) << ::testing::PrintToString(Klassen.Aufrufe);
  EXPECT_FALSE(Inst->DeleteTastsensorFunktion(Inst->GetDevice()));
  EXPECT_EQ(Inst->Objekte(), objekte);

  // The pair complete again; ETS refuses button 14: nothing goes.
  ASSERT_TRUE(Inst->CreateTsTaste(b, false, 1, 6));
  const auto ganz = Inst->Objekte();
  TFakeContainer::VerweigertNummer = 14;
  EXPECT_FALSE(Schalte(&TTs7System::bTastsensorFunktion, false, 5));
  EXPECT_EQ(Inst->Objekte(), ganz);
  // A control function switched off as the last switch takes the
  // push-button family along; ETS's refusal keeps both.
  System()->bTastsensorFunktion = false;
  System()->bSteuerFunktion1 = true;
  ASSERT_TRUE(Inst->CreateSteuerFunktion(Inst->GetDevice(), false, 1));
  const auto mitSteuer = Inst->Objekte();
  EXPECT_FALSE(Schalte(&TTs7System::bSteuerFunktion1, false, 17));
  EXPECT_EQ(Inst->Objekte(), mitSteuer);
  TFakeContainer::VerweigertNummer = 0;
  EXPECT_TRUE(Schalte(&TTs7System::bSteuerFunktion1, false, 17));
  for (int typ : {6902, 6903, 6904, 6905, 6933}) EXPECT_TRUE(Inst->VomTyp(typ).empty()) << typ;
}

TEST_F(DevInstK472Tastsensor, RequestsOfTheFamilysObjects) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  Klassen.Bytes[0] = 2;
  auto* b = static_cast<TFakeBetaetigung*>(Betaetigung());
  b->Bytes[0] = 2;
  ASSERT_TRUE(Inst->ModifyTsBetaetigung(b));
  TDataBasis* taste = Inst->VomTyp(6905).front();
  TDataBasis* wippe = Inst->VomTyp(6915).front();
  TFakeObjekt steuer(&Fenster, 0, 0, "x", 6930, 900), szene(&Fenster, 0, 0, "x", 6911, 901),
      regler(&Fenster, 0, 0, "x", 6914, 902);
  const struct {
    TDataBasis* sender;
    int kind;
    bool antwort;
    TDataBasis* daten;
  } faelle[] = {
      {taste, 2, true, Inst->GetDevice()},
      {taste, 9, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922)},
      {taste, 20, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6932)},
      {wippe, 20, false, nullptr},
      {wippe, 9, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922)},
      {&steuer, 9, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6922)},
      {&steuer, 2, true, Inst->GetDevice()},
      {&szene, 2, true, Inst->GetDevice()},
      {&szene, 11, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6924)},
      {&regler, 11, true, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6924)},
      {&regler, 2, false, nullptr},
      {taste, 0, true, nullptr},
      {taste, 5, false, nullptr},
      {Inst->GetDevice(), 2, false, nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.sender->GetTyp()) + " kind " + std::to_string(f.kind));
    tagWmUserDevice r;
    r.Kind = static_cast<std::uint8_t>(f.kind);
    r.Sender = f.sender;
    EXPECT_EQ(Inst->UserDeviceMessage(&Fenster, &r), f.antwort);
    EXPECT_EQ(r.Data, f.daten);
  }
  // Kinds 7 and 1: a button's new function is registered with its record, then removed.
  auto* funktion = new TFakeObjekt(&Fenster, taste->System, taste->Handle, "Schalten", 6908, 0);
  tagWmUserDevice r7;
  r7.Kind = 7;
  r7.Sender = taste;
  r7.Data = funktion;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r7));
  EXPECT_EQ(Inst->FindHandle(funktion->Handle), funktion);
  const int handle = funktion->Handle;
  tagWmUserDevice r1 = r7;
  r1.Kind = 1;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r1));
  EXPECT_EQ(Inst->FindHandle(handle), nullptr);
}

TEST_F(DevInstK472Tastsensor, FunctionCheckAsksOnceAndNoChangesNothing) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  TFakeContainer::MussAnpassen = true;
  Meldungen.clear();
  Antworten = {IDNO};
  EXPECT_FALSE(Inst->CheckTastenWippenFkt(true));
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Funktion der Tasten/Wippen anpassen?");
  for (TDataBasis* t : Inst->VomTyp(6905)) EXPECT_EQ(static_cast<TFakeContainer*>(t)->Angepasst, 0);
  Antworten = {IDYES};
  EXPECT_TRUE(Inst->CheckTastenWippenFktValues(true));
  EXPECT_EQ(Meldungen.back().Text, "Werte der Parameter der Tasten/Wippenfunktionen anpassen?");
  for (TDataBasis* t : Inst->VomTyp(6905)) EXPECT_EQ(static_cast<TFakeContainer*>(t)->Angepasst, 1);
}

TEST_F(DevInstK472Tastsensor, AllSwitchesOffDeletesTheFamily) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  // Controller off first: the push-button switch keeps the family.
  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  EXPECT_NE(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6902), nullptr);
  // The push-button switch off too: no switch is on, the family goes.
  EXPECT_TRUE(Schalte(&TTs7System::bTastsensorFunktion, false, 5));
  for (int typ : {6902, 6903, 6904, 6905, 6915, 6921}) EXPECT_TRUE(Inst->VomTyp(typ).empty()) << typ;
  EXPECT_EQ(Klassen.Aufrufe.back(), "Delete:Sperren");
  // A control function on again: the push-button family comes back with it.
  EXPECT_TRUE(Schalte(&TTs7System::bSteuerFunktion1, true, 17));
  EXPECT_NE(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6902), nullptr);
  // With the root there, the push-button switch alone answers 0.
  System()->bSteuerFunktion1 = false;
  System()->bTastsensorFunktion = true;
  EXPECT_FALSE(Inst->ModifyTastsensorFunktion(&Fenster, System()));
}

// The push-button family with the library's own classes, on a device of
// fourteen buttons.
class DevInstK472TastenEcht : public DevInstK472Familien {
 protected:
  int Tasten() override { return 14; }
  TEtsObjekt* ObjektMit(int displayOrder) {
    for (auto& [h, o] : Inst->MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == displayOrder) return e;
    return nullptr;
  }
};

TEST_F(DevInstK472TastenEcht, ActuationChangeAsksAndNoLeavesEverythingAsItWas) {
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Inst->VomTyp(6905).size(), 12u);
  auto* b = dynamic_cast<MavuTsFktK472::TTsBetaetigung*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6904));
  ASSERT_NE(b, nullptr);
  TEtsObjekt* taste3 = ObjektMit(300);
  ASSERT_NE(taste3, nullptr) << "button 3 has its communication object";
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, taste3->Handle, true));
  const auto objekte = Inst->Objekte();
  const auto handles = RecordHandles();
  const auto ets = Ets->EtsObjektAnzahl();
  Meldungen.clear();

  // Pair 2 to a rocker: the buttons' linked object makes the question; No.
  b->SetBetaetigung(2, 2);
  Antworten = {IDNO};
  EXPECT_FALSE(b->CallModifyBetaetigung());
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?");
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(RecordHandles(), handles);
  EXPECT_EQ(Ets->EtsObjektAnzahl(), ets);
  EXPECT_EQ(Ets->Db.Links(Ets->DeviceId).size(), 1u);
  // The refused change is given back whole: the actuation settings hold
  // their stored value again.
  EXPECT_EQ(b->GetBetaetigung(2), 1);

  // Yes: the rocker with its status object comes, the buttons and their objects go.
  b->SetBetaetigung(2, 2);
  Antworten = {IDYES};
  EXPECT_TRUE(b->CallModifyBetaetigung());
  auto wippen = Inst->VomTyp(6915);
  ASSERT_EQ(wippen.size(), 1u);
  EXPECT_EQ(wippen[0]->GetPosId(), 3);
  EXPECT_EQ(Inst->VomTyp(6921).size(), 1u);
  EXPECT_EQ(Inst->VomTyp(6905).size(), 10u);
  EXPECT_EQ(ObjektMit(300), nullptr);
  EXPECT_EQ(ObjektMit(400), nullptr);
  EXPECT_TRUE(Ets->Db.Links(Ets->DeviceId).empty());
  EXPECT_EQ(Ets->Parameter(300), 0);
  EXPECT_EQ(Ets->Parameter(400), 0);
}

// Eight buttons: the test ETS's product data have the parameters of
// buttons 1 to 8 only.
class DevInstK472AchtTasten : public DevInstK472TastenEcht {
 protected:
  int Tasten() override { return 8; }
};

TEST_F(DevInstK472AchtTasten, AllSwitchesOffRemovesTheFamilyWithItsEtsObjects) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  EXPECT_EQ(Inst->VomTyp(6905).size(), 6u);
  EXPECT_NE(ObjektMit(800), nullptr);
  EXPECT_TRUE(Schalte(&TTs7System::bTastsensorFunktion, false, 5));
  for (int typ : {6902, 6903, 6904, 6905, 6915, 6921, 6922}) EXPECT_TRUE(Inst->VomTyp(typ).empty()) << typ;
  EXPECT_EQ(ObjektMit(300), nullptr);
  // Only the device system object's communication object is left.
  EXPECT_EQ(Ets->EtsObjektAnzahl(), 1);
  // Stored and reloaded, the device is the same.
  ASSERT_TRUE(Inst->WriteBlob());
  auto zweite = Oeffne();
  EXPECT_EQ(zweite->Objekte(), Inst->Objekte());
  Fenster.Inst = Inst.get();
}

// Stored with the push-button switch off and the scene switch on, the
// buttons' switching functions are no longer allowed: reopened, each
// button replaces its function with none while the objects are
// synchronised, and the device comes out whole, with records that match.
TEST_F(DevInstK472AchtTasten, ReopenedWithFunctionsTheSwitchesNoLongerAllow) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_EQ(Inst->VomTyp(6908).size(), 6u);
  System()->bTastsensorFunktion = false;
  System()->bSzenenFunktion = true;
  ASSERT_TRUE(Inst->WriteBlob());
  Fenster.Inst = nullptr;
  Inst.reset();

  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  const auto tasten = Inst->VomTyp(6905);
  EXPECT_EQ(tasten.size(), 6u);
  for (TDataBasis* t : tasten) {
    auto* c = dynamic_cast<MavuTsFktK472::TFunktionsContainer*>(t);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->GetFunktion(), nullptr);
    EXPECT_EQ(c->GetFunktion()->GetTyp(), 6907);
    EXPECT_EQ(Inst->FindHandle(c->GetFunktion()->Handle), c->GetFunktion());
    EXPECT_EQ(Inst->GetDatenSatz(t)->Param3, c->GetFunktion()->Handle);
  }
  EXPECT_TRUE(Inst->VomTyp(6908).empty());
  for (auto& r : Inst->Records()) EXPECT_NE(r.Typ, 6908);
  EXPECT_EQ(Inst->GetPreviewList().size(), 6u);

  // Stored and reopened once more: the same device, nothing left to change.
  ASSERT_TRUE(Inst->WriteBlob());
  const auto objekte = Inst->Objekte();
  Fenster.Inst = nullptr;
  Inst.reset();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_EQ(Inst->Objekte(), objekte);
}

// A button left without a function does not keep its pair, or the family,
// from being deleted.
TEST_F(DevInstK472AchtTasten, AButtonWithoutAFunctionGoesWithTheFamily) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_TRUE(Schalte(&TTs7System::bReglerFunktion, false, 4));
  MavuTsFktK472::TFunktionsContainer* fuenf = nullptr;
  for (TDataBasis* t : Inst->VomTyp(6905))
    if (auto* c = dynamic_cast<MavuTsFktK472::TTsTaste*>(t); c && c->GetTastenNummer() == 5) fuenf = c;
  ASSERT_NE(fuenf, nullptr);
  ASSERT_TRUE(fuenf->DeleteFunction());
  ASSERT_EQ(fuenf->GetFunktion(), nullptr);
  EXPECT_TRUE(Schalte(&TTs7System::bTastsensorFunktion, false, 5));
  for (int typ : {6902, 6903, 6904, 6905, 6907, 6908}) EXPECT_TRUE(Inst->VomTyp(typ).empty()) << typ;
  EXPECT_EQ(Ets->EtsObjektAnzahl(), 1);
}

class DevInstK472DreiTasten : public DevInstK472Tastsensor {
 protected:
  int Tasten() override { return 3; }
};

TEST_F(DevInstK472DreiTasten, ThreeButtonsGiveNoButtonOrRocker) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  EXPECT_NE(Betaetigung(), nullptr);
  EXPECT_NE(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6903), nullptr);
  EXPECT_TRUE(Inst->VomTyp(6905).empty());
  EXPECT_TRUE(Inst->VomTyp(6915).empty());
}

}  // namespace
}  // namespace K47Test
