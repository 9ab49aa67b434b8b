// The editing template over all sixteen function classes: class facts,
// defaults as written into the record, record round trip, the rows a new
// function shows, paste and the global-parameter transfer.
#include <gtest/gtest.h>

#include <DatenManager.h>

#include <functional>

#include "../Source/TastenFunktionAnalogWertgeber.h"
#include "../Source/TastenFunktionDimmen.h"
#include "../Source/TastenFunktionHeizungsuhr.h"
#include "../Source/TastenFunktionJalousie.h"
#include "../Source/TastenFunktionKeineFkt.h"
#include "../Source/TastenFunktionReglerBedienung.h"
#include "../Source/TastenFunktionSchalten.h"
#include "../Source/TastenFunktionSteuerfkt.h"
#include "../Source/TastenFunktionSzenennebenstelle.h"
#include "../Source/TastenFunktionWertgeber.h"
#include "../Source/WippenFunktionDimmen.h"
#include "../Source/WippenFunktionJalousie.h"
#include "../Source/WippenFunktionKeineFkt.h"
#include "../Source/WippenFunktionReglerBedienung.h"
#include "../Source/WippenFunktionSchalten.h"
#include "../Source/WippenFunktionUniversalwertgeber.h"
#include "FunktionUmgebung.h"

using namespace MavuTsFktK472;

