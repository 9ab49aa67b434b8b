// The import's group-address check and its change dialog, as models over the
// group addresses of a project of etshost: collection and rating of the
// imported links, the list with its sorting, "Fehlende GA erzeugen", the
// change dialog's tree, search and result, and the whole road of an import:
// check, creation of the queued addresses, rewrite of the records.
#include <DialogeDienst.h>
#include <DlgGaCheck.h>
#include <DlgKleine.h>
#include <DlgGrpAddrChange.h>

#include "GrpAdrTestEts.h"

namespace K47Test {
namespace {

// Imported records: communication objects (806) with their links and the
// records below them.
class TImport {
 public:
  // An object record; its link (sub-group id of the other project, address).
  TImport& Objekt(int handle, int nummer, const std::string& name, int typ, std::uint16_t adresse = 0) {
    TDatenStruktur r;
    r.Handle = handle;
    r.Typ = 806;
    r.Parent = 1;
    r.System = 1;
    r.Name = name;
    r.Param4 = nummer;
    r.Param8 = typ;
    r.Param14 = adresse;
    r.Param15 = adresse ? 90000 + adresse : 0;
    Zeilen.push_back(r);
    return *this;
  }
  // A further link below the object `parent`.
  TImport& Link(int handle, int parent, std::uint16_t adresse) {
    TDatenStruktur r;
    r.Handle = handle;
    r.Typ = 2;
    r.Parent = parent;
    r.System = 1;
    r.Param14 = adresse;
    r.Param15 = 90000 + adresse;
    Zeilen.push_back(r);
    return *this;
  }
  std::unique_ptr<TDatenManager<TDatenStruktur>> Manager() {
    std::string text;
    for (TDatenStruktur& r : Zeilen) text += r.GetDatensatz() + "\r\n";
    return std::make_unique<TDatenManager<TDatenStruktur>>(text.data(), static_cast<int>(text.size()));
  }
  std::vector<TDatenStruktur> Zeilen;
};

class DlgGaCheckTest : public TGaUmgebung {
 protected:
  std::unique_ptr<TFDlgGaCheck> Check(bool drei = true) {
    return std::make_unique<TFDlgGaCheck>(&Inst->GrpAdrMainMap, &Inst->GrpAdrMap, drei, &Map, &Neue);
  }
  // "Ist|Soll|type|status" per row as shown.
  static std::vector<std::string> Zeilen(const TFDlgGaCheck& c) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < c.Zeilen().size(); ++i) {
      auto s = c.Spalten(static_cast<int>(i));
      v.push_back(s[0] + "|" + s[1] + "|" + s[2] + "|" + s[3]);
    }
    return v;
  }
  std::unique_ptr<TFDlgGrpAddrChange> Aendern(const TRecGroupAddrInfo& e, std::int32_t& ergebnis, bool drei = true) {
    auto d = std::make_unique<TFDlgGrpAddrChange>(&e, &Inst->GrpAdrMainMap, &Inst->GrpAdrMap, drei, &Neue, &ergebnis,
                                                  [this](std::string& n) {
                                                    n = Name;
                                                    return true;
                                                  });
    d->Aktivieren();
    return d;
  }
  // The tree as indented lines; "*" marks the selection, "!" the overlay.
  static std::string Baum(const TFDlgGrpAddrChange& d, int k = 0, int tiefe = 0) {
    const TGaKnoten& n = d.Knoten()[k];
    std::string s = std::string(tiefe * 2, ' ') + n.Text + (n.Overlay ? "!" : "") + (d.Auswahl() == k ? "*" : "") + "\n";
    for (int c : n.Kinder) s += Baum(d, c, tiefe + 1);
    return s;
  }
  static TRecGroupAddrInfo Eintrag(std::uint32_t ist, int typ, std::uint32_t soll = 0) {
    TRecGroupAddrInfo e;
    e.IstAdresse = ist;
    e.ObjektTyp = typ;
    e.ObjektTypText = GrpAdr::ObjTypText(static_cast<std::int8_t>(typ));
    e.StatusText = "fehlt";
    e.SollAdresse = soll;
    return e;
  }

  TGaCheckMap Map;
  TNeueGaListe Neue;
  std::string Name;
};

