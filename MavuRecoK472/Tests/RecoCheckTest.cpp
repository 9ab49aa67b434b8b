// The connection test and the identity check of the read-out against the
// simulated device: the happy path, every failed check with its box, the
// repeats, the abort and the profile.
#include "RecoTestHilfen.h"

#include <SprMavuRecoK472.h>

using namespace RecoTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Shorthand for SprMavuRecoK472::Text, so every expected string is built from the same text table
// the code under test uses to build its own.
const std::string& T(int id) { return SprMavuRecoK472::Text(id); }

// Adds to RecoSim only a query over the simulated bus traffic, which several tests use to prove a
// step was never reached.
class RecoCheck : public RecoSim {
 protected:
  // True only when some ReadMemBlock call recorded on the bus starts at this address and returned
  // 0; failed attempts at the same address do not count, so a read that was tried but failed still
  // gives false.
  bool Gelesen(std::uint32_t adresse) const {
    for (const auto& r : bus.Traffic())
      if (r.Call == TEibCall::ReadMemBlock && r.First == adresse && r.Result == 0) return true;
    return false;
  }
};

// A healthy device passes both checks. CheckBcuConection leaves the bus disconnected, while
// CheckTargetDevice leaves it connected for the read-out that follows. The Ist fields hold the
// values read from the device, and the dialog shows one Start, six Set steps at progress 0 and one
// Stop.
TEST_F(RecoCheck, AHealthyDevicePassesEveryCheckAndStaysConnected) {
  auto z = Neu();
  EXPECT_TRUE(z->CheckBcuConection());
  EXPECT_FALSE(bus.Connected());
  EXPECT_TRUE(z->CheckTargetDevice());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(details.Gezeigt.empty());
  EXPECT_TRUE(bus.Connected());
  EXPECT_EQ(z->Ist.wMaskversion, 0x0012);
  EXPECT_EQ(z->Ist.bSyncRate, 0x30);
  EXPECT_EQ(z->Ist.bConfigDes, 0x52);
  EXPECT_EQ(z->Ist.wBootloader, 0x0101);
  EXPECT_EQ(z->Ist.wHardware, 0x0075);
  EXPECT_THAT(z->Ist.FirmwareIds, ElementsAre(0x0105));
  EXPECT_EQ(z->Ist.Hardware.HHByte, 0x12);
  EXPECT_EQ(z->Ist.Hardware.HLByte, 0x01);
  EXPECT_EQ(z->Soll.Hardware.HHByte, 0x12);
  EXPECT_EQ(z->Soll.bHersteller, 244);
  // The manufacturer byte of Ist stays 0 while Soll holds 244, yet the check passed, so this byte
  // is not compared.
  EXPECT_EQ(z->Ist.bHersteller, 0);
  EXPECT_EQ(z->PhysAddr, kPa);
  // The caption that prefixes the Start entry; each Set entry repeats the title T(24214) before
  // its step text.
  const std::string k = T(16705) + "|";
  EXPECT_THAT(dialoge.Aufrufe,
              ElementsAre("Start " + k + T(24214) + "|0", "Set 0|" + T(24214) + ": " + T(24215),
                          "Set 0|" + T(24214) + ": " + T(24235), "Set 0|" + T(24214) + ": " + T(24237),
                          "Set 0|" + T(24214) + ": " + T(24239), "Set 0|" + T(24214) + ": " + T(16712),
                          "Set 0|" + T(24214) + ": " + T(16715) + "-" + T(16719), "Stop"));
}

// Both connection calls fail, and each shows its own box. The first names the call in its caption.
// The second swaps text and caption. The last bus call is still StopComm, so a failed connection
// does not skip the closing call.
TEST_F(RecoCheck, BothFailedConnectionCallsShowTheirBoxesAndStillStop) {
  bus.FailNext(TEibCall::SetAddress, 1, 3);
  bus.FailNext(TEibCall::StartComm, 1, 3);
  auto z = Neu();
  EXPECT_FALSE(z->CheckBcuConection());
  ASSERT_EQ(boxen.size(), 2u);
  EXPECT_EQ(boxen[0].Text, "Fehler beim Auslesen des Gerätes");
  EXPECT_EQ(boxen[0].Caption, "EibSetAddress");
  EXPECT_EQ(boxen[0].Flags, 0x30u);
  EXPECT_EQ(boxen[1].Text, T(16714));
  EXPECT_EQ(boxen[1].Caption, "Fehler beim Auslesen des Gerätes");
  EXPECT_EQ(boxen[1].Flags, 0x30u);
  EXPECT_EQ(bus.Traffic().back().Call, TEibCall::StopComm);
}

