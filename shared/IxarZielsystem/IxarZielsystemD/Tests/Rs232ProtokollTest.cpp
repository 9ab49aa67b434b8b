// The serial frames, their replies and failures, the line reader and the
// RS232 medium, over an in-memory line with the virtual clock.
#include "BootloaderProtokollIxar1RS232.h"
#include "EibResult.h"
#include "Rs232TestHilfen.h"

#include <Win1252.h>

#include <functional>

namespace Rs232Test {
namespace {

// Every frame the medium sends starts with STX and, as the cases below expect, ends with CR LF; a
// lone ACK character is a complete reply to a command that carries no data.
const std::string STX = "\x02";
const std::string ACK = "\x06";
const std::string CRLF = "\r\n";

// The tests drive the facade over the in-memory line: Leitung.Rahmen collects each frame sent,
// Leitung.Skript supplies one reply per frame in order, and Fange returns the EZielsystem that a
// call throws.
class Rs232Protokoll : public TRs232Fixture {
 protected:
  // A facade whose line answers only from the script.
  TZielsystem& Skriptiert(std::uint32_t clientBufferSize = 16) {
    TZielsystem& zs = Facade(clientBufferSize);
    // Without the simulated device the line answers only from Leitung.Skript; with an empty script
    // it stays silent, which the time-out, repeat and abort tests rely on.
    Leitung.Geraet = nullptr;
    return zs;
  }
};

// ------------------------------------------------------------------ frames as sent

TEST_F(Rs232Protokoll, EachCommandSendsItsFrame) {
  struct TFall {
    const char* Name;
    std::function<void(TZielsystem&)> Befehl;
    std::string Antwort;
    std::string Rahmen;
  };
  // In each frame the command byte comes first, then its parameters with the most significant byte
  // first, and a last byte brings the byte sum to 0xFF: for SelectDevice 0x49 + 0x12 + 0x34 =
  // 0x8F, and 0x70 completes 0xFF. DownloadStart carries a 24-bit address (000400) and a 24-bit
  // size (00008C), then 01 and FF from its last two arguments.
  const TFall faelle[] = {
      {"ApplicationStop", [](TZielsystem& z) { z.ApplicationStop(""); }, ACK, STX + "41BE" + CRLF},
      // The medium confirms these two with a read (below); here only their frames.
      {"ApplicationStart", [](TZielsystem& z) { z.pProtokollRS232->ApplicationStart(""); }, ACK, STX + "42BD" + CRLF},
      {"SelectDevice", [](TZielsystem& z) { z.SelectDevice(0x1234, ""); }, ACK, STX + "49123470" + CRLF},
      {"SelectMemory", [](TZielsystem& z) { z.SelectMemory(mtFlash, ""); }, ACK, STX + "4A03B2" + CRLF},
      {"WatchdogRetrigger", [](TZielsystem& z) { z.WatchdogRetrigger(0x20, ""); }, ACK, STX + "43209C" + CRLF},
      {"DownloadStart", [](TZielsystem& z) { z.DownloadStart(0x400, 0x8C, edmInit, 0xFF, ""); }, ACK,
       STX + "4500040000008C01FF2A" + CRLF},
      {"DownloadStop", [](TZielsystem& z) { z.DownloadStop(""); }, ACK, STX + "46B9" + CRLF},
      {"Restart", [](TZielsystem& z) { z.Restart(""); }, ACK, STX + "4DB2" + CRLF},
      {"ProjectIdWrite", [](TZielsystem& z) { z.pProtokollRS232->ProjectIdWrite(0x12345678, ""); }, ACK,
       STX + "4F123456789C" + CRLF},
      {"ChecksummeGet",
       [](TZielsystem& z) {
         // Data replies echo the command with 0x80 added (0xC4 for 0x44), then the payload, here
         // the sum 0x1234, and the checksum byte F5.
         std::uint16_t s = 0;
         z.ChecksummeGet(&s, 0x400, 0x8C, "");
         EXPECT_EQ(s, 0x1234);
       },
       STX + "C41234F5" + CRLF, STX + "4400040000008C2B" + CRLF},
      {"SystemInfo", [](TZielsystem& z) { z.pProtokollRS232->SystemInfo(""); }, STX + "C0010100750105C2" + CRLF,
       STX + "40BF" + CRLF},
      {"ProjectIdRead", [](TZielsystem& z) { z.ProjectIdRead(""); }, STX + "CE00012345C8" + CRLF, STX + "4EB1" + CRLF},
  };
  // One facade serves all cases, so the values checked after the loop are what SelectDevice,
  // SelectMemory, SystemInfo and ProjectIdRead left behind.
  TZielsystem& zs = Skriptiert();
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Leitung.Rahmen.clear();
    // A single scripted reply per command: a second frame would find the line silent.
    Leitung.Skript = {f.Antwort};
    f.Befehl(zs);
    // Exactly one frame: ApplicationStart and ProjectIdWrite go through the protocol object here,
    // so the facade's confirming read does not follow them.
    ASSERT_EQ(Leitung.Rahmen.size(), 1u);
    EXPECT_EQ(Leitung.Rahmen[0], f.Rahmen);
  }
  // What the commands learnt is kept in the facade.
  EXPECT_EQ(zs.wSelectedDevice, 0x1234);
  EXPECT_EQ(zs.eSelectedMemory, mtFlash);
  // The three words of the SystemInfo reply C0 0101 0075 0105, in order: bootloader, hardware,
  // firmware.
  EXPECT_EQ(zs.System.Ist.wBootloader, 0x0101);
  EXPECT_EQ(zs.System.Ist.wHardware, 0x0075);
  EXPECT_EQ(zs.System.Ist.wFirmware, 0x0105);
  // ProjectIdRead keeps the four bytes after the 0xCE echo as one big-endian word.
  EXPECT_EQ(zs.ProjektId.dwIst, 0x00012345u);
}

// A bare ACK carries neither checksum nor command echo. The last two frames
// of a download, the project-id write and ApplicationStart, are therefore
// confirmed by the read that shows what they changed.
TEST_F(Rs232Protokoll, ProjectIdWriteAndApplicationStartAreConfirmedByReading) {
  struct TFall {
    const char* Name;
    bool Start;  // ApplicationStart, else ProjectIdWrite 0x12345678
    std::string Gelesen;
    std::string Text;  // empty: confirmed
    std::string Detail;
  };
  // A written id is confirmed only when the read returns the same value; an eighth SystemInfo
  // payload byte of 0 means the application did not start, while a seven-byte payload without that
  // byte counts as confirmed.
  const TFall faelle[] = {
      {"id read back", false, Antwort({0xCE, 0x12, 0x34, 0x56, 0x78}), "", ""},
      {"old id read back", false, Antwort({0xCE, 0xFF, 0xFF, 0xFF, 0xFF}), "Project id not confirmed!",
       "ProjectIdWrite: 0x12345678\nProjectIdRead:  0xFFFFFFFF"},
      {"application running", true, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x01}), "", ""},
      {"application stopped", true, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x00}),
       "Application not started!", "SystemInfo after ApplicationStart: Application=0"},
      {"run state not reported", true, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05}), "", ""},
  };
  TZielsystem& zs = Skriptiert();
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Leitung.Rahmen.clear();
    // The ACK answers the command itself; the second entry answers the read that the facade sends
    // after it.
    Leitung.Skript = {ACK, f.Gelesen};
    auto befehl = [&] {
      if (f.Start)
        zs.ApplicationStart("");
      else
        zs.ProjectIdWrite(0x12345678, "");
    };
    if (f.Text.empty()) {
      EXPECT_NO_THROW(befehl());
    } else {
      const EZielsystem e = Fange(befehl);
      EXPECT_EQ(e.Text, f.Text);
      EXPECT_EQ(e.Detail, f.Detail);
      // Every failure here is reported with the class RS232-Zielsystem.
      EXPECT_EQ(e.Klasse, "RS232-Zielsystem");
    }
    ASSERT_EQ(Leitung.Rahmen.size(), 2u);
    // The confirming read is SystemInfo (40BF) after ApplicationStart and ProjectIdRead (4EB1)
    // after ProjectIdWrite.
    EXPECT_EQ(Leitung.Rahmen[1], f.Start ? STX + "40BF" + CRLF : STX + "4EB1" + CRLF);
  }
}

