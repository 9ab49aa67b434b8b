#pragma once
// The device-wide parameters (UserParameterAllgemein, 13 bytes) and the
// module-removal alarm in the bus coupler's EEPROM page.
#include <cstdint>

#include "DbBetaetigung.h"
#include "DbDisplay.h"
#include "DbSperrverhalten.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;
class TObjektTabelle;

// Value set of the system record (type 114); declares enumeration types only.
struct T_DB_EnumK472System {};

// Object id of the alarm object.
enum : std::int32_t { oiAlarmAbzug = 6 };

class TAllgemeineParameter : public T_DB_EnumK472System,
                             public TDbBetaetigung,
                             public TDbDisplay,
                             public TDbSperrverhalten {
 public:
  TAllgemeineParameter(TCompiler* compiler, TAsmBlock* block, TAsmBlock* bcuObjectTabelle,
                       TAsmBlock* bcuAlarmGrpAdrHB, TAsmBlock* bcuAlarmGrpAdrLB, TAsmBlock* bcuAlarmJump,
                       TAsmBlock* bcuAlarmWert, TAsmBlock* bcuAlarmAssociationTableItem,
                       TAsmBlock* bcuAlarmAddressTableLength, TObjektTabelle* objektTabelle);

  // Device type, system record chain, display and disable behaviour, and the
  // group address of the alarm object. A failure raises E_ErrorStr.
  void Einlesen();
  // The alarm bytes of the bus coupler page, then the 13 device-wide bytes.
  // A value outside its set raises E_ErrorStr.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* Block;
  TAsmBlock* BcuObjectTabelle;
  TAsmBlock* BcuAlarmGrpAdrHB;
  TAsmBlock* BcuAlarmGrpAdrLB;
  TAsmBlock* BcuAlarmJump;
  TAsmBlock* BcuAlarmWert;
  TAsmBlock* BcuAlarmAssociationTableItem;
  TAsmBlock* BcuAlarmAddressTableLength;
  TObjektTabelle* ObjektTabelle;

  std::uint8_t nTypCode = 0;
  bool fTypGueltig = false;
  std::uint8_t nAlarmWert = 0;
  std::uint8_t nDisplayBeleuchtungFaktor = 0;
  std::uint8_t nBetriebsLedFaktor = 0;
  std::int8_t eLeuchtdauer = 0;
  std::int8_t eDisplayBeleuchtung = 0;
  std::int8_t eDisplayBeleuchtungBasis = 0;
  std::int8_t eBetriebsLed = 0;
  std::int8_t eBetriebsLedBasis = 0;
  std::int8_t eTastsensorFunktion = 0;
  std::int8_t eReglerFunktion = 0;
  std::int8_t eAlarmDatenformat = 0;
  std::int8_t eAlarmfunktion = 0;
  std::int8_t eAlarmSchaltwert = 0;
  std::int8_t eAlarmWertZuruecksetzen = 0;
  std::int8_t eZugriffBedienebenen = 0;
  std::int8_t eSzenenFunktion = 0;
  std::int8_t eSteuerFunktion1 = 0;
  std::int8_t eSteuerFunktion2 = 0;
  std::uint16_t wAlarmGrpAdr = 0xFFFF;
  std::uint8_t nAlarmVerbindung = 0xFE;
  std::uint8_t nAlarmAdressTabLaenge = 1;
  std::uint8_t nAlarmObjektFlags = 0xDD;

 private:
  // Alarm value, reset value and alarm type code by the alarm format.
  void AlarmWerte(std::uint8_t& alarmWert, std::uint8_t& resetWert, std::uint8_t& typCode);
  void AlarmErstellen(std::uint8_t& resetWert);
};

}  // namespace K472Compiler
