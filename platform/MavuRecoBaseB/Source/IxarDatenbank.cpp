/*
 * Holds the records in a map keyed by Handle and owns them. CreateDatensatz hands out rising
 * handles, and Write turns the map into text lines in key order.
 */
#include "IxarDatenbank.h"

#include <Classes.h>
#include <LogFkt.h>

TIxarDatenbank::TIxarDatenbank() = default;
TIxarDatenbank::~TIxarDatenbank() = default;

TDatenStruktur* TIxarDatenbank::CreateDatensatz(int system, int typ, int parent) {
  LOG_FKT("TIxarDatenbank::CreateDatensatz");
  // Post-increment gives 1 to the first record, then 2, and so on; a handle is never handed out
  // twice.
  const std::int32_t handle = FNaechster++;
  // operator[] creates the entry, and the returned pointer stays valid because std::map does not
  // move its nodes when others are inserted.
  TDatenStruktur& ds = FDaten[handle];
  ds.Handle = handle;
  ds.Typ = static_cast<std::int16_t>(typ);
  ds.Parent = parent;
  ds.System = system;
  return &ds;
}

TDatenStruktur* TIxarDatenbank::Find(std::int32_t handle) {
  auto it = FDaten.find(handle);
  return it == FDaten.end() ? nullptr : &it->second;
}

bool TIxarDatenbank::Write(TMemoryStream* stream, const std::string& version) {
  LOG_FKT("TIxarDatenbank::Write");
  if (stream == nullptr) return false;
  TStringList zeilen;
  TDatenStruktur kopf;
  zeilen.Add(kopf.GetKopfzeile());
  zeilen.Add(kopf.GetKommentarzeile());
  zeilen.Add("<Version>");
  zeilen.Add("Version=" + version);
  zeilen.Add("</Version>");
  zeilen.Add("<DB>");
  // Map order is ascending Handle, which gives the Handle order of the output.
  for (auto& [handle, ds] : FDaten) zeilen.Add(ds.GetDatensatz());
  zeilen.Add("</DB>");
  stream->Clear();
  zeilen.SaveToStream(*stream);
  stream->SetPosition(0);
  return true;
}
