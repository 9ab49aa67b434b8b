/*
 * Runs step 2 of the transfer: lists the project's other devices that share the open device's
 * application, lets the user pick some, writes the object's global parameters into each picked
 * device's BLOB and then opens the step-3 report. After construction InitData fills the list
 * through GetDeviceData, GetDevicesFromProject and FillListView. Geraete_ owns the device entries;
 * Zeilen_ and Bearbeitet_ hold raw pointers into it, so ClearViewList clears all three at once.
 * EditDevicesFromList reads, backs up, changes and writes back each BLOB and records a status and
 * message per device. WM_USER_RECOABORT sets Abbruch_, which both the loading and the transfer
 * loop check.
 */
#include "DlgSelectDevice.h"

#include <DataBasis.h>
#include <EtsHilfen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <StdDialoge.h>
#include <Win1252.h>
#include <WmUserMessages.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DevInst.h"
#include "DlgGlobalParameterStatus.h"
#include "GlobalParameterDienst.h"
#include "DlgTexte.h"

namespace K47 {
namespace {

std::string T(int id) { return DlgText(id); }

// A zero-terminated Windows-1252 text field of an ETS record.
std::string FeldText(const char* feld, std::size_t groesse) {
  // strnlen stops at the field's size, so a field filled to the end without terminator is not read
  // past it.
  return Win1252ToUtf8(std::string_view(feld, strnlen(feld, groesse)));
}

std::string OhneZeilenumbruch(std::string text) {
  for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " ");
  return text;
}

// Compares ASCII letters without regard to case, as the list's text columns sort.
int CompareText(const std::string& a, const std::string& b) {
  // When one text is a prefix of the other, the shorter sorts first: "ab" before "abc".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

RecDlgProgressEx Fortschritt(void* owner, int maximum, bool transfer) {
  RecDlgProgressEx rec;
  rec.Caption = T(9262);
  rec.Text = T(9174);
  rec.Maximum = maximum;
  rec.Owner = owner;
  rec.Nummer = 1;
  // Flag1 and Flag2 are always opposite: Flag1 for the transfer, Flag2 for loading.
  rec.Flag1 = transfer;
  rec.Flag2 = !transfer;
  return rec;
}

// The value of the first "name=value" line whose name is `name` (letter case ignored).
std::string Wert(const TStringList& zeilen, const std::string& name) {
  // The first matching line wins; lines without "=" are skipped; the value is returned as it
  // stands, blanks included, and empty when no line matches.
  for (int i = 0; i < zeilen.Count(); ++i) {
    const std::string& z = zeilen[i];
    const auto p = z.find('=');
    if (p != std::string::npos && CompareText(z.substr(0, p), name) == 0) return z.substr(p + 1);
  }
  return std::string();
}

// %255s fits the 256-byte type buffers; the literal text must match, and a result under 3 means no
// type was read.
constexpr const char* kVersionFormat = "SX Version:%d.%02d Typ:%255s";

}  // namespace

void SDeviceData::SetMeldung(const std::string& text) {
  // At most size-1 bytes, so the last byte stays a terminator; if the cut falls on a continuation
  // byte, n steps back to the character's first byte and the whole character is dropped.
  std::size_t n = std::min<std::size_t>(text.size(), sizeof(Meldung) - 1);
  // Do not cut a UTF-8 character in two.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // Zero-filling first leaves no bytes of an earlier, longer message.
  std::memset(Meldung, 0, sizeof(Meldung));
  std::memcpy(Meldung, text.data(), n);
}

TDlgSelectDevice::TDlgSelectDevice(const TGlobalParameterKontext& kontext, TDataBasis* objekt, int deviceId,
                                   const TStringList* tabelle)
    : Kontext_(kontext), Objekt_(objekt), DeviceId_(deviceId), Tabelle_(tabelle) {
  LOG_FKT("TDlgSelectDevice::TDlgSelectDevice");
  // The column heads; lvProjectDevicesColumnClick later marks the sort column with " *".
  Spalten_ = {T(9284), T(9285), T(9272)};
  SetButtons();
  AlphaSort();
}

TDlgSelectDevice::~TDlgSelectDevice() {
  LOG_FKT("TDlgSelectDevice::~TDlgSelectDevice");
  ClearViewList();
}

LRESULT TDlgSelectDevice::WndProc(UINT msg, WPARAM, LPARAM) {
  LOG_FKT("TDlgSelectDevice::WndProc");
  // The flag stops the loading or transfer loop at its next check; the progress dialog is closed
  // at once.
  if (msg == WM_USER_RECOABORT) {
    Abbruch_ = true;
    StopDlgProgressEx();
  }
  return 0;
}

// ---------------------------------------------------------------- loading

bool TDlgSelectDevice::InitData() {
  LOG_FKT("TDlgSelectDevice::InitData");
  // Reset so that an abort of an earlier run does not stop this one.
  Abbruch_ = false;
  StartDlgProgressEx(Fortschritt(this, 0, false));
  int projectId = 0, kindKey = 0;
  // The chain stops at the first failure, but the progress dialog is closed in every case.
  const bool ok = GetDeviceData(DeviceId_, projectId, kindKey) && GetDevicesFromProject(projectId, kindKey) &&
                  FillListView();
  StopDlgProgressEx();
  return ok;
}

bool TDlgSelectDevice::GetDeviceData(int deviceId, int& projectId, int& kindKey) {
  LOG_FKT("TDlgSelectDevice::GetDeviceData");
  if (!Kontext_.Cdi) return false;
  DAL_DEVICE d{};
  d.Size = sizeof(DAL_DEVICE);
  // Each DAL record gets its Size before the call. The application id becomes the key that later
  // devices must share.
  if (Kontext_.Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, d) != DAL_OK) return false;
  projectId = d.ProjectId;
  kindKey = d.ApplicationId;
  return true;
}

