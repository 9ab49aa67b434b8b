// The K472 device instance against etshost's project database: a new
// device and its defaults, the stored data (golden file, save and reload),
// the version check, refused and damaged BLOBs, the requests of the
// function objects, reset and the synchronisation with ETS.
#include "DevInstK472Test.h"

#include <IxarGrpAdr.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>

namespace K47Test {
namespace {

using MavuK472::TTs7System;

class DevInstK472 : public TK472Umgebung {};

// The Version section's line of a key.
std::string VersionZeile(const std::string& blob, const std::string& key) {
  auto p = blob.find("\r\n" + key + "=");
  if (p == std::string::npos) return std::string();
  p += 2;
  return blob.substr(p, blob.find("\r\n", p) - p);
}

// The record lines of the live objects, their secondary records without
// Handle and Next (an object that writes itself takes new Handles for them).
std::vector<std::string> Zeilen(TK472Instanz& inst) {
  std::vector<std::string> v;
  for (auto& [h, o] : inst.MapPointer) {
    TDatenStruktur kopf = *inst.GetDatenSatz(o);
    int next = kopf.Next;
    kopf.Next = 0;
    v.push_back(kopf.GetDatensatz());
    for (int n = 0; next > 0 && n < 20; ++n) {
      TDatenStruktur r = *inst.GetDatenSatz(o->System, o->Handle, next);
      next = r.Next;
      r.Handle = r.Next = 0;
      v.push_back(r.GetDatensatz());
    }
  }
  return v;
}

std::string Ersetze(std::string text, const std::string& alt, const std::string& neu) {
  auto p = text.find(alt);
  if (p != std::string::npos) text.replace(p, alt.size(), neu);
  return text;
}

// Bytes of no format, the same in every run.
std::string Zufallsbytes(std::size_t n) {
  std::mt19937 zufall(4711);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(zufall() & 0xFF);
  return s;
}

// ============================================================ new device

TEST_F(DevInstK472, NewDeviceHasSystemObjectItsCommunicationObjectAndDisplay) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  auto* system = Inst->GetPointerFromSystem();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetName(false), "Taster Flur");
  EXPECT_EQ(system->GetAnzahlTasten(), 4);
  EXPECT_EQ(system->GetDeviceId(), Ets->DeviceId);

  // Object 57 of display order 3300, below the system object, in ETS and in the tree.
  TEtsObjekt* o57 = Inst->GetObjectFromObjectNr(57);
  ASSERT_NE(o57, nullptr);
  EXPECT_EQ(o57->GetParent(), system->Handle);
  EXPECT_EQ(o57->GetDisplayOrder(), 3300);
  EXPECT_TRUE(o57->GetEtsObjektFlag());
  EXPECT_EQ(o57->GetEtsObjektValue(), 0);
  EXPECT_EQ(Ets->Parameter(3300), 1);
  EXPECT_TRUE(Ets->Db.ObjektIdVonNummer(Ets->DeviceId, 57).has_value());

  auto* display = Inst->GetPointerDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetName(false), "Display");
  EXPECT_EQ(display->GetParent(), system->Handle);
  EXPECT_EQ(display->GetPosId(), 2);

  // The push-button family with buttons 3 and 4 (pair 2 of four buttons)
  // and the controller family, both switched on by default.
  EXPECT_EQ(Inst->VomTyp(6902).size(), 1u);
  EXPECT_EQ(Inst->VomTyp(6905).size(), 2u);
  EXPECT_EQ(Inst->VomTyp(6922).size(), 1u);

  // The new device was stored in ETS with this program's version and creation marks.
  const std::string blob = Ets->Blob();
  EXPECT_EQ(VersionZeile(blob, "Version"), "Version=SX Version:1.01 Typ:Ixar/K472_18");
  EXPECT_EQ(VersionZeile(blob, "SW-Created-Date"), "SW-Created-Date=12.12.2026 18:00:00");
  EXPECT_EQ(VersionZeile(blob, "DeviceId"), "DeviceId=" + std::to_string(Ets->DeviceId));
  EXPECT_EQ(VersionZeile(blob, "DeviceName"), "DeviceName=Taster Flur");
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
}

TEST_F(DevInstK472, NewDeviceWithoutButtonsFailsBeforeAnyObjectExists) {
  Ets->SetzeParameter(61, 0);
  Inst = Neu();
  EXPECT_FALSE(Inst->CreateNewDevice(&Fenster));
  EXPECT_TRUE(Inst->MapPointer.empty());
  EXPECT_EQ(Inst->GetDevice(), nullptr);
  EXPECT_EQ(Ets->Parameter(3300), 0);
}

TEST_F(DevInstK472, InitModesImportTheFileOrFallBackToTheDefaults) {
  const std::filesystem::path datei = Ordner / "init.k47";
  std::ofstream(datei) << "x";
  const struct {
    char modus;
    bool dateiDa;
    bool importGelingt;
    std::vector<std::string> aufrufe;
    bool meldung;
    char modusDanach;
  } faelle[] = {
      {1, true, true, {"ImportUserDaten"}, false, 1},
      {1, true, false, {"ImportUserDaten"}, true, 0},
      {2, true, true, {"DatenImport:init.k47"}, false, 2},
      {2, false, true, {"ImportUserDaten"}, false, 2},  // a missing init file: as mode 1
      {2, false, false, {"ImportUserDaten"}, true, 0},
      {0, true, true, {}, false, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.modus) + " " + std::to_string(f.dateiDa) + " " + std::to_string(f.importGelingt));
    Import.Aufrufe.clear();
    Import.Antwort = f.importGelingt;
    Meldungen.clear();
    // A fresh ETS device for each case.
    Device.DeviceId = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 10 + static_cast<int>(&f - faelle), 18, 4, "Taster");
    auto inst = Neu();
    inst->SetInitModus(f.modus);
    inst->SetInitDatei(f.dateiDa ? datei.string() : (Ordner / "fehlt.k47").string());
    EXPECT_TRUE(inst->CreateNewDevice(&Fenster));
    EXPECT_EQ(Import.Aufrufe, f.aufrufe);
    EXPECT_EQ(inst->GetInitModus(), f.modusDanach);
    ASSERT_EQ(Meldungen.size(), f.meldung ? 1u : 0u);
    if (f.meldung) {
      EXPECT_EQ(Meldungen[0].Text, "Die Initialisierung erfolgt ohne weitere Daten.");
      EXPECT_EQ(Meldungen[0].Caption, "Gerät erzeugen");
    }
    // The imported file makes the device; otherwise the defaults do.
    EXPECT_EQ(inst->GetPointerDisplay() != nullptr, f.modusDanach == 0);
    EXPECT_NE(inst->GetPointerFromSystem(), nullptr);
    Fenster.Inst = nullptr;
  }
}

