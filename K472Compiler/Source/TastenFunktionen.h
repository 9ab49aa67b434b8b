#pragma once
// The fourteen function slots of the block UserParameterFunktionen: one
// encoder per slot, chosen by the function record under each button or
// rocker record; slot s is button s + 1, rocker n takes slots 2n-2 and 2n-1.
#include <array>
#include <memory>
#include <vector>

#include "DbBetaetigung.h"
#include "TastenFunktionBasis.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

constexpr int MAX_ANZAHL_TASTEN_FUNKTIONEN = 14;
constexpr int MAX_TASTEN_FUNKTIONEN = 14;

class TTastenFunktionen : public TDbBetaetigung, public T_DB_EnumTsTaste, public T_DB_EnumTsWippe {
 public:
  TTastenFunktionen(TCompiler* compiler, TAsmBlock* block);
  TTastenFunktionen(const TTastenFunktionen&) = delete;
  TTastenFunktionen& operator=(const TTastenFunktionen&) = delete;
  ~TTastenFunktionen();

  // Reads the button and rocker records and fills every slot; a slot without
  // a function gets an unread TTastenFunktionKeine.
  void Einlesen();
  // Appends the slots' bytes, slot 0 first: 84 bytes.
  void Erstellen();

  void TastenFunktionEinlesen(TDatenStruktur* dsTaste);
  void WippenFunktionEinlesen(TDatenStruktur* dsWippe);

  TCompiler* Compiler;
  TAsmBlock* Block;
  std::vector<TDatenStruktur> vTasten;
  std::vector<TDatenStruktur> vWippen;
  std::array<std::unique_ptr<TTastenFunktionBasis>, MAX_TASTEN_FUNKTIONEN> Slots;
};

}  // namespace K472Compiler
