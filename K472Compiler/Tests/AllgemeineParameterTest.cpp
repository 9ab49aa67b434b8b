// The device-wide parameters and the module-removal alarm: the 13 bytes of
// UserParameterAllgemein and the alarm bytes of the bus coupler page.
#include <gtest/gtest.h>

#include <functional>

#include <Assembler.h>
#include <Classes.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <K472Felder.h>
#include <WinUser.h>
#include <ZielsystemK472.h>

#include "AllgemeineParameter.h"
#include "Compiler.h"
#include "FakeEts.h"
#include "ObjektTabelle.h"
#include "Objektdescriptor.h"

using namespace K472Compiler;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Copies exactly GetLength bytes starting at the block's data, which gives an empty vector for an
// empty block.
TBytes Bytes(const TAsmBlock* block) { return TBytes(block->GetData(), block->GetData() + block->GetLength()); }

// Every record is marked System 1. Typ chooses the kind of record, and Next links a record to the
// one that follows it.
TDatenStruktur Satz(std::int32_t handle, std::int16_t typ, std::int32_t parent = 0, std::int32_t next = 0) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = typ;
  ds.Parent = parent;
  ds.System = 1;
  ds.Next = next;
  return ds;
}

// The project: the system record (Handle 1) and its second record (Handle
// 2), and optionally display, disable-behaviour and ETS object records.
struct TProjekt {
  // The system record (Typ 114) points through Next to Handle 2, and the second record names
  // Handle 1 as its parent. An empty TProjekt therefore already reads as a complete minimal
  // project.
  TDatenStruktur system = Satz(1, 114, 0, 2);
  TDatenStruktur zweiter = Satz(2, 2, 1);
  std::vector<TDatenStruktur> weitere;
  // Clearing these flags leaves the record out of the map, which is how the reading failures below
  // are produced.
  bool mitSystem = true;
  bool mitZweitem = true;
};

struct Allgemein : ::testing::Test {
  TFakeEts ets;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  std::unique_ptr<TDatenManager<TDatenStruktur>> records;
  TAssociationsTable associations;
  TMemoryStream output;
  std::unique_ptr<TCompiler> compiler;
  std::unique_ptr<TAllgemeineParameter> gen;
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text

  // The handler records the caption and text of every message box and answers IDOK, so a failed
  // check never waits for input and the tests can compare the boxes afterwards.
  void SetUp() override {
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(cdi.get(), param.get());
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
  }
  // Objects are released in the reverse order of their construction: the generator and compiler
  // first, then the target, the parameters and the connection they were built on.
  void TearDown() override {
    SetMessageBoxHandler({});
    gen.reset();
    compiler.reset();
    ziel.reset();
    param.reset();
    cdi.reset();
  }
  // A compiler over the project and a generator with its blocks.
  void Projekt(const TProjekt& p, std::uint16_t typ = 19, TObjektTabelle* tabelle = nullptr) {
    // The generator is released before the compiler it was constructed with.
    gen.reset();
    compiler.reset();
    TDatenManager<TDatenStruktur>::TMap map;
    // Keys are numbered from 1 in insertion order, so a record that is left out shifts the keys of
    // the records after it.
    std::int32_t key = 0;
    if (p.mitSystem) map.emplace(++key, p.system);
    if (p.mitZweitem) map.emplace(++key, p.zweiter);
    for (const TDatenStruktur& ds : p.weitere) map.emplace(++key, ds);
    records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
    compiler = std::make_unique<TCompiler>(ziel.get(), records.get(), param.get(), &associations, &output);
    // These calls run before the generator is constructed, because the generator takes the
    // compiler's block members as they are at that moment.
    compiler->InitAsmBcu();
    compiler->InitAsmUserEeprom();
    // The type number appears as byte 0 of the block: 19 gives 0x13, 18 gives 0x12 and 22 gives
    // 0x16.
    compiler->wTypenNummer = typ;
    TCompiler& c = *compiler;
    gen = std::make_unique<TAllgemeineParameter>(&c, c.UserParameterAllgemein, c.BcuObjectTabelle, c.BcuAlarmGrpAdrHB,
                                                 c.BcuAlarmGrpAdrLB, c.BcuAlarmJump, c.BcuAlarmWert,
                                                 c.BcuAlarmAssociationTableItem, c.BcuAlarmAddressTableLength,
                                                 tabelle);
  }
  TBytes Block() { return Bytes(compiler->UserParameterAllgemein); }
  // The alarm bytes: group address high and low, association entry, address
  // table length, jump, alarm value.
  TBytes Alarm() {
    // The bytes are concatenated in the order HB, LB, association entry, table length, jump,
    // value, which is not the order in which the constructor receives these blocks.
    TCompiler& c = *compiler;
    TBytes b;
    for (TAsmBlock* block : {c.BcuAlarmGrpAdrHB, c.BcuAlarmGrpAdrLB, c.BcuAlarmAssociationTableItem,
                             c.BcuAlarmAddressTableLength, c.BcuAlarmJump, c.BcuAlarmWert}) {
      for (std::uint8_t x : Bytes(block)) b.push_back(x);
    }
    return b;
  }
  // Runs `f`, which must fail with one message box per caption and detail,
  // the exception carrying the last.
  void Fehler(const std::function<void()>& f, const std::vector<std::pair<std::string, std::string>>& erwartet) {
    // The box list is cleared first, so only the boxes shown by f are counted.
    boxen.clear();
    try {
      f();
      ADD_FAILURE() << "no failed check, expected: " << erwartet.back().second;
    } catch (const E_ErrorStr& e) {
      // The exception text must begin with the last expected detail, followed by this source's
      // file name and the start of its line number.
      EXPECT_EQ(e.Text.rfind(erwartet.back().second + "\nFile: K472Compiler/Source/AllgemeineParameter\nLine: ", 0), 0u)
          << e.Text;
      ASSERT_EQ(boxen.size(), erwartet.size());
      for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(boxen[i].first, erwartet[i].first);
        // Each box text must begin with its detail followed by a line break; anything after that
        // is not checked.
        EXPECT_EQ(boxen[i].second.rfind(erwartet[i].second + "\n", 0), 0u) << boxen[i].second;
      }
    }
  }
};

