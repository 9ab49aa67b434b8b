// The Qt main window while a change of the device is open: a message box
// of the change runs the event loop, and what the loop would deliver then
// (the auto-save timer, posted refresh messages, ETS's callbacks over the
// real link) waits until the change has ended, kept or given back, and
// then runs once against the finished device.
//
// The device is made and opened through the form's callbacks on etshost's
// session code; ETS refuses the controller's switch-off part-way (the
// device parameter of display order 3160 is gone from the project), so its
// message comes while the controller's objects are half gone. The box is
// a stand-in for the Qt box: while it is up, the auto-save timer comes due
// and the loop's tick checks the timers, a tree refresh and an alignment
// are posted, ETS sends a callback (the stop, or the export of the
// project's other device, which would make that one the current device
// under the change), and the loop turns as a box's does.
#include <DaMo.h>
#include <FormMain.h>
#include <Spredit.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>
#include <FormVerwModell.h>
#include <WinTime.h>
#include <WmUserMessages.h>
#include <Zeitgeber.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>

#include "EtsTestServer.h"

namespace K47Test {
namespace {

namespace fs = std::filesystem;
using namespace K47;

// etshost's session on one device; a callback the test hands it is sent
// from the server's thread, which serves the plug-in's requests until the
// plug-in answers it.
class TRueckrufEts : public TEtsTestServer {
 public:
  explicit TRueckrufEts(const fs::path& ordner) : TEtsTestServer(ordner, "Aenderung") {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Zweites = Db.GeraetAnlegen(Produkt, 1, 1, 6, 18, 4, "Taster Diele");
    Starten([this] { Bedienen(); });
  }
  ~TRueckrufEts() override { Anhalten(); }

  void Senden(const TEtsNachricht& rueckruf) {
    std::lock_guard<std::mutex> sperre(M_);
    Auftrag_ = rueckruf;
  }
  std::optional<EtsHost::TRueckrufErgebnis> Ergebnis() {
    std::lock_guard<std::mutex> sperre(M_);
    return Ergebnis_;
  }
  // A second device of the project, which the export is asked for.
  int Zweites = 0;

 private:
  void Bedienen() {
    const int fd = Annehmen();
    if (fd < 0) return;
    EtsHost::TKeinGeraet bus;
    EtsHost::TSitzung sitzung(Db, bus);
    sitzung.Uebernehmen(fd);
    while (!Ende() && sitzung.Laeuft()) {
      std::optional<TEtsNachricht> auftrag;
      {
        std::lock_guard<std::mutex> sperre(M_);
        auftrag.swap(Auftrag_);
      }
      if (auftrag) {
        try {
          const EtsHost::TRueckrufErgebnis e = sitzung.Rueckruf(*auftrag);
          std::lock_guard<std::mutex> sperre(M_);
          Ergebnis_ = e;
        } catch (const EtsHost::ESitzung&) {
          return;
        }
      }
      sitzung.Bedienen(20);
    }
  }

  std::mutex M_;
  std::optional<TEtsNachricht> Auftrag_;
  std::optional<EtsHost::TRueckrufErgebnis> Ergebnis_;
};

// The main window, counting the refresh and alignment messages it gets
// while a change of the device is open and after.
class TBeobachteteForm : public TFormMain {
 public:
  using TFormMain::TFormMain;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_USER_UPDATETREENAMES || msg == WM_USER_ABGLEICHFORMVERW)
      ++(AktDevInst && AktDevInst->AenderungOffen() ? WaehrendDerAenderung : Danach);
    return TFormMain::WndProc(msg, wParam, lParam);
  }
  int WaehrendDerAenderung = 0;
  int Danach = 0;
};

std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
// The records of a save file (its head carries the time of the writing).
std::string Datensaetze(const std::string& datei) {
  const std::size_t a = datei.find("<DB>"), e = datei.find("</DB>");
  return a == std::string::npos || e == std::string::npos ? "(no records)" : datei.substr(a, e - a);
}

// A callback ETS sends while the box is up, and the line the program
// writes once it has carried it out.
struct TRueckrufFall {
  const char* Name;
  TEtsOp Op;
  const char* Zeile;
};
void PrintTo(const TRueckrufFall& f, std::ostream* os) { *os << f.Name; }

