// The device tables: project id, group address table, association table and
// communication object table, built from a device in the stand-in ETS peer,
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <Assembler.h>
#include <Classes.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <WinUser.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "FakeEts.h"
#include "GrpAddrTabelle.h"
#include "ObjektTabelle.h"
#include "Objektdescriptor.h"
#include "Projektid.h"
#include "VerbindungsTabelle.h"

using namespace K472Compiler;

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Bytes(const TAsmBlock* block) { return TBytes(block->GetData(), block->GetData() + block->GetLength()); }

void Be16(TBytes& b, std::uint16_t w) {
  b.push_back(static_cast<std::uint8_t>(w >> 8));
  b.push_back(static_cast<std::uint8_t>(w));
}

// One device (id 1, new physical address 1.1.7) in the stand-in ETS, its
// records and association map, and a compiler over them with its two empty
// images.
struct Tabellen : ::testing::Test {
  TFakeEts ets;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  std::unique_ptr<TDatenManager<TDatenStruktur>> records;
  TAssociationsTable associations;
  std::unique_ptr<TCompiler> compiler;
  TMemoryStream output;
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text

  void SetUp() override {
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(cdi.get(), param.get());
    ziel->SetNewPhysAddr(0x1107);
    ziel->pZielsystem->ProjektId.dwSoll = 0x12345678;
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
    Datensaetze({});
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    compiler.reset();
    ziel.reset();
    param.reset();
    cdi.reset();
  }
  // The project records (under the keys 1, 2, ...) and a new compiler over them.
  void Datensaetze(const std::vector<TDatenStruktur>& saetze) {
    compiler.reset();
    TDatenManager<TDatenStruktur>::TMap map;
    std::int32_t key = 0;
    for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
    records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
    compiler = std::make_unique<TCompiler>(ziel.get(), records.get(), param.get(), &associations, &output);
    compiler->InitAsmBcu();
    compiler->InitAsmUserEeprom();
  }
  // `n` group addresses (sub groups 1001.., addresses from 0x0801 on in
  // falling order, so that the table must sort them) on three objects of
  // the device, and the first `m` links in address-major order.
  void Geraet(int n, int m) {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.GeraeteObjekte = {{501, 0}, {502, 1}, {503, 2}};
    ets.Links.clear();
    associations.clear();
    for (int i = 0; i < n; ++i) associations[1001 + i] = static_cast<std::uint16_t>(0x0801 + 3 * (n - 1 - i));
    for (int k = 0; k < m; ++k) ets.Links.emplace_back(501 + k / n % 3, 1001 + k % n);
  }
  // Runs `f`, which must fail a check captioned `caption` with `detail`.
  template <class F>
  void Fehler(F f, const std::string& caption, const std::string& detail) {
    boxen.clear();
    try {
      f();
      ADD_FAILURE() << "no failed check, expected: " << detail;
    } catch (const E_ErrorStr& e) {
      EXPECT_EQ(e.Text.rfind(detail + "\nFile: K472Compiler/Source/", 0), 0u) << e.Text;
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, caption);
    }
  }
};

}  // namespace