namespace {

using P = std::int32_t TDatenStruktur::*;
using TFelder = std::vector<std::pair<P, int>>;

// One row of the class table drives each test over all sixteen classes, from the factory through
// to the expected rows.
struct TKlasse {
  const char* name;
  std::function<std::unique_ptr<TFunktionVorlage>(TFunktionUmgebung&)> neu;
  int typ;
  int quickHelp;
  std::string defaultName;
  bool taste;          // button function: status-LED row number 54
  bool global;         // GlobalParameterEnabled
  TFelder vorgaben;    // record fields of a new function
  bool bool3;          // Bool3 of a new function
  std::vector<int> zeilen;  // row tags of a new function
  P led;               // field of the status-LED mode (button functions)
};

template <class T>
std::function<std::unique_ptr<TFunktionVorlage>(TFunktionUmgebung&)> Macher() {
  // The factory goes through Neu, so each object gets parent kTaste and its defaults just as its
  // container would give them.
  return [](TFunktionUmgebung& u) -> std::unique_ptr<TFunktionVorlage> { return u.Neu<T>(); };
}

// Member pointers to Param3 to Param12 let the tables name record fields as data and compare them
// through r.*feld.
const P p3 = &TDatenStruktur::Param3, p4 = &TDatenStruktur::Param4, p5 = &TDatenStruktur::Param5,
        p6 = &TDatenStruktur::Param6, p7 = &TDatenStruktur::Param7, p8 = &TDatenStruktur::Param8,
        p9 = &TDatenStruktur::Param9, p10 = &TDatenStruktur::Param10, p11 = &TDatenStruktur::Param11,
        p12 = &TDatenStruktur::Param12;

const std::vector<TKlasse>& Klassen() {
  // The static local builds the table once; every test iterates the same sixteen rows, ten buttons
  // then six rockers.
  static const std::vector<TKlasse> k = {
      {"button none", Macher<TTastenFunktionKeineFkt>(), 6907, 55, "Keine Funktion", true, true, {{p3, 2}}, false,
       {6}, p3},
      {"button switching", Macher<TTastenFunktionSchalten>(), 6908, 60, "Schalten/Tasten", true, true,
       {{p3, 2}, {p4, 0}, {p5, 4}}, false, {6, 7, 8}, p5},
      {"button dimming", Macher<TTastenFunktionDimmen>(), 6909, 65, "Dimmen", true, true,
       {{p3, 0}, {p4, 1}, {p5, 2}, {p6, 4}, {p7, 6}, {p8, 6}, {p9, 0}, {p10, 4}, {p11, 0}}, false,
       {6, 7, 9, 8, 10, 11, 12, 13}, p6},
      {"button blinds", Macher<TTastenFunktionJalousie>(), 6910, 75, "Jalousie", true, true,
       {{p3, 1}, {p4, 1}, {p5, 4}, {p6, 0}, {p7, 6}, {p8, 0}, {p9, 3}}, false, {6, 7, 8, 9, 10, 11, 12}, p5},
      {"button scene extension", Macher<TTastenFunktionSzenennebenstelle>(), 6911, 85,
       "Lichtszenennebenstelle / -abruf", true, true, {{p3, 0}, {p4, 4}, {p5, 1}, {p6, 1}}, false, {6, 7, 8, 10}, p4},
      {"button value transmitter", Macher<TTastenFunktionWertgeber>(), 6912, 90, "Wertgeber", true, true,
       {{p3, 0}, {p5, 4}, {p6, 1}, {p7, 10}, {p8, 255}}, false, {6, 7, 8}, p5},
      {"button analogue value transmitter", Macher<TTastenFunktionAnalogWertgeber>(), 6913, 100,
       "Analogwertgeber", true, true,
       {{p3, 0}, {p4, 0}, {p5, 4}, {p6, 1}, {p7, 50}, {p8, 500}, {p9, 1}, {p10, 25}, {p11, 3}, {p12, 0}}, false,
       {6, 7, 10, 8}, p5},
      {"button controller operation", Macher<TTastenFunktionReglerBedienung>(), 6914, 110,
       "Raumtemperaturregler-Bedienung", true, true, {{p3, 4}, {p4, 0}}, false, {6, 7}, p3},
      {"button heating clock", Macher<TTastenFunktionHeizungsuhr>(), 6929, 115, "Heizungsuhr-Bedienung", true, true,
       {{p3, 4}, {p4, 3}}, false, {6, 7}, p3},
      {"button control function", Macher<TTastenFunktionSteuerfkt>(), 6930, 120, "Steuerfunktion-Bedienung", true,
       true, {{p3, 4}, {p4, 3}, {p5, 0}}, false, {6, 7, 8}, p3},
      {"rocker none", Macher<TWippenFunktionKeineFkt>(), 6916, 145, "Keine Funktion", false, false, {}, false, {},
       nullptr},
      {"rocker switching", Macher<TWippenFunktionSchalten>(), 6917, 125, "Schalten", false, true, {{p3, 2}}, false,
       {6}, nullptr},
      {"rocker dimming", Macher<TWippenFunktionDimmen>(), 6918, 130, "Dimmen", false, true,
       {{p3, 0}, {p4, 1}, {p5, 0}, {p6, 6}, {p7, 6}, {p8, 0}, {p9, 4}, {p10, 0}}, false,
       {6, 9, 10, 8, 11, 12, 13}, nullptr},
      {"rocker blinds", Macher<TWippenFunktionJalousie>(), 6919, 150, "Jalousie", false, true,
       {{p3, 1}, {p4, 0}, {p5, 3}, {p6, 0}, {p7, 0}, {p8, 6}}, false, {6, 8, 9, 10, 11, 12}, nullptr},
      {"rocker controller operation", Macher<TWippenFunktionReglerBedienung>(), 6920, 175,
       "Raumtemperaturregler-Bedienung", false, true, {{p3, 0}}, false, {6}, nullptr},
      {"rocker universal value transmitter", Macher<TWippenFunktionUniversalwertgeber>(), 6931, 160,
       "Universalwertgeber", false, true,
       {{p3, 0}, {p4, 0}, {p5, 10}, {p6, 0}, {p7, 10}, {p8, 10}, {p9, 0}, {p10, 127}, {p11, 255}}, false,
       {6, 7, 8, 9, 10, 11, 12, 13, 14}, nullptr},
  };
  return k;
}

struct Vorlage : ::testing::Test, TFunktionUmgebung {
  // Scene functions are off and presence detection is 0, unlike the compile fixture. The row lists
  // in the table depend on this.
  void SetUp() override {
    System(true, false, true, true);
    Anwesenheit(0);
  }
};

}  // namespace

