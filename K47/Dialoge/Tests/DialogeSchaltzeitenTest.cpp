// The switching-time editors' models: the time field's keys, weekday codes,
// free slots and the add button, adding, editing, deleting, sorting and the
// write-back into the maps and system flags; for the control functions the
// value field, the function choice and the edited copies.
#include <gtest/gtest.h>

#include <WinUser.h>

#include <DialogeDienst.h>
#include <DlgHeizungsuhr.h>
#include <DlgSteuerFunktion.h>

#include <array>
#include <string>
#include <vector>

using namespace K47;

namespace {

// Keeps six flags in memory: GetSystemFlags hands out a copy of them, SetSystemFlags replaces them
// and counts each write in Geschrieben.
struct FlagsAttrappe : TDlgSystemFlags {
  std::array<bool, 6> Flags{};
  int Geschrieben = 0;
  void GetSystemFlags(std::array<bool, 6>& f) override { f = Flags; }
  void SetSystemFlags(const std::array<bool, 6>& f) override {
    Flags = f;
    ++Geschrieben;
  }
};

// Routes every message box to a recorder for as long as the object lives, storing
// "caption|text|flags" per call and answering IDOK; the destructor clears the handler so later
// tests do not write into a destroyed object.
struct MeldungenAufnahme {
  std::vector<std::string> Zeilen;
  MeldungenAufnahme() {
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Zeilen.push_back(caption + "|" + text + "|" + std::to_string(flags));
      return IDOK;
    });
  }
  ~MeldungenAufnahme() { SetMessageBoxHandler({}); }
};

// Builds the 28 slots, keys 1 to 28, each value-initialised; a slot with eWochentag 0 counts as
// free, so a fresh clock shows "Freie Speicherplätze: 28/…".
MavuRtrFktK472::MSchaltDaten LeereUhr() {
  MavuRtrFktK472::MSchaltDaten map;
  for (int i = 1; i <= 28; ++i) map[i] = {};
  return map;
}

// Collects the text of one column from every row in the order the list shows them, so the tests
// can check both contents and sort order.
std::vector<std::string> Spalte(const TDlgSchaltzeitenModell& d, int spalte) {
  std::vector<std::string> texte;
  for (const auto& z : d.Zeilen) texte.push_back(z.Texte[spalte]);
  return texte;
}

// ---------------------------------------------------------------- time field

TEST(DlgZeitFeld, TastenTabelle) {
  // Recorded so the end of the test can prove that no key in the table raised a message.
  MeldungenAufnahme meldungen;
  struct Fall {
    const char* Name;
    const char* Start;
    int Caret;
    std::function<void(TZeitFeld&)> Aktion;
    const char* Text;
    int SelStart, SelLength;
  };
  // Worked cases: at caret 3 in "12:34" the separator is skipped and the hour digit before it is
  // zeroed, giving "10:34" with caret 1; Up and Down set Stunde and Minute first because the step
  // works on those fields, and a caret in the hours selects 0..2 while a caret in the minutes
  // selects 3..5; minutes wrap from 00 to 59 without borrowing from the hours.
  const Fall faelle[] = {
      {"digit at 0 overwrites the first hour digit", "07:00", 0, [](TZeitFeld& f) { f.KeyPress('1'); }, "17:00", 1, 0},
      {"digit at 2 writes the first minute digit", "07:00", 2, [](TZeitFeld& f) { f.KeyPress('1'); }, "07:10", 4, 0},
      {"digit at the end is refused", "07:00", 5, [](TZeitFeld& f) { EXPECT_FALSE(f.KeyPress('1')); }, "07:00", 5, 0},
      {"separator refused while present", "07:00", 1, [](TZeitFeld& f) { EXPECT_FALSE(f.KeyPress(':')); }, "07:00", 1, 0},
      {"letter refused", "07:00", 1, [](TZeitFeld& f) { EXPECT_FALSE(f.KeyPress('x')); }, "07:00", 1, 0},
      {"backspace character refused", "07:00", 1, [](TZeitFeld& f) { EXPECT_FALSE(f.KeyPress('\b')); }, "07:00", 1, 0},
      {"backspace at 3 zeroes the second hour digit", "12:34", 3, [](TZeitFeld& f) { f.KeyDown(TZeitFeld::Backspace); }, "10:34", 1, 0},
      {"backspace at 5", "12:34", 5, [](TZeitFeld& f) { f.KeyDown(TZeitFeld::Backspace); }, "12:30", 4, 0},
      {"backspace at 0 does nothing", "12:34", 0, [](TZeitFeld& f) { f.KeyDown(TZeitFeld::Backspace); }, "12:34", 0, 0},
      {"up at 23 hours gives 00", "23:15", 1, [](TZeitFeld& f) { f.Stunde = 23; f.Minute = 15; f.KeyDown(TZeitFeld::Hoch); }, "00:15", 0, 2},
      {"down at 00 minutes gives 59, hours kept", "10:00", 4, [](TZeitFeld& f) { f.Stunde = 10; f.Minute = 0; f.KeyDown(TZeitFeld::Runter); }, "10:59", 3, 2},
      {"delete is suppressed", "10:00", 1, [](TZeitFeld& f) { f.KeyDown(TZeitFeld::Andere); }, "10:00", 1, 0},
      {"arrow without focus steps the minutes of the typed text", "08:30", 0, [](TZeitFeld& f) { f.UpDown(1); }, "08:31", 3, 2},
  };
  // Each case gets a fresh field so text, caret and time cannot carry over; SCOPED_TRACE names the
  // failing case.
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.Name);
    TZeitFeld feld;
    feld.Text = fall.Start;
    feld.SelStart = fall.Caret;
    fall.Aktion(feld);
    EXPECT_EQ(feld.Text, fall.Text);
    EXPECT_EQ(feld.SelStart, fall.SelStart);
    EXPECT_EQ(feld.SelLength, fall.SelLength);
  }
  EXPECT_TRUE(meldungen.Zeilen.empty());
}

