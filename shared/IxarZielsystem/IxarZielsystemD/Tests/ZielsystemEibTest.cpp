// The EIB medium: connect sequence, BCU steps, layer-switch wait, physical
// address programming and the checks of the system information.
#include "EibTestEts.h"

#include <Zielsystem.h>
#include <ZielsystemEib.h>
#include <ZielsystemException.h>

#include <gtest/gtest.h>

using namespace IxarZielsystemD;
using namespace EibTest;

namespace {

// Each test gets a fresh facade on the EIB medium with new physical address 0x1105. The BCU byte
// at 0x104 is preset so that the manufacturer check passes.
class Medium : public ::testing::Test {
 protected:
  void SetUp() override {
    ets.Bcu[0x104] = 1;  // module name "001Test": manufacturer 1
    zs = std::make_unique<TZielsystem>(&ets);
    zs->SetMedium(mdEib);
    zs->SetNewPhysAddr(0x1105);
  }
  // Gives null if the facade's EIB medium is not a TZielsystemEib.
  TZielsystemEib* Eib() { return dynamic_cast<TZielsystemEib*>(zs->pZielsystemEib); }
  TUhr uhr{10};
  TTestEts ets;
  TMeldungen meldungen;
  std::unique_ptr<TZielsystem> zs;
};

// The first four calls are the BCU reachability test: SetAddress, StartComm, a read at 0x104, then
// StopComm. The connect proper follows, checks the mask and reads 0x104 again. Missing profile
// keys are written back as "0".
TEST_F(Medium, ConnectTestsTheBcuThenChecksMaskAndManufacturer) {
  zs->Connect();
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"SetAddress", "StartComm", "ReadMem", "StopComm", "SetAddress",
                                                   "StartComm", "GetRomMask", "ReadMem"}));
  EXPECT_EQ(ets.Aufrufe[0].Pa, 0x1105);
  EXPECT_EQ(ets.Aufrufe[2].Von, 0x104u);
  EXPECT_EQ(ets.Aufrufe[7].Von, 0x104u);
  EXPECT_TRUE(Eib()->bConnected);
  EXPECT_TRUE(Eib()->bBcuConnected);
  for (const char* k : {"BCU.Soll.bSyncRate", "BCU.Soll.bConfigDes", "BCU.Maske.bSyncRate", "BCU.Maske.bConfigDes"})
    EXPECT_EQ(ets.Profil("ZielsystemEIB", k), "0") << k;

  // A second connect skips the layer-switch wait; a command after Disconnect runs it.
  ets.Aufrufe.clear();
  // While the medium is connected, only the connect proper runs.
  zs->Connect();
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"SetAddress", "StartComm", "GetRomMask", "ReadMem"}));
  zs->Disconnect();
  ets.Aufrufe.clear();
  // After Disconnect, a command first repeats the reachability test and only then sends its own
  // WriteUser.
  zs->ApplicationStop("");
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"SetAddress", "StartComm", "ReadMem", "StopComm", "WriteUser"}));
}

// The mask fails after the BCU test has passed, so bBcuConnected is true while bConnected stays
// false. Detail gives the actual and expected values as four-digit hex.
TEST_F(Medium, WrongMaskOrManufacturerRaise) {
  ets.RomMaske = 0x0701;
  try {
    zs->Connect();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "falsche BCU Maskenversion");
    EXPECT_EQ(e.Detail, "Ist = 0x0701\nSoll = 0x0012");
  }
  EXPECT_TRUE(Eib()->bBcuConnected);
  EXPECT_FALSE(Eib()->bConnected);

  ets.RomMaske = 0x12;
  ets.Bcu[0x104] = 0x83;
  try {
    zs->Connect();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Falscher Hersteller-Code!");
    EXPECT_EQ(e.Detail, "Ist = 0x0083\nSoll = 0x0001");
  }
}

