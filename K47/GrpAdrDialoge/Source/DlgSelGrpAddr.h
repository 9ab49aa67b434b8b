#pragma once
// TDlgSelGrpAddr: the model of the group-address selection dialog. For one
// communication object it offers the project's sub groups whose type fits
// the object (left list, "Auswählbare Gruppenadressen") beside the sub
// groups the object is linked to (right list, "Zugewiesene Gruppenadressen").
// Moves between the lists, the object's limit of links, sorting by address
// or name, the search with its three outcomes and the link vector written
// on OK live here; the Qt dialog (DlgSelGrpAddrView) shows this model and
// forwards the user's actions. Messages go through MessageBoxA, the name of
// a new address through the name query handed in (default: the program's
// MyInputQuery), its creation through the creator handed in (the device
// instance's CreateGrpAddr).
//
// A current link whose sub group the lists do not show (missing from the map
// or of another type) is carried through into the vector written on OK, so
// confirming the dialog never removes a link the user could not see.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DevInst.h"

class TDataBasis;
class TEtsGruppenAdressen;
class TIxarGrpAdrBasis;
class TIxarGrpAdrSub;

namespace K47 {

// One selectable sub group.
struct RAdr {
  std::string Name;
  std::string AdrText;        // as the project writes it (GrpAddrString of the id)
  std::uint16_t Adresse = 0;  // key of the address sort
  std::string TypText;
  bool Zugewiesen = false;    // linked on entry; decides the starting list
  std::int32_t EtsId = 0;
};

class TDlgSelGrpAddr {
 public:
  enum TListe { Quelle = 0, Ziel = 1 };
  // The outcome of a search, for the view to place focus.
  // Zugewiesen: the address is in the right list already and is selected
  // there; NichtGeeignet: the project has it, of another type.
  enum class TSuche { Nichts, Gefunden, Zugewiesen, NichtGeeignet, Angelegt, NichtAngelegt };
  // Asks for the name of a new address: false when the user cancelled.
  using TNamenAbfrage = std::function<bool(std::string& name)>;
  // Creates the sub group in the project; null when refused.
  using TAnlegen = std::function<TIxarGrpAdrSub*(short main, short middle, short sub, const std::string& name)>;

  // links: the caller's vector, read now and written on OK only.
  TDlgSelGrpAddr(TEtsGruppenAdressen* gruppen, std::map<int, TIxarGrpAdrBasis*>* map,
                 std::vector<RecGroupAddress>* links, TDataBasis* objekt, int stufen, TNamenAbfrage namen = {},
                 TAnlegen anlegen = {});

  // ---- the lists, in displayed order ------------------------------------
  const std::vector<RAdr*>& Eintraege(TListe l) const { return Listen_[l]; }
  // Displayed indexes of the selected items, ascending.
  std::vector<int> Auswahl(TListe l) const;
  // The user's selection (a click); the buttons follow.
  void Waehle(TListe l, const std::vector<int>& indizes);
  // The focus-marked item, -1 for none.
  int Fokus(TListe l) const;
  // Column caption with the sort marker " *" on the sort key's column.
  std::string Spaltentitel(TListe l, int spalte) const;
  int SortSchluessel(TListe l) const { return Schluessel_[l]; }
  bool Aufsteigend(TListe l) const { return Aufsteigend_[l]; }

  // ---- buttons ----------------------------------------------------------
  bool IncludeAktiv() const { return Knopf_[0]; }
  bool IncludeAllAktiv() const { return Knopf_[1]; }
  bool ExcludeAktiv() const { return Knopf_[2]; }
  bool ExcludeAllAktiv() const { return Knopf_[3]; }
  bool SuchenAktiv() const { return !SuchFeld_.empty(); }
  const std::string& SuchFeld() const { return SuchFeld_; }

  // ---- user actions -----------------------------------------------------
  void Include();     // ">" and a double click in the left list
  void IncludeAll();  // ">>"
  void Exclude();     // "<" and a double click in the right list
  void ExcludeAll();  // "<<"
  void SpalteKlick(TListe l, int tag);
  // A click or Space/Up/Down in a list.
  void ListeBedient() { SetButtons(); }
  void SetSuchFeld(const std::string& text) { SuchFeld_ = text; }
  static bool ZeichenErlaubt(char c);
  TSuche Suchen();
  // OK: the right list into the caller's vector, then the unshown links.
  void Ok();

  // Records the lists do not show: the current links outside them.
  const std::vector<RecGroupAddress>& VerborgeneLinks() const { return Verborgen_; }

 private:
  void MakeAdrList();
  void Fill(TListe l);
  void Sortiere(TListe l);
  void SetButtons();
  void SetItem(TListe l, int index);
  // Moves the selected items; the last moved record, or null.
  RAdr* MoveSelected(TListe von, TListe nach, int limit);
  int Limit() const;
  int ObjektTyp() const;

  TEtsGruppenAdressen* Gruppen_;
  std::map<int, TIxarGrpAdrBasis*>* Map_;
  std::vector<RecGroupAddress>* Links_;
  TDataBasis* Objekt_;
  int Stufen_;
  TNamenAbfrage Namen_;
  TAnlegen Anlegen_;
  std::vector<std::unique_ptr<RAdr>> AdrList_;
  std::vector<RAdr*> Listen_[2];
  std::set<const RAdr*> Gewaehlt_[2];
  const RAdr* Fokus_[2] = {nullptr, nullptr};
  int Schluessel_[2] = {0, 0};
  bool Aufsteigend_[2] = {true, true};
  bool Knopf_[4] = {true, true, true, true};
  std::string SuchFeld_;
  std::vector<RecGroupAddress> Verborgen_;
};

// The selection dialog as the device instance's service: TDlgSelGrpAddrDienst
// with a view factory. The scripted twin (TScriptedDlgSelGrpAddr) records
// each call as a line and plays a script on the model.
class TScriptedDlgSelGrpAddr : public TDlgSelGrpAddrDienst {
 public:
  // Installs itself while it lives.
  TScriptedDlgSelGrpAddr();
  ~TScriptedDlgSelGrpAddr() override;
  int ShowModal(HWND mainWnd, int grpAdrLevel, TDataBasis* objekt, std::vector<RecGroupAddress>& auswahl,
                std::map<int, TIxarGrpAdrBasis*>* grpAdrMap, TEtsGruppenAdressen* etsGruppen) override;

  // One line per call: "SelGrpAddr <object name>|<levels>|<links in>".
  std::vector<std::string> Aufrufe;
  // Acts as the user on the model and answers IDOK or IDCANCEL; without a
  // script the answer is IDCANCEL.
  std::function<int(TDlgSelGrpAddr&)> Skript;
  TDlgSelGrpAddr::TNamenAbfrage Namen;
  TDlgSelGrpAddr::TAnlegen Anlegen;
};

}  // namespace K47