TEST_F(Vorlage, ClassFactsDefaultsAndRowsOfANewFunction) {
  for (const TKlasse& k : Klassen()) {
    SCOPED_TRACE(k.name);
    auto f = k.neu(*this);
    EXPECT_EQ(f->GetTyp(), k.typ);
    EXPECT_EQ(f->GetQuickHelpIndexOffset(), k.quickHelp);
    EXPECT_EQ(f->GetDefaultName(), k.defaultName);
    EXPECT_EQ(f->GetName(true), "F");
    EXPECT_EQ(f->ListStyle(), 1);
    EXPECT_EQ(f->GetIcon(), 0);
    EXPECT_FALSE(f->IsVisible());
    // No function may hold a child of its own type, or accept itself as a drop.
    EXPECT_FALSE(f->AllowChild(k.typ));
    EXPECT_FALSE(f->AllowDrop(f.get()));
    EXPECT_EQ(f->GlobalParameterEnabled(), k.global);
    EXPECT_EQ(f->GetStatusLedZeile(), k.taste ? 54 : 0);
    EXPECT_EQ(f->GetTastenSeite(), -1);

    TDatenStruktur r;
    f->Write(r);
    EXPECT_EQ(r.Typ, k.typ);
    EXPECT_EQ(r.Handle, f->Handle);
    EXPECT_EQ(r.Parent, kTaste);
    // On failure, the field's position counted from Param1 is streamed, so a bad default names its
    // ParamN.
    for (const auto& [feld, wert] : k.vorgaben) EXPECT_EQ(r.*feld, wert) << &(r.*feld) - &r.Param1 + 1;
    EXPECT_EQ(r.Bool3, k.bool3);
    // Button functions report the mode stored in their LED field. Rockers fall back to the base,
    // which is always off.
    if (k.led) EXPECT_EQ(static_cast<int>(f->GetFktStatusLed()), r.*k.led);
    else EXPECT_EQ(f->GetFktStatusLed(), T_DB_EnumFunktionBasis::efslImmerAus);

    EXPECT_EQ(Zeigen(*f), k.zeilen);
    for (int i = 0; i < grid.RowCount(); ++i) {
      // Only the status-LED row of a button function passes its number.
      const bool ledZeile = k.taste && grid.Row(i).Tag == 6;
      // Only a button's row with tag 6 passes row number 54; every other row passes 0.
      EXPECT_EQ(grid.Row(i).RowNumber, ledZeile ? 54 : 0) << grid.Row(i).Tag;
      EXPECT_TRUE(grid.Row(i).Flag);
    }
    EXPECT_EQ(grid.GetColCount(), 2);
    // Building the rows writes nothing, and without a cell to activate
    // posts nothing.
    f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    EXPECT_TRUE(Gepostet().empty());
    EXPECT_EQ(Satz(*f), nullptr);
  }
}

TEST_F(Vorlage, RecordRoundTripAndTheRowFrame) {
  for (const TKlasse& k : Klassen()) {
    SCOPED_TRACE(k.name);
    auto f = k.neu(*this);
    // Every own field gets a value of its own (the low bytes differ from
    // the defaults), then goes through the object into a fresh record.
    TDatenStruktur quelle;
    f->Write(quelle);
    int n = 0;
    for (const TEigenerWert& w : f->GetEigeneWerte()) {
      // Byte fields get 0x101 or 0x100 as n alternates odd and even, so only the low byte (1 or 0)
      // may come back. Int fields get 1001, 1002 and so on, which must come back whole.
      if (w.Param) quelle.*w.Param = w.Byte ? 0x100 + (++n % 2) : 1000 + ++n;
      else quelle.*w.Bool = true;
    }
    auto g = k.neu(*this);
    g->InitFromDB(quelle);
    TDatenStruktur ziel;
    g->Write(ziel);
    for (const TEigenerWert& w : f->GetEigeneWerte()) {
      // A byte field keeps only its low byte: 0x101 returns as 1. Bool fields come back true.
      if (w.Param) EXPECT_EQ(ziel.*w.Param, w.Byte ? (quelle.*w.Param & 0xFF) : quelle.*w.Param);
      else EXPECT_TRUE(ziel.*w.Bool);
    }
    // Param1 is not an own field, yet it still passes through InitFromDB and Write unchanged.
    EXPECT_EQ(ziel.Param1, quelle.Param1);

    // Three columns in the global-parameter mode; the active cell only
    // when asked for.
    g->BeginGlobalParameter();
    grid.Clear();
    // Column 1 and row 4 ask for the active cell. That is posted once and arrives with wParam 1
    // and lParam 4.
    g->BuildInfoWindow(&grid, nullptr, false, 1, 4);
    EXPECT_EQ(grid.GetColCount(), 3);
    g->EndGlobalParameter();
    ASSERT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETACTIVECELL}));
    EXPECT_EQ(wnd.Posted[0].wParam, 1u);
    EXPECT_EQ(wnd.Posted[0].lParam, 4);
    wnd.ClearLog();
    // With no grid, the same cell request posts nothing.
    g->BuildInfoWindow(nullptr, nullptr, false, 1, 4);
    EXPECT_TRUE(Gepostet().empty());
  }
}

TEST_F(Vorlage, ByteFieldsAreStoredSignExtendedAndReadFromTheLowByte) {
  auto f = Neu<TTastenFunktionDimmen>();
  TDatenStruktur r;
  f->Write(r);
  // Param7 is a byte field: its low byte 0xFF is read as the signed byte -1 and written back
  // sign-extended as -1, not 255.
  r.Param7 = 0x1FF;   // low byte 255: the byte -1
  r.Param10 = 300;    // an int: taken whole
  f->InitFromDB(r);
  TDatenStruktur w;
  f->Write(w);
  EXPECT_EQ(w.Param7, -1);
  EXPECT_EQ(w.Param10, 300);
}

