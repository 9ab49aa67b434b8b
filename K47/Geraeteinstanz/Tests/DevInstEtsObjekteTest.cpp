// The device instance's traffic with ETS beyond the BLOB: group addresses
// and links, the sending link and the association table, communication
// objects by display order, the object check, import and copy, device
// information and flags. ETS is etshost's own session code on a project
// database of the test; faults of ETS are made with triggers in that
// database.
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <FehlerAnzeige.h>
#include <IxarGrpAdr.h>
#include <K472Felder.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <StdDialoge.h>

#include <csignal>

#include "EtsTestServer.h"
#include "TestDeviceInstanz.h"

namespace K47Test {
namespace {

// etshost's session serving one connection of the test's ETS link.
class TEtsServer : public TEtsTestServer {
 public:
  explicit TEtsServer(const std::filesystem::path& ordner) : TEtsTestServer(ordner, "Projekt K") {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Starten();
  }
  // (sub-group id, send) of the links of a device object.
  std::vector<std::pair<int, bool>> Links(int deviceObjectId) {
    std::vector<std::pair<int, bool>> v;
    for (auto& l : Db.Links())
      if (l.DeviceObjectId == deviceObjectId) v.emplace_back(l.SubgroupId, l.Send);
    return v;
  }
};

// The main window: answers the record messages of the objects from the
// device instance and records the posted refresh messages.
class TFenster : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    if (!Inst) return 0;
    const int sys = static_cast<int>((w >> 16) & 0xFFFF);
    const int par = static_cast<int>(w & 0xFFFF);
    switch (msg) {
      case WM_USER_GETDATAPOINTER: return reinterpret_cast<LRESULT>(Inst->FindHandle(static_cast<int>(w)));
      case WM_USER_GETDATENSATZ:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(sys, par == 0xFFFF ? -1 : par, static_cast<int>(l)));
      case WM_USER_DELETENEXTDATENSATZ: Inst->DeleteNextDatenSatz(sys, par, static_cast<int>(l)); return 1;
      case WM_USER_GETEIBHANDLE: return reinterpret_cast<LRESULT>(Inst->GetEibHandle());
      case WM_USER_GETDATENSATZ2:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(static_cast<int>(w), -1, static_cast<int>(l)));
      case WM_USER_GETGRPADRNRASZAHL: {
        int zahl = 0;
        if (!Inst->GetGrpAdrNrAsZahl(static_cast<int>(w), zahl)) return 0;
        *reinterpret_cast<int*>(l) = zahl;
        return 1;
      }
      case WM_USER_AKTUALISIEREANSICHT:
      case WM_USER_UPDATETREENAMES: Posted.push_back(msg); return 0;
      default: return 0;
    }
  }
  TDeviceInstanz* Inst = nullptr;
  std::vector<UINT> Posted;
};

// The test device instance, which also rebuilds ETS objects from their records.
class TEtsInstanz : public TTestDeviceInstanz {
 public:
  using TTestDeviceInstanz::TTestDeviceInstanz;
  using TDeviceInstanz::GrpAdrMap;
  void InitDataMainStruktur() override {
    for (auto& [typ, r] : MapTyp) {
      if (r.Typ == 2) continue;
      TDataBasis* objekt;
      if (r.Typ == 114) {
        objekt = new TTestSystem(r.System, r.Parent, r.Name, r.Param2, r.Param3, r.Handle);
        SetDevice(objekt);
      } else if (r.Typ == 806) {
        objekt = new TEtsObjekt(DM->MainWindowHandle, r.System, r.Parent, r.Name, 0, 0, 0, 0, 0, 0,
                                T_DB_EnumEtsObjekt::eoaStandard, otKeiner, T_DB_EnumObjektBasis::iotKeiner, 0,
                                r.Handle);
      } else {
        objekt = new TTestObjekt(r.Typ, r.System, r.Parent, r.Name, r.Handle);
      }
      SetPointer2List(objekt);
      objekt->InitFromDB(r);
    }
  }
  std::vector<TEtsObjekt*> EtsObjekte() {
    std::vector<TEtsObjekt*> v;
    for (auto& [h, o] : MapPointer)
      if (auto* e = dynamic_cast<TEtsObjekt*>(o)) v.push_back(e);
    return v;
  }
  std::vector<int> Nummern() {
    std::vector<int> v;
    for (TEtsObjekt* e : EtsObjekte()) v.push_back(e->GetObjektNummer());
    return v;
  }
  // The sub-group ids of the links in an object's record chain.
  std::vector<int> RecordLinks(TEtsObjekt* o) {
    std::vector<int> v;
    TDatenStruktur* r = GetDatenSatz(o);
    if (r->Param15) v.push_back(r->Param15);
    for (int next = r->Next, n = 0; next && n < 50; ++n) {
      TDatenStruktur* s = GetDatenSatz(o->System, o->Handle, next);
      v.push_back(s->Param15);
      next = s->Next;
    }
    return v;
  }
};

class TProtokollFormVerw : public TTestFormVerw {
 public:
  using TTestFormVerw::TTestFormVerw;
  void AddChildNode2Data(TDataBasis* parent, TDataBasis* kind, bool) override {
    Aufrufe.push_back("Add:" + std::to_string(parent->Handle) + ":" + kind->GetName(false));
  }
  void DeleteNode(TDataBasis* o) override { Aufrufe.push_back("Delete:" + o->GetName(false)); }
};

