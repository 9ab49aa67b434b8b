// Changes that ETS refuses, on the settings sweeps' fourteen-button K472:
// every road that makes or removes ETS communication objects (the five
// family switches on and off, with and without the push-button family going
// along; a button's or rocker's function change; each setting of a function
// object that makes or removes an object; paste, import and reset), made as
// the user makes it (a setting in the project window's grid), while ETS
// lacks the device parameter of one of the objects concerned (one the road
// reaches late, then the one it reaches last, so that ETS has taken the
// steps before) and the objects the change would remove are linked. The
// refused change leaves the device as it was: the same records, ETS objects
// with their flags, links and parameters, switches, grids and compiled
// image, and both project windows as they were (each tree's roots and
// nodes, the selected node, the grid's rows and values), and says so once.
// With the parameter back the same change goes through, and the stored
// device opens again without a complaint.
#include <FormVerwModell.h>
#include <FunktionsContainer.h>
#include <K472Felder.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "EinstellungenUmgebung.h"

// A namespace of its own: other sources of the unity batch name their own
// constants and helpers alike.
namespace K47Test::Verweigerung {
namespace {

constexpr int TypSystem = 114, TypDisplay = 6901, TypSperren = 6903, TypBetaetigung = 6904, TypTaste = 6905,
              TypWippe = 6915, TypWippeStatus = 6921, TypRegler = 6922, TypSollwerte = 6923, TypFunktionalitaet = 6924,
              TypMessung = 6925, TypAusgabe = 6926, TypSzenen = 6927, TypUhr = 6932, TypSteuer = 6933;
// The family switches' rows in the device system object's grid.
constexpr int Tastsensor = 0, Regler = 1, Szenen = 2, Steuer1 = 3, Steuer2 = 4;
constexpr int Funktion = MavuTsFktK472::TFunktionsContainer::TagFunktion;

// One row of a grid set to a value: the row of the n-th live object of the
// Datentyp (in Handle order).
struct TSchritt {
  int Typ = 0, Tag = 0, Wert = 0, N = 0;
};
TSchritt System(int tag, int wert) { return {TypSystem, tag, wert}; }
TSchritt Taste(int nummer, int tag, int wert) { return {TypTaste, tag, wert, nummer - 3}; }

// How the change is made. In every case the row of the change step shows
// its value once the change went through.
enum class TArt {
  Gitter,     // the change step's row set in its object's grid
  Einfuegen,  // button 3, as the preparation left it, copied and pasted onto the change step's button
  Import,     // the device's data from before the preparation imported again, with their group addresses
  Reset,      // the device reset to a new one
};

struct TWeg {
  const char* Name;
  std::vector<TSchritt> Vorher;  // the preparation, row by row in the grids
  TSchritt Aenderung;            // the change, made as Art says (Gitter: in the project window's grid)
  int Verweigert;                // ETS lacks the device parameter of this display order
  int Zuletzt;                   // ETS lacks it too: the display order the change writes first the latest
  std::vector<int> Verbunden;    // display orders whose objects are linked, each to an address of its own
  TArt Art = TArt::Gitter;
  // A road that writes Zuletzt twice (its old objects go with the value 0,
  // then its new value makes the new ones): ETS has that parameter and
  // refuses only this new value, after it took the 0.
  int ZuletztWert = -1;
};
void PrintTo(const TWeg& w, std::ostream* os) { *os << w.Name; }

// What a refused change must leave alone.
struct TStand {
  std::vector<std::string> Records;                   // every record, in the shared form (Kanonisch)
  std::vector<std::string> EtsObjekte, Parameter;     // sorted
  std::vector<std::string> Links;                     // by object, each in ETS's order: the sending link first
  std::vector<bool> Schalter;                         // the five family switches
  std::map<int, std::vector<std::string>> Ansichten;  // each live object and its grid's rows, by Handle
  TGeraeteBild Bild;                                  // the compiled image
  bool Kompiliert = false;
  // Each project window: its tree's roots, the selected node and the rows
  // of its grid with their values (in order), and every node of its tree
  // by level and text.
  std::vector<std::vector<std::string>> Fenster, Knoten;
};

// What only a holds (-) and what only b holds (+), a few of each; an
// ordered list whose entries only moved is said to be in another order.
void Liste(const char* was, std::vector<std::string> a, std::vector<std::string> b, bool geordnet,
           std::vector<std::string>& unterschiede) {
  if (a == b) return;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a == b) {
    if (geordnet) unterschiede.push_back(std::string(was) + ": another order");
    return;
  }
  std::vector<std::string> weg, neu;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(weg));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(neu));
  std::string text = std::string(was) + ": " + std::to_string(a.size()) + " -> " + std::to_string(b.size());
  auto einige = [&text](char zeichen, const std::vector<std::string>& v) {
    for (std::size_t i = 0; i < v.size() && i < 4; ++i) text += "\n    " + std::string(1, zeichen) + v[i];
    if (v.size() > 4) text += "\n    " + std::string(1, zeichen) + "... (" + std::to_string(v.size()) + ")";
  };
  einige('-', weg);
  einige('+', neu);
  unterschiede.push_back(text);
}

