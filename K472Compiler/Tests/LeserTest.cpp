// The record readers: the cross-check fixture of every function family read
// back field by field, one table of cases per reader family, and the
// refusal of damaged chains, scene positions and switching times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>

#include <WinUser.h>

#include "CompilerFehler.h"
#include "DbBetaetigung.h"
#include "DbDisplay.h"
#include "DbHeizungsuhr.h"
#include "DbReglerFunktion.h"
#include "DbSperrverhalten.h"
#include "DbSteuerFunktion.h"
#include "DbSzene.h"
#include "DbWippeStatus.h"

using namespace K472Compiler;

namespace {

using TQuelle = TDatenManager<TDatenStruktur>;

// A record with its head fields; the rest is set by the caller.
TDatenStruktur Satz(std::int32_t handle, std::int16_t typ, std::int32_t parent = 1, std::int32_t next = 0) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = typ;
  ds.Parent = parent;
  ds.System = 1;
  ds.Next = next;
  return ds;
}

// Records under the keys 1, 2, 3, ... in the order given.
std::unique_ptr<TQuelle> Quelle(std::initializer_list<TDatenStruktur> saetze) {
  TQuelle::TMap map;
  std::int32_t key = 0;
  for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
  return std::make_unique<TQuelle>(map, nullptr);
}

std::unique_ptr<TQuelle> Kreuzprobe() {
  std::ifstream in(std::filesystem::path(K47_TEST_DATA_DIR) / "Datensaetze" / "Kreuzprobe.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return std::make_unique<TQuelle>(text.data(), static_cast<int>(text.size()));
}

// Records the message boxes and answers them, so that a failed check runs
// without a display.
struct Leser : ::testing::Test {
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text
  void SetUp() override {
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxHandler({}); }

  // Runs `f`, which must fail a check with `caption` whose text starts with
  // `detail` and the reader's source unit.
  template <class F>
  void Fehler(F f, const std::string& caption, const std::string& detail) {
    boxen.clear();
    try {
      f();
      ADD_FAILURE() << "no failed check, expected: " << detail;
    } catch (const E_ErrorStr& e) {
      EXPECT_EQ(e.Text.rfind(detail + "\nFile: K472Compiler/Source/Db", 0), 0u) << e.Text;
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, caption);
      EXPECT_EQ(boxen[0].second, e.Text);
    }
  }
};

