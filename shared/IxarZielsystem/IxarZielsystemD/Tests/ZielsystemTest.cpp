// The facade, its profile access, its log and the old-data file handling.
#include "TestHilfen.h"

#include <Filehandling.h>
#include <Ortszeit.h>
#include <SprIxarZielsystem.h>
#include <ZielsystemLog.h>
#include <ZielsystemProfile.h>

#include <WinTime.h>
#include <WinUser.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace IxarZielsystemD;
using namespace TestHilfen;

namespace {

// Reads the whole file in binary mode, so the CR LF line ends are compared byte for byte with the
// golden file. A file that cannot be opened gives an empty string.
std::string Lesen(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Pins the local-time source to one instant for the object's lifetime and installs an empty source
// again when destroyed. The header check below expects the 257 ms to show as ",250".
struct TFesteZeit {
  TFesteZeit() {
    SetOrtszeitQuelle([] { return tagOrtszeit{2010, 3, 5, 8, 30, 15, 257}; });
  }
  ~TFesteZeit() { SetOrtszeitQuelle({}); }
};

// A progress window that records its texts and answers the abort query.
class TFortschrittFenster : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM, LPARAM lParam) override {
    if (msg == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      Texte.push_back(std::to_string(cds->dwData) + ":" +
                      std::string(static_cast<const char*>(cds->lpData), cds->cbData));
      return 1;
    }
    if (msg == WM_USER + 1) {
      ++Abfragen;
      return Abbruch ? 1 : 0;
    }
    return 0;
  }
  std::vector<std::string> Texte;
  int Abfragen = 0;
  bool Abbruch = false;
};

// Runs f and formats a caught EZielsystem as "Klasse|Text|Funktion", or gives "no exception" if f
// returns. Any other exception type leaves the helper and reaches gtest.
std::string Fehler(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZielsystem& e) {
    return e.Klasse + "|" + e.Text + "|" + e.Funktion;
  }
  return "no exception";
}

}  // namespace

// ProfileRW returns the stored value converted to the default's type and writes the normalised
// text back. When the key is missing, it writes the default.
TEST(TZielsystemProfile, ReadWriteBackAndNormalise) {
  TFakeEts ets;
  TZielsystemProfile p(&ets);
  EXPECT_TRUE(p.ProfileRW("Zielsystem", "Log", true));
  EXPECT_EQ(ets.Profil["Zielsystem|Log"], "1");
  ets.Profil["Zielsystem|Log"] = "2";
  // A stored "2" reads as true although the default is false, and it is rewritten as "1".
  EXPECT_TRUE(p.ProfileRW("Zielsystem", "Log", false));
  EXPECT_EQ(ets.Profil["Zielsystem|Log"], "1");
  ets.Profil["ZielsystemEIB|BCU.Soll.bSyncRate"] = "300";
  // The std::uint8_t read wraps modulo 256: 300 - 256 = 44, and 256 below becomes 0. Both profile
  // texts are replaced by the wrapped value.
  EXPECT_EQ(p.ProfileRW("ZielsystemEIB", "BCU.Soll.bSyncRate", std::uint8_t{0}), 44);
  EXPECT_EQ(ets.Profil["ZielsystemEIB|BCU.Soll.bSyncRate"], "44");
  ets.Profil["ZielsystemEIB|BCU.Maske.bConfigDes"] = "256";
  EXPECT_EQ(p.ProfileRW("ZielsystemEIB", "BCU.Maske.bConfigDes", std::uint8_t{0}), 0);
  EXPECT_EQ(ets.Profil["ZielsystemEIB|BCU.Maske.bConfigDes"], "0");
  EXPECT_EQ(p.ProfileRW("Zielsystem", "DelayAfterEibError", std::uint32_t{2500}), 2500u);
  EXPECT_EQ(p.ProfileRW("ZielsystemEIB", "BCU.Soll.wMaskversion", std::uint16_t{0x12}), 0x12);
  // The std::uint16_t default 0x12 is written back in decimal, as "18".
  EXPECT_EQ(ets.Profil["ZielsystemEIB|BCU.Soll.wMaskversion"], "18");
  // Junk raises the conversion error and writes nothing back.
  ets.Profil["ProtokollIxar1|MaxRepeat"] = "drei";
  const int vorher = ets.Schreibvorgaenge;
  EXPECT_THROW(p.ProfileRW("ProtokollIxar1", "MaxRepeat", std::uint16_t{3}), Exception);
  EXPECT_EQ(ets.Schreibvorgaenge, vorher);
  // A string key: an existing empty text is returned as it is; a plain read writes nothing.
  ets.Profil["Zielsystem|ProjektPfad"] = "";
  EXPECT_EQ(p.ProfileRead("Zielsystem", "ProjektPfad", "vorgabe"), "");
  EXPECT_EQ(ets.Schreibvorgaenge, vorher);
  EXPECT_EQ(p.ProfileRW("Zielsystem", "LogDatei", "Zielsystem.log"), "Zielsystem.log");
}