std::vector<std::string> Unterschiede(const TStand& a, const TStand& b) {
  std::vector<std::string> u;
  Liste("records", a.Records, b.Records, false, u);
  Liste("ETS objects", a.EtsObjekte, b.EtsObjekte, false, u);
  Liste("links", a.Links, b.Links, true, u);
  Liste("device parameters", a.Parameter, b.Parameter, false, u);
  if (a.Schalter != b.Schalter)
    u.push_back("switches " + ::testing::PrintToString(a.Schalter) + " -> " + ::testing::PrintToString(b.Schalter));
  // Each grid's first line names its object.
  std::string ansichten;
  for (const auto& [handle, zeilen] : a.Ansichten)
    if (!b.Ansichten.count(handle) || b.Ansichten.at(handle) != zeilen)
      ansichten += "\n    " + zeilen.front() + (b.Ansichten.count(handle) ? "" : " (gone)");
  for (const auto& [handle, zeilen] : b.Ansichten)
    if (!a.Ansichten.count(handle)) ansichten += "\n    " + zeilen.front() + " (new)";
  if (!ansichten.empty()) u.push_back("grids of" + ansichten);
  for (std::size_t f = 0; f < std::max(a.Fenster.size(), b.Fenster.size()); ++f) {
    const std::string n = std::to_string(f + 1);
    const std::vector<std::string> leer;
    Liste(("window " + n).c_str(), f < a.Fenster.size() ? a.Fenster[f] : leer,
          f < b.Fenster.size() ? b.Fenster[f] : leer, true, u);
    Liste(("nodes of window " + n).c_str(), f < a.Knoten.size() ? a.Knoten[f] : leer,
          f < b.Knoten.size() ? b.Knoten[f] : leer, false, u);
  }
  if (a.Kompiliert != b.Kompiliert) u.push_back(b.Kompiliert ? "compiles now" : "no longer compiles");
  for (const auto& [name, x, y, anfang] : {std::tuple{"user memory", &a.Bild.User, &b.Bild.User, 0x000u},
                                           std::tuple{"bus-coupler page", &a.Bild.Bcu, &b.Bild.Bcu, 0x100u}}) {
    if (!a.Kompiliert || !b.Kompiliert || *x == *y) continue;
    int anzahl = 0;
    std::size_t erste = x->size();
    for (std::size_t i = 0; i < std::min(x->size(), y->size()); ++i)
      if ((*x)[i] != (*y)[i]) {
        ++anzahl;
        erste = std::min(erste, i);
      }
    char adresse[16];
    std::snprintf(adresse, sizeof(adresse), "0x%03zX", anfang + erste);
    u.push_back(std::string(name) + ": " + std::to_string(anzahl) + " bytes differ, the first at " + adresse);
  }
  return u;
}

std::string Aufgezaehlt(const std::vector<std::string>& v) {
  std::string text;
  for (const std::string& s : v) text += "\n  " + s;
  return text;
}

// The program's main window as far as the project windows go: what the
// device instance posts to bring the windows up to date reaches them as the
// program's main form hands it on; the first window is the active one.
class TFensterHauptfenster : public TVollzugriffHauptfenster {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    if (!Fenster || Fenster->empty()) return TVollzugriffHauptfenster::WndProc(msg, w, l);
    TFormVerwBasis* aktiv = Fenster->front();
    switch (msg) {
      case WM_USER_UPDATETREENAMES:
        for (TFormVerwBasis* f : *Fenster) f->UpdateTreeNamesAndIcon();
        for (TFormVerwBasis* f : *Fenster) {
          if (f == aktiv) continue;
          int spalte = 0, zeile = 0;
          f->GetGridCurrentCell(spalte, zeile);
          f->AktualisiereAnsicht(spalte, zeile);
        }
        return 0;
      case WM_USER_ABGLEICHFORMVERW: FormVerwAbgleich(*Fenster, aktiv); return 0;
      case WM_USER_AKTUALISIEREANDERE:
        for (TFormVerwBasis* f : *Fenster)
          if (f != aktiv) f->AktualisiereAnsicht(-1, -1);
        return 0;
      default: return TVollzugriffHauptfenster::WndProc(msg, w, l);
    }
  }
  const std::list<TFormVerwBasis*>* Fenster = nullptr;
};

class TVerweigerungsUmgebung : public TEinstellungenUmgebung {
 protected:
  // Two project windows on the device, both filled when it opens, as the
  // program's are: the first is the device instance's own (the active one).
  void SetUp() override {
    TEinstellungenUmgebung::SetUp();
    if (HasFatalFailure()) return;
    TFormVerwModell::FormIndexNeuBeginnen();
    for (auto& f : Projektfenster) {
      f = std::make_unique<TFormVerwModell>();
      f->FormCreate();
    }
    Main.FormVerwList = {Projektfenster[0].get(), Projektfenster[1].get()};
    Haupt.Fenster = &Main.FormVerwList;
    Dm.MainWindowHandle = &Haupt;
  }
  void TearDown() override {
    FensterLeeren();
    Haupt.Inst = nullptr;
    TEinstellungenUmgebung::TearDown();
    Main.FormVerwList.clear();
    for (auto& f : Projektfenster) f.reset();
  }