class DevInstEtsObjekte : public TUmgebung {
 protected:
  void SetUp() override {
    TUmgebung::SetUp();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back({text, caption, flags});
      if (Antworten.empty()) return (flags & MB_YESNO) ? IDNO : IDOK;
      int a = Antworten.front();
      Antworten.pop_front();
      return a;
    });
    Sprmavuixaretsf::Initialize();
    Sprmavuk472::Initialize();
    Dm.MainWindowHandle = &Fenster;
    Ets = std::make_unique<TEtsServer>(Ordner);
    Licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
    Jalousie = Ets->Db.GruppenAdresseAnlegen(0x1001, "Jalousie");
    Device.DeviceId = Ets->DeviceId;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
    Main.FormVerwList = {&F0};
    Inst = Lade(Device);
  }
  void TearDown() override {
    PumpPostedMessages();
    Fenster.Inst = nullptr;
    Inst.reset();
    Cdi.reset();
    Ets.reset();
    Sprmavuk472::Finalize();
    Sprmavuixaretsf::Finalize();
    TUmgebung::TearDown();
  }
  std::unique_ptr<TEtsInstanz> Lade(DAL_DEVICE& device) {
    auto inst = std::make_unique<TEtsInstanz>(&Main, &device, &F0);
    Fenster.Inst = inst.get();
    EXPECT_TRUE(inst->GetDataFromServer(nullptr, false, false));
    return inst;
  }
  TDataBasis* Taste() { return Inst->FindHandle(2); }
  std::vector<std::string> Texte() {
    std::vector<std::string> t;
    for (auto& m : Meldungen) t.push_back(m.Text);
    return t;
  }
  // The record text of the instance's data, for another instance to load.
  std::string DatenText(TEtsInstanz& inst) {
    TMemoryStream s;
    inst.CopyStrukturDatenToDB(nullptr, &s);
    return Text(s);
  }

  TFenster Fenster;
  std::deque<int> Antworten;
  std::unique_ptr<TEtsServer> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
  TProtokollFormVerw F0{0};
  std::unique_ptr<TEtsInstanz> Inst;
  TScriptedDetailMessageBox DetailBox;
  int Licht = 0, Jalousie = 0;
};

TEST(DevInstGruppenAdresse, TextInTwoAndThreeLevels) {
  const struct {
    std::uint16_t adresse;
    const char* drei;
    const char* zwei;
  } faelle[] = {{0x0A05, "1/2/5", "1/517"}, {0x0000, "0/0/0", "0/0"}, {0x7FFF, "15/7/255", "15/2047"},
                {0x0801, "1/0/1", "1/1"}};
  for (const auto& f : faelle) {
    EXPECT_EQ(TDeviceInstanz::GetGroupAddressString(f.adresse, true), f.drei);
    EXPECT_EQ(TDeviceInstanz::GetGroupAddressString(f.adresse, false), f.zwei);
  }
}

// ETS holds the device's data larger than its link carries and answers the
// read with their size (etshost's session code; etshost itself ends the
// program at such a read, but another ETS may answer so): the load says
// how large they are and stops, neither a new data area nor the auto-save
// file stands in for them, and the stored data stay.
TEST_F(DevInstEtsObjekte, DataLargerThanTheLinkCarriesAreSaidToBeTooLargeAndNotLoaded) {
  Ets->SetzeBlob(std::string(9000000, 'x'));
  Meldungen.clear();
  auto inst = std::make_unique<TEtsInstanz>(&Main, &Device, &F0);
  Fenster.Inst = inst.get();
  EXPECT_FALSE(inst->GetDataFromServer(nullptr, false, false));
  Fenster.Inst = Inst.get();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Die Daten des Gerätes in der ETS sind zu groß: 9000000 Bytes, die "
                                              "Verbindung zur ETS überträgt höchstens 8388544 Bytes.\nDas Gerät "
                                              "kann nicht geladen werden."});
  EXPECT_EQ(Ets->Blob(), std::string(9000000, 'x'));
}

TEST_F(DevInstEtsObjekte, NextFreeAddressFollowsTheHighestAndFindsAGapBelowTheTop) {
  std::int32_t stufen = 0;
  std::string text;
  EXPECT_EQ(Inst->GetNextHighestAndFreeGrpAddr(stufen, text), "2/0/2");
  EXPECT_EQ(stufen, 3);
  EXPECT_EQ(text, "2/0/2");
  Dm.GrpAdrLevel = 2;
  EXPECT_EQ(Inst->GetNextHighestAndFreeGrpAddr(stufen, text), "2/2");
  Dm.GrpAdrLevel = 3;

  // 15/7/255 taken and every address from 1 to 4095: the lowest free one
  // above them is proposed.
  Ets->Db.GruppenAdresseAnlegen(0x7FFF, "");
  for (int a = 0; a < 16; ++a) Ets->Db.GruppenAdresseAnlegen(static_cast<std::uint16_t>(a * 256 + 1), "");
  Ets->Sql(
      "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 255) "
      "INSERT OR IGNORE INTO subgroup(middlegroup_id, number, name) SELECT m.id, n.x, '' FROM middlegroup m "
      "JOIN maingroup h ON h.id = m.maingroup_id, n WHERE h.number < 2 AND NOT (h.number = 0 AND m.number = 0 "
      "AND n.x = 0)");
  TEtsInstanz frisch(&Main, &Device, &F0);
  Fenster.Inst = &frisch;
  EXPECT_EQ(frisch.GetNextHighestAndFreeGrpAddr(stufen, text), "2/0/0");
  Fenster.Inst = Inst.get();
}