// An init file whose import fails, before the device changed (a DB section
// without the device) or after the import had replaced the device's objects
// (a communication object of a display order the application lacks): the
// new device is built with the defaults from an empty device, as one
// without an init file, and ETS keeps only the defaults' objects.
TEST_F(DevInstK472, AFailedInitImportBuildsTheDefaultsFromAnEmptyDevice) {
  TK472Instanz* aktuell = nullptr;
  int adresse = 20;
  // A fresh ETS device with an instance of the mode and init file.
  auto neuesGeraet = [&](char modus, const std::string& datei) {
    Device.DeviceId = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, adresse++, 18, 4, "Taster");
    auto inst = Neu();
    aktuell = inst.get();
    inst->SetInitModus(modus);
    inst->SetInitDatei(datei);
    return inst;
  };
  auto vorgabe = neuesGeraet(0, "");
  ASSERT_TRUE(vorgabe->CreateNewDevice(&Fenster));
  const std::vector<std::string> objekte = vorgabe->Objekte();
  const std::size_t etsObjekte = Ets->Db.Objekte(Device.DeviceId).size();
  const std::string gut = Gespeichert(*vorgabe);
  ASSERT_NE(gut.find("<DB>\r\n"), std::string::npos);
  vorgabe.reset();

  const std::size_t a = gut.find("<DB>\r\n") + 6, e = gut.find("</DB>");
  std::string fremd = gut;
  {
    // The first communication object's display order becomes one the
    // application does not have.
    const std::size_t z = fremd.find(",806,", a);
    ASSERT_LT(z, e);
    const std::size_t anfang = fremd.rfind("\r\n", z) + 2, ende = fremd.find("\r\n", z);
    TDatenStruktur r;
    r.Fill(Win1252ToUtf8(fremd.substr(anfang, ende - anfang)));
    r.Param16 = 9999;
    fremd.replace(anfang, ende - anfang, Utf8ToWin1252(r.GetDatensatz()));
  }
  const struct {
    const char* fall;
    std::string daten;
  } faelle[] = {
      {"empty DB section", std::string(gut).replace(a, e - a, "")},
      {"unknown display order", fremd},
  };
  const std::filesystem::path datei = Ordner / "init.k47";
  Import.Lesen = [&](const std::string& name) {
    TMemoryStream s;
    s.LoadFromFile(name);
    return aktuell->IxarImport(&s, false) == TDeviceInstanzK472::ImportErfolg;
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    std::ofstream(datei, std::ios::binary) << f.daten;
    Meldungen.clear();
    auto inst = neuesGeraet(2, datei.string());
    EXPECT_TRUE(inst->CreateNewDevice(&Fenster));
    EXPECT_EQ(inst->GetInitModus(), 0);
    std::vector<std::string> texte = Texte();
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Die Initialisierung erfolgt ohne weitere Daten."), texte.end())
        << ::testing::PrintToString(texte);
    for (const std::string& t : texte) EXPECT_EQ(t.find("unknown systemhandle"), std::string::npos) << t;
    EXPECT_EQ(inst->Objekte(), objekte);
    TDataBasis* system = inst->GetPointerFromSystem();
    TDataBasis* display = inst->GetPointerDisplay();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetParent(), system->Handle);
    EXPECT_EQ(display->System, system->System);
    EXPECT_EQ(Ets->Db.Objekte(Device.DeviceId).size(), etsObjekte);
  }
  Import.Lesen = nullptr;
}

// ============================================================ stored data

TEST_F(DevInstK472, SaveAndReloadGiveTheSameTreeNamesAndRecords) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  Inst->SetGlobalParamTag(true);
  Inst->GetCompDataStream()->Write("\x01\x02" "abc", 5);
  TEtsObjekt* o57 = Inst->GetObjectFromObjectNr(57);
  o57->SetEtsObjektValue(9);
  o57->Write(*Inst->GetDatenSatz(o57));
  ASSERT_TRUE(Inst->WriteBlob());
  const auto objekte = Inst->Objekte();
  const auto zeilen = Zeilen(*Inst);

  auto zweite = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  EXPECT_EQ(zweite->Objekte(), objekte);
  EXPECT_EQ(Zeilen(*zweite), zeilen);
  EXPECT_EQ(zweite->GetObjectFromObjectNr(57)->GetEtsObjektValue(), 9);
  EXPECT_TRUE(zweite->GetGlobalParamTag());
  EXPECT_EQ(zweite->GetSwCreatedDate(), "12.12.2026 18:00:00");
  EXPECT_EQ(Text(*zweite->GetCompDataStream()), std::string("\x01\x02" "abc"));
  Fenster.Inst = Inst.get();
}

TEST_F(DevInstK472, StoredDataMatchTheGoldenFile) {
  // A device stored by hand in the form of the stored data: loading and
  // storing it again gives the same bytes.
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  ASSERT_FALSE(golden.empty());
  Inst = Neu();
  Setze(*Inst->GetDatenStream(), golden);
  ASSERT_TRUE(Inst->InitData());
  ASSERT_TRUE(Inst->DatenAbgleich(true, false));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Inst->Objekte(), (std::vector<std::string>{"114:Taster Flur", "806:Systemobjekt [Gerät]", "6901:Display"}));
  EXPECT_EQ(F0.Expanded, (std::list<int>{1, 3}));
  std::string text = Gespeichert(*Inst);
  EXPECT_EQ(text, golden);
  EXPECT_EQ(Inst->GetSwCreatedVersion(), "1.0.0.7");
  EXPECT_EQ(Inst->GetSwCreatedDate(), "01.12.2026 10:00:00");
  EXPECT_EQ(Text(*Inst->GetCompDataStream()), "C0FFEE");
}

TEST_F(DevInstK472, CreationMarksBelongToEachDevice) {
  // Device A opened, then device B: saving A still writes A's marks.
  Dm.ExeName = "/opt/k47/K47";
  std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  Ets->SetzeBlob(golden);
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);

  DAL_DEVICE b = Device;
  b.DeviceId = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 6, 18, 4, "Taster Bad");
  auto zweite = std::make_unique<TK472Instanz>(&Main, &b, &F0);
  Fenster.Inst = zweite.get();
  ASSERT_TRUE(zweite->GetDataFromServer(&Fenster, false, false));
  EXPECT_EQ(Dm.SwCreatedDate, "12.12.2026 18:00:00");

  Fenster.Inst = Inst.get();
  const std::string a = Gespeichert(*Inst);
  EXPECT_EQ(VersionZeile(a, "SW-Created-Version"), "SW-Created-Version=1.0.0.7");
  EXPECT_EQ(VersionZeile(a, "SW-Created-Date"), "SW-Created-Date=01.12.2026 10:00:00");
  EXPECT_EQ(Gespeichert(*zweite).find("<GlobalParam>"), std::string::npos);
  EXPECT_FALSE(zweite->GetGlobalParamTag());
  EXPECT_TRUE(Inst->GetGlobalParamTag());
}