// An ETS object record as the program's object writes it: the identifier
// the system object gives its alarm object in the value field, the first
// link as group address and ETS sub-group id (0: no link).
TDatenStruktur EtsObjekt(std::int32_t handle, std::int32_t objektId, std::int32_t grpAdr,
                         std::int32_t subGroupId = 0x19) {
  // Typ 806 marks an ETS object record. When grpAdr is 0 the sub-group id is forced to 0 whatever
  // the caller passes.
  TDatenStruktur ds = Satz(handle, 806, 0);
  ds.*K472Felder::ObjektEts::Wert = objektId;
  ds.*K472Felder::ObjektEts::GruppenAdresse = grpAdr;
  ds.*K472Felder::ObjektEts::SubGroupId = grpAdr != 0 ? subGroupId : 0;
  return ds;
}

}  // namespace

TEST_F(Allgemein, DefaultsOfTypeNineteen) {
  Projekt({});
  gen->Einlesen();
  gen->Erstellen();
  // Byte 0 is the type number, 0x13 for the default type 19.
  EXPECT_EQ(Block(), (TBytes{0x13, 0x06, 0x04, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x82, 0x7F, 0x04, 0x00}));
  EXPECT_EQ(Alarm(), (TBytes{0xFF, 0xFF, 0xFE, 0x01, 0x20, 0x00}));
  EXPECT_EQ(Bytes(compiler->BcuObjectTabelle), (TBytes{0x01, 0xD9, 0xCE, 0xDD, 0x00}));
  EXPECT_TRUE(boxen.empty());
}