// ------------------------------------------------------------------ replies

TEST_F(Rs232Protokoll, RepliesAreDecodedAndChecked) {
  // ApplicationStop stands for the commands answered by ACK, SystemInfo for those answered by
  // data.
  enum TArt { AckBefehl, DatenBefehl };
  struct TFall {
    const char* Name;
    TArt Art;
    std::string Antwort;
    std::string Text;  // empty: the command succeeds
    std::string Detail;
  };
  // The reader keeps only what follows the last STX, skips LF and ends at an ACK wherever it
  // appears; hex digits of either case are accepted. Each check then fails with its own text: an
  // odd count or a non-hex digit in AsciiToBin, and a byte sum other than 0xFF in TestChecksumme,
  // where C1 instead of C2 leaves 0xFF - 0xFE = 0x01. SystemInfo takes six payload bytes plus an
  // optional run-state byte; four or eight are refused with both sizes in the detail.
  const TFall faelle[] = {
      {"ACK character", AckBefehl, ACK, "", ""},
      {"ACK as digits", AckBefehl, STX + "06" + CRLF, "", ""},
      {"ACK frame with checksum", AckBefehl, STX + "06F9" + CRLF, "", ""},
      {"bytes before the last STX dropped", AckBefehl, "4X" + STX + "9" + STX + "06" + CRLF, "", ""},
      {"LF inside the reply skipped", AckBefehl, STX + "0\n6" + CRLF, "", ""},
      {"ACK after other bytes", AckBefehl, STX + "C1" + ACK, "", ""},
      {"lower-case digits", DatenBefehl, STX + "c0010100750105c2" + CRLF, "", ""},
      {"ACK to a data command", DatenBefehl, ACK, "Received wrong function!", "funct: 0x06"},
      {"digits 06 to a data command", DatenBefehl, STX + "06" + CRLF, "Received wrong function!", "funct: 0x06"},
      {"echo to an ACK command", AckBefehl, STX + "C13E" + CRLF, "No ACK!", "Data: 0xC1"},
      {"neither ACK nor echo", AckBefehl, STX + "55AA" + CRLF, "Error: TransferData()", "Error: TransferData()"},
      {"one character other than ACK", AckBefehl, STX + "X" + CRLF, "AsciiToBin()", "No valid characters received!"},
      {"three digits", AckBefehl, STX + "06F" + CRLF, "AsciiToBin()", "No valid characters received!"},
      {"no hex digit", AckBefehl, STX + "0G" + CRLF, "AsciiToBin()", "No valid characters received!"},
      {"longer than the reply buffer", AckBefehl, STX + std::string(2 * 513, '0') + CRLF, "AsciiToBin()",
       "No valid characters received!"},
      {"single byte other than 06", AckBefehl, STX + "41" + CRLF, "TestChecksumme()", "Checksum = 0x00"},
      {"checksum off by one", DatenBefehl, STX + "C0010100750105C1" + CRLF, "TestChecksumme()", "Checksum = 0x01"},
      {"empty reply", AckBefehl, STX + CRLF, "No data received!", "sReceiveData.IsEmpty()"},
      {"short payload", DatenBefehl, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75}), "Wrong data size!",
       "Buffer-Size:  0x000006\nRX-Data-Size: 0x000004"},
      {"the run state after the three words", DatenBefehl, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x01}),
       "", ""},
      {"more than the run state", DatenBefehl, Antwort({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x01, 0x00}),
       "Wrong data size!", "Buffer-Size:  0x000006\nRX-Data-Size: 0x000008"},
  };
  TZielsystem& zs = Skriptiert();
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Leitung.Rahmen.clear();
    Leitung.Skript = {f.Antwort};
    auto befehl = [&] {
      if (f.Art == AckBefehl)
        zs.ApplicationStop("");
      else
        zs.pProtokollRS232->SystemInfo("");
    };
    if (f.Text.empty()) {
      EXPECT_NO_THROW(befehl());
    } else {
      const EZielsystem e = Fange(befehl);
      EXPECT_EQ(e.Text, f.Text);
      EXPECT_EQ(e.Detail, f.Detail);
      EXPECT_EQ(e.Klasse, "RS232-Zielsystem");
    }
    // Failures of the reply are not repeated.
    EXPECT_EQ(Leitung.Rahmen.size(), 1u);
  }
}

