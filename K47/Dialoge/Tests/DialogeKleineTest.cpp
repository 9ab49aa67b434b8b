// The small dialogs' models and roads: the import choice, the text input
// with and without empty text, and the jump to an object.
#include <gtest/gtest.h>

#include <WinUser.h>

#include <DialogeDienst.h>
#include <DlgKleine.h>

#include <string>
#include <vector>

using namespace K47;

namespace {

TEST(DlgKleine, ImportAbfrage) {
  TScriptedDialoge dialoge;
  bool mitGa = true;
  // OK without touching the radio buttons: without group addresses.
  dialoge.Import.push_back([](TFDlgImportModell& d) { d.ButtonOkClick(); });
  EXPECT_TRUE(DatenImportAbfrage(mitGa));
  EXPECT_FALSE(mitGa);
  dialoge.Import.push_back([](TFDlgImportModell& d) {
    d.RBWithGroupAddress = true;
    d.ButtonOkClick();
  });
  EXPECT_TRUE(DatenImportAbfrage(mitGa));
  EXPECT_TRUE(mitGa);
  // Cancel imports nothing, whichever button is chosen.
  dialoge.Import.push_back([](TFDlgImportModell& d) {
    d.RBWithGroupAddress = true;
    d.ButtonCancelClick();
  });
  EXPECT_FALSE(DatenImportAbfrage(mitGa));
  // No service installed: nothing is imported.
  SetDialogeDienst(nullptr);
  EXPECT_FALSE(DatenImportAbfrage(mitGa));
}

TEST(DlgKleine, InputQuery) {
  std::string text = "alt";
  {  // Empty text allowed: OK at once returns an empty text.
    TDlgMyInputQueryModell d("C", "P", text, true);
    EXPECT_TRUE(d.BtnOkEnabled);
    EXPECT_EQ(d.EditText, "");
    d.EditTextChange("   ");
    EXPECT_TRUE(d.BtnOkEnabled);
    d.EditTextChange("");
    d.btnOkClick();
    EXPECT_EQ(d.ModalResult, 1);
    EXPECT_EQ(text, "");
  }
  {  // Not allowed: disabled while only blanks; outer blanks are kept.
    TDlgMyInputQueryModell d("C", "P", text, false);
    EXPECT_FALSE(d.BtnOkEnabled);
    d.btnOkClick();
    EXPECT_EQ(d.ModalResult, 0);
    d.EditTextChange("  ");
    EXPECT_FALSE(d.BtnOkEnabled);
    d.EditTextChange(" Name ");
    EXPECT_TRUE(d.BtnOkEnabled);
    d.btnOkClick();
    EXPECT_EQ(text, " Name ");
  }
  TScriptedDialoge dialoge;
  dialoge.InputQuery.push_back([](TDlgMyInputQueryModell& d) {
    d.EditTextChange("neu");
    d.btnCancelClick();
  });
  EXPECT_FALSE(MyInputQuery("Gruppenadresse anlegen", "Geben Sie den Namen der Gruppenadresse ein.", text, true));
  EXPECT_EQ(text, " Name ");
  EXPECT_EQ(dialoge.Aufrufe,
            std::vector<std::string>{"InputQuery Gruppenadresse anlegen|Geben Sie den Namen der Gruppenadresse ein."});
}

TEST(DlgKleine, JumpToObject) {
  std::vector<std::string> meldungen;
  SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
    meldungen.push_back(caption + "|" + text);
    return IDOK;
  });
  TScriptedDialoge dialoge;
  std::vector<int> gesucht;
  auto springe = [&](int n) {
    gesucht.push_back(n);
    return n == 7;  // only object 7 exists with a project window
  };
  struct Fall {
    const char* Text;
    bool Erfolg;
    bool Meldung;
  };
  const Fall faelle[] = {{"7", true, false}, {"", false, true},  {"abc", false, true},
                         {"-3", false, true}, {"8", false, true}, {"7x", false, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Text);
    meldungen.clear();
    dialoge.JumpToObj.push_back([&](TDlgJumpToObjModell& d) {
      d.EditObjNr = f.Text;
      d.BtnOkClick();
    });
    EXPECT_EQ(JumpToObject(springe), f.Erfolg);
    EXPECT_EQ(meldungen, f.Meldung ? std::vector<std::string>{"Gehe zu Objekt|Objekt nicht gefunden."}
                                   : std::vector<std::string>{});
  }
  EXPECT_EQ(gesucht, (std::vector<int>{7, 8}));
  // Cancel: nothing is looked up or shown.
  meldungen.clear();
  dialoge.JumpToObj.push_back([](TDlgJumpToObjModell& d) {
    d.EditObjNr = "7";
    d.BtnCancelClick();
  });
  EXPECT_FALSE(JumpToObject(springe));
  EXPECT_TRUE(meldungen.empty());
  SetMessageBoxHandler({});
}

}  // namespace
