// TDeviceInstanz, data side: the record indexes and the live objects, the
// BLOB text format with its sections, and loading the project data from
// ETS and storing them back.
#include <DataBasis.h>
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <IniNamen.h>
#include <IxarEtsDevice.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <Win1252.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <new>
#include <set>
#include <system_error>

#include "DaMoBasis.h"
#include "DevInst.h"
#include "E_InstVerw.h"
#include "FormMainBasis.h"
#include "MyRegistry.h"
#include "Spredit.h"

namespace fs = std::filesystem;

namespace K47 {

namespace {

const char* const QuellDatei = "Devinst_Db";

// Message-box icons of the messages shown here.
constexpr UINT MB_ICONEXCLAMATION_ = 0x30;
constexpr UINT MB_ICONINFORMATION_ = 0x40;

// Object types whose nodes carry no expanded state of their own: the
// group-address folder, its sibling folder and the group-address objects.
bool OhneKnotenStatus(int typ) {
  return typ == DatentypGrpAdrOrdner || typ == DatentypGrpAdrNebenOrdner || typ == DatentypGrpAdrHaupt ||
         typ == DatentypGrpAdrMitte || typ == DatentypGrpAdrUnter;
}

// The date of a file as " mmmm d, yyyy , hh:mm", with the month's name.
std::string DateiDatum(const fs::path& datei) {
  static const char* const Monate[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  std::error_code ec;
  auto zeit = fs::last_write_time(datei, ec);
  if (ec) return std::string();
  auto sys = std::chrono::file_clock::to_sys(zeit);
  std::time_t t = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof(text), " %s %d, %d , %02d:%02d", Monate[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min);
  return text;
}

// A tag at p counts only when it stands on a line of its own: at the start
// of the text or after a line break, and followed by a line break or the
// end of the text.
bool TagAllein(const char* d, std::int64_t n, std::int64_t p, std::size_t laenge) {
  const std::int64_t hinter = p + static_cast<std::int64_t>(laenge);
  const bool anfang = p == 0 || d[p - 1] == '\n' || d[p - 1] == '\r';
  const bool ende = hinter == n || d[hinter] == '\r' || d[hinter] == '\n';
  return anfang && ende;
}

bool TagBei(const char* d, std::int64_t n, std::int64_t p, const std::string& tag) {
  return p + static_cast<std::int64_t>(tag.size()) <= n && std::memcmp(d + p, tag.data(), tag.size()) == 0 &&
         TagAllein(d, n, p, tag.size());
}

// Whether a record typed as the device system also reads as one: the root
// of the device's records (no Parent, a Handle its children can name, its
// System 0 or, in a rebuilt device, its own Handle), a number of buttons a
// device can have, and every bounded setting of the device system object
// within its values. Another object's record retyped (the display's, say)
// has a Parent and settings out of these bounds; loaded, it would stand in
// for the device system with settings no device has.
bool LiestSichAlsGeraetesystem(const TDatenStruktur& r) {
  namespace S = K472Felder::SystemDatensatz;
  if (r.Handle < 1 || r.Parent != 0 || (r.System != 0 && r.System != r.Handle)) return false;
  if (!TastenAnzahlGueltig(r.*S::AnzahlTasten)) return false;
  const struct {
    std::int32_t TDatenStruktur::*Feld;
    std::int32_t Von, Bis;
  } felder[] = {
      {S::AlarmWert, 0, 255},          {S::Betaetigungsanzeige, 0, 2}, {S::DisplayBeleuchtung, 0, 4},
      {S::DisplayBasis, 0, 3},         {S::DisplayFaktor, 1, 255},     {S::ZugriffBedienebenen, 0, 2},
      {S::BetriebsLed, 0, 4},          {S::BetriebsLedBasis, 0, 3},    {S::BetriebsLedFaktor, 1, 255},
  };
  return std::all_of(std::begin(felder), std::end(felder),
                     [&r](const auto& f) { return r.*f.Feld >= f.Von && r.*f.Feld <= f.Bis; });
}

}  // namespace

// ============================================================ record indexes

void TDeviceInstanz::FillDataMaps(const TDatenStruktur* record) {
  LOG_FKT("TDeviceInstanz::FillDataMaps");
  if (!record) return;
  if (!MapHandle.emplace(record->Handle, *record).second) return;
  MapTyp.emplace(record->Typ, *record);
  MapParent.emplace(record->Parent, *record);
  auto& records = MapSystem[record->System];
  if (!records) records = std::make_unique<TDatenMultiMap>();
  records->emplace(record->Parent, *record);
}

TDataBasis* TDeviceInstanz::FindHandle(int handle) {
  LOG_FKT("TDeviceInstanz::FindHandle");
  auto it = MapPointer.find(handle);
  return it == MapPointer.end() ? nullptr : it->second;
}

bool TDeviceInstanz::GetDataPointer(int handle, TDataBasis*& objekt) {
  LOG_FKT("TDeviceInstanz::GetDataPointer");
  auto it = MapPointer.find(handle);
  if (it == MapPointer.end()) return false;
  objekt = it->second;
  return true;
}

TDatenStruktur* TDeviceInstanz::GetDatenSatz(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::GetDatenSatz");
  if (!objekt) return nullptr;
  return GetDatenSatz(objekt->System, objekt->GetParent(), objekt->Handle);
}

TDatenStruktur* TDeviceInstanz::GetDatenSatz(int system, int parent, int handle) {
  LOG_FKT("TDeviceInstanz::GetDatenSatz");
  auto& records = MapSystem[system];
  if (!records) records = std::make_unique<TDatenMultiMap>();
  auto [von, bis] = parent < 0 ? std::make_pair(records->begin(), records->end()) : records->equal_range(parent);
  for (auto it = von; it != bis; ++it)
    if (it->second.Handle == handle) return &it->second;
  TDatenStruktur neu;
  neu.System = system;
  neu.Parent = parent;
  neu.Handle = handle;
  return &records->emplace(parent, neu)->second;
}

void TDeviceInstanz::DeleteDatensatz(const TDatenStruktur* record) {
  LOG_FKT("TDeviceInstanz::DeleteDatensatz");
  if (!record) return;
  const int system = record->System, parent = record->Parent, handle = record->Handle;
  auto gefunden = MapSystem.find(system);
  if (gefunden == MapSystem.end() || !gefunden->second)
    throw E_InstVerw(4, "DeleteIterator: unknown systemhandle: " + std::to_string(system), ErrorKontext,
                     QuellDatei, __LINE__);
  TDatenMultiMap& records = *gefunden->second;
  if (records.empty()) return;
  auto [von, bis] = parent < 0 ? std::make_pair(records.begin(), records.end()) : records.equal_range(parent);
  for (auto it = von; it != bis; ++it)
    if (it->second.Handle == handle) {
      records.erase(it);
      return;
    }
}

bool TDeviceInstanz::DeleteKette(int system, int parent, int handle, std::vector<int> besucht) {
  // The chain is collected first and deleted from its end. A Next that
  // names a record already taken would make the walk go round for ever; the
  // walk stops there and the chain is reported as broken.
  std::vector<TDatenStruktur*> kette;
  bool heil = true;
  for (int h = handle;;) {
    TDatenStruktur* record = GetDatenSatz(system, parent, h);
    kette.push_back(record);
    besucht.push_back(h);
    const int next = record->Next;
    if (next == 0) break;
    if (std::find(besucht.begin(), besucht.end(), next) != besucht.end()) {
      heil = false;
      LogFktStart("TDeviceInstanz::DeleteNextDatenSatz", 9, __FILE__, __LINE__,
                  "cyclic Next chain: record " + std::to_string(h) + " names " + std::to_string(next) +
                      " again (System " + std::to_string(system) + ")");
      break;
    }
    h = next;
  }
  for (auto it = kette.rbegin(); it != kette.rend(); ++it) DeleteDatensatz(*it);
  return heil;
}

bool TDeviceInstanz::DeleteNextDatenSatz(int system, int parent, int handle) {
  LOG_FKT("TDeviceInstanz::DeleteNextDatenSatz");
  return DeleteKette(system, parent, handle, {});
}

bool TDeviceInstanz::DeleteDatenSatzAndNext(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::DeleteDatenSatzAndNext");
  if (!objekt) return true;
  return DeleteDatenSatzAndNext(objekt->System, objekt->GetParent(), objekt->Handle);
}

bool TDeviceInstanz::DeleteDatenSatzAndNext(int system, int parent, int handle) {
  LOG_FKT("TDeviceInstanz::DeleteDatenSatzAndNext");
  TDatenStruktur* record = GetDatenSatz(system, parent, handle);
  bool heil = true;
  if (record->Next == record->Handle) {
    heil = false;
    LogFktStart("TDeviceInstanz::DeleteDatenSatzAndNext", 9, __FILE__, __LINE__,
                "record " + std::to_string(handle) + " names itself as Next");
  } else if (record->Next != 0) {
    heil = DeleteKette(system, record->Handle, record->Next, {record->Handle});
  }
  DeleteDatensatz(record);
  return heil;
}

void TDeviceInstanz::DeleteAll() {
  LOG_FKT("TDeviceInstanz::DeleteAll");
  for (auto& [system, records] : MapSystem)
    if (records) records->clear();
  MapSystem.clear();
}

std::pair<TDeviceInstanz::TDatenIterator, TDeviceInstanz::TDatenIterator> TDeviceInstanz::GetChildIteratorPair(
    TDataBasis* parent) {
  LOG_FKT("TDeviceInstanz::GetChildIteratorPair");
  if (!parent)
    throw E_InstVerw(5, "GetGeschwisterIteratorPair: No Data Pointer", ErrorKontext, QuellDatei, __LINE__);
  auto gefunden = MapSystem.find(parent->System);
  if (gefunden == MapSystem.end() || !gefunden->second)
    throw E_InstVerw(4, "GetGeschwisterIteratorPair: unknown systemhandle: " + std::to_string(parent->System),
                     ErrorKontext, QuellDatei, __LINE__);
  return gefunden->second->equal_range(parent->Handle);
}

void TDeviceInstanz::SetPointer2List(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::SetPointer2List");
  if (!objekt) throw E_InstVerw(6, "Pointer2List: invalid Pointer: ", ErrorKontext, QuellDatei, __LINE__);
  MapPointer.emplace(objekt->Handle, objekt);
}

bool TDeviceInstanz::DeletePointerFromList(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::DeletePointerFromList");
  if (!objekt) return false;
  auto it = MapPointer.find(objekt->Handle);
  // Only the object registered under the Handle leaves the index; another
  // object of the same Handle was never entered and is not owned here.
  if (it == MapPointer.end() || it->second != objekt) return false;
  MapPointer.erase(it);
  if (Device == objekt) Device = nullptr;
  // Within a change the object is held until the change is kept or given back.
  if (Aenderung)
    Aenderung->Gehalten.push_back(objekt);
  else
    delete objekt;
  return true;
}

bool TDeviceInstanz::GetAllPointerFromDatentyp(std::int16_t datentyp, std::list<TDataBasis*>& liste,
                                               TDataBasis* parent) {
  LOG_FKT("TDeviceInstanz::GetAllPointerFromDatentyp");
  auto [von, bis] = GetChildIteratorPair(parent);
  for (auto it = von; it != bis; ++it) {
    TDataBasis* objekt = FindHandle(it->second.Handle);
    if (objekt && objekt->GetTyp() == datentyp) liste.push_back(objekt);
  }
  return true;
}

TDataBasis* TDeviceInstanz::GetPointerFromDatenTyp(TDataBasis* parent, std::int16_t datentyp) {
  LOG_FKT("TDeviceInstanz::GetPointerFromDatenTyp");
  if (!parent) return nullptr;
  auto gefunden = MapSystem.find(parent->System);
  if (gefunden == MapSystem.end() || !gefunden->second) return nullptr;
  const TDatenMultiMap& records = *gefunden->second;
  // Depth first, children in record order; a Handle is searched once, so a
  // record that names an ancestor as its Parent ends the descent.
  std::set<int> besucht{parent->Handle};
  auto suche = [&](auto& selbst, int handle) -> TDataBasis* {
    auto [von, bis] = records.equal_range(handle);
    for (auto it = von; it != bis; ++it) {
      const int kind = it->second.Handle;
      if (!besucht.insert(kind).second) continue;
      TDataBasis* objekt = FindHandle(kind);
      if (objekt && objekt->GetTyp() == datentyp) return objekt;
      if (TDataBasis* treffer = selbst(selbst, kind)) return treffer;
    }
    return nullptr;
  };
  return suche(suche, parent->Handle);
}

// ============================================================ the BLOB

std::string TDeviceInstanz::GetBlobInfoString() {
  LOG_FKT("TDeviceInstanz::GetBlobInfoString");
  return TagBlobInfoBegin + "\r\n" + "fBlobDatenExtern=0\r\n" + "BlobFile=" + GetBlobFileName(true) + "\r\n" +
         TagBlobInfoEnde + "\r\n";
}

bool TDeviceInstanz::FindSection(TMemoryStream* stream, const std::string& name, std::int64_t& start,
                                 std::int64_t& ende) {
  const std::string auf = "<" + name + ">";
  const std::string zu = "</" + name + ">";
  const char* d = static_cast<const char*>(stream->Memory());
  const std::int64_t n = stream->Size();
  bool offen = false;
  for (std::int64_t p = 0; p < n;) {
    if (!offen) {
      if (TagBei(d, n, p, auf)) {
        // A CR after the tag, and an LF after that CR, are no content; a
        // lone LF is.
        std::int64_t q = p + static_cast<std::int64_t>(auf.size());
        if (q < n && d[q] == '\r') {
          ++q;
          if (q < n && d[q] == '\n') ++q;
        }
        start = q;
        offen = true;
        p = q;
        continue;
      }
    } else if (TagBei(d, n, p, zu)) {
      // The line break before the closing tag is no content: an LF, and a
      // CR before that LF; a lone CR stays.
      std::int64_t e = p;
      if (e > 0 && d[e - 1] == '\n') {
        --e;
        if (e > 0 && d[e - 1] == '\r') --e;
      }
      ende = e;
      return true;
    }
    ++p;
  }
  return false;
}

bool TDeviceInstanz::ParseData(TMemoryStream* quelle, TMemoryStream* ziel, const std::string& name) {
  LOG_FKT("TDeviceInstanz::ParseData");
  if (!quelle || !ziel) return false;
  std::int64_t start = 0, ende = 0;
  if (!FindSection(quelle, name, start, ende)) return false;
  quelle->SetPosition(start);
  if (ende - start > 0) {
    ziel->Write(static_cast<const char*>(quelle->Memory()) + start, ende - start);
    quelle->SetPosition(ende);
  }
  return true;
}

bool TDeviceInstanz::ImportAbschnittDB(TMemoryStream* quelle, TMemoryStream* ziel, const std::string& caption) {
  LOG_FKT("TDeviceInstanz::ImportAbschnittDB");
  if (!ziel) return false;
  bool mitGeraet = false;
  if (ParseData(quelle, ziel, SectionDB) && ziel->Size() > 0) {
    // Lines that do not read as records are the later reading's to report;
    // here only a section without them must also hold the device, and
    // every record typed as the device system must read as one.
    try {
      TDatenManager<TDatenStruktur> daten(static_cast<const char*>(ziel->Memory()), static_cast<int>(ziel->Size()));
      bool fremd = false;
      for (TDatenStruktur* r = daten.GetFirst(); r && !fremd; r = daten.GetNext()) {
        if (r->Typ != ncK472System) continue;
        if (LiestSichAlsGeraetesystem(*r))
          mitGeraet = true;
        else
          fremd = true;
      }
      if (fremd) mitGeraet = false;
    } catch (const E_DatenManager&) {
      mitGeraet = true;
    } catch (const E_DatenStruktur&) {
      mitGeraet = true;
    }
  }
  if (!mitGeraet)
    MessageBoxA(nullptr, "Die Daten enthalten keinen vollständigen Abschnitt " + SectionDB + ".", caption, MB_ICONSTOP);
  return mitGeraet;
}

bool TDeviceInstanz::ReplaceData(TMemoryStream* stream, TMemoryStream* neu, const std::string& name) {
  LOG_FKT("TDeviceInstanz::ReplaceData");
  if (!stream || !neu || name.empty()) return false;
  std::int64_t start = 0, ende = 0;
  if (!FindSection(stream, name, start, ende) || ende - start <= 0) return false;
  const char* d = static_cast<const char*>(stream->Memory());
  const std::int64_t n = stream->Size();
  // The bytes before the content, the whole new content, then the stream
  // from one past the content's end: the CR of the line break before the
  // closing tag is dropped, and the closing tag follows a lone LF. Where no
  // CR ends the content, nothing is dropped, so the closing tag stays
  // whole. Both tags must keep a line of their own.
  auto zeilenEnde = [](char c) { return c == '\r' || c == '\n'; };
  const char* n0 = static_cast<const char*>(neu->Memory());
  const std::size_t nLaenge = static_cast<std::size_t>(neu->Size());
  std::string text(d, static_cast<std::size_t>(start));
  if (!zeilenEnde(text.back()) && (nLaenge == 0 || !zeilenEnde(n0[0]))) text += "\r\n";
  text.append(n0, nLaenge);
  const std::int64_t rest = ende < n && d[ende] == '\r' ? ende + 1 : ende;
  if (!zeilenEnde(text.back()) && rest < n && !zeilenEnde(d[rest])) text += "\r\n";
  text.append(d + rest, static_cast<std::size_t>(n - rest));
  stream->Clear();
  stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
  stream->SetPosition(0);
  return true;
}

bool TDeviceInstanz::AddGlobalParamTagToBlob(TMemoryStream* stream) {
  LOG_FKT("TDeviceInstanz::AddGlobalParamTagToBlob");
  if (!stream) return false;
  TMemoryStream inhalt;
  if (!ParseData(stream, &inhalt, SectionGlobalParam)) {
    const std::string text = "\r\n" + TagGlobalParamBegin + "\r\n" + TagGlobalParamEnde + "\r\n";
    stream->Seek(0, soFromEnd);
    stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
  }
  return true;
}

void TDeviceInstanz::LoadExpandedTreeNodeData(TMemoryStream* stream) {
  LOG_FKT("TDeviceInstanz::LoadExpandedTreeNodeData");
  if (!Owner || !stream) return;
  for (TFormVerwBasis* form : Owner->FormVerwList) {
    if (!form) continue;
    const std::string name = SectionExpandedTreeNodes + " " + std::to_string(form->GetFormIndex());
    TMemoryStream inhalt;
    ParseData(stream, &inhalt, name);
    inhalt.SetPosition(0);
    TStringList zeilen;
    zeilen.LoadFromStream(inhalt);
    if (zeilen.Count() > 0) form->SetListExpandedTreeNodes(zeilen);
  }
}

bool TDeviceInstanz::GetStatusFormAllFormVerw() {
  LOG_FKT("TDeviceInstanz::GetStatusFormAllFormVerw");
  if (!Owner) return true;
  for (TFormVerwBasis* form : Owner->FormVerwList) {
    if (!form) continue;
    std::list<int> handles;
    bool mitAuswahl = false;
    int auswahl = 0;
    for (const TFormVerwKnoten& knoten : form->GetTreeNodes()) {
      if (!knoten.Expanded || !knoten.Data) continue;
      if (OhneKnotenStatus(knoten.Data->GetTyp())) continue;
      if (knoten.Selected) {
        mitAuswahl = true;
        auswahl = knoten.Data->Handle;
      } else {
        handles.push_back(knoten.Data->Handle);
      }
    }
    handles.sort();
    handles.unique();
    if (mitAuswahl) handles.push_front(auswahl);
    form->SetListExpandedTreeNodes(handles);
  }
  return true;
}

// ============================================================ load and store

std::string DatenZuGrossText(unsigned long groesse) {
  return "Die Daten des Gerätes in der ETS sind zu groß: " + std::to_string(groesse) +
         " Bytes, die Verbindung zur ETS überträgt höchstens " + std::to_string(TEts2Cdi::BlobGrenze()) + " Bytes.";
}

bool TDeviceInstanz::GetDataFromServer(HWND mainWnd, bool initFormVerw, bool flag) {
  LOG_FKT("TDeviceInstanz::GetDataFromServer");
  TEts2Cdi* cdi = Owner ? Owner->Cdi : nullptr;
  unsigned char* daten = nullptr;
  unsigned long laenge = 0;
  bool kopieren = true;

  // A damaged button count is refused before anything is loaded or made.
  if (cdi && !TastenAnzahlPruefen()) return false;
  if (!cdi || !cdi->BlobRead(daten, laenge, DeviceId)) {
    BlobUnlesbar = true;
    // ETS holds the data but cannot hand them over: neither a new data
    // area nor the auto-save file stands in for them.
    if (cdi && cdi->BlobZuGross()) {
      MessageBoxA(nullptr, DatenZuGrossText(cdi->BlobZuGross()) + "\nDas Gerät kann nicht geladen werden.",
                  Spredit::Text(9048), MB_ICONEXCLAMATION_);
      return false;
    }
    MessageBoxA(nullptr, Spredit::Text(9095), Spredit::Text(9040), MB_ICONINFORMATION_);
    std::error_code ec;
    if (!fs::exists(AutoSaveFile, ec)) {
      MessageBoxA(nullptr, Spredit::Text(9137) + ":\n" + AutoSaveFile, Spredit::Text(9090), MB_ICONEXCLAMATION_);
      if (DM) DM->StartTimerAutoSave(true);
      return false;
    }
    MessageBoxA(nullptr, Spredit::Text(9172) + ":" + DateiDatum(AutoSaveFile), Spredit::Text(9043),
                MB_ICONINFORMATION_);
    DatenStream->Clear();
    DatenStream->LoadFromFile(AutoSaveFile);
    kopieren = false;
  } else if (laenge == 0 && !OhneDatenNeuErstellen(mainWnd, flag, daten, laenge)) {
    return false;
  }

  auto laden = [&] {
    if (kopieren) {
      DatenStream->Clear();
      DatenStream->SetSize(static_cast<std::int64_t>(laenge));
      DatenStream->SetPosition(0);
      DatenStream->Write(daten, static_cast<std::int64_t>(laenge));
    }
    DebugKopie("WriteReadBlob", "ReadBlob");
    return InitData();
  };
  if (!laden()) return false;
  // Stored data without a communication object while ETS holds objects of
  // the device (a making broken off by an older program left the device
  // system's record only) are no data of the device.
  if (kopieren && !std::any_of(MapPointer.begin(), MapPointer.end(),
                               [](const auto& e) { return dynamic_cast<TEtsObjekt*>(e.second) != nullptr; })) {
    // A read that ETS refused tells nothing: the making below says so.
    int objekte = 0, links = 0, eigeneFlags = 0;
    const bool gelesen = EtsKonfiguration(objekte, links, eigeneFlags);
    if ((!gelesen || objekte > 0) && (!OhneDatenNeuErstellen(mainWnd, flag, daten, laenge) || !laden()))
      return false;
  }
  GetGrpAdrFromServer();
  // The stored data are what the user last saved, ETS holds the links:
  // records whose objects ETS made anew take their ids and links, and what
  // still disagrees is said once.
  if (kopieren) {
    EtsIdsAbgleichen();
    AbgleichMelden();
  }
  if (!DatenAbgleich(true, false)) {
    MessageBoxA(nullptr, Spredit::Text(9096), Spredit::Text(9048), MB_ICONEXCLAMATION_);
    return false;
  }

  if (initFormVerw && Owner) {
    for (TFormVerwBasis* form : Owner->FormVerwList) {
      if (!form) continue;
      form->DeleteGrpAdr();
      form->InitData(&MapPointer, mainWnd);
      form->SetDeviceInstanz(this);
      form->InitGrpAdr(mainWnd, GrpAdrOrdner, &GrpAdrMainMap, &GrpAdrMap);
    }
  }

  if (Device) {
    auto* device = dynamic_cast<TIxarEtsDevice*>(Device);
    if (device) device->SetPhysAdr(GetPhysAdr(DeviceId));
    Device->Write(*GetDatenSatz(Device));
    if (device && Owner) Owner->UpdateObjektAnzahl(device->GetObjektCount(), device->Unbenannt55());
  }
  return true;
}

namespace {
// A count with its noun: "1 Objekt", "2 Objekte".
std::string AnzahlText(int n, const char* einzahl, const char* mehrzahl) {
  return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}
}  // namespace

bool TDeviceInstanz::OhneDatenNeuErstellen(HWND mainWnd, bool flag, unsigned char*& daten, unsigned long& laenge) {
  LOG_FKT("TDeviceInstanz::OhneDatenNeuErstellen");
  TEts2Cdi* cdi = Owner ? Owner->Cdi : nullptr;
  if (!cdi) return false;
  // What a user made in ETS for the device (its objects' links, flags other
  // than the application's, parameter values no new device has) goes only
  // with the user's Yes; a device new to the program, or one whose making
  // was broken off, holds none and is made at once. Where ETS cannot read
  // the device's objects, nothing is known of them: nothing is made.
  int objekte = 0, links = 0, eigeneFlags = 0;
  if (!EtsKonfiguration(objekte, links, eigeneFlags)) {
    MessageBoxA(nullptr,
                "Die gespeicherten Daten des Gerätes fehlen in der ETS. " + EtsObjekteUnlesbarText() +
                    " Ob die ETS seine Konfiguration enthält, ist nicht bekannt: das Gerät wird nicht neu erstellt "
                    "und nicht geöffnet.\n\nBitte überprüfen Sie die ETS-Datenbank.",
                Spredit::Text(9048), MB_ICONERROR);
    return false;
  }
  if (links > 0 || eigeneFlags > 0 || !ParameterEinesNeuenGeraets(mainWnd)) {
    const std::string text =
        "Die gespeicherten Daten des Gerätes fehlen in der ETS, die ETS enthält aber seine Konfiguration: " +
        AnzahlText(objekte, "Objekt", "Objekte") + " mit " + AnzahlText(links, "Verbindung", "Verbindungen") +
        ".\n\nSoll das Gerät mit den Standardeinstellungen neu erstellt werden? Die Objekte und "
        "Verbindungen des Gerätes in der ETS gehen dabei verloren.\nBei Nein bleibt die ETS unverändert, und das "
        "Gerät wird nicht geöffnet.";
    if (MessageBoxA(nullptr, text, Spredit::Text(9040), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  // A device new to the program: build it, store it and read it back. A
  // device that could not be made (it has said why) is not stored: ETS
  // keeps it as it was, and the next open makes it again.
  if (!CreateNewDevice(mainWnd)) return false;
  WriteBlob(flag);
  if (!cdi->BlobRead(daten, laenge, DeviceId)) {
    MessageBoxA(nullptr, "Can't read data (BLOB): 2", "Error: TDeviceInstanz::GetDataFromServer", 0);
    return false;
  }
  return laenge > 0;
}

bool TDeviceInstanz::ParameterEinesNeuenGeraets(HWND) { return true; }

bool TDeviceInstanz::BlobSchreiben(const std::string& info) {
  if (Device) Device->Write(*GetDatenSatz(Device));
  CopyStrukturDatenToDB(nullptr, DatenStream);

  std::string blob = Utf8ToWin1252(info);
  blob.append(static_cast<const char*>(DatenStream->Memory()), static_cast<std::size_t>(DatenStream->Size()));
  TEts2Cdi* cdi = Owner ? Owner->Cdi : nullptr;
  const bool gespeichert =
      cdi && cdi->BlobWrite(reinterpret_cast<const unsigned char*>(blob.data()),
                            static_cast<unsigned long>(blob.size()), DeviceId);
  if (!gespeichert) MessageBoxA(nullptr, Spredit::Text(9129), Spredit::Text(9048), MB_ICONEXCLAMATION_);
  DebugKopie("WriteSaveBlob", "SaveBlob");
  return gespeichert;
}

bool TDeviceInstanz::WriteBlob(bool) {
  LOG_FKT("TDeviceInstanz::WriteBlob");
  return BlobSchreiben(GetBlobInfoString());
}

bool TDeviceInstanz::WriteBlob() {
  LOG_FKT("TDeviceInstanz::WriteBlob");
  return BlobSchreiben(std::string());
}

void TDeviceInstanz::DebugKopie(const std::string& schalterKey, const std::string& dateiKey) {
  if (!DM || DM->IniFileName.empty() || !DatenStream) return;
  TMyRegistry reg;
  bool schalter = false;
  reg.ReadIniBool(DM->IniFileName, IniPrefix + IniDebug, schalterKey, false, schalter);
  if (!schalter) return;
  std::string datei;
  reg.ReadIniString(DM->IniFileName, IniPrefix + IniDebug, dateiKey, "ReadBlob.txt", datei);
  std::error_code ec;
  if (datei.empty() || !fs::exists(datei, ec)) return;
  try {
    DatenStream->SaveToFile(datei);
  } catch (const Exception& e) {
    // A debug copy never stops loading or storing.
    LogFktStart("TDeviceInstanz::DebugKopie", 9, __FILE__, __LINE__, e.Message());
  }
}

bool TDeviceInstanz::InitData() {
  LOG_FKT("TDeviceInstanz::InitData");
  try {
    std::list<int> handles;
    if (!CopyDBDatenToStruktur(handles)) return false;
    delete EibHandle;
    EibHandle = nullptr;
    EibHandle = new TEibHandle(handles);
    EibHandle->BuildNewTable();
    InitDataMainStruktur();
  } catch (const std::bad_alloc&) {
    throw E_InstVerw(2, "InitData: ram allocation", ErrorKontext, QuellDatei, 512);
  }
  return true;
}

bool TDeviceInstanz::ClearDatenStream() {
  LOG_FKT("TDeviceInstanz::ClearDatenStream");
  DatenStream->Clear();
  return true;
}

void TDeviceInstanz::GetGrpAdrFromServer() {
  LOG_FKT("TDeviceInstanz::GetGrpAdrFromServer");
  HWND mainWnd = DM ? DM->MainWindowHandle : nullptr;
  if (!EtsGruppenAdressen) EtsGruppenAdressen = new TEtsGruppenAdressen(Owner ? Owner->Cdi : nullptr, DeviceId);
  EtsGruppenAdressen->SetThreeLevels(!DM || DM->GetGrpAdrLevel() == 3);
  EtsGruppenAdressen->LoadAllMainGroups();
  LogFktStart("TDeviceInstanz::GetGrpAdrFromServer", 0, __FILE__, __LINE__, "!!GA geladen!!");

  for (auto& [id, gruppe] : GrpAdrMainMap) delete gruppe;
  GrpAdrMainMap.clear();
  for (auto& [id, gruppe] : GrpAdrMap) delete gruppe;
  GrpAdrMap.clear();
  // The middle and sub groups went with the reload; LoadGrpAdr loads them anew.
  GrpAdrGeladen = false;

  for (TEtsMainGroup* main = EtsGruppenAdressen->GetMainGroupFirst(); main;
       main = EtsGruppenAdressen->GetMainGroupNext()) {
    TIxarEtsGruppe gruppe;
    gruppe.EtsId = main->GetId();
    gruppe.Nummer = static_cast<std::uint16_t>(main->GetNumber());
    gruppe.Adresse = static_cast<std::uint16_t>(main->GetNumber() * 2048);
    gruppe.Name = main->GetName();
    gruppe.EtsGruppe = main;
    auto* objekt = new TIxarGrpAdrMain(mainWnd, 0, 0, std::string(), 1, gruppe);
    objekt->SetPosId(main->GetNumber());
    auto [it, neu] = GrpAdrMainMap.emplace(main->GetId(), objekt);
    if (!neu) delete objekt;
  }

  if (!GrpAdrOrdner) {
    GrpAdrOrdner = new TGrpAdrOrdner(mainWnd, 0, 0, Spredit::Text(9147), 1);
    GrpAdrOrdner->SetPosId(100);
  }
  LogFktStart("TDeviceInstanz::GetGrpAdrFromServer", 0, __FILE__, __LINE__, "!!interne Objekte erstellt!!");
}

void TDeviceInstanz::ClearDataMaps() {
  LOG_FKT("TDeviceInstanz::ClearDataMaps");
  // An open change ends with the data it changed: its held objects go, and
  // the scopes still open end without effect.
  if (std::unique_ptr<TAenderungsStand> stand = std::move(Aenderung))
    for (TDataBasis* objekt : stand->Gehalten) delete objekt;
  MapHandle.clear();
  MapTyp.clear();
  MapParent.clear();
  MapSystem.clear();
  IterTyp = IterTypEnd = MapTyp.end();
  std::map<int, TDataBasis*> objekte;
  objekte.swap(MapPointer);
  // The device object is one of the live objects; it goes with them.
  Device = nullptr;
  for (auto& [handle, objekt] : objekte) delete objekt;
}

bool TDeviceInstanz::WriteAll() {
  LOG_FKT("TDeviceInstanz::WriteAll");
  bool geschrieben = false;
  for (auto& [handle, objekt] : MapPointer) {
    if (!objekt) continue;
    objekt->Write(*GetDatenSatz(objekt));
    geschrieben = true;
  }
  return geschrieben;
}

bool TDeviceInstanz::CleanUpBlob(bool flag) {
  LOG_FKT("TDeviceInstanz::CleanUpBlob");
  return flag ? CleanUpBlobDataDB() : false;
}

bool TDeviceInstanz::CleanUpBlobDataDB() {
  LOG_FKT("TDeviceInstanz::CleanUpBlobDataDB");
  DeleteAll();
  return WriteAll();
}

}  // namespace K47
