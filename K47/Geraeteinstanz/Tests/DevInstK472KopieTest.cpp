// Copy, paste and import of the K472 device instance against etshost's
// project database, with the push-button library's own classes: the copy
// data of a button, paste on another button and on a button of another
// device (the button's communication objects follow the pasted function),
// refused and damaged copy data, import with and without group addresses,
// the group-address check's decisions as the import applies them, the
// user's cancel, and refused import data that leave the device as it was.
#include <DevInstK472_Import.h>
#include <DlgGaCheck.h>
#include <TastenFunktionAnalogWertgeber.h>
#include <TsBetaetigung.h>
#include <TsTaste.h>

#include "DevInstK472Test.h"

namespace K47Test {
namespace {

using MavuTsFktK472::TTastenFunktionAnalogWertgeber;
using MavuTsFktK472::TTsTaste;

constexpr std::uint16_t GaA = 0x0A05;  // 1/2/5
constexpr std::uint16_t GaB = 0x0A06;  // 1/2/6
constexpr std::uint16_t GaNeu = 0x0B01;

TDatenStruktur Satz(const std::string& zeile) {
  TDatenStruktur r;
  r.Fill(zeile);
  return r;
}

class DevInstK472Kopie : public TK472Umgebung {
 protected:
  void TearDown() override {
    SetGrpAdrCheckDienst(nullptr);
    if (Zweite) {
      Fenster.Inst = Zweite.get();
      PumpPostedMessages();
      Fenster.Inst = nullptr;
      Zweite.reset();
    }
    if (Inst) Fenster.Inst = Inst.get();
    TK472Umgebung::TearDown();
  }

  TTsTaste* Taste(TK472Instanz& inst, int nummer) {
    for (TDataBasis* o : inst.VomTyp(6905))
      if (auto* t = dynamic_cast<TTsTaste*>(o); t && t->GetTastenNummer() == nummer) return t;
    return nullptr;
  }
  TEtsObjekt* ObjektMit(TK472Instanz& inst, int displayOrder) {
    for (auto& [h, o] : inst.MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == displayOrder) return e;
    return nullptr;
  }
  int ParameterVon(int deviceId, int displayOrder) {
    for (auto& p : Ets->Db.Parameter(deviceId))
      if (p.DisplayOrder == displayOrder) return p.Wert;
    return -1;
  }
  std::vector<std::string> Zeilen(TK472Instanz& inst) {
    std::vector<std::string> v;
    for (TDatenStruktur& r : inst.Records()) v.push_back(r.GetDatensatz());
    std::sort(v.begin(), v.end());
    return v;
  }
  // A second K472 device of four buttons in the same project, opened.
  void ZweitesGeraet() {
    Device2 = Device;
    Device2.DeviceId = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 6, 18, 4, "Taster Bad");
    Zweite = std::make_unique<TK472Instanz>(&Main, &Device2, &F0);
    Fenster.Inst = Zweite.get();
    ASSERT_TRUE(Zweite->GetDataFromServer(&Fenster, false, false)) << ::testing::PrintToString(Texte());
  }
  void Aktiv(TK472Instanz& inst) { Fenster.Inst = &inst; }