  // Opens the device (a new one on the first call) with the full-access
  // main window; both project windows show it, the first as the device
  // instance's own.
  void Oeffnen() {
    Inst = std::make_unique<TK472Instanz>(&Main, &Device, Projektfenster[0].get());
    Fenster.Inst = Inst.get();
    Voll.Inst = Inst.get();
    Haupt.Inst = Inst.get();
    LetztesLaden = Inst->GetDataFromServer(&Haupt, true, false);
    PumpPostedMessages();
  }
  // The windows let go of the device's objects, as before the device goes.
  void FensterLeeren() {
    for (auto& f : Projektfenster)
      if (f) {
        f->Grid->UnbindEvents();
        f->ClearGrid();
        f->DeleteTreeViewNodes();
      }
  }
  // The row of a step set in the first window's grid, as the user sets it
  // there: the object's node selected, the combo entry of that value
  // chosen or the value typed into the spin cell, the cell left. False
  // when the grid shows no editable row with that tag or refused it.
  bool SetzeImFenster(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    if (!o || !Projektfenster[0]->SelectNodeFromData(o)) return false;
    PumpPostedMessages();
    TDrawGridSE& grid = *Projektfenster[0]->Grid;
    const int zeile = grid.FindRow(s.Tag);
    if (zeile < 0) return false;
    bool ok = false;
    switch (grid.Row(zeile).Kind) {
      case TGridRowKind::ComboBox: ok = grid.ChooseComboValue(1, zeile, s.Wert); break;
      case TGridRowKind::SpinEdit: ok = grid.TypeSpinValue(1, zeile, s.Wert); break;
      default: return false;
    }
    if (ok) grid.LeaveCell();
    PumpPostedMessages();
    return ok;
  }
  // The object of a step selected in the first window, as a click on its
  // node selects it: the window's grid shows its rows.
  void ImFensterZeigen(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Projektfenster[0]->SelectNodeFromData(o)) << o->GetName(false);
    PumpPostedMessages();
    // The preparation was made in the sweeps' own grid: each window shows
    // its selected object as it is now.
    for (auto& f : Projektfenster) f->AktualisiereAnsicht(-1, -1);
    PumpPostedMessages();
  }

  bool Setze(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    return o && TEinstellungenUmgebung::Setze(o, s.Tag, s.Wert);
  }
  // The value the step's row shows; -1 without the object or the row.
  int Zeigt(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    if (!o) return -1;
    Zeigen(o);
    const int zeile = Gitter.FindRow(s.Tag);
    return zeile < 0 ? -1 : Gitter.Row(zeile).Editor.Value;
  }

  // The first object of each display order linked to an address of its
  // own (made before the device opened).
  void Verbinde(const std::vector<int>& orders) {
    ASSERT_LE(orders.size(), Adressen.size());
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
    for (std::size_t i = 0; i < orders.size(); ++i) {
      TEtsObjekt* objekt = nullptr;
      for (auto& [h, o] : Inst->MapPointer)
        if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && !objekt && e->GetDisplayOrder() == orders[i]) objekt = e;
      ASSERT_NE(objekt, nullptr) << "no object of display order " << orders[i];
      ASSERT_TRUE(Inst->LinkToSubGroup(Adressen[i], objekt->Handle, true)) << orders[i];
    }
    ASSERT_EQ(Ets->Db.Links(Ets->DeviceId).size(), orders.size());
  }

  // The device parameter of the display order put aside in ETS's
  // database, and back.
  std::string Bedingung(int order) {
    return " FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
           " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = " + std::to_string(order) + ")";
  }
  void Weglegen(int order) {
    Ets->Sql("CREATE TABLE beiseite AS SELECT *" + Bedingung(order));
    Ets->Sql("DELETE" + Bedingung(order));
    ASSERT_EQ(Ets->Parameter(order), -1);
  }
  void Zuruecklegen(int order) {
    Ets->Sql("INSERT INTO device_param SELECT * FROM beiseite");
    ASSERT_GE(Ets->Parameter(order), 0);
  }

  TStand Stand() {
    TStand s;
    s.Records = Kanonisch(*Inst);
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId))
      s.EtsObjekte.push_back(EtsText(o.DisplayOrder, o.Nummer) + " set " + std::to_string(o.Wert) + " type " +
                             std::to_string(o.TypCode) + " flags " + std::to_string(o.Comm) + std::to_string(o.Read) +
                             std::to_string(o.Write) + std::to_string(o.Trans) + std::to_string(o.Update) + " " +
                             o.Name);
    // Object by object, each object's links in ETS's order.
    auto links = Ets->Db.Links(Ets->DeviceId);
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& x, const auto& y) { return x.ObjektNummer < y.ObjektNummer; });
    for (auto& l : links)
      s.Links.push_back(std::to_string(l.ObjektNummer) + " -> " + std::to_string(l.Adresse) + (l.Send ? " send" : ""));
    for (auto& p : Ets->Db.Parameter(Ets->DeviceId))
      s.Parameter.push_back(std::to_string(p.DisplayOrder) + "=" + std::to_string(p.Wert));
    std::sort(s.EtsObjekte.begin(), s.EtsObjekte.end());
    std::sort(s.Parameter.begin(), s.Parameter.end());
    auto* system = Inst->GetPointerFromSystem();
    s.Schalter = {system->GetValueOfTastsensorFunktion(), system->GetValueOfReglerFunktion(),
                  system->GetValueOfSzenenFunktion(), system->GetValueOfSteuerFunktion(1),
                  system->GetValueOfSteuerFunktion(2)};
    std::vector<std::pair<int, TDataBasis*>> objekte(Inst->MapPointer.begin(), Inst->MapPointer.end());
    for (auto& [handle, o] : objekte) {
      auto& zeilen = s.Ansichten[handle];
      zeilen.push_back(std::to_string(handle) + " " + std::to_string(o->GetTyp()) + ":" + o->GetName(false));
      const TAnsicht ansicht = Ansicht({o});
      for (const TAnsichtZeile& z : ansicht.front()) zeilen.push_back(z.Form + " = " + z.Wert);
    }
    s.Kompiliert = Kompiliere(s.Bild);
    for (auto& f : Projektfenster) {
      auto& fenster = s.Fenster.emplace_back();
      auto& knoten = s.Knoten.emplace_back();
      std::string wurzeln = "roots:";
      for (int i = 0; i < f->Tree.RootCount(); ++i) wurzeln += " [" + f->Tree.Root(i)->Text + "]";
      fenster.push_back(wurzeln);
      const TTreeNode* gewaehlt = f->Tree.Selected();
      fenster.push_back("selected: " + (gewaehlt ? "[" + gewaehlt->Text + "] at level " +
                                                       std::to_string(gewaehlt->Level()) + ", " +
                                                       std::to_string(gewaehlt->Index() + 1) + ". of its level"
                                                 : std::string("none")));
      for (int r = 0; r < f->Grid->RowCount(); ++r) {
        const TGridRow& row = f->Grid->Row(r);
        fenster.push_back("grid row " + std::to_string(r) + " [" + row.Caption + "] = " +
                          std::to_string(row.Editor.Value) + "|" + row.Editor.Text);
      }
      for (const TTreeNode* n = f->Tree.GetFirstNode(); n; n = n->GetNext())
        knoten.push_back(std::to_string(n->Level()) + " [" + n->Text + "]" + (n->Expanded() ? " expanded" : ""));
    }
    return s;
  }

  // The device parameters ETS writes are noted in ETS's database in the
  // order written, by display order.
  void SchreibenMitschreiben() {
    Ets->Sql("CREATE TABLE IF NOT EXISTS geschrieben(nr INTEGER PRIMARY KEY AUTOINCREMENT, display_order INTEGER)");
    Ets->Sql(
        "CREATE TRIGGER IF NOT EXISTS mitschreiben AFTER UPDATE OF value ON device_param BEGIN "
        "INSERT INTO geschrieben(display_order) SELECT display_order FROM parameter WHERE id = NEW.parameter_id; "
        "END");
    Ets->Sql("DELETE FROM geschrieben");
  }
  // What was written since SchreibenMitschreiben, and the note emptied.
  std::vector<int> Geschrieben() {
    std::vector<int> v;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Ets->Db.Datei().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT display_order FROM geschrieben ORDER BY nr", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) v.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    Ets->Sql("DELETE FROM geschrieben");
    return v;
  }

  // The communication objects of the records and ETS's objects of the
  // device, as display order/number: the same when they agree.
  void PruefeAbgleich() {
    std::vector<std::string> records, ets;
    for (auto& r : Inst->Records())
      if (r.Typ == ncK472ObjektEts)
        records.push_back(EtsText(r.*K472Felder::ObjektEts::DisplayOrder, r.*K472Felder::ObjektEts::ObjektNummer));
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) ets.push_back(EtsText(o.DisplayOrder, o.Nummer));
    std::vector<std::string> u;
    Liste("communication objects of the records against ETS", records, ets, false, u);
    EXPECT_TRUE(u.empty()) << Aufgezaehlt(u);
  }

  // Makes the change; answers what the way of making it answered.
  bool Aendern(const TWeg& w) {
    switch (w.Art) {
      case TArt::Gitter:
        return SetzeImFenster(w.Aenderung);
      case TArt::Einfuegen: {
        TStringList clip;
        TDataBasis* ziel = Objekt(w.Aenderung.Typ, static_cast<std::size_t>(w.Aenderung.N));
        const bool ok = ziel && Inst->GetCopyData(Objekt(TypTaste), &clip) && Inst->Einfuegen(ziel, &clip);
        PumpPostedMessages();
        return ok;
      }
      case TArt::Import: {
        TMemoryStream s;
        TUmgebung::Setze(s, VorDerVorbereitung);
        const bool ok = Inst->IxarImport(&s, true) == TDeviceInstanzK472::ImportErfolg;
        PumpPostedMessages();
        return ok;
      }
      case TArt::Reset: {
        const bool ok = Inst->Reset(false);
        PumpPostedMessages();
        return ok;
      }
    }
    return false;
  }

  // The message boxes since the last Leeren that were not questions.
  std::vector<std::string> Hinweise() {
    std::vector<std::string> v;
    for (const auto* liste : {&Luecken, &Meldungen})
      for (const TMeldung& m : *liste)
        if ((m.Flags & 0x0F) != MB_YESNO) v.push_back(m.Text);
    return v;
  }
  std::vector<std::string> Alle() {
    std::vector<std::string> v;
    for (const auto* liste : {&Luecken, &Meldungen})
      for (const TMeldung& m : *liste) v.push_back(m.Text);
    return v;
  }
  void Leeren() {
    Meldungen.clear();
    Luecken.clear();
    ProduktLuecken = 0;
  }

  // Stored, closed and opened again as the program opens a device.
  void Wiederoeffnen() {
    ASSERT_TRUE(Inst->WriteBlob());
    Gitter.UnbindEvents();
    Gitter.Clear();
    PumpPostedMessages();
    FensterLeeren();
    Voll.Inst = nullptr;
    Haupt.Inst = nullptr;
    Fenster.Inst = nullptr;
    Inst.reset();
    Leeren();
    Oeffnen();
  }

  std::vector<int> Adressen;       // the group addresses to link to
  std::string VorDerVorbereitung;  // the stored data of the new device, for the import
  std::unique_ptr<TFormVerwModell> Projektfenster[2];
  TFensterHauptfenster Haupt;
};