TEST_F(DevInstEtsObjekte, EmptyProjectProposesTheFirstAddress) {
  Ets->Sql("DELETE FROM maingroup");
  TEtsInstanz frisch(&Main, &Device, &F0);
  Fenster.Inst = &frisch;
  std::int32_t stufen = 0;
  std::string text;
  EXPECT_EQ(frisch.GetNextHighestAndFreeGrpAddr(stufen, text), "0/0/1");
  Dm.GrpAdrLevel = 2;
  EXPECT_EQ(frisch.GetNextHighestAndFreeGrpAddr(stufen, text), "0/1");
  Fenster.Inst = Inst.get();
}

TEST_F(DevInstEtsObjekte, LinkAndUnlinkChangeObjectAndEts) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  ASSERT_EQ(Inst->Nummern(), std::vector<int>{0});
  TEtsObjekt* o = Inst->EtsObjekte()[0];
  const int dev = o->GetDevObjId();

  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  EXPECT_EQ(Ets->Links(dev), (std::vector<std::pair<int, bool>>{{Licht, true}}));
  ASSERT_EQ(o->GetSubGroupLinks().size(), 1u);
  EXPECT_EQ(o->GetSubGroupLinks()[0].Adresse, 0x0A05);
  EXPECT_EQ(Inst->RecordLinks(o), std::vector<int>{Licht});
  EXPECT_TRUE(Inst->CheckObjectVerbunden(o));
  EXPECT_THROW(Inst->CheckObjectVerbunden(Taste()), Exception);

  // A second link to the same address is refused before ETS is asked.
  EXPECT_FALSE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  EXPECT_EQ(Meldungen.back().Text, Spredit::Text(9069));
  EXPECT_EQ(Ets->Links(dev).size(), 1u);

  // ETS refuses the unlink: both sides keep the link.
  Ets->Sql("CREATE TRIGGER kein_trennen BEFORE DELETE ON link BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(Inst->UnLinkFromSubGroup(Licht, dev));
  EXPECT_TRUE(o->ExistSubGroupId(Licht));
  EXPECT_EQ(Ets->Links(dev).size(), 1u);
  Ets->Sql("DROP TRIGGER kein_trennen");

  EXPECT_TRUE(Inst->UnLinkFromSubGroup(Licht, dev));
  EXPECT_FALSE(o->ExistSubGroupId(Licht));
  EXPECT_TRUE(Ets->Links(dev).empty());

  // A link that ETS does not list goes locally.
  o->AddSubGroupLink(Jalousie, 0x1001);
  EXPECT_TRUE(Inst->UnLinkFromSubGroup(Jalousie, dev));
  EXPECT_FALSE(o->ExistSubGroupId(Jalousie));

  // Linking through a new address: made in ETS, linked, refresh posted.
  Inst->LinkObjectToGrpAddr(o, 3, 1, 7, "Neu");
  auto neu = Ets->Db.SubgroupVonAdresse(3 * 2048 + 256 + 7);
  ASSERT_TRUE(neu);
  EXPECT_EQ(Ets->Links(dev), (std::vector<std::pair<int, bool>>{{*neu, true}}));
  EXPECT_TRUE(o->ExistSubGroupId(*neu));
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Posted, (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
  EXPECT_EQ(Inst->CreateGrpAddr(1, -1, 2, "x"), nullptr);
}

TEST_F(DevInstEtsObjekte, SendingLinkComesFirstAndAFailedRelinkRestoresTheLink) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  TEtsObjekt* o = Inst->EtsObjekte()[0];
  const int dev = o->GetDevObjId();
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  ASSERT_TRUE(Inst->LinkToSubGroup(Jalousie, o->Handle, true));

  std::list<RecGroupAddress> liste;
  std::string fehler;
  ASSERT_TRUE(Inst->GetEtsAssociationTable(dev, liste, fehler));
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste.front().SubGroupId, Licht);

  ASSERT_TRUE(Inst->GrpAdrSendend(Jalousie, dev, true));
  liste.clear();
  ASSERT_TRUE(Inst->GetEtsAssociationTable(dev, liste, fehler));
  EXPECT_EQ(liste.front().SubGroupId, Jalousie);
  EXPECT_EQ(liste.front().GroupAddress, 0x1001);

  std::map<std::int32_t, std::uint16_t> tabelle;
  ASSERT_TRUE(Inst->GetAssociationTable(tabelle));
  EXPECT_EQ(tabelle, (std::map<std::int32_t, std::uint16_t>{{Licht, 0x0A05}, {Jalousie, 0x1001}}));

  // ETS refuses the sending relink: the old link is put back, both sides
  // keep both links.
  Ets->Sql("CREATE TRIGGER kein_senden BEFORE INSERT ON link WHEN NEW.send = 1 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(Inst->GrpAdrSendend(Licht, dev, true));
  EXPECT_EQ(Ets->Links(dev).size(), 2u);
  EXPECT_TRUE(o->ExistSubGroupId(Licht));

  // Not sending; and a link that ETS does not know changes nothing.
  EXPECT_TRUE(Inst->GrpAdrSendend(Jalousie, dev, false));
  EXPECT_FALSE(Inst->GrpAdrSendend(Jalousie + 1000, dev, true));
  EXPECT_EQ(Ets->Links(dev).size(), 2u);

  // ETS cannot read its links: the search ends, and an unlink keeps the
  // object's link, since ETS may still have it.
  Ets->Sql("ALTER TABLE link RENAME TO link_weg");
  EXPECT_FALSE(Inst->GrpAdrSendend(Licht, dev, true));
  EXPECT_FALSE(Inst->UnLinkFromSubGroup(Licht, dev));
  EXPECT_TRUE(o->ExistSubGroupId(Licht));
}