  // Button 3 of the first device: analogue value transmitter of kind 2
  // (value EIS 10) with its value 1234; its object linked to A and B, so
  // that the object's record has a secondary record.
  void Taste3Einrichten() {
    SubA = Ets->Db.GruppenAdresseAnlegen(GaA, "Licht");
    SubB = Ets->Db.GruppenAdresseAnlegen(GaB, "Licht Status");
    Inst = Oeffne();
    ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
    TTsTaste* t3 = Taste(*Inst, 3);
    ASSERT_NE(t3, nullptr);
    ASSERT_TRUE(t3->SetFunctionType(6));
    auto* f = dynamic_cast<TTastenFunktionAnalogWertgeber*>(t3->GetFunktion());
    ASSERT_NE(f, nullptr);
    f->eAnalogWertgeberFunktion = 2;
    f->nWertEis10 = 1234;
    ASSERT_TRUE(t3->CreateObjects(false));
    f->Write(*Inst->GetDatenSatz(f));
    ASSERT_EQ(Ets->Parameter(300), 7);
    TEtsObjekt* o = ObjektMit(*Inst, 300);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
    ASSERT_TRUE(Inst->LinkToSubGroup(SubA, o->Handle, true));
    ASSERT_TRUE(Inst->LinkToSubGroup(SubB, o->Handle, true));
    ASSERT_NE(Inst->GetDatenSatz(o)->Next, 0);
    Meldungen.clear();
  }
  // The button's function must be the analogue value transmitter of kind 2
  // with the value 1234, and ETS must hold the objects of that kind.
  void ErwarteAnalogWertEis10(TK472Instanz& inst, int deviceId, int nummer) {
    TTsTaste* t = Taste(inst, nummer);
    ASSERT_NE(t, nullptr);
    auto* f = dynamic_cast<TTastenFunktionAnalogWertgeber*>(t->GetFunktion());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->eAnalogWertgeberFunktion, 2);
    EXPECT_EQ(f->nWertEis10, 1234);
    EXPECT_EQ(inst.GetDatenSatz(f)->Param4, 2);
    EXPECT_EQ(ParameterVon(deviceId, 100 * nummer), 7) << "the objects follow the pasted function";
    TEtsObjekt* o = ObjektMit(inst, 100 * nummer);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetParameterValue(), 7);
  }
  std::string Export(TK472Instanz& inst) {
    TMemoryStream s;
    inst.CopyStrukturDatenToDB(nullptr, &s);
    return Text(s);
  }
  int Importiere(TK472Instanz& inst, const std::string& text, bool mitGa) {
    TMemoryStream s;
    s.Write(text.data(), static_cast<std::int64_t>(text.size()));
    s.SetPosition(0);
    Aktiv(inst);
    return inst.IxarImport(&s, mitGa);
  }
  // The communication-object record of display order 300 and its chain.
  std::vector<TDatenStruktur> ObjektKette(TK472Instanz& inst) {
    std::vector<TDatenStruktur> v;
    TEtsObjekt* o = ObjektMit(inst, 300);
    if (!o) return v;
    TDatenStruktur r = *inst.GetDatenSatz(o);
    v.push_back(r);
    for (int n = 0; r.Next > 0 && n < 10; ++n) {
      r = *inst.GetDatenSatz(o->System, o->Handle, r.Next);
      v.push_back(r);
    }
    return v;
  }
  std::set<std::uint16_t> VerbundeneAdressen(int deviceId) {
    std::set<std::uint16_t> s;
    for (auto& l : Ets->Db.Links(deviceId)) s.insert(l.Adresse);
    return s;
  }

  DAL_DEVICE Device2{};
  std::unique_ptr<TK472Instanz> Zweite;
  int SubA = 0, SubB = 0;
};

// ============================================================ copy