// One setting of the project changes one byte of the block.
TEST_F(Allgemein, SettingsGiveTheirBytes) {
  struct Fall {
    const char* name;
    std::function<void(TProjekt&)> setzen;
    std::uint16_t typ;
    std::size_t byte;
    std::uint8_t wert;
  };
  // Builds the display record, Typ 6901: Param3 is the content, Param4 the change time and Bool3
  // turns the display on.
  auto display = [](std::int32_t anzeige, std::int32_t wechsel, bool an) {
    TDatenStruktur ds = Satz(10, 6901);
    ds.Param3 = anzeige;
    ds.Param4 = wechsel;
    ds.Bool3 = an;
    return ds;
  };
  // Builds the disable record, Typ 6903. Bool4 through Bool9 stand for rockers 2 through 7, so
  // every k passed must lie between 2 and 7.
  auto sperr = [](std::int32_t verhalten, std::int32_t wieWippe, std::initializer_list<int> gesperrt) {
    TDatenStruktur ds = Satz(11, 6903);
    ds.Param3 = verhalten;
    ds.Param4 = wieWippe;
    bool* b[] = {&ds.Bool4, &ds.Bool5, &ds.Bool6, &ds.Bool7, &ds.Bool8, &ds.Bool9};
    for (int k : gesperrt) *b[k - 2] = true;  // rocker k
    return ds;
  };
  // Among the cases, "display factor raw" shows that 0x1C8 keeps only its low byte 0xC8, and
  // "change time 12.5 s" turns Param4 125 into byte 25.
  const std::vector<Fall> faelle = {
      {"type 18", [](TProjekt&) {}, 18, 0, 0x12},
      {"type 22", [](TProjekt&) {}, 22, 0, 0x16},
      {"all operating levels, 3 s", [](TProjekt& p) { p.system.Param13 = 2; p.system.Param8 = 2; }, 19, 1, 0x68},
      {"first operating level, 2 s", [](TProjekt& p) { p.system.Param13 = 1; p.system.Param8 = 1; }, 19, 1, 0x47},
      {"display lighting by object", [](TProjekt& p) { p.system.Param9 = 3; }, 19, 2, 0x84},
      {"display lighting 4, base 5 s", [](TProjekt& p) { p.system.Param9 = 4; p.system.Param10 = 3; }, 19, 2, 0xA9},
      {"display factor raw", [](TProjekt& p) { p.system.Param11 = 0x1C8; }, 19, 3, 0xC8},
      {"operation LED automatic, base 1 s", [](TProjekt& p) { p.system.Param14 = 2; p.system.Param15 = 1; }, 19, 4,
       0x46},
      {"operation LED factor raw", [](TProjekt& p) { p.system.Param16 = 7; }, 19, 5, 0x07},
      {"send reset value", [](TProjekt& p) { p.system.Bool8 = true; }, 19, 6, 0x01},
      {"1-bit alarm value 1 resets with 0", [](TProjekt& p) { p.system.Bool7 = true; }, 19, 7, 0x00},
      {"1-byte alarm resets with 0", [](TProjekt& p) { p.system.Bool6 = true; }, 19, 7, 0x00},
      {"display and all functions on",
       [&](TProjekt& p) {
         p.weitere.push_back(display(0, 0, true));
         p.system.Bool3 = true;
         p.system.Bool4 = true;
         p.zweiter.Bool1 = true;
       },
       19, 8, 0x55},
      {"only the scene function", [](TProjekt& p) { p.zweiter.Bool1 = true; }, 19, 8, 0x10},
      {"disable object not inverted", [&](TProjekt& p) { p.weitere.push_back(sperr(0, 0, {})); }, 19, 9, 0x82},
      {"whole sensor locked", [&](TProjekt& p) { p.weitere.push_back(sperr(1, 0, {})); }, 19, 9, 0x83},
      {"not locked", [&](TProjekt& p) { p.weitere.push_back(sperr(2, 0, {})); }, 19, 10, 0x00},
      {"like rocker 4", [&](TProjekt& p) { p.weitere.push_back(sperr(3, 2, {})); }, 19, 9, 0x81},
      {"like rocker 4, mask", [&](TProjekt& p) { p.weitere.push_back(sperr(3, 2, {})); }, 19, 10, 0x08},
      {"like rocker 7, mask", [&](TProjekt& p) { p.weitere.push_back(sperr(3, 5, {})); }, 19, 10, 0x40},
      {"rockers 2 and 7 locked", [&](TProjekt& p) { p.weitere.push_back(sperr(0, 0, {2, 7})); }, 19, 10, 0x3D},
      {"locked mask ignores the rocker", [&](TProjekt& p) { p.weitere.push_back(sperr(1, 9, {2})); }, 19, 10, 0x00},
      {"set point and outside temperature", [&](TProjekt& p) { p.weitere.push_back(display(9, 0, false)); }, 19, 11,
       12},
      {"room temperature and time", [&](TProjekt& p) { p.weitere.push_back(display(7, 0, false)); }, 19, 11, 3},
      {"not offered content", [&](TProjekt& p) { p.weitere.push_back(display(1, 0, false)); }, 19, 11, 0},
      {"change time 12.5 s", [&](TProjekt& p) { p.weitere.push_back(display(0, 125, false)); }, 19, 12, 25},
  };
  // Each case starts from a fresh project and a fresh compiler. It must produce all 13 bytes
  // before its single byte is compared.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TProjekt p;
    f.setzen(p);
    Projekt(p, f.typ);
    gen->Einlesen();
    gen->Erstellen();
    const TBytes b = Block();
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b[f.byte], f.wert);
  }
}