TEST_F(Vorlage, PasteTakesTheCopiedValuesAndKeepsTheStatusLedMode) {
  for (const TKlasse& k : Klassen()) {
    SCOPED_TRACE(k.name);
    auto quelleObjekt = k.neu(*this);
    auto f = k.neu(*this);
    TDatenStruktur kopie;
    quelleObjekt->Write(kopie);
    // Every field but the status LED's one gets a changed value.
    for (const TEigenerWert& w : quelleObjekt->GetEigeneWerte()) {
      // Adding 1 and flipping the bools makes every copied value differ from the defaults, so each
      // field shows whether it was taken.
      if (w.Param) kopie.*w.Param = kopie.*w.Param + 1;
      else kopie.*w.Bool = !(kopie.*w.Bool);
    }
    // The LED field is set to 1 after the increment. This keeps a defined mode distinct from the
    // target's own value.
    if (k.led) kopie.*k.led = 1;
    TDatenManager<TDatenStruktur>::TMap map;
    map.emplace(1, kopie);
    TDatenManager<TDatenStruktur> quelle(map, nullptr);
    TDatenStruktur vorher;
    f->Write(vorher);
    std::string text;
    f->Paste(&quelle, text);
    TDatenStruktur nachher;
    f->Write(nachher);
    for (const TEigenerWert& w : f->GetEigeneWerte()) {
      const bool led = k.led && w.Param == k.led;
      // The analogue value transmitter alone takes the mode too.
      const bool genommen = !led || k.typ == TTastenFunktionAnalogWertgeber::Datentyp;
      if (w.Param) EXPECT_EQ(nachher.*w.Param, genommen ? kopie.*w.Param : vorher.*w.Param) << w.Tag;
      else EXPECT_EQ(nachher.*w.Bool, kopie.*w.Bool) << w.Tag;
    }
    // Paste writes no record itself.
    EXPECT_EQ(Satz(*f), nullptr);
  }
}

TEST_F(Vorlage, PasteWithoutARecordOfTheOwnTypeFailsAndChangesNothing) {
  auto f = Neu<TWippenFunktionSchalten>();
  TDatenStruktur dimmen;
  dimmen.Typ = TWippenFunktionDimmen::Datentyp;
  dimmen.Param3 = 3;
  TDatenManager<TDatenStruktur>::TMap map;
  map.emplace(1, dimmen);
  TDatenManager<TDatenStruktur> quelle(map, nullptr);
  std::string text;
  try {
    f->Paste(&quelle, text);
    // Reached only if Paste returns normally. It must throw E_DataBasis when no record has the
    // function's own type.
    FAIL() << "no exception";
  } catch (const E_DataBasis& e) {
    EXPECT_EQ(e.Text(), "F:\nEs wurden keine gültigen Daten gefunden.");
  }
  // The failed paste left the default 2 in place.
  EXPECT_EQ(f->eBefehlDrueckenWippe, 2);

  EXPECT_FALSE(f->Einfuegen({{1, dimmen}}));
  TDatenStruktur eigener;
  eigener.Typ = TWippenFunktionSchalten::Datentyp;
  // One record of the own type is enough, even when a foreign one comes before it.
  EXPECT_TRUE(f->Einfuegen({{1, dimmen}, {2, eigener}}));
}