class TAenderungImKasten : public ::testing::TestWithParam<TRueckrufFall> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "K47FormMainAenderungTests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void SetUp() override {
    char vorlage[] = "/tmp/k47aenderungXXXXXX";
    Ordner = mkdtemp(vorlage);
    fs::create_directories(Ordner / "bin");
    Spredit::Initialize();
    Sprmavuk472::Initialize();
    Sprmavuixaretsf::Initialize();
    Sprmavurecobaseb::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      return Kasten(text, caption, flags);
    });
    TFormMain::DiensteInstallieren(false);
    SetClock(&Uhr);
    Ets = std::make_unique<TRueckrufEts>(Ordner);
  }
  void TearDown() override {
    Form.reset();
    Dm.reset();
    Ets.reset();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    SetClock(nullptr);
    SetPostNotifier(nullptr);
    SetMessageBoxHandler(nullptr);
    Sprmavurecobaseb::Finalize();
    Sprmavuixaretsf::Finalize();
    Sprmavuk472::Finalize();
    Spredit::Finalize();
    std::error_code ec;
    fs::remove_all(Ordner, ec);
  }

  // The message box of the change: the first one while a change is open
  // lets the loop's deliveries come, as Qt's box does while it waits.
  int Kasten(const std::string& text, const std::string& caption, UINT flags) {
    Meldungen.push_back(caption + ": " + text);
    TDeviceInstanz* inst = Form ? Form->AktDevInst : nullptr;
    if (!Gestoert && inst && inst->AenderungOffen()) {
      Gestoert = true;
      ImKasten = true;
      Mitte = Speichern("mitte.k47");
      // The auto-save comes due; the loop's tick checks the timers.
      Uhr.Advance(static_cast<std::uint32_t>(Dm->AutoSaveMinuten) * 60000u);
      TZeitgeber::PruefeAlle();
      // The device's refresh and alignment are posted.
      PostMessageA(Form->Handle(), WM_USER_UPDATETREENAMES, 0, 0);
      PostMessageA(Form->Handle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
      // ETS sends its callback; the box waits until it has arrived.
      TEtsNachricht rueckruf(TEtsArt::Rueckruf, GetParam().Op);
      if (GetParam().Op != TEtsOp::CbStop) rueckruf.I32(Ets->Zweites);
      Ets->Senden(rueckruf);
      pollfd p{Form->Cdi->GetWaitFd(), POLLIN, 0};
      AngekommenImKasten = ::poll(&p, 1, 30000) == 1;
      // The box's loop turns.
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      AutoSaveImKasten = fs::exists(AutoSaveDatei());
      ImKasten = false;
    }
    return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
  }
  std::string AutoSaveDatei() const { return Form && Form->AktDevInst ? Form->AktDevInst->GetAutoSaveFile() : ""; }
  // The device's records as a save file writes them.
  std::string Speichern(const std::string& name) {
    const fs::path datei = Ordner / name;
    if (!Form->SaveToFile(datei.string())) return "(not saved)";
    return Datensaetze(Lies(datei));
  }
  bool Protokolliert(const std::string& anfang) const {
    for (const auto& [zeile, imKasten] : Protokoll)
      if (zeile.rfind(anfang, 0) == 0) return true;
    return false;
  }

  fs::path Ordner;
  TVirtualClock Uhr{0, 0};
  std::unique_ptr<TRueckrufEts> Ets;
  std::unique_ptr<TDM> Dm;
  std::unique_ptr<TBeobachteteForm> Form;
  std::vector<std::string> Meldungen;
  // The program's callback lines, each with whether the box was up.
  std::vector<std::pair<std::string, bool>> Protokoll;
  bool Gestoert = false, ImKasten = false, AngekommenImKasten = false, AutoSaveImKasten = false;
  std::string Mitte;
};