tagSchaltDaten Zeit(int stunde, int minute, int wochentag, int datenTyp, int wert) {
  tagSchaltDaten s;
  s.snStunde = static_cast<std::int16_t>(stunde);
  s.snMinute = static_cast<std::int16_t>(minute);
  s.eWochentag = static_cast<std::int16_t>(wochentag);
  s.snDatenTyp = static_cast<std::int16_t>(datenTyp);
  s.snWert = static_cast<std::int16_t>(wert);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// The cross-check fixture: records of every function family as the function
// objects write them, read back field by field.

TEST_F(Leser, KreuzprobeTastsensor) {
  auto src = Kreuzprobe();
  TDbBetaetigung b;
  ASSERT_TRUE(b.Einlesen(src.get()));
  const std::uint8_t betaetigung[7] = {0, 2, 1, 0, 2, 1, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(b.eBetaetigung[i], betaetigung[i]) << i;

  TDbSperrverhalten s;
  ASSERT_TRUE(s.Einlesen(src.get()));
  EXPECT_EQ(s.eSperrverhalten, 1);
  EXPECT_EQ(s.eVerhaltenWieWippe, 3);
  EXPECT_EQ(s.ePolaritaetSperrobjekt, 1);
  const std::uint8_t gesperrt[7] = {0, 1, 0, 1, 0, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.eWippeGesperrt[i], gesperrt[i]) << i;

  TDbDisplay d;
  ASSERT_TRUE(d.Einlesen(src.get()));
  EXPECT_EQ(d.eAnzeige, 2);
  EXPECT_EQ(d.nWechselzeit, 7);
  EXPECT_EQ(d.eDisplay, 1);

  TDbWippeStatus w;
  w.Einlesen(src.get(), 40);
  EXPECT_EQ(w.eStatusObjektAnzeigenUeber, 4);
  EXPECT_EQ(w.GetStatusLedByte(0), 3);
  EXPECT_EQ(w.GetStatusLedByte(1), 0);
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Leser, KreuzprobeRegler) {
  auto src = Kreuzprobe();
  TDbReglerFunktion r;
  ASSERT_TRUE(r.Einlesen(src.get()));
  // Main record.
  EXPECT_EQ(r.eBetriebsmodusUmschaltung, 1);
  EXPECT_EQ(r.eReglerBetriebsart, 3);
  EXPECT_EQ(r.eReglerBedienungSperrbar, 1);
  EXPECT_EQ(r.eReglerAbschalten, 2);
  EXPECT_EQ(r.eReglerParam7, 9);
  EXPECT_EQ(r.eHeizenKuehlenUmschaltung, 1);
  EXPECT_EQ(r.eBetriebsartHeizenKuehlenReset, 2);
  EXPECT_EQ(r.eAutoSendUmschaltung, 1);
  EXPECT_EQ(r.eFrostschutzAutomatik, 1);
  EXPECT_EQ(r.nVerzoegerungFensterstatus, 15);
  EXPECT_EQ(r.nFrostschutzdauerAutomatikBetrieb, 120);
  EXPECT_EQ(r.nZyklischesSendenUmschaltung, 30);
  EXPECT_EQ(r.eRegelkreise, 2);
  EXPECT_EQ(r.eArtHeizregelung, 1);
  EXPECT_EQ(r.eArtHeizung, 3);
  EXPECT_EQ(r.eArtKuehlregelung, 2);
  EXPECT_EQ(r.eArtKuehlung, 4);
  EXPECT_EQ(r.eVentilschutz, 1);
  EXPECT_EQ(r.fStellgrHeizenKuehlenGemObjekt, 0);
  EXPECT_EQ(r.eSperrobjektZusatzstufe, 1);
  // First secondary record (its Param14 holds a setting the compiler does not read).
  EXPECT_EQ(r.nProportionalbereichHeizen, 30);
  EXPECT_EQ(r.nNachstellzeitHeizen, 150);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerHeizen, 5);
  EXPECT_EQ(r.nProportionalbereichKuehlen, 40);
  EXPECT_EQ(r.nNachstellzeitKuehlen, 200);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerKuehlen, 6);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerHeizen, 7);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerKuehlen, 8);
  EXPECT_EQ(r.eArtHeizregelungZusatzstufe, 1);
  EXPECT_EQ(r.eArtKuehlregelungZusatzstufe, 2);
  EXPECT_EQ(r.eArtZusatzheizung, 3);
  EXPECT_EQ(r.eArtZusatzkuehlung, 4);
  // Second.
  EXPECT_EQ(r.nProportionalbereichZusatzHeizen, 31);
  EXPECT_EQ(r.nNachstellzeitZusatzHeizen, 151);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerZusatzHeizen, 9);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerZusatzHeizen, 10);
  EXPECT_EQ(r.nProportionalbereichZusatzKuehlen, 41);
  EXPECT_EQ(r.nNachstellzeitZusatzKuehlen, 201);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerZusatzKuehlen, 11);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerZusatzKuehlen, 12);
  // Third.
  EXPECT_EQ(r.eArtHeizregelungRk2, 2);
  EXPECT_EQ(r.eArtKuehlregelungRk2, 1);
  EXPECT_EQ(r.eArtHeizungRk2, 4);
  EXPECT_EQ(r.eArtKuehlungRk2, 5);
  EXPECT_EQ(r.nProportionalbereichHeizenRk2, 32);
  EXPECT_EQ(r.nNachstellzeitHeizenRk2, 152);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerHeizenRk2, 13);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerHeizenRk2, 14);
  EXPECT_EQ(r.nProportionalbereichKuehlenRk2, 42);
  EXPECT_EQ(r.nNachstellzeitKuehlenRk2, 202);
  EXPECT_EQ(r.nObereHysteresegrenze2PunktReglerKuehlenRk2, 15);
  EXPECT_EQ(r.nUntereHysteresegrenze2PunktReglerKuehlenRk2, 16);
  // Set points and their secondary record.
  EXPECT_FLOAT_EQ(r.dBasisTemperatur, 21.5f);
  EXPECT_EQ(r.eAenderungNachtTemp, 1);
  EXPECT_EQ(r.eAenderungStandbyTemp, 2);
  EXPECT_EQ(r.nSolltempFrostschutz, 70);
  EXPECT_EQ(r.nSolltempHitzeschutz, 350);
  EXPECT_EQ(r.eTotzonenPosition, 1);
  EXPECT_EQ(r.nTotzoneHeizenKuehlen, 20);
  EXPECT_EQ(r.nSendenSolltempAenderungUm, 5);
  EXPECT_EQ(r.nZyklischesSendenSolltemp, 15);
  EXPECT_EQ(r.nVerstellungBasisSolltempOben, 30);
  EXPECT_EQ(r.nVerstellungBasisSolltempUnten, 30);
  EXPECT_EQ(r.nAbsenkenSolltempStandbyHeizen, 20);
  EXPECT_EQ(r.nAbsenkenSolltempNachtHeizen, 40);
  EXPECT_EQ(r.nAnhebenSolltempStandbyKuehlen, 20);
  EXPECT_EQ(r.nAnhebenSolltempNachtKuehlen, 40);
  EXPECT_EQ(r.eAenderungSollwertBasisTemp, 1);
  EXPECT_EQ(r.eTotzonenverschiebung, 3);
  EXPECT_EQ(r.fBasisSollwertDauerhaft, 1);
  EXPECT_EQ(r.fSollwertverschiebungDauerhaft, 0);
  EXPECT_EQ(r.eAenderungSollwertBasisTempRk2, 1);
  EXPECT_FLOAT_EQ(r.dBasisTemperaturRk2, -0.5f);
  EXPECT_EQ(r.nStufenabstandGrundZusatzStufe, 10);
  EXPECT_EQ(r.nAbsenkenSolltempStandbyHeizenRk2, 21);
  EXPECT_EQ(r.nAbsenkenSolltempNachtHeizenRk2, 41);
  EXPECT_EQ(r.nAnhebenSolltempStandbyKuehlenRk2, 22);
  EXPECT_EQ(r.nAnhebenSolltempNachtKuehlenRk2, 42);
  EXPECT_EQ(r.eWertigkeitStufeSollwertverschiebung, 2);
  EXPECT_EQ(r.eEigeneSollwerteRk2, 1);
  // Functionality, measurement, control-value and status output.
  EXPECT_EQ(r.eBetriebsmodusNachReset, 2);
  EXPECT_EQ(r.eAnwesenheitsErfassung, 1);
  EXPECT_EQ(r.nDauerKomfortVerlaengerung, 120);
  EXPECT_EQ(r.eTemperaturErfassung, 1);
  EXPECT_EQ(r.eMesswertbildungInternExtern, 2);
  EXPECT_EQ(r.nAbgleichInternerFuehler, -10);
  EXPECT_EQ(r.nAbgleichExternerFuehler, 15);
  EXPECT_EQ(r.nAbfragezeitExternerFuehler, 60);
  EXPECT_EQ(r.nSendenBeiRaumtemperaturAenderungUm, 5);
  EXPECT_EQ(r.nZyklischesSendenRaumtemperatur, 30);
  EXPECT_EQ(r.nAutoSendenAenderungUm, 10);
  EXPECT_EQ(r.nZykluszeitSchaltendeStellgroesse, 15);
  EXPECT_EQ(r.nZykluszeitAutoSenden, 20);
  EXPECT_EQ(r.ePolaritaetStellgroesseHeizen, 1);
  EXPECT_EQ(r.ePolaritaetStellgroesseKuehlen, 0);
  EXPECT_EQ(r.eStatusRegler, 2);
  EXPECT_EQ(r.eEinzelStatus, 1);
  EXPECT_EQ(r.ePolaritaetStellgroesseHeizenRk2, 1);
  EXPECT_EQ(r.ePolaritaetStellgroesseKuehlenRk2, 0);
  EXPECT_EQ(r.ePolaritaetGrundstufeHeizen, 1);
  EXPECT_EQ(r.ePolaritaetZusatzstufeHeizen, 0);
  EXPECT_EQ(r.ePolaritaetGrundstufeKuehlen, 1);
  EXPECT_EQ(r.ePolaritaetZusatzstufeKuehlen, 0);
  EXPECT_EQ(r.fBool3, 1);
  EXPECT_EQ(r.eMeldungHeizen, 1);
  EXPECT_EQ(r.eMeldungKuehlen, 0);
}

