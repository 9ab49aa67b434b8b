/*
 * Implements the record manager template and its sort order, then instantiates it once for
 * TDatenStruktur. Loading turns Windows-1252 bytes into UTF-8, splits them into record lines and
 * fills one record per line under keys from 1. Filters and the copy constructor make child
 * managers that hold copies and are listed in the parent's Kinder; deleting a child copies its
 * records back over the parent's entries with the same keys and passes its deletions up. The walk
 * follows key order until Sort builds a vector of copies, which then serves the walk.
 */
#include "DatenManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "DatenFelder.h"
#include "KommaText.h"
#include "LogFkt.h"
#include "Win1252.h"
#include "WinUser.h"

E_DatenManager::E_DatenManager(std::string message) : FMessage(std::move(message)) {}

template <class T>
bool TSortDaten<T>::sort_daten::operator()(const TSortDaten& a, const TSortDaten& b) const {
  std::int32_t va = 0;
  std::int32_t vb = 0;
  if (IntFeld(a.Daten, Feld, va)) {
    // IntFeld decides by the name alone, so b's lookup succeeds whenever a's did.
    IntFeld(b.Daten, Feld, vb);
    return va < vb;
  }
  const std::string* ta = TextFeld(a.Daten, Feld);
  // Only a's lookup is checked, since tb is non-null whenever ta is; an unknown name throws out of
  // stable_sort at the first comparison.
  if (!ta) throw FeldNichtVorhanden(Feld);
  const std::string* tb = TextFeld(b.Daten, Feld);
  // Byte order of the stored form, so that the order does not depend on how
  // the program holds its text. std::string compares bytes as unsigned.
  return Utf8ToWin1252(*ta) < Utf8ToWin1252(*tb);
}

template <class T>
TDatenManager<T>::TDatenManager(TMemoryStream* stream) {
  LOG_FKT("TDatenManager::TDatenManager");
  if (!stream) throw E_DatenManager("");
  LoadFromStream(stream);
}

template <class T>
TDatenManager<T>::TDatenManager(const char* buffer, int length) {
  LOG_FKT("TDatenManager::TDatenManager");
  if (!buffer || length < 0) throw E_DatenManager("");
  TMemoryStream stream;
  stream.SetSize(length);
  stream.SetPosition(0);
  // A short write throws rather than loading a truncated text.
  if (stream.Write(buffer, length) < length) throw E_DatenManager("");
  LoadFromStream(&stream);
}

template <class T>
TDatenManager<T>::TDatenManager(const TMap& daten, TDatenManager* parent) : Daten(daten), FParent(parent) {
  LOG_FKT("TDatenManager::TDatenManager");
}

template <class T>
TDatenManager<T>::TDatenManager(TDatenManager& quelle) : Daten(quelle.Daten), FParent(&quelle) {
  LOG_FKT("TDatenManager::TDatenManager");
  // A copy still alive when its parent dies is deleted with delete, so it must have been made with
  // new.
  quelle.Kinder.push_back(this);
}

template <class T>
TDatenManager<T>::~TDatenManager() {
  LOG_FKT("TDatenManager::~TDatenManager");
  // Each child writes itself back and leaves this list while it is deleted.
  while (!Kinder.empty()) delete Kinder.front();
  if (FParent) {
    // Children of this manager were already written back into it, so their changes reach the
    // parent through this step.
    Zurueckschreiben();
    FParent->Kinder.remove(this);
  }
}

template <class T>
void TDatenManager<T>::Zurueckschreiben() {
  LOG_FKT("TDatenManager::Zurueckschreiben");
  // Only keys the parent still holds are overwritten; a record under a key the parent lacks is not
  // added.
  for (auto& [key, ds] : FParent->Daten) {
    const auto it = Daten.find(key);
    if (it != Daten.end()) ds = it->second;
  }
  // Each deleted key the parent still holds moves from the parent's map into the parent's
  // Geloescht, so the deletion travels one more level up when the parent writes back.
  for (const auto& entry : Geloescht) {
    const auto it = FParent->Daten.find(entry.first);
    if (it == FParent->Daten.end()) continue;
    FParent->Geloescht.insert_or_assign(it->first, it->second);
    FParent->Daten.erase(it);
  }
}