// Exit normalises what was typed: "9:5" is padded, seconds are dropped and "PM" adds twelve hours;
// an invalid time falls back to 00:00, resets Stunde and raises exactly one warning.
TEST(DlgZeitFeld, VerlassenLiestDieZeit) {
  MeldungenAufnahme meldungen;
  TZeitFeld feld;
  EXPECT_EQ(feld.Text, "07:00");
  const std::pair<const char*, const char*> gut[] = {{"9:5", "09:05"}, {"23:59:30", "23:59"}, {"07:30PM", "19:30"}};
  for (const auto& [ein, aus] : gut) {
    feld.Text = ein;
    feld.Exit();
    EXPECT_EQ(feld.Text, aus) << ein;
  }
  EXPECT_TRUE(meldungen.Zeilen.empty());
  feld.Text = "25:00";
  feld.Exit();
  EXPECT_EQ(feld.Text, "00:00");
  EXPECT_EQ(feld.Stunde, 0);
  ASSERT_EQ(meldungen.Zeilen.size(), 1u);
  EXPECT_EQ(meldungen.Zeilen[0], "Fehler|25:00 ist keine gültige Zeitangabe!|" + std::to_string(MB_ICONWARNING));
}

// ----------------------------------------------------------- heating clock

TEST(DlgHeizungsuhr, WochentagCodes) {
  auto map = LeereUhr();
  // A null flags pointer is accepted; this test only uses the weekday helpers.
  TDlgHeizungUhrModell d(&map, nullptr);
  struct Fall {
    std::array<bool, 7> Boxen;
    std::vector<int> Codes;
    int Gruppe;
    int Slots;
  };
  // Boxes run Monday to Sunday. Single days give 1 to 7, Monday to Friday gives 8, Saturday and
  // Sunday give 9, all seven give 10, so Mon+Sat+Sun gives {1, 9}. The group is 1, 2 or 3 only for
  // those exact sets, else 0, and each code needs one slot.
  const Fall faelle[] = {
      {{1, 0, 0, 0, 0, 1, 1}, {1, 9}, 0, 2},    {{1, 1, 1, 1, 1, 1, 0}, {8, 6}, 0, 2},
      {{1, 1, 1, 1, 1, 1, 1}, {10}, 1, 1},      {{0, 0, 0, 0, 0, 0, 0}, {}, 0, 0},
      {{1, 1, 1, 1, 1, 0, 0}, {8}, 2, 1},       {{0, 0, 0, 0, 0, 1, 1}, {9}, 3, 1},
      {{0, 1, 0, 1, 0, 0, 1}, {2, 4, 7}, 0, 3}, {{0, 0, 0, 0, 0, 1, 0}, {6}, 0, 1},
  };
  for (const auto& f : faelle) {
    d.ChkBox = f.Boxen;
    EXPECT_EQ(d.GetListEnumWochentag(), f.Codes);
    EXPECT_EQ(d.GetGrpWochentage(), f.Gruppe);
    EXPECT_EQ(d.GetNumberOfUsedTimeSlots(), f.Slots);
  }
  // Day texts keep a trailing space; code 0 and mode 5 map to empty strings.
  EXPECT_EQ(TDlgHeizungUhrModell::GetDaysStringFromEnum(8), "Mo Di Mi Do Fr ");
  EXPECT_EQ(TDlgHeizungUhrModell::GetDaysStringFromEnum(9), "Sa So ");
  EXPECT_EQ(TDlgHeizungUhrModell::GetDaysStringFromEnum(10), "Mo Di Mi Do Fr Sa So ");
  EXPECT_EQ(TDlgHeizungUhrModell::GetDaysStringFromEnum(0), "");
  EXPECT_EQ(TDlgHeizungUhrModell::GetBetriebsmodusStringFromEnum(4), "Frost-/Hitzeschutz");
  EXPECT_EQ(TDlgHeizungUhrModell::GetBetriebsmodusStringFromEnum(5), "");
}

