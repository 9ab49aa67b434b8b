#pragma once
// The environment of the settings sweeps: a fourteen-button K472 on
// etshost's project database, opened by a user with full access, whose
// function objects are set row by row through their own grid handlers, as
// the project window's grid sets them; the device instance's records are
// compiled in process as the compile command hands them over, and the
// compiled image is rebuilt by the reconstruction as a read-out image would
// be. The sweeps compare the bytes a setting controls with the device's
// parameter layout and the rebuilt records with the records the objects
// wrote.
#include <DatenManager.h>
#include <DrawGridSE.h>
#include <FehlerAnzeige.h>
#include <RecoErrors.h>
#include <RecoK472.h>

#include "DevInstK472Test.h"
#include "RecoHexAbschnitt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <string>
#include <vector>

namespace K47Test {

// Detail message boxes of the compiler and the reconstruction, recorded.
class TDetailBoxen : public TDetailMessageBoxDienst {
 public:
  int Zeige(const TDetailMeldung& m) override {
    Gezeigt.push_back(m);
    return (m.Flags & MB_YESNO) ? IDYES : IDOK;
  }
  std::vector<TDetailMeldung> Gezeigt;
};

// One editable row of a grid as the user meets it: its tag, kind and the
// values a user can give it (every combo entry; a spin's two bounds).
struct TEinstellZeile {
  int Tag = 0;
  TGridRowKind Art = TGridRowKind::Caption;
  std::string Titel;
  std::vector<int> Werte;
};

class TEinstellungenUmgebung : public TK472Umgebung {
 protected:
  int Tasten() override { return 14; }
  void SetUp() override {
    // Each request over the ETS link hands the turn from this thread to
    // etshost's session thread and back. The threads run on the core this
    // one runs on now (the session thread, started below, takes this
    // thread's cores): there a hand-off is a switch of threads, across
    // cores it wakes another core, which takes about twice as long.
    CPU_ZERO(&Kerne_);
    KerneGesetzt_ = sched_getaffinity(0, sizeof(Kerne_), &Kerne_) == 0;
    if (KerneGesetzt_) {
      cpu_set_t einer;
      CPU_ZERO(&einer);
      const int kern = sched_getcpu();
      if (kern >= 0) CPU_SET(kern, &einer);
      KerneGesetzt_ = kern >= 0 && sched_setaffinity(0, sizeof(einer), &einer) == 0;
    }
    TK472Umgebung::SetUp();
    Dm.MainWindowHandle = &Voll;
    SetDetailMessageBoxDienst(&Boxen);
    KompilerDatenEinrichten();
  }
  void TearDown() override {
    Gitter.UnbindEvents();
    PumpPostedMessages();
    Voll.Inst = nullptr;
    SetDetailMessageBoxDienst(nullptr);
    TK472Umgebung::TearDown();
    if (KerneGesetzt_) sched_setaffinity(0, sizeof(Kerne_), &Kerne_);
  }

  // Opens the device (a new one on the first call) with the full-access
  // main window.
  void Oeffnen() {
    Inst = Neu();
    Voll.Inst = Inst.get();
    LetztesLaden = Inst->GetDataFromServer(&Voll, false, false);
  }

  // The n-th live object of a Datentyp in Handle order, or null.
  TDataBasis* Objekt(int typ, std::size_t n = 0) {
    const auto v = Inst->VomTyp(typ);
    return n < v.size() ? v[n] : nullptr;
  }

  // Shows the object's rows in the grid, as selecting it in the tree does.
  void Zeigen(TDataBasis* o) {
    Gitter.Clear();
    o->BuildInfoWindow(&Gitter, nullptr, false, -1, -1);
  }