TEST_F(DevInstK472, WritingIntoAGivenManagerAndIntoATemporaryOneGiveTheSameStream) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  TMemoryStream leer, mit, ohne;
  TDatenManager<TDatenStruktur> daten(&leer);
  Inst->CopyStrukturDatenToDB(&daten, &mit);
  Inst->CopyStrukturDatenToDB(nullptr, &ohne);
  EXPECT_EQ(Text(mit), Text(ohne));
  EXPECT_EQ(daten.GetCount(), static_cast<int>(Inst->Records().size()));
  // A manager given without a stream is filled anew, for the compiler.
  Inst->CopyStrukturDatenToDB(&daten, nullptr);
  EXPECT_EQ(daten.GetCount(), static_cast<int>(Inst->Records().size()));
  TDatenStruktur r;
  EXPECT_TRUE(daten.Find("Typ", 114, r));
}

// ============================================================ version check

TEST_F(DevInstK472, VersionCheckTable) {
  Inst = Neu();
  TMemoryStream leer;
  TDatenManager<TDatenStruktur> daten(&leer);
  const std::string erwartet = "SX Version:1.01 Typ:Ixar/K472_18";
  const struct {
    const char* version;
    bool mitDaten;
    bool ok;
    std::string meldung;
  } faelle[] = {
      {"SX Version:1.01 Typ:Ixar/K472_18", true, true, ""},
      {"SX Version:1.00 Typ:Ixar/K472_18", true, true, ""},
      {"SX Version:1.00 Typ:Ixar/K472_18", false, false,
       "Falsche Nebenversionsnummer: 1.0\nErwartete Version:\n" + erwartet},
      {"SX Version:1.02 Typ:Ixar/K472_18", true, false,
       "Falsche Nebenversionsnummer: 1.2\nErwartete Version:\n" + erwartet},
      {"SX Version:2.01 Typ:Ixar/K472_18", true, false, "Falsche Hauptversionsnummer: 2.1\nErwartete Version:" + erwartet},
      {"SX Version:1.01 Typ:Ixar/K472_19", true, false, "Unbekannter Versionstyp.\nErwartete Version:\n" + erwartet},
      {"SX Version:1.01", true, false, "Unbekannte Version\nSX Version:1.01\nErwartete Version:\n" + erwartet},
      {"Version 1", true, false, "Unbekannte Version\nVersion 1\nErwartete Version:\n" + erwartet},
      {"", true, false, "Versionsinformation nicht gefunden.\nErwartete Version:\n" + erwartet},
      {"0", true, false, "Versionsinformation nicht gefunden.\nErwartete Version:\n" + erwartet},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.version);
    Meldungen.clear();
    EXPECT_EQ(Inst->VersionCheck(f.mitDaten ? &daten : nullptr, f.version, true), f.ok);
    if (f.ok) {
      EXPECT_TRUE(Meldungen.empty());
      continue;
    }
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, f.meldung);
    EXPECT_EQ(Meldungen[0].Caption, "Versions-Überprüfung");
    EXPECT_EQ(Meldungen[0].Flags, MB_ICONWARNING);
    // Without show, the same answer and no message.
    Meldungen.clear();
    EXPECT_FALSE(Inst->VersionCheck(f.mitDaten ? &daten : nullptr, f.version, false));
    EXPECT_TRUE(Meldungen.empty());
  }
  EXPECT_EQ(Inst->GetVersion(), erwartet);
}

TEST_F(DevInstK472, AFailedVersionCheckRefusesTheWholeBlobWithTheConflictMessage) {
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  Ets->SetzeBlob(Ersetze(golden, "SX Version:1.01", "SX Version:1.02"));
  Inst = Oeffne();
  EXPECT_FALSE(LetztesLaden);
  EXPECT_TRUE(Inst->MapPointer.empty());
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Text,
            "Versionskonflikt!\nDie installierte Software kann die Daten nicht lesen.\nBitte installieren Sie die "
            "benötigte Version.\n\nErwartet: SX Version:1.01 Typ:Ixar/K472_18\nVorhanden: SX Version:1.02 "
            "Typ:Ixar/K472_18\n\nBitte installieren Sie eine neue Software.");
  EXPECT_EQ(Meldungen[1].Caption, "Fehler");
  // The stored data stay as they were.
  EXPECT_EQ(Ets->Blob(), Ersetze(golden, "SX Version:1.01", "SX Version:1.02"));
}

TEST_F(DevInstK472, EmptyBlobStreamLoadsAsAnEmptyDeviceAndAMissingVersionLoadsNothing) {
  Inst = Neu();
  Inst->SetGlobalParamTag(true);
  std::list<int> handles;
  EXPECT_TRUE(Inst->CopyDBDatenToStruktur(handles));
  EXPECT_TRUE(handles.empty());
  EXPECT_FALSE(Inst->GetGlobalParamTag());
  EXPECT_EQ(Inst->GetCompDataStream()->Size(), 0);

  Setze(*Inst->GetDatenStream(), "<Version>\r\nCreate=x\r\n</Version>\r\n<DB>\r\n</DB>\r\n");
  EXPECT_FALSE(Inst->CopyDBDatenToStruktur(handles));
  EXPECT_TRUE(Meldungen.empty());
}

// ============================================================ damaged data