TEST_F(Allgemein, PolarityBit) {
  TProjekt p;
  TDatenStruktur ds = Satz(11, 6903);
  ds.Bool3 = true;
  p.weitere.push_back(ds);
  Projekt(p);
  gen->Einlesen();
  gen->Erstellen();
  // Bool3 on the disable record clears the top bit of byte 9, so the default 0x82 becomes 0x02.
  EXPECT_EQ(Block()[9], 0x02);
}

TEST_F(Allgemein, AlarmBytes) {
  {
    SCOPED_TRACE("1 bit, value 1, group address 0A03");
    TProjekt p;
    p.system.Bool5 = true;
    p.system.Bool7 = true;
    // The record whose value field is 6 is taken as the alarm object. Only the low 16 bits of its
    // address count, so 0x10A03 becomes wAlarmGrpAdr 0x0A03, and the record with value 5 is
    // ignored.
    p.weitere = {EtsObjekt(20, 5, 0x0901), EtsObjekt(21, 6, 0x10A03)};
    Projekt(p);
    gen->Einlesen();
    EXPECT_EQ(gen->wAlarmGrpAdr, 0x0A03);
    gen->Erstellen();
    EXPECT_EQ(Alarm(), (TBytes{0x0A, 0x03, 0x01, 0x02, 0x27, 0x01}));
    EXPECT_EQ(Bytes(compiler->BcuObjectTabelle), (TBytes{0x01, 0xD9, 0xCE, 0xDD, 0x00}));
    EXPECT_EQ(Block()[7], 0x00);
  }
  {
    SCOPED_TRACE("1 byte, value 200, no group address");
    TProjekt p;
    p.system.Bool5 = true;
    p.system.Bool6 = true;
    p.system.Param7 = 200;
    p.weitere = {EtsObjekt(21, 6, 0)};
    Projekt(p);
    gen->Einlesen();
    gen->Erstellen();
    EXPECT_EQ(Alarm(), (TBytes{0xFF, 0xFF, 0xFE, 0x01, 0x27, 0xC8}));
    // Of the object table bytes, only the last one changes for the 1-byte format, from 0x00 to
    // 0x07.
    EXPECT_EQ(Bytes(compiler->BcuObjectTabelle), (TBytes{0x01, 0xD9, 0xCE, 0xDD, 0x07}));
    EXPECT_EQ(Block()[7], 0x00);
  }
  {
    SCOPED_TRACE("the linked address, not the link's sub-group id; an ETS state of 6 marks nothing");
    TProjekt p;
    p.system.Bool5 = true;
    p.system.Bool7 = true;
    TDatenStruktur zustand = EtsObjekt(20, 0, 0x0901, 0x17);
    // This record has value 0 and ETS state 6 and has no effect. The alarm bytes come from the
    // linked address 0x0A03 of the other record, not from its sub-group id 0x19.
    zustand.*K472Felder::ObjektEts::EtsStatus = 6;
    p.weitere = {zustand, EtsObjekt(21, 6, 0x0A03, 0x0019)};
    Projekt(p);
    gen->Einlesen();
    gen->Erstellen();
    EXPECT_EQ(Alarm(), (TBytes{0x0A, 0x03, 0x01, 0x02, 0x27, 0x01}));
  }
  {
    SCOPED_TRACE("disabled: no alarm object needed, its address unused");
    TProjekt p;
    p.weitere = {EtsObjekt(21, 6, 0x0A03)};
    Projekt(p);
    gen->Einlesen();
    gen->Erstellen();
    // When the alarm is disabled, the bytes are the same as the defaults even though an alarm
    // object with an address exists.
    EXPECT_EQ(Alarm(), (TBytes{0xFF, 0xFF, 0xFE, 0x01, 0x20, 0x00}));
  }
}

