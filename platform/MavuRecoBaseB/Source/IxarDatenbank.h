#pragma once
// The database of a reconstruction: the records the rebuilders make, each
// with a fresh Handle (the first record gets 1), owned by the database.
#include <K47Export.h>

#include <DatenStruktur.h>

#include <cstdint>
#include <map>
#include <string>

class TMemoryStream;

class K47_EXPORT TIxarDatenbank {
 public:
  TIxarDatenbank();
  virtual ~TIxarDatenbank();
  // A new record of type `typ` below `parent` with that System value (0 or
  // 1); every other field as a new record has it. Never null here.
  TDatenStruktur* CreateDatensatz(int system, int typ, int parent);
  // Empties the stream and writes the records as device project data, the
  // form the program imports: the header line, the maker line, the Version
  // section with "Version=" + the version text, and the DB section with
  // every record in Handle order; each line ended by CR LF as Windows-1252;
  // position 0 afterwards. False for a null stream.
  bool Write(TMemoryStream* stream, const std::string& version);

  int Count() const { return static_cast<int>(FDaten.size()); }
  // The record of `handle`; null when there is none.
  TDatenStruktur* Find(std::int32_t handle);
  const std::map<std::int32_t, TDatenStruktur>& Daten() const { return FDaten; }

 private:
  std::map<std::int32_t, TDatenStruktur> FDaten;
  std::int32_t FNaechster = 1;
};