TEST_F(Vorlage, GlobalParameterTransferWritesOnlyTheMarkedRowsAndTheirDependents) {
  struct Fall {
    const char* name;
    std::function<std::unique_ptr<TFunktionVorlage>(TFunktionUmgebung&)> neu;
    std::vector<int> registriert;
    int markiert;
    // -7 marks fields the transfer must leave alone. The listed fields must hold their defaults
    // afterwards.
    TFelder geschrieben;  // with the defaults; other fields stay -7
  };
  const std::vector<Fall> faelle = {
      {"button dimming, base with its factor", Macher<TTastenFunktionDimmen>(), {6, 7, 8, 9, 10, 11, 12, 13, 14},
       11, {{p9, 0}, {p10, 4}}},
      {"button blinds, short/long factor with its base", Macher<TTastenFunktionJalousie>(),
       {6, 7, 8, 9, 10, 11, 12}, 9, {{p8, 0}, {p9, 3}}},
      {"button value transmitter, value", Macher<TTastenFunktionWertgeber>(), {6, 7, 8, 9, 10}, 7, {{p8, 255}}},
      {"button analogue, two-byte value", Macher<TTastenFunktionAnalogWertgeber>(), {6, 8, 9, 10, 12, 14, 15}, 14,
       {{p12, 0}}},
      {"button controller operation, the LED only", Macher<TTastenFunktionReglerBedienung>(), {6}, 6, {{p3, 4}}},
      {"button control function, the reaction", Macher<TTastenFunktionSteuerfkt>(), {6, 8}, 8, {{p4, 3}}},
      {"button scene extension, scene number", Macher<TTastenFunktionSzenennebenstelle>(), {6, 8, 9, 10}, 8,
       {{p5, 1}}},
      {"rocker blinds, slat factor with its base", Macher<TWippenFunktionJalousie>(), {6, 8, 9, 10, 11, 12}, 12,
       {{p7, 0}, {p8, 6}}},
      {"rocker dimming, base with its factor", Macher<TWippenFunktionDimmen>(), {6, 7, 8, 9, 10, 11, 12, 13, 14}, 11,
       {{p8, 0}, {p9, 4}}},
      {"rocker universal, time base with both factors", Macher<TWippenFunktionUniversalwertgeber>(),
       {6, 7, 8, 9, 10, 11, 12, 13, 14}, 9, {{p6, 0}, {p7, 10}, {p8, 10}}},
      {"rocker controller operation", Macher<TWippenFunktionReglerBedienung>(), {6}, 6, {{p3, 0}}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto f = fall.neu(*this);
    std::vector<int> tags;
    for (const TEigenerWert& w : f->GetEigeneWerte())
      if (f->GetGlobalParameter(w.Tag)) tags.push_back(w.Tag);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, fall.registriert);
    EXPECT_EQ(f->GetGlobalParameterCount(), static_cast<int>(fall.registriert.size()));

    TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
    std::string text = "alt";
    // With no target record the transfer returns -9 and leaves the text as it was.
    EXPECT_EQ(f->WriteGlobalParameter(&manager, nullptr, text), -9);
    EXPECT_EQ(text, "alt");

    TDatenStruktur ziel;
    for (P p : {p3, p4, p5, p6, p7, p8, p9, p10, p11, p12}) ziel.*p = -7;
    // Marking one row for change must also write the rows that depend on it, as the second field
    // in several cases shows.
    ASSERT_TRUE(f->SetGlobalParameterValue(fall.markiert, gpvAendern));
    // A successful transfer returns 4 and clears the text.
    EXPECT_EQ(f->WriteGlobalParameter(&manager, &ziel, text), 4);
    EXPECT_EQ(text, "");
    for (P p : {p3, p4, p5, p6, p7, p8, p9, p10, p11, p12}) {
      int erwartet = -7;
      for (const auto& [feld, wert] : fall.geschrieben)
        if (feld == p) erwartet = wert;
      EXPECT_EQ(ziel.*p, erwartet) << &(ziel.*p) - &ziel.Param1 + 1;
    }
  }

  // The rocker without function has none and keeps the base's answer.
  auto keine = Neu<TWippenFunktionKeineFkt>();
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur ziel;
  std::string text = "alt";
  EXPECT_EQ(keine->GetGlobalParameterCount(), 0);
  // Having no global parameters, the function returns the base's 1.
  EXPECT_EQ(keine->WriteGlobalParameter(&manager, &ziel, text), 1);

  // Yes/no values go to their Bool field.
  auto schalten = Neu<TWippenFunktionSchalten>();
  schalten->eEinflaechenbedienung = 1;
  // Row 7 is a yes/no value. After marking it, the value 1 set on the object lands in Bool3 as
  // true.
  ASSERT_TRUE(schalten->SetGlobalParameterValue(7, gpvAendern));
  EXPECT_EQ(schalten->WriteGlobalParameter(&manager, &ziel, text), 4);
  EXPECT_TRUE(ziel.Bool3);
}

TEST_F(Vorlage, AChangeWithoutACurrentDeviceWritesNothingAndStillRefreshes) {
  auto f = Neu<TTastenFunktionSchalten>();
  Zeigen(*f);
  wnd.HasDevice = false;
  // The value reaches the object, but without a current device no record is stored. The refresh of
  // other views is posted all the same.
  ASSERT_TRUE(Waehlen(7, 3));
  EXPECT_EQ(f->eTasteGedrueckt, 3);
  EXPECT_TRUE(wnd.Records.empty());
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}