TEST_F(Rs232Protokoll, FrameHelpers) {
  using P = TBootloaderProtokollIxar1RS232;
  std::string s;
  // A null buffer of length zero yields no frame.
  EXPECT_FALSE(P::MakeSendData(nullptr, 0, s, true));
  const std::uint8_t stop[] = {0x41};
  // With false as the last argument the frame ends at CR without LF; 0x41 + 0xBE = 0xFF.
  ASSERT_TRUE(P::MakeSendData(stop, 1, s, false));
  EXPECT_EQ(s, STX + "41BE\r");

  // rest starts at 0xEE so the check proves it is written: 0xC4 + 0x12 + 0x34 + 0xF5 = 0x1FF,
  // whose low byte 0xFF leaves 0.
  std::uint8_t rest = 0xEE;
  const std::uint8_t gut[] = {0xC4, 0x12, 0x34, 0xF5};
  EXPECT_TRUE(P::TestChecksumme(gut, 4, rest));
  EXPECT_EQ(rest, 0);
  const std::uint8_t ack[] = {0x06};
  // A lone 0x06 passes although it has no checksum byte.
  EXPECT_TRUE(P::TestChecksumme(ack, 1, rest));

  std::uint8_t puffer[2];
  std::uint32_t n = 2;
  // Six digits decode to three bytes, one more than the room given in n.
  EXPECT_FALSE(P::AsciiToBin("010203", puffer, n)) << "more bytes than the buffer holds";
  n = 2;
  // Two hex digits of either case make one byte.
  EXPECT_TRUE(P::AsciiToBin("aBcD", puffer, n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(puffer[0], 0xAB);
  EXPECT_EQ(puffer[1], 0xCD);

  std::uint8_t b[4];
  // Put4Byte stores the most significant byte first, the order in which the frames carry their
  // words.
  P::Put4Byte(b, 0x12345678);
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(b[3], 0x78);
  // The 24-bit helpers round-trip; addresses and sizes in the DataWrite, DataRead and
  // DownloadStart frames are three bytes wide.
  P::Put3Byte(b, 0xABCDEF);
  EXPECT_EQ(P::Get3Byte(b), 0xABCDEFu);
}

// ------------------------------------------------------------------ DataWrite and DataRead

TEST_F(Rs232Protokoll, DataWriteIsCutIntoFramesOfTheClientBuffer) {
  // With a client buffer of 16, each DataWrite frame carries at most 11 data bytes, so 16 bytes go
  // out as 11 and 5; a buffer of 6 carries one byte a frame, and 5 or less is refused.
  TZielsystem& zs = Skriptiert(16);
  std::uint8_t daten[16];
  for (int i = 0; i < 16; ++i) daten[i] = static_cast<std::uint8_t>(0xA0 + i);
  // One ACK for each of the two frames.
  Leitung.Skript = {ACK, ACK};
  zs.DataWrite(daten, 0x100, 16, "");
  ASSERT_EQ(Leitung.Rahmen.size(), 2u);
  const std::vector<std::uint8_t> erster = RohBytes(Leitung.Rahmen[0]);
  const std::vector<std::uint8_t> zweiter = RohBytes(Leitung.Rahmen[1]);
  ASSERT_EQ(erster.size(), 4u + 11u);
  ASSERT_EQ(zweiter.size(), 4u + 5u);
  // Each frame starts with 0x48 and the 24-bit address of its first byte: 0x000100, then 0x00010B,
  // which is 0x100 plus the 11 bytes already sent.
  EXPECT_EQ(std::vector<std::uint8_t>(erster.begin(), erster.begin() + 4),
            (std::vector<std::uint8_t>{0x48, 0x00, 0x01, 0x00}));
  EXPECT_EQ(std::vector<std::uint8_t>(zweiter.begin(), zweiter.begin() + 4),
            (std::vector<std::uint8_t>{0x48, 0x00, 0x01, 0x0B}));
  EXPECT_EQ(erster[4], 0xA0);
  // 0xAB is the twelfth byte (0xA0 + 11), the first one that did not fit into the first frame.
  EXPECT_EQ(zweiter[4], 0xAB);
  EXPECT_EQ(zweiter.back(), 0xAF);

  // The last frame must be answered by ACK; an echo there is no ACK.
  Leitung.Rahmen.clear();
  // The first frame gets its ACK; the last gets the echo 0xC8 (0x48 plus 0x80), which is refused.
  Leitung.Skript = {ACK, Antwort({0xC8})};
  const EZielsystem e = Fange([&] { zs.DataWrite(daten, 0x100, 16, ""); });
  EXPECT_EQ(e.Text, "No ACK!");
  EXPECT_EQ(e.Detail, "Data: 0xC8");

  // Nothing to write sends nothing.
  Leitung.Rahmen.clear();
  zs.DataWrite(daten, 0x100, 0, "");
  EXPECT_TRUE(Leitung.Rahmen.empty());
}

TEST_F(Rs232Protokoll, DataReadIsReadInPieces) {
  TZielsystem& zs = Skriptiert(16);
  // stueck builds a DataRead reply: the echo 0xC7, the 24-bit address and n bytes, each holding
  // the low byte of its own address, so the 20 bytes from 0x200 read back as 0 to 19.
  auto stueck = [](std::uint32_t addr, std::uint32_t n) {
    std::vector<std::uint8_t> r = {0xC7, static_cast<std::uint8_t>(addr >> 16), static_cast<std::uint8_t>(addr >> 8),
                                   static_cast<std::uint8_t>(addr)};
    for (std::uint32_t i = 0; i < n; ++i) r.push_back(static_cast<std::uint8_t>(addr + i));
    return Antwort(r);
  };
  // With a buffer of 16 the 20 bytes come in pieces of 11 and 9, the second starting at 0x20B.
  Leitung.Skript = {stueck(0x200, 11), stueck(0x20B, 9)};
  std::uint8_t puffer[20] = {};
  zs.DataRead(puffer, 0x200, 20, "");
  ASSERT_EQ(Leitung.Rahmen.size(), 2u);
  // Each read frame is 0x47, a 24-bit address and a 24-bit count.
  EXPECT_EQ(RohBytes(Leitung.Rahmen[0]), (std::vector<std::uint8_t>{0x47, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0B}));
  EXPECT_EQ(RohBytes(Leitung.Rahmen[1]), (std::vector<std::uint8_t>{0x47, 0x00, 0x02, 0x0B, 0x00, 0x00, 0x09}));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(puffer[i], static_cast<std::uint8_t>(i)) << i;

  // More than 0xFF bytes is refused before anything is sent; 0 bytes send nothing.
  Leitung.Rahmen.clear();
  std::uint8_t gross[0x100];
  const EZielsystem e = Fange([&] { zs.DataRead(gross, 0, 0x100, ""); });
  // The text names the method and the broken bound, and the detail repeats it.
  EXPECT_EQ(e.Text, "TBootloaderProtokollIxar1RS232::DataRead\n_Size > 0xFF");
  EXPECT_EQ(e.Detail, e.Text);
  zs.DataRead(gross, 0, 0, "");
  EXPECT_TRUE(Leitung.Rahmen.empty());
}

TEST_F(Rs232Protokoll, DataReadChecksEachPiece) {
  struct TFall {
    const char* Name;
    std::string Antwort;
    std::string Text;
    std::string Detail;
  };
  // Each piece is checked in turn: the reply must be the data echo, a reply with nothing after the
  // three address bytes fails, the echoed address must be the one asked for, and the count of data
  // bytes must match the request.
  const TFall faelle[] = {
      {"ACK instead of data", ACK, "Wrong function!", "Wrong function!"},
      {"payload of three bytes", Antwort({0xC7, 0x00, 0x03, 0x00}), "Wrong data size!",
       "cbBinData <= 3\ncbBinData: 0x000003\n"},
      {"other address echoed", Antwort({0xC7, 0x00, 0x03, 0x01, 0x55, 0x66}), "Wrong address!",
       "dwAddrStart:    0x000300\ndwAddrReceived: 0x000301"},
      {"one byte short", Antwort({0xC7, 0x00, 0x03, 0x00, 0x55}), "Wrong data size!",
       "Buffer-Size:  0x000002\nRX-Data-Size: 0x000001"},
  };
  TZielsystem& zs = Skriptiert(16);
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Leitung.Skript = {f.Antwort};
    std::uint8_t puffer[2];
    // Two bytes from 0x300 fit into one piece, so each case sends a single frame.
    const EZielsystem e = Fange([&] { zs.DataRead(puffer, 0x300, 2, ""); });
    EXPECT_EQ(e.Text, f.Text);
    EXPECT_EQ(e.Detail, f.Detail);
    EXPECT_EQ(e.Funktion, "TBootloaderProtokollIxar1RS232::DataRead");
  }
}

TEST_F(Rs232Protokoll, ClientBufferOfFiveOrLessIsRefusedClearly) {
  // A client buffer of 5 leaves no room for a data byte in a frame, so both data commands throw
  // before any frame is sent, and the detail names the size.
  TZielsystem& zs = Skriptiert(5);
  std::uint8_t daten[3] = {1, 2, 3};
  for (auto befehl : {std::function<void()>([&] { zs.DataWrite(daten, 0x10, 3, ""); }),
                      std::function<void()>([&] { zs.DataRead(daten, 0x10, 3, ""); })}) {
    const EZielsystem e = Fange(befehl);
    EXPECT_EQ(e.Text, "ClientBufferSize zu klein!");
    EXPECT_NE(e.Detail.find("ClientBufferSize = 5"), std::string::npos) << e.Detail;
  }
  EXPECT_TRUE(Leitung.Rahmen.empty());
  // The commands without data frames still work.
  Leitung.Skript = {ACK};
  EXPECT_NO_THROW(zs.ApplicationStop(""));
}

TEST_F(Rs232Protokoll, SmallestClientBufferCarriesOneByteAFrame) {
  // 6 is the smallest size that works: three bytes need three frames.
  TZielsystem& zs = Skriptiert(6);
  std::uint8_t daten[3] = {1, 2, 3};
  Leitung.Skript = {ACK, ACK, ACK};
  zs.DataWrite(daten, 0x10, 3, "");
  ASSERT_EQ(Leitung.Rahmen.size(), 3u);
  // The third frame writes 0x03 at 0x12, that is, 0x10 plus the two bytes before it.
  EXPECT_EQ(RohBytes(Leitung.Rahmen[2]), (std::vector<std::uint8_t>{0x48, 0x00, 0x00, 0x12, 0x03}));
}

// ------------------------------------------------------------------ repeats, time-outs and the abort

TEST_F(Rs232Protokoll, SilentDeviceEndsInTheRepeatFailure) {
  // The empty script leaves the line silent for every attempt.
  TZielsystem& zs = Skriptiert();
  const std::uint32_t start = Uhr.Now();
  const EZielsystem e = Fange([&] { zs.ApplicationStop(""); });
  const std::uint32_t dauer = Uhr.Now() - start;
  EXPECT_EQ(e.Text, "Fehler in der Zielsystem-Kommunikation");
  // 512 is the code the line reader returns when nothing complete arrives in time (see
  // LineReader); it is carried into the detail.
  EXPECT_EQ(e.Detail, "wRepeat >= wMaxRepeat\n" + TEibLibResult().Text(512));
  EXPECT_EQ(e.Funktion, "TBootloaderProtokollIxar1RS232::TransferData");
  // Three frames: the number of attempts made with the profile's default repeat setting.
  EXPECT_EQ(Leitung.Rahmen.size(), 3u);
  // Three attempts of 1000 ms each, every one followed by a pause of 1000 ms.
  EXPECT_GE(dauer, 6000u);
  EXPECT_LT(dauer, 6500u);
}

TEST_F(Rs232Protokoll, TimeOutZeroStillEnds) {
  // With a time-out of 0 the wait falls back to the default, so the call still ends.
  Ets.Profil["ProtokollIxar1|RS232ReceiveTimeout"] = "0";
  Ets.Profil["ProtokollIxar1|MaxRepeat"] = "1";
  TZielsystem& zs = Skriptiert();
  const std::uint32_t start = Uhr.Now();
  const EZielsystem e = Fange([&] { zs.ApplicationStop(""); });
  EXPECT_EQ(e.Text, "Fehler in der Zielsystem-Kommunikation");
  EXPECT_LT(Uhr.Now() - start, 2500u);
  EXPECT_EQ(zs.pProtokollRS232->RS232ReceiveTimeout, 0u) << "the profile value itself is kept";
}

TEST_F(Rs232Protokoll, RepeatAfterSilenceThenSuccess) {
  TZielsystem& zs = Facade();
  // The device leaves the first two frames unanswered and answers the third, which stops the
  // application.
  Line.FailNext(2, DeviceSim::TRs232Fault::Silence);
  zs.ApplicationStop("");
  EXPECT_EQ(Leitung.Rahmen.size(), 3u);
  EXPECT_FALSE(Device.State().ApplicationRunning);
}

TEST_F(Rs232Protokoll, LateReplyCountsAsTimeOutAndIsDroppedBeforeTheNextFrame) {
  TZielsystem& zs = Facade();
  // The first answer comes 1500 ms late: after the 1000 ms wait; it is read
  // and dropped before the second attempt, which is answered at once.
  Line.FailNext(1, DeviceSim::TRs232Fault::LateReply);
  std::uint16_t summe = 0;
  // SelectMemory adds one frame, so three frames mean two ChecksummeGet attempts.
  zs.SelectMemory(mtEeprom, "");
  zs.ChecksummeGet(&summe, 0, 0x10, "");
  EXPECT_EQ(Leitung.Rahmen.size(), 3u);
  // With 0xFF in each of the 16 bytes, the expected value is 0xFFFF - 0xFF0 = 0xF00F.
  EXPECT_EQ(summe, 0xFFFF - 0x10 * 0xFF);
}

TEST_F(Rs232Protokoll, NoRepeatsAllowedFailsAtOnce) {
  // MaxRepeat 0 allows no attempt: nothing is sent, and the detail carries -1 instead of the
  // time-out code 512.
  Ets.Profil["ProtokollIxar1|MaxRepeat"] = "0";
  TZielsystem& zs = Facade();
  const EZielsystem e = Fange([&] { zs.ApplicationStop(""); });
  EXPECT_EQ(e.Text, "Fehler in der Zielsystem-Kommunikation");
  EXPECT_EQ(e.Detail, "wRepeat >= wMaxRepeat\n" + TEibLibResult().Text(-1));
  EXPECT_TRUE(Leitung.Rahmen.empty());
}

TEST_F(Rs232Protokoll, UserAbortBeforeAFrameAndDuringThePause) {
  TZielsystem& zs = Skriptiert();
  // An abort that is already set is seen before the first frame goes out.
  Fenster.Abbrechen = true;
  EXPECT_THROW(zs.ApplicationStop(""), EBenutzerAbbruch);
  EXPECT_TRUE(Leitung.Rahmen.empty());

  // A silent device: the pause after the first attempt asks and ends the wait.
  Fenster.Abbrechen = false;
  // Anfragen is reset so that AbbrechenAb = 3 is reached during this call, in the pause after the
  // first unanswered frame.
  Fenster.Anfragen = 0;
  Fenster.AbbrechenAb = 3;
  EXPECT_THROW(zs.ApplicationStop(""), EBenutzerAbbruch);
  EXPECT_EQ(Leitung.Rahmen.size(), 1u);
}

TEST_F(Rs232Protokoll, InfoTextAndLanguageTextsGoToProgressLineTwo) {
  TZielsystem& zs = Skriptiert();
  Leitung.Skript = {ACK, ACK};
  // A given info text is shown as it is; with an empty one the command shows its own text.
  zs.ApplicationStop("Applikation anhalten");
  zs.SelectDevice(0, "");
  ASSERT_EQ(Fenster.Zeile2.size(), 2u);
  EXPECT_EQ(Fenster.Zeile2[0], "Applikation anhalten");
  // The command's own text is held in Windows-1252, so the UTF-8 literal is converted before
  // comparing.
  EXPECT_EQ(Fenster.Zeile2[1], Utf8ToWin1252("Device wählen"));
}

// ------------------------------------------------------------------ the line reader

TEST_F(Rs232Protokoll, LineReader) {
  struct TFall {
    const char* Name;
    std::string Eingang;
    int Ergebnis;
    std::string Antwort;
    std::string Rest;  // what stays in the input queue
  };
  // ReceiveData returns 0 for a complete reply and 512 on time-out. The reply is what lies between
  // the last STX and the CR, without LF; an ACK ends the read at once and becomes the reply
  // itself. Whatever follows the end stays queued, such as "34" after the ACK or the LF after the
  // CR.
  const TFall faelle[] = {
      {"frame after noise", "X" + STX + "41AB\r", 0, "41AB", ""},
      {"ACK ends at once", "12" + ACK + "34", 0, ACK, "34"},
      {"LF ignored", STX + "4\n1\r\n", 0, "41", "\n"},
      {"STX restarts the line", STX + "99" + STX + "06\r", 0, "06", ""},
      {"no CR or ACK", STX + "41", 512, "", ""},
      {"nothing at all", "", 512, "", ""},
  };
  // Only the medium is used here: the facade is built for its line, and the medium is connected
  // directly.
  Skriptiert();
  Medium->Connect();
  ASSERT_TRUE(Medium->bConnected);
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Leitung.Eingang = f.Eingang;
    // The preset "alt" shows that the answer is replaced, and left empty on a time-out.
    std::string antwort = "alt";
    EXPECT_EQ(Medium->ReceiveData(antwort, 100), f.Ergebnis);
    EXPECT_EQ(antwort, f.Antwort);
    EXPECT_EQ(Leitung.Eingang, f.Rest);
  }
  // A time-out of 0 waits the default time, not for ever.
  const std::uint32_t start = Uhr.Now();
  std::string antwort;
  Leitung.Eingang.clear();
  EXPECT_EQ(Medium->ReceiveData(antwort, 0), 512);
  // StandardReceiveTimeout is the wait used when 0 is passed.
  EXPECT_GE(Uhr.Now() - start, TZielsystemRS232Basis::StandardReceiveTimeout);
  EXPECT_LT(Uhr.Now() - start, 2 * TZielsystemRS232Basis::StandardReceiveTimeout);
}

