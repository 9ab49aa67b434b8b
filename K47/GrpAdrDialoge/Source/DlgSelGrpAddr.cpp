/*
 * Implements the selection dialog model. The constructor reads the project's sub groups that fit
 * the object into owned records, splits them by their current link into the left and right list
 * and sorts both. The lists, the selections and the focus all hold raw pointers into AdrList_,
 * which only grows while the model lives, so records are moved between the lists, never freed.
 * Each user action updates lists, selection and focus, then the button states through SetButtons.
 * Ok rewrites the caller's link vector from the right list and the links that were not shown.
 */
#include "DlgSelGrpAddr.h"

#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <IxarGrpAdr.h>
#include <LogFkt.h>
#include <WinUser.h>

#include <algorithm>
#include <cctype>

#include "DlgGrpAdrText.h"
#include "DlgKleine.h"
#include "GrpAdrText.h"

namespace K47 {
namespace {

// Case-insensitive byte comparison; on a common prefix the shorter text sorts first, so "ab"
// precedes "Abc".
int TextVergleich(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}


}  // namespace

TDlgSelGrpAddr::TDlgSelGrpAddr(TEtsGruppenAdressen* gruppen, std::map<int, TIxarGrpAdrBasis*>* map,
                               std::vector<RecGroupAddress>* links, TDataBasis* objekt, int stufen,
                               TNamenAbfrage namen, TAnlegen anlegen)
    : Gruppen_(gruppen), Map_(map), Links_(links), Objekt_(objekt), Stufen_(stufen), Namen_(std::move(namen)),
      Anlegen_(std::move(anlegen)) {
  LOG_FKT("TDlgSelGrpAddr::TDlgSelGrpAddr");
  // The order matters: Fill needs the records with their Zugewiesen flag, Sortiere the filled
  // lists and SetButtons the final list sizes.
  MakeAdrList();
  Fill(Quelle);
  Fill(Ziel);
  Sortiere(Quelle);
  Sortiere(Ziel);
  SetButtons();
}

int TDlgSelGrpAddr::ObjektTyp() const {
  auto* ets = dynamic_cast<TEtsObjekt*>(Objekt_);
  // 0 for an object that is not an ETS object; Passt(typ, 0) then accepts only untyped sub groups
  // (address type -1).
  return ets ? static_cast<int>(ets->GetObjectType()) : 0;
}

int TDlgSelGrpAddr::Limit() const {
  auto* basis = dynamic_cast<TObjektBasis*>(Objekt_);
  // 0 when the object has no limit accessor; SetButtons and MoveSelected treat a limit of 0 or
  // less as no limit.
  return basis ? basis->GetNumberSelectableGrpAdr() : 0;
}

void TDlgSelGrpAddr::MakeAdrList() {
  LOG_FKT("TDlgSelGrpAddr::MakeAdrList");
  if (!Objekt_ || !Gruppen_ || !Map_) return;
  const int t = ObjektTyp();
  AdrList_.clear();
  std::set<std::int32_t> gezeigt;
  for (auto& [id, gruppe] : *Map_) {
    auto* sub = dynamic_cast<TIxarGrpAdrSub*>(gruppe);
    if (!sub || !GrpAdr::Passt(sub->GetSubAdrTyp(), t)) continue;
    auto r = std::make_unique<RAdr>();
    r->Name = sub->GetName(false);
    r->AdrText = Gruppen_->GrpAddrString(sub->GetEtsId());
    r->Adresse = sub->GetAdresse(0);
    r->TypText = sub->GetSubAdrTypString();
    r->EtsId = sub->GetEtsId();
    // A record starts in the right list when any current link names its ETS id.
    r->Zugewiesen = Links_ && std::any_of(Links_->begin(), Links_->end(),
                                          [&](const RecGroupAddress& l) { return l.SubGroupId == r->EtsId; });
    gezeigt.insert(r->EtsId);
    AdrList_.push_back(std::move(r));
  }
  Verborgen_.clear();
  if (Links_)
    for (const RecGroupAddress& l : *Links_)
      if (!gezeigt.count(l.SubGroupId)) Verborgen_.push_back(l);
}

void TDlgSelGrpAddr::Fill(TListe l) {
  LOG_FKT("TDlgSelGrpAddr::Fill");
  // Refilling drops the list's selection; the focus goes to the first record, or null for an empty
  // list.
  Listen_[l].clear();
  Gewaehlt_[l].clear();
  for (auto& r : AdrList_)
    if (r->Zugewiesen == (l == Ziel)) Listen_[l].push_back(r.get());
  Fokus_[l] = Listen_[l].empty() ? nullptr : Listen_[l].front();
}

void TDlgSelGrpAddr::Sortiere(TListe l) {
  LOG_FKT("TDlgSelGrpAddr::Sortiere");
  const bool auf = Aufsteigend_[l];
  // Key 0 orders by numeric address, any other key by name; stable_sort keeps the previous order
  // among equal keys.
  if (Schluessel_[l] == 0)
    std::stable_sort(Listen_[l].begin(), Listen_[l].end(), [auf](const RAdr* a, const RAdr* b) {
      return auf ? a->Adresse < b->Adresse : b->Adresse < a->Adresse;
    });
  else
    std::stable_sort(Listen_[l].begin(), Listen_[l].end(), [auf](const RAdr* a, const RAdr* b) {
      const int c = TextVergleich(a->Name, b->Name);
      return auf ? c < 0 : c > 0;
    });
}

std::vector<int> TDlgSelGrpAddr::Auswahl(TListe l) const {
  std::vector<int> v;
  for (std::size_t i = 0; i < Listen_[l].size(); ++i)
    if (Gewaehlt_[l].count(Listen_[l][i])) v.push_back(static_cast<int>(i));
  return v;
}

void TDlgSelGrpAddr::Waehle(TListe l, const std::vector<int>& indizes) {
  Gewaehlt_[l].clear();
  for (int i : indizes)
    if (i >= 0 && i < static_cast<int>(Listen_[l].size())) Gewaehlt_[l].insert(Listen_[l][i]);
  SetButtons();
}

int TDlgSelGrpAddr::Fokus(TListe l) const {
  auto it = std::find(Listen_[l].begin(), Listen_[l].end(), Fokus_[l]);
  return it == Listen_[l].end() ? -1 : static_cast<int>(it - Listen_[l].begin());
}

std::string TDlgSelGrpAddr::Spaltentitel(TListe l, int spalte) const {
  // Column 0 takes one language text, every other column the other; the marker goes on the column
  // equal to the sort key.
  std::string t = DlgText(spalte == 0 ? 9053 : 9059);
  return Schluessel_[l] == spalte ? t + " *" : t;
}

void TDlgSelGrpAddr::SetButtons() {
  LOG_FKT("TDlgSelGrpAddr::SetButtons");
  if (!Objekt_) return;
  const int limit = Limit();
  // There is room while the right list is shorter than the limit: with limit 3 and three links
  // both include buttons are off.
  const bool platz = limit <= 0 || static_cast<int>(Listen_[Ziel].size()) < limit;
  Knopf_[0] = !Gewaehlt_[Quelle].empty() && platz;
  Knopf_[1] = !Listen_[Quelle].empty() && platz;
  Knopf_[2] = !Gewaehlt_[Ziel].empty();
  Knopf_[3] = !Listen_[Ziel].empty();
}

void TDlgSelGrpAddr::SetItem(TListe l, int index) {
  LOG_FKT("TDlgSelGrpAddr::SetItem");
  // A negative index or an empty list changes nothing; a too large index is clamped, e.g. 4 in a
  // three-item list selects index 2, keeping the selection near its old place after items left.
  if (index < 0 || Listen_[l].empty()) return;
  index = std::min(index, static_cast<int>(Listen_[l].size()) - 1);
  Gewaehlt_[l] = {Listen_[l][index]};
  Fokus_[l] = Listen_[l][index];
  SetButtons();
}

RAdr* TDlgSelGrpAddr::MoveSelected(TListe von, TListe nach, int limit) {
  LOG_FKT("TDlgSelGrpAddr::MoveSelected");
  // The selection is taken first: moving an item changes the list walked.
  std::vector<RAdr*> schnappschuss;
  for (RAdr* r : Listen_[von])
    if (Gewaehlt_[von].count(r)) schnappschuss.push_back(r);
  RAdr* letzter = nullptr;
  for (RAdr* r : schnappschuss) {
    // The limit is checked before each item: with limit 3, two links and two selected items, the
    // first moves, then the message stops the loop and the second stays selected in the source
    // list.
    if (limit > 0 && static_cast<int>(Listen_[nach].size()) >= limit) {
      MessageBoxA(nullptr, DlgText(9178), DlgText(9040), MB_ICONSTOP | MB_OK);
      break;
    }
    Listen_[nach].push_back(r);
    Listen_[von].erase(std::find(Listen_[von].begin(), Listen_[von].end(), r));
    Gewaehlt_[von].erase(r);
    // The target's focus is set by the caller from the returned record.
    if (Fokus_[von] == r) Fokus_[von] = nullptr;
    letzter = r;
  }
  return letzter;
}

void TDlgSelGrpAddr::Include() {
  LOG_FKT("TDlgSelGrpAddr::Include");
  if (!Objekt_) return;
  const auto auswahl = Auswahl(Quelle);
  // The first selected index is taken before the move so that SetItem afterwards selects the item
  // that moved up into that place.
  const int i = auswahl.empty() ? -1 : auswahl.front();
  RAdr* letzter = MoveSelected(Quelle, Ziel, Limit());
  Gewaehlt_[Ziel].clear();
  if (letzter) Fokus_[Ziel] = letzter;
  if (Listen_[Quelle].empty())
    SetButtons();
  else
    SetItem(Quelle, i);
  // Moved records were appended at the end, so the target list is sorted again.
  Sortiere(Ziel);
}

void TDlgSelGrpAddr::Exclude() {
  LOG_FKT("TDlgSelGrpAddr::Exclude");
  const auto auswahl = Auswahl(Ziel);
  const int i = auswahl.empty() ? -1 : auswahl.front();
  RAdr* letzter = MoveSelected(Ziel, Quelle, 0);
  Gewaehlt_[Quelle].clear();
  if (letzter) Fokus_[Quelle] = letzter;
  if (Listen_[Ziel].empty())
    SetButtons();
  else
    SetItem(Ziel, i);
  Sortiere(Quelle);
}

void TDlgSelGrpAddr::IncludeAll() {
  LOG_FKT("TDlgSelGrpAddr::IncludeAll");
  if (Listen_[Quelle].empty()) return;
  Gewaehlt_[Quelle] = std::set<const RAdr*>(Listen_[Quelle].begin(), Listen_[Quelle].end());
  // Include sorts the right list before returning, so SetItem(Ziel, 0) selects its first record in
  // sorted order; with a limit only the records that fitted have moved.
  Include();
  SetItem(Ziel, 0);
}

void TDlgSelGrpAddr::ExcludeAll() {
  LOG_FKT("TDlgSelGrpAddr::ExcludeAll");
  if (Listen_[Ziel].empty()) return;
  Gewaehlt_[Ziel] = std::set<const RAdr*>(Listen_[Ziel].begin(), Listen_[Ziel].end());
  Exclude();
  SetItem(Quelle, 0);
}

void TDlgSelGrpAddr::SpalteKlick(TListe l, int tag) {
  LOG_FKT("TDlgSelGrpAddr::SpalteKlick");
  // Clicking the current sort column flips the direction; another column becomes the key,
  // ascending.
  if (tag == Schluessel_[l]) {
    Aufsteigend_[l] = !Aufsteigend_[l];
  } else {
    Schluessel_[l] = tag;
    Aufsteigend_[l] = true;
  }
  Sortiere(l);
}

bool TDlgSelGrpAddr::ZeichenErlaubt(char c) { return GrpAdr::ZeichenErlaubt(c); }

TDlgSelGrpAddr::TSuche TDlgSelGrpAddr::Suchen() {
  LOG_FKT("TDlgSelGrpAddr::Suchen");
  // The left selection is cleared first, so a failed search leaves nothing selected there.
  Gewaehlt_[Quelle].clear();
  if (!Gruppen_ || !Map_) return TSuche::Nichts;
  std::int16_t main = 0, middle = 0, sub = 0;
  // The text must parse as an address of the dialog's level count; the trimmed text then replaces
  // the field, and s is the slash form shown in the messages.
  if (!StringToGrpAddr(SuchFeld_, Stufen_ == 3, main, middle, sub)) return TSuche::Nichts;
  SuchFeld_ = GrpAdr::Trim(SuchFeld_);
  const std::string s = GrpAdr::StringToSearchGrpAddr(SuchFeld_, '/', Stufen_);
  if (s.empty()) return TSuche::Nichts;
  // Compared by number, so 01/2/3 finds the entry 1/2/3.
  const std::uint16_t wert = GrpAdr::Adresse(main, middle, sub);
  for (RAdr* r : Listen_[Quelle])
    if (r->Adresse == wert) {
      Gewaehlt_[Quelle] = {r};
      Fokus_[Quelle] = r;
      SetButtons();
      return TSuche::Gefunden;
    }
  // Already assigned: it is shown selected in the right list.
  for (RAdr* r : Listen_[Ziel])
    if (r->Adresse == wert) {
      Gewaehlt_[Ziel] = {r};
      Fokus_[Ziel] = r;
      SetButtons();
      return TSuche::Zugewiesen;
    }
  // The two lists hold every fitting sub group of the map, so a sub group with this address found
  // only here has a type that does not fit the object.
  for (auto& [id, gruppe] : *Map_)
    if (auto* g = dynamic_cast<TIxarGrpAdrSub*>(gruppe); g && g->GetAdresse(0) == wert) {
      MessageBoxA(nullptr, GrpAdr::Format(DlgText(9143), s), DlgText(9017), MB_ICONINFORMATION | MB_OK);
      return TSuche::NichtGeeignet;
    }
  if (MessageBoxA(nullptr, GrpAdr::Format(DlgText(9142), s), DlgText(9017),
                  MB_ICONQUESTION | MB_YESNO) != IDYES)
    return TSuche::Nichts;
  std::string name;
  // The name query handed in is used when present, else the program's input dialog; a cancelled
  // query or a missing creator ends the search.
  const bool ok = Namen_ ? Namen_(name) : MyInputQuery(DlgText(9145), DlgText(9144), name, true);
  if (!ok || !Anlegen_) return TSuche::Nichts;
  TIxarGrpAdrSub* neu = Anlegen_(main, middle, sub, name);
  if (!neu) {
    MessageBoxA(nullptr, GrpAdr::Format(DlgText(9146), s), DlgText(9017), MB_ICONINFORMATION | MB_OK);
    return TSuche::NichtAngelegt;
  }
  // The new record joins the left list unlinked, is sorted into place and selected so the user can
  // include it.
  auto r = std::make_unique<RAdr>();
  r->Name = neu->GetName(false);
  r->AdrText = Gruppen_->GrpAddrString(neu->GetEtsId());
  r->Adresse = neu->GetAdresse(0);
  r->TypText = neu->GetSubAdrTypString();
  r->EtsId = neu->GetEtsId();
  RAdr* p = r.get();
  AdrList_.push_back(std::move(r));
  Listen_[Quelle].push_back(p);
  Sortiere(Quelle);
  Gewaehlt_[Quelle] = {p};
  Fokus_[Quelle] = p;
  SetButtons();
  return TSuche::Angelegt;
}

void TDlgSelGrpAddr::Ok() {
  LOG_FKT("TDlgSelGrpAddr::Ok");
  if (!Links_) return;
  // The vector is rebuilt: the right list in displayed order with second member 0, then the hidden
  // links unchanged.
  Links_->clear();
  for (const RAdr* r : Listen_[Ziel]) Links_->push_back({r->EtsId, 0});
  for (const RecGroupAddress& l : Verborgen_) Links_->push_back(l);
}

// ---------------------------------------------------------------- scripted twin

TScriptedDlgSelGrpAddr::TScriptedDlgSelGrpAddr() { SetDlgSelGrpAddrDienst(this); }
// Destruction resets the service to null, not to a service installed before.
TScriptedDlgSelGrpAddr::~TScriptedDlgSelGrpAddr() { SetDlgSelGrpAddrDienst(nullptr); }

int TScriptedDlgSelGrpAddr::ShowModal(HWND, int grpAdrLevel, TDataBasis* objekt,
                                      std::vector<RecGroupAddress>& auswahl,
                                      std::map<int, TIxarGrpAdrBasis*>* grpAdrMap, TEtsGruppenAdressen* etsGruppen) {
  std::string links;
  for (const RecGroupAddress& l : auswahl) links += (links.empty() ? "" : ",") + std::to_string(l.SubGroupId);
  Aufrufe.push_back("SelGrpAddr " + (objekt ? objekt->GetName(false) : std::string()) + "|" +
                    std::to_string(grpAdrLevel) + "|" + links);
  TDlgSelGrpAddr modell(etsGruppen, grpAdrMap, &auswahl, objekt, grpAdrLevel, Namen, Anlegen);
  // The model works on the caller's vector, so only an IDOK answer writes the script's choices
  // back through Ok; the window handle is not used.
  const int antwort = Skript ? Skript(modell) : IDCANCEL;
  if (antwort == IDOK) modell.Ok();
  return antwort;
}

}  // namespace K47
