/*
 * Walks the button slots from button 3 up to the capped count. For each slot it uses absolute
 * reads through FUserSoftware to classify the slot as empty, button or rocker and records that
 * mode. It then copies the slot's 6 bytes (12 for a rocker) into a memory stream and wraps them in
 * a local TRecoDataManagament, so the button or rocker rebuilder reads offsets relative to the
 * slot. Children are created and deleted per slot, and any failure ends the walk with false.
 */
#include "RecoTsBetaetigung.h"

#include "RecoTsTasten.h"
#include "RecoTsWippe.h"

#include <DatenStruktur.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <RecoDataManagament.h>

#include <Classes.h>
#include <LogFkt.h>

#include <memory>

namespace MavuRecoK472 {

using namespace K472Felder;

namespace {
constexpr std::uint32_t kSlots = 0x33C;
constexpr std::uint32_t kSlotLaenge = 6;
// Button k's slot starts 6(k-1) bytes past 0x33C, so button 3 is at 0x348 and button 14 at 0x38A.
std::uint32_t SlotAdresse(int k) { return kSlots + kSlotLaenge * static_cast<std::uint32_t>(k - 1); }
}  // namespace

TRecoTsBetaetigung::TRecoTsBetaetigung(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein,
                                       TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                       TRecoObjectManagement* objektManagement, int position, int parent, int tasten,
                                       bool flag)
    : TRecoRahmen(userSoftware, allgemein, datenbank, name, fehler, objektManagement),
      FPosition(position),
      FParent(parent),
      FTasten(tasten),
      FFlag(flag) {
  LOG_FKT("TRecoTsBetaetigung::TRecoTsBetaetigung");
}

TRecoTsBetaetigung::~TRecoTsBetaetigung() { LOG_FKT("TRecoTsBetaetigung::~TRecoTsBetaetigung"); }

int TRecoTsBetaetigung::Anzahl() const { return FTasten > kMaxTasten ? kMaxTasten : FTasten; }

// k < Anzahl() keeps the partner slot k + 1 inside the count: with 14 buttons, button 13 can open
// a rocker, but with 13 buttons it cannot.
bool TRecoTsBetaetigung::IstWippe(int k, int marke) const { return marke == 1 && k % 2 == 1 && k < Anzahl(); }

bool TRecoTsBetaetigung::RecoParameter() {
  LOG_FKT("TRecoTsBetaetigung::RecoParameter");
  TDatenStruktur* ds = Datensatz(ncK472TsBetaetigung, FName, FParent);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = FPosition;

  const int anzahl = Anzahl();
  for (int k = 3; k <= anzahl;) {
    if (FUserSoftware == nullptr) return false;
    bool leer = false;
    if (!GetWippenTastenFunktion(ds, k, leer)) return false;
    if (leer) {
      // An empty first slot leaves the whole pair out.
      k += k % 2 == 1 ? 2 : 1;
      continue;
    }
    // strom is declared before slot, so the reader that points into the stream is destroyed first.
    auto strom = std::make_unique<TMemoryStream>();
    const std::uint32_t adresse = SlotAdresse(k);
    if (!FUserSoftware->GetMemoryBlock(adresse, kSlotLaenge, strom.get())) return false;
    auto slot = std::make_unique<TRecoDataManagament>(strom.get(), adresse, adresse + kSlotLaenge,
                                                      static_cast<int>(kSlotLaenge), FFlag);
    std::uint8_t marke = 0;
    if (!slot->GetBits(1, 3, 1, marke)) return false;
    bool ok = false;
    if (IstWippe(k, marke)) {
      // A rocker consumes both slots. k moves to the second button, the 12 bytes are read again
      // from the first slot's address, and k / 2 gives the rocker number, so buttons 3 and 4
      // become rocker 2; the ++k at the end of the loop then moves on to button 5.
      ++k;
      // The 6-byte reader is dropped and the stream emptied before the 12-byte read refills it.
      strom->Clear();
      slot.reset();
      if (!FUserSoftware->GetMemoryBlock(adresse, 2 * kSlotLaenge, strom.get())) return false;
      slot = std::make_unique<TRecoDataManagament>(strom.get(), adresse, adresse + 2 * kSlotLaenge,
                                                   static_cast<int>(2 * kSlotLaenge), FFlag);
      ok = RecoParameterWippenFunktion(slot.get(), ds->Handle, k / 2);
    } else {
      ok = RecoParameterTastenFunktion(slot.get(), ds->Handle, k);
    }
    if (!ok) return false;
    ++k;
  }
  return true;
}

bool TRecoTsBetaetigung::GetWippenTastenFunktion(TDatenStruktur* ds, int k, bool& leer) {
  LOG_FKT("TRecoTsBetaetigung::GetWippenTastenFunktion");
  if (FUserSoftware == nullptr || ds == nullptr) return false;
  const std::uint32_t adresse = SlotAdresse(k);
  std::uint8_t b0 = 0, led = 0;
  std::uint16_t w = 0;
  // The word is read at address 4k - 3, outside the slot; for button 3 that is address 9.
  if (!FUserSoftware->GetByteFromAddr(adresse, b0) || !FUserSoftware->GetBitsFromAddr(adresse + 1, 0, 3, led) ||
      !FUserSoftware->GetWordFromAddr(4u * static_cast<std::uint32_t>(k) - 3u, w)) {
    return false;
  }
  int modus = 1;
  if (b0 == 0 && led == 0 && w == 0) {
    modus = 0;
    leer = true;
  } else {
    std::uint8_t marke = 0;
    // A failed read of the mark is not an error here, and the mode simply stays 1.
    if (FUserSoftware->GetBitsFromAddr(adresse + 1, 3, 1, marke) && IstWippe(k, marke)) modus = 2;
  }
  // Button k = 2p - 1 opens rocker position p.
  if (k % 2 == 1 && k >= 3 && k <= 13) ds->*Betaetigung::Position[(k + 1) / 2 - Betaetigung::ErstePosition] = modus;
  return true;
}

bool TRecoTsBetaetigung::RecoParameterTastenFunktion(TRecoDataManagament* slot, int parent, int k) {
  LOG_FKT("TRecoTsBetaetigung::RecoParameterTastenFunktion");
  TRecoTsTasten* taste = new TRecoTsTasten(FUserSoftware, slot, FDatenbank, "Taste " + std::to_string(k), FFehler,
                                           FObjektManagement, k, parent);
  const bool ok = taste->RecoParameter();
  delete taste;
  return ok;
}

bool TRecoTsBetaetigung::RecoParameterWippenFunktion(TRecoDataManagament* slot, int parent, int n) {
  LOG_FKT("TRecoTsBetaetigung::RecoParameterWippenFunktion");
  TRecoTsWippe* wippe = new TRecoTsWippe(FUserSoftware, slot, FDatenbank, "Wippe " + std::to_string(n), FFehler,
                                         FObjektManagement, n, parent);
  const bool ok = wippe->RecoParameter();
  delete wippe;
  return ok;
}

}  // namespace MavuRecoK472