TEST_F(Tabellen, ProjektId) {
  TProjektId id(compiler.get(), compiler->BcuProjektId, compiler->UserProjektId);
  id.Einlesen();
  id.Erstellen();
  EXPECT_EQ(Bytes(compiler->BcuProjektId), (TBytes{0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(Bytes(compiler->UserProjektId), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
  // Without a target system the BCU page gets the fixed id as well.
  TCompiler ohne(nullptr, records.get(), param.get(), &associations, &output);
  ohne.InitAsmBcu();
  ohne.InitAsmUserEeprom();
  TProjektId leer(&ohne, ohne.BcuProjektId, ohne.UserProjektId);
  leer.Einlesen();
  leer.Erstellen();
  EXPECT_EQ(Bytes(ohne.BcuProjektId), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// 0, 1 and 77 group addresses with 0, 1 and 200 associations: the exact bytes.
TEST_F(Tabellen, GruppenadressenUndZuordnungen) {
  for (const auto& [n, m] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{77, 200}}) {
    SCOPED_TRACE(std::to_string(n) + " group addresses, " + std::to_string(m) + " associations");
    Geraet(n, m);
    Datensaetze({});
    TGrpAddrTabelle ga(compiler.get(), compiler->BcuGrpAddrTabelle, compiler->UserGrpAddrTabelleSize,
                       compiler->UserGrpAddrTabelle);
    TVerbindungsTabelle vt(compiler.get(), compiler->UserVerbindungsTabelle);
    ga.Einlesen();
    vt.Einlesen();
    EXPECT_EQ(ga.wPhysAddr, 0x1107);
    ga.Erstellen();
    vt.Erstellen(&ga);

    // The linked addresses, each once, ascending.
    std::set<std::uint16_t> verknuepft;
    for (const auto& link : ets.Links) verknuepft.insert(associations[link.second]);
    ASSERT_EQ(verknuepft.size(), static_cast<std::size_t>(n));
    const std::vector<std::uint16_t> adressen(verknuepft.begin(), verknuepft.end());
    TBytes bcu{static_cast<std::uint8_t>(n + 1), 0x11, 0x07};
    for (std::uint16_t a : adressen) Be16(bcu, a);
    EXPECT_EQ(Bytes(compiler->BcuGrpAddrTabelle), bcu);
    EXPECT_EQ(Bytes(compiler->UserGrpAddrTabelleSize), TBytes{static_cast<std::uint8_t>(n + 1)});
    TBytes user;
    if (n > 0) Be16(user, adressen[0]);
    EXPECT_EQ(Bytes(compiler->UserGrpAddrTabelle), user);

    // Entry: index of the address in the table (from 1) in the high byte,
    // object number in the low byte, in ascending order.
    std::set<std::uint16_t> eintraege;
    for (const auto& [objekt, sub] : ets.Links) {
      const auto index = std::find(adressen.begin(), adressen.end(), associations[sub]) - adressen.begin() + 1;
      eintraege.insert(static_cast<std::uint16_t>(index << 8 | (objekt - 501)));
    }
    ASSERT_EQ(eintraege.size(), static_cast<std::size_t>(m));
    TBytes verbindungen{static_cast<std::uint8_t>(m)};
    for (std::uint16_t e : eintraege) Be16(verbindungen, e);
    EXPECT_EQ(Bytes(compiler->UserVerbindungsTabelle), verbindungen);
    EXPECT_TRUE(boxen.empty());
  }
  // 77 addresses and 200 associations fill their windows exactly.
  EXPECT_EQ(compiler->BcuGrpAddrTabelle->GetLength(), compiler->BcuGrpAddrTabelleKlasse->GetSize() - 0u);
}

// A table that does not fit its window stops the compile with a message and
// writes nothing, instead of running into the next window.
TEST_F(Tabellen, ZuGrosseTabellenWerdenAbgelehnt) {
  Geraet(78, 78);
  Datensaetze({});
  TGrpAddrTabelle ga(compiler.get(), compiler->BcuGrpAddrTabelle, compiler->UserGrpAddrTabelleSize,
                     compiler->UserGrpAddrTabelle);
  ga.Einlesen();
  Fehler([&] { ga.Erstellen(); }, "TGrpAddrTabelle::Erstellen()-Error",
         "Zu viele Gruppenadressen: 78 (hoechstens 77)");
  EXPECT_EQ(compiler->BcuGrpAddrTabelle->GetLength(), 0u);
  EXPECT_EQ(compiler->UserGrpAddrTabelleSize->GetLength(), 0u);

  Geraet(70, 201);
  Datensaetze({});
  TGrpAddrTabelle ga2(compiler.get(), compiler->BcuGrpAddrTabelle, compiler->UserGrpAddrTabelleSize,
                      compiler->UserGrpAddrTabelle);
  TVerbindungsTabelle vt(compiler.get(), compiler->UserVerbindungsTabelle);
  ga2.Einlesen();
  Fehler([&] { vt.Erstellen(&ga2); }, "TVerbindungsTabelle::Erstellen()-Error",
         "Zu viele Zuordnungen: 201 (hoechstens 200)");
  EXPECT_EQ(compiler->UserVerbindungsTabelle->GetLength(), 0u);
}

TEST_F(Tabellen, GruppenadressenFehler) {
  const std::string einlesen = "TGrpAddrTabelle::Einlesen()-Error";
  {
    TCompiler c(ziel.get(), records.get(), nullptr, &associations, &output);
    TGrpAddrTabelle ga(&c, nullptr, nullptr, nullptr);
    Fehler([&] { ga.Einlesen(); }, einlesen, "!Compiler->EtsDeviceParam");
  }
  {
    TCompiler c(ziel.get(), records.get(), param.get(), nullptr, &output);
    TGrpAddrTabelle ga(&c, nullptr, nullptr, nullptr);
    Fehler([&] { ga.Einlesen(); }, einlesen, "!Compiler->pmAssociationsTable");
  }
  // A link to a sub group that neither the map nor ETS knows.
  Geraet(2, 2);
  associations.erase(1002);
  TGrpAddrTabelle ga(compiler.get(), compiler->BcuGrpAddrTabelle, compiler->UserGrpAddrTabelleSize,
                     compiler->UserGrpAddrTabelle);
  Fehler([&] { ga.Einlesen(); }, einlesen, "EtsDeviceGrpAddrInfo->Read()");
  // ETS answers for a sub group missing from the map.
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.Untergruppen[1002] = 0x0900;
  }
  ga.Einlesen();
  ga.Erstellen();
  EXPECT_EQ(Bytes(compiler->BcuGrpAddrTabelle), (TBytes{3, 0x11, 0x07, 0x08, 0x04, 0x09, 0x00}));

  // Building without a successful reading is a failed check, not a crash.
  TGrpAddrTabelle ungelesen(compiler.get(), compiler->BcuGrpAddrTabelle, compiler->UserGrpAddrTabelleSize,
                            compiler->UserGrpAddrTabelle);
  Fehler([&] { ungelesen.Erstellen(); }, "TGrpAddrTabelle::Erstellen()-Error",
         "EtsDeviceGrpAddrInfo->GetDataForGrpAddrTabelle(liGrpAddr)");
  TVerbindungsTabelle vt(compiler.get(), compiler->UserVerbindungsTabelle);
  Fehler([&] { vt.Erstellen(&ungelesen); }, "TVerbindungsTabelle::Erstellen()-Error",
         "TVerbindungsTabelle->GetDataForVerbindungsTabelle(liVerbindungsTabInfo)");
  Fehler([&] { vt.Erstellen(nullptr); }, "TVerbindungsTabelle::Erstellen()-Error",
         "TVerbindungsTabelle->GetDataForVerbindungsTabelle(liVerbindungsTabInfo)");
}

namespace {
const char* const kSektion = "Compiler: Objekttabelle K472 (Typ-18)";

TDatenStruktur EtsObjekt(std::int32_t handle, std::int32_t nummer, std::int32_t typ, bool alle) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = 806;
  ds.Param4 = nummer;
  ds.Param8 = typ;
  ds.Bool3 = ds.Bool4 = ds.Bool5 = ds.Bool6 = ds.Bool7 = alle;
  return ds;
}
}  // namespace

TEST_F(Tabellen, Objekttabelle) {
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.ObjektAnzahl = 5;
    ets.Profil[{kSektion, "Objekt0"}] = "10 11";
    ets.Profil[{kSektion, "Objekt1"}] = "20 21";
    ets.Profil[{kSektion, "Objekt2"}] = "1a2B";
    ets.Profil[{kSektion, "Objekt3"}] = "1A 2B";
    ets.Profil[{kSektion, "Objekt4"}] = " 40   41 junk";
  }
  TDatenStruktur nurKommunikation = EtsObjekt(10, 1, 0, false);
  nurKommunikation.Bool4 = true;
  nurKommunikation.Param15 = 0x10000;  // only the low 16 bits count
  TDatenStruktur verknuepft = EtsObjekt(13, 4, 7, false);
  verknuepft.Param15 = 3;
  Datensaetze({EtsObjekt(11, 3, 2, true), nurKommunikation, EtsObjekt(12, 3, 9, false), EtsObjekt(14, 9, 1, true),
               verknuepft});
  compiler->wTypenNummer = 18;
  TObjektTabelle t(compiler.get(), compiler->UserObjektTabelle);
  t.Einlesen();
  t.Erstellen();
  EXPECT_EQ(Bytes(compiler->UserObjektTabelle), (TBytes{5,                       //
                                                        0x10, 0x11, 0x00, 0x00,  // no record
                                                        0x20, 0x21, 0x07, 0xFF,  // communication only, type 0 - 1
                                                        0x1A, 0x2B, 0x00, 0x00,  // no record
                                                        0x1A, 0x2B, 0xDF, 0x01,  // first record of object 3 wins
                                                        0x40, 0x41, 0x03, 0x06}));
  ASSERT_EQ(t.vDescriptoren.size(), 5u);  // object 9 lies outside and stays unused
  const TObjektDescriptor* d = t.FindObjektDescriptor(4);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->fParam15);
  EXPECT_EQ(d->bPrioritaet, 3);
  EXPECT_FALSE(t.FindObjektDescriptor(1)->fParam15);
  EXPECT_TRUE(t.FindObjektDescriptor(1)->fKommunikation);
  EXPECT_FALSE(t.FindObjektDescriptor(1)->fLesen);
  EXPECT_EQ(t.FindObjektDescriptor(2), nullptr);
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Tabellen, ObjekttabelleFehlerUndGrenzen) {
  compiler->wTypenNummer = 18;
  const std::string kopf = "TObjektTabelle::Einlesen()-Error";
  struct Fall {
    const char* wert;  // of Objekt1; null: missing
    std::string detail;
  };
  const Fall faelle[] = {
      {nullptr, "keine Daten für Objekt-1"},
      {"keine Daten", "keine Daten für Objekt-1"},
      {"7", "1 von 2 Daten für Objekt-1"},
      {"", "-1 von 2 Daten für Objekt-1"},
      {"xy 12", "0 von 2 Daten für Objekt-1"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.detail);
    {
      std::lock_guard<std::mutex> lock(ets.Mutex);
      ets.ObjektAnzahl = 2;
      ets.Profil[{kSektion, "Objekt0"}] = "01 02";
      if (f.wert == nullptr) ets.Profil.erase({kSektion, "Objekt1"});
      else ets.Profil[{kSektion, "Objekt1"}] = f.wert;
    }
    TObjektTabelle t(compiler.get(), compiler->UserObjektTabelle);
    Fehler([&] { t.Einlesen(); }, kopf, f.detail);
  }

  // No objects: the count byte only, no key read.
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.ObjektAnzahl = 0;
    ets.Profil.clear();
  }
  TObjektTabelle leer(compiler.get(), compiler->UserObjektTabelle);
  leer.Einlesen();
  leer.Erstellen();
  EXPECT_EQ(Bytes(compiler->UserObjektTabelle), TBytes{0});

  // 100 objects fill the window; 101 are refused before anything is written.
  for (int anzahl : {100, 101}) {
    {
      std::lock_guard<std::mutex> lock(ets.Mutex);
      ets.ObjektAnzahl = anzahl;
      for (int i = 0; i < anzahl; ++i) ets.Profil[{kSektion, "Objekt" + std::to_string(i)}] = "AA BB";
    }
    Datensaetze({});
    compiler->wTypenNummer = 18;
    TObjektTabelle t(compiler.get(), compiler->UserObjektTabelle);
    t.Einlesen();
    if (anzahl == 100) {
      t.Erstellen();
      EXPECT_EQ(compiler->UserObjektTabelle->GetLength(), compiler->UserObjektTabelleKlasse->GetSize());
    } else {
      Fehler([&] { t.Erstellen(); }, "TObjektTabelle::Erstellen()-Error",
             "Zu viele Kommunikationsobjekte: 101 (hoechstens 100)");
      EXPECT_EQ(compiler->UserObjektTabelle->GetLength(), 0u);
    }
  }
}