  // The rows of the object's grid that a user can edit, with the values a
  // user can give each (spin: its bounds, scaled by its decimals).
  std::vector<TEinstellZeile> Zeilen(TDataBasis* o) {
    Zeigen(o);
    std::vector<TEinstellZeile> zeilen;
    for (int r = 0; r < Gitter.RowCount(); ++r) {
      const TGridRow& row = Gitter.Row(r);
      if (row.Cells[1].ReadOnly) continue;
      TEinstellZeile z{row.Tag, row.Kind, row.Caption, {}};
      if (row.Kind == TGridRowKind::ComboBox) {
        for (const auto& e : row.Editor.Entries) z.Werte.push_back(e.Value);
      } else if (row.Kind == TGridRowKind::SpinEdit) {
        z.Werte = {row.Editor.MinValue, row.Editor.MaxValue};
      } else {
        continue;
      }
      zeilen.push_back(z);
    }
    return zeilen;
  }

  // Sets one row of the object's grid as a user does: chooses the combo
  // entry of that value, or types the (scaled) value into the spin cell,
  // then leaves the cell, and lets the posted refreshes run. False when the
  // object shows no editable row with that tag or the grid refused it.
  bool Setze(TDataBasis* o, int tag, int wert) {
    Zeigen(o);
    const int zeile = Gitter.FindRow(tag);
    if (zeile < 0) return false;
    bool ok = false;
    switch (Gitter.Row(zeile).Kind) {
      case TGridRowKind::ComboBox: ok = Gitter.ChooseComboValue(1, zeile, wert); break;
      case TGridRowKind::SpinEdit: ok = Gitter.TypeSpinValue(1, zeile, wert); break;
      default: return false;
    }
    if (ok) Gitter.LeaveCell();
    PumpPostedMessages();
    return ok;
  }
  // Types text into a text row.
  bool SetzeText(TDataBasis* o, int tag, const std::string& text) {
    Zeigen(o);
    const int zeile = Gitter.FindRow(tag);
    if (zeile < 0 || !Gitter.TypeText(1, zeile, text)) return false;
    Gitter.LeaveCell();
    PumpPostedMessages();
    return true;
  }

  // The device instance's records as the compile command hands them over.
  void Saetze(TDatenManager<TDatenStruktur>& saetze) { Inst->CopyStrukturDatenToDB(&saetze, nullptr); }
  std::vector<TDatenStruktur> Saetze() {
    TMemoryStream leer;
    TDatenManager<TDatenStruktur> saetze(&leer);
    Saetze(saetze);
    std::vector<TDatenStruktur> v;
    for (TDatenStruktur* ds = saetze.GetFirst(); ds != nullptr; ds = saetze.GetNext()) v.push_back(*ds);
    return v;
  }

  // Rebuilds records from a compiled image as the reconstruction rebuilds a
  // read-out image; the rebuilders' "default taken" notes go to meldungen.
  bool Rekonstruiere(const TGeraeteBild& bild, std::vector<TDatenStruktur>& saetze,
                     std::vector<std::string>* meldungen = nullptr) {
    const std::filesystem::path datei = Ordner / "bild.x19";
    {
      std::ofstream out(datei, std::ios::binary);
      out << RecoTest::Abschnitt("UserSoftware", 0, bild.User) << RecoTest::Abschnitt("BcuSoftware", 0x100, bild.Bcu);
    }
    MavuRecoK472::TRecoK472 reco(datei.string());
    TMemoryStream text;
    if (!reco.RecoDeviceImage(&text, false, "", "Tastsensor", "SX Version:1.01 Typ:Ixar/K472_18", Tasten(), {}))
      return false;
    if (meldungen)
      for (auto& e : reco.Fehler()->Eintraege()) meldungen->push_back(e.Teil + ": " + e.Parameter + " = " + e.Default);
    const std::string alles = Text(text);
    const auto von = alles.find("<DB>\r\n"), bis = alles.find("</DB>");
    if (von == std::string::npos || bis == std::string::npos) return false;
    TMemoryStream db;
    db.Write(alles.data() + von + 6, static_cast<std::int64_t>(bis - von - 6));
    db.SetPosition(0);
    TDatenManager<TDatenStruktur> wieder(&db);
    saetze.clear();
    for (TDatenStruktur* ds = wieder.GetFirst(); ds != nullptr; ds = wieder.GetNext()) saetze.push_back(*ds);
    return true;
  }