TEST(DlgHeizungsuhr, OeffnenUndZurueckschreibenInAnzeigeReihenfolge) {
  auto map = LeereUhr();
  // Fields are hour, minute, weekday code, an unnamed field and mode; the fifth field picks the
  // mode text in column 3.
  map[3] = {12, 0, 1, 0, 2};
  map[7] = {6, 30, 8, 0, 1};
  map[20] = {22, 15, 10, 0, 3};
  FlagsAttrappe flags;
  flags.Flags = {true, false, false, true, false, false};
  TDlgHeizungUhrModell d(&map, &flags);
  // Rows are shown sorted by time, not by slot: slot 7 at 06:30 precedes slot 3 at 12:00.
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"7", "3", "20"}));
  EXPECT_EQ(Spalte(d, 1), (std::vector<std::string>{"06:30", "12:00", "22:15"}));
  EXPECT_EQ(Spalte(d, 3), (std::vector<std::string>{"Komfort-Betrieb", "Standby-Betrieb", "Nacht-Betrieb"}));
  // The overwrite box mirrors flag 3, which is true here.
  EXPECT_TRUE(d.ChkBoxSchaltzeitenUeberschreiben);
  EXPECT_EQ(d.Zeit.Text, "07:00");
  EXPECT_EQ(d.Caption, "Heizungsuhr-Schaltzeiten");
  // 25 of 28 slots are free; 0 are needed because no day box is checked yet.
  EXPECT_EQ(d.LblFreieSpeicherplaetze, "Freie Speicherplätze: 25/0");

  d.ChkBoxSchaltzeitenUeberschreiben = false;
  // OK writes the rows back in display order from slot 1, clears slots 4 to 28 and writes only
  // flag 3 back as false, the others unchanged.
  d.BtnOkClick();
  EXPECT_EQ(d.ModalResult, 1);
  EXPECT_EQ(map.size(), 28u);
  EXPECT_EQ(map[1], (MavuRtrFktK472::tagSchaltDaten{6, 30, 8, 0, 1}));
  EXPECT_EQ(map[2], (MavuRtrFktK472::tagSchaltDaten{12, 0, 1, 0, 2}));
  EXPECT_EQ(map[3], (MavuRtrFktK472::tagSchaltDaten{22, 15, 10, 0, 3}));
  for (int i = 4; i <= 28; ++i) EXPECT_EQ(map[i].eWochentag, 0) << i;
  EXPECT_EQ(flags.Flags, (std::array<bool, 6>{true, false, false, false, false, false}));
}