TEST_F(DevInstEtsObjekte, AddressesAreReadAnewAfterTheyChangedInEts) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  TEtsObjekt* o = Inst->EtsObjekte()[0];
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  std::map<std::int32_t, std::uint16_t> tabelle;
  ASSERT_TRUE(Inst->GetAssociationTable(tabelle));
  EXPECT_EQ(tabelle[Licht], 0x0A05);

  Ets->Sql("UPDATE subgroup SET number = 9 WHERE id = " + std::to_string(Licht));
  int zahl = 0;
  ASSERT_TRUE(Inst->GetGrpAdrNrAsZahl(Licht, zahl));
  EXPECT_EQ(zahl, 0x0A05);  // answered from the cache within one run
  tabelle.clear();
  ASSERT_TRUE(Inst->GetAssociationTable(tabelle));
  EXPECT_EQ(tabelle[Licht], 0x0A09);
  ASSERT_TRUE(Inst->UpdateGroupAddressFromId());
  EXPECT_EQ(o->GetSubGroupLinks()[0].Adresse, 0x0A09);
  std::string text;
  ASSERT_TRUE(Inst->GetGrpAdrNr(Licht, text));
  EXPECT_EQ(text, "1/2/9");

  EXPECT_FALSE(Inst->GetGrpAdrNr(999999, text));
  ASSERT_EQ(DetailBox.Gezeigt.size(), 1u);
  EXPECT_EQ(DetailBox.Gezeigt[0].Funktion, "TDeviceInstanz::GetGrpAdrNr");
  EXPECT_EQ(DetailBox.Gezeigt[0].Text, Spredit::Text(9115));
}

TEST_F(DevInstEtsObjekte, DisplayOrderCreatesAndDeletesExactlyTheProductsObjects) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, true, Taste(), -400));
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Ets->Parameter(100), 2);
  auto objekte = Inst->EtsObjekte();
  EXPECT_EQ(objekte[0]->GetName(false), "Taste 1 [Schalten]");
  EXPECT_EQ(objekte[1]->GetPosId(), 1 - 400);
  EXPECT_EQ(objekte[1]->GetObjectType(), 3);  // type code 2 + 1
  EXPECT_EQ(Inst->GetDatenSatz(objekte[0])->Param16, 100);
  EXPECT_EQ(F0.Aufrufe, (std::vector<std::string>{"Add:2:Taste 1 [Schalten]", "Add:2:Taste 1 [Dimmen]"}));
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, objekte[0]->Handle, true));
  ASSERT_TRUE(Inst->LinkToSubGroup(Jalousie, objekte[0]->Handle, true));

  // The same value changes nothing.
  const int dev0 = objekte[0]->GetDevObjId();
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, true, Taste(), -400));
  EXPECT_EQ(Inst->EtsObjekte()[0]->GetDevObjId(), dev0);

  // Refused once: nothing changes; the question is asked once.
  Meldungen.clear();
  Antworten = {IDNO};
  EXPECT_FALSE(Inst->AddEtsObjectByDisplayOrder(100, 3, true, Taste(), -400));
  EXPECT_EQ(Texte(), std::vector<std::string>{Spredit::Text(9044)});
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Ets->Parameter(100), 2);
  EXPECT_EQ(Ets->Links(dev0).size(), 2u);

  // ETS refuses the new value: objects, records and links stay on both sides.
  Ets->Sql("CREATE TRIGGER kein_wert BEFORE UPDATE ON device_param WHEN NEW.value = 3 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Meldungen.clear();
  Antworten = {IDYES};
  EXPECT_FALSE(Inst->AddEtsObjectByDisplayOrder(100, 3, true, Taste(), -400));
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Ets->Parameter(100), 2);
  EXPECT_EQ(Inst->EtsObjekte()[0]->GetSubGroupLinkCount(), 2);
  EXPECT_EQ(Ets->Links(Inst->EtsObjekte()[0]->GetDevObjId()).size(), 2u);
  EXPECT_EQ(Inst->RecordLinks(Inst->EtsObjekte()[0]).size(), 2u);
  Ets->Sql("DROP TRIGGER kein_wert");

  // Accepted: the objects of value 3 replace those of value 2.
  const int altHandle = objekte[0]->Handle;
  Meldungen.clear();
  Antworten = {IDYES};
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 3, true, Taste(), 0));
  EXPECT_EQ(Texte(), std::vector<std::string>{Spredit::Text(9044)});
  EXPECT_EQ(Ets->Parameter(100), 3);
  objekte = Inst->EtsObjekte();
  ASSERT_EQ(objekte.size(), 2u);
  EXPECT_EQ(objekte[0]->GetName(false), "Taste 1 [Jalousie Auf/Ab]");
  EXPECT_EQ(Inst->FindHandle(altHandle), nullptr);
  EXPECT_TRUE(Ets->Db.Links(Ets->DeviceId).empty());
  std::vector<int> ohneLinks;
  for (auto* o : objekte) ohneLinks.push_back(o->GetSubGroupLinkCount());
  EXPECT_EQ(ohneLinks, (std::vector<int>{0, 0}));

  // Value 0 deletes them; with no objects value 0 changes nothing.
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 0, false, Taste(), 0));
  EXPECT_TRUE(Inst->Nummern().empty());
  EXPECT_EQ(Ets->Parameter(100), 0);
  EXPECT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 0, false, nullptr, 0));
}