class EinstellungenVerweigerung : public TVerweigerungsUmgebung, public ::testing::WithParamInterface<TWeg> {};

TEST_P(EinstellungenVerweigerung, ARefusedChangeLeavesTheDeviceAsItWasAndGoesThroughWithTheParameterBack) {
  const TWeg& w = GetParam();
  for (int i = 0; i < 4; ++i)
    Adressen.push_back(
        Ets->Db.GruppenAdresseAnlegen(static_cast<std::uint16_t>(0x0A01 + i), "Adresse " + std::to_string(i + 1)));
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  VorDerVorbereitung = Gespeichert(*Inst);
  for (const TSchritt& s : w.Vorher)
    ASSERT_TRUE(Setze(s)) << "preparation " << s.Typ << "/" << s.Tag << " = " << s.Wert;
  ASSERT_NO_FATAL_FAILURE(Verbinde(w.Verbunden));
  PruefeAbgleich();
  SchreibenMitschreiben();

  // Refused where the table says, then, when that is another one, at the
  // parameter the change writes first the latest (or, for a road that
  // writes it twice, at its new value): ETS has taken every step before it,
  // and they are given back. Everything as it was, the windows too, said
  // once.
  std::vector<std::pair<int, bool>> verweigert{{w.Verweigert, false}};  // display order, at ZuletztWert
  if (w.Zuletzt != w.Verweigert || w.ZuletztWert >= 0) verweigert.push_back({w.Zuletzt, w.ZuletztWert >= 0});
  std::vector<int> bisZuletzt;  // what ETS wrote when it refused the last parameter
  for (const auto& [order, wert] : verweigert) {
    SCOPED_TRACE("ETS refuses display order " + std::to_string(order) +
                 (wert ? " at the value " + std::to_string(w.ZuletztWert) : std::string()));
    ASSERT_NO_FATAL_FAILURE(ImFensterZeigen(w.Aenderung));
    if (wert)
      Ets->Sql("CREATE TRIGGER nein BEFORE UPDATE OF value ON device_param WHEN NEW.value = " +
               std::to_string(w.ZuletztWert) + " AND NEW.parameter_id IN (SELECT id FROM parameter WHERE " +
               "display_order = " + std::to_string(order) + ") BEGIN SELECT RAISE(ABORT, 'nein'); END");
    else
      ASSERT_NO_FATAL_FAILURE(Weglegen(order));
    const TStand vorher = Stand();
    ASSERT_TRUE(vorher.Kompiliert) << Aufgezaehlt(Texte());
    Leeren();
    Geschrieben();
    Aendern(w);
    if (order == w.Zuletzt) bisZuletzt = Geschrieben();  // the pass at the last one writes last
    const std::vector<std::string> hinweise = Hinweise();
    EXPECT_EQ(hinweise.size(), 1u) << Aufgezaehlt(hinweise);
    const std::vector<std::string> unterschiede = Unterschiede(vorher, Stand());
    EXPECT_TRUE(unterschiede.empty()) << Aufgezaehlt(unterschiede);
    if (wert) {
      Ets->Sql("DROP TRIGGER nein");
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(Zuruecklegen(order));
    Ets->Sql("DROP TABLE beiseite");
  }

  // With the parameter back the same change goes through, says nothing,
  // and the stored device opens as it was stored, without a complaint. The
  // parameter refused last is the one it writes first of all the latest
  // (every parameter it writes after that one it wrote before), and that
  // refusal came after ETS had taken the parameters before it.
  Leeren();
  Geschrieben();
  EXPECT_TRUE(Aendern(w)) << Aufgezaehlt(Alle());
  const std::vector<int> geschrieben = Geschrieben();
  // (Refused at a value: the last time it writes it.)
  auto zuletzt = std::find(geschrieben.begin(), geschrieben.end(), w.Zuletzt);
  ASSERT_NE(zuletzt, geschrieben.end()) << ::testing::PrintToString(geschrieben);
  if (w.ZuletztWert >= 0) {
    for (auto i = zuletzt; i != geschrieben.end(); ++i)
      if (*i == w.Zuletzt) zuletzt = i;
    EXPECT_NE(zuletzt, geschrieben.begin()) << ::testing::PrintToString(geschrieben);
  }
  const std::vector<int> davor(geschrieben.begin(), zuletzt);
  EXPECT_TRUE(std::all_of(zuletzt, geschrieben.end(),
                          [&](int o) { return o == w.Zuletzt || std::count(davor.begin(), davor.end(), o) > 0; }))
      << ::testing::PrintToString(geschrieben);
  EXPECT_TRUE(bisZuletzt.size() >= davor.size() && std::equal(davor.begin(), davor.end(), bisZuletzt.begin()))
      << "written on the way: " << ::testing::PrintToString(geschrieben)
      << "\nwritten up to the refusal and given back: " << ::testing::PrintToString(bisZuletzt);
  EXPECT_TRUE(Hinweise().empty()) << Aufgezaehlt(Hinweise());
  EXPECT_EQ(Zeigt(w.Aenderung), w.Aenderung.Wert);
  PruefeAbgleich();
  const std::vector<std::string> gespeichert = Kanonisch(*Inst);
  ASSERT_NO_FATAL_FAILURE(Wiederoeffnen());
  EXPECT_TRUE(LetztesLaden);
  EXPECT_TRUE(Alle().empty()) << Aufgezaehlt(Alle());
  std::vector<std::string> geoeffnet;
  Liste("records opened again", gespeichert, Kanonisch(*Inst), false, geoeffnet);
  EXPECT_TRUE(geoeffnet.empty()) << Aufgezaehlt(geoeffnet);
}

// Each road with the display order refused and the objects linked. A road
// that removes objects has ETS refuse one that goes late (or the only one)
// and links ones that go before it; a road that makes objects has ETS
// refuse one made late. Then ETS refuses the display order the road
// touches last (the push-button family's buttons go or come 300 to 1400;
// the import and the reset take the objects away first, button 3's last).
const TWeg Wege[] = {
    // The family switches. The controller's parts give up their objects
    // first (set points 3030, 3240), then the controller (3050, 3060, 3160).
    {"ControllerOff", {}, System(Regler, 0), 3160, 3000, {3030, 3050}},
    {"ControllerOn", {System(Regler, 0)}, System(Regler, 1), 3240, 3240, {}},
    // The last switch takes the push-button family along: its lock object
    // goes after the family's own objects.
    {"ControllerOffTakingThePushButtonFamilyAlong",
     {System(Tastsensor, 0), {TypSperren, 1, 1}},
     System(Regler, 0),
     1810, 1810,
     {3030, 3160}},
    {"ControllerOnTakingThePushButtonFamilyAlong",
     {System(Regler, 0), System(Tastsensor, 0)},
     System(Regler, 1),
     500, 1400,
     {}},
    // The scene outputs 4010 to 4080 go before the scene extension 4000.
    {"ScenesOn", {}, System(Szenen, 1), 4000, 4000, {}},
    {"ScenesOff", {System(Szenen, 1)}, System(Szenen, 0), 4000, 4000, {4010, 4020}},
    {"ScenesOnTakingThePushButtonFamilyAlong", {System(Regler, 0), System(Tastsensor, 0)}, System(Szenen, 1), 500, 1400, {}},
    // Button 3 holds the scene extension, whose object goes with the
    // push-button family before the scene function's.
    {"ScenesOffTakingThePushButtonFamilyAlong",
     {System(Szenen, 1), Taste(3, Funktion, 4), System(Tastsensor, 0), System(Regler, 0)},
     System(Szenen, 0),
     4000, 1400,
     {300, 4010}},
    {"ControlFunction1On", {}, System(Steuer1, 1), 3310, 3310, {}},
    {"ControlFunction2On", {}, System(Steuer2, 1), 3330, 3330, {}},
    {"ControlFunction1OnTakingThePushButtonFamilyAlong",
     {System(Regler, 0), System(Tastsensor, 0)},
     System(Steuer1, 1),
     500, 1400,
     {}},
    // The control function's object goes before its lock object.
    {"ControlFunction1Off", {System(Steuer1, 1), {TypSteuer, 10, 1}}, System(Steuer1, 0), 3320, 3320, {3310}},
    {"ControlFunction2Off", {System(Steuer2, 1), {TypSteuer, 10, 1}}, System(Steuer2, 0), 3340, 3340, {3330}},
    {"ControlFunction1OffTakingThePushButtonFamilyAlong",
     {System(Steuer1, 1), {TypSteuer, 10, 1}, {TypSperren, 1, 1}, System(Tastsensor, 0), System(Regler, 0)},
     System(Steuer1, 0),
     1810, 1810,
     {3310, 3320}},
    // The buttons adapt their functions, button 3 before button 5.
    {"PushButtonOffWithTheControllerOn", {}, System(Tastsensor, 0), 500, 1400, {300}},
    {"PushButtonOffAsTheLastSwitch", {System(Regler, 0)}, System(Tastsensor, 0), 500, 1400, {300}},
    {"PushButtonOn", {System(Regler, 0), System(Tastsensor, 0)}, System(Tastsensor, 1), 800, 1400, {}},

    // A function change of a button and of a rocker.
    {"ButtonFunction", {}, Taste(3, Funktion, 2), 300, 300, {300}, TArt::Gitter, 2},
    {"RockerFunction", {{TypBetaetigung, 0, 2}}, {TypWippe, Funktion, 3}, 2200, 2200, {2200}, TArt::Gitter, 3},

    // The controller's settings. Over a switching telegram: 3050 changes
    // its set, then 3060 goes.
    {"OperatingModeSwitchOver", {}, {TypRegler, 0, 1}, 3060, 3060, {3050}},
    // Two loops: the additional stage's lock, the control values, the set
    // points, then the external sensor 3010 of the second loop.
    {"ControlLoops", {}, {TypRegler, 1, 1}, 3010, 3010, {3160}},
    // Heating and cooling: the control values 3160 and 3180, then the
    // heat/cool switch-over 3090.
    {"ControllerMode", {}, {TypRegler, 2, 2}, 3090, 3090, {3160}},
    // PWM: 3160 changes its set, then 3200 is made; the same for cooling
    // with 3180 and 3220.
    {"HeatingControlKind", {}, {TypRegler, 3, 1}, 3200, 3200, {3160}},
    {"CoolingControlKind", {{TypRegler, 2, 1}}, {TypRegler, 9, 1}, 3220, 3220, {3180}},
    // Basic and additional heating; the additional stage's PWM: 3170
    // changes its set, then 3210 is made.
    {"AdditionalStageKind", {{TypRegler, 2, 3}}, {TypRegler, 24, 1}, 3210, 3210, {3160, 3170}},
    {"AdditionalStageLock", {{TypRegler, 2, 3}}, {TypRegler, 17, 1}, 3150, 3150, {}},
    // One object for heating and cooling: 3180 goes, then 3160 changes.
    {"CommonControlValueObject", {{TypRegler, 2, 2}}, {TypRegler, 15, 1}, 3160, 3160, {3180}},
    {"ControllerOperationLock", {}, {TypRegler, 37, 2}, 3130, 3130, {}},
    // Locked for good while button 3 operates the controller: the button
    // adapts its function, then the lock object goes.
    {"ControllerOperationLockedWithAButtonOnIt",
     {Taste(3, Funktion, 7), {TypRegler, 37, 2}},
     {TypRegler, 37, 1},
     3130, 3130,
     {3130}},
    {"ControllerSwitchOffLock", {}, {TypRegler, 38, 1}, 3140, 3140, {}},
    {"WindowStatus", {}, {TypRegler, 72, 1}, 3080, 3080, {3080}},
    {"HeatCoolSwitchOver", {{TypRegler, 2, 2}}, {TypRegler, 41, 1}, 3090, 3090, {3090}},
    {"Presence", {}, {TypFunktionalitaet, 1, 1}, 3070, 3070, {}},
    {"ExternalTemperatureSensor", {}, {TypMessung, 0, 1}, 3010, 3010, {}},
    {"HeatingMessage", {}, {TypAusgabe, 7, 1}, 3110, 3110, {}},
    {"CoolingMessage", {{TypRegler, 2, 1}}, {TypAusgabe, 8, 1}, 3120, 3120, {}},
    {"ControllerStatus", {}, {TypAusgabe, 9, 1}, 3100, 3100, {}},
    {"BaseSetPointObject", {}, {TypSollwerte, 2, 1}, 3030, 3030, {3030}},
    // Own set points of the second loop: 3250 is made, then 3040.
    {"OwnSetPointsOfLoop2", {{TypRegler, 1, 1}}, {TypSollwerte, 20, 1}, 3040, 3040, {}},
    {"HeatingClockLock", {{TypUhr, 0, 1}}, {TypUhr, 1, 1}, 3350, 3350, {}},
    // The heating clock off while button 3 operates it: the button adapts
    // its function, then the lock object goes.
    {"HeatingClockOffWithAButtonOnIt",
     {{TypUhr, 0, 1}, {TypUhr, 1, 1}, Taste(3, Funktion, 8)},
     {TypUhr, 0, 0},
     3350, 3350,
     {3350}},

    // The scenes, the control functions, the display and the system.
    {"SceneOutput", {System(Szenen, 1)}, {TypSzenen, 14, 2}, 4010, 4010, {4010}},
    {"ControlFunctionDataType", {System(Steuer1, 1)}, {TypSteuer, 5, 5}, 3310, 3310, {3310}},
    {"ControlFunctionLock", {System(Steuer1, 1)}, {TypSteuer, 10, 1}, 3320, 3320, {}},
    {"DisplayOutsideTemperature", {}, {TypDisplay, 1, 0}, 3020, 3020, {}},
    {"DisplayOff", {{TypDisplay, 1, 0}}, {TypDisplay, 0, 0}, 3020, 3020, {3020}},
    {"Alarm", {}, System(5, 1), 1800, 1800, {}},
    {"AlarmDataFormat", {System(5, 1)}, System(6, 1), 1800, 1800, {1800}},
    {"DisplayLighting", {}, System(11, 3), 1820, 1820, {}},
    {"OperatingLed", {}, System(15, 3), 1830, 1830, {}},
    {"PushButtonLock", {}, {TypSperren, 1, 1}, 1810, 1810, {}},
    // Settings of a button's function that choose its objects: the scene
    // extension recalling an internal scene has none, the analogue value
    // transmitter's kinds have their own.
    {"SceneExtensionAsInternalScene", {System(Szenen, 1), Taste(3, Funktion, 4)}, Taste(3, 7, 1), 300, 300, {300}},
    {"AnalogueValueTransmitterKind", {Taste(3, Funktion, 6)}, Taste(3, 7, 2), 300, 300, {300}},
    {"RockerStatus", {{TypBetaetigung, 0, 2}}, {TypWippeStatus, 0, 6}, 1710, 1710, {1710}},

    // Paste, import and reset. Button 3 dims; pasted onto button 5, whose
    // object changes its set. The import and the reset take every object
    // away and make them again.
    {"Paste", {Taste(3, Funktion, 2)}, Taste(5, Funktion, 2), 500, 500, {500}, TArt::Einfuegen, 2},
    {"Import", {Taste(3, Funktion, 2)}, Taste(3, Funktion, 1), 3240, 300, {300, 3050}, TArt::Import},
    {"Reset", {Taste(3, Funktion, 2)}, Taste(3, Funktion, 1), 3240, 300, {300, 3050}, TArt::Reset},
};

INSTANTIATE_TEST_SUITE_P(Wege, EinstellungenVerweigerung, ::testing::ValuesIn(Wege),
                         [](const ::testing::TestParamInfo<TWeg>& i) { return std::string(i.param.Name); });

// A family switched on or off in the project window's grid, with ETS
// refusing each of the family's own objects in turn (not only the one the
// table above picks): every refusal leaves the device as it was, the
// windows too, and the device opens again without a box.
struct TFamilie {
  const char* Name;
  std::vector<TSchritt> Vorher;
  TSchritt Aenderung;
  int Wurzel;  // Datentyp of the family's root object
  std::vector<int> Verbunden;
};
void PrintTo(const TFamilie& f, std::ostream* os) { *os << f.Name; }

class FamilieJedesObjektVerweigert : public TVerweigerungsUmgebung,
                                     public ::testing::WithParamInterface<TFamilie> {
 protected:
  // The display orders of the family's communication objects, as they are now.
  std::vector<int> Orders(int wurzel) {
    std::list<std::int32_t> orders;
    Inst->FillDONListWithEtsObjectsRecursivFromParent(orders, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), wurzel));
    std::vector<int> v(orders.begin(), orders.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }
};