TEST(DlgHeizungsuhr, FreieSlotsUndHinzufuegen) {
  auto map = LeereUhr();
  // 27 slots in use leave one free.
  for (int i = 1; i <= 27; ++i) map[i] = {static_cast<std::int16_t>(i % 24), 0, 1, 0, 1};
  TDlgHeizungUhrModell d(&map, nullptr);
  EXPECT_FALSE(d.BtnAddEnabled) << "no day box checked";
  // Monday and Sunday are separate codes and need two slots, more than the one free, so Add stays
  // disabled.
  d.ChkBoxClick(0, true);
  d.ChkBoxClick(6, true);
  EXPECT_EQ(d.LblFreieSpeicherplaetze, "Freie Speicherplätze: 1/2");
  EXPECT_FALSE(d.BtnAddEnabled);
  d.ChkBoxClick(6, false);
  EXPECT_EQ(d.LblFreieSpeicherplaetze, "Freie Speicherplätze: 1/1");
  EXPECT_TRUE(d.BtnAddEnabled);
  d.BtnAddClick();
  EXPECT_EQ(d.Zeilen.size(), 28u);
  EXPECT_FALSE(d.BtnAddEnabled);
  // Even a group needing one slot cannot be added to a full list.
  d.RdGrpTageClick(1);
  EXPECT_FALSE(d.BtnAddEnabled) << "full list, every selection";
}

TEST(DlgHeizungsuhr, TagesgruppenGebenEineZeile) {
  MavuRtrFktK472::MSchaltDaten map = LeereUhr();
  TDlgHeizungUhrModell d(&map, nullptr);
  // Group 2 is Monday to Friday: the boxes are disabled and one slot is needed.
  d.RdGrpTageClick(2);
  EXPECT_FALSE(d.ChkBoxEnabled);
  d.ChkBoxClick(5, true);  // disabled boxes take no clicks
  EXPECT_EQ(d.LblFreieSpeicherplaetze, "Freie Speicherplätze: 28/1");
  // Mode index 2 is stored as snWert 3, as checked below.
  d.CbxBetriebsmodusChange(2);
  d.BtnAddClick();
  d.RdGrpTageClick(0);
  EXPECT_TRUE(d.ChkBoxEnabled);
  d.ChkBoxClick(5, true);  // Mon..Fri still checked, plus Saturday
  d.BtnAddClick();
  // Both additions use the default 07:00; Mon–Fri plus Saturday splits into codes 8 and 6, giving
  // two rows.
  EXPECT_EQ(Spalte(d, 2), (std::vector<std::string>{"Mo Di Mi Do Fr ", "Mo Di Mi Do Fr ", "Sa "}));
  // Rows not loaded from a slot show "-1" in the number column.
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"-1", "-1", "-1"}));
  EXPECT_EQ(d.Zeilen[0].Daten.snWert, 3);
  // 28 minus three rows leaves 25; the current selection still needs 2.
  EXPECT_EQ(d.LblFreieSpeicherplaetze, "Freie Speicherplätze: 25/2");
}