TEST_F(DevInstEtsObjekte, LinkedObjectsGoOnlyAfterOneQuestionUnlessSilent) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, true, Taste(), 0));
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(200, 1, true, Taste(), 0));
  auto objekte = Inst->EtsObjekte();
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, objekte[0]->Handle, true));
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, objekte[2]->Handle, true));

  std::list<std::int32_t> orders;
  EXPECT_TRUE(Inst->FillDONListWithEtsObjectsRecursivFromParent(orders, Inst->GetDevice()));
  EXPECT_EQ(orders, (std::list<std::int32_t>{100, 100, 200}));

  Meldungen.clear();
  EXPECT_FALSE(Inst->CheckIfDeleteObjectsAllowed({100, 200}));
  EXPECT_EQ(Meldungen.size(), 1u);
  Antworten = {IDYES};
  EXPECT_TRUE(Inst->CheckIfDeleteObjectsAllowed({200}));

  // Without the ask flag linked objects go without a question.
  Meldungen.clear();
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 0, false, Taste(), 0));
  EXPECT_TRUE(Meldungen.empty());
  EXPECT_EQ(Inst->Nummern(), std::vector<int>{2});
}

TEST_F(DevInstEtsObjekte, ObjectCheckFindsAndMendsDifferences) {
  TScriptedStdDialoge dialoge;
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, false, Taste(), 0));
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(3300, 1, false, Inst->GetDevice(), -400));
  Meldungen.clear();
  EXPECT_TRUE(Inst->EtsObjektCheck());
  EXPECT_EQ(Texte(), std::vector<std::string>{Spredit::Text(9033)});
  EXPECT_EQ(dialoge.Aufrufe.front(), "Start " + Spredit::Text(9051) + "|" + Spredit::Text(9173) + "|3");
  EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");

  // ETS shows objects the device lacks: switched off, summary 9034.
  Ets->SetzeParameter(1800, 1);
  Meldungen.clear();
  EXPECT_TRUE(Inst->EtsObjektCheck());
  EXPECT_EQ(Ets->Parameter(1800), 0);
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[0].Text, Spredit::Text(9109) + "24\n\n" + Spredit::Text(9035));
  EXPECT_EQ(Meldungen[1].Text, Spredit::Text(9034));

  // The device has objects that ETS lacks: reported, nothing changed.
  Ets->SetzeParameter(100, 0);
  Meldungen.clear();
  EXPECT_TRUE(Inst->EtsObjektCheck());
  EXPECT_EQ(Texte(), (std::vector<std::string>{Spredit::Text(9110) + "0\n\n" + Spredit::Text(9104),
                                               Spredit::Text(9110) + "1\n\n" + Spredit::Text(9104),
                                               Spredit::Text(9104)}));
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1, 57}));

  // ETS refuses the read (a linked group address damaged in its database):
  // no object is reported as missing, and ETS keeps its parameters.
  Ets->SetzeParameter(1800, 1);
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, Inst->EtsObjekte().back()->Handle, true));
  Ets->Sql("UPDATE subgroup SET number = 'abc' WHERE id = " + std::to_string(Licht));
  Meldungen.clear();
  EXPECT_TRUE(Inst->EtsObjektCheck());
  EXPECT_EQ(Texte(), std::vector<std::string>{"Die ETS konnte die Objekte des Gerätes nicht lesen.\n\nBitte "
                                              "überprüfen Sie die ETS-Datenbank."});
  EXPECT_EQ(Ets->Parameter(1800), 1);
  EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");
}

// ETS's object under the id of button 1's object 0 (switching of its
// dimming function) has become another communication object of number 0
// and type code, shown by its parameter's value in ETS: another function
// of the button, or another button's object. That is a disagreement, as
// the open and the downloads have it: the check reports the object as one
// ETS lacks, which it cannot mend, never its success; ETS keeps its
// parameters.
struct TCheckFremdFall {
  const char* Name;
  int DisplayOrder, Wert;  // what brings ETS's object of number 0, set so in ETS
};
void PrintTo(const TCheckFremdFall& f, std::ostream* os) { *os << f.Name; }