// The configuration byte of the alarm object follows its descriptor.
TEST_F(Allgemein, AlarmObjectFlagsFromTheDescriptor) {
  struct Fall {
    bool kommunikation, lesen, schreiben, uebertragen;
    std::int32_t grpAdr;
    std::uint8_t erwartet;
  };
  // The cases with and without a group address differ only in the 0x04 bit: 0xDB becomes 0xDF.
  for (const Fall& f : {Fall{true, true, true, true, 0, 0xDB}, Fall{true, true, true, true, 0x0A03, 0xDF},
                        Fall{false, false, false, false, 0x0A03, 0x83}, Fall{false, true, false, true, 0, 0xCB},
                        Fall{true, false, true, false, 0x0A03, 0x97}}) {
    SCOPED_TRACE(static_cast<int>(f.erwartet));
    Projekt({});
    TObjektTabelle tabelle(compiler.get(), compiler->UserObjektTabelle);
    TDatenStruktur ds = Satz(30, 806);
    ds.Param4 = 24;
    ds.Param15 = f.grpAdr;
    ds.Bool4 = f.kommunikation;
    ds.Bool5 = f.lesen;
    ds.Bool7 = f.schreiben;
    ds.Bool6 = f.uebertragen;
    auto* d = new TObjektDescriptor(compiler.get(), compiler->UserObjektTabelle, ds);
    // The descriptor is evaluated before it is added to the table the generator reads.
    d->Auswerten();
    tabelle.vDescriptoren.push_back(d);
    TCompiler& c = *compiler;
    TAllgemeineParameter g(&c, c.UserParameterAllgemein, c.BcuObjectTabelle, c.BcuAlarmGrpAdrHB,
                           c.BcuAlarmGrpAdrLB, c.BcuAlarmJump, c.BcuAlarmWert, c.BcuAlarmAssociationTableItem,
                           c.BcuAlarmAddressTableLength, &tabelle);
    g.Einlesen();
    g.Erstellen();
    EXPECT_EQ(Bytes(compiler->BcuObjectTabelle), (TBytes{0x01, 0xD9, 0xCE, f.erwartet, 0x00}));
  }
}