TEST_F(DevInstK472Kopie, CopyDataOfAButtonAreItsSubtreeWithTheChainsAndOthersAreRefused) {
  Taste3Einrichten();
  TTsTaste* t3 = Taste(*Inst, 3);
  TStringList clip;
  clip.Add("vorher");
  ASSERT_TRUE(Inst->GetCopyData(t3, &clip));

  std::vector<TDatenStruktur> kopiert;
  for (int i = 1; i < clip.Count(); ++i) kopiert.push_back(Satz(clip[i]));
  ASSERT_FALSE(kopiert.empty());
  EXPECT_EQ(kopiert[0].Handle, t3->Handle);
  // Every record below the button, each once, and nothing else.
  std::set<int> erwartet{t3->Handle};
  for (bool mehr = true; mehr;) {
    mehr = false;
    for (auto& r : Inst->Records())
      if (erwartet.count(r.Parent) && erwartet.insert(r.Handle).second) mehr = true;
  }
  std::multiset<int> handles;
  for (auto& r : kopiert) handles.insert(r.Handle);
  EXPECT_EQ(std::set<int>(handles.begin(), handles.end()), erwartet);
  EXPECT_EQ(handles.size(), erwartet.size());
  // The object's secondary record follows its head.
  TEtsObjekt* o = ObjektMit(*Inst, 300);
  const int folge = Inst->GetDatenSatz(o)->Next;
  for (std::size_t i = 0; i < kopiert.size(); ++i)
    if (kopiert[i].Handle == o->Handle) {
      ASSERT_LT(i + 1, kopiert.size());
      EXPECT_EQ(kopiert[i + 1].Handle, folge);
      EXPECT_EQ(kopiert[i + 1].Param14, GaB);
    }

  // A rocker, the display, the system object: nothing to copy; no object: nothing, true.
  auto* b = dynamic_cast<MavuTsFktK472::TTsBetaetigung*>(Inst->GetPointerFromDatenTyp(Inst->GetDevice(), 6904));
  ASSERT_NE(b, nullptr);
  b->SetBetaetigung(2, 2);
  Antworten = {IDYES};
  ASSERT_TRUE(b->CallModifyBetaetigung());
  ASSERT_EQ(Inst->VomTyp(6915).size(), 1u);
  for (TDataBasis* objekt : {Inst->VomTyp(6915)[0], static_cast<TDataBasis*>(Inst->GetPointerDisplay()),
                             static_cast<TDataBasis*>(Inst->GetDevice())}) {
    TStringList liste;
    EXPECT_FALSE(Inst->GetCopyData(objekt, &liste)) << objekt->GetTyp();
    EXPECT_EQ(liste.Count(), 0);
  }
  TStringList liste;
  EXPECT_TRUE(Inst->GetCopyData(nullptr, &liste));
  EXPECT_EQ(liste.Count(), 0);
}

// ============================================================ paste

TEST_F(DevInstK472Kopie, PasteOnAnotherButtonAndOnAButtonOfAnotherDeviceRebuildsTheObjects) {
  Taste3Einrichten();
  TStringList clip;
  ASSERT_TRUE(Inst->GetCopyData(Taste(*Inst, 3), &clip));

  // Button 4 of the same device had switching: it takes the function, its
  // values and the objects of kind 2.
  ASSERT_EQ(Ets->Parameter(400), 1);
  EXPECT_TRUE(Inst->Einfuegen(Taste(*Inst, 4), &clip)) << ::testing::PrintToString(Texte());
  ErwarteAnalogWertEis10(*Inst, Ets->DeviceId, 4);
  // The copied links are not pasted: the new objects are unlinked.
  EXPECT_EQ(ObjektMit(*Inst, 400)->GetSubGroupLinkCount(), 0);
  EXPECT_EQ(VerbundeneAdressen(Ets->DeviceId), (std::set<std::uint16_t>{GaA, GaB}));

  // Button 3 of another device.
  ZweitesGeraet();
  EXPECT_TRUE(Zweite->Einfuegen(Taste(*Zweite, 3), &clip)) << ::testing::PrintToString(Texte());
  ErwarteAnalogWertEis10(*Zweite, Device2.DeviceId, 3);
  // Stored and reloaded, the pasted button is the same.
  ASSERT_TRUE(Zweite->WriteBlob());
  auto dritte = std::make_unique<TK472Instanz>(&Main, &Device2, &F0);
  Fenster.Inst = dritte.get();
  ASSERT_TRUE(dritte->GetDataFromServer(&Fenster, false, false));
  ErwarteAnalogWertEis10(*dritte, Device2.DeviceId, 3);
  dritte.reset();
  Fenster.Inst = Inst.get();

  // No list: nothing to do.
  EXPECT_TRUE(Inst->Einfuegen(Taste(*Inst, 4), nullptr));
}

TEST_F(DevInstK472Kopie, PasteOnAButtonsFunctionRebuildsTheButtonsObjects) {
  Taste3Einrichten();
  TStringList clip;
  ASSERT_TRUE(Inst->GetCopyData(Taste(*Inst, 3), &clip));
  // Button 4 with the analogue value transmitter of kind 0 (temperature).
  TTsTaste* t4 = Taste(*Inst, 4);
  ASSERT_TRUE(t4->SetFunctionType(6));
  ASSERT_EQ(Ets->Parameter(400), 6);
  TDataBasis* funktion = t4->GetFunktion();
  // The function takes the copied function's values; the button keeps its
  // function object and makes the objects of kind 2.
  EXPECT_TRUE(Inst->Einfuegen(funktion, &clip)) << ::testing::PrintToString(Texte());
  EXPECT_EQ(t4->GetFunktion(), funktion);
  ErwarteAnalogWertEis10(*Inst, Ets->DeviceId, 4);
}

