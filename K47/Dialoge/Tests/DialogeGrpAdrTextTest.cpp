// The group-address text parser and the entry dialog's model: valid and
// invalid texts with three and two levels, the message of an invalid text,
// the key filter, OK and Cancel through the scripted dialog service.
#include <gtest/gtest.h>

#include <WinUser.h>

#include <DialogeDienst.h>
#include <DlgLinkToGrpAddr.h>
#include <GrpAdrText.h>

#include <string>
#include <vector>

using namespace K47;

namespace {

// Records every message box as "caption|text|flags".
struct MeldungenAufnahme {
  // One entry per message box, in the order they were shown.
  std::vector<std::string> Zeilen;
  MeldungenAufnahme() {
    // The handler answers every box with IDOK, so no test waits on a click.
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Zeilen.push_back(caption + "|" + text + "|" + std::to_string(flags));
      return IDOK;
    });
  }
  // The recorder installs an empty handler when it is destroyed, so boxes shown later are not
  // added to these lines.
  ~MeldungenAufnahme() { SetMessageBoxHandler({}); }
};

struct Fall {
  const char* Text;
  bool DreiStufen;
  TGrpAdrParse Ergebnis;
  // The parts default to 0 and are compared only for Ok rows.
  int Haupt = 0, Mittel = 0, Unter = 0;
};

TEST(GrpAdrText, ParserTabelle) {
  // "1 / 2 / 3" fails because the blanks are separators too: the middle part between " /" and " "
  // is empty. "2/300" with two levels gives 300 / 256 = 1 and 300 % 256 = 44.
  const Fall faelle[] = {
      {"1/2/3", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"15/7/255", true, TGrpAdrParse::Ok, 15, 7, 255},
      {"1.2.3", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"1,2,3", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"1-2-3", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"1 2 3", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"  1.2.3  ", true, TGrpAdrParse::Ok, 1, 2, 3},
      {"0/0/1", true, TGrpAdrParse::Ok, 0, 0, 1},
      {"16/0/0", true, TGrpAdrParse::Ungueltig},
      {"0/8/0", true, TGrpAdrParse::Ungueltig},
      {"0/0/256", true, TGrpAdrParse::Ungueltig},
      {"0/0/0", true, TGrpAdrParse::Ungueltig},
      {"1 / 2 / 3", true, TGrpAdrParse::Ungueltig},
      {"1/2", true, TGrpAdrParse::Ungueltig},
      {"1/2/3/4", true, TGrpAdrParse::Ungueltig},
      {"-1/2/3", true, TGrpAdrParse::Ungueltig},
      {"-2/3/4", true, TGrpAdrParse::Ungueltig},
      {"12", true, TGrpAdrParse::Ungueltig},
      {"a/2/3", true, TGrpAdrParse::Ungueltig},
      {"+1/2/3", true, TGrpAdrParse::Ungueltig},
      {"1//3", true, TGrpAdrParse::Ungueltig},
      {"1/2/99999999999", true, TGrpAdrParse::Ungueltig},
      {"", true, TGrpAdrParse::Leer},
      {"   ", true, TGrpAdrParse::Leer},
      {"2/300", false, TGrpAdrParse::Ok, 2, 1, 44},
      {"1/2047", false, TGrpAdrParse::Ok, 1, 7, 255},
      {"0/1", false, TGrpAdrParse::Ok, 0, 0, 1},
      {"1/2048", false, TGrpAdrParse::Ungueltig},
      {"1/2/3", false, TGrpAdrParse::Ungueltig},
      {"0/0", false, TGrpAdrParse::Ungueltig},
      {"16/1", false, TGrpAdrParse::Ungueltig},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.Text) + (f.DreiStufen ? " (3)" : " (2)"));
    // The 9s show whether a failed parse wrote anything.
    TGrpAdrTeile teile{9, 9, 9};
    EXPECT_EQ(ParseGrpAdrText(f.Text, f.DreiStufen, teile), f.Ergebnis);
    if (f.Ergebnis == TGrpAdrParse::Ok) {
      EXPECT_EQ(teile.Haupt, f.Haupt);
      EXPECT_EQ(teile.Mittel, f.Mittel);
      EXPECT_EQ(teile.Unter, f.Unter);
    } else {
      EXPECT_EQ(teile.Haupt, 9) << "places are written only on success";
    }
  }
}