bool TDlgSelectDevice::GetDevicesFromProject(int projectId, int kindKey) {
  LOG_FKT("TDlgSelectDevice::GetDevicesFromProject");
  if (!Kontext_.Cdi) return false;
  ClearViewList();
  // DAL_FIRST starts the enumeration and DAL_NEXT continues it until a call answers anything but
  // DAL_OK; that ends the list and still answers true. An abort answers false and leaves the
  // entries found so far.
  for (int mode = DAL_FIRST;; mode = DAL_NEXT) {
    if (Abbruch_) return false;
    DAL_DEVICE d{};
    d.Size = sizeof(DAL_DEVICE);
    const int r = Kontext_.Cdi->DalGetDeviceData(mode, -1, -1, -1, -1, projectId, d);
    if (r != DAL_OK) break;
    // Only devices with the same application are candidates, and the open device itself is left
    // out.
    if (d.ApplicationId == kindKey && d.DeviceId != DeviceId_) {
      auto e = std::make_unique<SDeviceData>();
      e->DeviceId = d.DeviceId;
      e->Name = FeldText(d.Name, sizeof(d.Name));
      e->Beschreibung = OhneZeilenumbruch(FeldText(d.Description, sizeof(d.Description)));
      Geraete_.push_back(std::move(e));
    }
    // Lets the message loop run, so the window stays responsive and an abort message can arrive.
    Kontext_.NachrichtenBedienen();
  }
  return true;
}

bool TDlgSelectDevice::FillListView() {
  LOG_FKT("TDlgSelectDevice::FillListView");
  Zeilen_.clear();
  for (auto& e : Geraete_) {
    std::uint16_t word = 0;
    // A device whose address cannot be read stays in Geraete_ but gets no row.
    if (!GetPhysAddress(e->DeviceId, word)) continue;
    e->PhysAddr = word;
    Zeilen_.push_back({e.get(), false});
  }
  Focus_ = Zeilen_.empty() ? -1 : 0;
  return true;
}

void TDlgSelectDevice::ClearViewList() {
  LOG_FKT("TDlgSelectDevice::ClearViewList");
  // The pointer lists go first: they point into Geraete_, which frees the entries.
  Zeilen_.clear();
  Bearbeitet_.clear();
  Geraete_.clear();
  Focus_ = -1;
}

bool TDlgSelectDevice::GetPhysAddress(int deviceId, std::uint16_t& word) {
  LOG_FKT("TDlgSelectDevice::GetPhysAddress");
  if (!Kontext_.Cdi) return false;
  DAL_DEVICE d{};
  d.Size = sizeof(DAL_DEVICE);
  // The address needs three lookups, device to line to area; any failed lookup answers false.
  if (Kontext_.Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, d) != DAL_OK) return false;
  DAL_LINE l{};
  l.Size = sizeof(DAL_LINE);
  if (Kontext_.Cdi->DalGetLineData(DAL_BY_ID, d.LineId, -1, l) != DAL_OK) return false;
  DAL_AREA a{};
  a.Size = sizeof(DAL_AREA);
  if (Kontext_.Cdi->DalGetAreaData(DAL_BY_ID, l.AreaId, -1, a) != DAL_OK) return false;
  // Only the low byte of the device address is used.
  return PhysAddressToWord(word, a.AreaNumber, l.LineNumber, d.DeviceAddress & 0xFF);
}