// With mask 15 and target 5, sync 0x35 masks to 5 and nothing is written. Sync 0x36 masks to 6, so
// the medium writes with mask 0x0F and resets the BCU once. The stored byte becomes 0x35 because
// the bits outside the mask are kept.
TEST_F(Medium, MaskedSyncRateAndConfigDesAreWrittenAndTheBcuResetOnce) {
  ets.Profil("ZielsystemEIB", "BCU.Maske.bSyncRate", "15");
  ets.Profil("ZielsystemEIB", "BCU.Soll.bSyncRate", "5");
  struct Fall {
    std::uint8_t sync, config;
    unsigned writes, resets;
  };
  for (const Fall f : {Fall{0x35, 0, 0, 0}, Fall{0x36, 0, 1, 1}}) {
    ets.Bcu[0x10A] = f.sync;
    ets.Aufrufe.clear();
    zs->Connect();
    EXPECT_EQ(ets.Von("WriteMem").size(), f.writes);
    EXPECT_EQ(ets.Von("ResetBcu").size(), f.resets);
  }
  EXPECT_EQ(ets.Bcu[0x10A], 0x35);
  EXPECT_EQ(ets.Von("WriteMem")[0].Maske, Bytes{0x0F});
  EXPECT_EQ(ets.Von("ResetBcu")[0].Pa, 0x1105);

  // Sync 0x00 masks to 0 and not 5, and ConfigDes differs as well. That gives two writes, but
  // still only one BCU reset for both.
  ets.Profil("ZielsystemEIB", "BCU.Maske.bConfigDes", "255");
  ets.Profil("ZielsystemEIB", "BCU.Soll.bConfigDes", "144");
  ets.Bcu[0x10A] = 0x00;
  ets.Aufrufe.clear();
  zs->Connect();
  EXPECT_EQ(ets.Von("WriteMem").size(), 2u);
  EXPECT_EQ(ets.Von("ResetBcu").size(), 1u);
  EXPECT_EQ(ets.Bcu[0x110], 144);
}

// Five refused SetAddress calls exhaust the reachability test. The user gets one message box, and
// the progress line counts the tries.
TEST_F(Medium, BcuThatNeverAnswersRaisesAfterFiveTests) {
  ets.Ergebnisse("SetAddress", {3, 3, 3, 3, 3});
  try {
    zs->Connect();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse.");
  }
  EXPECT_EQ(ets.Von("SetAddress").size(), 5u);
  ASSERT_EQ(meldungen.Boxen.size(), 1u);
  EXPECT_EQ(meldungen.Boxen[0].Flags, 0x40u);
  for (const char* t : {"2:2. Versuch", "2:5. Versuch"})
    EXPECT_NE(std::find(ets.Texte.begin(), ets.Texte.end(), t), ets.Texte.end()) << t;
}

// A result list of {0, x} lets the reachability test pass and makes the connect's own call fail.
// Disconnect at the start of each case forces the test to run again.
TEST_F(Medium, ConnectRaisesWhenEtsRefusesAddressOrCommunication) {
  struct Fall {
    const char* art;
    std::vector<int> ergebnisse;
    const char* text;
  };
  // The BCU test passes (first calls), the connect's own call is refused.
  for (const Fall& f : {Fall{"SetAddress", {0, 3}, "Ets22Cdi->EibSetAddress() = 3"},
                        Fall{"StartComm", {0, 1}, "Ets22Cdi->EibStartComm() = 1"}}) {
    SCOPED_TRACE(f.art);
    zs->Disconnect();
    ets.Ergebnisse(f.art, f.ergebnisse);
    try {
      zs->Connect();
      FAIL();
    } catch (const EZielsystem& e) {
      EXPECT_EQ(e.Text, f.text);
      EXPECT_EQ(e.Detail, f.text);
      EXPECT_EQ(e.Funktion, "TZielsystemEib::Connect");
    }
  }

  // No layer-switch tests allowed: the message and the exception at once.
  TTestEts ets0;
  // A limit of 0 allows no test at all. The connect then shows its message and raises without a
  // single ETS call.
  ets0.Profil("ZielsystemEib", "MaxRepeatLayerUmschaltung", "0");
  TZielsystem zs0(&ets0);
  zs0.SetMedium(mdEib);
  EXPECT_THROW(zs0.Connect(), EZielsystem);
  EXPECT_TRUE(ets0.Aufrufe.empty());
  EXPECT_EQ(meldungen.Boxen.size(), 1u);
}

