// The group-address selection dialog's model over the group addresses of a
// project of etshost: the type filter, moves with the object's limit, the
// sorting, the search with its outcomes and the link vector written on OK,
// and the device instance opening it through its service.
#include <DlgSelGrpAddr.h>

#include "GrpAdrTestEts.h"

namespace K47Test {
namespace {

using L = TDlgSelGrpAddr;

class DlgSelGrpAddrTest : public TGaUmgebung {
 protected:
  // A communication object of the type code (1 = "1 Bit", 8 = "1 Byte").
  std::unique_ptr<TEtsObjekt> Objekt(int typ, int limit = 0) {
    auto o = std::make_unique<TEtsObjekt>(nullptr, 1, 1, "Schalten", 0, 0, 3, 0, 0, 0,
                                          T_DB_EnumEtsObjekt::eoaStandard, static_cast<TEnumObjectType>(typ),
                                          T_DB_EnumObjektBasis::iotKeiner, 0, 10);
    o->SetNumberSelectableGrpAdr(limit);
    return o;
  }
  std::unique_ptr<TDlgSelGrpAddr> Dialog(TDataBasis* objekt, std::vector<RecGroupAddress>& links, int stufen = 3) {
    return std::make_unique<TDlgSelGrpAddr>(Inst->EtsGruppenAdressen, &Inst->GrpAdrMap, &links, objekt, stufen,
                                            [this](std::string& n) {
                                              n = Name;
                                              return NameOk;
                                            },
                                            [this](short h, short m, short u, const std::string& n) {
                                              return Inst->CreateGrpAddr(h, m, u, n);
                                            });
  }
  static std::string Liste(const TDlgSelGrpAddr& d, L::TListe l) {
    std::string s;
    for (const RAdr* r : d.Eintraege(l)) s += (s.empty() ? "" : " ") + r->AdrText;
    return s;
  }
  std::string Name = "Neu";
  bool NameOk = true;
};

TEST_F(DlgSelGrpAddrTest, OffersTheSubGroupsThatFitTheObjectType) {
  Ets->Gruppe(0x0A01, "Frei");          // 1/2/1 untyped
  Ets->Gruppe(0x0A02, "Bit", 0);        // 1/2/2 address type 0: "1 Bit" objects
  Ets->Gruppe(0x0A03, "Byte", 7);       // 1/2/3 address type 7: "1 Byte" objects
  Laden();
  const struct {
    int typ;
    const char* links;
  } faelle[] = {{1, "1/2/1 1/2/2"}, {8, "1/2/1 1/2/3"}, {0, "1/2/1"}, {16, "1/2/1"}};
  for (const auto& f : faelle) {
    auto o = Objekt(f.typ);
    std::vector<RecGroupAddress> links;
    auto d = Dialog(o.get(), links);
    EXPECT_EQ(Liste(*d, L::Quelle), f.links) << "type " << f.typ;
    EXPECT_EQ(Liste(*d, L::Ziel), "");
  }
}

TEST_F(DlgSelGrpAddrTest, OkWithoutChangesKeepsLinksTheListsDoNotShow) {
  const int frei = Ets->Gruppe(0x0A01, "Frei");
  const int byte = Ets->Gruppe(0x0A03, "Byte", 7);
  Laden();
  auto o = Objekt(1);
  // Linked: a fitting address, one of another type and one the project lacks.
  std::vector<RecGroupAddress> links = {{frei, 0x0A01}, {byte, 0x0A03}, {4711, 0x0B00}};
  auto d = Dialog(o.get(), links);
  EXPECT_EQ(Liste(*d, L::Ziel), "1/2/1");
  EXPECT_EQ(Liste(*d, L::Quelle), "");
  d->Ok();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].SubGroupId, frei);
  EXPECT_EQ(links[0].GroupAddress, 0);
  EXPECT_EQ(links[1].SubGroupId, byte);
  EXPECT_EQ(links[2].SubGroupId, 4711);

  // Removing the shown link still keeps the unshown ones.
  d->ExcludeAll();
  d->Ok();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].SubGroupId, byte);
}

TEST_F(DlgSelGrpAddrTest, TheLimitStopsAMoveWithAMessage) {
  for (int s = 1; s <= 4; ++s) Ets->Gruppe(static_cast<std::uint16_t>(0x0A00 + s), "G" + std::to_string(s));
  Laden();
  auto o = Objekt(1, 2);
  std::vector<RecGroupAddress> links = {{Sub(0x0A04)->GetEtsId(), 0}};
  auto d = Dialog(o.get(), links);
  EXPECT_FALSE(d->IncludeAktiv());  // nothing selected
  EXPECT_TRUE(d->IncludeAllAktiv());
  d->Waehle(L::Quelle, {0, 1, 2});
  EXPECT_TRUE(d->IncludeAktiv());
  d->Include();
  EXPECT_EQ(Liste(*d, L::Ziel), "1/2/1 1/2/4");
  EXPECT_EQ(Liste(*d, L::Quelle), "1/2/2 1/2/3");
  EXPECT_EQ(Texte(), std::vector<std::string>{"Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!"});
  EXPECT_EQ(Meldungen.back().Caption, "Achtung");
  // The selection stays at the old place of the shortened list.
  EXPECT_EQ(d->Auswahl(L::Quelle), std::vector<int>{0});
  EXPECT_FALSE(d->IncludeAktiv());
  EXPECT_FALSE(d->IncludeAllAktiv());
  EXPECT_TRUE(d->ExcludeAllAktiv());
}