TEST_F(Leser, KreuzprobeHeizungsuhrSzenenSteuerfunktionen) {
  auto src = Kreuzprobe();
  TDbHeizungsuhr h;
  ASSERT_TRUE(h.Einlesen(src.get()));
  EXPECT_EQ(h.ePolaritaetSperrobjekt, 1);
  EXPECT_EQ(h.eHeizungsuhrAktiv, 1);
  EXPECT_EQ(h.eSperrenUeberBus, 1);
  ASSERT_EQ(h.vSchaltDaten.size(), 28u);
  for (std::size_t k = 0; k < 28; ++k) {
    tagSchaltDaten erwartet;
    if (k == 0) erwartet = Zeit(6, 30, 1, 0, 1);    // Monday, comfort
    if (k == 1) erwartet = Zeit(0, 0, 10, 0, 3);    // every day, night
    if (k == 27) erwartet = Zeit(17, 15, 8, 0, 2);  // Monday to Friday, standby
    EXPECT_EQ(h.vSchaltDaten[k], erwartet) << "slot " << k + 1;
  }

  TDbSzenenFunktion sz;
  ASSERT_TRUE(sz.Einlesen(src.get()));
  const std::uint8_t datentyp[8] = {1, 2, 3, 2, 1, 2, 3, 1};
  const std::uint8_t wertetyp[8] = {0, 1, 0, 2, 0, 1, 0, 0};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(sz.eDatentyp[k], datentyp[k]) << k;
    EXPECT_EQ(sz.eWerteTyp[k], wertetyp[k]) << k;
  }
  ASSERT_EQ(sz.vSzenen.size(), 8u);
  for (int s = 1; s <= 8; ++s) {
    for (int k = 1; k <= 8; ++k) {
      const TDbSzene& szene = sz.vSzenen[static_cast<std::size_t>(s - 1)];
      EXPECT_EQ(szene.nProzent[k - 1], (10 * s + k) % 101) << s << "/" << k;
      EXPECT_EQ(szene.nWert[k - 1], (30 * s + k) % 256) << s << "/" << k;
      EXPECT_EQ(szene.eJalousiePosition[k - 1], (s + k) % 2) << s << "/" << k;
      EXPECT_EQ(szene.eAusgangSenden[k - 1], (s + k) % 3 == 0 ? 1 : 0) << s << "/" << k;
      EXPECT_EQ(szene.eWertSchaltenAusgang[k - 1], (s * k) % 2) << s << "/" << k;
    }
  }

  TDbSteuerFunktionen sf;
  ASSERT_TRUE(sf.Einlesen(src.get()));
  ASSERT_EQ(sf.mapSteuerFunktionen.size(), 2u);
  const TDbSteuerFunktion& f1 = sf.mapSteuerFunktionen.at(1);
  EXPECT_EQ(f1.nNummer, 1);
  EXPECT_EQ(f1.eFunktion, 1);
  EXPECT_EQ(f1.nBasisTemperaturUeberschreiten, 250);
  EXPECT_EQ(f1.nBasisTemperaturUnterschreiten, 180);
  EXPECT_EQ(f1.nVerzoegerungUeberschreiten, 5);
  EXPECT_EQ(f1.nVerzoegerungUnterschreiten, 10);
  EXPECT_EQ(f1.eDatenTyp, 1);
  EXPECT_EQ(f1.eWertBeiUeberschreiten, 1);
  EXPECT_EQ(f1.eWertBeiUnterschreiten, 0);
  EXPECT_EQ(f1.ePolaritaetSperrObjekt, 1);
  EXPECT_EQ(f1.eSperrObjekt, 1);
  ASSERT_EQ(f1.vSchaltDaten.size(), 2u);
  EXPECT_EQ(f1.vSchaltDaten[0], Zeit(22, 15, 0, 1, 1));
  EXPECT_EQ(f1.vSchaltDaten[1], Zeit(8, 0, 0, 5, 255));
  const TDbSteuerFunktion& f2 = sf.mapSteuerFunktionen.at(2);
  EXPECT_EQ(f2.nNummer, 2);
  EXPECT_EQ(f2.eFunktion, 2);
  EXPECT_EQ(f2.eDatenTyp, 5);
  EXPECT_EQ(f2.eWertBeiUeberschreiten, 2);
  EXPECT_EQ(f2.eWertBeiUnterschreiten, 3);
  EXPECT_EQ(f2.nWertBeiUeberschreiten, 200);
  EXPECT_EQ(f2.nWertBeiUnterschreiten, 20);
  EXPECT_EQ(f2.eSperrObjekt, 0);
  EXPECT_EQ(f2.vSchaltDaten[0], tagSchaltDaten{});
  EXPECT_EQ(f2.vSchaltDaten[1], Zeit(12, 0, 0, 5, 10));
  EXPECT_TRUE(boxen.empty());
}