TEST_F(Rs232Protokoll, SendDataDrainsStaleInputAndRefusesEmptyText) {
  Skriptiert();
  EXPECT_EQ(Medium->SendData(STX + "41BE\r\n"), 512) << "no driver before the first connect";
  Medium->Connect();
  // A stale reply waits in the input queue.
  Leitung.Eingang = "late reply";
  // An empty text is refused with 512 before the queue is touched.
  EXPECT_EQ(Medium->SendData(""), 512);
  EXPECT_TRUE(Leitung.Rahmen.empty());
  EXPECT_EQ(Leitung.Eingang, "late reply") << "an empty text touches nothing";
  // A real frame first empties the input queue, so a late reply cannot be taken for the answer to
  // this frame.
  EXPECT_EQ(Medium->SendData(STX + "41BE\r\n"), 0);
  EXPECT_TRUE(Leitung.Eingang.empty());
  ASSERT_EQ(Leitung.Rahmen.size(), 1u);
  // A far end that never stops sending delays the frame, but only so long.
  Leitung.Plappern = true;
  const std::uint32_t start = Uhr.Now();
  EXPECT_EQ(Medium->SendData(STX + "41BE\r\n"), 0);
  EXPECT_EQ(Leitung.Rahmen.size(), 2u);
  EXPECT_LT(Uhr.Now() - start, 2 * TZielsystemRS232Basis::StandardReceiveTimeout);
}

