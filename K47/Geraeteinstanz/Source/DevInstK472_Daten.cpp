// TDeviceInstanzK472, stored data: the version text and its check, the
// device's sections of the BLOB (Version, DB, CompData, ExpandedTreeNodes,
// GlobalParam), reading them back into the record indexes and rebuilding
// the objects from the records.
//
// Data read from the BLOB is outside input: an unreadable record line, a
// section without its closing tag or a broken chain of secondary records is
// reported and refused (or cut), and the program goes on running, so that
// the edits of other open devices are never lost.
#include <DataBasis.h>
#include <EtsObjekt.h>
#include <K472Datentypen.h>
#include <K472Display.h>
#include <K472System.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "DaMoBasis.h"
#include "DevInstK472.h"
#include "DevInstK472_Import.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"

namespace K47 {

// The platform gives secondary records and communication objects their types
// itself; the device's names for them must be the same numbers.
static_assert(ncK472Nebendatensatz == DatentypNebenDatensatz && ncK472ObjektEts == DatentypEtsObjekt);

namespace {

const char* const KopfVersion = "Versions-Überprüfung";

// Fills a record manager from record text: the manager reads its records
// only from a stream, and only its own code may empty it; the member
// pointer taken through a derived class is the standard way to reach it.
struct TManagerZugang : TDatenManager<TDatenStruktur> {
  static void Laden(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream) {
    (daten->*(&TManagerZugang::LoadFromStream))(stream);
  }
};

// The value of the first line "key=value" whose key equals `key`, ignoring case.
std::string Wert(const TStringList& zeilen, const std::string& key) {
  auto klein = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  const std::string gesucht = klein(key);
  for (int i = 0; i < zeilen.Count(); ++i) {
    const std::string& z = zeilen[i];
    auto p = z.find('=');
    if (p != std::string::npos && klein(z.substr(0, p)) == gesucht) return z.substr(p + 1);
  }
  return std::string();
}

bool Enthaelt(TMemoryStream* stream, const std::string& text) {
  if (!stream || stream->Size() == 0) return false;
  const std::string daten(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
  return daten.find(text) != std::string::npos;
}

}  // namespace

std::string TDeviceInstanzK472::JetztText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof(text), "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// ============================================================ version

int TDeviceInstanzK472::GeraeteTyp(int typNummer) {
  // ETS holds the application number in the type-number parameter: 0x1812
  // for type 18, 0x1813 for 19, 0x1816 for 22; its low byte is the type.
  // A plain type number (below 256) is taken as it is.
  return typNummer >= 0x100 ? (typNummer & 0xFF) : typNummer;
}

std::string TDeviceInstanzK472::GetVersionTyp() {
  tagRecDeviceEtsInfo info;
  GetDeviceEtsInfo(info);
  return "Ixar/K472_" + std::to_string(GeraeteTyp(info.TypNummer));
}

std::string TDeviceInstanzK472::GetVersion() {
  LOG_FKT("TDeviceInstanzK472::GetVersion");
  const std::string typ = GetVersionTyp();
  char text[256];
  std::snprintf(text, sizeof(text), VersionFormat, VersionMajor, VersionMinor, typ.c_str());
  return text;
}

bool TDeviceInstanzK472::VersionConvertDBData(TDatenManager<TDatenStruktur>* daten, int major, int minor) {
  LOG_FKT("TDeviceInstanzK472::VersionConvertDBData");
  // Data of version 1.00 read as they are.
  return daten != nullptr && major == 1 && minor == 0;
}

bool TDeviceInstanzK472::VersionCheck(TDatenManager<TDatenStruktur>* daten, const std::string& version,
                                      bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::VersionCheck");
  std::string erwartet;
  std::string erwartetTyp;
  try {
    erwartetTyp = GetVersionTyp();
    char text[256];
    std::snprintf(text, sizeof(text), VersionFormat, VersionMajor, VersionMinor, erwartetTyp.c_str());
    erwartet = text;
  } catch (const std::exception& e) {
    // The device's type number could not be read: no version can match.
    if (anzeigen) MessageBoxA(nullptr, e.what(), KopfVersion, MB_ICONWARNING);
    return false;
  }
  auto fehler = [&](const std::string& text) {
    if (anzeigen) MessageBoxA(nullptr, text, KopfVersion, MB_ICONWARNING);
    return false;
  };

  if (version.empty() || version == "0")
    return fehler("Versionsinformation nicht gefunden.\nErwartete Version:\n" + erwartet);

  int major = 0, minor = 0;
  char typ[256] = {};
  if (std::sscanf(version.c_str(), "SX Version:%d.%2d Typ:%255s", &major, &minor, typ) < 3)
    return fehler("Unbekannte Version\n" + version + "\nErwartete Version:\n" + erwartet);

  if (major != VersionMajor && !VersionConvertDBData(daten, major, minor))
    return fehler("Falsche Hauptversionsnummer: " + std::to_string(major) + "." + std::to_string(minor) +
                  "\nErwartete Version:" + erwartet);

  if (minor == VersionMinor || VersionConvertDBData(daten, major, minor)) {
    if (erwartetTyp == typ) return true;
    return fehler("Unbekannter Versionstyp.\nErwartete Version:\n" + erwartet);
  }
  return fehler("Falsche Nebenversionsnummer: " + std::to_string(major) + "." + std::to_string(minor) +
                "\nErwartete Version:\n" + erwartet);
}

// ============================================================ writing

void TDeviceInstanzK472::CopyStrukturDatenToDB(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream) {
  LOG_FKT("TDeviceInstanzK472::CopyStrukturDatenToDB");
  auto* system = GetPointerFromSystem();
  if (!GetDevice()) return;

  TStringList davor, danach;
  davor.Add(TagVersionBegin);
  davor.Add("Create=" + JetztText());
  davor.Add("Version=" + GetVersion());
  davor.Add("SW-Created-Version=" + SwCreatedVersion);
  davor.Add("SW-Created-Date=" + SwCreatedDate);
  davor.Add("SW-Name=" + (DM ? DM->ExeName : std::string()));
  davor.Add("SW-Version=" + (DM ? DM->GetSwVersion() : std::string()));
  davor.Add("DeviceId=" + std::to_string(system ? system->GetDeviceId() : 0));
  davor.Add("DeviceName=" + GetDevice()->GetName(false));
  davor.Add(TagVersionEnde);
  davor.Add(TagDBBegin);
  danach.Add(TagDBEnde);

  // Every record of the record map, System by System and by Handle within
  // a System, so that the stored order does not depend on the order in
  // which the records were made; each appended with the next key (from 1).
  TDatenStruktur kopf;
  std::string text = kopf.GetKopfzeile() + "\r\n" + kopf.GetKommentarzeile() + "\r\n";
  for (auto& [sys, records] : MapSystem) {
    if (!records) continue;
    std::vector<TDatenStruktur*> sortiert;
    for (auto& [parent, record] : *records) sortiert.push_back(&record);
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const TDatenStruktur* a, const TDatenStruktur* b) { return a->Handle < b->Handle; });
    for (TDatenStruktur* record : sortiert) text += record->GetDatensatz() + "\r\n";
  }
  TMemoryStream quelle;
  const std::string bytes = Utf8ToWin1252(text);
  quelle.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  quelle.SetPosition(0);