TEST_F(DevInstK472, DamagedBlobsAreReportedAndRefusedAndTheProgramGoesOn) {
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  const auto dbAnfang = golden.find("<DB>\r\n");
  const auto ersteZeile = golden.find("\r\n", golden.find("\r\n", dbAnfang + 6) + 2);  // after header and maker lines
  const struct {
    const char* name;
    std::string blob;
    std::string meldung;  // start of the message
  } faelle[] = {
      {"malformed record line", golden.substr(0, ersteZeile + 2) + "kein;Datensatz\r\n" + golden.substr(ersteZeile + 2),
       "Fehler beim Lesen der Datei:\n"},
      {"DB section without its end", golden.substr(0, golden.find("</DB>")),
       "Fehler beim Lesen der Datei:\nAbschnitt DB fehlt oder ist unvollständig."},
      {"Version section without its end", golden.substr(0, golden.find("</Version>")),
       "Fehler beim Lesen der Datei:\nAbschnitt Version ist unvollständig."},
      {"20 kB of foreign bytes", Zufallsbytes(20000), "Fehler beim Lesen der Datei:\nAbschnitt Version fehlt."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Meldungen.clear();
    Ets->SetzeBlob(f.blob);
    auto inst = Oeffne();
    EXPECT_FALSE(LetztesLaden);
    ASSERT_FALSE(Meldungen.empty());
    EXPECT_EQ(Meldungen[0].Text.substr(0, f.meldung.size()), f.meldung);
    EXPECT_EQ(Meldungen[0].Caption, "Fehler");
    EXPECT_TRUE(inst->MapPointer.empty());
    // Nothing was written over the stored data.
    EXPECT_EQ(Ets->Blob(), f.blob);
    Fenster.Inst = nullptr;
  }
}

// What the load drops or reads as 0 is said in its one message: a record
// whose Handle an earlier one has, a record whose parent is missing, a
// number that is none.
TEST_F(DevInstK472, DroppedRecordsAndUnreadableNumbersAreSaidOnce) {
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  const std::string leer =
      ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,false,false,false,false,false,false,false,false,false,false,,,,,,Ende\r\n";
  std::string blob = Ersetze(golden, "4,Display,6901,1,0,0,2,0,2,100,", "4,Display,6901,1,0,0,2,0,99999999999,100,");
  blob = Ersetze(blob, "</DB>", "6,Doppelt,2,1,0,0" + leer + "50,Waise,2,999,0,0" + leer + "</DB>");
  // ETS holds the golden device's communication object (57), as it does
  // for stored data that agree with it.
  Ets->SetzeParameter(3300, 1);
  Ets->SetzeBlob(blob);
  Meldungen.clear();
  auto inst = Oeffne();
  EXPECT_TRUE(LetztesLaden);
  ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
  const std::string& text = Meldungen[0].Text;
  EXPECT_EQ(Meldungen[0].Caption, "Fehler");
  EXPECT_NE(text.find("Datensätze mit bereits vergebenem Handle wurden verworfen:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("(Handle 6)"), std::string::npos) << text;
  EXPECT_NE(text.find("Datensätze ohne übergeordneten Datensatz:\nWaise (Handle 50): Parent 999 fehlt"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Ungültige Zahlen wurden als 0 gelesen:\nHandle 4: Param3 99999999999"), std::string::npos)
      << text;
  Fenster.Inst = nullptr;
}

TEST_F(DevInstK472, AnEtsImportWithAMalformedRecordLineIsRefusedAndTheDeviceKeepsItsData) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  const auto objekte = Inst->Objekte();
  const auto records = Inst->Records().size();
  std::string daten = Gespeichert(*Inst);
  daten.insert(daten.find("</DB>"), "1,2,3\r\n");
  TMemoryStream stream;
  Setze(stream, daten);
  Meldungen.clear();
  EXPECT_FALSE(Inst->IxarCdiImport(&stream, nullptr));
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text.rfind("Fehler beim Lesen der Datei:", 0), 0u);
  EXPECT_EQ(Inst->Objekte(), objekte);
  EXPECT_EQ(Inst->Records().size(), records);
  // The next save writes the device's own records, not the refused ones.
  EXPECT_TRUE(Inst->WriteBlob());
  EXPECT_EQ(Ets->Blob().find("1,2,3\r\n"), std::string::npos);
}

TEST_F(DevInstK472, BrokenChainsOfSecondaryRecordsAreCutAndTheRestLoads) {
  // The golden device: system object 1 with its secondary record 6,
  // communication object 3 and display 4.
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  const std::string db = golden.substr(golden.find("<DB>") + 6, golden.find("</DB>") - golden.find("<DB>") - 6);
  TDatenManager<TDatenStruktur> daten(db.data(), static_cast<int>(db.size()));
  TDatenStruktur neben;
  ASSERT_TRUE(daten.Find("Handle", 6, neben));
  ASSERT_EQ(neben.Next, 0);
  // ETS holds the golden device's communication object (57), as it does
  // for stored data that agree with it.
  Ets->SetzeParameter(3300, 1);
  auto mitNext = [&](int next) {
    TDatenStruktur r = neben;
    r.Next = next;
    return r.GetDatensatz();
  };
  const struct {
    const char* name;
    int next;
    std::string grund;
  } faelle[] = {
      {"back to its head", 1, "schließt einen Kreis"},
      {"to itself", 6, "schließt einen Kreis"},
      {"to the display's record", 4, "gehört zu einem anderen Objekt"},
      {"to a missing record", 999, "fehlt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Meldungen.clear();
    const std::string blob = Ersetze(golden, neben.GetDatensatz(), mitNext(f.next));
    ASSERT_NE(blob, golden);
    Ets->SetzeBlob(blob);
    auto inst = Oeffne();
    EXPECT_TRUE(LetztesLaden);
    ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
    EXPECT_EQ(Meldungen[0].Text, "Fehlerhafte Folgedatensätze wurden abgetrennt:\nTaster Flur (Handle 1): Folgedatensatz " +
                                     std::to_string(f.next) + " " + f.grund);
    // Every object and record is there; the system object's chain is whole
    // again after it wrote itself, and no other object's record went with it.
    EXPECT_EQ(inst->Objekte(), (std::vector<std::string>{"114:Taster Flur", "806:Systemobjekt [Gerät]", "6901:Display"}));
    const auto records = inst->Records();
    EXPECT_EQ(records.size(), 4u);
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const TDatenStruktur& r) { return r.Handle == 4; }), 1);
    const TDatenStruktur* kopf = inst->GetDatenSatz(inst->GetDevice());
    ASSERT_GT(kopf->Next, 0);
    EXPECT_EQ(inst->GetDatenSatz(0, 1, kopf->Next)->Next, 0);
    Fenster.Inst = nullptr;
  }
}

TEST_F(DevInstK472, UnknownRecordTypeIsReportedSkippedAndKept) {
  Dm.ExeName = "/opt/k47/K47";
  const std::string golden = Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "DevInstK472.blob");
  // ETS holds the golden device's communication object (57), as it does
  // for stored data that agree with it.
  Ets->SetzeParameter(3300, 1);
  Ets->SetzeBlob(golden);
  Inst = Oeffne();
  TDatenStruktur fremd = *Inst->GetDatenSatz(Inst->GetPointerDisplay());
  Fenster.Inst = nullptr;
  Inst.reset();
  fremd.Handle = 50;
  fremd.Typ = 6906;
  fremd.Name = "Altlast";
  const auto ende = golden.find("</DB>");
  Ets->SetzeBlob(golden.substr(0, ende) + fremd.GetDatensatz() + "\r\n" + golden.substr(ende));
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Unbekannter Typ: 6906\nName: Altlast");
  EXPECT_EQ(Meldungen[0].Caption, "TDeviceInstanzK472::InitDataMainStruktur");
  EXPECT_NE(Inst->GetPointerDisplay(), nullptr);
  EXPECT_EQ(Inst->FindHandle(50), nullptr);
  // The record is not lost: the next save keeps it.
  EXPECT_NE(Gespeichert(*Inst).find("Altlast"), std::string::npos);
}