TEST_F(DlgSelGrpAddrTest, WithoutLimitEverySelectedEntryMovesAndBack) {
  for (int s = 1; s <= 5; ++s) Ets->Gruppe(static_cast<std::uint16_t>(0x0A00 + s), "G" + std::to_string(s));
  Laden();
  for (int limit : {0, -1}) {
    auto o = Objekt(1, limit);
    std::vector<RecGroupAddress> links;
    auto d = Dialog(o.get(), links);
    d->Waehle(L::Quelle, {0, 2, 3, 4});  // several in a row: moving must not skip any
    d->Include();
    EXPECT_EQ(Liste(*d, L::Ziel), "1/2/1 1/2/3 1/2/4 1/2/5") << limit;
    EXPECT_EQ(Liste(*d, L::Quelle), "1/2/2");
    d->IncludeAll();
    EXPECT_EQ(Liste(*d, L::Quelle), "");
    EXPECT_EQ(d->Auswahl(L::Ziel), std::vector<int>{0});
    d->ExcludeAll();
    EXPECT_EQ(Liste(*d, L::Quelle), "1/2/1 1/2/2 1/2/3 1/2/4 1/2/5");
    EXPECT_FALSE(d->ExcludeAllAktiv());
  }
  EXPECT_TRUE(Meldungen.empty());
}

TEST_F(DlgSelGrpAddrTest, SortsByAddressValueOrNameAndMarksTheColumn) {
  Ets->Gruppe(0x0A0A, "alpha");  // 1/2/10
  Ets->Gruppe(0x0A09, "Beta");   // 1/2/9
  Ets->Gruppe(0x0902, "gamma");  // 1/1/2
  Laden();
  auto o = Objekt(1);
  std::vector<RecGroupAddress> links;
  auto d = Dialog(o.get(), links);
  EXPECT_EQ(Liste(*d, L::Quelle), "1/1/2 1/2/9 1/2/10");
  EXPECT_EQ(d->Spaltentitel(L::Quelle, 0), "Adresse *");
  d->SpalteKlick(L::Quelle, 0);
  EXPECT_EQ(Liste(*d, L::Quelle), "1/2/10 1/2/9 1/1/2");
  EXPECT_EQ(d->Spaltentitel(L::Quelle, 0), "Adresse *");
  d->SpalteKlick(L::Quelle, 1);
  EXPECT_EQ(Liste(*d, L::Quelle), "1/2/10 1/2/9 1/1/2");  // alpha, Beta, gamma: case ignored
  EXPECT_EQ(d->Spaltentitel(L::Quelle, 0), "Adresse");
  EXPECT_EQ(d->Spaltentitel(L::Quelle, 1), "Name *");
  d->SpalteKlick(L::Quelle, 1);
  EXPECT_EQ(Liste(*d, L::Quelle), "1/1/2 1/2/9 1/2/10");
  EXPECT_EQ(d->Spaltentitel(L::Ziel, 0), "Adresse *");  // the other list keeps its own key

  // OK lists the right list in its displayed order, each with value 0.
  d->IncludeAll();
  d->SpalteKlick(L::Ziel, 0);
  d->Ok();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].SubGroupId, Sub(0x0A0A)->GetEtsId());
  EXPECT_EQ(links[2].SubGroupId, Sub(0x0902)->GetEtsId());
}