class DevInstEtsObjektCheck : public DevInstEtsObjekte, public ::testing::WithParamInterface<TCheckFremdFall> {};

TEST_P(DevInstEtsObjektCheck, ReportsACurrentIdOfAnotherCommunicationObject) {
  const TCheckFremdFall& f = GetParam();
  TScriptedStdDialoge dialoge;
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, false, Taste(), 0));
  ASSERT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));
  const int id = Inst->EtsObjekte()[0]->GetDevObjId();
  const std::string parameter = "(SELECT id FROM parameter WHERE display_order = " +
                                std::to_string(f.DisplayOrder) + " AND application_id = (SELECT application_id "
                                "FROM device WHERE id = " + std::to_string(Ets->DeviceId) + "))";
  Ets->Sql("UPDATE device_object SET comm_object_id = (SELECT id FROM comm_object WHERE parameter_id = " + parameter +
           " AND parameter_value = " + std::to_string(f.Wert) + " AND number = 0) WHERE id = " + std::to_string(id) +
           "; UPDATE device_param SET value = " + std::to_string(f.Wert) + " WHERE device_id = " +
           std::to_string(Ets->DeviceId) + " AND parameter_id = " + parameter);
  const auto objekte = Ets->Db.Objekte(Ets->DeviceId);
  ASSERT_EQ(std::count_if(objekte.begin(), objekte.end(),
                          [&](const auto& o) {
                            return o.Id == id && o.DisplayOrder == f.DisplayOrder && o.Wert == f.Wert && o.Nummer == 0;
                          }),
            1);
  ASSERT_EQ(Ets->Parameter(f.DisplayOrder), f.Wert);

  Meldungen.clear();
  EXPECT_TRUE(Inst->EtsObjektCheck());
  EXPECT_EQ(Texte(), (std::vector<std::string>{Spredit::Text(9110) + "0\n\n" + Spredit::Text(9104),
                                               Spredit::Text(9104)}));
  EXPECT_EQ(Ets->Parameter(f.DisplayOrder), f.Wert);
  EXPECT_EQ(Ets->Parameter(100), f.DisplayOrder == 100 ? f.Wert : 2);
  EXPECT_EQ(Ets->Db.Objekte(Ets->DeviceId).size(), objekte.size());
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));
  // The downloads refuse the same.
  EXPECT_FALSE(Inst->DatenStimmenMitEts());
}

const TCheckFremdFall CheckFremdFaelle[] = {
    {"AnotherFunctionOfItsButton", 100, 3},
    {"AnotherButtonsObject", 300, 1},
};

INSTANTIATE_TEST_SUITE_P(Faelle, DevInstEtsObjektCheck, ::testing::ValuesIn(CheckFremdFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DevInstEtsObjekte, ImportConvertsIdsAndAddressesCopyDropsLinks) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  TEtsObjekt* quelle = Inst->EtsObjekte()[0];
  // The source project's links: one address known here under the same id,
  // one under another id, one unknown here.
  quelle->ClearAllSubGroupLink();
  quelle->AddSubGroupLink(Licht, 0x0A05);
  quelle->AddSubGroupLink(777777, 0x1001);
  quelle->AddSubGroupLink(888888, 0x3333);
  quelle->Write(*Inst->GetDatenSatz(quelle));
  // The import takes only data whose device system record reads as one;
  // the stand-in system object writes none of the settings it holds.
  TDatenStruktur* systemSatz = Inst->GetDatenSatz(Inst->GetDevice());
  systemSatz->*K472Felder::SystemDatensatz::AnzahlTasten = 4;
  systemSatz->*K472Felder::SystemDatensatz::DisplayFaktor = 10;
  systemSatz->*K472Felder::SystemDatensatz::BetriebsLedFaktor = 10;
  const std::string daten = DatenText(*Inst);

  // The new device: ETS made its objects and links with the import.
  const int neu = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 6, 18, 4, "Kopie");
  Ets->SetzeParameter(100, 1, neu);
  const int neuObjekt = Ets->Db.Objekte(neu).at(0).Id;
  const int fremd = Ets->Db.GruppenAdresseAnlegen(0x2222, "fremd");
  Ets->Db.Verbinden(neuObjekt, Licht, -1);
  Ets->Db.Verbinden(neuObjekt, Jalousie, -1);
  Ets->Db.Verbinden(neuObjekt, fremd, -1);

  DAL_DEVICE device{};
  device.Size = sizeof(DAL_DEVICE);
  device.DeviceId = neu;
  auto ziel = std::make_unique<TEtsInstanz>(&Main, &device, &F0);
  Fenster.Inst = ziel.get();
  TMemoryStream stream;
  Setze(stream, daten);
  Meldungen.clear();
  ASSERT_TRUE(ziel->IxarCdiImport(&stream, nullptr));
  TEtsObjekt* o = ziel->EtsObjekte().at(0);
  EXPECT_EQ(o->GetDevObjId(), neuObjekt);
  ASSERT_EQ(o->GetSubGroupLinkCount(), 2);
  EXPECT_EQ(o->GetSubGroupLinks()[0].SubGroupId, Licht);
  EXPECT_EQ(o->GetSubGroupLinks()[1].SubGroupId, Jalousie);
  EXPECT_EQ(Texte(), std::vector<std::string>{Spredit::Text(9138) + "\n6/3/51\n" + Spredit::Text(9141) + ": " +
                                              o->GetName(true)});
  EXPECT_EQ(Ets->Links(neuObjekt), (std::vector<std::pair<int, bool>>{{Licht, true}, {Jalousie, false}}));
  EXPECT_EQ(ziel->RecordLinks(o), (std::vector<int>{Licht, Jalousie}));
  auto* system = dynamic_cast<TSystem*>(ziel->GetDevice());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetDeviceId(), neu);

  // A copy converts the ids and keeps no links.
  Setze(stream, daten);
  ASSERT_TRUE(ziel->IxarCdiCopy(&stream, false, nullptr));
  o = ziel->EtsObjekte().at(0);
  EXPECT_EQ(o->GetDevObjId(), neuObjekt);
  EXPECT_EQ(o->GetSubGroupLinkCount(), 0);

  // An object the new device lacks ends the conversion.
  Ets->SetzeParameter(100, 0, neu);
  Meldungen.clear();
  Setze(stream, daten);
  EXPECT_FALSE(ziel->IxarCdiCopy(&stream, false, nullptr));
  EXPECT_EQ(Meldungen.at(0).Text, Spredit::Text(9122) + "\nTaste 1 [Schalten]");
  Fenster.Inst = Inst.get();

  Inst->LoadGrpAdr();
  int sub = 0;
  std::string fehler;
  EXPECT_TRUE(Inst->KonvertEtsGAId(sub, 0x1001, fehler, 1));
  EXPECT_EQ(sub, Jalousie);
  EXPECT_FALSE(Inst->KonvertEtsGAId(sub, 0x3333, fehler, 1));
  EXPECT_EQ(fehler, Spredit::Text(9140) + "\n" + Spredit::Text(9294) + ": 6/3/51");
}