// The log lives in an inner block so its destructor has finished the file before the byte
// comparison with the golden file.
TEST(TZielsystemLog, GoldenFile) {
  TFesteZeit zeit;
  const auto ordner = TempOrdner("log");
  const auto datei = ordner / "Zielsystem.log";
  {
    TFakeEts ets;
    TZielsystemLog log(datei.string(), true, &ets);
    EXPECT_EQ(ets.LogInitName, datei.string());
    log.Write("*** TZielsystem::GetMarkenInhalt");
    log.Write("a\r\nb");
    log.Write("a\t\tb");
    log.Write("a  b");
    log.Write("a \tb");
    // The prefix is set around the eingerueckt line and the 20-byte dump at base 0x100, and
    // cleared before the image dump, so the golden file fixes both indented and plain output.
    log.sEinrueckung = "  ";
    log.Write("eingerueckt");
    std::uint8_t daten[20];
    for (int i = 0; i < 20; ++i) daten[i] = static_cast<std::uint8_t>(i);
    log.Dump(daten, 20, 0x100);
    log.sEinrueckung = "";
    THexFileData bild(0x7C, 0x83, 0, 0x20, 0);
    bild.Name = "Bild";
    bild.Insert(0x7D, std::uint8_t{0x7D});
    bild.Insert(0x7E, std::uint8_t{0x7E});
    log.Dump(&bild);
    log.EibResult(68);
    // A null image is accepted without raising and leaves sEinrueckung empty.
    log.Dump(static_cast<const THexFileData*>(nullptr));
    EXPECT_EQ(log.sEinrueckung, "");
  }
  EXPECT_EQ(Lesen(datei), Lesen(std::string(K47_TEST_DATA_DIR) + "/Zielsystem.log.golden"));

  // An emptied file gets its header again; with the switch off nothing is created.
  {
    TZielsystemLog log(datei.string(), true);
    // Truncating the file behind the open log makes the next Write start with the header again.
    // That header is 23 characters of time stamp, a tab, "generated..." and CR, 37 in all.
    std::ofstream(datei, std::ios::trunc).close();
    log.Write("x");
    EXPECT_EQ(Lesen(datei).substr(0, 37), "2010-03-05 08:30:15,250\tgenerated...\r");
  }
  // A file that cannot be created costs the line and shows a message box; nothing is raised.
  std::vector<std::string> boxen;
  // The handler stands in for the message box so the test does not block. It records each box as
  // "titel|text|flags" and answers IDOK.
  SetMessageBoxHandler([&](const std::string& text, const std::string& titel, UINT flags) {
    boxen.push_back(titel + "|" + text + "|" + std::to_string(flags));
    return IDOK;
  });
  {
    // The folder "fehlt" does not exist, so fopen fails, and LogWrite returns false instead of
    // raising.
    TZielsystemLog kaputt((ordner / "fehlt" / "x.log").string(), true);
    EXPECT_FALSE(kaputt.LogWrite("zeile"));
  }
  SetMessageBoxHandler({});
  ASSERT_GE(boxen.size(), 2u);
  // Flags 16 is the value of MB_ICONERROR.
  EXPECT_EQ(boxen[0], "ZielsystemLog::LogNew()|fopen('" + (ordner / "fehlt" / "x.log").string() + "')|16");
  EXPECT_EQ(boxen[1].substr(0, 27), "Zielsystem.log::LogWrite()|");
  const auto aus = ordner / "aus.log";
  { TZielsystemLog log(aus.string(), false); log.Write("x"); }
  EXPECT_FALSE(std::filesystem::exists(aus));
}