  std::unique_ptr<TDatenManager<TDatenStruktur>> temporaer;
  if (daten) {
    TManagerZugang::Laden(daten, &quelle);
  } else {
    temporaer = std::make_unique<TDatenManager<TDatenStruktur>>(&quelle);
    daten = temporaer.get();
  }
  if (!stream) return;
  daten->SaveToStream(stream, &davor, &danach);

  std::string rest = TagCompDataBegin + "\r\n";
  if (CompDataStream && CompDataStream->Size() > 0)
    rest.append(static_cast<const char*>(CompDataStream->Memory()), static_cast<std::size_t>(CompDataStream->Size()));
  rest += "\r\n" + TagCompDataEnde + "\r\n";
  if (Owner)
    for (TFormVerwBasis* form : Owner->FormVerwList) {
      if (!form) continue;
      const std::string n = std::to_string(form->GetFormIndex());
      rest += "<" + SectionExpandedTreeNodes + " " + n + ">\r\n";
      TStringList knoten;
      form->GetListExpandedTreeNodes(knoten);
      for (int i = 0; i < knoten.Count(); ++i) rest += knoten[i] + "\r\n";
      rest += "</" + SectionExpandedTreeNodes + " " + n + ">\r\n";
    }
  if (GlobalParamTag) rest += TagGlobalParamBegin + "\r\n\r\n" + TagGlobalParamEnde + "\r\n";
  stream->Seek(0, soFromEnd);
  stream->Write(rest.data(), static_cast<std::int64_t>(rest.size()));
  stream->SetPosition(0);
}

// ============================================================ reading