TEST_F(DevInstK472Kopie, DamagedCopyDataAreRefusedOrEndTheChainWithAFailure) {
  Taste3Einrichten();
  TStringList clip;
  ASSERT_TRUE(Inst->GetCopyData(Taste(*Inst, 3), &clip));
  TEtsObjekt* o = ObjektMit(*Inst, 300);
  const int folge = Inst->GetDatenSatz(o)->Next;
  const int funktion = Taste(*Inst, 3)->GetFunktion()->Handle;
  // Changes one copied record.
  auto aendere = [&](int handle, const std::function<void(TDatenStruktur&)>& f) {
    TStringList neu;
    for (int i = 0; i < clip.Count(); ++i) {
      TDatenStruktur r = Satz(clip[i]);
      if (r.Handle == handle) f(r);
      neu.Add(r.GetDatensatz());
    }
    return neu;
  };
  const struct {
    const char* fall;
    std::function<TStringList()> daten;
    const char* meldung;
  } abgelehnt[] = {
      {"cycle", [&] { return aendere(folge, [&](TDatenStruktur& r) { r.Next = o->Handle; }); },
       "Die Daten der Zwischenablage sind fehlerhaft"},
      {"foreign record", [&] { return aendere(o->Handle, [&](TDatenStruktur& r) { r.Next = funktion; }); },
       "Die Daten der Zwischenablage sind fehlerhaft"},
      {"malformed line",
       [&] {
         TStringList l = clip;
         l.Add("7,kaputt,806");
         return l;
       },
       "Fehler beim Lesen"},
  };
  const auto vorher = Zeilen(*Inst);
  const auto etsVorher = Ets->EtsObjektAnzahl();
  for (const auto& f : abgelehnt) {
    SCOPED_TRACE(f.fall);
    Meldungen.clear();
    TStringList daten = f.daten();
    EXPECT_FALSE(Inst->Einfuegen(Taste(*Inst, 4), &daten));
    ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
    EXPECT_EQ(Meldungen[0].Caption, "Fehler");
    EXPECT_FALSE(Meldungen[0].Text.empty());
    EXPECT_EQ(Zeilen(*Inst), vorher) << "the device is as it was";
    EXPECT_EQ(Ets->EtsObjektAnzahl(), etsVorher);
    EXPECT_EQ(Ets->Parameter(400), 1);
  }

  // A Next that names no record ends that chain: the rest is pasted, the
  // answer is false.
  Meldungen.clear();
  TStringList fehlt = aendere(folge, [](TDatenStruktur& r) { r.Next = 999999; });
  EXPECT_FALSE(Inst->Einfuegen(Taste(*Inst, 4), &fehlt));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  ErwarteAnalogWertEis10(*Inst, Ets->DeviceId, 4);

  // Copy data without a button record: the button keeps its function, its
  // children are still pasted, the answer is false.
  TStringList ohneTaste;
  for (int i = 1; i < clip.Count(); ++i) ohneTaste.Add(clip[i]);
  EXPECT_FALSE(Inst->Einfuegen(Taste(*Inst, 4), &ohneTaste));
  EXPECT_EQ(Taste(*Inst, 4)->GetFunktion()->GetTyp(), 6913);
}

// ============================================================ import