// One mismatch case. Aendern changes the profile, the simulated device or the version text before
// the check. Detail selects which recorder must hold the single box. Inhalt is compared only for
// detail boxes and stays empty otherwise.
struct TFall {
  const char* Name;
  std::function<void(RecoSim&, TSimEts&, DeviceSim::TSimDevice&, std::string&)> Aendern;
  bool Detail;  // detail box, else message box
  std::string Text, Caption, Inhalt;
};

// Each case changes one item away from the healthy device, and the check must fail with exactly
// one box. The profile text " +49x" still reads as 49 = 0x31 against the device's 0x30, so leading
// blanks and trailing characters are tolerated. Hardware 374 = 0x176 is shown as 0x76 against
// 0x75, so only the low byte is reported. Firmware 260 = 0x104 appears as "1v4 [260]".
TEST_F(RecoCheck, EveryMismatchShowsOneBoxAndFails) {
  const std::string version18 = "SX Version:1.01 Typ:Ixar/K472_18";
  const std::vector<TFall> faelle = {
      {"mask", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["ZielsystemEib|BCU.Soll.wMaskversion"] = "19"; },
       true, "Fehler beim Auslesen des Gerätes", "Tastsensor 7oval Fläche",
       "Die BCU hat die falsche Maskenversion.\nETS = 0x0013\nGerät = 0x0012"},
      {"sync", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["ZielsystemEib|BCU.Soll.bSyncRate"] = " +49x"; }, true,
       "Fehler beim Auslesen des Gerätes", "Tastsensor 7oval Fläche",
       "Das Gerät hat die falsche SyncRate.\nETS = 0x31\nGerät = 0x30"},
      {"config", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["ZielsystemEib|BCU.Soll.bConfigDes"] = "0"; }, true,
       "Fehler beim Auslesen des Gerätes", "Tastsensor 7oval Fläche",
       "Das Gerät hat die falsche ConfigDes.\nETS = 0x00\nGerät = 0x52"},
      {"bootloader", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["Zielsystem|System.Soll.wBootloader"] = "258"; },
       true, "Das Gerät hat die falsche Bootloader-ID", "Tastsensor 7oval Fläche",
       "Gerät: Bootloader-Version = 1v1 [257]"},
      {"hardware", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["Zielsystem|System.Soll.wHardware"] = "374"; },
       true, "Falscher Gerätetyp.", "Tastsensor 7oval Fläche", "Falsche Geräte-Version\nETS = 0x76\nGerät = 0x75"},
      {"firmware", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["Zielsystem|wRecoFirmwareId0"] = "260"; }, false,
       T(24244) + "\n\nAktuelle ETS-Plugin-Firmware = 1v4 [260]\nErmittelte Geräte-Firmware = 1v5 [261]",
       "Tastsensor 7oval Fläche", ""},
      {"firmware list empty", [](auto&, TSimEts& e, auto&, auto&) { e.Profil.erase("Zielsystem|wRecoFirmwareId0"); },
       false, T(24244) + "\n\nAktuelle ETS-Plugin-Firmware = 0v0 [0]\nErmittelte Geräte-Firmware = 1v5 [261]",
       "Tastsensor 7oval Fläche", ""},
      {"firmware list sorted",
       [](auto&, TSimEts& e, DeviceSim::TSimDevice& g, auto&) {
         // Two ids are listed, 261 and 259, and neither equals the device's 0x0104 = 260. The
         // message names 261 as the plugin's firmware.
         e.Profil["Zielsystem|wRecoFirmwareId0"] = "261";
         e.Profil["Zielsystem|wRecoFirmwareId1"] = "259";
         g.State().Firmware = 0x0104;
       },
       false, T(24244) + "\n\nAktuelle ETS-Plugin-Firmware = 1v5 [261]\nErmittelte Geräte-Firmware = 1v4 [260]",
       "Tastsensor 7oval Fläche", ""},
      {"hardware HH",
       [](auto&, TSimEts& e, DeviceSim::TSimDevice& g, auto&) {
         // The device's first hardware byte becomes 0x13 against the profile's 18 = 0x12. The LL
         // byte of 7 appears only in the ETS line; the device line shows 0x00.
         g.State().Flash[0x1FFFC] = 0x13;
         e.Profil["HardwareHHByte=18|HardwareLLByte"] = "7";
       },
       true, "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!", "Tastsensor 7oval Fläche",
       "Falsche Geräte-Version\nGerät = 0x13 0x01 0x00 0x00\nETS = 0x12 0x01 0x00 0x07"},
      {"hardware HL", [](auto&, TSimEts& e, auto&, auto&) { e.Profil["HardwareHHByte=18|HardwareHLByte"] = "2"; },
       false,
       "Falsche Geräte-Version\nETS = Tastsensor 7oval 2fach Fläche\nGerät = Tastsensor 7oval 2fach Fläche",
       "Tastsensor 7oval Fläche", ""},
      {"version text", [](auto&, auto&, auto&, std::string& v) { v = "SX Version:1.01 Typ:Ixar/K472_19"; }, false,
       "Falscher Versionstyp\nETS SX Version:1.01 Typ:Ixar/K472_19\nGerät SX Version:1.01 Typ:Ixar/K472_18",
       "Tastsensor 7oval Fläche", ""},
      {"unknown type",
       [](auto&, auto&, DeviceSim::TSimDevice& g, auto&) { g.State().SetBcuByte(0x106, 0x14); }, false,
       "Falscher Versionstyp\nETS SX Version:1.01 Typ:Ixar/K472_18\nGerät SX Version:1.01 Typ:Unbekannter "
       "Versionstyp.",
       "Tastsensor 7oval Fläche", ""},
  };
  // A copy of the healthy device state, taken before any case runs. Each case starts from it, so
  // one case's change cannot carry into the next.
  const DeviceSim::TDeviceState gesund = geraet.State();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    geraet.State() = gesund;
    ProfilNeu();
    boxen.clear();
    details.Gezeigt.clear();
    dialoge.Aufrufe.clear();
    std::string version = version18;
    // The version string is passed by reference and then handed to Neu, which lets the
    // version-text case change what the object is built with.
    f.Aendern(*this, ets, geraet, version);
    auto z = Neu(false, version);
    EXPECT_FALSE(z->CheckTargetDevice());
    // Detail cases also expect the function name and flags 0x10; message-box cases expect flags
    // 0x10040 and no detail box.
    if (f.Detail) {
      EXPECT_TRUE(boxen.empty());
      ASSERT_EQ(details.Gezeigt.size(), 1u);
      const auto& d = details.Gezeigt[0];
      EXPECT_EQ(d.Text, f.Text);
      EXPECT_EQ(d.Caption, f.Caption);
      EXPECT_EQ(d.Detail, f.Inhalt);
      EXPECT_EQ(d.Funktion, "TRecoK472Zielsystem::CheckTargetDevice");
      EXPECT_EQ(d.Flags, 0x10u);
    } else {
      EXPECT_TRUE(details.Gezeigt.empty());
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].Text, f.Text);
      EXPECT_EQ(boxen[0].Caption, f.Caption);
      EXPECT_EQ(boxen[0].Flags, 0x10040u);
    }
    // Every failing case, whichever box it shows, must still end the dialog with Stop.
    ASSERT_FALSE(dialoge.Aufrufe.empty());
    EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");
  }
}

