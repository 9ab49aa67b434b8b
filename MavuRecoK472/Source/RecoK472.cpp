/*
 * Rebuilds a K472 device's database from its device-image hex file. The UserSoftware and
 * BcuSoftware sections are read first. Sub-areas of the user software are copied into their own
 * streams, each wrapped in a TRecoDataManagament. Object management is built from the
 * group-address, object and association areas, then one rebuilder per function writes its part
 * into FDatenbank. RecoDeviceImage runs these steps in a fixed order, stops at the first failure
 * with a message box and writes the database only at the end. CreateCommunicationPart reuses the
 * first three steps to write the communication tables as a text file. The object owns every stream
 * and data manager and deletes them in its destructor.
 */
#include "RecoK472.h"

#include "RecoK472Display.h"
#include "RecoK472System.h"
#include "RecoReglerFunktion.h"
#include "RecoSteuerFunktion.h"
#include "RecoSzenenFunktion.h"
#include "RecoTastsensorFunktion.h"
#include "SprMavuRecoK472.h"

#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoErrors.h>
#include <RecoReadHexFile.h>

#include <Classes.h>
#include <FehlerAnzeige.h>
#include <LogFkt.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace MavuRecoK472 {

namespace {

// Source name shown in the detail message box.
constexpr const char* kQuelle = "MavuRecoK472/Source/RecoK472";

// Device areas, last address inclusive.
constexpr std::uint32_t kUserFirst = 0x000, kUserLast = 0x48B;
constexpr std::uint32_t kBcuFirst = 0x100, kBcuLast = 0x1FF;
constexpr std::uint32_t kGruppenAdressen = 0x116;
constexpr std::uint32_t kObjektFirst = 0x006, kObjektLast = 0x196;
constexpr std::uint32_t kAssoFirst = 0x199, kAssoLast = 0x329;
constexpr std::uint32_t kAllgFirst = 0x32F, kAllgLast = 0x33B;
constexpr std::uint32_t kReglerFirst = 0x390, kReglerLast = 0x3DD;
constexpr std::uint32_t kSzenenFirst = 0x3DE, kSzenenLast = 0x426;
constexpr std::uint32_t kSteuerFirst = 0x47C, kSteuerLast = 0x48B;

// Shows a text by id under heading text 16715, with the caller's line and function.
void Meldung(int textId, int zeile, const std::string& funktion) {
  ShowDetailMessageBox(SprMavuRecoK472::Text(textId), SprMavuRecoK472::Text(16715), "", kQuelle, zeile, funktion,
                       0x10);
}

}  // namespace

TRecoK472::TRecoK472(const std::string& imageFileName)
    : FDatenbank(new TIxarDatenbank()),
      FFehler(new TRecoErrors()),
      FStromUserSoftware(new TMemoryStream()),
      FStromBcuSoftware(new TMemoryStream()),
      FStromGruppenAdressen(new TMemoryStream()),
      FStromObjektTabelle(new TMemoryStream()),
      FStromAssoziationen(new TMemoryStream()),
      FStromAllgemeineParam(new TMemoryStream()),
      FStromReglerParam(new TMemoryStream()),
      FStromSzenenParam(new TMemoryStream()),
      FStromSteuerFunktionParam(new TMemoryStream()),
      FImageFileName(imageFileName) {
  LOG_FKT("TRecoK472::TRecoK472");
}

// Object management goes first since it was built over the data managers; the managers go before
// the streams they read.
TRecoK472::~TRecoK472() {
  LOG_FKT("TRecoK472::~TRecoK472");
  delete FObjektManagement;
  for (TRecoDataManagament* d : {FUserSoftware, FBcuSoftware, FGruppenAdressen, FObjektTabelle, FAssoziationen,
                                 FAllgemeineParam, FReglerParam, FSzenenParam, FSteuerFunktionParam}) {
    delete d;
  }
  for (TMemoryStream* s : {FStromUserSoftware, FStromBcuSoftware, FStromGruppenAdressen, FStromObjektTabelle,
                           FStromAssoziationen, FStromAllgemeineParam, FStromReglerParam, FStromSzenenParam,
                           FStromSteuerFunktionParam}) {
    delete s;
  }
  delete FFehler;
  delete FDatenbank;
}

// A successful read replaces any earlier manager. A failed read keeps the earlier one, so the
// result is true whenever a manager exists, even from a previous call.
bool TRecoK472::HexAbschnitt(TRecoDataManagament*& daten, TMemoryStream* strom, const std::string& abschnitt,
                             std::uint32_t first, std::uint32_t last) {
  TStringList zeilen;
  TRecoReadHexFile leser;
  if (leser.ReadHexFile(strom, zeilen, FImageFileName, abschnitt, first, last, 0)) {
    delete daten;
    daten = new TRecoDataManagament(strom, first, last, 0, FFixed);
  }
  return daten != nullptr;
}

