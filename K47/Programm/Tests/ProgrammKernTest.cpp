// The headless main form and data module: the close time-out and the
// start-up timers on a virtual clock, the end of an editing period, the
// ETS version check, the exception text, the data module's folders and
// actions with their short cuts, and a device created twice for one id.
#include "ProgrammTestHilfen.h"

#include <Sprachtabellen.h>
#include <Sprcheckga.h>
#include <Sprfehleranzeige.h>
#include <DialogeDienst.h>
#include <DlgOption.h>
#include <StdDialoge.h>

namespace K47Test {
namespace {

class TKern : public TProgrammUmgebung {
 protected:
  void SetUp() override {
    TProgrammUmgebung::SetUp();
    SetClock(&Uhr);
  }
  void Vor(std::uint32_t ms) {
    Uhr.Advance(ms);
    TZeitgeber::PruefeAlle();
  }
  TVirtualClock Uhr{1000, 0};
};

// The close time-out: 300000 ms after the start, then the callbacks'
// 1800000 ms; it ends the program only while the window is hidden.
TEST_F(TKern, CloseTimeOut) {
  Starten();
  // The window hides 10 ms after the start.
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Vor(10);
  EXPECT_FALSE(Main->IsVisible());
  Vor(299989);
  EXPECT_FALSE(Main->Geschlossen);
  Vor(1);
  EXPECT_TRUE(Main->Geschlossen);

  // Visible: the expiries do nothing and the timer keeps running.
  Main->Geschlossen = false;
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Main->TimerTimeoutCloseStart(-5);
  EXPECT_EQ(Main->TimerTimeoutClose.GetInterval(), 1800000u);
  Vor(1800000);
  Vor(1800000);
  EXPECT_FALSE(Main->Geschlossen);
  EXPECT_TRUE(Main->TimerTimeoutClose.GetEnabled());
  Main->HideWindow();
  Vor(1800000);
  EXPECT_TRUE(Main->Geschlossen);
  // Interval 0 never fires.
  Main->Geschlossen = false;
  Main->TimerTimeoutCloseStart(0);
  Vor(100000000);
  EXPECT_FALSE(Main->Geschlossen);
}

// The auto-save timer runs only when switched on, every AutoSaveMinuten.
TEST_F(TKern, AutoSaveTimer) {
  Starten();
  int gesichert = 0;
  Dm->OnAutoSave = [&] { ++gesichert; };
  Dm->AutoSaveMinuten = 2;
  Dm->StartTimerAutoSave(true);
  Vor(119999);
  EXPECT_EQ(gesichert, 0);
  Vor(1);
  EXPECT_EQ(gesichert, 1);
  Dm->StartTimerAutoSave(false);
  Vor(240000);
  EXPECT_EQ(gesichert, 1);
  Dm->AutoSave = false;
  Dm->StartTimerAutoSave(true);
  EXPECT_FALSE(Dm->TimerAutoSave.GetEnabled());
  Dm->AutoSave = true;
  Dm->AutoSaveMinuten = 0;
  Dm->StartTimerAutoSave(true);
  Vor(100000000);
  EXPECT_EQ(gesichert, 1);
}

// Ending an editing period: discard returns to ETS and ends the program
// without writing; a language change ends it after the normal hide path.
TEST_F(TKern, ApplCloseOrHide) {
  Starten();
  TScriptedStdDialoge dialoge;
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Dm->Ausfuehren("AVerwerfen");
  EXPECT_TRUE(Main->Geschlossen);
  // The close path shows no progress window.
  for (const std::string& a : dialoge.Aufrufe) EXPECT_NE(a.rfind("Start", 0), 0u) << a;
  dialoge.Aufrufe.clear();

  Main->Geschlossen = false;
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Main->TimerTimeoutClose.SetEnabled(false);
  Dm->Ausfuehren("ABeenden");
  EXPECT_FALSE(Main->Geschlossen);
  EXPECT_FALSE(Main->IsVisible());
  EXPECT_TRUE(Main->TimerTimeoutClose.GetEnabled());
  ASSERT_FALSE(dialoge.Aufrufe.empty());
  EXPECT_EQ(dialoge.Aufrufe.front(), "Start Anwendung schliessen|Datenabgleich mit der ETS...\nBitte warten.|9");
  EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");

  Dm->LanguageChanged = true;
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Dm->Ausfuehren("ABeenden");
  EXPECT_TRUE(Main->Geschlossen);
}

TEST_F(TKern, EtsVersionCheck) {
  using V = std::array<std::uint16_t, 4>;
  const V min{1, 2, 0, 101};
  const std::pair<V, bool> faelle[] = {{{1, 2, 0, 101}, true}, {{1, 2, 0, 100}, false}, {{1, 1, 9, 999}, false},
                                       {{1, 3, 0, 0}, true},   {{2, 0, 0, 0}, true},     {{0, 65535, 65535, 65535}, false},
                                       {{1, 2, 1, 0}, true}};
  for (const auto& [ist, ok] : faelle) {
    SCOPED_TRACE(::testing::PrintToString(ist));
    EXPECT_EQ(TFormMainKern::VersionGenuegt(ist, min), ok);
  }
  // Without ETS the check fails.
  Starten();
  EXPECT_FALSE(Main->EtsVersionCheck());
}

// An exception that reaches the loop shows its class, sender and the time
// to the millisecond.
TEST_F(TKern, ExceptionText) {
  std::tm zeit{};
  zeit.tm_year = 2004 - 1900;
  zeit.tm_mon = 2;
  zeit.tm_mday = 5;
  zeit.tm_hour = 14;
  zeit.tm_min = 3;
  zeit.tm_sec = 7;
  EXPECT_EQ(TFormMainKern::ZeitStempel(zeit, 250), "2004-03-05 14:03:07,250");
  EXPECT_EQ(TFormMainKern::ZeitStempel(zeit, 7), "2004-03-05 14:03:07,007");
  EXPECT_EQ(TFormMainKern::AusnahmeText("Kaputt", "EZielsystem", "TFormMain", zeit, 25),
            "Kaputt\n\nErrorType: EZielsystem\nSender: TFormMain\nDate/Time: 2004-03-05 14:03:07,025");
  Starten();
  Main->ApplicationEventsException("Kaputt", "E", "S");
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text.rfind("Kaputt\n\nErrorType: E\nSender: S\nDate/Time: ", 0), 0u);
  EXPECT_FALSE(Main->Geschlossen);
}

// The data module: folders in the folder of written files, help and the
// preview's pictures beside the program, the 40 actions with their keys and
// captions.
TEST_F(TKern, DataModule) {
  Starten();
  for (const char* o : {"AboutImage", "CompilerFile", "BlobFile"})
    EXPECT_TRUE(std::filesystem::is_directory(Ordner / "home" / "K472" / o)) << o;
  EXPECT_FALSE(std::filesystem::exists(Ordner / "home" / "K472" / "Help"));
  EXPECT_FALSE(std::filesystem::exists(Ordner / "home" / "K472" / "PreviewImages"));
  EXPECT_FALSE(std::filesystem::exists(Ordner / "bin" / "K472"));
  EXPECT_EQ(Dm->HelpFile, (Ordner / "bin" / "K472" / "Help" / "K472_Deu.hlp").string());
  EXPECT_EQ(Dm->PreviewImageDir, (Ordner / "bin" / "K472" / "PreviewImages").string() + "/");
  EXPECT_EQ(Dm->IniFileName, Ini());
  EXPECT_EQ(Dm->Rs232IniVorlage, (Ordner / "bin" / "w417_DownloadRs232.ini").string());
  EXPECT_EQ(Dm->Rs232IniFileName, (Ordner / "home" / "w417_DownloadRs232.ini").string());
  EXPECT_EQ(Dm->GetSwVersion(), "1.0.0.0");
  EXPECT_EQ(Dm->Aktionen().size(), 40u);
  int mitCaption = 0;
  for (const TAktion& a : Dm->Aktionen())
    if (a.CaptionId) {
      ++mitCaption;
      EXPECT_FALSE(a.Caption.empty()) << a.Name;
    }
  EXPECT_EQ(mitCaption, 36);
  // Short cuts: Ctrl+E expands, Ctrl+A collapses, Ctrl+N opens a window.
  const std::pair<const char*, const char*> keys[] = {
      {"Ctrl+E", "AExpandAll"}, {"Ctrl+A", "ACollapseAll"}, {"Ctrl+P", "APrint"}, {"F1", "ADeviceHelp"}, {"Ctrl+F1", "AQuickHelp"}};
  for (const auto& [key, aktion] : keys) {
    Main->LetzterBefehl.clear();
    EXPECT_TRUE(Dm->OnShortCut(key)) << key;
    EXPECT_EQ(Main->LetzterBefehl, aktion);
  }
  const std::size_t fenster = Main->Fenster.size();
  EXPECT_TRUE(Dm->OnShortCut("Ctrl+N"));
  EXPECT_EQ(Main->Fenster.size(), fenster + 1);
  EXPECT_FALSE(Dm->OnShortCut("Ctrl+Q"));
  // Disabled actions do not run; full access toggles and rebuilds once.
  EXPECT_FALSE(Dm->Ausfuehren("ACopy"));
  int gebaut = 0;
  Dm->OnBuildAllProjectForms = [&] { ++gebaut; };
  Dm->Ausfuehren("AVollzugriff");
  EXPECT_TRUE(Dm->HighAccess);
  EXPECT_TRUE(Dm->Aktion("AVollzugriff")->Checked);
  Dm->SetHighAccess(true);
  EXPECT_EQ(gebaut, 1);
  // The project windows run actions by handler name.
  Main->LetzterBefehl.clear();
  Dm->ExecuteAction("A_DeviceHelpExecute", nullptr);
  EXPECT_EQ(Main->LetzterBefehl, "ADeviceHelp");
  // ... directly, also the hidden and disabled copy and paste.
  for (const char* a : {"ACopy", "APaste"}) {
    Dm->ExecuteAction(std::string(a) + "Execute", nullptr);
    EXPECT_EQ(Main->LetzterBefehl, a);
  }
}

// ETS creating a device whose id the program still holds: the old instance
// is replaced, so no instance lives outside the map.
TEST_F(TKern, CreateDeviceTwiceReplaces) {
  Starten();
  DAL_DEVICE d{};
  d.Size = sizeof(d);
  d.DeviceId = 5;
  TProtokollGeraet::Geloescht = 0;
  TProtokollGeraet* alt = Main->Geraet(5);
  (void)alt;
  Main->CreateDevice(&d);
  // The old instance went first; the new one went with the close of the
  // editing period (CreateDevice hands the device back to ETS).
  EXPECT_EQ(TProtokollGeraet::Geloescht, 2);
  EXPECT_TRUE(Main->DeviceInstances.empty());
  EXPECT_EQ(Main->AktDevInst, nullptr);
}

// Without the module name on the command line the program asks for it
// once before it connects; Cancel leaves it empty.
TEST_F(TKern, ModuleNameQuestion) {
  Dm = std::make_unique<TDM>((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  for (bool ok : {true, false}) {
    Main = std::make_unique<TTestMain>("");
    Main->Eingabe = "244_K472";
    Main->EingabeOk = ok;
    Main->FormCreate();
    EXPECT_EQ(Main->Fragen, std::vector<std::string>{"Devicetype|Set module name, e.g. 244_ID|"});
    EXPECT_EQ(Main->ModuleName, ok ? "244_K472" : "");
    ASSERT_NE(Main->Cdi, nullptr);
    EXPECT_EQ(Main->Cdi->GetModulName(), Main->ModuleName);
  }
  Main = std::make_unique<TTestMain>("244_K472");
  Main->FormCreate();
  EXPECT_TRUE(Main->Fragen.empty());
}

// The options command: nothing without a device; with one the dialog
// works on the data module's fields and they come back changed after OK.
TEST_F(TKern, OptionsCommand) {
  Starten();
  TScriptedDialoge dialoge;
  dialoge.Optionen.push_back([](TDlgOptionenModell& m) {
    m.CBAutoSaveClick(false);
    m.BtnOkClick();
  });
  Dm->Ausfuehren("AOption");
  EXPECT_TRUE(dialoge.Aufrufe.empty());
  Main->Geraet(7);
  ASSERT_TRUE(Dm->AutoSave);
  Dm->Ausfuehren("AOption");
  EXPECT_EQ(dialoge.Aufrufe, std::vector<std::string>{"Optionen"});
  EXPECT_FALSE(Dm->AutoSave);
  EXPECT_FALSE(Main->Geschlossen);
}

// The program's language units load together and end together; ids
// without a text answer the empty text.
TEST_F(TKern, LanguageUnits) {
  EXPECT_EQ(Sprcheckga::Text(8004), "");
  SprachtabellenInitialize();
  EXPECT_EQ(Sprcheckga::Text(8004), "fehlt");
  EXPECT_EQ(Sprfehleranzeige::Text(2), "&Details >>");
  EXPECT_EQ(Sprmavurecobaseb::Text(24210), "&Rekonstruktion");
  EXPECT_EQ(Sprmavuk472::Text(11046), "");
  SprachtabellenFinalize();
  EXPECT_EQ(Sprcheckga::Text(8004), "");
  // The fixture's own start of Spredit still holds.
  EXPECT_EQ(Spredit::Text(9048), "Fehler");
}

}  // namespace
}  // namespace K47Test