  // The records of one Datentyp, in the order given.
  static std::vector<TDatenStruktur> VomTyp(const std::vector<TDatenStruktur>& saetze, int typ) {
    std::vector<TDatenStruktur> v;
    for (const auto& ds : saetze)
      if (ds.Typ == typ) v.push_back(ds);
    return v;
  }

  // Field n (1..19) of a record's Param fields.
  static std::int32_t Param(const TDatenStruktur& ds, int n) {
    const std::int32_t f[] = {ds.Param1,  ds.Param2,  ds.Param3,  ds.Param4,  ds.Param5,  ds.Param6,  ds.Param7,
                              ds.Param8,  ds.Param9,  ds.Param10, ds.Param11, ds.Param12, ds.Param13, ds.Param14,
                              ds.Param15, ds.Param16, ds.Param17, ds.Param18, ds.Param19};
    return f[n - 1];
  }
  // Field n (1..10) of a record's Bool fields.
  static bool Bool(const TDatenStruktur& ds, int n) {
    const bool f[] = {ds.Bool1, ds.Bool2, ds.Bool3, ds.Bool4, ds.Bool5, ds.Bool6, ds.Bool7, ds.Bool8, ds.Bool9, ds.Bool10};
    return f[n - 1];
  }

  // The image of the device's records as they stand: compiled only when
  // the records changed since the last compile through here, else the
  // image of that compile (the sweeps link nothing in ETS, so the same
  // records compile to the same image).
  bool KompiliereGeaendert(TGeraeteBild& bild) {
    std::string gespeichert = Gespeichert(*Inst);
    if (BildDa_ && gespeichert == BildGespeichert_) {
      bild = Bild_;
      return true;
    }
    BildDa_ = false;
    ++Kompilate;
    if (!Kompiliere(bild)) return false;
    BildGespeichert_ = std::move(gespeichert);
    Bild_ = bild;
    BildDa_ = true;
    return true;
  }

  // The rows of a batch take their values in rounds. Row j of a batch,
  // with k values, takes in round i its value number Reihum(i, j, k): in the
  // first k rounds (i + j) mod k, so that each row takes each of its values
  // and neighbours differ; then, in Runden(j, k) - k more rounds, the digits
  // of j / k to base k, which set apart the rows the rotation gives the same
  // values (j, j + k, j + 2k, ...). So no two rows with the same values
  // hold the same value in every round, and a setting that lands in another
  // row's place is seen.
  static int Reihum(int runde, int j, int k) {
    if (k <= 1) return 0;
    if (runde < k) return (runde + j) % k;
    int rest = j / k;
    for (int stelle = runde - k; stelle > 0; --stelle) rest /= k;
    return rest % k;
  }
  static int Runden(int j, int k) {
    if (k <= 1) return 1;
    int runden = k;
    for (int rest = j / k; rest > 0; rest /= k) ++runden;
    return runden;
  }

  // What the grids of some objects show, row by row: the row's form (tag,
  // kind, editability, caption, the values it offers) and its value.
  struct TAnsichtZeile {
    std::string Form, Wert;
    bool operator==(const TAnsichtZeile&) const = default;
  };
  using TAnsicht = std::vector<std::vector<TAnsichtZeile>>;
  TAnsicht Ansicht(const std::vector<TDataBasis*>& objekte) {
    TAnsicht ansicht;
    for (TDataBasis* o : objekte) {
      Zeigen(o);
      auto& zeilen = ansicht.emplace_back();
      for (int r = 0; r < Gitter.RowCount(); ++r) {
        const TGridRow& row = Gitter.Row(r);
        std::string form = std::to_string(row.Tag) + "|" + std::to_string(static_cast<int>(row.Kind)) + "|" +
                           (row.Cells[1].ReadOnly ? "r" : "w") + "|" + row.Caption + "|" +
                           std::to_string(row.Editor.MinValue) + ".." + std::to_string(row.Editor.MaxValue) + "|";
        for (const auto& e : row.Editor.Entries) form += std::to_string(e.Value) + ",";
        zeilen.push_back({form, std::to_string(row.Editor.Value) + "|" + row.Editor.Text});
      }
    }
    return ansicht;
  }