TEST_F(DlgGaCheckTest, ConsistentImportIsNotShownAndKeepsEveryAddress) {
  Ets->Gruppe(0x0A05, "Licht", 0);
  Ets->Gruppe(0x1001, "Frei");
  Laden();
  TImport imp;
  imp.Objekt(10, 3, "Schalten", 1, 0x0A05).Link(11, 10, 0x1001).Objekt(12, 4, "Wert", 8, 0x1001).Objekt(13, 5, "Leer", 1);
  auto records = imp.Manager();
  TScriptedDlgGaCheck dlg;
  EXPECT_EQ(Check()->CheckGaConsistence(records.get()), 1);
  EXPECT_TRUE(dlg.Aufrufe.empty());
  ASSERT_EQ(Map.size(), 2u);  // Param15 0 is never entered
  for (auto& [ist, e] : Map) {
    EXPECT_EQ(e.SollAdresse, ist);
    EXPECT_EQ(e.StatusText, "Ok");
  }
  // The address of the record below object 3 is listed under object 3.
  EXPECT_EQ(Map[0x1001].Objekte, "Im Gerät verknüpfte Objekte:\r\nObjekt3: Schalten\r\nObjekt4: Wert");
  EXPECT_EQ(Map[0x1001].ObjektTyp, 1);  // the type of the first object found
  EXPECT_EQ(Map[0x1001].ObjektTypText, "1 Bit");

  EXPECT_EQ(Check()->CheckGaConsistence(nullptr), 1);
  TImport leer;
  leer.Link(20, 5, 0x0A05);  // no communication object
  EXPECT_EQ(Check()->CheckGaConsistence(leer.Manager().get()), 1);
}

TEST_F(DlgGaCheckTest, RatingTableAndTheListShown) {
  Ets->Gruppe(0x0A05, "Byte", 7);   // 1/2/5
  Ets->Gruppe(0x0A06, "Bit", 0);    // 1/2/6
  Ets->Gruppe(0x0A07, "Frei");      // 1/2/7
  Laden();
  TImport imp;
  imp.Objekt(10, 1, "A", 8, 0x0A05)    // type 8 against address type 7: ok
      .Objekt(11, 2, "B", 8, 0x0A06)   // against address type 0: wrong type
      .Objekt(12, 3, "C", 8, 0x0A07)   // against untyped: ok
      .Objekt(13, 4, "D", 1, 0x0B01)   // missing
      .Objekt(14, 5, "E", -3, 0x0B02);  // a code outside the table
  TScriptedDlgGaCheck dlg;
  dlg.Skript = [](TFDlgGaCheck& c) {
    EXPECT_EQ(c.Caption(), "Gruppenadressen prüfen");
    EXPECT_EQ(c.Auswahl(), 0);
    EXPECT_EQ(c.Spaltentitel(0), "Ist-Adresse *");
    EXPECT_EQ(c.Hinweis(3), "Im Gerät verknüpfte Objekte:\r\nObjekt4: D");
    return IDCANCEL;
  };
  auto c = Check();
  EXPECT_EQ(c->CheckGaConsistence(imp.Manager().get()), IDCANCEL);
  EXPECT_EQ(dlg.Aufrufe, std::vector<std::string>{
                             "GaCheck 1/2/5=Ok,1/2/6=falscher Typ,1/2/7=Ok,1/3/1=fehlt,1/3/2=fehlt"});
  EXPECT_EQ(Zeilen(*c), (std::vector<std::string>{"1/2/5|1/2/5|1 Byte|Ok", "1/2/6||1 Byte|falscher Typ",
                                                   "1/2/7|1/2/7|1 Byte|Ok", "1/3/1||1 Bit|fehlt",
                                                   "1/3/2||unbekannter Objekttyp -3|fehlt"}));
  EXPECT_EQ(TFDlgGaCheck::Bild(c->Zeilen()[1].Status), 4);
  EXPECT_EQ(TFDlgGaCheck::Bild(c->Zeilen()[3].Status), 5);

  // Sorting by status: ascending, then descending on the second click.
  c->SpalteKlick(3);
  EXPECT_EQ(c->Spaltentitel(3), "Status *");
  EXPECT_EQ(c->Spaltentitel(0), "Ist-Adresse");
  c->SpalteKlick(3);
  EXPECT_FALSE(c->Aufsteigend());
  EXPECT_EQ(c->Zeilen()[0].Status, 2);
  EXPECT_EQ(c->Zeilen()[4].Status, 0);
}

