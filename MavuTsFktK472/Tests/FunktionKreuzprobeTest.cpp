// The function objects and the compiler's encoders agree: a function is
// edited through the grid as a user would, its record is taken from the
// main window, and the compiler's slot encoders turn it (under button 3 or
// rocker 4) into the six bytes per slot of the device image.
#include <Assembler.h>
#include <Classes.h>
#include <gtest/gtest.h>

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
#include "Compiler.h"
#include "FunktionUmgebung.h"
#include "TastenFunktionen.h"

using namespace MavuTsFktK472;

namespace {

using TBytes = std::vector<std::uint8_t>;
using TQuelle = TDatenManager<TDatenStruktur>;

// This equals TFunktionUmgebung::kTaste (30). A function made with k.kTaste therefore has this
// button as parent, which is asserted before compiling.
constexpr int kTasteHandle = 30;   // button 3: slot 2
constexpr int kWippeHandle = 40;   // rocker 4: slots 6 and 7
constexpr int kStatusHandle = 41;  // its status-LED record

// The compiler reads its source records from c.Src, which Bauen replaces, and writes into output.
// klasse is the assembler class that the block being built belongs to; its bounds are passed as
// given.
struct Kreuzprobe : ::testing::Test, TFunktionUmgebung {
  TMemoryStream output;
  K472Compiler::TCompiler c{nullptr, nullptr, nullptr, nullptr, &output};
  TAsmKlasse klasse{"UserParameterFunktionen", 20, 0x33C, 0x38F, akDaten};

  void SetUp() override {
    // All four device functions are on, and presence detection is 1. With detection on, the
    // controller button offers the presence entry chosen at the start of
    // ARestoredPresenceButtonIsCompiledAsShown.
    System(true, true, true, true);
    Anwesenheit(1);
  }

  // The fourteen slots of the records, built by the compiler's encoders.
  TBytes Bauen(const std::vector<TDatenStruktur>& saetze) {
    TQuelle::TMap map;
    std::int32_t key = 0;
    // Keys are numbered from 1 in the order given, so the header record comes before the function
    // record it owns.
    for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
    // The previous source is deleted before a new one takes its place. Each call therefore
    // compiles only the records it is given.
    delete c.Src;
    c.Src = new TQuelle(map, nullptr);
    TAsmBlock block{"UserParameterFunktionen", &klasse, true};
    K472Compiler::TTastenFunktionen f(&c, &block);
    // Einlesen reads the records before Erstellen encodes them. The block then holds every slot,
    // 84 bytes for 14 slots of 6.
    f.Einlesen();
    f.Erstellen();
    return TBytes(block.GetData(), block.GetData() + block.GetLength());
  }
  static TBytes Slot(const TBytes& alle, std::size_t s) {
    // Slot s covers bytes 6s to 6s+5. For example, slot 7 is bytes 42 to 47. Callers assert the
    // full 84 bytes first.
    return TBytes(alle.begin() + static_cast<std::ptrdiff_t>(6 * s),
                  alle.begin() + static_cast<std::ptrdiff_t>(6 * s + 6));
  }
  static TDatenStruktur Kopf(int handle, int typ, int parent, int nummer) {
    TDatenStruktur ds;
    ds.Handle = handle;
    ds.Typ = static_cast<std::int16_t>(typ);
    ds.Parent = parent;
    ds.System = kSystem;
    // The number is 3 for the button and 4 for the rocker, which decides the slots their functions
    // fill: slot 2, or slots 6 and 7.
    ds.Param5 = nummer;
    return ds;
  }
  // The record the function wrote after its edits (or writes now when no
  // edit wrote one).
  TDatenStruktur Datensatz(TFunktionVorlage& f) {
    // Satz returns null when no grid edit stored a record. In that case the function writes itself
    // into a record that the window adds, and the second Satz call finds that record.
    if (!Satz(f)) f.Write(wnd.AddRecord(f.Handle, f.GetTyp(), kSystem, f.GetParent()));
    return *Satz(f);
  }
};

struct TastenFall {
  const char* name;
  std::function<std::unique_ptr<TFunktionVorlage>(Kreuzprobe&)> bearbeiten;
  TBytes slot;
};

template <class T>
std::function<std::unique_ptr<TFunktionVorlage>(Kreuzprobe&)> Bearbeiten(
    std::function<void(Kreuzprobe&, T&)> schritte = {}) {
  return [schritte](Kreuzprobe& k) -> std::unique_ptr<TFunktionVorlage> {
    // The new function gets kTaste as parent, which equals kTasteHandle. Showing it binds the grid
    // before the steps act on its rows.
    auto f = k.template Neu<T>(k.kTaste);
    k.Zeigen(*f);
    if (schritte) schritte(k, *f);
    return f;
  };
}

}  // namespace