TEST(DlgHeizungsuhr, LoeschenBearbeitenSortieren) {
  auto map = LeereUhr();
  // Slot i holds i:00 on weekday code i, so slots 1 to 5 are Monday to Friday.
  for (int i = 1; i <= 5; ++i) map[i] = {static_cast<std::int16_t>(i), 0, static_cast<std::int16_t>(i), 0, 1};
  const auto vorher = map;
  TDlgHeizungUhrModell d(&map, nullptr);
  // Delete the last three of five: the remembered index 2 is clamped.
  d.LvSchaltzeitenClick({2, 3, 4});
  EXPECT_TRUE(d.BtnDeleteEnabled);
  // Edit needs exactly one selected row; Delete accepts several.
  EXPECT_FALSE(d.BtnEditEnabled);
  d.BtnDeleteClick();
  ASSERT_EQ(d.Zeilen.size(), 2u);
  // After deleting three of five rows the remembered first index 2 is beyond the list and is
  // clamped to the last row, 1.
  EXPECT_EQ(d.GetFirstSelection(), 1);
  EXPECT_EQ(d.GetNumberOfSelected(), 1);

  // Edit the row of slot 2 (Tuesday): edit mode, then apply with Friday.
  d.LvSchaltzeitenClick({1});
  d.BtnEditClick();
  EXPECT_TRUE(d.EditMode);
  EXPECT_EQ(d.Caption, "Heizungsuhr-Schaltzeiten [Bearbeiten-Modus]");
  EXPECT_FALSE(d.BtnAddVisible);
  EXPECT_EQ(d.BtnEditText, "Ü&bernehmen");
  EXPECT_FALSE(d.ListEnabled);
  EXPECT_EQ(d.ChkBox, (std::array<bool, 7>{false, true, false, false, false, false, false}));
  EXPECT_EQ(d.Zeit.Text, "02:00");
  d.ChkBoxClick(4, true);  // in edit mode the clicked box is the only one
  EXPECT_EQ(d.ChkBox, (std::array<bool, 7>{false, false, false, false, true, false, false}));
  d.ChkBoxClick(4, false);  // and stays checked
  EXPECT_TRUE(d.ChkBox[4]);
  d.BtnEditClick();
  EXPECT_FALSE(d.EditMode);
  // An edited row loses its slot number and shows "-1" like a new one.
  EXPECT_EQ(d.Zeilen[1].Texte[0], "-1");
  EXPECT_EQ(d.Zeilen[1].Texte[2], "Fr ");

  // "Zeit" is the initial sort column: one click sorts descending.
  d.LvSchaltzeitenColumnClick(1);
  // The active sort column carries " *" in its title; the title of the previous column is
  // restored.
  EXPECT_EQ(d.Spaltentitel[1], "Zeit *");
  EXPECT_EQ(Spalte(d, 1), (std::vector<std::string>{"02:00", "01:00"}));
  d.LvSchaltzeitenColumnClick(1);
  EXPECT_EQ(Spalte(d, 1), (std::vector<std::string>{"01:00", "02:00"}));
  // By "Nr.": the changed row (-1) comes first.
  d.LvSchaltzeitenColumnClick(0);
  // Text order puts "-1" before "1".
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"-1", "1"}));
  EXPECT_EQ(d.Spaltentitel[1], "Zeit");
  EXPECT_EQ(d.Spaltentitel[0], "Nr. *");

  // Cancel leaves the map as it was.
  d.BtnCancelClick();
  // Cancel returns 2 and writes nothing, because edits live in the rows until OK.
  EXPECT_EQ(d.ModalResult, 2);
  EXPECT_EQ(map, vorher);
}

TEST(DlgHeizungsuhr, SortierungGleicherWerteIstStabil) {
  auto map = LeereUhr();
  map[1] = {8, 0, 1, 0, 1};
  map[2] = {8, 0, 2, 0, 1};
  map[3] = {8, 0, 3, 0, 1};
  TDlgHeizungUhrModell d(&map, nullptr);
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"1", "2", "3"}));
  // Equal keys keep slot order in both directions, so descending is not a plain reversal of
  // ascending.
  d.LvSchaltzeitenColumnClick(3);  // all "Komfort-Betrieb"
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"1", "2", "3"}));
  d.LvSchaltzeitenColumnClick(3);
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(DlgHeizungsuhr, UeberDenDienstMitOkUndOhneKarte) {
  // Queues one script per dialog call; each Show call runs the next script against the model and
  // records the dialog name in Aufrufe.
  TScriptedDialoge dialoge;
  FlagsAttrappe flags;
  dialoge.Heizungsuhr.push_back([](TDlgHeizungUhrModell& d) {
    d.ChkBoxSchaltzeitenUeberschreiben = true;
    d.BtnOkClick();
  });
  EXPECT_TRUE(ShowDlgHeizungsuhr(nullptr, &flags));
  // With a null map OK still writes the flags.
  EXPECT_TRUE(flags.Flags[3]) << "the flag is written without a map";
  // Closed without a button: Cancel, nothing written.
  auto map = LeereUhr();
  dialoge.Heizungsuhr.push_back([](TDlgHeizungUhrModell& d) {
    d.RdGrpTageClick(1);
    d.BtnAddClick();
  });
  // The script presses no closing button, so the call returns false and the map is left unchanged.
  EXPECT_FALSE(ShowDlgHeizungsuhr(&map, &flags));
  EXPECT_EQ(map, LeereUhr());
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"Heizungsuhr", "Heizungsuhr"}));
}