TEST(GrpAdrTexte, ObjectTypeTextsAndSearchForm) {
  const std::pair<int, const char*> typen[] = {{0, "unsichtbar"}, {1, "1 Bit"}, {7, "7 Bit"},     {8, "1 Byte"},
                                               {12, "6 Byte"},    {13, "8 Byte"}, {15, "14 Byte"}, {16, "VARDATA"},
                                               {17, "unbekannter Objekttyp 17"}, {-1, "unbekannter Objekttyp -1"}};
  for (auto [code, text] : typen) EXPECT_EQ(GrpAdr::ObjTypText(static_cast<std::int8_t>(code)), text) << code;
  const struct {
    const char* text;
    int stufen;
    const char* such;
  } suche[] = {{" 1.2.3 ", 3, "1/2/3"}, {"01-2-3", 3, "01/2/3"}, {"1.300", 2, "1/300"},
               {"2/3", 3, "2/3"},       {"1/2/3", 4, ""},         {"  ", 3, ""}};
  for (const auto& f : suche) EXPECT_EQ(GrpAdr::StringToSearchGrpAddr(f.text, '/', f.stufen), f.such) << f.text;
}

TEST_F(DlgGaCheckTest, AddressTextsInTwoAndThreeLevels) {
  Laden();
  EXPECT_EQ(Check(true)->GrpAddrString(0x0A05), "1/2/5");
  EXPECT_EQ(Check(false)->GrpAddrString(0x0A05), "1/517");
  EXPECT_EQ(Check(true)->GrpAddrString(0), "");
}

TEST_F(DlgGaCheckTest, CreateMissingQueuesEachMissingAddressOnce) {
  Ets->Gruppe(0x0A06, "Bit", 0);
  Laden();
  TImport imp;
  imp.Objekt(10, 1, "A", 8, 0x0A06).Objekt(11, 2, "B", 1, 0x0B01).Objekt(12, 3, "C", 9, 0x0B02);
  TScriptedDlgGaCheck dlg;
  dlg.Skript = [](TFDlgGaCheck& c) {
    c.ButtonCreateFailedGaClick();
    c.ButtonCreateFailedGaClick();
    return IDOK;
  };
  auto c = Check();
  EXPECT_EQ(c->CheckGaConsistence(imp.Manager().get()), IDOK);
  ASSERT_EQ(Neue.size(), 2u);
  EXPECT_EQ(Neue.front().Adresse, 0x0B01u);
  EXPECT_EQ(Neue.front().Name, "Neue Untergruppe");
  EXPECT_EQ(Neue.front().SubAdrTyp, 0);
  EXPECT_EQ(Neue.back().SubAdrTyp, 8);
  EXPECT_EQ(Zeilen(*c), (std::vector<std::string>{"1/2/6||1 Byte|falscher Typ", "1/3/1|1/3/1|1 Bit|Ok",
                                                   "1/3/2|1/3/2|2 Byte|Ok"}));
  EXPECT_EQ(Map[0x0A06].SollAdresse, 0u);  // the wrong type is left alone
}