TEST_F(Kreuzprobe, ButtonFunctionsEditedInTheGridGiveTheEncodersBytes) {
  using K = Kreuzprobe;
  const std::vector<TastenFall> faelle = {
      {"none, LED always on", Bearbeiten<TTastenFunktionKeineFkt>([](K& k, auto&) { k.Waehlen(6, 1); }),
       {0x00, 0x01, 0, 0, 0, 0}},
      {"none, as new", Bearbeiten<TTastenFunktionKeineFkt>(), {0x00, 0x02, 0, 0, 0, 0}},
      {"switching, as new", Bearbeiten<TTastenFunktionSchalten>(), {0x01, 0x84, 0, 0, 0, 0}},
      {"switching, off on pressing, on on releasing", Bearbeiten<TTastenFunktionSchalten>([](K& k, auto&) {
         k.Waehlen(7, 3);
         k.Waehlen(8, 1);
       }),
       {0x01, 0xD4, 0, 0, 0, 0}},
      {"dimming: stop, toggle, 100 %, 200 ms, 400 ms kept while hidden",
       Bearbeiten<TTastenFunktionDimmen>([](K& k, auto& f) {
         k.Waehlen(6, 2);
         k.Waehlen(11, 1);
         k.WaehlenIndex(13, 1);
         // Showing again rebuilds the rows for the choices made above, so row 14 is present before
         // its value is chosen. The later index choice in row 13 must not lose that value.
         k.Zeigen(f);
         k.Waehlen(14, 2);
         k.WaehlenIndex(13, 0);
       }),
       {0x02, 0x62, 0x91, 0x13, 0x04, 0x00}},
      {"blinds: move-step, down, 200 ms and 500 ms", Bearbeiten<TTastenFunktionJalousie>([](K& k, auto& f) {
         k.Waehlen(8, 2);
         k.Spin(9, 5);
         k.Waehlen(7, 0);
         // The rows are rebuilt after the choice in row 7, so rows 10 to 12 match it before they
         // are set.
         k.Zeigen(f);
         k.Waehlen(10, 0);
         k.Waehlen(11, 1);
         k.Spin(12, 10);
       }),
       {0x03, 0x54, 0x14, 0x00, 0x05, 0x0A}},
      {"scene extension unit with storing, scene 64",
       Bearbeiten<TTastenFunktionSzenennebenstelle>([](K& k, auto&) {
         k.Spin(8, 64);
         k.WaehlenIndex(10, 1);
       }),
       {0x04, 0x14, 0, 0x3F, 0, 0}},
      {"value transmitter: adjustable, 1 s, step 5, value 200",
       Bearbeiten<TTastenFunktionWertgeber>([](K& k, auto& f) {
         k.Spin(7, 200);
         k.Waehlen(8, 1);
         // Showing again after the choice in row 8 is what lets row 10 take the step of 5.
         k.Zeigen(f);
         k.Spin(10, 5);
       }),
       {0x05, 0xC4, 0x65, 0xC8, 0, 0}},
      {"analogue: as new, 25 degrees", Bearbeiten<TTastenFunktionAnalogWertgeber>(),
       {0x06, 0x34, 0x61, 0x0C, 0xE2, 0x00}},
      {"analogue: 40 degrees",
       Bearbeiten<TTastenFunktionAnalogWertgeber>([](K& k, auto&) { k.Spin(TTastenFunktionAnalogWertgeber::TagTemperatur, 40); }),
       {0x06, 0x34, 0x61, 0x0F, 0xD0, 0x00}},
      {"controller: standby, LED function active", Bearbeiten<TTastenFunktionReglerBedienung>([](K& k, auto&) {
         k.Waehlen(6, 5);
         k.Waehlen(7, 1);
       }),
       {0x08, 0x35, 0, 0, 0, 0}},
      {"heating clock: as new (toggle)", Bearbeiten<TTastenFunktionHeizungsuhr>(), {0x09, 0x84, 0, 0, 0, 0}},
      {"heating clock: on", Bearbeiten<TTastenFunktionHeizungsuhr>([](K& k, auto&) { k.Waehlen(7, 2); }),
       {0x09, 0x44, 0, 0, 0, 0}},
      {"control function 2: toggle", Bearbeiten<TTastenFunktionSteuerfkt>([](K& k, auto&) { k.Waehlen(7, 1); }),
       {0x0A, 0x94, 0, 0, 0, 0}},
  };
  for (const TastenFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Records from the previous case are dropped, so Datensatz finds or writes only this case's
    // record.
    wnd.Records.clear();
    auto f = fall.bearbeiten(*this);
    ASSERT_EQ(f->GetParent(), kTasteHandle);
    // The button header has type 6905, parent 1 and number 3; its function lands in slot 2.
    const TBytes alle = Bauen({Kopf(kTasteHandle, 6905, 1, 3), Datensatz(*f)});
    // 14 slots of 6 bytes each.
    ASSERT_EQ(alle.size(), 84u);
    EXPECT_EQ(Slot(alle, 2), fall.slot);
  }
  // No case may raise a message box; a correction or warning would mean the steps changed other
  // values.
  EXPECT_TRUE(boxen.Gezeigt.empty());
}

