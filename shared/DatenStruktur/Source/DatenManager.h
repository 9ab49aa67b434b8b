#pragma once
// The record manager: one set of project records, read from record text,
// walked, looked up, filtered and sorted, and written back as record text
// with a header line and a maker line.
//
// Record text in streams and files is Windows-1252; the records hold UTF-8.
// Keys are assigned 1, 2, 3, ... in the order of the lines read; the key is
// not the Handle.
//
// The template is instantiated once, for TDatenStruktur, in this library, so
// that every library sharing managers uses the one definition.
#include <K47Export.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Classes.h"
#include "DatenStruktur.h"

// The manager's exception: a plain class with one message, thrown by value.
class K47_EXPORT E_DatenManager {
 public:
  explicit E_DatenManager(std::string message);
  const std::string& Message() const noexcept { return FMessage; }

 private:
  std::string FMessage;
};

// One element of the sorted view: a key and its own copy of the record.
template <class T>
struct TSortDaten {
  std::int32_t Key;
  T Daten;

  // Sort order by one field: "Handle", "Parent", "Typ", "System", "Next",
  // "Param1".."Param19" as signed integers (Typ as 16 bits); "Name",
  // "String1".."String4" by the unsigned bytes of their stored
  // (Windows-1252) form, a proper prefix first, case-sensitive. Any other
  // name throws E_DatenStruktur "Feld nicht vorhanden: " + name at the first
  // comparison.
  struct sort_daten {
    explicit sort_daten(std::string feld) : Feld(std::move(feld)) {}
    bool operator()(const TSortDaten& a, const TSortDaten& b) const;
    std::string Feld;
  };
};

template <class T>
class TDatenManager {
 public:
  using TMap = std::map<std::int32_t, T>;

  // Reads the record text of the stream from position 0. A null stream
  // throws E_DatenManager with an empty message; a line that the record
  // refuses throws E_DatenManager with the record's message.
  explicit TDatenManager(TMemoryStream* stream);
  // Reads `length` bytes of record text. A null buffer or a negative length
  // throws E_DatenManager with an empty message.
  TDatenManager(const char* buffer, int length);
  // Filtered child: copies of the entries of `daten` under their keys.
  // Registered with `parent` by FilterFeldName only.
  TDatenManager(const TMap& daten, TDatenManager* parent);
  // A child copy of all records of `quelle` under their keys, registered as
  // a child of `quelle`: like a filtered child it writes its records back
  // over its parent's when it is deleted.
  TDatenManager(TDatenManager& quelle);
  TDatenManager& operator=(const TDatenManager&) = delete;
  // Deletes the children (each writes itself back into this manager), then
  // writes this manager back into its parent and leaves the parent's list.
  ~TDatenManager();

  // "0" or "" shows the FilterStandard message and answers null; any other
  // name answers FilterFeldName: a 16-bit signed value takes the 16-bit
  // comparison, which knows only "Typ"; any other integer the 32-bit one.
  template <class V>
  TDatenManager* Filter(const std::string& feld, V wert) {
    static_assert(std::is_integral_v<V> && sizeof(V) <= 4, "Filter takes an integer of up to 32 bits");
    if (feld.empty() || feld == "0") return FilterStandard(static_cast<std::int32_t>(wert));
    if constexpr (std::is_same_v<V, std::int16_t>) return FilterFeldName(feld, wert);
    else return FilterFeldName(feld, static_cast<std::int32_t>(wert));
  }
  TDatenManager* FilterStandard(std::int32_t wert);
  // A new child holding copies of the records, in key order and under their
  // keys, whose field equals the value; appended to the list of children.
  // The caller deletes it. An unknown field name throws E_DatenStruktur.
  TDatenManager* FilterFeldName(const std::string& feld, std::int16_t wert);
  TDatenManager* FilterFeldName(const std::string& feld, std::int32_t wert);

  // Copies the first record in key order whose 32-bit field equals the
  // value ("0" or "": whose Handle equals it) into `ds` and answers true;
  // otherwise leaves `ds` alone and answers false.
  template <class V = std::int32_t>
  bool Find(const std::string& feld, std::type_identity_t<V> wert, T& ds) {
    static_assert(std::is_integral_v<V> && sizeof(V) <= 4, "Find takes an integer of up to 32 bits");
    return FindFeld(feld, static_cast<std::int32_t>(wert), ds);
  }
  bool FindFeld(const std::string& feld, std::int32_t wert, T& ds);

  // The walk: key order, or the sorted view once Sort has run. GetFirst
  // restarts it; GetNext answers null at the end. Pointers into the record
  // map stay valid until the manager changes; in sorted mode they point to
  // the view's copies.
  T* GetFirst();
  T* GetNext();
  // Builds the sorted view (stable, ascending by the field) and walks it
  // from now on. Fewer than two records need no comparison, so any name
  // succeeds then.
  void Sort(const std::string& feld);

  int GetCount() const { return static_cast<int>(Daten.size()); }
  int Count() const { return GetCount(); }

  // Empties the stream, writes header line, maker line, the lines before,
  // every record in key order and the lines after, each ended by CR LF, as
  // Windows-1252, and sets the position to 0. Either list may be null.
  void SaveToStream(TMemoryStream* stream, TStringList* davor, TStringList* danach);
  // The same text into the file, created or overwritten; the class
  // library's file error reaches the caller.
  void SaveToFile(const std::string& fileName, TStringList* davor, TStringList* danach);

 protected:
  void LoadFromStream(TMemoryStream* stream);
  std::string Zeilen(TStringList* davor, TStringList* danach);
  void Zurueckschreiben();

  TMap Daten;
  TMap Geloescht;
  std::int32_t FIterKey = 0;  // key of the current record of the walk
  bool FIterAktiv = false;    // false before GetFirst and after the end
  std::list<TDatenManager*> Kinder;
  std::vector<TSortDaten<T>> SortDaten;
  std::size_t FSortPos = 0;
  TDatenManager* FParent = nullptr;
  bool FSortiert = false;
};

extern template struct K47_EXPORT TSortDaten<TDatenStruktur>;
extern template class K47_EXPORT TDatenManager<TDatenStruktur>;