namespace {

// Records whose Handle an earlier record has already: the index keeps the
// first, so the later ones are lost.
std::vector<std::string> DoppelteHandles(const std::vector<TDatenStruktur>& records) {
  std::set<int> gesehen;
  std::vector<std::string> befunde;
  for (const TDatenStruktur& r : records)
    if (!gesehen.insert(r.Handle).second) befunde.push_back(r.Name + " (Handle " + std::to_string(r.Handle) + ")");
  return befunde;
}

// Records whose Parent names no record (0 is the top).
std::vector<std::string> FehlendeEltern(const std::vector<TDatenStruktur>& records) {
  std::set<int> handles;
  for (const TDatenStruktur& r : records) handles.insert(r.Handle);
  std::vector<std::string> befunde;
  for (const TDatenStruktur& r : records)
    if (r.Parent != 0 && !handles.count(r.Parent))
      befunde.push_back(r.Name + " (Handle " + std::to_string(r.Handle) + "): Parent " + std::to_string(r.Parent) +
                        " fehlt");
  return befunde;
}

}  // namespace

void TDeviceInstanzK472::SetzeErstellung(const std::string& version, const std::string& datum) {
  SwCreatedVersion = version.empty() ? "unknown" : version;
  SwCreatedDate = datum.empty() ? "unknown" : datum;
  if (DM) {
    DM->SwCreatedVersion = SwCreatedVersion;
    DM->SwCreatedDate = SwCreatedDate;
  }
}

std::vector<std::string> TDeviceInstanzK472::PruefeKetten(std::vector<TDatenStruktur>& records) {
  LOG_FKT("TDeviceInstanzK472::PruefeKetten");
  // A secondary record belongs to its head record: same System, Parent =
  // the head's Handle. A Next that names a missing record, another
  // object's record or a record of the chain again is cut there, so that
  // no object reads another one's data or walks round for ever.
  std::map<int, const TDatenStruktur*> nachHandle;
  for (const TDatenStruktur& r : records) nachHandle.emplace(r.Handle, &r);
  std::vector<std::string> meldungen;
  for (TDatenStruktur& kopf : records) {
    if (kopf.Typ == ncK472Nebendatensatz) continue;
    std::string text;
    if (const TDatenStruktur* bruch = KettenBruch(nachHandle, kopf, true, text)) {
      meldungen.push_back(text);
      records[static_cast<std::size_t>(bruch - records.data())].Next = 0;
    }
  }
  return meldungen;
}

bool TDeviceInstanzK472::CopyDBDatenToStruktur(std::list<int>& handles) {
  LOG_FKT("TDeviceInstanzK472::CopyDBDatenToStruktur");
  const std::string datei = DatenDateiName == "0" ? std::string() : DatenDateiName;
  try {
    std::vector<TDatenStruktur> records;
    if (DatenStream && DatenStream->Size() > 0) {
      TMemoryStream versionText;
      const bool versionDa = ParseData(DatenStream, &versionText, SectionVersion);
      if (!versionDa && Enthaelt(DatenStream, TagVersionBegin)) {
        MessageBoxA(nullptr, "Fehler beim Lesen der Datei:" + datei + "\nAbschnitt " + SectionVersion +
                                 " ist unvollständig.", "Fehler", MB_ICONSTOP);
        return false;
      }
      versionText.SetPosition(0);
      TStringList zeilen;
      zeilen.LoadFromStream(versionText);
      SetzeErstellung(Wert(zeilen, "SW-Created-Version"), Wert(zeilen, "SW-Created-Date"));
      const std::string version = Wert(zeilen, "Version");
      // Data without a Version section (foreign bytes) are no device data:
      // refused, and said so.
      if (!versionDa) {
        MessageBoxA(nullptr, "Fehler beim Lesen der Datei:" + datei + "\nAbschnitt " + SectionVersion + " fehlt.",
                    "Fehler", MB_ICONSTOP);
        return false;
      }
      if (version.empty()) return false;

      TMemoryStream db;
      if (!ParseData(DatenStream, &db, SectionDB)) {
        // Without the closing tag the records would read as none, and the
        // next save would store an empty device over the data.
        MessageBoxA(nullptr, "Fehler beim Lesen der Datei:" + datei + "\nAbschnitt " + SectionDB +
                                 " fehlt oder ist unvollständig.", "Fehler", MB_ICONSTOP);
        return false;
      }
      TDatenManager<TDatenStruktur> daten(&db);
      if (!VersionCheck(&daten, version, true) && !VersionConvert(DatenStream, version)) {
        const std::string erwartet = GetVersion();
        MessageBoxA(nullptr,
                    "Versionskonflikt!\nDie installierte Software kann die Daten nicht lesen.\nBitte installieren Sie "
                    "die benötigte Version.\n\nErwartet: " + erwartet + "\nVorhanden: " + version +
                        "\n\nBitte installieren Sie eine neue Software.",
                    "Fehler", MB_ICONSTOP);
        return false;
      }
      daten.Sort("Typ");
      for (TDatenStruktur* r = daten.GetFirst(); r; r = daten.GetNext()) records.push_back(*r);
      // What the load mends or drops is said once, in one message.
      std::string text;
      auto abschnitt = [&text](const char* kopf, const std::vector<std::string>& befunde) {
        if (befunde.empty()) return;
        text += (text.empty() ? "" : "\n\n") + std::string(kopf);
        for (const std::string& b : befunde) text += "\n" + b;
      };
      abschnitt("Fehlerhafte Folgedatensätze wurden abgetrennt:", PruefeKetten(records));
      abschnitt("Datensätze mit bereits vergebenem Handle wurden verworfen:", DoppelteHandles(records));
      abschnitt("Datensätze ohne übergeordneten Datensatz:", FehlendeEltern(records));
      const std::string dbText(static_cast<const char*>(db.Memory()), static_cast<std::size_t>(db.Size()));
      abschnitt("Ungültige Zahlen wurden als 0 gelesen:", UngueltigeZahlen(Win1252ToUtf8(dbText)));
      if (!text.empty()) MessageBoxA(nullptr, text, "Fehler", MB_ICONWARNING);
    }

    LoadExpandedTreeNodeData(DatenStream);
    CompDataStream->Clear();
    ParseData(DatenStream, CompDataStream, SectionCompData);
    TMemoryStream gp;
    GlobalParamTag = DatenStream && DatenStream->Size() > 0 && ParseData(DatenStream, &gp, SectionGlobalParam);
    if (DM) DM->GlobalParamTag = GlobalParamTag;

    ClearDataMaps();
    for (const TDatenStruktur& r : records) {
      handles.push_back(r.Handle);
      FillDataMaps(&r);
    }
    return true;
  } catch (const E_DatenManager& e) {
    // The whole BLOB is refused; nothing of it is used and the program
    // keeps running.
    MessageBoxA(nullptr, "Fehler beim Lesen der Datei:" + datei + "\n" + e.Message(), "Fehler", MB_ICONSTOP);
  } catch (const E_DatenStruktur& e) {
    MessageBoxA(nullptr, "Fehler beim Lesen der Datei:" + datei + "\n" + e.Message(), "Fehler", MB_ICONSTOP);
  } catch (...) {
    MessageBoxA(nullptr, "Unknown Error occured", "Fehler", MB_ICONSTOP);
  }
  return false;
}