// ------------------------------------------------------------------ the medium

TEST_F(Rs232Protokoll, MediumRefusesWhatASerialLineCannotDo) {
  TZielsystem& zs = Skriptiert();
  struct TFall {
    std::function<void()> Aufruf;
    std::string Text;
  };
  // Each refusal carries the class RS232-Zielsystem and an empty detail.
  const TFall faelle[] = {
      {[&] { Medium->ProgPhysAddress(); }, "Programmierung der physikalischen Adresse über RS232 ist nicht möglich!"},
      {[&] { Medium->ProgApplication(); }, "Programmierung der Applikation wird von RS232 nicht unterstützt!"},
      {[&] { Medium->Auslesen(); }, "TZielsystemRS232::Auslesen wird von RS232 nicht unterstützt!"},
  };
  for (const TFall& f : faelle) {
    const EZielsystem e = Fange(f.Aufruf);
    EXPECT_EQ(e.Klasse, "RS232-Zielsystem");
    EXPECT_EQ(e.Text, f.Text);
    EXPECT_EQ(e.Detail, "");
  }
  // Through the facade only when the mode asks for it.
  EXPECT_TRUE(zs.ProgPhysAddress());
  zs.SetMode(1);
  EXPECT_EQ(Fange([&] { zs.ProgPhysAddress(); }).Text,
            "Programmierung der physikalischen Adresse über RS232 ist nicht möglich!");
}