  // One row of a batch: the object whose grid shows it, its tag and its
  // values.
  struct TStapelZeile {
    TDataBasis* Objekt = nullptr;
    int Tag = 0;
    std::vector<int> Werte;
  };
  // Sets the rows of a batch in rounds and hands each round's values to
  // `runde`, which compiles and checks them. Row j takes in round i its
  // value Reihum(i, j, k), j counted among the rows of the batch with the
  // same values (rows with other values differ from it anyway); a row is
  // set again only when its value changes. In a batch of more than one
  // row, setting a row must change nothing in the grids of `objekte` but
  // its own value: a row that brings rows in or out, changes the values
  // others offer or another row's value stops the batch before that round
  // is checked, and its index is left in `allein` (to be swept on its
  // own); else `allein` is -1.
  void Stapel(const std::vector<TStapelZeile>& zeilen, const std::vector<TDataBasis*>& objekte,
              const std::function<void(const std::vector<int>& werte)>& runde, int& allein) {
    allein = -1;
    std::vector<int> platz;
    std::map<std::vector<int>, int> gleiche;
    int runden = 0;
    for (const TStapelZeile& z : zeilen) {
      platz.push_back(gleiche[z.Werte]++);
      runden = std::max(runden, Runden(platz.back(), static_cast<int>(z.Werte.size())));
    }
    const bool einzeln = zeilen.size() == 1;
    TAnsicht vorher = einzeln ? TAnsicht{} : Ansicht(objekte);
    std::vector<int> werte;
    for (int i = 0; i < runden; ++i) {
      for (std::size_t j = 0; j < zeilen.size(); ++j) {
        const TStapelZeile& z = zeilen[j];
        const int wert =
            z.Werte.at(static_cast<std::size_t>(Reihum(i, platz[j], static_cast<int>(z.Werte.size()))));
        if (i > 0 && werte[j] == wert) continue;
        if (i == 0) werte.push_back(wert);
        werte[j] = wert;
        ASSERT_TRUE(Setze(z.Objekt, z.Tag, wert)) << "row " << z.Tag << " = " << wert;
        if (einzeln) continue;
        TAnsicht nachher = Ansicht(objekte);
        if (!NurEigenerWert(vorher, nachher, objekte, z)) {
          allein = static_cast<int>(j);
          return;
        }
        vorher = std::move(nachher);
      }
      runde(werte);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Whether the two views differ at most in the value of that row.
  static bool NurEigenerWert(const TAnsicht& vorher, const TAnsicht& nachher, const std::vector<TDataBasis*>& objekte,
                             const TStapelZeile& zeile) {
    if (vorher.size() != nachher.size()) return false;
    const std::string tag = std::to_string(zeile.Tag) + "|";
    for (std::size_t o = 0; o < vorher.size(); ++o) {
      if (vorher[o].size() != nachher[o].size()) return false;
      bool eigene = objekte[o] == zeile.Objekt;
      for (std::size_t r = 0; r < vorher[o].size(); ++r) {
        if (vorher[o][r].Form != nachher[o][r].Form) return false;
        // The first row with the row's tag is the row set.
        if (eigene && vorher[o][r].Form.rfind(tag, 0) == 0) {
          eigene = false;
          continue;
        }
        if (vorher[o][r].Wert != nachher[o][r].Wert) return false;
      }
    }
    return true;
  }

  TVollzugriffHauptfenster Voll;
  TDrawGridSE Gitter;
  TDetailBoxen Boxen;
  int Kompilate = 0;  // compiles made by KompiliereGeaendert

 private:
  cpu_set_t Kerne_;  // the cores this thread ran on before the test
  bool KerneGesetzt_ = false;
  bool BildDa_ = false;
  std::string BildGespeichert_;
  TGeraeteBild Bild_;
};

}  // namespace K47Test