TEST_F(DevInstK472Kopie, ImportWithoutGroupAddressesTakesTheFunctionsAndDropsTheLinks) {
  Taste3Einrichten();
  std::string daten = Export(*Inst);
  // An export of another program version and day: the marks stay.
  auto ersetze = [&](const std::string& key, const std::string& wert) {
    auto p = daten.find(key + "=");
    ASSERT_NE(p, std::string::npos);
    daten.replace(p, daten.find("\r\n", p) - p, key + "=" + wert);
  };
  ersetze("SW-Created-Version", "0.9.1");
  ersetze("SW-Created-Date", "01.02.2020 10:00:00");

  ZweitesGeraet();
  Meldungen.clear();
  EXPECT_EQ(Importiere(*Zweite, daten, false), TDeviceInstanzK472::ImportErfolg) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  ErwarteAnalogWertEis10(*Zweite, Device2.DeviceId, 3);
  for (auto& r : Zweite->Records())
    if (r.Typ == 806) {
      EXPECT_EQ(r.Param14, 0) << r.Name;
      EXPECT_EQ(r.Param15, 0) << r.Name;
      EXPECT_EQ(r.Next, 0) << r.Name;
      // The ids are this device's.
      EXPECT_EQ(std::optional<int>(r.Param10), Ets->Db.ObjektIdVonNummer(Device2.DeviceId, r.Param4)) << r.Name;
    }
  EXPECT_TRUE(Ets->Db.Links(Device2.DeviceId).empty());
  EXPECT_EQ(Zweite->GetSwCreatedVersion(), "0.9.1");
  EXPECT_EQ(Zweite->GetSwCreatedDate(), "01.02.2020 10:00:00");
  EXPECT_EQ(Zweite->GetPointerFromSystem()->GetDeviceId(), Device2.DeviceId);
  EXPECT_EQ(Zweite->GetDatenSatz(Zweite->GetDevice())->String1, "01.01.006");
  EXPECT_EQ(Inst->GetDatenSatz(Inst->GetDevice())->String1, "01.01.005");
  // The first device is untouched.
  EXPECT_EQ(VerbundeneAdressen(Ets->DeviceId), (std::set<std::uint16_t>{GaA, GaB}));
}

TEST_F(DevInstK472Kopie, ImportWithGroupAddressesRecreatesTheObjectsAndLinksThem) {
  Taste3Einrichten();
  const std::string daten = Export(*Inst);
  ZweitesGeraet();
  Meldungen.clear();
  // No check installed: the addresses stay as the records carry them.
  EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportErfolg) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  ErwarteAnalogWertEis10(*Zweite, Device2.DeviceId, 3);
  const auto kette = ObjektKette(*Zweite);
  ASSERT_EQ(kette.size(), 2u);
  EXPECT_EQ(kette[0].Param14, GaA);
  EXPECT_EQ(kette[0].Param15, SubA);
  EXPECT_EQ(kette[1].Param14, GaB);
  EXPECT_EQ(kette[1].Param15, SubB);
  EXPECT_EQ(std::optional<int>(kette[0].Param10), Ets->Db.ObjektIdVonNummer(Device2.DeviceId, kette[0].Param4));
  EXPECT_EQ(VerbundeneAdressen(Device2.DeviceId), (std::set<std::uint16_t>{GaA, GaB}));
  EXPECT_EQ(ObjektMit(*Zweite, 300)->GetSubGroupLinkCount(), 2);

  // An address the project lacks cannot be converted: reported, its link
  // dropped, the rest imported, the answer a failure.
  std::string fehlt = daten;
  const std::string alt = "," + std::to_string(GaB) + "," + std::to_string(SubB) + ",";
  const auto p = fehlt.find(alt);
  ASSERT_NE(p, std::string::npos);
  fehlt.replace(p, alt.size(), "," + std::to_string(0x1C07) + "," + std::to_string(SubB) + ",");
  Meldungen.clear();
  EXPECT_EQ(Importiere(*Zweite, fehlt, true), TDeviceInstanzK472::ImportFehler);
  ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Meldungen[0].Text.rfind("Fehler beim konvertieren der Gruppenadresse aufgetreten.\n", 0), 0u);
  EXPECT_EQ(Meldungen[0].Caption, "Import");
  EXPECT_EQ(VerbundeneAdressen(Device2.DeviceId), (std::set<std::uint16_t>{GaA}));
  ErwarteAnalogWertEis10(*Zweite, Device2.DeviceId, 3);
}