namespace {
// Fills `daten` from record lines under the keys 1, 2, 3, ..., skipping empty
// lines and "#" lines; false with the record's message at the first line
// that the record refuses.
template <class T>
bool Einlesen(const std::vector<std::string>& zeilen, std::map<std::int32_t, T>& daten, std::string& fehler) {
  // Keys count only the accepted lines: lines "a", "", "# x", "b" give keys 1 and 2.
  std::int32_t key = 1;
  for (const std::string& zeile : zeilen) {
    if (zeile.empty() || zeile[0] == '#') continue;
    T ds;
    try {
      ds.Fill(zeile);
    } catch (const E_DatenStruktur& e) {
      fehler = e.Message();
      return false;
    }
    daten.emplace(key++, std::move(ds));
  }
  return true;
}
}  // namespace

template <class T>
void TDatenManager<T>::LoadFromStream(TMemoryStream* stream) {
  LOG_FKT("TDatenManager::LoadFromStream");
  // Daten is cleared first and assigned only after every line succeeds, so a refused line leaves
  // the manager empty rather than half-filled.
  Daten.clear();
  std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
  stream->SetPosition(0);
  // The string shrinks to the count actually read.
  bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), stream->Size())));
  const std::string text = Win1252ToUtf8(bytes);

  // One line per record; a line break inside a quoted item stays in its
  // item, as the writer quotes every text holding one. Text without such
  // items splits at every CR and LF, as record text always has been read.
  const std::vector<std::string> zeilen = SplitDatensatzZeilen(text);
  std::string fehler;
  TMap daten;
  if (!Einlesen(zeilen, daten, fehler)) throw E_DatenManager(fehler);
  Daten = std::move(daten);
}

template <class T>
TDatenManager<T>* TDatenManager<T>::FilterStandard(std::int32_t) {
  LOG_FKT("TDatenManager::FilterStandard");
  // The message appears and null is returned for every value, so a Filter call with "0" or "" must
  // expect null.
  MessageBoxA(nullptr,
              "Bitte Funktion TDatenManager<T>::FilterFeldName benutzen, bnis diese hier repariert ist.\nDanke!",
              "TDatenManager<T>::FilterStandard", 0);
  return nullptr;
}

template <class T>
TDatenManager<T>* TDatenManager<T>::FilterFeldName(const std::string& feld, std::int16_t wert) {
  LOG_FKT("TDatenManager::FilterFeldName");
  TMap treffer;
  for (auto& [key, ds] : Daten)
    if (ds.FeldGleich(feld, wert)) treffer.emplace(key, ds);
  // The unique_ptr holds the child until it is in Kinder, so a throw from push_back does not leak
  // it.
  auto kind = std::make_unique<TDatenManager>(treffer, this);
  Kinder.push_back(kind.get());
  return kind.release();
}

template <class T>
TDatenManager<T>* TDatenManager<T>::FilterFeldName(const std::string& feld, std::int32_t wert) {
  LOG_FKT("TDatenManager::FilterFeldName");
  TMap treffer;
  for (auto& [key, ds] : Daten)
    if (ds.FeldGleich(feld, wert)) treffer.emplace(key, ds);
  auto kind = std::make_unique<TDatenManager>(treffer, this);
  Kinder.push_back(kind.get());
  return kind.release();
}

template <class T>
bool TDatenManager<T>::FindFeld(const std::string& feld, std::int32_t wert, T& ds) {
  LOG_FKT("TDatenManager::Find");
  const std::string name = (feld.empty() || feld == "0") ? std::string("Handle") : feld;
  for (auto& entry : Daten) {
    if (entry.second.FeldGleich(name, wert)) {
      ds = entry.second;
      return true;
    }
  }
  return false;
}