TEST(TZielsystem, ConstructionReadsEtsAndProfile) {
  TFesteZeit zeit;
  TAufzeichnung aufzeichnung;
  TFakeEts ets;
  ets.WorkDir = TempOrdner("fassade").string();
  ets.Profil["Zielsystem|LogDatei"] = "../../etc/eigen.log";  // stays in the work folder
  {
    TZielsystem zs(&ets);
    EXPECT_EQ(zs.ProjektId.dwSoll, 123498864u);
    EXPECT_EQ(zs.sEtsWorkDir, ets.WorkDir);
    EXPECT_EQ(zs.sHerstellerPfad, (std::filesystem::path(ets.WorkDir) / "076").string());
    EXPECT_EQ(zs.pLog->sDateiName, (std::filesystem::path(ets.WorkDir) / "eigen.log").string());
    EXPECT_EQ(ets.Profil["Zielsystem|Log"], "1");
    EXPECT_EQ(zs.wSelectedDevice, 0xFFFF);
    EXPECT_EQ(zs.RS232Options.BaudRate, 9600u);
    EXPECT_EQ(zs.ClientBufferSize, 1u);
    EXPECT_EQ(zs.MakeHerstellerCodeFromFileName(), 76);
    // MakeHerstellerCodeFromFileName takes the code from the ETS module name: the fake's default
    // name yields 76, while "K47" raises.
    ets.ModulName = "K47";
    EXPECT_THROW(zs.MakeHerstellerCodeFromFileName(), Exception);
  }
  const std::string log = Lesen(std::filesystem::path(ets.WorkDir) / "eigen.log");
  // Destroying the facade closes the log with a final line, whose last 6 bytes are "ENDE\r\n".
  EXPECT_EQ(log.substr(log.size() - 6), "ENDE\r\n");
}

TEST(TZielsystem, RoutingByMedium) {
  TAufzeichnung aufzeichnung;
  TFakeEts ets;
  ets.WorkDir = TempOrdner("route").string();
  TZielsystem zs(&ets);
  // Without a medium, Connect raises and no medium object is created.
  EXPECT_EQ(Fehler([&] { zs.Connect(); }), "Zielsystem|Das Medium ist nicht definiert!|TZielsystem::Connect");
  EXPECT_EQ(aufzeichnung.Medium, nullptr);
  EXPECT_TRUE(zs.ProgPhysAddress());  // no address bit: true without a medium
  // Media 2 and 3 are rejected by SystemInfo as unknown, not as undefined.
  for (int m : {2, 3}) {
    zs.SetMedium(static_cast<TEnumMedium>(m));
    EXPECT_EQ(Fehler([&] { zs.SystemInfo(""); }),
              "Zielsystem|Das gewählte Medium ist nicht bekannt!|TZielsystem::SystemInfo");
  }
  zs.SetMedium(mdEib);
  // With mode 1, ProgPhysAddress is passed on to the EIB medium, which records the calls in the
  // order made.
  zs.SetMode(1);
  EXPECT_TRUE(zs.ProgPhysAddress());
  zs.Connect();
  zs.ProjectIdWrite(7, "x");
  ASSERT_NE(aufzeichnung.Medium, nullptr);
  EXPECT_EQ(aufzeichnung.Medium->Log,
            (std::vector<std::string>{"ProgPhysAddress", "Connect", "ProjectIdWrite 7"}));
  ASSERT_NE(ets.Fortschritt, nullptr);
  EXPECT_EQ(ets.Fortschritt->Zeile1, std::vector<std::string>{"Zielsystem"});
}

TEST(TZielsystem, ReadZeileAndGetMarkenInhalt) {
  TMemoryStream s;
  std::string z;
  Strom(s, "a\r\nb\nc");
  // ReadZeile ends a line at LF, dropping a CR before it, and returns a last unterminated line
  // too. It gives false only at the end of the stream; "x\r\n" yields one line, not a trailing
  // empty one.
  ASSERT_TRUE(TZielsystem::ReadZeile(&s, z));
  EXPECT_EQ(z, "a");
  ASSERT_TRUE(TZielsystem::ReadZeile(&s, z));
  EXPECT_EQ(z, "b");
  ASSERT_TRUE(TZielsystem::ReadZeile(&s, z));
  EXPECT_EQ(z, "c");
  EXPECT_FALSE(TZielsystem::ReadZeile(&s, z));
  Strom(s, "x\r\n");
  ASSERT_TRUE(TZielsystem::ReadZeile(&s, z));
  EXPECT_FALSE(TZielsystem::ReadZeile(&s, z));

  TFakeEts ets;
  ets.WorkDir = TempOrdner("marken").string();
  TZielsystem zs(&ets);
  std::vector<std::string> liste{"alt"};
  // "<A> " with a trailing space is not the opening tag, so the block that counts starts at the
  // second "<A>". Empty lines inside are kept, the old list content is replaced, and the third A
  // block is ignored.
  Strom(s, "<A> \r\nfalsch\r\n</A>\r\n<A>\r\neins\r\n\r\nzwei\r\n</A>\r\n<A>\r\ndrei\r\n</A>\r\n<B>\r\nb1\r\n");
  zs.GetMarkenInhalt(&s, liste, "A");
  EXPECT_EQ(liste, (std::vector<std::string>{"eins", "", "zwei"}));
  zs.GetMarkenInhalt(&s, liste, "B");  // no closing tag: no error
  EXPECT_EQ(liste, std::vector<std::string>{"b1"});
  EXPECT_EQ(Fehler([&] { zs.GetMarkenInhalt(&s, liste, "C"); }),
            "Zielsystem|<C> not found!|TZielsystem::GetMarkenInhalt");
}