bool TDlgSelectDevice::PhysAddressToWord(std::uint16_t& word, int area, int line, int device) {
  LOG_FKT("TDlgSelectDevice::PhysAddressToWord");
  // Each part is kept in its own bits, so an out-of-range value from ETS
  // cannot spill into its neighbour.
  word = static_cast<std::uint16_t>(((area & 0x0F) << 12) | ((line & 0x0F) << 8) | (device & 0xFF));
  return true;
}

bool TDlgSelectDevice::PhysAddressToString(std::string& text, std::uint16_t word, char separator) {
  LOG_FKT("TDlgSelectDevice::PhysAddressToString");
  // Word 0 is shown as the text T(9283) instead of digits.
  if (word == 0) {
    text = T(9283);
    return true;
  }
  char puffer[32];
  // 0x1223 with '.' gives "01.02.035"; with '_' it gives "01_02_035", as used in backup file
  // names.
  std::snprintf(puffer, sizeof(puffer), "%02d%c%02d%c%03d", (word >> 12) & 0x0F, separator, (word >> 8) & 0x0F,
                separator, word & 0xFF);
  text = puffer;
  return true;
}

// ---------------------------------------------------------------- the list

std::vector<std::string> TDlgSelectDevice::ZeilenTexte(int row) const {
  LOG_FKT("TDlgSelectDevice::ZeilenTexte");
  // at() throws std::out_of_range for a row outside the list.
  const SDeviceData* e = Zeilen_.at(static_cast<std::size_t>(row)).Daten;
  std::string adresse;
  PhysAddressToString(adresse, e->PhysAddr, '.');
  return {adresse, e->Name, e->Beschreibung};
}

void TDlgSelectDevice::SelectRow(int row, bool selected) {
  LOG_FKT("TDlgSelectDevice::SelectRow");
  // Rows outside the list are ignored; otherwise the row gets the focus as well.
  if (row < 0 || row >= static_cast<int>(Zeilen_.size())) return;
  Zeilen_[static_cast<std::size_t>(row)].Selected = selected;
  Focus_ = row;
}

void TDlgSelectDevice::lvProjectDevicesColumnClick(int column) {
  LOG_FKT("TDlgSelectDevice::lvProjectDevicesColumnClick");
  // Clicking the sort column again reverses the order; a new column starts ascending.
  if (column == SortSpalte_) {
    Absteigend_ = !Absteigend_;
  } else {
    Absteigend_ = false;
    SortSpalte_ = column;
  }
  AlphaSort();
  // The heads are rebuilt so that only the current sort column carries " *".
  Spalten_ = {T(9284), T(9285), T(9272)};
  if (SortSpalte_ >= 0 && SortSpalte_ < 3) Spalten_[static_cast<std::size_t>(SortSpalte_)] += " *";
}

int TDlgSelectDevice::lvProjectDevicesCompare(const SDeviceData* a, const SDeviceData* b) const {
  LOG_FKT("TDlgSelectDevice::lvProjectDevicesCompare");
  if (!a || !b) return 0;
  int r = 0;
  switch (SortSpalte_) {
    // Equal addresses give -1 either way round: for two 0x1223 rows Less is false both ways, so
    // stable_sort keeps their order.
    case 0: r = a->PhysAddr > b->PhysAddr ? 1 : -1; break;
    case 1: r = CompareText(a->Name, b->Name); break;
    case 2: r = CompareText(a->Beschreibung, b->Beschreibung); break;
    // Any other column compares equal, so the order stays as it is.
    default: r = 0;
  }
  // Descending negates the result; equal addresses then give 1 either way and still count as equal
  // in Less.
  return Absteigend_ ? -r : r;
}

bool TDlgSelectDevice::Less(const SDeviceData* a, const SDeviceData* b) const {
  // a before b only when the comparison says so both ways round; rows the
  // comparison cannot tell apart keep their order.
  return lvProjectDevicesCompare(a, b) < 0 && lvProjectDevicesCompare(b, a) > 0;
}