// ============================================================ rebuilding the objects

void TDeviceInstanzK472::InitDataMainStruktur() {
  LOG_FKT("TDeviceInstanzK472::InitDataMainStruktur");
  HWND wnd = MainWnd();
  // A copy of the walk: the objects' own reads may file new records.
  std::vector<TDatenStruktur> records;
  for (IterTyp = MapTyp.begin(), IterTypEnd = MapTyp.end(); IterTyp != IterTypEnd; ++IterTyp)
    records.push_back(IterTyp->second);
  for (TDatenStruktur& r : records) {
    switch (r.Typ) {
      case 1:
      case 2: break;
      case MavuK472::TTs7System::ncDatentyp: {
        auto* system = new MavuK472::TTs7System(wnd, r.System, r.Parent, r.Name, 0, 0, r.Handle, false);
        system->InitFromDB(*GetDatenSatz(r.System, r.Parent, r.Handle));
        SetPointer2List(system);
        SetDevice(system);
        break;
      }
      case ncK472ObjektEts: {
        auto* objekt = new TEtsObjekt(wnd, r.System, r.Parent, r.Name, -1, -1, -1, -1, -1, -1,
                                      T_DB_EnumEtsObjekt::eoaStandard, otKeiner,
                                      T_DB_EnumObjektBasis::iotEingang, 0, r.Handle);
        objekt->InitFromDB(*GetDatenSatz(r.System, r.Parent, r.Handle));
        SetPointer2List(objekt);
        break;
      }
      case ncK472Display: {
        auto* display = new MavuK472::TTs7Display(wnd, r.System, r.Parent, r.Name, r.Handle);
        display->InitFromDB(*GetDatenSatz(r.System, r.Parent, r.Handle));
        SetPointer2List(display);
        break;
      }
      default: {
        TDatenStruktur& satz = *GetDatenSatz(r.System, r.Parent, r.Handle);
        if (InitDaten_TastsensorFunktion(satz) || InitDaten_RaumtemperaturReglerFunktion(satz) ||
            InitDaten_SzenenFunktion(satz) || InitDaten_SteuerFunktion(satz))
          break;
        MessageBoxA(nullptr, "Unbekannter Typ: " + std::to_string(r.Typ) + "\nName: " + r.Name,
                    "TDeviceInstanzK472::InitDataMainStruktur", MB_ICONWARNING);
        break;
      }
    }
  }
  MapHandle.clear();
  MapTyp.clear();
  MapParent.clear();
  IterTyp = IterTypEnd = MapTyp.end();
}

}  // namespace K47
