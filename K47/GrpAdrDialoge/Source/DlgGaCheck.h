#pragma once
// TFDlgGaCheck: the group-address consistency check of an import, and the
// model of its dialog. It collects every group address that the imported
// communication-object records (Datentyp 806) and the records below them
// link, rates each against the project's sub groups (ok, wrong type,
// missing) and proposes the Soll address that the import puts in its place.
// When every address is ok nobody sees it; otherwise the dialog lists the
// addresses, opens the change dialog for one of them and queues the missing
// ones for creation. The check computes, the import applies (GrpAdrCheck.h):
// nothing here writes records or the project. The Qt dialog (DlgGaCheckView)
// shows this model through TDlgGaCheckDienst.
//
// The import's calls (TDeviceInstanzK472::IxarImport), with the check switch on:
//   TGaCheckMap map; TNeueGaListe neue;
//   TFDlgGaCheck check(&GrpAdrMainMap, &GrpAdrMap, DM->GetGrpAdrLevel() == 3, &map, &neue);
//   if (check.CheckGaConsistence(&records) != 1) -> end without change;
//   NeueGaAnlegen(neue, <CreateGrpAddr != null>)  (false: "Fehler beim GAs anlegen", go on);
//   SollAdressenAnwenden(records, map, GrpAdrMap);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GrpAdrCheck.h"

namespace K47 {

class TFDlgGaCheck {
 public:
  TFDlgGaCheck(TGrpAdrMap* mainMap, TGrpAdrMap* midSubMap, bool dreiStufen, TGaCheckMap* map, TNeueGaListe* neue);

  // 1 when every address is consistent (nothing shown), else the modal
  // result of the dialog (1 OK, 2 Cancel).
  int CheckGaConsistence(TDatenManager<TDatenStruktur>* records);
  // Enters the link of `record` (its own address) under the object of
  // `objekt` (number Param4, name, type Param8).
  void CheckAndSaveGroupAddr(const TDatenStruktur* record, const TDatenStruktur* objekt);
  // Rates the address for the object type: state 0 ok (the id of the fitting
  // sub group in `id`), 1 wrong type, 2 missing; true for state 0.
  bool KonvertEtsGAId(std::int32_t& id, std::uint16_t adresse, std::int32_t objektTyp, std::int8_t& zustand) const;
  // Rates every entry; with setSoll a fitting address becomes its own Soll.
  bool AbgleichStatusUsedGroupAddr(bool setSoll);
  std::string GrpAddrString(std::uint32_t adresse) const;

  // ---- the dialog ---------------------------------------------------------
  std::string Caption() const;
  // Column titles with " *" on the marked column.
  std::string Spaltentitel(int spalte) const;
  // The rows as shown: a copy of the entry each.
  const std::vector<TRecGroupAddrInfo>& Zeilen() const { return Zeilen_; }
  // The texts of a row's four columns.
  std::vector<std::string> Spalten(int zeile) const;
  // Image of a status: 3 ok, 4 wrong type, 5 missing.
  static int Bild(std::int8_t status) { return status == 0 ? 3 : status == 1 ? 4 : 5; }
  // The hint of a row: its objects.
  std::string Hinweis(int zeile) const;
  int Auswahl() const { return Auswahl_; }
  void Waehle(int zeile) { Auswahl_ = zeile >= 0 && zeile < static_cast<int>(Zeilen_.size()) ? zeile : -1; }
  int SortSpalte() const { return SortSpalte_; }
  bool Aufsteigend() const { return Aufsteigend_; }

  void InitListView();
  void FillListView();
  void SetFocusListView();
  void SpalteKlick(int tag);
  // "Adresse ändern" and a double click: opens the change dialog for the
  // selected row.
  void EditGroupAddress();
  // "Fehlende GA erzeugen".
  void ButtonCreateFailedGaClick();

 private:
  void Sortiere();

  TGrpAdrMap* MainMap_;
  TGrpAdrMap* MidSubMap_;
  bool Drei_;
  TGaCheckMap* Map_;
  TNeueGaListe* Neue_;
  std::vector<TRecGroupAddrInfo> Zeilen_;
  int Auswahl_ = -1;
  int SortSpalte_ = 0;
  bool Aufsteigend_ = true;
  int Markiert_ = 0;
};

// The service that shows the check dialog: the Qt dialog in the program, a
// script in tests. Answers the modal result; without one, Cancel unseen, so
// an import nobody could confirm changes nothing.
class TDlgGaCheckDienst {
 public:
  virtual ~TDlgGaCheckDienst() = default;
  virtual int ShowModal(TFDlgGaCheck& modell) = 0;
};
void SetDlgGaCheckDienst(TDlgGaCheckDienst* dienst);
TDlgGaCheckDienst* GetDlgGaCheckDienst();

// Scripted twin: installs itself while it lives, records each call as
// "GaCheck <Ist text>=<status text>,..." and hands the model to its script,
// which acts as the user and answers the modal result; without a script
// Cancel.
class TScriptedDlgGaCheck : public TDlgGaCheckDienst {
 public:
  TScriptedDlgGaCheck();
  ~TScriptedDlgGaCheck() override;
  int ShowModal(TFDlgGaCheck& modell) override;
  std::vector<std::string> Aufrufe;
  std::function<int(TFDlgGaCheck&)> Skript;
};

}  // namespace K47