bool TRecoK472::CreateDataManagementUserSoftware() {
  LOG_FKT("TRecoK472::CreateDataManagementUserSoftware");
  return HexAbschnitt(FUserSoftware, FStromUserSoftware, "UserSoftware", kUserFirst, kUserLast);
}

bool TRecoK472::CreateDataManagementBcuSoftware() {
  LOG_FKT("TRecoK472::CreateDataManagementBcuSoftware");
  return HexAbschnitt(FBcuSoftware, FStromBcuSoftware, "BcuSoftware", kBcuFirst, kBcuLast);
}

bool TRecoK472::CreateObjektManagement(std::multimap<int, tagRecEtsDbObjectData> etsObjekte) {
  LOG_FKT("TRecoK472::CreateObjektManagement");
  // Needs both sections loaded first.
  if (FBcuSoftware == nullptr || FUserSoftware == nullptr) return false;
  std::uint8_t n = 0;
  // The byte at 0x116 is the entry count n, and the block is that byte plus n two-byte entries.
  // For example, n = 3 copies 7 bytes, 0x116..0x11C.
  if (!FBcuSoftware->GetByteFromAddr(kGruppenAdressen, n)) return false;
  if (!FBcuSoftware->GetMemoryBlock(kGruppenAdressen, 2u * n + 1, FStromGruppenAdressen)) return false;
  delete FGruppenAdressen;
  FGruppenAdressen = new TRecoDataManagament(FStromGruppenAdressen, kGruppenAdressen, kGruppenAdressen + 2u * n, 0,
                                             FFixed);
  // The object table and associations are cut from the user software, so they need
  // CreateDataManagementUserSoftware to have run.
  if (!Bereich(FObjektTabelle, FStromObjektTabelle, kObjektFirst, kObjektLast)) return false;
  if (!Bereich(FAssoziationen, FStromAssoziationen, kAssoFirst, kAssoLast)) return false;
  delete FObjektManagement;
  FObjektManagement = new TRecoObjectManagement(FObjektTabelle, FGruppenAdressen, FAssoziationen, FDatenbank,
                                                FFehler, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, FFixed, 1, 2, 1);
  FObjektManagement->SetListEtsDbObjectData(etsObjekte);
  return true;
}

// Copies a sub-area of the user software into strom and wraps it. On failure the previous manager,
// if any, is left in place.
bool TRecoK472::Bereich(TRecoDataManagament*& daten, TMemoryStream* strom, std::uint32_t first,
                        std::uint32_t last) {
  if (FUserSoftware == nullptr) return false;
  if (!FUserSoftware->GetMemoryBlock(first, last - first + 1, strom)) return false;
  delete daten;
  daten = new TRecoDataManagament(strom, first, last, 0, FFixed);
  return true;
}

bool TRecoK472::CreateDataManagementAllgemeineParam() {
  LOG_FKT("TRecoK472::CreateDataManagementAllgemeineParam");
  return Bereich(FAllgemeineParam, FStromAllgemeineParam, kAllgFirst, kAllgLast);
}

bool TRecoK472::CreateDataManagementReglerParam() {
  LOG_FKT("TRecoK472::CreateDataManagementReglerParam");
  return Bereich(FReglerParam, FStromReglerParam, kReglerFirst, kReglerLast);
}

bool TRecoK472::CreateDataManagementSzenenParam() {
  LOG_FKT("TRecoK472::CreateDataManagementSzenenParam");
  return Bereich(FSzenenParam, FStromSzenenParam, kSzenenFirst, kSzenenLast);
}

bool TRecoK472::CreateDataManagementSteuerFunktionParam() {
  LOG_FKT("TRecoK472::CreateDataManagementSteuerFunktionParam");
  return Bereich(FSteuerFunktionParam, FStromSteuerFunktionParam, kSteuerFirst, kSteuerLast);
}

bool TRecoK472::RecoTsSystemParam(const std::string& geraeteText, int tasten) {
  LOG_FKT("TRecoK472::RecoTsSystemParam");
  // Builds FAllgemeineParam here; the display and key-sensor rebuilds only check that it exists,
  // so they must run after this.
  if (FUserSoftware == nullptr || !CreateDataManagementAllgemeineParam()) return false;
  TRecoK472System reco(FUserSoftware, FAllgemeineParam, FDatenbank, geraeteText, FFehler, FObjektManagement,
                       FBcuSoftware, tasten);
  return reco.RecoParameter();
}