// ============================================================ requests

// ETS is the authority on links (a user links in ETS while the program is
// closed), the stored data on which objects exist. A record names ETS's
// object of its number by an id ETS no longer knows: the open gives it the
// ids of ETS's object of the same number and the same communication object
// with that object's links, ETS keeping them all. ETS's object of the
// number but of another communication object (another button's) is no
// match: the open says the disagreement once, and nothing moves. A record
// whose object ETS lacks keeps its links. No open removes a link from ETS.
enum class TEtsIdArt { GleichesObjekt, AnderesKommObjekt, OhneEtsObjekt };
struct TEtsIdFall {
  const char* Name;
  TEtsIdArt Art;
  int Nummer;  // the object's number
};
void PrintTo(const TEtsIdFall& f, std::ostream* os) { *os << f.Name; }

class DevInstK472EtsIdOeffnen : public DevInstK472, public ::testing::WithParamInterface<TEtsIdFall> {};

TEST_P(DevInstK472EtsIdOeffnen, TakesEtsIdsAndLinksOfTheSameCommunicationObjectOnly) {
  const TEtsIdFall& f = GetParam();
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  const int flur = Ets->Db.GruppenAdresseAnlegen(0x0A06, "Flur");
  const int treppe = Ets->Db.GruppenAdresseAnlegen(0x0A07, "Treppe");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  TEtsObjekt* objekt = Inst->GetObjectFromObjectNr(f.Nummer);
  ASSERT_NE(objekt, nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, objekt->Handle, true));
  ASSERT_TRUE(Inst->LinkToSubGroup(flur, objekt->Handle, true));
  ASSERT_TRUE(Inst->WriteBlob());
  const int alt = objekt->GetDevObjId(), neu = alt + 1000;
  Fenster.Inst = nullptr;
  Inst.reset();
  // ETS's links by device object id, "sub group id" with " send" for the
  // sending one, sorted.
  auto etsLinks = [this] {
    std::vector<std::string> v;
    for (const auto& l : Ets->Db.Links(Ets->DeviceId))
      v.push_back(std::to_string(l.DeviceObjectId) + ":" + std::to_string(l.SubgroupId) + (l.Send ? " send" : ""));
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::string a = std::to_string(alt), n = std::to_string(neu);
  switch (f.Art) {
    case TEtsIdArt::GleichesObjekt:
      // ETS made the object anew under another id; in ETS the user then
      // took one link away and made another.
      Ets->Sql("BEGIN; PRAGMA defer_foreign_keys = ON; UPDATE link SET device_object_id = " + n +
               " WHERE device_object_id = " + a + "; UPDATE device_object SET id = " + n + " WHERE id = " + a +
               "; DELETE FROM link WHERE subgroup_id = " + std::to_string(flur) +
               "; INSERT INTO link(subgroup_id, device_object_id, send) VALUES (" + std::to_string(treppe) + ", " +
               n + ", 0); COMMIT;");
      break;
    case TEtsIdArt::AnderesKommObjekt:
      // ETS's object of the number is rocker 2's communication object, of
      // the same number and type code as button 3's.
      Ets->Sql("BEGIN; PRAGMA defer_foreign_keys = ON; UPDATE link SET device_object_id = " + n +
               " WHERE device_object_id = " + a + "; UPDATE device_object SET id = " + n +
               ", comm_object_id = (SELECT c.id FROM comm_object c JOIN parameter p ON p.id = c.parameter_id "
               "WHERE p.display_order = 2200 AND c.parameter_value = 1 AND c.number = " +
               std::to_string(f.Nummer) + " AND p.application_id = (SELECT application_id FROM device WHERE id = " +
               std::to_string(Ets->DeviceId) + ")) WHERE id = " + a + "; COMMIT;");
      break;
    case TEtsIdArt::OhneEtsObjekt:
      Ets->Sql("DELETE FROM link WHERE device_object_id = " + a + "; DELETE FROM device_object WHERE id = " + a);
      break;
  }
  const auto etsVorher = etsLinks();
  if (f.Art == TEtsIdArt::AnderesKommObjekt) {
    const auto objekte = Ets->Db.Objekte(Ets->DeviceId);
    const auto o = std::find_if(objekte.begin(), objekte.end(), [&](const auto& e) { return e.Id == neu; });
    ASSERT_NE(o, objekte.end());
    ASSERT_EQ(o->DisplayOrder, 2200);
    ASSERT_EQ(o->Nummer, f.Nummer);
  }

  Meldungen.clear();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden) << ::testing::PrintToString(Texte());
  // The open's association update after the load, as the program's open
  // makes it.
  EXPECT_TRUE(Inst->UpdateObjectAssociations());
  objekt = Inst->GetObjectFromObjectNr(f.Nummer);
  ASSERT_NE(objekt, nullptr);
  std::vector<int> links;
  for (const auto& l : objekt->GetSubGroupLinks()) links.push_back(l.SubGroupId);
  // No link leaves ETS, and none comes.
  EXPECT_EQ(etsLinks(), etsVorher);
  if (f.Art == TEtsIdArt::GleichesObjekt) {
    EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
    EXPECT_EQ(objekt->GetDevObjId(), neu);
    EXPECT_EQ(Inst->GetDatenSatz(objekt)->*K472Felder::ObjektEts::DeviceObjectId, neu);
    EXPECT_EQ(links, (std::vector<int>{licht, treppe}));
    return;
  }
  // Said once, naming the number; the object keeps its ids and links.
  ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
  EXPECT_NE(Meldungen[0].Text.find("Gespeicherte Objekte ohne Objekt in der ETS:\n" + std::to_string(f.Nummer) + " "),
            std::string::npos)
      << Meldungen[0].Text;
  if (f.Art == TEtsIdArt::AnderesKommObjekt) {
    EXPECT_NE(Meldungen[0].Text.find("Objekte der ETS ohne gespeicherte Daten:\n" + std::to_string(f.Nummer) + " "),
              std::string::npos)
        << Meldungen[0].Text;
  }
  EXPECT_EQ(objekt->GetDevObjId(), alt);
  EXPECT_EQ(Inst->GetDatenSatz(objekt)->*K472Felder::ObjektEts::DeviceObjectId, alt);
  EXPECT_EQ(links, (std::vector<int>{licht, flur}));
  Fenster.Inst = nullptr;
}

