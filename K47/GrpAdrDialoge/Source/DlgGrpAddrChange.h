#pragma once
// TFDlgGrpAddrChange: the model of the group-address change dialog, in which
// the user chooses the Soll address of one entry of the import check. It
// holds the tree of the project's groups (main, middle and sub groups, or
// main and sub groups with two levels) together with the addresses queued
// for creation, the address field, the enable state of OK and of the search,
// and the result written on OK. The search finds a typed address in the tree
// or, after the user agreed and named it, adds it as a queued new sub group
// (created by the import later). The Qt dialog (DlgGrpAddrChangeView) shows
// this model and forwards the user's actions; the import check opens it
// through TDlgGrpAddrChangeDienst.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GrpAdrCheck.h"

namespace K47 {

// Data of a tree node other than the root.
struct RecGaNode {
  std::int32_t Nummer = 0;
  std::int32_t SubAdrTyp = 0;
  std::uint16_t Adresse = 0;
};

// One group of the tree lists while the tree is built.
struct RecGA {
  std::int32_t Id = 0;
  std::int32_t ParentId = 0;
  std::uint16_t Nummer = 0;
  std::string Name;
  std::int32_t SubAdrTyp = 0;
  std::uint16_t Adresse = 0;
};

// A node of the tree: index 0 is the root "Gruppenadressen".
struct TGaKnoten {
  std::string Text;
  int Bild = 1;          // 1 root, 2 main, 3 middle, 4 sub group
  bool Overlay = false;  // a sub group whose type does not fit the object
  bool Offen = false;    // expanded
  int Eltern = -1;
  std::vector<int> Kinder;  // in displayed order
  bool HatDaten = false;
  RecGaNode Daten;
};

class TFDlgGrpAddrChange {
 public:
  // Asks for the name of a new address: false when the user cancelled.
  using TNamenAbfrage = std::function<bool(std::string& name)>;

  // Raises Exception without an entry. `ergebnis` is written on OK only.
  TFDlgGrpAddrChange(const TRecGroupAddrInfo* eintrag, TGrpAdrMap* mainMap, TGrpAdrMap* midSubMap, bool dreiStufen,
                     TNeueGaListe* neue, std::int32_t* ergebnis, TNamenAbfrage namen = {});

  // The dialog became active: builds the tree on the first activation.
  void Aktivieren();

  // ---- what the view shows ----------------------------------------------
  std::string Caption() const;
  std::string IstText() const;     // "Adresse: <Ist>"
  std::string StatusText() const;  // "Status: <status>"
  std::string EditTitel() const;   // "Adresse (Typ: <type>):"
  const std::vector<TGaKnoten>& Knoten() const { return Knoten_; }
  int Auswahl() const { return Auswahl_; }
  const std::string& Edit() const { return Edit_; }
  bool OkAktiv() const { return OkAktiv_; }
  bool SuchenAktiv() const { return !Edit_.empty(); }
  bool BaumFokus() const { return BaumFokus_; }
  // The node of an address in the tree, -1 when it has none.
  int KnotenVon(std::uint16_t adresse) const;

  // ---- user actions -----------------------------------------------------
  void Waehle(int knoten);  // a node was selected (-1: none)
  // A key in the address field: false when the character is dropped. Every
  // key disables OK; Enter starts the search.
  bool Taste(char c);
  void SetEdit(const std::string& text) { Edit_ = text; }
  void Suchen();        // "Suchen/Hinzufügen"
  void KeineAdresse();  // "Keine Adresse"
  // OK: the selected sub group's address, 0 without a selection; with a
  // node without data (the root) the entry's Soll address stays.
  void Ok();

  static std::uint16_t GetCompleteGroupAddress(int main, int middle, int sub, bool dreiStufen);
  static void GetMainMiddleAndSubGroupAddr(std::uint16_t adresse, bool dreiStufen, int& main, int& middle, int& sub);

 private:
  void InitTreeView();
  int Neu(int eltern, const std::string& text, int bild, bool daten, const RecGaNode& d);
  int GetChildTreeNode(int eltern, int nummer) const;
  void Sortiere(int knoten);
  static bool FindGa(int nummer, int parentId, int& id, const std::vector<RecGA>& liste);
  static int GetFreeId(const std::vector<RecGA>& liste);
  bool Passt(int subAdrTyp) const { return subAdrTyp == ObjSubAdrTyp_ || subAdrTyp == -1; }

  TRecGroupAddrInfo Eintrag_;
  TGrpAdrMap* MainMap_;
  TGrpAdrMap* MidSubMap_;
  bool Drei_;
  TNeueGaListe* Neue_;
  std::int32_t* Ergebnis_;
  TNamenAbfrage Namen_;
  std::int32_t ObjSubAdrTyp_;
  std::uint16_t Soll_;
  bool Gebaut_ = false;
  std::vector<TGaKnoten> Knoten_;
  int Auswahl_ = -1;
  std::string Edit_;
  bool OkAktiv_ = true;
  bool BaumFokus_ = false;
};

// The service that shows the change dialog: the Qt dialog in the program, a
// script in tests. Answers the modal result (1 OK, 2 Cancel). Without one the
// dialog answers Cancel unseen.
class TDlgGrpAddrChangeDienst {
 public:
  virtual ~TDlgGrpAddrChangeDienst() = default;
  virtual int ShowModal(TFDlgGrpAddrChange& modell) = 0;
};
void SetDlgGrpAddrChangeDienst(TDlgGrpAddrChangeDienst* dienst);
TDlgGrpAddrChangeDienst* GetDlgGrpAddrChangeDienst();

// Scripted twin: installs itself while it lives, records each call as
// "GrpAddrChange <Ist text>|<status text>" and hands the model, activated,
// to the next script of its queue, which acts as the user and answers the
// modal result (OK calls the model's Ok). An empty queue answers Cancel.
class TScriptedDlgGrpAddrChange : public TDlgGrpAddrChangeDienst {
 public:
  TScriptedDlgGrpAddrChange();
  ~TScriptedDlgGrpAddrChange() override;
  int ShowModal(TFDlgGrpAddrChange& modell) override;
  std::vector<std::string> Aufrufe;
  std::vector<std::function<int(TFDlgGrpAddrChange&)>> Skripte;

 private:
  std::size_t Naechstes_ = 0;
};

}  // namespace K47