TEST_F(DlgSelGrpAddrTest, SearchFindsOffersElsewhereOrCreates) {
  Ets->Gruppe(0x0A03, "Licht");       // 1/2/3
  Ets->Gruppe(0x0A04, "Byte", 7);     // 1/2/4, not for a "1 Bit" object
  Laden();
  const struct {
    const char* text;
    std::vector<int> antworten;
    L::TSuche ergebnis;
    const char* meldung;  // "" none
    const char* links;    // the left list afterwards
  } faelle[] = {
      {"1.2.3", {}, L::TSuche::Gefunden, "", "1/2/3"},
      {" 01/2/3 ", {}, L::TSuche::Gefunden, "", "1/2/3"},  // leading zero: compared by number
      {"1-2-4", {}, L::TSuche::NichtGeeignet, "Die Gruppenadresse [1/2/4] ist fuer diesen Objekt-Typ nicht geeignet!",
       "1/2/3"},
      {"1/2/5", {IDNO}, L::TSuche::Nichts,
       "Die Gruppenadresse [1/2/5] wurde nicht gefunden!\n\nSoll diese angelegt werden?", "1/2/3"},
      {"1/2/x", {}, L::TSuche::Nichts, "Es wurde eine ungültige Gruppenadresse eingegeben!", "1/2/3"},
      {"", {}, L::TSuche::Nichts, "", "1/2/3"},
      {"1 2 6", {IDYES}, L::TSuche::Angelegt,
       "Die Gruppenadresse [1/2/6] wurde nicht gefunden!\n\nSoll diese angelegt werden?", "1/2/3 1/2/6"},
  };
  for (const auto& f : faelle) {
    auto o = Objekt(1);
    std::vector<RecGroupAddress> links;
    auto d = Dialog(o.get(), links);
    Meldungen.clear();
    Antworten.assign(f.antworten.begin(), f.antworten.end());
    d->SetSuchFeld(f.text);
    EXPECT_EQ(d->Suchen(), f.ergebnis) << f.text;
    EXPECT_EQ(Texte(), std::string(f.meldung).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{f.meldung})
        << f.text;
    EXPECT_EQ(Liste(*d, L::Quelle), f.links) << f.text;
    if (f.ergebnis == L::TSuche::Gefunden || f.ergebnis == L::TSuche::Angelegt) {
      ASSERT_EQ(d->Auswahl(L::Quelle).size(), 1u);
      EXPECT_EQ(d->Eintraege(L::Quelle)[d->Auswahl(L::Quelle)[0]]->AdrText, GrpAdr::Trim(f.text) == "1 2 6" ? "1/2/6" : "1/2/3");
      EXPECT_TRUE(d->IncludeAktiv());
    }
  }
  // An address the object is linked to already is selected in the right list.
  {
    auto o = Objekt(1);
    std::vector<RecGroupAddress> links = {{Sub(0x0A03)->GetEtsId(), 0}};
    auto d = Dialog(o.get(), links);
    Meldungen.clear();
    d->SetSuchFeld("1/2/3");
    EXPECT_EQ(d->Suchen(), L::TSuche::Zugewiesen);
    EXPECT_EQ(d->Auswahl(L::Ziel), std::vector<int>{0});
    EXPECT_TRUE(d->ExcludeAktiv());
    EXPECT_TRUE(Meldungen.empty());
  }
  // The address made by the search is in the project database, named as typed.
  ASSERT_TRUE(Ets->Db.SubgroupVonAdresse(0x0A06).has_value());
  EXPECT_EQ(Sub(0x0A06)->GetName(false), "Neu");
}

TEST_F(DlgSelGrpAddrTest, SearchWithTwoLevelsAndRefusedCreation) {
  Ets->Gruppe(static_cast<std::uint16_t>(0x0800 + 300), "Zwei");  // 1/300 in two levels
  Laden(2);
  auto o = Objekt(1);
  std::vector<RecGroupAddress> links;
  auto d = Dialog(o.get(), links, 2);
  EXPECT_EQ(Liste(*d, L::Quelle), "1/300");
  d->SetSuchFeld("1.300");
  EXPECT_EQ(d->Suchen(), L::TSuche::Gefunden);

  // The project refuses the address: the lists stay as they were.
  Ets->Sql("CREATE TRIGGER nein BEFORE INSERT ON subgroup BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Antworten = {IDYES};
  d->SetSuchFeld("2/7");
  EXPECT_EQ(d->Suchen(), L::TSuche::NichtAngelegt);
  EXPECT_EQ(Texte().back(), "Gruppenadresse [2/7] konnte nicht angelegt werden!");
  EXPECT_EQ(Liste(*d, L::Quelle), "1/300");

  // A cancelled name query creates nothing.
  NameOk = false;
  Antworten = {IDYES};
  Meldungen.clear();
  d->SetSuchFeld("2/8");
  EXPECT_EQ(d->Suchen(), L::TSuche::Nichts);
  EXPECT_EQ(Texte().size(), 1u);
}

TEST_F(DlgSelGrpAddrTest, KeyFilterOfTheSearchField) {
  for (char c : std::string("0123456789/ .,-\b")) EXPECT_TRUE(TDlgSelGrpAddr::ZeichenErlaubt(c)) << c;
  for (char c : std::string("aZ+;:_")) EXPECT_FALSE(TDlgSelGrpAddr::ZeichenErlaubt(c)) << c;
}

TEST_F(DlgSelGrpAddrTest, TheDeviceInstanceOpensTheDialogThroughItsService) {
  const int licht = Ets->Gruppe(0x0A05, "Licht");
  Laden();
  auto o = Objekt(1);
  Inst->SetPointer2List(o.get());
  TEtsObjekt* objekt = o.release();
  objekt->AddSubGroupLink(licht, 0x0A05);

  {
    TScriptedDlgSelGrpAddr dlg;
    dlg.Skript = [](TDlgSelGrpAddr& d) {
      EXPECT_EQ(d.Eintraege(L::Ziel).size(), 1u);
      return IDCANCEL;
    };
    EXPECT_FALSE(Inst->OpenDlgGrpAdrToObject(objekt));
    EXPECT_EQ(dlg.Aufrufe, std::vector<std::string>{"SelGrpAddr Schalten|3|" + std::to_string(licht)});
  }
  // No service installed: the dialog answers Cancel unseen.
  EXPECT_FALSE(Inst->OpenDlgGrpAdrToObject(objekt));
  EXPECT_EQ(objekt->GetSubGroupLinkCount(), 1);
}

}  // namespace
}  // namespace K47Test