TEST_F(DevInstEtsObjekte, ReconstructionImportReplacesObjectsOnlyWithLoadableData) {
  // Rebuilt data: the key with the objects of Taste 2, value 1.
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(200, 1, false, Taste(), 0));
  const std::string rebuilt = DatenText(*Inst);
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(200, 0, false, Taste(), 0));
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 2, false, Taste(), 0));

  // Data that cannot be loaded change nothing.
  TMemoryStream stream;
  Setze(stream, "kein Inhalt\r\n");
  EXPECT_FALSE(Inst->ReconstructionItToolImport(&stream, nullptr));
  EXPECT_EQ(Ets->Parameter(100), 2);
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));

  // The user stops at the start: nothing changes either.
  {
    EtsHost::AbbruchBehandeln();
    TEtsProgressDialog meter(Cdi.get(), nullptr);
    std::raise(SIGINT);
    Setze(stream, rebuilt);
    EXPECT_FALSE(Inst->ReconstructionItToolImport(&stream, &meter));
    std::signal(SIGINT, SIG_DFL);
    EtsHost::AbbruchZuruecksetzen();
  }
  EXPECT_EQ(Ets->Parameter(100), 2);
  EXPECT_EQ(Inst->Nummern(), (std::vector<int>{0, 1}));

  Setze(stream, rebuilt);
  ASSERT_TRUE(Inst->ReconstructionItToolImport(&stream, nullptr));
  EXPECT_EQ(Ets->Parameter(100), 0);
  EXPECT_EQ(Ets->Parameter(200), 1);
  EXPECT_EQ(Inst->Nummern(), std::vector<int>{2});
  EXPECT_EQ(Inst->EtsObjekte()[0]->GetDevObjId(), Ets->Db.Objekte(Ets->DeviceId).at(0).Id);
}

// The group-address selection dialog, scripted: it replaces the selection
// by the test's choice and answers OK or Cancel.
class TAuswahlDialog : public TDlgSelGrpAddrDienst {
 public:
  TAuswahlDialog() { SetDlgSelGrpAddrDienst(this); }
  ~TAuswahlDialog() override { SetDlgSelGrpAddrDienst(nullptr); }
  int ShowModal(HWND, int, TDataBasis*, std::vector<RecGroupAddress>& auswahl, std::map<int, TIxarGrpAdrBasis*>* map,
                TEtsGruppenAdressen*) override {
    Gesehen = auswahl;
    Angebot = map ? map->size() : 0;
    auswahl = Wahl;
    return Antwort;
  }
  std::vector<RecGroupAddress> Wahl, Gesehen;
  std::size_t Angebot = 0;
  int Antwort = IDOK;
};