const TEtsIdFall EtsIdFaelle[] = {
    {"SameCommunicationObject", TEtsIdArt::GleichesObjekt, 57},
    {"OtherCommunicationObjectUnderTheNumber", TEtsIdArt::AnderesKommObjekt, 0},
    {"NoEtsObject", TEtsIdArt::OhneEtsObjekt, 0},
};

INSTANTIATE_TEST_SUITE_P(Faelle, DevInstK472EtsIdOeffnen, ::testing::ValuesIn(EtsIdFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DevInstK472, DeviceRequestsOfTheSystemObject) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* system = Inst->GetPointerFromSystem();

  // Kind 13: the display.
  tagWmUserDevice r;
  r.Kind = 13;
  r.Sender = system;
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &r));
  EXPECT_EQ(r.Data, Inst->GetPointerDisplay());
  EXPECT_EQ(system->CallGetPointerDisplay(), Inst->GetPointerDisplay());

  // The same from another object, or through the sender's record only.
  tagWmUserDevice andere;
  andere.Kind = 13;
  andere.Sender = Inst->GetPointerDisplay();
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &andere));
  EXPECT_EQ(andere.Data, nullptr);
  tagWmUserDevice satz;
  satz.Kind = 13;
  satz.SenderRecord = Inst->GetDatenSatz(system);
  EXPECT_TRUE(Inst->UserDeviceMessage(&Fenster, &satz));

  // Neither sender nor record, or no record at all.
  tagWmUserDevice leer;
  leer.Kind = 13;
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &leer));
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, nullptr));

  // Without a display the answer is false and data stays.
  Inst->DeleteInstanz(Inst->GetPointerDisplay(), false, false);
  tagWmUserDevice ohne;
  ohne.Kind = 13;
  ohne.Sender = system;
  int merker = 0;
  ohne.Data = &merker;
  EXPECT_FALSE(Inst->UserDeviceMessage(&Fenster, &ohne));
  EXPECT_EQ(ohne.Data, &merker);
}

TEST_F(DevInstK472, DataTransportRequests) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* system = Inst->GetPointerFromSystem();
  TEtsObjekt* o57 = Inst->GetObjectFromObjectNr(57);

  // Kind 9: the objects of a display order, the count through Value.
  std::int32_t anzahl = -1;
  std::list<TEtsObjekt*> liste;
  tagRecDatenTransport r9;
  r9.Kind = 9;
  r9.Sender = system;
  r9.Value2 = 3300;
  r9.Value = reinterpret_cast<std::intptr_t>(&anzahl);
  r9.Data = &liste;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r9), 1);
  EXPECT_EQ(anzahl, 1);
  EXPECT_EQ(liste, std::list<TEtsObjekt*>{o57});

  // Kind 8 makes the objects of a parameter (the alarm object, display order 1800).
  tagRecDatenTransport r8;
  r8.Kind = 8;
  r8.Sender = system;
  r8.Value2 = 1800;
  r8.Value3 = 1;
  r8.Value4 = 0;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r8), 1);
  EXPECT_EQ(Ets->Parameter(1800), 1);

  // Kind 10 asks before linked objects go: not linked, no question.
  std::list<std::int32_t> orders{1800};
  tagRecDatenTransport r10;
  r10.Kind = 10;
  r10.Sender = system;
  r10.Data = &orders;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r10), 1);
  EXPECT_TRUE(Meldungen.empty());

  // Kind 16 is always refused.
  tagRecDatenTransport r16;
  r16.Kind = 16;
  r16.Sender = system;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r16), 0);

  // A subgroup: kind 6 lists the device's objects linked to it, kind 8 is refused.
  TIxarEtsGruppe gruppe;
  gruppe.EtsId = 77;
  TIxarGrpAdrSub sub(&Fenster, 0, 0, "Licht", 0, gruppe);
  o57->AddSubGroupLink(77, 0x0A05);
  std::list<TEtsObjekt*> verbunden;
  tagRecDatenTransport r6;
  r6.Kind = 6;
  r6.Sender = &sub;
  r6.Data = &verbunden;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r6), 1);
  EXPECT_EQ(verbunden, std::list<TEtsObjekt*>{o57});
  // Without a list to fill the lookup fails, and so does the request.
  tagRecDatenTransport ohneListe = r6;
  ohneListe.Data = nullptr;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &ohneListe), 0);
  tagRecDatenTransport sub8 = r8;
  sub8.Sender = &sub;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &sub8), 0);
  // Kind 6 from another sender goes to the families, which do not serve it.
  tagRecDatenTransport r6s = r6;
  r6s.Sender = system;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &r6s), 0);
  o57->DeleteSubGroupLink(77);

  tagRecDatenTransport leer;
  leer.Kind = 9;
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, &leer), 0);
  EXPECT_EQ(Inst->WmUserDatenTransport(&Fenster, nullptr), 0);
}

TEST_F(DevInstK472, DefaultNamesByDatentyp) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  const struct {
    int typ;
    const char* name;
  } faelle[] = {{6901, "Display"},
                {6902, "Tastsensor-Funktion"},
                {6903, "Sperren"},
                {6904, "Betätigung"},
                {6921, "Status Wippe"},
                {6922, "Raumtemperaturregler-Funktion"},
                {6923, "Sollwerte"},
                {6924, "Funktionalität"},
                {6925, "Raumtemperaturmessung"},
                {6926, "Stellgrößen- und Status-Ausgabe"},
                {6927, "Szenen-Funktion"},
                {6932, "Heizungsuhr"},
                {6933, "Steuerfunktion %d"},
                {6905, nullptr},
                {114, nullptr}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.typ);
    TTestObjekt o(f.typ, 0, 0, "x", 900);
    std::string text = "unverändert";
    EXPECT_EQ(Inst->GetDefaultName(&o, &text), f.name != nullptr);
    EXPECT_EQ(text, f.name ? f.name : "unverändert");
  }
  // A communication object: its ETS name and function; through the request.
  TEtsObjekt* o57 = Inst->GetObjectFromObjectNr(57);
  std::string name;
  tagRecDatenTransport r15;
  r15.Kind = 15;
  r15.Sender = o57;
  r15.Data = &name;
  ASSERT_EQ(SendMessageA(&Fenster, WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&r15)), 1);
  const auto zeilen = Ets->Db.Objekte(Ets->DeviceId);
  auto z = std::find_if(zeilen.begin(), zeilen.end(), [](const EtsHost::TObjektZeile& o) { return o.Nummer == 57; });
  ASSERT_NE(z, zeilen.end());
  EXPECT_EQ(name, z->Funktion.empty() ? z->Name : z->Name + " [" + z->Funktion + "]");
  EXPECT_FALSE(Inst->GetDefaultName(nullptr, &name));
  EXPECT_FALSE(Inst->GetDefaultName(o57, nullptr));
}

