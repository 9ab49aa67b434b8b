/*
 * Fills and emits the fourteen function slots. Einlesen collects the button and rocker records
 * from Compiler->Src. For each record it looks up the child records, and the first child whose
 * type has an encoder supplies a new encoder for the slot. A rocker fills two adjacent slots, one
 * per side. Every slot still empty afterwards gets a TTastenFunktionKeine. Erstellen then lets
 * each slot append its bytes in slot order, so Einlesen must run first.
 */
#include "TastenFunktionen.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"
#include "TastenFunktionAnalogwertgeber.h"
#include "TastenFunktionDimmen.h"
#include "TastenFunktionHeizungsuhr.h"
#include "TastenFunktionJalousie.h"
#include "TastenFunktionKeine.h"
#include "TastenFunktionReglerBedienung.h"
#include "TastenFunktionSchalten.h"
#include "TastenFunktionSteuerfkt.h"
#include "TastenFunktionSzenennebenstelle.h"
#include "TastenFunktionWertgeber.h"
#include "WippenFunktionDimmen.h"
#include "WippenFunktionJalousie.h"
#include "WippenFunktionKeine.h"
#include "WippenFunktionReglerBedienung.h"
#include "WippenFunktionSchalten.h"
#include "WippenFunktionUniversalwertgeber.h"