TEST_F(DlgGaCheckTest, ChangeDialogTreeSelectionAndOkState) {
  Ets->Gruppe(0x0A05, "Byte", 7);  // 1/2/5
  Ets->Gruppe(0x0A06, "Bit", 0);   // 1/2/6
  Ets->Gruppe(0x0A07, "Frei");     // 1/2/7
  Ets->Gruppe(0x0900, "Null");     // 1/1/0
  Laden();
  Neue.push_back({0x1203, "Vorgemerkt", 7});  // 2/2/3, queued by an earlier change
  const auto e = Eintrag(0x0B01, 8, 0x0A05);
  std::int32_t ergebnis = -1;
  auto d = Aendern(e, ergebnis);
  EXPECT_EQ(Baum(*d),
            "Gruppenadressen\n"
            "  Hauptgruppe 1\n"
            "    Mittelgruppe 1/1\n"
            "      Null\n"
            "    Mittelgruppe 1/2\n"
            "      Byte*\n"
            "      Bit!\n"
            "      Frei\n"
            "  [2] Neue Hauptgruppe\n"
            "    [2] Neue Mittelgruppe\n"
            "      [3]Vorgemerkt\n");
  EXPECT_EQ(d->Edit(), "1/2/5");
  EXPECT_TRUE(d->OkAktiv());
  EXPECT_TRUE(d->BaumFokus());
  EXPECT_EQ(d->IstText(), "Adresse: 1/3/1");
  EXPECT_EQ(d->EditTitel(), "Adresse (Typ: 1 Byte):");

  d->Waehle(d->KnotenVon(0x0A06));  // another type
  EXPECT_FALSE(d->OkAktiv());
  d->Waehle(d->KnotenVon(0x0A07));  // untyped
  EXPECT_TRUE(d->OkAktiv());
  EXPECT_EQ(d->Edit(), "1/2/7");
  d->Waehle(1);  // a main group
  EXPECT_FALSE(d->OkAktiv());

  // Every key disables OK; a letter is dropped.
  d->Waehle(d->KnotenVon(0x0A07));
  EXPECT_FALSE(d->Taste('a'));
  EXPECT_FALSE(d->OkAktiv());
  EXPECT_TRUE(d->Taste('4'));

  // The root carries no data: OK keeps the entry's Soll address.
  d->Waehle(0);
  d->Ok();
  EXPECT_EQ(ergebnis, 0x0A05);
  d->KeineAdresse();
  EXPECT_EQ(d->Edit(), "");
  EXPECT_TRUE(d->OkAktiv());
  d->Ok();
  EXPECT_EQ(ergebnis, 0);

  // Soll 0: nothing selected, the field has the focus, OK returns 0 at once.
  std::int32_t null = -1;
  auto d0 = Aendern(Eintrag(0x0B01, 8, 0), null);
  EXPECT_EQ(d0->Auswahl(), -1);
  EXPECT_FALSE(d0->BaumFokus());
  EXPECT_FALSE(d0->SuchenAktiv());
  EXPECT_TRUE(d0->OkAktiv());
  d0->Ok();
  EXPECT_EQ(null, 0);
}

TEST_F(DlgGaCheckTest, ChangeDialogSearchFindsOrQueuesOnce) {
  Ets->Gruppe(0x0A05, "Byte", 7);
  Laden();
  const auto e = Eintrag(0x0B01, 8);
  std::int32_t ergebnis = -1;
  auto d = Aendern(e, ergebnis);
  d->SetEdit("1 2 5");
  d->Suchen();
  EXPECT_EQ(d->Auswahl(), d->KnotenVon(0x0A05));
  EXPECT_TRUE(d->OkAktiv());

  // Invalid texts: the message, nothing else.
  for (const char* t : {"1 / 2 / 3", "16/0/0", "1/8/0", "1/2/256", "0/0/0"}) {
    Meldungen.clear();
    d->SetEdit(t);
    d->Suchen();
    EXPECT_EQ(Texte(), std::vector<std::string>{"Es wurde eine ungültige Gruppenadresse eingegeben!"}) << t;
  }
  // Missing, answered No: OK off, nothing queued.
  Meldungen.clear();
  d->SetEdit("3/4/5");
  d->Suchen();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Die Gruppenadresse [3/4/5] wurde nicht gefunden!\n\nSoll diese angelegt werden?"});
  EXPECT_FALSE(d->OkAktiv());
  EXPECT_TRUE(Neue.empty());
  // Yes with an empty name: groups on the way are added and the address queued.
  Antworten = {IDYES};
  d->SetEdit("3/04/5");
  d->Suchen();
  EXPECT_NE(Baum(*d).find("  [3] Neue Hauptgruppe\n    [4] Neue Mittelgruppe\n      [5]Neue Untergruppe*\n"),
            std::string::npos)
      << Baum(*d);
  EXPECT_TRUE(d->OkAktiv());
  d->Ok();
  EXPECT_EQ(ergebnis, 0x1C05);
  // Searching it again finds the queued node; it is queued once.
  Antworten = {IDYES};
  d->SetEdit("3/4/5");
  d->Suchen();
  ASSERT_EQ(Neue.size(), 1u);
  EXPECT_EQ(Neue.front().Adresse, 0x1C05u);
  EXPECT_EQ(Neue.front().Name, "Neue Untergruppe");
  EXPECT_EQ(Neue.front().SubAdrTyp, 7);

  // The next change dialog shows it again.
  std::int32_t e2 = -1;
  auto d2 = Aendern(Eintrag(0x0B02, 8), e2);
  EXPECT_GE(d2->KnotenVon(0x1C05), 0);

  EXPECT_THROW(TFDlgGrpAddrChange(nullptr, nullptr, nullptr, true, &Neue, &e2), Exception);
}