TEST_F(DevInstEtsObjekte, SelectionDialogLinksAndUnlinksTheDifference) {
  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  TEtsObjekt* o = Inst->EtsObjekte()[0];
  const int dev = o->GetDevObjId();
  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  TAuswahlDialog dialog;

  // The same selection changes nothing but still refreshes the names.
  dialog.Wahl = {{Licht, 0x0A05}};
  ASSERT_TRUE(Inst->OpenDlgGrpAdrToObject(o));
  EXPECT_EQ(dialog.Gesehen.size(), 1u);
  EXPECT_EQ(dialog.Angebot, 4u);  // two middle and two sub groups
  EXPECT_EQ(Ets->Links(dev), (std::vector<std::pair<int, bool>>{{Licht, true}}));
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Posted, std::vector<UINT>{WM_USER_UPDATETREENAMES});

  // Another address in place of the old one.
  dialog.Wahl = {{Jalousie, 0x1001}};
  ASSERT_TRUE(Inst->OpenDlgGrpAdrToObject(o));
  EXPECT_EQ(Ets->Links(dev), (std::vector<std::pair<int, bool>>{{Jalousie, true}}));
  EXPECT_EQ(Inst->RecordLinks(o), std::vector<int>{Jalousie});

  // Cancel changes nothing.
  dialog.Wahl = {};
  dialog.Antwort = IDCANCEL;
  EXPECT_FALSE(Inst->OpenDlgGrpAdrToObject(o));
  EXPECT_TRUE(o->ExistSubGroupId(Jalousie));

  // Links made in ETS alone are taken over by the object.
  Ets->Db.Verbinden(dev, Licht, -1);
  ASSERT_TRUE(Inst->UpdateObjectAssociations());
  ASSERT_EQ(o->GetSubGroupLinkCount(), 2);
  EXPECT_EQ(o->GetSubGroupLinks()[0].SubGroupId, Jalousie);
  EXPECT_EQ(o->GetSubGroupLinks()[1].Adresse, 0x0A05);
}

TEST_F(DevInstEtsObjekte, DeviceInformationFlagsAndLinkedObjects) {
  tagRecDeviceEtsInfo info;
  Inst->GetDeviceEtsInfo(info);
  EXPECT_EQ(info.DeviceText198, "Taster Flur");
  EXPECT_EQ(info.ProjectText, "Projekt K");
  EXPECT_EQ(info.PhysAdr, "01.01.005");
  EXPECT_EQ(info.TypNummer, 18);
  EXPECT_EQ(info.TypNummerText, "18");
  EXPECT_EQ(Inst->GetPhysAddr(Ets->DeviceId), 0x1105);
  EXPECT_EQ(Inst->GetPhysAddr(99999), 0);

  ASSERT_TRUE(Inst->AddEtsObjectByDisplayOrder(100, 1, false, Taste(), 0));
  TEtsObjekt* o = Inst->EtsObjekte()[0];
  tagRecObjektFlag flag;
  flag.DeviceObjectId = o->GetDevObjId();
  flag.FlagArt = 1;  // read
  flag.FlagWert = 0;
  EXPECT_FALSE(Inst->CheckObjektFlag(&flag));
  EXPECT_TRUE(Inst->ChangeObjektFlag(&flag));
  EXPECT_TRUE(Inst->CheckObjektFlag(&flag));
  EXPECT_FALSE(Ets->Db.Objekte(Ets->DeviceId).at(0).Read);
  flag.FlagArt = 5;
  EXPECT_TRUE(Inst->ChangeObjektFlag(&flag));
  EXPECT_THROW(Inst->CheckObjektFlag(&flag), Exception);
  EXPECT_EQ(Meldungen.back().Text, "unknown flag: 5");
  flag.FlagArt = 7;
  EXPECT_FALSE(Inst->ChangeObjektFlag(&flag));
  EXPECT_EQ(Meldungen.back().Text, "Setting flag: 7");

  ASSERT_TRUE(Inst->LinkToSubGroup(Licht, o->Handle, true));
  TIxarGrpAdrBasis* gruppe = nullptr;
  ASSERT_TRUE(Inst->GetGrpAdrDataPointer(Licht, gruppe));
  std::list<tagRecLinkedObjectData> liste;
  ASSERT_TRUE(Inst->GetObjektDataFromSubGroup(dynamic_cast<TIxarGrpAdrSub*>(gruppe), &liste));
  ASSERT_EQ(liste.size(), 1u);
  const tagRecLinkedObjectData& e = liste.front();
  EXPECT_EQ(e.PhysAdr, "01.01.005");
  EXPECT_EQ(e.Name, "Taste 1");
  EXPECT_EQ(e.Funktion, "Schalten");
  EXPECT_EQ(e.TypText, "1 Bit");
  EXPECT_EQ(e.DeviceText198, "Taster Flur");
  EXPECT_TRUE(e.Komm);
  EXPECT_FALSE(e.Lesen);
  EXPECT_EQ(e.Reserve, -1);
  EXPECT_EQ(e.GrpAdrText, "1/2/5");
  Dm.GrpAdrLevel = 2;
  liste.clear();
  ASSERT_TRUE(Inst->GetObjektDataFromSubGroup(dynamic_cast<TIxarGrpAdrSub*>(gruppe), &liste));
  EXPECT_EQ(liste.front().GrpAdrText, "1/517");
  Dm.GrpAdrLevel = 3;
  EXPECT_FALSE(Inst->SetObjIdentToData(4711, 1));
  EXPECT_TRUE(Inst->SetObjIdentToData(o->Handle, 3));
  EXPECT_EQ(o->GetEtsStatus(), 3);
}

}  // namespace
}  // namespace K47Test