TEST(TZielsystem, ProgressWindowAbortAndDelay) {
  TFakeEts ets;
  ets.WorkDir = TempOrdner("fortschritt").string();
  TZielsystem zs(&ets);
  TFortschrittFenster fenster;
  zs.SetProgressDialog(&fenster);
  // Meter texts travel as WM_COPYDATA with dwData 1 or 2 for the line; an empty text still sends
  // "2:".
  zs.MeterText1("Übertragung");
  zs.MeterText2("");
  EXPECT_EQ(fenster.Texte, (std::vector<std::string>{"1:\xDC" "bertragung", "2:"}));

  TVirtualClock uhr(0xFFFFFFF0u, 1);  // the wait crosses the tick wrap
  SetClock(&uhr);
  // Delay(0) returns without asking for the abort.
  zs.Delay(0);
  EXPECT_EQ(fenster.Abfragen, 0);
  const std::uint32_t start = uhr.Now();
  zs.Delay(100);
  // Elapsed time is an unsigned difference, so crossing the wrap still counts right. From
  // 0xFFFFFFF0, 100 ticks on is 0x54, and 0x54 - 0xFFFFFFF0 is 0x64, which is 100.
  EXPECT_GE(static_cast<std::uint32_t>(uhr.Now() - start), 100u);
  EXPECT_GE(fenster.Abfragen, 50);

  fenster.Abbruch = true;
  fenster.Texte.clear();
  try {
    zs.Delay(100);
    FAIL();
  } catch (const EBenutzerAbbruch& e) {
    EXPECT_STREQ(e.what(), "Benutzer-Abbruch");
  }
  SetClock(nullptr);
  EXPECT_EQ(fenster.Texte, std::vector<std::string>{"1:Abbruch durch Benutzer"});

  // Without a window: the ETS progress dialog's abort flag.
  zs.SetProgressDialog(nullptr);
  zs.SetMedium(mdEib);
  // ggfInitEIB with the EIB medium creates the ETS progress dialog that MeterText2 and the abort
  // query then use.
  zs.ggfInitEIB();
  ASSERT_NE(ets.Fortschritt, nullptr);
  zs.MeterText2("zwei");
  EXPECT_EQ(ets.Fortschritt->Zeile2, std::vector<std::string>{"zwei"});
  ets.Fortschritt->Abbruch = true;
  EXPECT_THROW(zs.ggfBenutzerAbbruch("TKlasse::Methode"), EBenutzerAbbruch);
  EXPECT_EQ(ets.Fortschritt->Zeile1.back(), "Abbruch durch Benutzer");
}

// A long read asks for the user's abort by the clock, not once per line:
// at the first line of each pass and then at most every 100 ms.
TEST(TZielsystem, LongReadAsksForTheAbortByTheClock) {
  TFakeEts ets;
  ets.WorkDir = TempOrdner("abbruchuhr").string();
  TZielsystem zs(&ets);
  TFortschrittFenster fenster;
  zs.SetProgressDialog(&fenster);
  THexFileData bild(0, 0x3FFF, 0, 0xFF, 0);  // 1024 data lines of 16 bytes
  for (std::uint32_t a = 0; a <= 0x3FFF; ++a) bild.Insert(a, static_cast<std::uint8_t>(a * 7));
  TMemoryStream s;
  ASSERT_TRUE(bild.Write(&s, "X", "", "", nullptr));
  struct TUhr {
    TVirtualClock Uhr{0, 1};  // every look at the clock is 1 ms later
    TUhr() { SetClock(&Uhr); }
    ~TUhr() { SetClock(nullptr); }
  } uhr;
  THexFileData gelesen(0, 0x3FFF, 0, 0, 0);
  ASSERT_TRUE(gelesen.Read(&s, "X", "", &zs));
  EXPECT_EQ(gelesen.GetData(0x3FFF), static_cast<std::uint8_t>(0x3FFF * 7));
  EXPECT_GE(fenster.Abfragen, 2);
  EXPECT_LE(fenster.Abfragen, 2 + static_cast<int>(uhr.Uhr.Now() / 100)) << uhr.Uhr.Now() << " ms";
  // With 1024 lines the count must stay below 102, a tenth of the lines, so asking on every line
  // would fail.
  EXPECT_LT(fenster.Abfragen, 1024 / 10);
  // The user's abort still ends the read, at the first question.
  fenster.Abbruch = true;
  EXPECT_THROW(gelesen.Read(&s, "X", "", &zs), EBenutzerAbbruch);
}