TEST_F(DlgGaCheckTest, ChangeDialogWithTwoLevels) {
  Ets->Gruppe(0x0A05, "Byte", 7);  // 1/517
  Laden(2);
  std::int32_t ergebnis = -1;
  auto d = Aendern(Eintrag(0x0B01, 8), ergebnis, false);
  EXPECT_EQ(Baum(*d), "Gruppenadressen\n  Hauptgruppe 1\n    Byte\n");
  d->SetEdit("1/517");
  d->Suchen();
  EXPECT_EQ(d->Auswahl(), d->KnotenVon(0x0A05));
  Name = "Rand";
  Antworten = {IDYES};
  d->SetEdit("1/2047");
  d->Suchen();
  EXPECT_EQ(Baum(*d), "Gruppenadressen\n  Hauptgruppe 1\n    Byte\n    [2047]Rand*\n");
  d->Ok();
  EXPECT_EQ(ergebnis, 0x0FFF);
  Meldungen.clear();
  d->SetEdit("1/2048");
  d->Suchen();
  EXPECT_EQ(Texte().size(), 1u);
}

TEST_F(DlgGaCheckTest, EditThroughTheChangeDialog) {
  Ets->Gruppe(0x0A05, "Ok", 0);
  Ets->Gruppe(0x0A06, "Ersatz");
  Laden();
  TImport imp;
  imp.Objekt(10, 1, "A", 1, 0x0A05).Objekt(11, 2, "B", 1, 0x0B01).Objekt(12, 3, "C", 1, 0x0B02);
  TScriptedDlgGaCheck dlg;
  TScriptedDlgGrpAddrChange aendern;
  TScriptedDialoge namen;  // the name query: OK with the field left empty
  namen.InputQuery.push_back([](TDlgMyInputQueryModell& m) { m.btnOkClick(); });
  // Row 0 (1/2/5, ok): no address. Row 1 (1/3/1, missing): the search
  // queues 1/3/2, the Ist address of row 2, which a later "Fehlende GA
  // erzeugen" must not queue again. Row 2: cancelled.
  aendern.Skripte = {[](TFDlgGrpAddrChange& d) {
                       d.KeineAdresse();
                       return IDOK;
                     },
                     [this](TFDlgGrpAddrChange& d) {
                       Antworten = {IDYES};
                       d.SetEdit("1/3/2");
                       d.Suchen();
                       return IDOK;
                     },
                     [](TFDlgGrpAddrChange&) { return IDCANCEL; }};
  auto c = Check();
  dlg.Skript = [](TFDlgGaCheck& c) {
    for (int i = 0; i < 3; ++i) {
      c.Waehle(i);
      c.EditGroupAddress();
    }
    c.ButtonCreateFailedGaClick();
    return IDOK;
  };
  EXPECT_EQ(c->CheckGaConsistence(imp.Manager().get()), IDOK);
  EXPECT_EQ(aendern.Aufrufe, (std::vector<std::string>{"GrpAddrChange Adresse: 1/2/5|Status: Ok",
                                                        "GrpAddrChange Adresse: 1/3/1|Status: fehlt",
                                                        "GrpAddrChange Adresse: 1/3/2|Status: fehlt"}));
  EXPECT_EQ(namen.Aufrufe, std::vector<std::string>{"InputQuery Gruppenadresse anlegen|Geben Sie den Namen der Gruppenadresse ein."});
  EXPECT_EQ(Map[0x0A05].SollAdresse, 0u);
  EXPECT_EQ(Map[0x0A05].StatusText, "Ok");
  EXPECT_EQ(Map[0x0B01].SollAdresse, 0x0B02u);
  EXPECT_EQ(Map[0x0B02].SollAdresse, 0x0B02u);
  ASSERT_EQ(Neue.size(), 1u);
  EXPECT_EQ(Neue.front().Adresse, 0x0B02u);
}