// --------------------------------------------------------- control functions

MavuStrFktK472::MSchaltDaten Steuer(std::vector<MavuStrFktK472::tagSchaltDaten> zeiten) {
  // Slots 1 and 2 start empty and entries fill them from slot 1 upward.
  MavuStrFktK472::MSchaltDaten map{{1, {}}, {2, {}}};
  int slot = 1;
  for (const auto& z : zeiten) map[slot++] = z;
  return map;
}

TEST(DlgSteuerFunktion, HinzufuegenBisZweiZeilen) {
  auto f1 = Steuer({{8, 0, 0, 1, 1}, {20, 0, 0, 1, 0}});
  auto f2 = Steuer({});
  // The number paired with each map becomes the rows' data type: type 1 shows "Schalten" and caps
  // values at 1, type 5 shows "Wert" and caps them at 255.
  TDlgStrFunktionModell d({{1, {&f1, 1}}, {2, {&f2, 5}}}, nullptr);
  EXPECT_EQ(d.CbxSteuerfunktionItems, (std::vector<std::string>{"Steuerfunktion 1", "Steuerfunktion 2"}));
  EXPECT_EQ(Spalte(d, 2), (std::vector<std::string>{"Schalten", "Schalten"}));
  // Two rows fill both slots, so Add stays disabled until one is deleted.
  EXPECT_FALSE(d.BtnAddEnabled);
  d.LvSchaltzeitenClick({0});
  d.BtnDeleteClick();
  EXPECT_TRUE(d.BtnAddEnabled);
  d.EdtWert = "1";
  d.BtnAddClick();
  EXPECT_FALSE(d.BtnAddEnabled);
  // Deleting row 0 removed slot 1, leaving "2"; the new row is appended at the end.
  EXPECT_EQ(Spalte(d, 0), (std::vector<std::string>{"2", "-1"})) << "added rows are not re-sorted";
}

TEST(DlgSteuerFunktion, WertfeldUndLeeresFeld) {
  auto f2 = Steuer({});
  TDlgStrFunktionModell d({{2, {&f2, 5}}}, nullptr);
  EXPECT_EQ(d.CbxSteuerfunktionItems, std::vector<std::string>{"Steuerfunktion 2"});
  EXPECT_EQ(d.EdtWert, "0");
  EXPECT_EQ(d.WertMax, 255);
  // Only digits pass the key filter.
  EXPECT_TRUE(TDlgStrFunktionModell::EdtWertKeyPress('7'));
  EXPECT_FALSE(TDlgStrFunktionModell::EdtWertKeyPress('-'));
  const std::pair<const char*, const char*> faelle[] = {
      {"300", "255"}, {"007", "007"}, {"99999999999999", "255"}, {"", ""}, {"12", "12"}};
  for (const auto& [ein, aus] : faelle) {
    d.EdtWert = ein;
    d.EdtWertExit();
    EXPECT_EQ(d.EdtWert, aus) << ein;
  }
  // A value added without leaving the field still keeps to the range.
  d.EdtWert = "300";
  // Add clamps on its own, without Exit having run.
  d.BtnAddClick();
  ASSERT_EQ(d.Zeilen.size(), 1u);
  EXPECT_EQ(d.Zeilen[0].Daten.snWert, 255);
  d.LvSchaltzeitenClick({0});
  d.BtnDeleteClick();
  // An empty field adds no row and raises nothing.
  d.EdtWert = "";
  EXPECT_NO_THROW(d.BtnAddClick());
  EXPECT_TRUE(d.Zeilen.empty());
  // "007" added shows as typed; after an edit as a number.
  d.EdtWert = "007";
  d.BtnAddClick();
  EXPECT_EQ(Spalte(d, 3), std::vector<std::string>{"007"});
  EXPECT_EQ(Spalte(d, 2), std::vector<std::string>{"Wert"});
  d.LvSchaltzeitenClick({0});
  d.BtnEditClick();
  EXPECT_FALSE(d.CbxSteuerfunktionEnabled);
  // Edit loads the value as a number, so "007" becomes "7"; the function choice is locked while
  // editing.
  EXPECT_EQ(d.EdtWert, "7");
  d.BtnEditClick();
  EXPECT_TRUE(d.CbxSteuerfunktionEnabled);
  EXPECT_EQ(Spalte(d, 3), std::vector<std::string>{"7"});
  d.BtnOkClick();
  // OK writes the default 07:00, type 5 and value 7; slot 2 stays empty with data type 0.
  EXPECT_EQ(f2[1], (MavuStrFktK472::tagSchaltDaten{7, 0, 0, 5, 7}));
  EXPECT_EQ(f2[2].snDatenTyp, 0);
}