// A delay the profile sets absurdly long (99999999 ms is 27 hours) is cut
// to the longest wait; a usual one is waited in full.
TEST(TZielsystem, DelayFromTheProfileIsCapped) {
  TFakeEts ets;
  ets.WorkDir = TempOrdner("verzoegerung").string();
  TZielsystem zs(&ets);
  // Each look at the clock advances it 250 ms, so a wait can overshoot by several steps; the 1000
  // ms slack in both checks allows for that.
  TVirtualClock uhr(0, 250);
  SetClock(&uhr);
  const auto dauer = [&](std::uint32_t ms) {
    const std::uint32_t start = uhr.Now();
    zs.Delay(ms);
    return static_cast<std::uint32_t>(uhr.Now() - start);
  };
  const std::uint32_t lang = dauer(99999999), ueblich = dauer(2500);
  SetClock(nullptr);
  EXPECT_GE(lang, TZielsystem::MaxDelayMs);
  EXPECT_LE(lang, TZielsystem::MaxDelayMs + 1000);
  EXPECT_GE(ueblich, 2500u);
  EXPECT_LE(ueblich, 3500u);
}

TEST(TFilehandling, NamesFolderAndFiles) {
  // MakeFileName writes "X", eight zero-padded uppercase hex digits and ".epf", so 0x12345 becomes
  // X00012345.epf.
  EXPECT_EQ(TFilehandling::MakeFileName(0x0012ABCD), "X0012ABCD.epf");
  EXPECT_EQ(TFilehandling::MakeFileName(0x12345), "X00012345.epf");
  EXPECT_EQ(TFilehandling::MakeFileName(0), "X00000000.epf");

  TFakeEts ets;
  ets.WorkDir = TempOrdner("dateien").string();
  TZielsystem zs(&ets);
  TFilehandling& fh = *zs.pFilehandling;
  EXPECT_EQ(fh.ProjektPfad(), ets.WorkDir);
  ets.Profil["Zielsystem|ProjektPfad"] = "Projekte\\K472";
  // A relative project path is joined to the work folder, with its backslashes read as separators.
  // An absent path, an absolute one, or one that climbs above the work folder gives the work
  // folder itself.
  EXPECT_EQ(fh.ProjektPfad(), (std::filesystem::path(ets.WorkDir) / "Projekte/K472").string());
  for (const char* boese : {"..\\..\\etc", "/etc", "a/../../b"}) {
    ets.Profil["Zielsystem|ProjektPfad"] = boese;
    EXPECT_EQ(fh.ProjektPfad(), ets.WorkDir) << boese;
  }
  ets.Profil["Zielsystem|ProjektPfad"] = "";

  TMemoryStream s;
  zs.ProjektId.dwSoll = 0;
  // WriteNewDataToFile names its file from dwSoll and raises while dwSoll is 0.
  EXPECT_EQ(Fehler([&] { fh.WriteNewDataToFile(&s); }),
            "EIB-Zielsystem|dwProjektId == NULL|TFilehandling::WriteNewDataToFile");
  zs.ProjektId.dwSoll = 0x0012ABCD;
  fh.WriteNewDataToFile(&s);  // an empty stream makes an empty file
  const auto datei = std::filesystem::path(ets.WorkDir) / "X0012ABCD.epf";
  EXPECT_TRUE(std::filesystem::exists(datei));
  EXPECT_EQ(std::filesystem::file_size(datei), 0u);

  zs.ProjektId.dwIst = 0;
  // ReadOldDataFromFile reads the file named from dwIst and returns false while dwIst is 0.
  EXPECT_FALSE(fh.ReadOldDataFromFile(&s));
  zs.ProjektId.dwIst = 0x0012ABCD;
  Strom(s, "Inhalt");
  // Writing again replaces the earlier empty file, so the read gives exactly "Inhalt";
  // DeleteOldDataFile then removes that same file.
  fh.WriteNewDataToFile(&s);
  TMemoryStream gelesen;
  EXPECT_TRUE(fh.ReadOldDataFromFile(&gelesen));
  EXPECT_EQ(Inhalt(gelesen), "Inhalt");
  fh.DeleteOldDataFile();
  EXPECT_FALSE(std::filesystem::exists(datei));
}