TEST_F(DlgGaCheckTest, CancelAndNoServiceChangeNothing) {
  Laden();
  TImport imp;
  imp.Objekt(10, 1, "A", 1, 0x0B01);
  auto records = imp.Manager();
  EXPECT_EQ(Check()->CheckGaConsistence(records.get()), IDCANCEL);  // nobody could confirm
  TScriptedDlgGaCheck dlg;
  dlg.Skript = [](TFDlgGaCheck& c) {
    c.ButtonCreateFailedGaClick();
    return IDCANCEL;
  };
  Map.clear();
  EXPECT_EQ(Check()->CheckGaConsistence(records.get()), IDCANCEL);
  EXPECT_EQ(dlg.Aufrufe.size(), 1u);
}

// The whole road of an import with group addresses: the check with the
// user's choices, the creation of the queued addresses in the project and the
// rewrite of the records; every link ends at an address of the project.
TEST_F(DlgGaCheckTest, ImportRoadLinksEveryRecordToAnAddressOfTheProject) {
  const int licht = Ets->Gruppe(0x0A05, "Licht", 0);  // 1/2/5 ok for "1 Bit"
  Ets->Gruppe(0x0A06, "Wert", 7);                       // 1/2/6 wrong for "1 Bit"
  const int ersatz = Ets->Gruppe(0x0A07, "Ersatz");    // 1/2/7 untyped
  Laden();
  TImport imp;
  imp.Objekt(10, 1, "Schalten", 1, 0x0A05)
      .Link(11, 10, 0x0B01)               // missing: created
      .Objekt(12, 2, "Dimmen", 1, 0x0A06)  // wrong type: replaced by 1/2/7
      .Link(13, 12, 0x0B09)               // missing, creation refused
      .Objekt(14, 3, "Status", 1, 0x0B01)
      .Objekt(15, 4, "Wert", 1, 0x0A07);  // 1/2/7 stays; 1/2/6 -> 1/2/7 must not chain
  auto records = imp.Manager();
  TScriptedDlgGaCheck dlg;
  TScriptedDlgGrpAddrChange aendern;
  aendern.Skripte = {[](TFDlgGrpAddrChange& d) {
    d.Waehle(d.KnotenVon(0x0A07));
    return IDOK;
  }};
  dlg.Skript = [](TFDlgGaCheck& c) {
    c.ButtonCreateFailedGaClick();
    for (int i = 0; i < static_cast<int>(c.Zeilen().size()); ++i)
      if (c.Zeilen()[i].IstAdresse == 0x0A06) c.Waehle(i);
    c.EditGroupAddress();
    return IDOK;
  };
  ASSERT_EQ(Check()->CheckGaConsistence(records.get()), IDOK);
  ASSERT_EQ(Neue.size(), 2u);

  // The project refuses sub group 9.
  Ets->Sql("CREATE TRIGGER nein BEFORE INSERT ON subgroup WHEN NEW.number = 9 BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_FALSE(NeueGaAnlegen(Neue, [this](short h, short m, short u, const std::string& n) {
    return Inst->CreateGrpAddr(h, m, u, n) != nullptr;
  }));
  EXPECT_EQ(SollAdressenAnwenden(*records, Map, Inst->GrpAdrMap), 6);

  const int neu = Ets->Db.SubgroupVonAdresse(0x0B01).value_or(-1);
  ASSERT_GT(neu, 0);
  EXPECT_FALSE(Ets->Db.SubgroupVonAdresse(0x0B09).has_value());
  std::map<int, std::pair<int, int>> links;  // Handle -> (Param14, Param15)
  for (TDatenStruktur* r = records->GetFirst(); r; r = records->GetNext()) links[r->Handle] = {r->Param14, r->Param15};
  EXPECT_EQ(links[10], std::make_pair(0x0A05, licht));
  EXPECT_EQ(links[11], std::make_pair(0x0B01, neu));
  EXPECT_EQ(links[12], std::make_pair(0x0A07, ersatz));
  EXPECT_EQ(links[13], std::make_pair(0, 0));  // never created: the link goes
  EXPECT_EQ(links[14], std::make_pair(0x0B01, neu));
  EXPECT_EQ(links[15], std::make_pair(0x0A07, ersatz));
}

}  // namespace
}  // namespace K47Test