TEST_F(Kreuzprobe, ARestoredPresenceButtonIsCompiledAsShown) {
  // Stored as presence button, then the presence detection went away: the
  // grid shows comfort, and the image says comfort too.
  auto f = Neu<TTastenFunktionReglerBedienung>(kTaste);
  Zeigen(*f);
  // Presence detection is still 1 here, so the presence entry, value 4, can be chosen.
  ASSERT_TRUE(Waehlen(7, 4));
  Anwesenheit(0);
  // Rebuilding after detection is switched off shows comfort in row 7. The compiled image has to
  // agree with what is shown.
  Zeigen(*f);
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Value, 0);
  const TBytes alle = Bauen({Kopf(kTasteHandle, 6905, 1, 3), Datensatz(*f)});
  // Comfort (not the presence button, 0x04) with the status LED on actuation.
  EXPECT_EQ(Slot(alle, 2), (TBytes{0x08, 0x24, 0, 0, 0, 0}));
}

TEST_F(Kreuzprobe, RockerFunctionsEditedInTheGridGiveTheEncodersBytes) {
  struct Fall {
    const char* name;
    std::int32_t modus;  // status LEDs of the rocker
    std::function<std::unique_ptr<TFunktionVorlage>(Kreuzprobe&)> bearbeiten;
    TBytes links, rechts;
  };
  using K = Kreuzprobe;
  // The parameter type must be spelled out as a std::function when calling, because T cannot be
  // deduced from a plain lambda.
  auto wippe = []<class T>(std::function<void(K&, T&)> schritte) {
    return [schritte](K& k) -> std::unique_ptr<TFunktionVorlage> {
      auto f = k.template Neu<T>(kWippeHandle);
      k.Zeigen(*f);
      if (schritte) schritte(k, *f);
      return f;
    };
  };
  const std::vector<Fall> faelle = {
      {"no function", 0, wippe(std::function<void(K&, TWippenFunktionKeineFkt&)>{}), {0x00, 0x0A, 0, 0, 0, 0},
       {0x00, 0x0A, 0, 0, 0, 0}},
      {"switching: both toggle with one-surface operation", 1,
       wippe(std::function<void(K&, TWippenFunktionSchalten&)>([](K& k, auto& f) {
         k.Waehlen(6, 3);
         // Showing again after choosing 3 in row 6 rebuilds row 7 before its index is chosen.
         k.Zeigen(f);
         k.WaehlenIndex(7, 1);
       })),
       {0x01, 0x8A, 0, 0x80, 0, 0}, {0x01, 0x88, 0, 0x80, 0, 0}},
      {"switching: as new", 7, wippe(std::function<void(K&, TWippenFunktionSchalten&)>{}),
       {0x01, 0x48, 0, 0, 0, 0}, {0x01, 0xC8, 0, 0, 0, 0}},
      {"controller operation", 6, wippe(std::function<void(K&, TWippenFunktionReglerBedienung&)>{}),
       {0x08, 0xF9, 0, 0x02, 0, 0}, {0x08, 0xF9, 0, 0x02, 0, 0}},
      {"dimming: as new", 0, wippe(std::function<void(K&, TWippenFunktionDimmen&)>{}),
       {0x02, 0x5A, 0x91, 0x01, 0x04, 0x00}, {0x02, 0x7A, 0x91, 0x01, 0x04, 0x00}},
      {"dimming: left darker, right brighter", 2,
       wippe(std::function<void(K&, TWippenFunktionDimmen&)>([](K& k, auto&) {
         k.WaehlenIndex(8, 0);
         k.Waehlen(6, 1);
         k.Waehlen(9, 3);
         k.Waehlen(10, 4);
         k.Spin(12, 1);
       })),
       {0x02, 0x38, 0xC3, 0x01, 0x01, 0x00}, {0x02, 0x1A, 0xC3, 0x01, 0x01, 0x00}},
      {"blinds: as new", 0, wippe(std::function<void(K&, TWippenFunktionJalousie&)>{}),
       {0x03, 0x0A, 0x00, 0x00, 0x03, 0x06}, {0x03, 0x1A, 0x00, 0x00, 0x03, 0x06}},
      {"universal: as new", 0, wippe(std::function<void(K&, TWippenFunktionUniversalwertgeber&)>{}),
       {0x07, 0x0A, 0x4A, 0x00, 0x0A, 0x00}, {0x07, 0xCA, 0x7F, 0xFF, 0x0A, 0x00}},
      {"universal: time bases 1 s to 3 s", 7,
       wippe(std::function<void(K&, TWippenFunktionUniversalwertgeber&)>([](K& k, auto&) {
         k.Spin(8, 1);
         k.Waehlen(9, 3);
         k.Spin(10, 5);
         k.Spin(11, 6);
         // Support goes up before start, so start < support < target holds after each exit.
         // Setting start to 253 first, while support was still 127, would trigger a correction and
         // a message box, and the check after the loop would fail.
         k.Spin(TWippenFunktionUniversalwertgeber::TagStuetz, 254);
         k.Spin(TWippenFunktionUniversalwertgeber::TagStart, 253);
       })),
       {0x07, 0x08, 0x81, 0xFD, 0x05, 0x00}, {0x07, 0xC8, 0xFE, 0xFF, 0x06, 0x00}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    wnd.Records.clear();
    auto f = fall.bearbeiten(*this);
    // The status-LED record is a child of the rocker; its Param3 carries the case's modus into the
    // compile.
    TDatenStruktur status = Kopf(kStatusHandle, 6921, kWippeHandle, 0);
    status.Param3 = fall.modus;
    // The rocker header (type 6915, number 4) comes first, then its LED record, then the function.
    // Left and right are compiled into slots 6 and 7.
    const TBytes alle = Bauen({Kopf(kWippeHandle, 6915, 1, 4), status, Datensatz(*f)});
    ASSERT_EQ(alle.size(), 84u);
    EXPECT_EQ(Slot(alle, 6), fall.links);
    EXPECT_EQ(Slot(alle, 7), fall.rechts);
  }
  EXPECT_TRUE(boxen.Gezeigt.empty());
}