// ---------------------------------------------------------------------------
// Push-button sensor readers.

TEST_F(Leser, TastsensorLeser) {
  // Change time: tenths of a second into half seconds, integer division.
  const std::pair<std::int32_t, std::int32_t> wechsel[] = {{100, 20}, {5, 1}, {4, 0}, {-5, -1}};
  for (const auto& [param4, halbe] : wechsel) {
    TDatenStruktur ds = Satz(12, 6901);
    ds.Param4 = param4;
    ds.Param3 = 300;  // a byte setting stored as 300 reads as 44
    TDbDisplay d;
    ASSERT_TRUE(d.Einlesen(Quelle({ds}).get()));
    EXPECT_EQ(d.nWechselzeit, halbe) << param4;
    EXPECT_EQ(d.eAnzeige, 44);
  }

  // Two operation records: the one with the lower key counts.
  TDatenStruktur erster = Satz(20, 6904);
  erster.Param3 = 1;
  TDatenStruktur zweiter = Satz(10, 6904);
  zweiter.Param3 = 2;
  TDbBetaetigung b;
  ASSERT_TRUE(b.Einlesen(Quelle({erster, zweiter}).get()));
  EXPECT_EQ(b.eBetaetigung[1], 1);

  // No record, or no records at all: false, members untouched.
  auto leer = Quelle({Satz(5, 6922)});
  TDbDisplay d;
  d.nWechselzeit = 9;
  EXPECT_FALSE(d.Einlesen(leer.get()));
  EXPECT_FALSE(d.Einlesen(nullptr));
  EXPECT_EQ(d.nWechselzeit, 9);
  TDbSperrverhalten s;
  EXPECT_FALSE(s.Einlesen(leer.get()));
  EXPECT_FALSE(b.Einlesen(leer.get()));
  EXPECT_EQ(b.eBetaetigung[1], 1);
  EXPECT_TRUE(boxen.empty());

  // A rocker without its status record stops the compile.
  TDbWippeStatus w;
  Fehler([&] { w.Einlesen(leer.get(), 40); }, "TDbWippeStatus::Einlesen()-Error",
         "Suchfehler: Find<int>(\"Typ\", ncK472TsWippeStatus)");
  Fehler([&] { w.Einlesen(nullptr, 40); }, "TDbWippeStatus::Einlesen()-Error", "keine Daten");
}