bool TRecoK472::RecoTsDisplayParam() {
  LOG_FKT("TRecoK472::RecoTsDisplayParam");
  // Relies on FAllgemeineParam from RecoTsSystemParam.
  if (FAllgemeineParam == nullptr) return false;
  TRecoK472Display reco(FUserSoftware, FAllgemeineParam, FDatenbank, SprMavuRecoK472::Text(11042), FFehler,
                        FObjektManagement);
  return reco.RecoParameter();
}

bool TRecoK472::RecoTastsensorFunktionParam(int tasten) {
  LOG_FKT("TRecoK472::RecoTastsensorFunktionParam");
  if (FUserSoftware == nullptr || FAllgemeineParam == nullptr) return false;
  auto* reco = new TRecoTastsensorFunktion(FUserSoftware, FAllgemeineParam, FDatenbank, SprMavuRecoK472::Text(12197),
                                           FFehler, FObjektManagement, tasten, FFixed);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

bool TRecoK472::RecoReglerParam(int tasten) {
  LOG_FKT("TRecoK472::RecoReglerParam");
  if (FUserSoftware == nullptr || !CreateDataManagementReglerParam()) return false;
  auto* reco = new TRecoReglerFunktion(FUserSoftware, FReglerParam, FDatenbank, SprMavuRecoK472::Text(14198), FFehler,
                                       FObjektManagement, tasten, FFixed);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

bool TRecoK472::RecoDeviceImage(TMemoryStream* stream, bool saveCopy, const std::string& copyFileName,
                                const std::string& geraeteText, const std::string& versionText, int tasten,
                                std::multimap<int, tagRecEtsDbObjectData> etsObjekte) {
  LOG_FKT("TRecoK472::RecoDeviceImage");
  const char* funktion = "TRecoK472::RecoDeviceImage";
  if (stream == nullptr || FDatenbank == nullptr) return false;
  struct TSchritt {
    std::function<bool()> lauf;
    int text;
  };
  // Order matters: user then BCU software, object management needing both, and the system step
  // creating the general parameters that the next two steps reuse. The display, key-sensor and
  // later steps depend on the steps before them.
  const TSchritt schritte[] = {
      {[&] { return CreateDataManagementUserSoftware(); }, 24211},
      {[&] { return CreateDataManagementBcuSoftware(); }, 24222},
      {[&] { return CreateObjektManagement(etsObjekte); }, 24223},
      {[&] { return RecoTsSystemParam(geraeteText, tasten); }, 24212},
      {[&] { return RecoTsDisplayParam(); }, 16700},
      {[&] { return RecoTastsensorFunktionParam(tasten); }, 16704},
      {[&] { return RecoReglerParam(tasten); }, 16701},
      {[&] { return RecoSzenenParam(); }, 16703},
      {[&] { return RecoSteuerFunktionParam(); }, 16702},
      // The communication objects that the rebuilders entered become
      // records of their own, then everything is written.
      {[&] {
         // Fails when object management is missing, and the database is written only after the
         // object records succeed.
         return FObjektManagement != nullptr && FObjektManagement->WriteObjektDatensaetze() &&
                FDatenbank->Write(stream, versionText);
       },
       24213},
  };
  // The first failing step shows its own text and ends the run; later steps, the database write,
  // the error display and the copy are skipped.
  for (const TSchritt& s : schritte) {
    if (!s.lauf()) {
      Meldung(s.text, __LINE__, funktion);
      return false;
    }
  }
  FFehler->ShowErrors();
  // The copy is saved only after everything succeeded and the errors were shown.
  if (saveCopy) stream->SaveToFile(copyFileName);
  return true;
}

bool TRecoK472::RecoSzenenParam() {
  LOG_FKT("TRecoK472::RecoSzenenParam");
  if (FUserSoftware == nullptr || !CreateDataManagementSzenenParam()) return false;
  TRecoSzenenFunktion reco(FUserSoftware, FSzenenParam, FDatenbank, SprMavuRecoK472::Text(16028), FFehler,
                           FObjektManagement, FFixed);
  return reco.RecoParameter();
}

bool TRecoK472::RecoSteuerFunktionParam() {
  LOG_FKT("TRecoK472::RecoSteuerFunktionParam");
  if (FUserSoftware == nullptr || !CreateDataManagementSteuerFunktionParam()) return false;
  TRecoSteuerFunktion reco(FUserSoftware, FSteuerFunktionParam, FDatenbank, SprMavuRecoK472::Text(16225), FFehler,
                           FObjektManagement, FFixed);
  return reco.RecoParameter();
}

// Writes the group-address, association and object tables of the image to fileName as an INI-style
// text file. It uses an empty ETS object list, so the data comes only from the image.
bool TRecoK472::CreateCommunicationPart(const std::string& fileName) {
  LOG_FKT("TRecoK472::CreateCommunicationPart");
  const char* funktion = "TRecoK472::CreateCommunicationPart";
  std::multimap<int, tagRecEtsDbObjectData> leer;
  TMemoryStream strom;
  TStringList liste;
  if (!CreateDataManagementUserSoftware()) {
    Meldung(24211, __LINE__, funktion);
    return false;
  }
  if (!CreateDataManagementBcuSoftware()) {
    Meldung(24222, __LINE__, funktion);
    return false;
  }
  if (!CreateObjektManagement(leer)) {
    Meldung(24223, __LINE__, funktion);
    return false;
  }
  if (FGruppenAdressen == nullptr || FAssoziationen == nullptr || FObjektTabelle == nullptr ||
      FObjektManagement == nullptr) {
    return false;
  }

  // Group addresses; entry 0, the device's own address, is not listed.
  liste.Add("[Group_Address_Entry]");
  std::uint8_t b = 0;
  if (!FGruppenAdressen->GetByte(0, b)) return false;
  // The count byte includes entry 0, so b - 1 addresses are listed.
  const std::uint8_t n = static_cast<std::uint8_t>(b - 1);
  liste.Add("NumberOfGroupAddresses=" + std::to_string(n));
  std::map<int, std::uint16_t> adressen;
  for (std::uint32_t i = 1; i <= n; ++i) {
    std::uint16_t ga = 0;
    // Entry i sits at offset 2i + 1 of the block: entry 1 at offsets 3..4, entry 2 at 5..6.
    if (!FGruppenAdressen->GetWord(2 * i + 1, ga)) return false;
    liste.Add(std::to_string(i) + "=" + std::to_string(ga));
    adressen[static_cast<int>(i)] = ga;
  }

  // Associations. One without a sending value (no group addresses at all, or
  // none for its object) gets an empty sending line, and the walk goes on,
  // so every association of the count line is listed.
  liste.Add("[Group_Association_Entry]");
  std::uint8_t m = 0;
  if (!FAssoziationen->GetByte(0, m)) return false;
  liste.Add("NumberOfAssociation=" + std::to_string(m));
  std::vector<int> genannt;
  for (std::uint32_t i = 1; i <= m; ++i) {
    std::uint8_t objekt = 0, eintrag = 0;
    // Association i keeps its group-address entry at offset 2i - 1 and its object number at 2i;
    // association 1 uses offsets 1 and 2.
    if (!FAssoziationen->GetByte(2 * i, objekt) || !FAssoziationen->GetByte(2 * i - 1, eintrag)) return false;
    const std::string nr = std::to_string(i);
    liste.Add(nr + "_ObjectNumber=" + std::to_string(objekt));
    liste.Add(nr + "_NumberGaConnection=" + std::to_string(eintrag));
    genannt.push_back(objekt);
    std::string senden;
    if (!adressen.empty()) {
      bool gefunden = false;
      std::vector<std::uint16_t> erste, zweite;
      FObjektManagement->GetObjektGroupAddresses(objekt, gefunden, erste, zweite);
      auto it = adressen.find(eintrag);
      // "1" when the association's group address equals the object's first group address, "0" when
      // it differs. It stays empty when the entry number is not a listed address or the object has
      // none.
      if (!erste.empty() && it != adressen.end()) senden = it->second == erste.front() ? "1" : "0";
    }
    liste.Add(nr + "_fSending=" + senden);
  }
  // Sorted and deduplicated so the binary_search below works.
  std::sort(genannt.begin(), genannt.end());
  genannt.erase(std::unique(genannt.begin(), genannt.end()), genannt.end());

  std::uint8_t k = 0;
  if (!FObjektTabelle->GetByte(0, k)) return false;
  liste.Add("[Group_Object_Entry]");
  liste.Add("NumberOfObjects=" + std::to_string(k));
  // Objects are numbered from 0, and fPresent is 1 only for objects named by some association.
  for (int i = 0; i < k; ++i) {
    std::uint8_t flags = 0, typ = 0, laenge = 0;
    FObjektManagement->GetObjektData(i, flags, typ, laenge);
    const std::string nr = std::to_string(i);
    liste.Add("Object-Number=" + nr);
    liste.Add(nr + (std::binary_search(genannt.begin(), genannt.end(), i) ? "_fPresent=1" : "_fPresent=0"));
    liste.Add(nr + "_Flags=" + std::to_string(flags));
    liste.Add(nr + "_DataPointType=" + std::to_string(typ));
    liste.Add(nr + "_LengthInBits=" + std::to_string(laenge));
  }

  strom.Clear();
  liste.SaveToStream(strom);
  // Rewinds after writing the list so the whole stream is saved.
  strom.SetPosition(0);
  strom.SaveToFile(fileName);
  return true;
}

}  // namespace MavuRecoK472