// Result 6 fails GetRomMask each time, so the step is tried as often as MaxRepeat allows, here
// three times. With MaxRepeat 0 the step is never tried.
TEST_F(Medium, BcuStepsTryMaxRepeatTimes) {
  ets.Ergebnisse("GetRomMask", {6, 6, 6});
  try {
    zs->Connect();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "ETS->EibGetRomMask");
  }
  EXPECT_EQ(ets.Von("GetRomMask").size(), 3u);

  TTestEts ets0;
  ets0.Profil("ZielsystemEib", "MaxRepeat", "0");
  TZielsystem zs0(&ets0);
  zs0.SetMedium(mdEib);
  EXPECT_THROW(zs0.Connect(), EZielsystem);
  EXPECT_TRUE(ets0.Von("GetRomMask").empty());
}

TEST_F(Medium, ProgPhysAddressReportsEveryEtsRefusalAsFailure) {
  // Mode 2 needs no address programming and succeeds without calling ETS.
  zs->SetMode(2);
  EXPECT_TRUE(zs->ProgPhysAddress());
  EXPECT_TRUE(ets.Aufrufe.empty());

  // Mode 3 programs the address through DoDownload2, passing the new address 0x1105 and the old
  // address 0xFFFF.
  zs->SetMode(3);
  zs->SetOldPhysAddr(0xFFFF);
  EXPECT_TRUE(zs->ProgPhysAddress());
  ASSERT_EQ(ets.Von("DoDownload2").size(), 1u);
  EXPECT_EQ(ets.Von("DoDownload2")[0].Pa, 0x1105);
  EXPECT_EQ(ets.Von("DoDownload2")[0].Von, 0xFFFFu);

  // 42: ETS rejected the device's manufacturer; the address was not
  // programmed and the download must not go on.
  ets.Ergebnisse("DoDownload2", {42, 5});
  // Each refusal returns false and shows a box that joins ETS's text for the result with the
  // medium's own text. The caption is the table text for address programming.
  EXPECT_FALSE(zs->ProgPhysAddress());
  EXPECT_FALSE(zs->ProgPhysAddress());
  ASSERT_EQ(meldungen.Boxen.size(), 2u);
  EXPECT_EQ(meldungen.Boxen[0].Text,
            "ETS: The manufacturer of the target device is not identical with the projected device "
            "manufacturer!\n\nFalscher Hersteller-Code!");
  EXPECT_EQ(meldungen.Boxen[0].Caption, "pysikalische Adresse programmieren");
  EXPECT_EQ(meldungen.Boxen[1].Text,
            "ETS: Error during write operation.\n\nDie physikalische Adresse konnte nicht geschrieben werden!");
}

// Answer bytes: bootloader 0x0012 (18), hardware 0x0075 (117), firmware 0x0123. The second answer
// changes the hardware to 0x76 and the third changes the bootloader to 0x13, so each one fails a
// different check. A firmware target missing from the profile is written back as "0".
TEST_F(Medium, SystemInfoComparesBootloaderAndHardware) {
  ets.Profil("Zielsystem", "System.Soll.wBootloader", "18");
  ets.Profil("Zielsystem", "System.Soll.wHardware", "117");
  ets.Antworten = {Hex("00 12 00 75 01 23"), Hex("00 12 00 76 01 23"), Hex("00 13 00 75 01 23")};
  zs->SystemInfo("");
  EXPECT_EQ(zs->System.Ist.wFirmware, 0x0123);
  EXPECT_EQ(zs->System.Soll.wHardware, 0x75);
  EXPECT_EQ(ets.Profil("Zielsystem", "System.Soll.wFirmware"), "0");
  const char* texte[] = {"falsche Hardware-ID", "falsche Bootloader-ID"};
  for (const char* t : texte) {
    try {
      zs->SystemInfo("");
      FAIL() << t;
    } catch (const EZielsystem& e) {
      EXPECT_EQ(e.Text, t);
      EXPECT_EQ(e.Klasse, "EIB-Zielsystem");
    }
  }
}

// ProgApplication in mode 2 and reading out through Auslesen both raise on the EIB medium.
TEST_F(Medium, ApplicationProgrammingAndReadOutAreNotSupported) {
  zs->SetMode(2);
  try {
    zs->ProgApplication();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Programmierung der Applikation wird von EIB nicht unterstützt!");
  }
  zs->ggfInitEIB();
  EXPECT_THROW(Eib()->Auslesen(), EZielsystem);
}

}  // namespace