// ============================================================ class services

TEST_F(DevInstK472, SystemFlagsPreviewLookupAndDeletion) {
  Inst = Neu();
  // The K472 has no global objects to delete: the check does nothing.
  EXPECT_FALSE(Inst->CheckForDeleteGlobalDeviceObjects(true));
  // Without a system object the flag setters answer true and change nothing.
  EXPECT_TRUE(Inst->SetDbDataSzenen(true));
  bool f[6] = {true, true, true, true, true, true};
  Inst->GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  EXPECT_TRUE(f[0] && f[1] && f[2] && f[3] && f[4] && f[5]);

  Inst.reset();
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  Inst->SetSystemFlags(true, false, false, true, false, false);
  EXPECT_TRUE(Inst->SetDbDataSzenen(true));
  Inst->GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  EXPECT_EQ(std::vector<bool>(f, f + 6), (std::vector<bool>{true, false, true, true, false, false}));
  Inst->SetDbDataSteuerFunktion2(true);
  Inst->SetDbDataUserDeviceParam(true);
  Inst->SetDbDataHeizungsuhr(false);
  Inst->GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  EXPECT_EQ(std::vector<bool>(f, f + 6), (std::vector<bool>{true, true, true, false, false, true}));

  Inst->CleanUpPreviewData();
  Inst->InitializePreviewData(0, 0, 5);
  Inst->InitializePreviewData(3, 0, 0);
  EXPECT_TRUE(Inst->GetPreviewList().empty());
  Inst->InitializePreviewData(3, 1, 17);
  ASSERT_EQ(Inst->GetPreviewList().size(), 1u);
  EXPECT_EQ(Inst->GetPreviewList()[0].Nummer, 3);
  EXPECT_EQ(Inst->GetPreviewList()[0].Art, 1);
  EXPECT_EQ(Inst->GetPreviewList()[0].Handle, 17);
  EXPECT_EQ(Inst->GetPreviewList()[0].Rect.Right, 0);

  EXPECT_EQ(Inst->GetPointerFromHandle(0), nullptr);
  EXPECT_EQ(Inst->GetPointerFromHandle(-5), nullptr);
  EXPECT_EQ(Inst->GetPointerFromHandle(Inst->GetPointerDisplay()->Handle), Inst->GetPointerDisplay());

  // Deletion: node, records, object; posted refreshes only with notify.
  PumpPostedMessages();
  Fenster.Nachrichten.clear();
  auto* display = Inst->GetPointerDisplay();
  const int handle = display->Handle;
  EXPECT_FALSE(Inst->DeleteInstanz(nullptr, false, true));
  EXPECT_TRUE(Inst->DeleteAllChildsFromDatentyp(Inst->GetDevice(), 6901, false, true));
  EXPECT_EQ(Inst->FindHandle(handle), nullptr);
  EXPECT_EQ(F0.Aufrufe.back(), "Delete:Display");
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW,
                                                     WM_USER_UPDATETREENAMES}));
  for (const TDatenStruktur& r : Inst->Records()) EXPECT_NE(r.Handle, handle);
  EXPECT_FALSE(Inst->DeleteAllChildsFromDatentyp(nullptr, 6901, false, false));
  EXPECT_TRUE(Inst->DeleteAllChildsFromDatentyp(Inst->GetDevice(), 6901, false, false));
}

TEST_F(DevInstK472, CreateDisplayOnlyOnceAndWithItsNodeWhenShown) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  auto* system = Inst->GetDevice();
  const auto anzahl = Inst->MapPointer.size();
  EXPECT_FALSE(Inst->CreateDisplay(&Fenster, system, true));
  EXPECT_EQ(Inst->MapPointer.size(), anzahl);
  Inst->DeleteInstanz(Inst->GetPointerDisplay(), false, false);
  F0.Aufrufe.clear();
  EXPECT_TRUE(Inst->CreateDisplay(&Fenster, system, true));
  EXPECT_EQ(F0.Aufrufe, (std::vector<std::string>{"Add:" + std::to_string(system->Handle) + ":Display"}));
}

// ============================================================ reset and sync

TEST_F(DevInstK472, ResetRebuildsTheDeviceAndAsksAgainAfterwards) {
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  const int etsObjekte = Ets->EtsObjektAnzahl();
  const auto objekte = Inst->Objekte();
  Inst->GetPointerDisplay()->SetName("Geändert");
  // A link on object 57: a reset removes it without asking.
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  TEtsObjekt* o57 = Inst->GetObjectFromObjectNr(57);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, o57->Handle, true));
  F0.Aufrufe.clear();
  Meldungen.clear();

  EXPECT_TRUE(Inst->Reset(false));
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Inst->GetPointerDisplay()->GetName(false), "Display");
  ASSERT_NE(Inst->GetObjectFromObjectNr(57), nullptr);
  EXPECT_EQ(Inst->GetObjectFromObjectNr(57)->GetSubGroupLinkCount(), 0);
  EXPECT_TRUE(Ets->Db.Links(Ets->DeviceId).empty());
  EXPECT_EQ(Ets->EtsObjektAnzahl(), etsObjekte);
  EXPECT_EQ(Inst->Objekte().size(), objekte.size());
  EXPECT_EQ(Inst->GetPointerFromSystem()->GetPhysAdr(), "01.01.005");
  ASSERT_GE(F0.Aufrufe.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(F0.Aufrufe.end() - 4, F0.Aufrufe.end()),
            (std::vector<std::string>{"DeleteGrpAdr", "InitData:" + std::to_string(Inst->MapPointer.size()),
                                      "SetDeviceInstanz", "InitGrpAdr"}));
  // The question before linked objects go is back on after the reset.
  EXPECT_FALSE(Inst->Silent);
}