TEST_F(DevInstK472Kopie, TheChecksDecisionsAreAppliedOncePerRecord) {
  Taste3Einrichten();
  const std::string daten = Export(*Inst);
  ZweitesGeraet();
  TScriptedGrpAdrCheck check;
  const struct {
    const char* fall;
    TImportGaWahlMap wahl;
    std::list<TImportNeueGa> neue;
    std::vector<std::uint16_t> adressen;  // the object's links afterwards, in chain order
  } faelle[] = {
      {"unchanged", {{GaA, {GaA, GaA}}}, {}, {GaA, GaB}},
      {"A removed", {{GaA, {GaA, 0}}}, {}, {GaB}},
      // A to B and B removed: the record that came with A keeps B.
      {"A to B, B removed", {{GaA, {GaA, GaB}}, {GaB, {GaB, 0}}}, {}, {GaB}},
      {"A to B, B to A", {{GaA, {GaA, GaB}}, {GaB, {GaB, GaA}}}, {}, {GaB, GaA}},
      // Both links on B: the object keeps one.
      {"A to B", {{GaA, {GaA, GaB}}}, {}, {GaB}},
      // A target that the project does not hold removes the link.
      {"A to a missing address", {{GaA, {GaA, GaNeu}}}, {}, {GaB}},
      {"A to a new address", {{GaA, {GaA, GaNeu}}}, {{GaNeu, "Neu"}, {GaNeu, "Neu"}}, {GaNeu, GaB}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    check.Aufrufe.clear();
    check.Wahl = f.wahl;
    check.Neue = f.neue;
    Meldungen.clear();
    EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportErfolg) << ::testing::PrintToString(Texte());
    EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
    EXPECT_EQ(check.Aufrufe.size(), 1u);
    std::vector<std::uint16_t> adressen;
    for (auto& r : ObjektKette(*Zweite))
      if (r.Param15 != 0) {
        adressen.push_back(static_cast<std::uint16_t>(r.Param14));
        EXPECT_EQ(std::optional<int>(r.Param15), Ets->Db.SubgroupVonAdresse(static_cast<std::uint16_t>(r.Param14)));
      } else {
        EXPECT_EQ(r.Param14, 0);
      }
    EXPECT_EQ(adressen, f.adressen);
    EXPECT_EQ(VerbundeneAdressen(Device2.DeviceId), std::set<std::uint16_t>(f.adressen.begin(), f.adressen.end()));
  }
  // The new address was made once.
  int neu = 0;
  for (auto& g : Ets->Db.Gruppen()) neu += g.Adresse == GaNeu;
  EXPECT_EQ(neu, 1);
}

TEST_F(DevInstK472Kopie, ACancelledCheckAnswersTheCancelAndChangesNothing) {
  Taste3Einrichten();
  const std::string daten = Export(*Inst);
  ZweitesGeraet();
  const auto vorher = Zeilen(*Zweite);
  const int par300 = ParameterVon(Device2.DeviceId, 300);
  TScriptedGrpAdrCheck check;
  check.Antwort = 2;
  check.Neue = {{GaNeu, "Neu"}};
  EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportAbgebrochen);
  int objekte = 0;
  for (auto& r : Inst->Records()) objekte += r.Typ == 806;
  EXPECT_EQ(check.Aufrufe, (std::vector<std::string>{"GaCheck " + std::to_string(objekte)}));
  EXPECT_EQ(Zeilen(*Zweite), vorher);
  EXPECT_EQ(ParameterVon(Device2.DeviceId, 300), par300);
  EXPECT_TRUE(Ets->Db.Links(Device2.DeviceId).empty());
  for (auto& g : Ets->Db.Gruppen()) EXPECT_NE(g.Adresse, GaNeu);
  // Without group addresses the check is not asked.
  check.Aufrufe.clear();
  EXPECT_EQ(Importiere(*Zweite, daten, false), TDeviceInstanzK472::ImportErfolg);
  EXPECT_TRUE(check.Aufrufe.empty());
}

