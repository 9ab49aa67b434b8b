/*
 * Builds the communication object table. Einlesen takes the object count from ETS, reads two
 * default bytes per object from the device type's profile section, and makes one descriptor per
 * ETS object record. Erstellen then writes the count and, for each object number, either the
 * matching descriptor's four bytes or the default bytes followed by two zeros. Both vectors own
 * their heap objects, which are freed on re-reading and in the destructor. Erstellen needs a prior
 * Einlesen, because it indexes the default bytes by object number.
 */
#include "ObjektTabelle.h"

#include <cstdio>
#include <memory>
#include <string>

#include <Assembler.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"
#include "CompilerFehler.h"
#include "DbBasis.h"
#include "Objektdescriptor.h"

namespace K472Compiler {

namespace {
constexpr const char* kDatei = "K472Compiler/Source/ObjektTabelle";
constexpr const char* kSubjekt = "TObjektTabelle::Einlesen()";
constexpr const char* kKeineDaten = "keine Daten";
}  // namespace

TObjektTabelle::TObjektTabelle(TCompiler* compiler, TAsmBlock* block) : Compiler(compiler), UserObjektTabelle(block) {
  LOG_FKT("TObjektTabelle::TObjektTabelle");
}

TObjektTabelle::~TObjektTabelle() {
  LOG_FKT("TObjektTabelle::~TObjektTabelle");
  // Frees the descriptors first, then the default byte arrays.
  Leeren();
  for (auto* d : vDefaultDaten) delete d;
}

void TObjektTabelle::Leeren() {
  for (TObjektDescriptor* d : vDescriptoren) delete d;
  vDescriptoren.clear();
}

void TObjektTabelle::Einlesen() {
  LOG_FKT("TObjektTabelle::Einlesen");
  // Without ETS parameters the table has no objects, and the profile is not read at all.
  nObjektAnzahl = Compiler->EtsDeviceParam != nullptr ? Compiler->EtsDeviceParam->GetMaxObjectNumber() : 0;
  // The default bytes of an earlier call are freed before the new ones are read.
  for (auto* d : vDefaultDaten) delete d;
  vDefaultDaten.clear();

  const std::string sektion = "Compiler: Objekttabelle K472 (Typ-" + std::to_string(Compiler->wTypenNummer) + ")";
  for (int i = 0; i < nObjektAnzahl; ++i) {
    std::string wert = kKeineDaten;
    if (Compiler->Ets2Cdi == nullptr ||
        Compiler->Ets2Cdi->ProfileRead(sektion, "Objekt" + std::to_string(i), kKeineDaten, wert) != 1) {
      wert = kKeineDaten;
    }
    if (wert == kKeineDaten) {
      CompilerFehler(kSubjekt, "keine Daten für Objekt-" + std::to_string(i), kDatei, __LINE__);
    }
    unsigned int d0 = 0;
    unsigned int d1 = 0;
    // Reads two hex fields of up to two digits each: "1F 03" gives 0x1F and 0x03. Anything that
    // yields fewer fields is a failed check.
    const int gelesen = std::sscanf(wert.c_str(), "%2X %2X", &d0, &d1);
    if (gelesen != 2) {
      CompilerFehler(kSubjekt, std::to_string(gelesen) + " von 2 Daten für Objekt-" + std::to_string(i), kDatei,
                     __LINE__);
    }
    // The last two bytes stay 0 and are written only for an object that has no descriptor.
    vDefaultDaten.push_back(new std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(d0),
                                                            static_cast<std::uint8_t>(d1), 0, 0});
  }

  std::unique_ptr<TDatenManager<TDatenStruktur>> objekte;
  try {
    if (Compiler->Src != nullptr) objekte.reset(Compiler->Src->Filter<int>("Typ", ncK472ObjektEts));
  } catch (...) {
    CompilerFehler(kSubjekt, "Suchfehler: alle Sperren", kDatei, __LINE__);
  }
  // Without a source, or with no filter result, the descriptors of an earlier call stay in place.
  if (!objekte) return;
  Leeren();
  for (TDatenStruktur* ds = objekte->GetFirst(); ds != nullptr; ds = objekte->GetNext()) {
    auto* descriptor = new TObjektDescriptor(Compiler, UserObjektTabelle, *ds);
    // Each descriptor evaluates its own copy of the record as soon as it is built.
    descriptor->Auswerten();
    vDescriptoren.push_back(descriptor);
  }
}

TObjektDescriptor* TObjektTabelle::FindObjektDescriptor(std::uint16_t objektNummer) const {
  LOG_FKT("TObjektTabelle::FindObjektDescriptor");
  // The number goes through int16, so 0xFFFF matches a record number of -1. With duplicate
  // numbers, the first record in list order wins.
  const auto nummer = static_cast<std::int32_t>(static_cast<std::int16_t>(objektNummer));
  for (TObjektDescriptor* d : vDescriptoren) {
    if (d->Ds.*K472Felder::ObjektEts::ObjektNummer == nummer) return d;
  }
  return nullptr;
}

void TObjektTabelle::Erstellen() {
  LOG_FKT("TObjektTabelle::Erstellen");
  // The count byte and four bytes per object must fit the table's window.
  const std::uint32_t hoechstens = (UserObjektTabelle->GetKlasse()->GetSize() - 1) / 4;
  // A count of zero or below skips the limit check. For example, a 401-byte block holds (401 - 1)
  // / 4 = 100 objects.
  if (nObjektAnzahl > 0 && static_cast<std::uint32_t>(nObjektAnzahl) > hoechstens) {
    CompilerFehler("TObjektTabelle::Erstellen()",
                   "Zu viele Kommunikationsobjekte: " + std::to_string(nObjektAnzahl) + " (hoechstens " +
                       std::to_string(hoechstens) + ")",
                   kDatei, __LINE__);
  }
  UserObjektTabelle->AddData(static_cast<std::uint8_t>(nObjektAnzahl));
  for (int i = 0; i < nObjektAnzahl; ++i) {
    const std::array<std::uint8_t, 4>& d = *vDefaultDaten[static_cast<std::size_t>(i)];
    // An object without an ETS record keeps its profile bytes and the two zero bytes.
    if (TObjektDescriptor* descriptor = FindObjektDescriptor(static_cast<std::uint16_t>(i))) {
      descriptor->Erstellen(d[0], d[1]);
    } else {
      UserObjektTabelle->AddData(&d[0], 4);
    }
  }
}

}  // namespace K472Compiler