TEST_F(Rs232Protokoll, SystemInfoComparesBootloaderAndHardware) {
  // The expected values are read as decimal strings: std::to_string(0x0101) gives "257".
  Ets.Profil["Zielsystem|System.Soll.wBootloader"] = std::to_string(0x0101);
  Ets.Profil["Zielsystem|System.Soll.wHardware"] = std::to_string(0x0076);
  Ets.Profil["Zielsystem|System.Soll.wFirmware"] = "0";
  // The hardware value is changed again after the facade is built, and the second call passes, so
  // SystemInfo takes the expected values from the profile when it runs.
  TZielsystem& zs = Facade();
  const EZielsystem e = Fange([&] { zs.SystemInfo(""); });
  EXPECT_EQ(e.Text, "falsche Hardware-ID");
  // The detail gives the value reported by the device first, then the expected one.
  EXPECT_EQ(e.Detail, "Ist = 0x0075\nSoll = 0x0076");
  EXPECT_EQ(e.Funktion, "TZielsystemRS232::SystemInfo");

  Ets.Profil["Zielsystem|System.Soll.wHardware"] = std::to_string(0x0075);
  EXPECT_NO_THROW(zs.SystemInfo("")) << "the firmware word is not compared";
  EXPECT_EQ(zs.System.Ist.wFirmware, 0x0105);
}

