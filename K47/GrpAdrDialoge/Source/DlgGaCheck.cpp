/*
 * Collects and rates the group addresses linked by imported records, and drives the check dialog's
 * list. CheckGaConsistence fills Map_ through CheckAndSaveGroupAddr and rates the entries with
 * AbgleichStatusUsedGroupAddr. Only when some entry is not ok does it prepare Zeilen_ and hand the
 * model to the installed TDlgGaCheckDienst. The list shows copies of the map entries.
 * EditGroupAddress and ButtonCreateFailedGaClick change the map first and then refresh the copies.
 * Missing addresses are only queued in Neue_.
 */
#include "DlgGaCheck.h"

#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>

#include <algorithm>
#include <memory>

#include "DlgGrpAddrChange.h"
#include "DlgGrpAdrText.h"

namespace EtsObjektFeld = K472Felder::ObjektEts;

namespace K47 {
namespace {

// The single installed service, shared by SetDlgGaCheckDienst, GetDlgGaCheckDienst and
// CheckGaConsistence.
TDlgGaCheckDienst*& Dienst() {
  static TDlgGaCheckDienst* dienst = nullptr;
  return dienst;
}

const int kTitel[4] = {8000, 8001, 8003, 8002};

}  // namespace

void SetDlgGaCheckDienst(TDlgGaCheckDienst* dienst) { Dienst() = dienst; }
TDlgGaCheckDienst* GetDlgGaCheckDienst() { return Dienst(); }

TFDlgGaCheck::TFDlgGaCheck(TGrpAdrMap* mainMap, TGrpAdrMap* midSubMap, bool dreiStufen, TGaCheckMap* map,
                           TNeueGaListe* neue)
    : MainMap_(mainMap), MidSubMap_(midSubMap), Drei_(dreiStufen), Map_(map), Neue_(neue) {
  LOG_FKT("TFDlgGaCheck::TFDlgGaCheck");
}

std::string TFDlgGaCheck::Caption() const { return DlgText(8014); }

std::string TFDlgGaCheck::GrpAddrString(std::uint32_t adresse) const {
  return GrpAdr::AdrText(static_cast<std::uint16_t>(adresse), Drei_);
}

int TFDlgGaCheck::CheckGaConsistence(TDatenManager<TDatenStruktur>* records) {
  LOG_FKT("TFDlgGaCheck::CheckGaConsistence");
  // With no records or no map there is nothing to check, and the result counts as consistent (1).
  if (!records || !Map_) return 1;
  std::unique_ptr<TDatenManager<TDatenStruktur>> objekte(records->Filter("Typ", std::int16_t{ncK472ObjektEts}));
  if (!objekte || objekte->GetCount() == 0) return 1;
  std::vector<TDatenStruktur> liste;
  // The object records are copied out because the filtered manager is freed. After that, only the
  // copies are used, as parents for the Parent filter below.
  for (TDatenStruktur* r = objekte->GetFirst(); r; r = objekte->GetNext()) liste.push_back(*r);
  objekte.reset();
  for (const TDatenStruktur& r : liste) {
    // An object's own link is entered under itself. Each child record that is not itself an object
    // is entered under its object, so the hint lists the object that uses it.
    CheckAndSaveGroupAddr(&r, &r);
    std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(records->Filter("Parent", r.Handle));
    for (TDatenStruktur* c = kinder ? kinder->GetFirst() : nullptr; c; c = kinder->GetNext())
      if (c->Typ != ncK472ObjektEts) CheckAndSaveGroupAddr(c, &r);
  }
  // With setSoll true, each fitting address becomes its own Soll. When every entry is ok, the
  // import goes on without a dialog.
  if (AbgleichStatusUsedGroupAddr(true)) return 1;
  TDlgGaCheckDienst* dienst = Dienst();
  // Without a service nobody can answer, so the result is Cancel and the import changes nothing.
  if (!dienst) return IDCANCEL;
  InitListView();
  FillListView();
  SetFocusListView();
  return dienst->ShowModal(*this);
}

void TFDlgGaCheck::CheckAndSaveGroupAddr(const TDatenStruktur* record, const TDatenStruktur* objekt) {
  LOG_FKT("TFDlgGaCheck::CheckAndSaveGroupAddr");
  if (!record || !objekt || !Map_) return;
  const std::uint16_t adresse = LinkAdresse(*record);
  // Address 0 means the record links no group address and is skipped.
  if (adresse == 0) return;
  const std::string zeile = DlgText(9219) + std::to_string(objekt->*EtsObjektFeld::ObjektNummer) + ": " + objekt->Name;
  auto it = Map_->find(adresse);
  // A repeated address is not entered twice. Its object line is appended instead, so two objects
  // on the same address give one entry with two lines under the 8020 heading.
  if (it != Map_->end()) {
    if (it->second.Objekte.empty()) it->second.Objekte = DlgText(8020);
    it->second.Objekte += "\r\n" + zeile;
    return;
  }
  TRecGroupAddrInfo info;
  info.IstAdresse = adresse;
  info.ObjektTyp = objekt->*EtsObjektFeld::ObjektTyp;
  // Only the low byte of the object type is passed on for the type text.
  info.ObjektTypText = GrpAdr::ObjTypText(static_cast<std::int8_t>(objekt->*EtsObjektFeld::ObjektTyp & 0xFF));
  info.Objekte = DlgText(8020) + "\r\n" + zeile;
  Map_->emplace(adresse, info);
}

bool TFDlgGaCheck::KonvertEtsGAId(std::int32_t& id, std::uint16_t adresse, std::int32_t objektTyp,
                                  std::int8_t& zustand) const {
  LOG_FKT("TFDlgGaCheck::KonvertEtsGAId");
  // Starts as missing (2). A sub group with the same address but an unfitting type gives 1 and
  // stops the loop. A fitting one gives 0 and its EtsId.
  zustand = 2;
  if (MidSubMap_)
    for (auto& [etsId, g] : *MidSubMap_) {
      auto* sub = dynamic_cast<TIxarGrpAdrSub*>(g);
      if (!sub || sub->GetAdresse(0) != adresse) continue;
      if (!GrpAdr::Passt(sub->GetSubAdrTyp(), objektTyp)) {
        zustand = 1;
        break;
      }
      zustand = 0;
      id = sub->GetEtsId();
    }
  return zustand == 0;
}

bool TFDlgGaCheck::AbgleichStatusUsedGroupAddr(bool setSoll) {
  LOG_FKT("TFDlgGaCheck::AbgleichStatusUsedGroupAddr");
  bool alleOk = true;
  if (!Map_) return true;
  for (auto& [ist, e] : *Map_) {
    std::int8_t zustand = 0;
    // Only entries without a Soll are rated against the project. An entry whose Soll was already
    // set keeps zustand 0 and counts as ok.
    if (e.SollAdresse != e.IstAdresse && e.SollAdresse == 0) {
      std::int32_t id = 0;
      KonvertEtsGAId(id, static_cast<std::uint16_t>(e.IstAdresse), e.ObjektTyp, zustand);
    }
    if (zustand == 0) {
      e.Status = 0;
      e.StatusText = DlgText(8005);
      // Setting the Soll to the Ist address here is what makes the import keep a fitting address
      // unchanged.
      if (setSoll && e.SollAdresse == 0) e.SollAdresse = e.IstAdresse;
    } else {
      e.Status = zustand;
      e.StatusText = DlgText(zustand == 1 ? 8006 : 8004);
      alleOk = false;
    }
  }
  return alleOk;
}

std::string TFDlgGaCheck::Spaltentitel(int spalte) const {
  // Columns outside 0..3 get an empty title.
  if (spalte < 0 || spalte > 3) return std::string();
  const std::string t = DlgText(kTitel[spalte]);
  // The marked column carries " *". SpalteKlick moves the mark to the sort column.
  return spalte == Markiert_ ? t + " *" : t;
}

std::vector<std::string> TFDlgGaCheck::Spalten(int zeile) const {
  // at() throws std::out_of_range for a row outside the list.
  const TRecGroupAddrInfo& e = Zeilen_.at(zeile);
  return {GrpAddrString(e.IstAdresse), GrpAddrString(e.SollAdresse), e.ObjektTypText, e.StatusText};
}

std::string TFDlgGaCheck::Hinweis(int zeile) const {
  return zeile >= 0 && zeile < static_cast<int>(Zeilen_.size()) ? Zeilen_[zeile].Objekte : std::string();
}

void TFDlgGaCheck::InitListView() {
  LOG_FKT("TFDlgGaCheck::InitListView");
  Zeilen_.clear();
  Auswahl_ = -1;
  Markiert_ = 0;
}

void TFDlgGaCheck::FillListView() {
  LOG_FKT("TFDlgGaCheck::FillListView");
  Zeilen_.clear();
  if (Map_)
    for (auto& [ist, e] : *Map_) Zeilen_.push_back(e);
}

void TFDlgGaCheck::SetFocusListView() {
  LOG_FKT("TFDlgGaCheck::SetFocusListView");
  if (!Zeilen_.empty()) Auswahl_ = 0;
}

void TFDlgGaCheck::Sortiere() {
  const int s = SortSpalte_;
  const bool auf = Aufsteigend_;
  // The sort key per column: 0 Ist, 1 Soll, 2 object type; 3 and above use the status.
  auto wert = [s](const TRecGroupAddrInfo& e) -> std::int64_t {
    switch (s) {
      case 0: return e.IstAdresse;
      case 1: return e.SollAdresse;
      case 2: return e.ObjektTyp;
      default: return e.Status;
    }
  };
  // The selected row is remembered by its Ist address. Each address occurs once, because
  // CheckAndSaveGroupAddr never enters one twice, so the selection can be found again after
  // sorting.
  const std::uint32_t gewaehlt = Auswahl_ >= 0 ? Zeilen_[Auswahl_].IstAdresse : 0;
  // A stable sort keeps rows with equal keys in their previous order. Descending order swaps the
  // operands instead of reversing the list.
  std::stable_sort(Zeilen_.begin(), Zeilen_.end(), [&](const TRecGroupAddrInfo& a, const TRecGroupAddrInfo& b) {
    return auf ? wert(a) < wert(b) : wert(b) < wert(a);
  });
  if (Auswahl_ >= 0)
    for (std::size_t i = 0; i < Zeilen_.size(); ++i)
      if (Zeilen_[i].IstAdresse == gewaehlt) Auswahl_ = static_cast<int>(i);
}

void TFDlgGaCheck::SpalteKlick(int tag) {
  LOG_FKT("TFDlgGaCheck::SpalteKlick");
  // A second click on the sort column flips the direction. Clicking column 2 while column 0 is
  // sorted sorts by column 2 ascending.
  if (tag == SortSpalte_) {
    Aufsteigend_ = !Aufsteigend_;
  } else {
    SortSpalte_ = tag;
    Aufsteigend_ = true;
  }
  Sortiere();
  Markiert_ = SortSpalte_;
}

void TFDlgGaCheck::EditGroupAddress() {
  LOG_FKT("TFDlgGaCheck::EditGroupAddress");
  if (Auswahl_ < 0 || !Map_) return;
  // The edit starts from the row copy. The map entry changes only when the dialog answers OK with
  // a different address.
  TRecGroupAddrInfo& kopie = Zeilen_[Auswahl_];
  std::int32_t ergebnis = static_cast<std::int32_t>(kopie.SollAdresse);
  TFDlgGrpAddrChange dlg(&kopie, MainMap_, MidSubMap_, Drei_, Neue_, &ergebnis);
  TDlgGrpAddrChangeDienst* dienst = GetDlgGrpAddrChangeDienst();
  const int antwort = dienst ? dienst->ShowModal(dlg) : IDCANCEL;
  if (antwort != IDOK || static_cast<std::uint32_t>(ergebnis) == kopie.SollAdresse) return;
  auto it = Map_->find(kopie.IstAdresse);
  if (it == Map_->end()) return;
  it->second.SollAdresse = static_cast<std::uint32_t>(ergebnis);
  // Re-rates every entry without setting Soll values. The row is then refreshed from the map, so
  // the new status is shown.
  AbgleichStatusUsedGroupAddr(false);
  kopie = it->second;
}

void TFDlgGaCheck::ButtonCreateFailedGaClick() {
  LOG_FKT("TFDlgGaCheck::ButtonCreateFailedGaClick");
  if (!Map_) return;
  for (auto& [ist, e] : *Map_) {
    // Only entries without a Soll qualify.
    if (e.SollAdresse == e.IstAdresse || e.SollAdresse != 0) continue;
    std::int32_t id = 0;
    std::int8_t zustand = 0;
    KonvertEtsGAId(id, static_cast<std::uint16_t>(e.IstAdresse), e.ObjektTyp, zustand);
    // Only missing addresses (2) are created; wrong-type ones are left for the change dialog.
    if (zustand != 2) continue;
    e.SollAdresse = e.IstAdresse;
    e.Status = 0;
    e.StatusText = DlgText(8005);
    // The address is queued with the object type minus one, the same sub type the change dialog
    // derives from an entry.
    if (Neue_) NeueGaEinreihen(*Neue_, {e.IstAdresse, DlgText(8016), e.ObjektTyp - 1});
  }
  // The list is rebuilt from the map. The rows come back in map order, the column mark returns to
  // 0, and the first row is selected.
  InitListView();
  FillListView();
  SetFocusListView();
}

// ---------------------------------------------------------------- scripted twin

TScriptedDlgGaCheck::TScriptedDlgGaCheck() { SetDlgGaCheckDienst(this); }
TScriptedDlgGaCheck::~TScriptedDlgGaCheck() { SetDlgGaCheckDienst(nullptr); }

int TScriptedDlgGaCheck::ShowModal(TFDlgGaCheck& modell) {
  std::string zeile = "GaCheck ";
  for (std::size_t i = 0; i < modell.Zeilen().size(); ++i) {
    const auto s = modell.Spalten(static_cast<int>(i));
    // Records one entry per call. Two rows give "GaCheck 1/2/3=<status>,1/2/4=<status>".
    zeile += (i ? "," : "") + s[0] + "=" + s[3];
  }
  Aufrufe.push_back(zeile);
  return Skript ? Skript(modell) : IDCANCEL;
}

}  // namespace K47
