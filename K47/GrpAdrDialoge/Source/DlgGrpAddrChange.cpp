/*
 * Models the dialog that picks a new Soll address for one checked group address. The first
 * Aktivieren builds a tree of main, middle and sub groups in the flat vector Knoten_. The tree is
 * built from the project maps plus the addresses queued in Neue_, and then sorted by number.
 * Waehle, Taste and Suchen move the selection and switch OK on or off. Suchen can also queue a new
 * address after asking the user. Ok writes the chosen address through Ergebnis_, and only
 * TFDlgGaCheck applies it to its map.
 */
#include "DlgGrpAddrChange.h"

#include <EtsHilfen.h>
#include <IxarGrpAdr.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinUser.h>

#include <algorithm>

#include "DlgGrpAdrText.h"
#include "DlgKleine.h"
#include "GrpAdrText.h"

namespace K47 {
namespace {

// The single installed service, shared by the setter, the getter and
// TFDlgGaCheck::EditGroupAddress.
TDlgGrpAddrChangeDienst*& Dienst() {
  static TDlgGrpAddrChangeDienst* dienst = nullptr;
  return dienst;
}

// Formats a numbered placeholder name for a main or middle group that the project does not have.
std::string Nummeriert(int id, int nummer) { return GrpAdr::Format(DlgText(id), std::to_string(nummer)); }

}  // namespace

void SetDlgGrpAddrChangeDienst(TDlgGrpAddrChangeDienst* dienst) { Dienst() = dienst; }
TDlgGrpAddrChangeDienst* GetDlgGrpAddrChangeDienst() { return Dienst(); }

TFDlgGrpAddrChange::TFDlgGrpAddrChange(const TRecGroupAddrInfo* eintrag, TGrpAdrMap* mainMap, TGrpAdrMap* midSubMap,
                                       bool dreiStufen, TNeueGaListe* neue, std::int32_t* ergebnis,
                                       TNamenAbfrage namen)
    : MainMap_(mainMap), MidSubMap_(midSubMap), Drei_(dreiStufen), Neue_(neue), Ergebnis_(ergebnis),
      Namen_(std::move(namen)) {
  LOG_FKT("TFDlgGrpAddrChange::TFDlgGrpAddrChange");
  // A null entry throws, because every text and the Soll are taken from the copied entry.
  if (!eintrag)
    throw Exception("TFDlgGrpAddrChange::TFDlgGrpAddrChange: FEHLER, Gruppenadress-Daten sind leer!");
  Eintrag_ = *eintrag;
  // The sub type used for new addresses is the object type minus one. The Soll's low 16 bits are
  // the address to preselect.
  ObjSubAdrTyp_ = Eintrag_.ObjektTyp - 1;
  Soll_ = static_cast<std::uint16_t>(Eintrag_.SollAdresse & 0xFFFF);
}

std::string TFDlgGrpAddrChange::Caption() const { return DlgText(8007); }
std::string TFDlgGrpAddrChange::IstText() const {
  return GrpAdr::Format(DlgText(8008), GrpAdr::AdrText(static_cast<std::uint16_t>(Eintrag_.IstAdresse), Drei_));
}
std::string TFDlgGrpAddrChange::StatusText() const { return GrpAdr::Format(DlgText(8015), Eintrag_.StatusText); }
std::string TFDlgGrpAddrChange::EditTitel() const {
  return GrpAdr::Format(DlgText(8009), Eintrag_.ObjektTypText);
}

std::uint16_t TFDlgGrpAddrChange::GetCompleteGroupAddress(int main, int middle, int sub, bool dreiStufen) {
  // Main occupies bits 11-14 and, with three levels, middle bits 8-10; with two levels the sub
  // number fills the low bits. For example, 1/2/3 in three levels gives 2048+512+3 = 2563.
  return static_cast<std::uint16_t>((main << 11) | (dreiStufen ? middle << 8 : 0) | sub);
}

void TFDlgGrpAddrChange::GetMainMiddleAndSubGroupAddr(std::uint16_t a, bool dreiStufen, int& main, int& middle,
                                                      int& sub) {
  // Inverse of the packing. Address 2563 gives 1/2/3 with three levels, and main 1, sub 515 with
  // two levels.
  main = (a >> 11) & 15;
  middle = dreiStufen ? (a >> 8) & 7 : 0;
  sub = dreiStufen ? a & 255 : a & 2047;
}

// A linear search on number and parent id. When no group matches, id is set to 0.
bool TFDlgGrpAddrChange::FindGa(int nummer, int parentId, int& id, const std::vector<RecGA>& liste) {
  for (const RecGA& g : liste)
    if (g.Nummer == nummer && g.ParentId == parentId) {
      id = g.Id;
      return true;
    }
  id = 0;
  return false;
}

// Returns the smallest positive id not yet used, so ids {1,2,4} give 3.
int TFDlgGrpAddrChange::GetFreeId(const std::vector<RecGA>& liste) {
  for (int id = 1;; ++id)
    if (std::none_of(liste.begin(), liste.end(), [id](const RecGA& g) { return g.Id == id; })) return id;
}

// Nodes are only appended, so indices stay valid until InitTreeView clears the vector. The root
// has parent -1, and every other node is listed in its parent's Kinder.
int TFDlgGrpAddrChange::Neu(int eltern, const std::string& text, int bild, bool daten, const RecGaNode& d) {
  TGaKnoten k;
  k.Text = text;
  k.Bild = bild;
  k.Eltern = eltern;
  k.HatDaten = daten;
  k.Daten = d;
  Knoten_.push_back(k);
  const int i = static_cast<int>(Knoten_.size()) - 1;
  if (eltern >= 0) Knoten_[eltern].Kinder.push_back(i);
  return i;
}

// A parent of -1 yields -1, so a failed lookup stays -1 through the chained lookups in Suchen.
int TFDlgGrpAddrChange::GetChildTreeNode(int eltern, int nummer) const {
  if (eltern < 0) return -1;
  for (int k : Knoten_[eltern].Kinder)
    if (Knoten_[k].HatDaten && Knoten_[k].Daten.Nummer == nummer) return k;
  return -1;
}

void TFDlgGrpAddrChange::Sortiere(int knoten) {
  auto& kinder = Knoten_[knoten].Kinder;
  // Orders each parent's children by number, recursively down the whole tree.
  std::stable_sort(kinder.begin(), kinder.end(), [this](int a, int b) {
    if (!Knoten_[a].HatDaten || !Knoten_[b].HatDaten) return false;
    return Knoten_[a].Daten.Nummer < Knoten_[b].Daten.Nummer;
  });
  for (int k : kinder) Sortiere(k);
}

// Finds the first sub-group node (image 4) that carries the address, or returns -1.
int TFDlgGrpAddrChange::KnotenVon(std::uint16_t adresse) const {
  for (std::size_t i = 0; i < Knoten_.size(); ++i)
    if (Knoten_[i].Bild == 4 && Knoten_[i].HatDaten && Knoten_[i].Daten.Adresse == adresse)
      return static_cast<int>(i);
  return -1;
}

void TFDlgGrpAddrChange::Aktivieren() {
  LOG_FKT("TFDlgGrpAddrChange::Aktivieren");
  // The dialog becomes active again when the name query closes; the tree is
  // built once.
  if (Gebaut_) return;
  Gebaut_ = true;
  InitTreeView();
  if (!Knoten_.empty()) Sortiere(0);
}

void TFDlgGrpAddrChange::InitTreeView() {
  LOG_FKT("TFDlgGrpAddrChange::InitTreeView");
  std::vector<RecGA> mains, middles, subs;
  if (MainMap_)
    for (auto& [id, g] : *MainMap_) {
      auto* m = dynamic_cast<TIxarGrpAdrMain*>(g);
      if (!m) continue;
      if (!m->GetGroup()) return;
      mains.push_back({m->GetEtsId(), 0, m->GetNummer(), m->GetName(true), 0, 0});
    }
  // A group's parent follows from its address: main group bits 11-14,
  // middle group bits 8-10.
  if (MidSubMap_) {
    for (auto& [id, g] : *MidSubMap_)
      if (auto* m = dynamic_cast<TIxarGrpAdrMiddle*>(g)) {
        if (!m->GetGroup()) return;
        int mainId = 0;
        // A middle group's main group is found from the main bits of its own address.
        FindGa((m->GetAdresse(0) >> 11) & 15, 0, mainId, mains);
        middles.push_back({m->GetEtsId(), mainId, m->GetNummer(), m->GetName(true), 0, 0});
      }
    for (auto& [id, g] : *MidSubMap_)
      if (auto* s = dynamic_cast<TIxarGrpAdrSub*>(g)) {
        if (!s->GetGroup()) return;
        const std::uint16_t a = s->GetAdresse(0);
        int main = 0, middle = 0, sub = 0, parent = 0;
        GetMainMiddleAndSubGroupAddr(a, Drei_, main, middle, sub);
        FindGa(main, 0, parent, mains);
        // parentId is passed by value, so parent can be both the main id to search under and the
        // middle id found.
        if (Drei_) FindGa(middle, parent, parent, middles);
        subs.push_back({s->GetEtsId(), parent, static_cast<std::uint16_t>(sub), s->GetName(true), s->GetSubAdrTyp(), a});
      }
  }
  // Queued new addresses join the tree. Missing main or middle groups get a free id and a numbered
  // placeholder. Sub entries get a free id among subs and the name "[sub]name".
  if (Neue_)
    for (const RecNewGroupAddr& n : *Neue_) {
      int main = 0, middle = 0, sub = 0, parent = 0;
      GetMainMiddleAndSubGroupAddr(static_cast<std::uint16_t>(n.Adresse), Drei_, main, middle, sub);
      if (!FindGa(main, 0, parent, mains)) {
        parent = GetFreeId(mains);
        mains.push_back({parent, 0, static_cast<std::uint16_t>(main), Nummeriert(8011, main), 0, 0});
      }
      if (Drei_) {
        int mid = 0;
        if (!FindGa(middle, parent, mid, middles)) {
          mid = GetFreeId(middles);
          middles.push_back({mid, parent, static_cast<std::uint16_t>(middle), Nummeriert(8012, middle), 0, 0});
        }
        parent = mid;
      }
      subs.push_back({GetFreeId(subs), parent, static_cast<std::uint16_t>(sub),
                      "[" + std::to_string(sub) + "]" + n.Name, n.SubAdrTyp, static_cast<std::uint16_t>(n.Adresse)});
    }

  Knoten_.clear();
  // Node 0 is the root; it has no data and image 1.
  Neu(-1, DlgText(8013), 1, false, {});
  int gewaehlt = -1;
  auto subKnoten = [&](int eltern, std::int32_t parentId) {
    for (const RecGA& s : subs) {
      if (s.ParentId != parentId) continue;
      const int k = Neu(eltern, s.Name, 4, true, {s.Nummer, s.SubAdrTyp, s.Adresse});
      // Overlay marks sub groups whose type does not fit the object.
      Knoten_[k].Overlay = !Passt(s.SubAdrTyp);
      if (Soll_ != 0 && s.Adresse == Soll_ && gewaehlt < 0) {
        for (int p = eltern; p > 0; p = Knoten_[p].Eltern) Knoten_[p].Offen = true;
        gewaehlt = k;
      }
    }
  };
  for (const RecGA& m : mains) {
    // Images 2, 3 and 4 mark main, middle and sub nodes. With two levels, subs hang directly under
    // their main group.
    const int mk = Neu(0, m.Name, 2, true, {m.Nummer, 0, 0});
    if (Drei_) {
      for (const RecGA& mi : middles)
        if (mi.ParentId == m.Id) subKnoten(Neu(mk, mi.Name, 3, true, {mi.Nummer, 0, 0}), mi.Id);
    } else {
      subKnoten(mk, m.Id);
    }
  }
  Knoten_[0].Offen = true;
  if (gewaehlt >= 0) {
    Waehle(gewaehlt);
    // The tree takes the focus only when the Soll was found in it.
    BaumFokus_ = true;
  } else {
    BaumFokus_ = false;
  }
}

void TFDlgGrpAddrChange::Waehle(int knoten) {
  LOG_FKT("TFDlgGrpAddrChange::Waehle");
  // An index out of range clears the selection. The root has no data, so selecting it leaves the
  // edit text and OK unchanged.
  Auswahl_ = knoten >= 0 && knoten < static_cast<int>(Knoten_.size()) ? knoten : -1;
  if (Auswahl_ < 0 || !Knoten_[Auswahl_].HatDaten) return;
  const RecGaNode& d = Knoten_[Auswahl_].Daten;
  // A node with address 0 cannot be chosen as a target, so OK is switched off.
  if (d.Adresse == 0) {
    OkAktiv_ = false;
    return;
  }
  Edit_ = GrpAdr::AdrText(d.Adresse, Drei_);
  // The edit shows the chosen address. OK is enabled only when the sub type fits the object.
  OkAktiv_ = Passt(d.SubAdrTyp);
}

bool TFDlgGrpAddrChange::Taste(char c) {
  // Any key disables OK until a node is chosen again. Enter starts the search and is swallowed.
  OkAktiv_ = false;
  if (c == '\r') {
    Suchen();
    return false;
  }
  return GrpAdr::ZeichenErlaubt(c);
}

void TFDlgGrpAddrChange::Suchen() {
  LOG_FKT("TFDlgGrpAddrChange::Suchen");
  std::int16_t main = 0, middle = 0, sub = 0;
  if (!StringToGrpAddr(Edit_, Drei_, main, middle, sub)) return;
  if (Knoten_.empty()) return;
  const int root = 0;
  // With two levels the sub group is numbered 0..2047 within its main group.
  const int subNr = Drei_ ? sub : middle * 256 + sub;
  // Walks the tree root, main, middle, sub. With two levels, mid is simply the main node.
  const int mk = GetChildTreeNode(root, main);
  const int mid = Drei_ ? GetChildTreeNode(mk, middle) : mk;
  const int sk = GetChildTreeNode(mid, subNr);
  if (mk >= 0 && mid >= 0 && sk >= 0) {
    // Found: only the parents below the root are opened, and the node is selected.
    for (int p = Knoten_[sk].Eltern; p > 0; p = Knoten_[p].Eltern) Knoten_[p].Offen = true;
    Waehle(sk);
    BaumFokus_ = true;
    return;
  }
  // Not found: the user is asked whether to create the address. An empty search text ends it
  // silently.
  const std::string frage = GrpAdr::StringToSearchGrpAddr(Edit_, '/', Drei_ ? 3 : 2);
  if (frage.empty()) return;
  if (MessageBoxA(nullptr, GrpAdr::Format(DlgText(9142), frage), DlgText(9017),
                  MB_ICONQUESTION | MB_YESNO) != IDYES) {
    OkAktiv_ = false;
    return;
  }
  std::string name;
  // The injected name query replaces the input box when one is set. Cancelling leaves OK disabled.
  const bool ok = Namen_ ? Namen_(name) : MyInputQuery(DlgText(9145), DlgText(9144), name, true);
  if (!ok) {
    OkAktiv_ = false;
    return;
  }
  const std::uint16_t adresse = GrpAdr::Adresse(main, middle, sub);
  int mainKnoten = mk;
  // Main and middle nodes that are missing are created with numbered placeholder names.
  if (mainKnoten < 0)
    mainKnoten = Neu(root, Nummeriert(8011, main), 2, true, {main, ObjSubAdrTyp_, adresse});
  int eltern = mainKnoten;
  if (Drei_) {
    eltern = GetChildTreeNode(mainKnoten, middle);
    if (eltern < 0) eltern = Neu(mainKnoten, Nummeriert(8012, middle), 3, true, {middle, 0, 0});
  }
  // An empty name falls back to the default text, both in the tree and in the queue.
  if (name.empty()) name = DlgText(8016);
  const int neu = Neu(eltern, "[" + std::to_string(subNr) + "]" + name, 4, true, {subNr, ObjSubAdrTyp_, adresse});
  for (int p = eltern; p >= 0; p = Knoten_[p].Eltern) Knoten_[p].Offen = true;
  Waehle(neu);
  BaumFokus_ = true;
  // The address is queued so that the import creates it. The whole tree is re-sorted so the new
  // node sits at its number.
  if (Neue_) NeueGaEinreihen(*Neue_, {adresse, name, ObjSubAdrTyp_});
  Sortiere(root);
}

// Choosing "no address" writes 0 at once, clears the selection and allows OK.
void TFDlgGrpAddrChange::KeineAdresse() {
  LOG_FKT("TFDlgGrpAddrChange::KeineAdresse");
  Edit_.clear();
  Auswahl_ = -1;
  if (Ergebnis_) *Ergebnis_ = 0;
  OkAktiv_ = true;
}

void TFDlgGrpAddrChange::Ok() {
  LOG_FKT("TFDlgGrpAddrChange::Ok");
  if (!Ergebnis_) return;
  // No selection gives 0, and a data node gives its address. The root keeps the current Soll.
  if (Auswahl_ < 0)
    *Ergebnis_ = 0;
  else if (Knoten_[Auswahl_].HatDaten)
    *Ergebnis_ = Knoten_[Auswahl_].Daten.Adresse;
  else
    *Ergebnis_ = static_cast<std::int32_t>(Eintrag_.SollAdresse);  // the root: the address stays
}

// ---------------------------------------------------------------- scripted twin

TScriptedDlgGrpAddrChange::TScriptedDlgGrpAddrChange() { SetDlgGrpAddrChangeDienst(this); }
TScriptedDlgGrpAddrChange::~TScriptedDlgGrpAddrChange() { SetDlgGrpAddrChangeDienst(nullptr); }

int TScriptedDlgGrpAddrChange::ShowModal(TFDlgGrpAddrChange& modell) {
  // The tree is built before the script sees the model, so scripts can select nodes.
  modell.Aktivieren();
  Aufrufe.push_back("GrpAddrChange " + modell.IstText() + "|" + modell.StatusText());
  // Scripts are used in order, one per call. Once they run out, every call answers Cancel.
  if (Naechstes_ >= Skripte.size()) return IDCANCEL;
  const int antwort = Skripte[Naechstes_++](modell);
  // An OK answer runs Ok(), so the result is written through Ergebnis_.
  if (antwort == IDOK) modell.Ok();
  return antwort;
}

}  // namespace K47