TEST(DlgSteuerFunktion, WechselUndAbbrechenLaesstBeideUnveraendert) {
  auto f1 = Steuer({{8, 0, 0, 1, 1}});
  auto f2 = Steuer({{9, 30, 0, 5, 200}});
  const auto f1Vorher = f1, f2Vorher = f2;
  {
    TDlgStrFunktionModell d({{1, {&f1, 1}}, {2, {&f2, 5}}}, nullptr);
    d.LvSchaltzeitenClick({0});
    d.BtnDeleteClick();
    // Switching keeps an edited copy per function, so function 1's deletion survives the switch.
    d.CbxSteuerfunktionChange(1);
    EXPECT_EQ(Spalte(d, 3), std::vector<std::string>{"200"});
    EXPECT_EQ(d.WertMax, 255);
    // Cancel writes neither copy back.
    d.BtnCancelClick();
  }
  EXPECT_EQ(f1, f1Vorher);
  EXPECT_EQ(f2, f2Vorher);
  {  // The same with OK: the switch's list and the shown list are written.
    TDlgStrFunktionModell d({{1, {&f1, 1}}, {2, {&f2, 5}}}, nullptr);
    d.LvSchaltzeitenClick({0});
    d.BtnDeleteClick();
    d.CbxSteuerfunktionChange(1);
    d.EdtWert = "300";
    // Exit clamps 300 to function 2's maximum of 255 before the row is added.
    d.EdtWertExit();
    d.BtnAddClick();
    d.CbxSteuerfunktionChange(0);
    EXPECT_TRUE(d.Zeilen.empty()) << "function 1's list as left at the switch";
    EXPECT_EQ(d.WertMax, 1);
    // OK writes both copies: function 1 with its only slot cleared, function 2 with its old row
    // kept and the new one in slot 2.
    d.BtnOkClick();
  }
  EXPECT_EQ(f1[1].snDatenTyp, 0);
  EXPECT_EQ(f2[1], f2Vorher.at(1));
  EXPECT_EQ(f2[2], (MavuStrFktK472::tagSchaltDaten{7, 0, 0, 5, 255}));

  TScriptedDialoge dialoge;
  dialoge.StrFunktion.push_back([](TDlgStrFunktionModell& d) { d.BtnOkClick(); });
  EXPECT_TRUE(ShowDlgSteuerfunktion({{1, {&f1, 1}}}, nullptr));
  // No script is left for the second call, so it returns false, yet the call is still recorded.
  EXPECT_FALSE(ShowDlgSteuerfunktion({{1, {&f1, 1}}}, nullptr));
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"StrFunktion", "StrFunktion"}));
}

TEST(DlgSteuerFunktion, SystemFlagsUndKeineFunktion) {
  FlagsAttrappe flags;
  flags.Flags = {false, true, false, true, false, true};
  // With no functions the list is empty and WertMax falls back to 1.
  TDlgStrFunktionModell d({}, &flags);
  // The box mirrors flag 5 only; flags 1 and 3 are set too but are not read.
  EXPECT_TRUE(d.ChkBoxSchaltzeitenUeberschreiben) << "the sixth flag alone";
  EXPECT_TRUE(d.CbxSteuerfunktionItems.empty());
  EXPECT_EQ(d.WertMax, 1);
  d.ChkBoxSchaltzeitenUeberschreiben = false;
  d.BtnOkClick();
  EXPECT_EQ(d.ModalResult, 1);
  // OK clears flag 5 and leaves the other five as read.
  EXPECT_EQ(flags.Flags, (std::array<bool, 6>{false, true, false, true, false, false}));
}

}  // namespace