TEST_F(DevInstK472Kopie, TheDialogsCheckCreatesTheMissingAddressTheUserQueues) {
  Taste3Einrichten();
  // The object's second link names 3/4/7, which the project lacks.
  constexpr std::uint16_t fehlt = 0x1C07;
  std::string daten = Export(*Inst);
  const std::string alt = "," + std::to_string(GaB) + "," + std::to_string(SubB) + ",";
  const auto p = daten.find(alt);
  ASSERT_NE(p, std::string::npos);
  daten.replace(p, alt.size(), "," + std::to_string(fehlt) + "," + std::to_string(SubB) + ",");
  ZweitesGeraet();
  SetGrpAdrCheckDienst(GaCheckDialogDienst());
  TScriptedDlgGaCheck dialog;

  // Cancel in the dialog: nothing imported, nothing created.
  const auto vorher = Zeilen(*Zweite);
  EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportAbgebrochen);
  EXPECT_EQ(dialog.Aufrufe.size(), 1u);
  EXPECT_EQ(Zeilen(*Zweite), vorher);

  // "Fehlende GA erzeugen" and OK: the address is made and linked.
  dialog.Aufrufe.clear();
  dialog.Skript = [](TFDlgGaCheck& check) {
    check.ButtonCreateFailedGaClick();
    return 1;
  };
  Meldungen.clear();
  EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportErfolg) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(dialog.Aufrufe.size(), 1u);
  EXPECT_EQ(VerbundeneAdressen(Device2.DeviceId), (std::set<std::uint16_t>{GaA, fehlt}));
  EXPECT_TRUE(Ets->Db.SubgroupVonAdresse(fehlt).has_value());

  // Every address in the project: the check answers without the dialog.
  dialog.Aufrufe.clear();
  EXPECT_EQ(Importiere(*Zweite, daten, true), TDeviceInstanzK472::ImportErfolg);
  EXPECT_TRUE(dialog.Aufrufe.empty());
}