TEST_F(Allgemein, ReadingFailures) {
  const std::string caption = "TAllgemeineParameter::Einlesen()-Error";
  struct Fall {
    const char* name;
    std::function<void(TProjekt&)> setzen;
    std::uint16_t typ;
    std::vector<std::pair<std::string, std::string>> boxen;
  };
  // The type 20 case fails on the type number even though the system record is missing, so the
  // type check happens before the record search.
  const std::vector<Fall> faelle = {
      {"type 20, even without a system record", [](TProjekt& p) { p.mitSystem = false; }, 20,
       {{caption, "unbekannte 'Compiler->wTypenNummer'"}}},
      {"no system record", [](TProjekt& p) { p.mitSystem = false; }, 19,
       {{caption, "Suchfehler: Compiler->Src->Find<int>('Typ', ncK472Sytem)"}}},
      {"no second record", [](TProjekt& p) { p.system.Next = 0; }, 19,
       {{caption, "Anzahl der Datensaetze ist nicht korrekt!"}}},
      {"second record missing", [](TProjekt& p) { p.mitZweitem = false; }, 19,
       {{caption, "Suchfehler: Compiler->Src->Find<int>('Handle', Ds.Next, Ds)"}}},
      {"alarm without its object",
       [](TProjekt& p) {
         p.system.Bool5 = true;
         p.weitere = {EtsObjekt(20, 5, 0x0901)};
       },
       19,
       {{caption, "dmEtsObjekte->Find<int>(oiAlarmAbzug)"}, {caption, "Filter(dmEtsObjekte)"}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TProjekt p;
    f.setzen(p);
    Projekt(p, f.typ);
    Fehler([&] { gen->Einlesen(); }, f.boxen);
  }
}

// Cases that Einlesen cannot produce set the member in nachLesen, between reading and building, so
// that Erstellen reports its own enum check.
TEST_F(Allgemein, ValuesOutsideTheirSets) {
  const std::string caption = "TAllgemeineParameter::Erstellen()-Error";
  auto fest = [](const std::string& typ) { return "Dieses enum '" + typ + "' wird nicht unterstuetzt!"; };
  struct Fall {
    const char* name;
    std::function<void(TProjekt&)> setzen;
    std::function<void(TAllgemeineParameter&)> nachLesen;
    std::string text;
  };
  auto sperr = [](std::int32_t verhalten, std::int32_t wieWippe) {
    TDatenStruktur ds = Satz(11, 6903);
    ds.Param3 = verhalten;
    ds.Param4 = wieWippe;
    return ds;
  };
  auto keins = [](TAllgemeineParameter&) {};
  const std::vector<Fall> faelle = {
      {"access -1", [](TProjekt& p) { p.system.Param13 = 255; }, keins,
       "Dieses enum 'TEnumZugriffBedienebenen = -1 wird nicht unterstützt!"},
      {"access 3", [](TProjekt& p) { p.system.Param13 = 3; }, keins,
       "Dieses enum 'TEnumZugriffBedienebenen = 3 wird nicht unterstützt!"},
      {"lighting time 3", [](TProjekt& p) { p.system.Param8 = 3; }, keins,
       fest("TEnumBetaetigungsanzeigeLeuchtdauer")},
      {"display lighting 5", [](TProjekt& p) { p.system.Param9 = 5; }, keins, fest("TEnumBeleuchtung")},
      {"display base 4", [](TProjekt& p) { p.system.Param10 = 4; }, keins,
       fest("TEnumBeleuchtungAutoAbschaltungBasis")},
      {"operation LED -1", [](TProjekt& p) { p.system.Param14 = -1; }, keins, fest("TEnumBeleuchtung")},
      {"operation LED base 4", [](TProjekt& p) { p.system.Param15 = 4; }, keins,
       fest("TEnumBeleuchtungAutoAbschaltungBasis")},
      {"display on 2", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.eDisplay = 2; },
       "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"},
      {"scene function -1", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.eSzenenFunktion = -1; },
       "Dieses enum 'TEnumActivated = -1 wird nicht unterstützt!"},
      {"controller function 2", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.eReglerFunktion = 2; },
       "Dieses enum 'TEnumActivated = 2 wird nicht unterstützt!"},
      {"sensor function 3", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.eTastsensorFunktion = 3; },
       "Dieses enum 'TEnumActivated = 3 wird nicht unterstützt!"},
      {"polarity 2", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.ePolaritaetSperrobjekt = 2; },
       fest("TEnumTs7PolaritaetSperrobjekt")},
      {"disable behaviour 4", [&](TProjekt& p) { p.weitere.push_back(sperr(4, 0)); }, keins,
       fest("TEnumTs7Sperrverhalten")},
      {"like rocker 8", [&](TProjekt& p) { p.weitere.push_back(sperr(3, 6)); }, keins,
       fest("TEnumTs7VerhaltenWieWippe")},
      {"display content 12",
       [](TProjekt& p) {
         TDatenStruktur ds = Satz(10, 6901);
         ds.Param3 = 12;
         p.weitere.push_back(ds);
       },
       keins, fest("TEnumTs7DisplayAnzeige")},
      {"alarm format 2", [](TProjekt&) {}, [](TAllgemeineParameter& g) { g.eAlarmDatenformat = 2; },
       fest("TEnumAlarmDatenformat")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TProjekt p;
    f.setzen(p);
    Projekt(p);
    gen->Einlesen();
    f.nachLesen(*gen);
    Fehler([&] { gen->Erstellen(); }, {{caption, f.text}});
  }
}

// The five alarm bytes exist before the format check fails, but the alarm value byte, the object
// table and the parameter block are still empty at that point.
TEST_F(Allgemein, FailedAlarmFormatLeavesTheFivePatchBytes) {
  Projekt({});
  gen->Einlesen();
  gen->eAlarmDatenformat = 2;
  EXPECT_THROW(gen->Erstellen(), E_ErrorStr);
  EXPECT_EQ(Alarm(), (TBytes{0xFF, 0xFF, 0xFE, 0x01, 0x20}));
  EXPECT_TRUE(Bytes(compiler->BcuObjectTabelle).empty());
  EXPECT_TRUE(Block().empty());
}
