#pragma once
// Base of the button and rocker function encoders. One encoder fills one of
// the fourteen six-byte slots of the block UserParameterFunktionen: byte 0 is
// the function code, bits 0-2 of byte 1 the status LED code, bit 3 of byte 1
// is set in rocker slots; the rest belongs to the encoder.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "DbBasis.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

// Value-set scopes of the button and rocker records; they declare
// enumeration types only and hold no data.
struct T_DB_EnumTsTaste {};
struct T_DB_EnumTsWippe {};
struct T_DB_EnumTastenFunktionSchalten {};
struct T_DB_EnumTastenFunktionDimmen {};
struct T_DB_EnumTastenFunktionJalousie {};
struct T_DB_EnumTastenFunktionSzenennebenstelle {};
struct T_DB_EnumTastenFunktionWertgeber {};
struct T_DB_EnumTastenFunktionAnalogWertgeber {};
struct T_DB_EnumTastenFunktionReglerBedienung {};
struct T_DB_EnumTastenFunktionHeizungsuhr {};
struct T_DB_EnumTastenFunktionSteuerfkt {};
struct T_DB_EnumWippenFunktionSchalten {};
struct T_DB_EnumWippenFunktionDimmen {};
struct T_DB_EnumWippenFunktionJalousie {};
struct T_DB_EnumWippenFunktionReglerBedienung {};
struct T_DB_EnumWippenFunktionUniversalwertgeber {};

// An enumeration member of an encoder: the low byte of its record field,
// read as a signed value (a stored 255 is -1).
inline std::int8_t DbEnum(std::int32_t wert) { return static_cast<std::int8_t>(DbByte(wert)); }
inline std::int8_t DbEnum(bool wert) { return wert ? 1 : 0; }

class TTastenFunktionBasis : public T_DB_EnumFunktionBasis {
 public:
  TTastenFunktionBasis(TCompiler* compiler, TAsmBlock* block);
  TTastenFunktionBasis(const TTastenFunktionBasis&) = delete;
  TTastenFunktionBasis& operator=(const TTastenFunktionBasis&) = delete;
  virtual ~TTastenFunktionBasis();

  // Takes the fields of the function record; the base takes none.
  virtual void Einlesen(TDatenStruktur* ds);
  // Appends the slot's six bytes; the base starts the slot and appends the
  // function code.
  virtual void Erstellen();
  // Appends 0x00 until the slot has its six bytes.
  virtual void Auffuellen();

  // The status LED code of a button slot: the member itself, 0..6.
  std::uint8_t GetStatusLedByte();

  std::uint32_t dwSlotStart = 0;
  std::uint32_t dwSlotEnde = 0;
  TCompiler* Compiler;
  TAsmBlock* Block;
  std::uint8_t bFunktionsCode = 0xFF;
  std::int8_t eFktStatusLed = 0;

 protected:
  void Anhaengen(std::uint8_t byte);
  // Puts `code` into `byte`: its low `width` bits at bit `shift`.
  void Bits(std::uint8_t& byte, int width, int shift, std::uint8_t code);
  // The device code of an enumeration value: codes[wert]. Any value outside
  // the table is the failed check of the type, raised at `ort`, line `zeile`.
  static std::uint8_t Kode(std::int8_t wert, std::initializer_list<std::uint8_t> codes, const char* typ,
                           const TDbOrt& ort, int zeile);
  [[noreturn]] static void EnumFehler(const char* typ, const TDbOrt& ort, int zeile);
};

}  // namespace K472Compiler