TEST(GrpAdrText, WertUndMeldung) {
  TGrpAdrTeile teile;
  // 1 * 2048 + 7 * 256 + 255 = 4095, the largest two-level address with main group 1.
  ASSERT_EQ(ParseGrpAdrText("1/2047", false, teile), TGrpAdrParse::Ok);
  EXPECT_EQ(GrpAdrWert(teile), 0x0FFF);
  // 15 * 2048 + 7 * 256 + 255 = 32767, the top of the 15-bit range.
  ASSERT_EQ(ParseGrpAdrText("15/7/255", true, teile), TGrpAdrParse::Ok);
  EXPECT_EQ(GrpAdrWert(teile), 0x7FFF);

  MeldungenAufnahme meldungen;
  // The -5 sentinels must survive both failing calls.
  std::int16_t h = -5, m = -5, u = -5;
  EXPECT_FALSE(StringToGrpAddr("", true, h, m, u));
  EXPECT_TRUE(meldungen.Zeilen.empty()) << "an empty text is silent";
  EXPECT_FALSE(StringToGrpAddr("0/0/0", true, h, m, u));
  ASSERT_EQ(meldungen.Zeilen.size(), 1u);
  // The trailing 0 shows flags with neither an icon nor extra buttons.
  EXPECT_EQ(meldungen.Zeilen[0], "Fehler|Es wurde eine ungültige Gruppenadresse eingegeben!|0");
  EXPECT_EQ(h, -5);
  EXPECT_TRUE(StringToGrpAddr("3/4/5", true, h, m, u));
  EXPECT_EQ(h, 3);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(u, 5);
}

TEST(DlgLinkToGrpAddr, TastenfilterOkUndAbbrechen) {
  MeldungenAufnahme meldungen;
  std::int16_t h = -1, m = -1, u = -1;
  std::string name = "alt";
  // The name field starts empty although the caller's name is "alt"; only the address is preset.
  TDlgLinkToGrpAddrModell modell(3, h, m, u, name, "1/2/4");
  EXPECT_EQ(modell.EditGrpAddr, "1/2/4");
  EXPECT_EQ(modell.EditGrpAddrName, "");
  // '\b' is accepted as well, so Backspace still edits the address field.
  for (char c : std::string("0123456789/ .,-\b")) EXPECT_TRUE(modell.EditGrpAddrKeyPress(c)) << c;
  for (char c : std::string("a+;:")) EXPECT_FALSE(modell.EditGrpAddrKeyPress(c)) << c;

  // An invalid address keeps the dialog open and the places untouched.
  modell.EditGrpAddr = "1/8/0";
  // A middle group of 8 is above 7; Enter runs the OK check, shows the one message and leaves the
  // dialog open.
  EXPECT_FALSE(modell.EditGrpAddrKeyPress(kTasteEnter));
  EXPECT_EQ(modell.ModalResult, 0);
  EXPECT_EQ(meldungen.Zeilen.size(), 1u);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(name, "alt");
  // An empty one does nothing at all.
  modell.EditGrpAddr = "";
  // An empty address shows no message, which is why the count stays at 1.
  modell.BtnOkClick();
  EXPECT_EQ(modell.ModalResult, 0);
  EXPECT_EQ(meldungen.Zeilen.size(), 1u);
  // Enter in the name field is OK; an empty name is handed back as it is.
  modell.EditGrpAddr = "2/3/4";
  // Enter in the name field confirms like OK, and the empty name field overwrites "alt".
  EXPECT_FALSE(modell.EditGrpAddrNameKeyPress(kTasteEnter));
  EXPECT_EQ(modell.ModalResult, 1);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(u, 4);
  EXPECT_EQ(name, "");
}

TEST(DlgLinkToGrpAddr, AbfrageUeberDenDienst) {
  // Each pushed action runs on the next dialog of that kind that opens; Aufrufe records each
  // opening.
  TScriptedDialoge dialoge;
  std::int16_t h = 0, m = 0, u = 0;
  std::string name;
  // Two levels: the 11-bit subgroup is split.
  dialoge.LinkToGrpAddr.push_back([](TDlgLinkToGrpAddrModell& d) {
    d.EditGrpAddr = "2/300";
    d.EditGrpAddrName = "Licht";
    d.BtnOkClick();
  });
  // The preset "2/299" is replaced by the script's "2/300" before OK.
  EXPECT_TRUE(LinkToGrpAddrAbfrage(2, "2/299", h, m, u, name));
  EXPECT_EQ(h, 2);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(u, 44);
  EXPECT_EQ(name, "Licht");
  // Cancel leaves the places as they were.
  dialoge.LinkToGrpAddr.push_back([](TDlgLinkToGrpAddrModell& d) {
    d.EditGrpAddr = "3/3";
    d.BtnCancelClick();
  });
  // After Cancel the call gives false and the places keep 2/1/44.
  EXPECT_FALSE(LinkToGrpAddrAbfrage(2, "1/1", h, m, u, name));
  EXPECT_EQ(h, 2);
  // A level count other than 2 or 3 opens nothing.
  EXPECT_FALSE(LinkToGrpAddrAbfrage(1, "1/1", h, m, u, name));
  // Only the two dialogs that opened are recorded, each with its preset text.
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"LinkToGrpAddr 2/299", "LinkToGrpAddr 1/1"}));
}

}  // namespace