TEST_F(Leser, StatusLedCodes) {
  const std::uint8_t links[8] = {2, 2, 0, 3, 3, 0, 1, 0};
  const std::uint8_t rechts[8] = {2, 0, 2, 3, 0, 3, 1, 0};
  TDbWippeStatus w;
  for (std::uint8_t modus = 0; modus < 8; ++modus) {
    w.eStatusObjektAnzeigenUeber = modus;
    EXPECT_EQ(w.GetStatusLedByte(0), links[modus]) << int(modus);
    EXPECT_EQ(w.GetStatusLedByte(1), rechts[modus]) << int(modus);
    EXPECT_EQ(w.GetStatusLedByte(255), rechts[modus]) << int(modus);
  }
  for (std::uint8_t modus : {std::uint8_t{8}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
    w.eStatusObjektAnzeigenUeber = modus;
    Fehler([&] { w.GetStatusLedByte(0); }, "TDbWippeStatus::GetStatusLedByte()-Error",
           "Dieses enum 'TEnumStatusObjektAnzeigenUeber' wird nicht unterstuetzt!");
  }
}

// ---------------------------------------------------------------------------
// Controller readers.

namespace {
// A controller (Handle 20) with `sekundaer` secondary records 21, 22, ...
std::vector<TDatenStruktur> Regler(int sekundaer) {
  std::vector<TDatenStruktur> v;
  v.push_back(Satz(20, 6922, 1, sekundaer > 0 ? 21 : 0));
  v.back().Param3 = 1;
  for (int i = 1; i <= sekundaer; ++i) v.push_back(Satz(20 + i, 2, 20, i < sekundaer ? 21 + i : 0));
  return v;
}
std::unique_ptr<TQuelle> Quelle(const std::vector<TDatenStruktur>& saetze) {
  TQuelle::TMap map;
  std::int32_t key = 0;
  for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
  return std::make_unique<TQuelle>(map, nullptr);
}
}  // namespace

TEST_F(Leser, ReglerLeser) {
  // Base temperature in tenths as a float.
  for (const auto& [param3, grad] : {std::pair{215, 21.5f}, std::pair{-5, -0.5f}, std::pair{0, 0.0f}}) {
    auto saetze = Regler(3);
    saetze.push_back(Satz(30, 6923, 20, 31));
    saetze.back().Param3 = param3;
    saetze.push_back(Satz(31, 2, 30));
    TDbReglerFunktion r;
    ASSERT_TRUE(r.Einlesen(Quelle(saetze).get()));
    EXPECT_FLOAT_EQ(r.dBasisTemperatur, grad);
  }

  // Without a controller everything stays 0.
  TDbReglerFunktion leer;
  EXPECT_FALSE(leer.Einlesen(Quelle({Satz(1, 114)}).get()));
  EXPECT_EQ(leer.eBetriebsmodusUmschaltung, 0);

  // A byte setting stored as 300 reads as 44; the setting objects of a
  // second controller are never looked at; missing setting objects are silent.
  {
    auto saetze = Regler(3);
    saetze[0].Param4 = 300;
    saetze.push_back(Satz(90, 6922));
    saetze.push_back(Satz(91, 6924, 90));
    saetze.back().Param3 = 7;
    TDbReglerFunktion r;
    ASSERT_TRUE(r.Einlesen(Quelle(saetze).get()));
    EXPECT_EQ(r.eReglerBetriebsart, 44);
    EXPECT_EQ(r.eBetriebsmodusNachReset, 0);
    EXPECT_TRUE(boxen.empty());
  }

  // Chains that are too short or broken stop the compile; the members of
  // the records taken before keep their values.
  const std::string kopf = "TDbReglerFunktion::Einlesen()-Error";
  const std::string anzahl = "Anzahl der Datensaetze ist nicht korrekt!";
  for (int sekundaer : {0, 1, 2}) {
    TDbReglerFunktion r;
    Fehler([&] { r.Einlesen(Quelle(Regler(sekundaer)).get()); }, kopf, anzahl);
    EXPECT_EQ(r.eBetriebsmodusUmschaltung, 1) << sekundaer;
  }
  {
    auto saetze = Regler(3);
    saetze[2].Next = 77;  // no such record
    TDbReglerFunktion r;
    Fehler([&] { r.Einlesen(Quelle(saetze).get()); }, kopf, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
  }

  // Set points without their secondary record, or with a broken link.
  {
    auto saetze = Regler(3);
    saetze.push_back(Satz(30, 6923, 20));
    TDbReglerFunktion r;
    Fehler([&] { r.Einlesen(Quelle(saetze).get()); }, "TDbReglerSollwerte::Einlesen()-Error", anzahl);
    saetze.back().Next = 77;
    Fehler([&] { r.Einlesen(Quelle(saetze).get()); }, "TDbReglerSollwerte::Einlesen()-Error",
           "Suchfehler: _pSrc->Find<int>('Handle', Ds.Next, Ds)");
  }
}

// ---------------------------------------------------------------------------
// Light-scene readers.

namespace {
// The scene function 50 with `ausgaenge` output records 51.. (output k with
// data type k), and scenes at the given positions: scene record 100 * p,
// whose two output records carry the percentage p and 10 * p.
std::vector<TDatenStruktur> Szenen(int ausgaenge, std::initializer_list<int> positionen) {
  std::vector<TDatenStruktur> v;
  v.push_back(Satz(50, 6927, 1, ausgaenge > 0 ? 51 : 0));
  for (int k = 1; k <= ausgaenge; ++k) {
    v.push_back(Satz(50 + k, 2, 50, k < ausgaenge ? 51 + k : 0));
    v.back().Param1 = k;
    v.back().Param2 = 2;
  }
  int nummer = 0;
  for (int p : positionen) {
    const std::int32_t h = 100 * (p + 10 * ++nummer);  // distinct even for a position given twice
    v.push_back(Satz(h, 6928, 50, h + 1));
    v.back().Param1 = p;
    v.push_back(Satz(h + 1, 2, h, h + 2));
    v.back().Param1 = p;
    v.push_back(Satz(h + 2, 2, h));
    v.back().Param1 = 10 * p;
  }
  return v;
}
}  // namespace

TEST_F(Leser, SzenenLeser) {
  // Five outputs: 1..5 read, 6..8 stay 0; eight scenes at their places.
  {
    TDbSzenenFunktion f;
    ASSERT_TRUE(f.Einlesen(Quelle(Szenen(5, {8, 7, 6, 5, 4, 3, 2, 1})).get()));
    const std::uint8_t datentyp[8] = {1, 2, 3, 4, 5, 0, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.eDatentyp[k], datentyp[k]) << k;
    EXPECT_EQ(f.eWerteTyp[4], 2);
    EXPECT_EQ(f.eWerteTyp[5], 0);
    ASSERT_EQ(f.vSzenen.size(), 8u);
    for (int s = 0; s < 8; ++s) {
      EXPECT_EQ(f.vSzenen[static_cast<std::size_t>(s)].nProzent[0], s + 1);
      EXPECT_EQ(f.vSzenen[static_cast<std::size_t>(s)].nProzent[1], 10 * (s + 1));
      EXPECT_EQ(f.vSzenen[static_cast<std::size_t>(s)].nProzent[2], 0);
    }
  }
  // No output records, or more than eight: false, no scene read.
  for (int ausgaenge : {0, 9}) {
    TDbSzenenFunktion f;
    f.vSzenen[0].nProzent[0] = 99;
    EXPECT_FALSE(f.Einlesen(Quelle(Szenen(ausgaenge, {1})).get())) << ausgaenge;
    EXPECT_EQ(f.vSzenen.size(), 8u);
    EXPECT_EQ(f.vSzenen[0].nProzent[0], 99);
  }
  // A missing output link is silent; no function at all as well.
  {
    auto saetze = Szenen(3, {1});
    saetze[2].Next = 999;
    TDbSzenenFunktion f;
    EXPECT_FALSE(f.Einlesen(Quelle(saetze).get()));
    EXPECT_FALSE(f.Einlesen(Quelle({Satz(1, 114)}).get()));
    EXPECT_FALSE(f.Einlesen(nullptr));
  }
  // A function without scenes has an empty list.
  {
    TDbSzenenFunktion ohne;
    ASSERT_TRUE(ohne.Einlesen(Quelle(Szenen(2, {})).get()));
    EXPECT_TRUE(ohne.vSzenen.empty());
  }
  EXPECT_TRUE(boxen.empty());

  // A scene whose record or chain is broken stops the compile.
  {
    TDbSzene s;
    Fehler([&] { s.Einlesen(Quelle({Satz(1, 114)}).get(), 100); }, "TDbSzene::Einlesen()-Error",
           "Suchfehler: _pSrc->Find<int>('Handle', _hHandle, Ds)");
    auto saetze = Szenen(2, {1});
    saetze.back().Next = 999;
    TDbSzenenFunktion f;
    Fehler([&] { f.Einlesen(Quelle(saetze).get()); }, "TDbSzene::Einlesen()-Error",
           "Suchfehler: _pSrc->Find<int>('Handle', Ds.Next, Ds)");
  }
  // A scene that lost its output records, or holds more than eight, is not
  // packed as zeros: the check names its record.
  {
    auto saetze = Szenen(2, {1, 2});
    saetze[saetze.size() - 3].Next = 0;  // scene 2 loses its outputs
    saetze.resize(saetze.size() - 2);
    TDbSzenenFunktion f;
    Fehler([&] { f.Einlesen(Quelle(saetze).get()); }, "TDbSzene::Einlesen()-Error",
           "Kette der Datensaetze von Datensatz 2200 ist fehlerhaft: 0 Ausgaenge, erlaubt sind 1 bis 8");
    auto lang = Szenen(2, {1});
    lang.back().Next = 5000;
    for (std::int32_t h = 5000; h < 5008; ++h) lang.push_back(Satz(h, 2, 1100, h < 5007 ? h + 1 : 0));
    Fehler([&] { f.Einlesen(Quelle(lang).get()); }, "TDbSzene::Einlesen()-Error",
           "Kette der Datensaetze von Datensatz 1100 ist fehlerhaft: 10 Ausgaenge, erlaubt sind 1 bis 8");
  }
}

// Scenes after a gap in the positions are read at their places instead of
// being dropped; positions that cannot be placed stop the compile with a
// message instead of losing every scene.
TEST_F(Leser, SzenenNachLueckeBleibenErhalten) {
  TDbSzenenFunktion f;
  ASSERT_TRUE(f.Einlesen(Quelle(Szenen(2, {1, 2, 4})).get()));
  ASSERT_EQ(f.vSzenen.size(), 8u);
  EXPECT_EQ(f.vSzenen[0].nProzent[0], 1);
  EXPECT_EQ(f.vSzenen[1].nProzent[0], 2);
  EXPECT_EQ(f.vSzenen[2].nProzent[0], 0);
  EXPECT_EQ(f.vSzenen[3].nProzent[0], 4);
  EXPECT_EQ(f.vSzenen[3].nProzent[1], 40);
  TDbSzenen szenen;
  EXPECT_FALSE(szenen.Einlesen(Quelle(Szenen(2, {1, 2, 4})).get(), 50));  // the gap is reported
  EXPECT_EQ(szenen.vSzenen[3].nProzent[0], 4);
  EXPECT_TRUE(boxen.empty());

  const std::string kopf = "TDbSzenen::Einlesen()-Error";
  Fehler([&] { f.Einlesen(Quelle(Szenen(2, {1, 2, 3, 4, 5, 6, 7, 8, 8})).get()); }, kopf,
         "Mehr als 8 Szenen unter der Szenenfunktion: 9");
  Fehler([&] { f.Einlesen(Quelle(Szenen(2, {1, 9})).get()); }, kopf, "Szene mit ungueltiger Position 9");
  Fehler([&] { f.Einlesen(Quelle(Szenen(2, {0})).get()); }, kopf, "Szene mit ungueltiger Position 0");
  Fehler([&] { f.Einlesen(Quelle(Szenen(2, {1, 3, 3})).get()); }, kopf, "Szene 3 ist doppelt vorhanden");
}

// ---------------------------------------------------------------------------
// Heating clock and control functions.

namespace {
std::vector<TDatenStruktur> Heizungsuhr(int sekundaer) {
  std::vector<TDatenStruktur> v;
  v.push_back(Satz(30, 6932, 20, sekundaer > 0 ? 31 : 0));
  v.back().Param3 = 1;
  v.back().Bool3 = true;
  for (int i = 1; i <= sekundaer; ++i) v.push_back(Satz(30 + i, 2, 30, i < sekundaer ? 31 + i : 0));
  return v;
}
std::vector<TDatenStruktur> Steuerfunktion(std::int32_t handle, std::int32_t nummer, bool sekundaer) {
  std::vector<TDatenStruktur> v;
  v.push_back(Satz(handle, 6933, 1, sekundaer ? handle + 1 : 0));
  v.back().Param3 = nummer;
  v.back().Param5 = 10 * nummer;
  if (sekundaer) v.push_back(Satz(handle + 1, 2, handle));
  return v;
}
}  // namespace

TEST_F(Leser, HeizungsuhrLeser) {
  {
    auto saetze = Heizungsuhr(2);
    saetze[1].Param1 = 0x0101061E;
    saetze[2].Param1 = 0x0A030000;
    saetze[2].Param2 = 0x0101012C;  // minute 300 cannot be stored: only the byte counts
    TDbHeizungsuhr h;
    ASSERT_TRUE(h.Einlesen(Quelle(saetze).get()));
    EXPECT_EQ(h.ePolaritaetSperrobjekt, 1);
    EXPECT_EQ(h.eHeizungsuhrAktiv, 1);
    EXPECT_EQ(h.eSperrenUeberBus, 0);
    ASSERT_EQ(h.vSchaltDaten.size(), 28u);
    EXPECT_EQ(h.vSchaltDaten[0], Zeit(6, 30, 1, 0, 1));
    EXPECT_EQ(h.vSchaltDaten[1], tagSchaltDaten{});
    EXPECT_EQ(h.vSchaltDaten[14], Zeit(0, 0, 10, 0, 3));
    EXPECT_EQ(h.vSchaltDaten[15], Zeit(1, 0x2C, 1, 0, 1));
  }
  // No heating clock, or a link missing: false with the constructor state.
  {
    TDbHeizungsuhr h;
    EXPECT_FALSE(h.Einlesen(Quelle({Satz(1, 114)}).get()));
    auto saetze = Heizungsuhr(2);
    saetze[1].Next = 999;
    EXPECT_FALSE(h.Einlesen(Quelle(saetze).get()));
    EXPECT_EQ(h.eHeizungsuhrAktiv, 0);
    EXPECT_EQ(h.vSchaltDaten.size(), 28u);
    EXPECT_TRUE(boxen.empty());
  }
  // Too short a chain stops the compile.
  for (int sekundaer : {0, 1}) {
    TDbHeizungsuhr h;
    Fehler([&] { h.Einlesen(Quelle(Heizungsuhr(sekundaer)).get()); }, "TDbHeizungsuhr::Einlesen()-Error",
           "Anzahl der Datensaetze ist nicht korrekt!");
  }
}

TEST_F(Leser, SteuerfunktionLeser) {
  // One record with number 2: key 1 keeps its defaults.
  {
    auto saetze = Steuerfunktion(80, 2, true);
    saetze[1].Param2 = 0x050A0C00;
    TDbSteuerFunktionen f;
    ASSERT_TRUE(f.Einlesen(Quelle(saetze).get()));
    ASSERT_EQ(f.mapSteuerFunktionen.size(), 2u);
    EXPECT_EQ(f.mapSteuerFunktionen.at(1).nNummer, 0);
    EXPECT_EQ(f.mapSteuerFunktionen.at(1).vSchaltDaten.size(), 2u);
    EXPECT_EQ(f.mapSteuerFunktionen.at(2).nBasisTemperaturUeberschreiten, 20);
    EXPECT_EQ(f.mapSteuerFunktionen.at(2).vSchaltDaten[1], Zeit(12, 0, 0, 5, 10));
  }
  // A later record of the same number replaces an earlier one.
  {
    auto saetze = Steuerfunktion(80, 1, true);
    for (const auto& ds : Steuerfunktion(82, 1, true)) saetze.push_back(ds);
    saetze[2].Param5 = 77;
    TDbSteuerFunktionen f;
    ASSERT_TRUE(f.Einlesen(Quelle(saetze).get()));
    EXPECT_EQ(f.mapSteuerFunktionen.size(), 2u);
    EXPECT_EQ(f.mapSteuerFunktionen.at(1).nBasisTemperaturUeberschreiten, 77);
  }
  // Another number is a failed check naming the record, even beside a valid
  // function 2: the blocks are not built from a map they cannot use.
  for (int nummer : {3, 0, -1}) {
    auto saetze = Steuerfunktion(82, 2, true);
    for (const auto& ds : Steuerfunktion(84, nummer, true)) saetze.push_back(ds);
    TDbSteuerFunktionen f;
    Fehler([&] { f.Einlesen(Quelle(saetze).get()); }, "TDbSteuerFunktionen::Einlesen()-Error",
           "Datensatz 84 hat die Steuerfunktionsnummer " + std::to_string(nummer) + ", erlaubt sind 1 und 2");
  }
  boxen.clear();
  // Unknown or negative Handle: false, nothing raised.
  {
    TDbSteuerFunktion f;
    EXPECT_FALSE(f.Einlesen(Quelle(Steuerfunktion(80, 1, true)).get(), 81 + 100));
    EXPECT_FALSE(f.Einlesen(Quelle(Steuerfunktion(80, 1, true)).get(), -1));
    EXPECT_FALSE(f.Einlesen(nullptr, 80));
    EXPECT_TRUE(boxen.empty());
  }
  TDbSteuerFunktionen f;
  Fehler([&] { f.Einlesen(Quelle(Steuerfunktion(80, 1, false)).get()); }, "TDbSteuerFunktion::Einlesen()-Error",
         "Anzahl der Datensaetze ist nicht korrekt!");
  Fehler([&] { f.Einlesen(nullptr); }, "TDbSteuerFunktionen::Einlesen()-Error",
         "Suchfehler: _pSrc->Filter<int>('Typ', ncK472SteuerFunktion)");
}

// A negative stored switching time cannot come from the editors: it is
// damaged data and stops the compile instead of turning into a free slot or
// cutting the list short, so the user's times are never overwritten without
// a word.
TEST_F(Leser, BeschaedigteSchaltzeitIstFehler) {
  {
    auto saetze = Heizungsuhr(2);
    saetze[2].Param3 = -1;  // slot 17
    TDbHeizungsuhr h;
    Fehler([&] { h.Einlesen(Quelle(saetze).get()); }, "TDbHeizungsuhr::Einlesen()-Error",
           "Schaltzeit 17 ist beschaedigt (gespeicherter Wert -1)");
  }
  {
    auto saetze = Steuerfunktion(80, 1, true);
    saetze[1].Param2 = static_cast<std::int32_t>(0x8A030000u);
    TDbSteuerFunktionen f;
    Fehler([&] { f.Einlesen(Quelle(saetze).get()); }, "TDbSteuerFunktion::Einlesen()-Error",
           "Schaltzeit 2 ist beschaedigt (gespeicherter Wert -1979514880)");
  }
}

// Chains from stored or imported data may loop or run into another object's
// records: every chain walk stops there with a message.
TEST_F(Leser, BeschaedigteKettenWerdenGemeldet) {
  struct Fall {
    const char* name;
    std::vector<TDatenStruktur> saetze;
    std::function<void(TQuelle*)> lesen;
    std::string kopf;
  };
  auto regler = [](TQuelle* q) { TDbReglerFunktion().Einlesen(q); };
  auto uhr = [](TQuelle* q) { TDbHeizungsuhr().Einlesen(q); };
  auto szenen = [](TQuelle* q) { TDbSzenenFunktion().Einlesen(q); };
  auto steuer = [](TQuelle* q) { TDbSteuerFunktionen().Einlesen(q); };

  std::vector<Fall> zyklen;
  zyklen.push_back({"controller", Regler(3), regler, "TDbReglerFunktion::Einlesen()-Error"});
  zyklen.back().saetze[3].Next = 21;
  zyklen.push_back({"controller to itself", Regler(3), regler, "TDbReglerFunktion::Einlesen()-Error"});
  zyklen.back().saetze[1].Next = 20;
  zyklen.push_back({"heating clock", Heizungsuhr(2), uhr, "TDbHeizungsuhr::Einlesen()-Error"});
  zyklen.back().saetze[2].Next = 31;
  zyklen.push_back({"scene function", Szenen(3, {}), szenen, "TDbSzenenFunktion::Einlesen()-Error"});
  zyklen.back().saetze[3].Next = 50;
  zyklen.push_back({"scene", Szenen(1, {1}), szenen, "TDbSzene::Einlesen()-Error"});
  zyklen.back().saetze.back().Next = 1101;
  zyklen.push_back({"control function", Steuerfunktion(80, 1, true), steuer, "TDbSteuerFunktion::Einlesen()-Error"});
  zyklen.back().saetze[1].Next = 81;
  for (Fall& f : zyklen) {
    SCOPED_TRACE(f.name);
    auto q = Quelle(f.saetze);
    boxen.clear();
    try {
      f.lesen(q.get());
      ADD_FAILURE() << "cycle not reported";
    } catch (const E_ErrorStr& e) {
      EXPECT_NE(e.Text.find("Kette der Datensaetze ist zyklisch"), std::string::npos) << e.Text;
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, f.kopf);
    }
  }

  // A chain that runs into another object's records.
  std::vector<Fall> fremd;
  fremd.push_back({"controller", Regler(3), regler, "TDbReglerFunktion::Einlesen()-Error"});
  fremd.back().saetze[2].Parent = 99;
  fremd.push_back({"heating clock into a control function", Heizungsuhr(1), uhr, "TDbHeizungsuhr::Einlesen()-Error"});
  fremd.back().saetze[1].Next = 81;
  for (const auto& ds : Steuerfunktion(80, 1, true)) fremd.back().saetze.push_back(ds);
  for (Fall& f : fremd) {
    SCOPED_TRACE(f.name);
    auto q = Quelle(f.saetze);
    boxen.clear();
    try {
      f.lesen(q.get());
      ADD_FAILURE() << "foreign record not reported";
    } catch (const E_ErrorStr& e) {
      EXPECT_NE(e.Text.find("Kette der Datensaetze ist fehlerhaft: Datensatz "), std::string::npos) << e.Text;
      EXPECT_EQ(boxen.size(), 1u);
    }
  }
}