void TDlgSelectDevice::AlphaSort() {
  LOG_FKT("TDlgSelectDevice::AlphaSort");
  std::stable_sort(Zeilen_.begin(), Zeilen_.end(),
                   [this](const TZeile& a, const TZeile& b) { return Less(a.Daten, b.Daten); });
}

void TDlgSelectDevice::SetButtons() {
  LOG_FKT("TDlgSelectDevice::SetButtons");
  // Next is enabled as soon as any row is selected.
  NextEnabled_ = std::any_of(Zeilen_.begin(), Zeilen_.end(), [](const TZeile& z) { return z.Selected; });
}

void TDlgSelectDevice::BtnAllClick() {
  LOG_FKT("TDlgSelectDevice::BtnAllClick");
  // If any row is selected all are cleared, otherwise all are selected: one of five selected gives
  // none selected.
  const bool irgendeine = std::any_of(Zeilen_.begin(), Zeilen_.end(), [](const TZeile& z) { return z.Selected; });
  for (TZeile& z : Zeilen_) z.Selected = !irgendeine;
  SetButtons();
}

void TDlgSelectDevice::AddSelectedDevicesToList(std::vector<SDeviceData*>& liste) const {
  LOG_FKT("TDlgSelectDevice::AddSelectedDevicesToList");
  liste.clear();
  for (const TZeile& z : Zeilen_)
    if (z.Selected) liste.push_back(z.Daten);
}

