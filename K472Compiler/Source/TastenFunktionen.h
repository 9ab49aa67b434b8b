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

// Record types of the buttons, the rockers and their functions.
enum : std::int32_t {
  ncK472TsTaste = 6905,
  ncK472TsTasteKeine = 6907,
  ncK472TsTasteSchalten = 6908,
  ncK472TsTasteDimmen = 6909,
  ncK472TsTasteJalousie = 6910,
  ncK472TsTasteSzenennebenstelle = 6911,
  ncK472TsTasteWertgeber = 6912,
  ncK472TsTasteAnalogwertgeber = 6913,
  ncK472TsTasteReglerBedienung = 6914,
  ncK472TsWippe = 6915,
  ncK472TsWippeKeine = 6916,
  ncK472TsWippeSchalten = 6917,
  ncK472TsWippeDimmen = 6918,
  ncK472TsWippeJalousie = 6919,
  ncK472TsWippeReglerBedienung = 6920,
  ncK472TsTasteHeizungsuhr = 6929,
  ncK472TsTasteSteuerfkt = 6930,
  ncK472TsWippeUniversalwertgeber = 6931,
};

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
