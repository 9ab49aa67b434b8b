// TDeviceInstanzK472, the class as a whole: construction, the init mode and
// files, the six system flags of the device system object, the preview list
// of the device picture, the lookup of objects by Handle and the deletion of
// objects with their records.
#include "DevInstK472.h"

#include <DataBasis.h>
#include <Heizungsuhr.h>
#include <K472Datentypen.h>
#include <K472Display.h>
#include <K472System.h>
#include <LogFkt.h>
#include <SteuerFunktion.h>

#include <iterator>

#include "DaMoBasis.h"
#include "FormMainBasis.h"
#include "Sprmavuk472.h"
#include "Sprmavumodults.h"
#include "Sprmavurtrfktk472.h"
#include "Sprmavustrfktk472.h"
#include "Sprmavuszfktk472.h"

namespace K47 {

namespace {
// The installed preview window, or null while none is open; SetPreviewData hands nothing over
// while it is null.
TVorschauDienst* Vorschau = nullptr;

// The language units that the names of new objects come from. The program
// loads them at its start; an instance holds a use of them for its own
// lifetime as well, so that its names are there however it was made.
struct TNamensUnit {
  void (*Initialize)();
  void (*Finalize)();
};
// The destructor finalizes these units in reverse table order, so the unit initialized last is
// finalized first.
const TNamensUnit kNamensUnits[] = {
    {Sprmavuk472::Initialize, Sprmavuk472::Finalize},
    {Sprmavumodults::Initialize, Sprmavumodults::Finalize},
    {Sprmavurtrfktk472::Initialize, Sprmavurtrfktk472::Finalize},
    {Sprmavuszfktk472::Initialize, Sprmavuszfktk472::Finalize},
    {Sprmavustrfktk472::Initialize, Sprmavustrfktk472::Finalize},
};
}  // namespace

// Only stores the pointer; the instance never deletes the service, and a later call, including one
// with null, replaces it.
void SetVorschauDienst(TVorschauDienst* dienst) { Vorschau = dienst; }
TVorschauDienst* GetVorschauDienst() { return Vorschau; }

// Takes a use of each language unit in table order before anything else, then starts with an empty
// preview list.
TDeviceInstanzK472::TDeviceInstanzK472(TFormMainBasis* owner, const DAL_DEVICE* device, TFormVerwBasis* formVerw)
    : TDeviceInstanz(owner, device, formVerw) {
  LOG_FKT("TDeviceInstanzK472::TDeviceInstanzK472");
  for (const TNamensUnit& u : kNamensUnits) u.Initialize();
  CleanUpPreviewData();
}

TDeviceInstanzK472::~TDeviceInstanzK472() {
  LOG_FKT("TDeviceInstanzK472::~TDeviceInstanzK472");
  CleanUpPreviewData();
  // Walks the table backwards so that finalization mirrors the constructor's order exactly.
  for (auto it = std::rbegin(kNamensUnits); it != std::rend(kNamensUnits); ++it) it->Finalize();
}

// Picks the unit by half-open id range, e.g. 14005 goes to Sprmavurtrfktk472 and 16250 to
// Sprmavustrfktk472; ids in the gaps (such as 13500, 15000 or 16150) and outside all ranges give
// an empty text.
std::string TDeviceInstanzK472::NamensText(int id) {
  if (id >= 11000 && id < 12000) return Sprmavuk472::Text(id);
  if (id >= 12000 && id < 13000) return Sprmavumodults::Text(id);
  if (id >= 14000 && id < 15000) return Sprmavurtrfktk472::Text(id);
  if (id >= 16000 && id < 16100) return Sprmavuszfktk472::Text(id);
  if (id >= 16200 && id < 16300) return Sprmavustrfktk472::Text(id);
  return std::string();
}

HWND TDeviceInstanzK472::MainWnd() const { return DM ? DM->MainWindowHandle : nullptr; }

// Ignores both arguments and always reports success.
bool TDeviceInstanzK472::DeviceRessourceCheckVerbindungen(int, bool) {
  LOG_FKT("TDeviceInstanzK472::DeviceRessourceCheckVerbindungen");
  return true;
}

bool TDeviceInstanzK472::CheckForDeleteGlobalDeviceObjects(bool) {
  LOG_FKT("TDeviceInstanzK472::CheckForDeleteGlobalDeviceObjects");
  // The K472 has no global objects of its own to delete.
  return false;
}

// ============================================================ init mode and files

void TDeviceInstanzK472::SetInitModus(char modus) {
  LOG_FKT("TDeviceInstanzK472::SetInitModus");
  InitModus = modus;
}
void TDeviceInstanzK472::SetInitDatei(const std::string& datei) {
  LOG_FKT("TDeviceInstanzK472::SetInitDatei");
  InitDatei = datei;
}
void TDeviceInstanzK472::SetImportDatei(const std::string& datei) {
  LOG_FKT("TDeviceInstanzK472::SetImportDatei");
  ImportDatei = datei;
}
char TDeviceInstanzK472::GetInitModus() {
  LOG_FKT("TDeviceInstanzK472::GetInitModus");
  return InitModus;
}
std::string TDeviceInstanzK472::GetInitDatei() {
  LOG_FKT("TDeviceInstanzK472::GetInitDatei");
  return InitDatei;
}
std::string TDeviceInstanzK472::GetImportDatei() {
  LOG_FKT("TDeviceInstanzK472::GetImportDatei");
  return ImportDatei;
}

// ============================================================ system flags

MavuK472::TTs7System* TDeviceInstanzK472::GetPointerFromSystem() {
  LOG_FKT("TDeviceInstanzK472::GetPointerFromSystem");
  // Null when the device object is missing or is not a TTs7System; each caller below checks for
  // that.
  return dynamic_cast<MavuK472::TTs7System*>(GetDevice());
}

void TDeviceInstanzK472::GetSystemFlags(bool& f1, bool& f2, bool& f3, bool& f4, bool& f5, bool& f6) {
  LOG_FKT("TDeviceInstanzK472::GetSystemFlags");
  // Without a system object the out-parameters are left as the caller set them, which is why
  // SetzeFlag presets them to false.
  if (MavuK472::TTs7System* system = GetPointerFromSystem()) system->GetFlags(f1, f2, f3, f4, f5, f6);
}

void TDeviceInstanzK472::SetSystemFlags(bool f1, bool f2, bool f3, bool f4, bool f5, bool f6) {
  LOG_FKT("TDeviceInstanzK472::SetSystemFlags");
  if (MavuK472::TTs7System* system = GetPointerFromSystem()) system->SetFlags(f1, f2, f3, f4, f5, f6);
}

namespace {
// Reads the six flags (all false first, so that they stay false without a
// system object), replaces the one at position (1..6) and writes them back.
void SetzeFlag(TDeviceInstanzK472& inst, int position, bool wert) {
  bool f[6] = {false, false, false, false, false, false};
  inst.GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  // Position is used unchecked as index minus one, e.g. SetDbDataSzenen passes 3 and so replaces
  // f[2]; the five setters below pass only 2 to 6, so flag 1 is always written back with its read
  // value.
  f[position - 1] = wert;
  inst.SetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
}
}  // namespace

// Always answers true, also when there is no system object and nothing was stored.
bool TDeviceInstanzK472::SetDbDataUserDeviceParam(bool wert) {
  LOG_FKT("TDeviceInstanzK472::SetDbDataUserDeviceParam");
  SetzeFlag(*this, 2, wert);
  return true;
}
bool TDeviceInstanzK472::SetDbDataSzenen(bool wert) {
  LOG_FKT("TDeviceInstanzK472::SetDbDataSzenen");
  SetzeFlag(*this, 3, wert);
  return true;
}
bool TDeviceInstanzK472::SetDbDataHeizungsuhr(bool wert) {
  LOG_FKT("TDeviceInstanzK472::SetDbDataHeizungsuhr");
  SetzeFlag(*this, 4, wert);
  return true;
}
bool TDeviceInstanzK472::SetDbDataSteuerFunktion1(bool wert) {
  LOG_FKT("TDeviceInstanzK472::SetDbDataSteuerFunktion1");
  SetzeFlag(*this, 5, wert);
  return true;
}
bool TDeviceInstanzK472::SetDbDataSteuerFunktion2(bool wert) {
  LOG_FKT("TDeviceInstanzK472::SetDbDataSteuerFunktion2");
  SetzeFlag(*this, 6, wert);
  return true;
}

// ============================================================ preview data

void TDeviceInstanzK472::CleanUpPreviewData() {
  LOG_FKT("TDeviceInstanzK472::CleanUpPreviewData");
  // Called by both the constructor and the destructor, so an instance starts and ends with no
  // preview entries.
  PreviewList.clear();
}

void TDeviceInstanzK472::InitializePreviewData(int nummer, std::uint8_t art, int handle) {
  LOG_FKT("TDeviceInstanzK472::InitializePreviewData");
  // Entries with a non-positive number or handle are dropped without notice. Rect keeps its zero
  // default for the preview to fill.
  if (nummer <= 0 || handle <= 0) return;
  tagPreviewData eintrag;
  eintrag.Nummer = nummer;
  eintrag.Art = art;
  eintrag.Handle = handle;
  // Entries are appended in call order, and a repeated number or handle gives a second entry.
  PreviewList.push_back(eintrag);
}

void TDeviceInstanzK472::SetPreviewData() {
  LOG_FKT("TDeviceInstanzK472::SetPreviewData");
  // Hands over the whole list at once; the list itself stays unchanged, so a later call sends the
  // same entries again.
  if (Vorschau) Vorschau->SetPreviewData(PreviewList);
}

// ============================================================ lookup

TDataBasis* TDeviceInstanzK472::GetPointerFromHandle(int handle) {
  LOG_FKT("TDeviceInstanzK472::GetPointerFromHandle");
  // Handles at or below zero never match. Otherwise the first map object, in map order, whose own
  // lookup answers wins; null map entries are skipped.
  if (handle <= 0) return nullptr;
  for (auto& [h, objekt] : MapPointer)
    if (objekt)
      if (TDataBasis* treffer = objekt->GetPointerFromHandle(handle)) return treffer;
  return nullptr;
}

MavuK472::TTs7Display* TDeviceInstanzK472::GetPointerDisplay() {
  LOG_FKT("TDeviceInstanzK472::GetPointerDisplay");
  // Null when no object of the display type is found below the device or when the found object is
  // not a TTs7Display.
  return dynamic_cast<MavuK472::TTs7Display*>(GetPointerFromDatenTyp(GetDevice(), ncK472Display));
}

MavuRtrFktK472::THeizungsuhr* TDeviceInstanzK472::GetPointerHeizungsuhr() {
  LOG_FKT("TDeviceInstanzK472::GetPointerHeizungsuhr");
  return dynamic_cast<MavuRtrFktK472::THeizungsuhr*>(GetPointerFromDatenTyp(GetDevice(), ncK472Heizungsuhr));
}

MavuStrFktK472::TSteuerFunktion* TDeviceInstanzK472::GetPointerSteuerFunktion(TDataBasis* parent, int nummer) {
  LOG_FKT("TDeviceInstanzK472::GetPointerSteuerFunktion");
  // A match needs all three: the same System as the parent, the parent's Handle as its parent, and
  // the number; the first in map order is returned.
  if (!parent || nummer < 1) return nullptr;
  for (auto& [h, objekt] : MapPointer) {
    auto* steuer = dynamic_cast<MavuStrFktK472::TSteuerFunktion*>(objekt);
    if (steuer && objekt->System == parent->System && objekt->GetParent() == parent->Handle &&
        steuer->GetNummer() == nummer)
      return steuer;
  }
  return nullptr;
}

// ============================================================ deletion

bool TDeviceInstanzK472::DeleteInstanz(TDataBasis* objekt, bool, bool notify) {
  LOG_FKT("TDeviceInstanzK472::DeleteInstanz");
  // A null object is refused before anything is removed or posted.
  if (!objekt) return false;
  EntferneObjekt(objekt);
  if (notify) {
    HWND wnd = MainWnd();
    // WPARAM is unsigned, so the cast turns -1 into the value with all bits set, matching the -1
    // sent as LPARAM.
    const WPARAM minus1 = static_cast<WPARAM>(-1);
    // The three messages are posted, not sent, so the windows refresh only after this call has
    // returned.
    PostMessageA(wnd, WM_USER_AKTUALISIEREANSICHT, minus1, -1);
    PostMessageA(wnd, WM_USER_ABGLEICHFORMVERW, minus1, -1);
    PostMessageA(wnd, WM_USER_UPDATETREENAMES, minus1, -1);
  }
  return true;
}

bool TDeviceInstanzK472::DeleteAllChildsFromDatentyp(TDataBasis* parent, std::int16_t datentyp, bool flag,
                                                     bool notify) {
  LOG_FKT("TDeviceInstanzK472::DeleteAllChildsFromDatentyp");
  if (!parent) return false;
  std::list<TDataBasis*> liste;
  // The list is filled completely before any deletion, so the deletions do not change what is
  // being walked.
  GetAllPointerFromDatentyp(datentyp, liste, parent);
  // Stops at the first refused deletion and answers false; objects deleted before it stay deleted.
  // An empty list answers true.
  for (TDataBasis* objekt : liste)
    if (!DeleteInstanz(objekt, flag, notify)) return false;
  return true;
}

}  // namespace K47