namespace K472Compiler {

namespace {

constexpr const char* kDatei = "K472Compiler/Source/TastenFunktionen";
constexpr TDbOrt kEinlesen{"TTastenFunktionen::Einlesen()", kDatei};
constexpr TDbOrt kTaste{"TTastenFunktionen::TastenFunktionEinlesen()", kDatei};
constexpr TDbOrt kWippe{"TTastenFunktionen::WippenFunktionEinlesen()", kDatei};

using TTasteNeu = std::unique_ptr<TTastenFunktionBasis> (*)(TCompiler*, TAsmBlock*);
using TWippeNeu = std::unique_ptr<TTastenFunktionBasis> (*)(std::uint8_t, TCompiler*, TAsmBlock*);

// Gives every button encoder class one function-pointer signature, so TastenEncoder can return a
// plain pointer from its switch.
template <class T>
std::unique_ptr<TTastenFunktionBasis> Taste(TCompiler* c, TAsmBlock* b) {
  return std::make_unique<T>(c, b);
}

// The encoder of a button function record's type; null for any other type.
TTasteNeu TastenEncoder(std::int32_t typ) {
  switch (typ) {
    case ncK472TsTasteKeine: return &Taste<TTastenFunktionKeine>;
    case ncK472TsTasteSchalten: return &Taste<TTastenFunktionSchalten>;
    case ncK472TsTasteDimmen: return &Taste<TTastenFunktionDimmen>;
    case ncK472TsTasteJalousie: return &Taste<TTastenFunktionJalousie>;
    case ncK472TsTasteSzenennebenstelle: return &Taste<TTastenFunktionSzenennebenstelle>;
    case ncK472TsTasteWertgeber: return &Taste<TTastenFunktionWertgeber>;
    case ncK472TsTasteAnalogwertgeber: return &Taste<TTastenFunktionAnalogwertgeber>;
    case ncK472TsTasteReglerBedienung: return &Taste<TTastenFunktionReglerBedienung>;
    case ncK472TsTasteHeizungsuhr: return &Taste<TTastenFunktionHeizungsuhr>;
    case ncK472TsTasteSteuerfkt: return &Taste<TTastenFunktionSteuerfkt>;
    default: return nullptr;
  }
}

// Same adapter for rocker halves. The side 0 or 1 is passed on to the constructor.
template <class T>
std::unique_ptr<TTastenFunktionBasis> Wippe(std::uint8_t seite, TCompiler* c, TAsmBlock* b) {
  return std::make_unique<T>(seite, c, b);
}

// The encoder of a rocker function record's type; null for any other type.
TWippeNeu WippenEncoder(std::int32_t typ) {
  switch (typ) {
    case ncK472TsWippeKeine: return &Wippe<TWippenFunktionKeine>;
    case ncK472TsWippeSchalten: return &Wippe<TWippenFunktionSchalten>;
    case ncK472TsWippeDimmen: return &Wippe<TWippenFunktionDimmen>;
    case ncK472TsWippeJalousie: return &Wippe<TWippenFunktionJalousie>;
    case ncK472TsWippeReglerBedienung: return &Wippe<TWippenFunktionReglerBedienung>;
    case ncK472TsWippeUniversalwertgeber: return &Wippe<TWippenFunktionUniversalwertgeber>;
    default: return nullptr;
  }
}

// The records of `src` whose `feld` is `wert`, as a list the caller owns;
// a filter that throws is the failed check `text`.
std::unique_ptr<TDbQuelle> Filtern(TDbQuelle* src, const char* feld, std::int32_t wert, const TDbOrt& ort,
                                   const char* text, int zeile) {
  LOG_FKT("Filtern");
  // A null source is reported as the caller's failed check, with the caller's location and line
  // rather than those of Filtern.
  if (src == nullptr) DbFehler(ort, text, zeile);
  std::unique_ptr<TDbQuelle> liste;
  try {
    // An E_ErrorStr passes through unchanged, so an error already raised inside the filter keeps
    // its own text. Any other exception is turned into the caller's check text.
    liste.reset(src->Filter<int>(feld, wert));
  } catch (const E_ErrorStr&) {
    throw;
  } catch (...) {
    DbFehler(ort, text, zeile);
  }
  return liste;
}

}  // namespace

TTastenFunktionen::TTastenFunktionen(TCompiler* compiler, TAsmBlock* block) : Compiler(compiler), Block(block) {
  LOG_FKT("TTastenFunktionen::TTastenFunktionen");
}

TTastenFunktionen::~TTastenFunktionen() { LOG_FKT("TTastenFunktionen::~TTastenFunktionen"); }

void TTastenFunktionen::Einlesen() {
  LOG_FKT("TTastenFunktionen::Einlesen");
  // The base part reads its data from the same source before the slots are built.
  TDbBetaetigung::Einlesen(Compiler->Src);

  // Clearing first keeps a second Einlesen from appending the records twice.
  vTasten.clear();
  std::unique_ptr<TDbQuelle> tasten = Filtern(Compiler->Src, "Typ", ncK472TsTaste, kEinlesen,
                                              "Compiler->Src->Filter<int>(\"Typ\", ncK472TsTaste)", __LINE__);
  // Copies each record into vTasten, so the later loops work on the vector and not on the filtered
  // list, which is freed when Einlesen returns.
  for (TDatenStruktur* ds = tasten->GetFirst(); ds != nullptr; ds = tasten->GetNext()) vTasten.push_back(*ds);

  vWippen.clear();
  std::unique_ptr<TDbQuelle> wippen = Filtern(Compiler->Src, "Typ", ncK472TsWippe, kEinlesen,
                                              "Compiler->Src->Filter<int>(\"Typ\", ncK472TsWippe)", __LINE__);
  for (TDatenStruktur* ds = wippen->GetFirst(); ds != nullptr; ds = wippen->GetNext()) vWippen.push_back(*ds);

  // Buttons are read before rockers, so a rocker overwrites button slots it shares. For example,
  // button 3 fills slot 2, then rocker 2 replaces slots 2 and 3.
  for (TDatenStruktur& ds : vTasten) TastenFunktionEinlesen(&ds);
  for (TDatenStruktur& ds : vWippen) WippenFunktionEinlesen(&ds);

  // Fills any slot that no record claimed, so Erstellen emits all fourteen slots. These fillers
  // never get Einlesen.
  for (auto& slot : Slots) {
    if (!slot) slot = std::make_unique<TTastenFunktionKeine>(Compiler, Block);
  }
}

void TTastenFunktionen::TastenFunktionEinlesen(TDatenStruktur* dsTaste) {
  LOG_FKT("TTastenFunktionen::TastenFunktionEinlesen");
  // Casting to unsigned turns a negative number into a huge one, so it fails the upper check. Zero
  // fails the lower one.
  const auto nummer = static_cast<std::uint32_t>(dsTaste->*K472Felder::TastenContainer::TastenNummer);
  if (nummer < 1) DbFehler(kTaste, "DsTaste->TTSTASTE_DS0_TastenNummer < 1", __LINE__);
  if (nummer > MAX_ANZAHL_TASTEN_FUNKTIONEN) {
    DbFehler(kTaste, "DsTaste->TTSTASTE_DS0_TastenNummer > MAX_ANZAHL_TASTEN_FUNKTIONEN", __LINE__);
  }
  // Button 1 maps to slot 0 and button 14 to slot 13.
  const std::size_t s = nummer - 1;
  // The children are the records whose Parent equals this button record's Handle.
  std::unique_ptr<TDbQuelle> kinder = Filtern(Compiler->Src, "Parent", dsTaste->Handle, kTaste,
                                              "Compiler->Src->Filter<int>(\"Parent\", nParent)", __LINE__);
  if (!kinder) DbFehler(kTaste, "keine Daten", __LINE__);
  // Children of unknown types are skipped. The first known one wins and the loop stops. If no
  // child is known, the slot stays as it was.
  for (TDatenStruktur* ds = kinder->GetFirst(); ds != nullptr; ds = kinder->GetNext()) {
    const TTasteNeu neu = TastenEncoder(ds->Typ);
    if (neu == nullptr) continue;
    Slots[s].reset();
    Slots[s] = neu(Compiler, Block);
    Slots[s]->Einlesen(ds);
    break;
  }
}

void TTastenFunktionen::WippenFunktionEinlesen(TDatenStruktur* dsWippe) {
  LOG_FKT("TTastenFunktionen::WippenFunktionEinlesen");
  const auto nummer = static_cast<std::uint32_t>(dsWippe->*K472Felder::WippenContainer::WippenNummer);
  if (nummer < 1) DbFehler(kWippe, "DsTaste->TTSWIPPE_DS0_WippenNummer < 1", __LINE__);
  // At most 7 rockers, because each one takes two of the fourteen slots.
  if (nummer > MAX_TASTEN_FUNKTIONEN / 2) {
    DbFehler(kWippe, "DsTaste->TTSWIPPE_DS0_WippenNummer > (MAX_TASTEN_FUNKTIONEN/2)", __LINE__);
  }
  // Rocker 1 maps to slots 0 and 1, and rocker 7 to slots 12 and 13.
  const std::size_t s = 2 * (nummer - 1);
  std::unique_ptr<TDbQuelle> kinder = Filtern(Compiler->Src, "Parent", dsWippe->Handle, kWippe,
                                              "Compiler->Src->Filter<int>(\"Parent\", nParent)", __LINE__);
  if (!kinder) DbFehler(kWippe, "keine Daten", __LINE__);
  for (TDatenStruktur* ds = kinder->GetFirst(); ds != nullptr; ds = kinder->GetNext()) {
    const TWippeNeu neu = WippenEncoder(ds->Typ);
    if (neu == nullptr) continue;
    // Each side gets its own encoder, and both read the same child record. The side number decides
    // which direction or press code each one emits.
    for (std::uint8_t seite = 0; seite < 2; ++seite) {
      Slots[s + seite].reset();
      Slots[s + seite] = neu(seite, Compiler, Block);
      Slots[s + seite]->Einlesen(ds);
    }
    break;
  }
}

void TTastenFunktionen::Erstellen() {
  LOG_FKT("TTastenFunktionen::Erstellen");
  // Slot 0 is emitted first, so the position of a function in the block follows its slot index.
  for (auto& slot : Slots) {
    if (slot) slot->Erstellen();
  }
}

}  // namespace K472Compiler