template <class T>
T* TDatenManager<T>::GetFirst() {
  LOG_FKT("TDatenManager::GetFirst");
  if (FSortiert) {
    // The sorted walk restarts at position 0 and answers the first copy.
    FSortPos = 0;
    return SortDaten.empty() ? nullptr : &SortDaten.front().Daten;
  }
  FIterAktiv = !Daten.empty();
  if (!FIterAktiv) return nullptr;
  FIterKey = Daten.begin()->first;
  return &Daten.begin()->second;
}

template <class T>
T* TDatenManager<T>::GetNext() {
  LOG_FKT("TDatenManager::GetNext");
  if (FSortiert) {
    // Once the position reaches the end it stays there, so later calls keep answering null.
    if (FSortPos >= SortDaten.size()) return nullptr;
    if (++FSortPos >= SortDaten.size()) return nullptr;
    return &SortDaten[FSortPos].Daten;
  }
  if (!FIterAktiv) return nullptr;
  // By key rather than by iterator, so a walk survives changes of the map.
  const auto it = Daten.upper_bound(FIterKey);
  // Example: at key 2 with key 3 erased, upper_bound lands on key 4; at the end the walk stops
  // until GetFirst.
  if (it == Daten.end()) {
    FIterAktiv = false;
    return nullptr;
  }
  FIterKey = it->first;
  return &it->second;
}

template <class T>
void TDatenManager<T>::Sort(const std::string& feld) {
  LOG_FKT("TDatenManager::Sort");
  std::vector<TSortDaten<T>> view;
  view.reserve(Daten.size());
  // The view holds copies, so changes made through pointers from the sorted walk do not reach
  // Daten, which the save methods write.
  for (const auto& [key, ds] : Daten) view.push_back(TSortDaten<T>{key, ds});
  std::stable_sort(view.begin(), view.end(), typename TSortDaten<T>::sort_daten(feld));
  SortDaten = std::move(view);
  // The position starts at the end, so GetNext answers null until GetFirst restarts the sorted
  // walk; records changed later appear in the view only after another Sort.
  FSortPos = SortDaten.size();
  FSortiert = true;
}

template <class T>
std::string TDatenManager<T>::Zeilen(TStringList* davor, TStringList* danach) {
  LOG_FKT("TDatenManager::Zeilen");
  T kopf;
  // A default record supplies the header and maker lines, so they are written even when the
  // manager holds no records.
  std::string text = kopf.GetKopfzeile() + "\r\n" + kopf.GetKommentarzeile() + "\r\n";
  if (davor) text += davor->Text();
  for (auto& entry : Daten) text += entry.second.GetDatensatz() + "\r\n";
  if (danach) text += danach->Text();
  // The whole text is converted once, the lists' lines included.
  return Utf8ToWin1252(text);
}

template <class T>
void TDatenManager<T>::SaveToStream(TMemoryStream* stream, TStringList* davor, TStringList* danach) {
  LOG_FKT("TDatenManager::SaveToStream");
  if (!stream) throw E_DatenManager("");
  const std::string bytes = Zeilen(davor, danach);
  // Clearing first leaves no tail of longer earlier content; position 0 lets the caller read it at
  // once.
  stream->Clear();
  stream->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream->SetPosition(0);
}

template <class T>
void TDatenManager<T>::SaveToFile(const std::string& fileName, TStringList* davor, TStringList* danach) {
  LOG_FKT("TDatenManager::SaveToFile");
  const std::string bytes = Zeilen(davor, danach);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SaveToFile(fileName);
}

// The one instantiation; the header's extern declarations give it its
// exported visibility.
template struct TSortDaten<TDatenStruktur>;
template class TDatenManager<TDatenStruktur>;