TEST_P(FamilieJedesObjektVerweigert, EachRefusalLeavesTheDeviceAsItWas) {
  const TFamilie& f = GetParam();
  for (int i = 0; i < 4; ++i)
    Adressen.push_back(
        Ets->Db.GruppenAdresseAnlegen(static_cast<std::uint16_t>(0x0A01 + i), "Adresse " + std::to_string(i + 1)));
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  for (const TSchritt& s : f.Vorher) ASSERT_TRUE(Setze(s)) << "preparation " << s.Typ << "/" << s.Tag;
  ASSERT_NO_FATAL_FAILURE(Verbinde(f.Verbunden));
  // The objects a switch-on makes are those the family holds once it is on.
  std::vector<int> orders = Orders(f.Wurzel);
  if (orders.empty()) {
    const TSchritt zurueck{f.Aenderung.Typ, f.Aenderung.Tag, 1 - f.Aenderung.Wert};
    ASSERT_TRUE(Setze(f.Aenderung));
    orders = Orders(f.Wurzel);
    ASSERT_TRUE(Setze(zurueck));
    PumpPostedMessages();
  }
  ASSERT_FALSE(orders.empty());
  for (int order : orders) {
    SCOPED_TRACE("ETS refuses display order " + std::to_string(order));
    ASSERT_NO_FATAL_FAILURE(ImFensterZeigen(f.Aenderung));
    ASSERT_NO_FATAL_FAILURE(Weglegen(order));
    const TStand vorher = Stand();
    Leeren();
    SetzeImFenster(f.Aenderung);
    PumpPostedMessages();
    EXPECT_EQ(Hinweise().size(), 1u) << Aufgezaehlt(Hinweise());
    const std::vector<std::string> unterschiede = Unterschiede(vorher, Stand());
    EXPECT_TRUE(unterschiede.empty()) << Aufgezaehlt(unterschiede);
    ASSERT_NO_FATAL_FAILURE(Zuruecklegen(order));
    Ets->Sql("DROP TABLE beiseite");
  }
  ASSERT_NO_FATAL_FAILURE(Wiederoeffnen());
  EXPECT_TRUE(LetztesLaden);
  EXPECT_TRUE(Alle().empty()) << Aufgezaehlt(Alle());
}

const TFamilie Familien[] = {
    {"ControllerOff", {}, System(Regler, 0), TypRegler, {3030, 3050}},
    {"ControllerOn", {System(Regler, 0)}, System(Regler, 1), TypRegler, {}},
    {"ScenesOff", {System(Szenen, 1)}, System(Szenen, 0), TypSzenen, {4010, 4020}},
    {"ScenesOn", {}, System(Szenen, 1), TypSzenen, {}},
    {"ControlFunction1Off", {System(Steuer1, 1), {TypSteuer, 10, 1}}, System(Steuer1, 0), TypSteuer, {3310}},
    {"ControlFunction1On", {}, System(Steuer1, 1), TypSteuer, {}},
};

INSTANTIATE_TEST_SUITE_P(Familien, FamilieJedesObjektVerweigert, ::testing::ValuesIn(Familien),
                         [](const ::testing::TestParamInfo<TFamilie>& i) { return std::string(i.param.Name); });

}  // namespace
}  // namespace K47Test::Verweigerung