void TDlgSelectDevice::BtnNextClick() {
  LOG_FKT("TDlgSelectDevice::BtnNextClick");
  std::vector<SDeviceData*> liste;
  AddSelectedDevicesToList(liste);
  if (liste.empty()) return;
  // The transfer starts only when the user answers Yes.
  if (MessageBoxA(this, T(9286), T(9043), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  EditDevicesFromList(liste);
  // Bearbeitet_ keeps the list alive for the report, which holds only a pointer to it. Step 2 is
  // hidden while step 3 shows and comes back, with the devices' new statuses, when step 3 ends
  // without OK.
  Bearbeitet_ = liste;
  Versteckt_ = true;
  TDlgGlobalParameterStatus status(Kontext_, Objekt_, &Bearbeitet_, Tabelle_);
  status.FormCreate();
  const int ergebnis = ZeigeDlgGlobalParameterStatus(status);
  if (ergebnis == mrOk)
    ModalResult = mrOk;
  else
    Versteckt_ = false;
}

// ---------------------------------------------------------------- the transfer

void TDlgSelectDevice::EditDevicesFromList(std::vector<SDeviceData*> liste) {
  LOG_FKT("TDlgSelectDevice::EditDevicesFromList");
  Abbruch_ = false;
  RecDlgProgressEx rec = Fortschritt(this, static_cast<int>(liste.size()), true);
  StartDlgProgressEx(rec);
  TMemoryStream stream;
  int position = 0;
  for (SDeviceData* e : liste) {
    // After an abort, devices not yet reached keep their former status and message.
    if (Abbruch_) break;
    if (!e) continue;
    ++position;
    // Status codes: -9 when reading fails, 2 when the BLOB is empty, WriteGlobalParam's result
    // (clamped) when it answers 0 or less or the write-back fails, 3 only when the BLOB was
    // written back.
    std::int8_t status = -9;
    std::string meldung;
    std::string adresse;
    PhysAddressToString(adresse, e->PhysAddr, '.');
    rec.Text = e->Name + " [" + adresse + "]";
    SetDlgProgressEx(position, rec);
    // The loop runs once; each break leaves the status reached so far.
    do {
      if (!ReadBlobFromDevice(e->DeviceId, &stream)) break;
      status = 2;
      if (stream.Size() == 0) break;
      // A backup is made only when Backup_ is set; its result does not stop the transfer.
      if (Backup_) BackupBlobData(&stream, e);
      const int ergebnis = WriteGlobalParam(&stream, meldung);
      // Clamped to the int8 range: 300 would be stored as 127.
      status = static_cast<std::int8_t>(std::clamp(ergebnis, -128, 127));
      if (ergebnis <= 0) break;
      if (!WriteBlobToDevice(e->DeviceId, &stream)) break;
      status = 3;
      // A failed flag reset only adds to the message; the status stays 3.
      ResetParameterFlag(e->DeviceId, meldung);
    } while (false);
    e->Status = status;
    e->SetMeldung(meldung);
    rec.Text.clear();
    SetDlgProgressEx(position, rec);
    Kontext_.NachrichtenBedienen();
  }
  StopDlgProgressEx();
}

bool TDlgSelectDevice::ReadBlobFromDevice(int deviceId, TMemoryStream* stream) {
  LOG_FKT("TDlgSelectDevice::ReadBlobFromDevice");
  if (!stream || !Kontext_.Cdi) return false;
  stream->Clear();
  unsigned char* daten = nullptr;
  unsigned long laenge = 0;
  if (!Kontext_.Cdi->BlobRead(daten, laenge, deviceId)) return false;
  // With length 0 nothing is written and the read counts as successful, which gives status 2.
  const std::int64_t geschrieben = laenge ? stream->Write(daten, static_cast<std::int64_t>(laenge)) : 0;
  // Rewound so that the parser reads from the start.
  stream->SetPosition(0);
  return geschrieben == static_cast<std::int64_t>(laenge);
}

bool TDlgSelectDevice::WriteBlobToDevice(int deviceId, TMemoryStream* stream) {
  LOG_FKT("TDlgSelectDevice::WriteBlobToDevice");
  if (!stream || !Kontext_.Cdi) return false;
  // The whole stream is written, whatever its position.
  return Kontext_.Cdi->BlobWrite(static_cast<const unsigned char*>(stream->Memory()),
                                 static_cast<unsigned long>(stream->Size()), deviceId);
}

int TDlgSelectDevice::WriteGlobalParam(TMemoryStream* blob, std::string& meldung) {
  LOG_FKT("TDlgSelectDevice::WriteGlobalParam");
  TDeviceInstanz* instanz = Kontext_.Instanz;
  if (!blob || !Objekt_ || !instanz) return -9;
  // -8 marks a BLOB whose version does not fit the program.
  if (!CheckBlobVersion(blob, instanz->GetVersion(), true)) return -8;
  TMemoryStream db;
  // The BLOB's "DB" section is copied into db for the record manager.
  instanz->ParseData(blob, &db, "DB");
  db.SetPosition(0);
  std::unique_ptr<TDatenManager<TDatenStruktur>> daten;
  try {
    daten = std::make_unique<TDatenManager<TDatenStruktur>>(&db);
  } catch (...) {
    // Record text that cannot be read is the other device's fault, not the
    // program's: this device fails, the transfer goes on.
    meldung = "Fehler: Die Daten des Geräts sind nicht lesbar. [DB]";
    return -9;
  }
  int ergebnis = 0;
  try {
    // Only the records of the object's type are searched.
    TDatenManager<TDatenStruktur>* kind = daten->Filter("Typ", Objekt_->GetTyp());
    if (!kind) return -9;
    TDatenStruktur* ziel = nullptr;
    const int posId = Objekt_->GetPosId();
    // The first record with the object's position id is the target.
    for (TDatenStruktur* r = kind->GetFirst(); r; r = kind->GetNext())
      if (r->*K472Felder::Funktionsobjekt::PositionsId == posId) {
        ziel = r;
        break;
      }
    // Without a target the answer is 0 and the device is left unchanged.
    ergebnis = ziel ? Objekt_->WriteGlobalParameter(daten.get(), ziel, meldung) : 0;
    delete kind;  // writes the changed target back into the manager
  } catch (...) {
    return -9;
  }
  // Only a positive result rewrites the BLOB's "DB" section.
  if (ergebnis > 0) {
    db.Clear();
    // Each record becomes a Windows-1252 line ending in CRLF.
    SaveRecordLinesToStream(daten.get(), &db);
    db.SetPosition(0);
    if (instanz->ReplaceData(blob, &db, "DB")) {
      // The tag is added only after the section was replaced.
      instanz->AddGlobalParamTagToBlob(blob);
    } else {
      // The object's values never reached the BLOB: writing it back would
      // report success for an unchanged device.
      meldung += meldung.empty() ? "" : " ";
      meldung += "Fehler: Die Daten konnten nicht in den BLOB eingetragen werden. [DB]";
      ergebnis = -9;
    }
  }
  return ergebnis;
}

void TDlgSelectDevice::SaveRecordLinesToStream(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream) {
  LOG_FKT("TDlgSelectDevice::SaveRecordLinesToStream");
  if (!daten || !stream) return;
  stream->Clear();
  for (TDatenStruktur* r = daten->GetFirst(); r; r = daten->GetNext()) {
    const std::string zeile = Utf8ToWin1252(r->GetDatensatz()) + "\r\n";
    stream->Write(zeile.data(), static_cast<std::int64_t>(zeile.size()));
  }
}

bool TDlgSelectDevice::CheckBlobVersion(TMemoryStream* blob, const std::string& programmVersion, bool meldung) {
  LOG_FKT("TDlgSelectDevice::CheckBlobVersion");
  if (!blob || !Kontext_.Instanz) return false;
  int pMajor = 0, pMinor = 0;
  char pTyp[256] = {};
  // A program version that does not match the format fails without a message.
  if (std::sscanf(programmVersion.c_str(), kVersionFormat, &pMajor, &pMinor, pTyp) < 3) return false;
  TMemoryStream abschnitt;
  // The BLOB needs a non-empty "Version" section.
  if (!Kontext_.Instanz->ParseData(blob, &abschnitt, "Version") || abschnitt.Size() == 0) return false;
  abschnitt.SetPosition(0);
  TStringList zeilen;
  zeilen.LoadFromStream(abschnitt);
  // The value is Windows-1252 in the BLOB and is converted for parsing and for the message.
  const std::string wert = Win1252ToUtf8(Wert(zeilen, "Version"));
  if (wert.empty()) return false;
  int major = 0, minor = 0;
  char typ[256] = {};
  if (std::sscanf(wert.c_str(), kVersionFormat, &major, &minor, typ) >= 3) {
    // Major and minor decide; the type is read but not compared. A different version passes only
    // if CheckBlobVersionNo lists it.
    if (major == pMajor && minor == pMinor) return true;
    return CheckBlobVersionNo(major, minor);
  }
  // The warning appears only when the BLOB's version text does not match the format; a readable
  // but unsupported version fails without one.
  if (meldung)
    MessageBoxA(this, T(9128) + "\n" + wert + "\n" + T(9245) + ":\n" + programmVersion, T(9244),
                MB_ICONWARNING | MB_OK);
  return false;
}

bool TDlgSelectDevice::CheckBlobVersionNo(int major, int minor) {
  LOG_FKT("TDlgSelectDevice::CheckBlobVersionNo");
  // Accepted BLOB versions are 0.5, 1.0, 1.1 and 1.2.
  return (major == 0 && minor == 5) || (major == 1 && (minor == 0 || minor == 1 || minor == 2));
}

std::string TDlgSelectDevice::BackupOrdner() const {
  LOG_FKT("TDlgSelectDevice::BackupOrdner");
  return Kontext_.BenutzerOrdner() + "K472/GlobalParameter/";
}

bool TDlgSelectDevice::BackupBlobData(TMemoryStream* blob, SDeviceData* eintrag) {
  LOG_FKT("TDlgSelectDevice::BackupBlobData");
  if (!blob || !eintrag || !Kontext_.Instanz) return false;
  const std::string ordner = BackupOrdner();
  std::string adresse;
  PhysAddressToString(adresse, eintrag->PhysAddr, '_');
  // Address 0x1223 and id 57 give "01_02_035_57.gps"; if it exists, "01_02_035_57_1.gps" and so
  // on. An error while checking counts as not existing.
  const std::string basis = adresse + "_" + std::to_string(eintrag->DeviceId);
  std::string datei = ordner + basis + ".gps";
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(datei, ec); ++n) datei = ordner + basis + "_" + std::to_string(n) + ".gps";
  // A save function from the context takes precedence over the default one.
  if (Kontext_.SaveGlobalParameterToFile) return Kontext_.SaveGlobalParameterToFile(blob, datei);
  return SaveGlobalParameterToFile(Kontext_.Instanz, blob, datei);
}

bool TDlgSelectDevice::ResetParameterFlag(int deviceId, std::string& meldung) {
  LOG_FKT("TDlgSelectDevice::ResetParameterFlag");
  if (!Kontext_.Cdi) return false;
  // A device id of 0 or less has no flag to reset and counts as success.
  if (deviceId <= 0) return true;
  TEtsDeviceParam param(Kontext_.Cdi, deviceId);
  // "DeviceId" is set first to 1 and then to the device's id; only two answers of 0 count as
  // success. An answer of 1 adds T(9106) to the message, any other non-zero answer T(9107).
  std::uint8_t r = param.SetDeviceParamData("DeviceId", 1);
  if (r == 0) r = param.SetDeviceParamData("DeviceId", deviceId);
  if (r == 0) return true;
  meldung += " Clear Par-Flag ";
  meldung += r == 1 ? T(9106) : T(9107);
  meldung += " [DeviceId]";
  return false;
}

}  // namespace K47