TEST_F(DevInstK472Kopie, RefusedImportDataLeaveTheDeviceAsItWas) {
  Taste3Einrichten();
  const std::string gut = Export(*Inst);
  TEtsObjekt* o = ObjektMit(*Inst, 300);
  const int folge = Inst->GetDatenSatz(o)->Next;
  const int funktion = Taste(*Inst, 3)->GetFunktion()->Handle;
  const int system = Inst->GetDevice()->Handle, display = Inst->GetPointerDisplay()->Handle;
  const auto als114 = [](TDatenStruktur& r) { r.Typ = ncK472System; };
  // The export with one record changed.
  auto aendere = [&](int handle, const std::function<void(TDatenStruktur&)>& f, const std::string& aus) {
    std::string text = aus;
    std::size_t p = 0;
    while ((p = text.find("\r\n", p)) != std::string::npos) {
      p += 2;
      const std::size_t e = text.find("\r\n", p);
      if (e == std::string::npos) break;
      const std::string zeile = text.substr(p, e - p);
      if (zeile.empty() || zeile[0] == '<' || zeile[0] == '#' || zeile.find('=') != std::string::npos) continue;
      TDatenStruktur r;
      try {
        r.Fill(Win1252ToUtf8(zeile));
      } catch (...) {
        continue;
      }
      if (r.Handle != handle) continue;
      f(r);
      text.replace(p, e - p, Utf8ToWin1252(r.GetDatensatz()));
      break;
    }
    return text;
  };
  auto ersetze = [&](const std::string& alt, const std::string& neu) {
    std::string text = gut;
    auto p = text.find(alt);
    EXPECT_NE(p, std::string::npos) << alt;
    if (p != std::string::npos) text.replace(p, alt.size(), neu);
    return text;
  };
  // The export without the records the test names (none: every record).
  auto ohne = [&](const std::function<bool(const TDatenStruktur&)>& weg) {
    std::string text = gut;
    const std::size_t a = text.find("<DB>\r\n") + 6, e = text.find("</DB>");
    std::string db;
    for (std::size_t p = a; p < e;) {
      const std::size_t ende = text.find("\r\n", p) + 2;
      const std::string zeile = text.substr(p, ende - p);
      TDatenStruktur r;
      if (zeile[0] != '#') r.Fill(Win1252ToUtf8(zeile.substr(0, zeile.size() - 2)));
      if (zeile[0] == '#' || !weg(r)) db += zeile;
      p = ende;
    }
    return text.replace(a, e - a, db);
  };
  const struct {
    const char* fall;
    std::string daten;
    const char* meldung;
  } faelle[] = {
      {"empty DB section", ohne([](const TDatenStruktur&) { return true; }), "keinen vollständigen Abschnitt DB"},
      {"no device system record", ohne([](const TDatenStruktur& r) { return r.Typ == ncK472System; }),
       "keinen vollständigen Abschnitt DB"},
      // A record typed as the device system must read as one: the display's
      // record retyped, instead of the device system's or beside it; the
      // device system's record below another record, or with a setting
      // out of its values.
      {"display record typed as the device system",
       aendere(display, als114, ohne([](const TDatenStruktur& r) { return r.Typ == ncK472System; })),
       "keinen vollständigen Abschnitt DB"},
      {"display record typed as a second device system", aendere(display, als114, gut),
       "keinen vollständigen Abschnitt DB"},
      {"device system below another record", aendere(system, [&](TDatenStruktur& r) { r.Parent = display; }, gut),
       "keinen vollständigen Abschnitt DB"},
      {"device system with a switch-off factor 0", aendere(system, [](TDatenStruktur& r) { r.Param11 = 0; }, gut),
       "keinen vollständigen Abschnitt DB"},
      {"cycle", aendere(folge, [&](TDatenStruktur& r) { r.Next = o->Handle; }, gut), "schließt einen Kreis"},
      {"foreign record", aendere(o->Handle, [&](TDatenStruktur& r) { r.Next = funktion; }, gut),
       "gehört zu einem anderen Objekt"},
      {"malformed line", ersetze("</DB>", "1,2,3\r\n</DB>"), "Die Daten sind nicht lesbar"},
      {"no DB end", ersetze("</DB>", ""), "keinen vollständigen Abschnitt DB"},
      {"other device type", ersetze("Typ:Ixar/K472_18", "Typ:Ixar/K472_22"), "Unbekannter Versionstyp"},
  };
  ZweitesGeraet();
  const auto vorher = Zeilen(*Zweite);
  const int ets = static_cast<int>(Ets->Db.Objekte(Device2.DeviceId).size());
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    Meldungen.clear();
    EXPECT_EQ(Importiere(*Zweite, f.daten, true), TDeviceInstanzK472::ImportFehler);
    ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
    EXPECT_NE(Meldungen[0].Text.find(f.meldung), std::string::npos) << Meldungen[0].Text;
    EXPECT_EQ(Zeilen(*Zweite), vorher);
    EXPECT_EQ(static_cast<int>(Ets->Db.Objekte(Device2.DeviceId).size()), ets);
    EXPECT_TRUE(Ets->Db.Links(Device2.DeviceId).empty());
  }
  EXPECT_EQ(Zweite->IxarImport(nullptr, true), TDeviceInstanzK472::ImportFehler);
}

TEST(DevInstK472GruppenAdresse, MainMiddleAndSubOfAnAddress) {
  const struct {
    int adresse;
    bool drei;
    int main, middle, sub;
  } faelle[] = {
      {0x0A05, true, 1, 2, 5}, {0x0A05, false, 1, 0, 0x205}, {0, true, 0, 0, 0},
      {0x7FFF, true, 15, 7, 255}, {0x7FFF, false, 15, 0, 0x7FF}, {0xFFFF, true, 15, 7, 255},
  };
  for (const auto& f : faelle) {
    int main = -1, middle = -1, sub = -1;
    TDeviceInstanzK472::GetMainMiddleAndSubGroupAddr(f.adresse, f.drei, main, middle, sub);
    EXPECT_EQ(std::vector<int>({main, middle, sub}), std::vector<int>({f.main, f.middle, f.sub}))
        << std::hex << f.adresse << " " << f.drei;
  }
}

}  // namespace
}  // namespace K47Test