// Only the first two hardware bytes are compared: the LH and LL bytes set to 9 differ from the
// device, yet the check passes.
TEST_F(RecoCheck, HardwareBytesBelowTheFirstTwoAreNotCompared) {
  ets.Profil["HardwareHHByte=18|HardwareLHByte"] = "9";
  ets.Profil["HardwareHHByte=18|HardwareLLByte"] = "9";
  EXPECT_TRUE(Neu()->CheckTargetDevice());
}

// The mask read fails three times. The check waits at least 15000 on the simulated clock and calls
// StartComm once more per repeat (1 + 3). It then shows the cause, and the read at 0x10A (the sync
// rate, as the abort test shows) never succeeds.
TEST_F(RecoCheck, AnExhaustedMaskReadWaitsThreeTimesThenNamesTheCause) {
  bus.FailNext(TEibCall::GetRomMask, 3, 1);
  auto z = Neu();
  const auto vorher = uhr.Now();
  EXPECT_FALSE(z->CheckTargetDevice());
  EXPECT_GE(uhr.Now() - vorher, 15000u);
  EXPECT_EQ(ets.StartComms, 1 + 3);
  ASSERT_EQ(details.Gezeigt.size(), 1u);
  EXPECT_EQ(details.Gezeigt[0].Text, T(24256) + "\n\n" + T(24257));
  EXPECT_EQ(details.Gezeigt[0].Caption, "Rekonstruktion");
  EXPECT_EQ(details.Gezeigt[0].Detail,
            "Error reading mask version: reached max repeat.possible causes: heightened bus traffic, activated "
            "ets-logging");
  EXPECT_FALSE(Gelesen(0x10A));
}

// The watcher runs after each ETS call. Once the hardware-info read at 0x1FFFC is seen, it makes
// the following ReadMemBlock calls fail, so the version-type read exhausts its repeats and shows a
// message box.
TEST_F(RecoCheck, AnExhaustedVersionReadShowsItsBox) {
  auto z = Neu();
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadUserMemBlock && r.First == 0x1FFFC) bus.FailNext(TEibCall::ReadMemBlock, 3, 3);
  };
  EXPECT_FALSE(z->CheckTargetDevice());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, "Ets2Cdi->EibReadMemBlock(Versions-Typ)");
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::CheckTargetDevice");
  EXPECT_EQ(boxen[0].Flags, 0x10040u);
}