TEST_P(TAenderungImKasten, NothingReachesTheDeviceUntilTheChangeHasEnded) {
  Dm = std::make_unique<TDM>((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  Form = std::make_unique<TBeobachteteForm>("244_K472");
  Form->Protokoll = [this](const std::string& z) { Protokoll.emplace_back(z, ImKasten); };
  Form->CreateFormVerw();
  Form->Starten();
  ASSERT_TRUE(Form->Cdi && Form->Cdi->IsConnected());
  Uhr.Advance(10);
  TZeitgeber::PruefeAlle();
  bool fertig = true;
  int ergebnis = 0;
  Form->OnCdiCreateDevice(fertig, ergebnis, 0, Ets->Zweites, "");
  ASSERT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  Form->OnCdiCreateDevice(fertig, ergebnis, 0, Ets->DeviceId, "");
  ASSERT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  Form->OnCdiEditParameters(fertig, ergebnis, Ets->DeviceId);
  ASSERT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  Uhr.Advance(1);
  TZeitgeber::PruefeAlle();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_TRUE(Dm->TimerAutoSave.GetEnabled());
  // The opening wrote the auto-save file; gone, its next writing shows.
  ASSERT_TRUE(fs::remove(AutoSaveDatei()));
  const std::string vorher = Speichern("vorher.k47");
  TDeviceInstanz* const inst = Form->AktDevInst;
  Form->WaehrendDerAenderung = Form->Danach = 0;

  // ETS lacks the controller's heating output: the switch-off is refused
  // part-way and given back.
  Ets->Sql("DELETE FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
           " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = 3160)");
  ASSERT_TRUE(FormVerwBedienung(FormVerw, "select", "1"));
  ASSERT_TRUE(FormVerwBedienung(FormVerw, "combo", "1 0"));
  ASSERT_TRUE(Gestoert) << "no box while the change was open";
  ASSERT_TRUE(AngekommenImKasten) << "ETS's callback did not arrive";
  // The box came while the device was half changed.
  EXPECT_NE(Mitte, vorher);

  // Nothing ran while the box was up: no auto-save, no refresh, the
  // callback not carried out, the instance the same.
  EXPECT_FALSE(AutoSaveImKasten);
  EXPECT_EQ(Form->WaehrendDerAenderung, 0);
  for (const auto& [zeile, imKasten] : Protokoll) EXPECT_FALSE(imKasten) << zeile;
  const bool beantwortet = GetParam().Op != TEtsOp::CbStop;
  if (beantwortet) EXPECT_FALSE(Ets->Ergebnis().has_value());
  ASSERT_EQ(Form->AktDevInst, inst);
  ASSERT_FALSE(inst->AenderungOffen());

  // The change has ended: each runs once against the device as it is now.
  const std::string danach = Speichern("danach.k47");
  const std::string autoSave = AutoSaveDatei();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return fs::exists(autoSave) && Form->Danach >= 2 && Protokolliert(GetParam().Zeile) &&
               (!beantwortet || Ets->Ergebnis().has_value());
      },
      30000))
      << "auto-save " << fs::exists(autoSave) << ", refreshes " << Form->Danach << ", callback "
      << Protokolliert(GetParam().Zeile);
  EXPECT_EQ(Datensaetze(Lies(autoSave)), danach);
  EXPECT_EQ(Form->WaehrendDerAenderung, 0);
  int zeilen = 0;
  for (const auto& [zeile, imKasten] : Protokoll) zeilen += zeile.rfind(GetParam().Zeile, 0) == 0;
  EXPECT_EQ(zeilen, 1);
  if (GetParam().Op == TEtsOp::CbExportDevice) {
    const auto e = Ets->Ergebnis();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Result, 1);
    ASSERT_EQ(e->Dateien.size(), 1u);
    EXPECT_NE(Datensaetze(Lies(e->Dateien.front())), "(no records)");
  } else {
    // The stop ends the program; the device stays until the window goes.
    EXPECT_TRUE(Form->Geschlossen);
    EXPECT_EQ(Form->DeviceInstances.size(), 1u);
  }
}

const TRueckrufFall RueckrufFaelle[] = {
    {"Export", TEtsOp::CbExportDevice, "export result="},
    {"Stop", TEtsOp::CbStop, "stop"},
};
INSTANTIATE_TEST_SUITE_P(Rueckrufe, TAenderungImKasten, ::testing::ValuesIn(RueckrufFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace K47Test