TEST_F(Rs232Protokoll, ConnectAndDisconnect) {
  TZielsystem& zs = Facade();
  // ApplicationStop opens the port itself when nothing is connected.
  zs.ApplicationStop("");  // connects on first use
  EXPECT_TRUE(Medium->bConnected);
  EXPECT_EQ(Leitung.Geoeffnet, 1);
  zs.Connect();  // a second connect closes the first port
  EXPECT_EQ(Leitung.Geoeffnet, 2);
  EXPECT_EQ(Leitung.Geschlossen, 1);
  zs.Disconnect();
  EXPECT_FALSE(Medium->bConnected);
  // Each close of the port is counted, so two opens are matched by two closes.
  EXPECT_EQ(Leitung.Geschlossen, 2);
}

TEST_F(Rs232Protokoll, PortThatDoesNotOpenFailsInTheFrameLayer) {
  Zs = std::make_unique<TZielsystem>(&Ets);
  TZielsystem::tagRS232Options o;
  // ComPort 0 opens no line here.
  o.ComPort = 0;
  Zs->SetRS232Options(o);
  Zs->SetMedium(mdRS232);
  Zs->SetClientBufferSize(16);
  // Connect does not throw when the port fails to open: bConnected stays false, and the driver
  // keeps ErrorCode 0.
  Zs->Connect();
  auto* medium = dynamic_cast<TZielsystemRS232*>(Zs->pZielsystemRS232);
  ASSERT_NE(medium, nullptr);
  EXPECT_FALSE(medium->bConnected);
  ASSERT_NE(medium->GetComDrv(), nullptr);
  EXPECT_EQ(medium->GetComDrv()->ErrorCode, 0);
  // The failure shows only when a frame is due, as the general communication error.
  EXPECT_EQ(Fange([&] { Zs->ApplicationStop(""); }).Text, "Fehler in der Zielsystem-Kommunikation");
}

TEST_F(Rs232Protokoll, CommandWithoutProtocolDoesNothing) {
  TZielsystem& zs = Skriptiert();
  delete zs.pProtokollRS232;
  // The pointer is cleared after the delete, so the facade finds no protocol rather than the freed
  // one.
  zs.pProtokollRS232 = nullptr;
  EXPECT_NO_THROW(zs.ApplicationStop(""));
  EXPECT_TRUE(Leitung.Rahmen.empty());
  // Not even the port is opened: the command returns before connecting.
  EXPECT_EQ(Leitung.Geoeffnet, 0);
}

}  // namespace
}  // namespace Rs232Test