// A failed SetAddress gives a box with a file reference and the -Error caption. A failed StartComm
// gives the text T(16714) under caption T(24218). The boxes are cleared between the two runs, so
// each part counts only its own box.
TEST_F(RecoCheck, AFailedSetAddressOrStartCommEndsTheCheck) {
  bus.FailNext(TEibCall::SetAddress, 1, 3);
  EXPECT_FALSE(Neu()->CheckTargetDevice());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_THAT(boxen[0].Text, ::testing::StartsWith("Ets2Cdi->EibSetAddress()\nFile: "));
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::CheckTargetDevice-Error");
  EXPECT_EQ(boxen[0].Flags, 0x10010u);

  boxen.clear();
  bus.FailNext(TEibCall::StartComm, 1, 3);
  EXPECT_FALSE(Neu()->CheckTargetDevice());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, T(16714));
  EXPECT_EQ(boxen[0].Caption, T(24218));
  EXPECT_EQ(boxen[0].Flags, 0x30u);
}

// The trigger is a three-byte WriteUserMemBlock whose bytes 1 and 2 are 0x4A and 3; after it, the
// hardware-info reads fail. One message box and one detail box follow, and the detail names the
// range 0x01FFFC to 0x01FFFF.
TEST_F(RecoCheck, AFailedHardwareInfoReadShowsBothBoxes) {
  auto z = Neu();
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::WriteUserMemBlock && r.Data.size() == 3 && r.Data[1] == 0x4A && r.Data[2] == 3)
      bus.FailNext(TEibCall::ReadUserMemBlock, 3, 3);
  };
  EXPECT_FALSE(z->CheckTargetDevice());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, "EibReadUserMemBlock()");
  ASSERT_EQ(details.Gezeigt.size(), 1u);
  EXPECT_EQ(details.Gezeigt[0].Text, "Fehler beim Auslesen des Gerätes");
  EXPECT_EQ(details.Gezeigt[0].Detail, "Fehler beim Auslesen der Hardware-Info.\nSpeicher Bereich: 0x01FFFC - 0x01FFFF");
  EXPECT_EQ(details.Gezeigt[0].Funktion, "TRecoK472Zielsystem::ReadHardwareInfo");
}

// The watcher needs the object itself to set Abbruch, so it captures the raw pointer from z.get()
// while z keeps ownership. The abort is set after the read at 0x10A. The check fails silently,
// never reads 0x110, and still closes the dialog with Stop.
TEST_F(RecoCheck, AbortDuringTheSyncRateEndsAfterItsComparison) {
  auto z = Neu();
  auto* roh = z.get();
  ets.Beobachter = [this, roh](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadMemBlock && r.First == 0x10A) roh->Abbruch = true;
  };
  EXPECT_FALSE(z->CheckTargetDevice());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(details.Gezeigt.empty());
  EXPECT_FALSE(Gelesen(0x110));
  EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");
}

// A failed profile read ends the check before any bus call: no traffic is recorded and no box is
// shown.
TEST_F(RecoCheck, AFailedProfileReadFailsSilently) {
  ets.ProfilFehler = true;
  EXPECT_FALSE(Neu()->CheckTargetDevice());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(details.Gezeigt.empty());
  EXPECT_TRUE(bus.Traffic().empty());
}

// With Neu(true), the preset kPa is replaced by 0x1105 read from the device at 0x117.
TEST_F(RecoCheck, TheAddressForTheFileNameIsReadFromTheDevice) {
  auto z = Neu(true);
  z->PhysAddr = kPa;
  EXPECT_TRUE(z->CheckTargetDevice());
  EXPECT_EQ(z->PhysAddr, 0x1105);
  EXPECT_TRUE(Gelesen(0x117));
}

// An address that cannot be read would name the image 0000.x19, over
// another device's image: the check fails with its box instead.
TEST_F(RecoCheck, AnUnreadableAddressForTheFileNameFailsTheCheck) {
  // After the successful read at 0x105, the following reads are made to fail, so the address read
  // fails. PhysAddr keeps kPa, and one box names the address read.
  auto z = Neu(true);
  z->PhysAddr = kPa;
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadMemBlock && r.First == 0x105 && r.Result == 0) bus.FailNext(TEibCall::ReadMemBlock, 3, 3);
  };
  EXPECT_FALSE(z->CheckTargetDevice());
  EXPECT_EQ(z->PhysAddr, kPa);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, "Ets2Cdi->EibReadMemBlock(Physikalische Adresse)");
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::CheckTargetDevice");
}

}  // namespace