// A reset takes every communication object away, display order by display
// order, before it makes the new device. ETS refuses the first parameter
// the reset writes, then (with that one back) only the last, after it took
// all the others, a linked object among them: each time the reset goes no
// further, says so once and gives back what it changed: the objects, every
// record, ETS's objects with their flags, the links and the parameters.
TEST_F(DevInstK472, AResetThatEtsRefusesLeavesTheDeviceAsItWas) {
  const int licht = Ets->Db.GruppenAdresseAnlegen(0x0A05, "Licht");
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  ASSERT_TRUE(Inst->LinkToSubGroup(licht, Inst->GetObjectFromObjectNr(57)->Handle, true));
  auto stand = [this] {
    std::vector<std::string> s = Inst->Objekte();
    for (const std::string& r : Kanonisch(*Inst)) s.push_back("record " + r);
    std::vector<std::string> ets;
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId))
      ets.push_back("ETS " + EtsText(o.DisplayOrder, o.Nummer) + " flags " + std::to_string(o.Comm) +
                    std::to_string(o.Read) + std::to_string(o.Write) + std::to_string(o.Trans) +
                    std::to_string(o.Update));
    for (auto& l : Ets->Db.Links(Ets->DeviceId))
      ets.push_back("link " + std::to_string(l.ObjektNummer) + " -> " + std::to_string(l.Adresse));
    for (auto& p : Ets->Db.Parameter(Ets->DeviceId))
      ets.push_back("parameter " + std::to_string(p.DisplayOrder) + "=" + std::to_string(p.Wert));
    std::sort(ets.begin(), ets.end());
    s.insert(s.end(), ets.begin(), ets.end());
    return s;
  };
  // The reset writes one parameter for each display order that has objects.
  std::set<int> orders;
  for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) orders.insert(o.DisplayOrder);
  ASSERT_GT(orders.size(), 1u);
  const std::vector<std::string> vorher = stand();
  ASSERT_EQ(std::count(vorher.begin(), vorher.end(), "link 57 -> " + std::to_string(0x0A05)), 1)
      << ::testing::PrintToString(vorher);

  // ETS notes the display order of each parameter it writes, and refuses a
  // display order it has not written yet once it wrote `frei` others (the
  // parameters it gives back it has written).
  Ets->Sql("CREATE TABLE geschrieben(display_order INTEGER)");
  Ets->Sql(
      "CREATE TRIGGER mitschreiben AFTER UPDATE ON device_param BEGIN INSERT INTO geschrieben "
      "SELECT display_order FROM parameter WHERE id = NEW.parameter_id; END;");
  auto geschrieben = [this] {
    std::set<int> v;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Ets->Db.Datei().c_str(), &db), SQLITE_OK);
    sqlite3_exec(
        db, "SELECT display_order FROM geschrieben",
        [](void* ziel, int, char** werte, char**) {
          static_cast<std::set<int>*>(ziel)->insert(werte[0] ? std::atoi(werte[0]) : -1);
          return 0;
        },
        &v, nullptr);
    sqlite3_close(db);
    return v;
  };
  for (const std::size_t frei : {std::size_t{0}, orders.size() - 1}) {
    SCOPED_TRACE(frei ? "ETS refuses the last parameter" : "ETS refuses the first parameter");
    Ets->Sql("DELETE FROM geschrieben");
    Ets->Sql(
        "CREATE TRIGGER nein BEFORE UPDATE ON device_param WHEN (SELECT count(DISTINCT display_order) FROM "
        "geschrieben) >= " +
        std::to_string(frei) +
        " AND (SELECT display_order FROM parameter WHERE id = NEW.parameter_id) NOT IN (SELECT display_order FROM "
        "geschrieben) BEGIN SELECT RAISE(ABORT, 'nein'); END;");
    Meldungen.clear();
    EXPECT_FALSE(Inst->Reset(false));
    Ets->Sql("DROP TRIGGER nein");
    const std::vector<std::string> texte = Texte();
    ASSERT_EQ(texte.size(), 1u) << ::testing::PrintToString(texte);
    EXPECT_NE(texte[0].find("DisplayOrder: "), std::string::npos);
    EXPECT_EQ(geschrieben().size(), frei);
    const std::vector<std::string> nachher = stand();
    std::vector<std::string> a = vorher, b = nachher, weg, neu;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(weg));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(neu));
    EXPECT_EQ(nachher, vorher) << "gone: " << ::testing::PrintToString(weg) << "\nnew: " << ::testing::PrintToString(neu);
    EXPECT_NE(Inst->GetObjectFromObjectNr(57), nullptr);
    EXPECT_FALSE(Inst->Silent);
  }
}

TEST_F(DevInstK472, SyncPassesEtsStatesAndRebuildsThePreview) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  struct TVorschau : TVorschauDienst {
    void SetPreviewData(const std::vector<tagPreviewData>& l) override { Listen.push_back(l.size()); }
    std::vector<std::size_t> Listen;
  } vorschau;
  SetVorschauDienst(&vorschau);
  // A stale entry goes; the buttons 3 and 4 of the new device come back.
  Inst->InitializePreviewData(1, 0, 99);
  EXPECT_TRUE(Inst->DatenAbgleich(true, false));
  SetVorschauDienst(nullptr);
  EXPECT_EQ(vorschau.Listen, std::vector<std::size_t>{2});
  std::vector<int> nummern;
  for (const auto& e : Inst->GetPreviewList()) {
    EXPECT_EQ(e.Art, 0);
    EXPECT_EQ(Inst->FindHandle(e.Handle)->GetTyp(), 6905);
    nummern.push_back(e.Nummer);
  }
  std::sort(nummern.begin(), nummern.end());
  EXPECT_EQ(nummern, (std::vector<int>{3, 4}));
}

TEST_F(DevInstK472, SyncRemovesACommunicationObjectThatEtsNoLongerAgreesWith) {
  Inst = Oeffne();
  ASSERT_TRUE(LetztesLaden);
  struct TAbweichend : TEtsObjekt {
    using TEtsObjekt::TEtsObjekt;
    bool DatenAbgleich(bool, bool) override { return false; }
  };
  auto* o = new TAbweichend(&Fenster, 0, Inst->GetDevice()->Handle, "Verwaist", -1, -1, 99, -1, 1234, 1,
                            T_DB_EnumEtsObjekt::eoaStandard, otKeiner, T_DB_EnumObjektBasis::iotEingang, 0, 0);
  o->Write(*Inst->GetDatenSatz(o));
  Inst->SetPointer2List(o);
  const int handle = o->Handle;
  Meldungen.clear();
  EXPECT_FALSE(Inst->DatenAbgleich(true, false));
  ASSERT_EQ(Meldungen.size(), 1u) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Meldungen[0].Text, "Beim Abgleich der Daten sind Fehler aufgetreten.\nVerwaist");
  EXPECT_EQ(Meldungen[0].Caption, "Fehler: Datenabgleich");
  EXPECT_EQ(Meldungen[0].Flags, MB_ICONSTOP);
  EXPECT_EQ(Inst->FindHandle(handle), nullptr);
  for (const TDatenStruktur& r : Inst->Records()) EXPECT_NE(r.Handle, handle);
  EXPECT_FALSE(Inst->Silent);
  // The other objects are in step: a second sync answers true.
  Meldungen.clear();
  EXPECT_TRUE(Inst->DatenAbgleich(true, false));
  EXPECT_TRUE(Meldungen.empty());
}

}  // namespace
}  // namespace K47Test
