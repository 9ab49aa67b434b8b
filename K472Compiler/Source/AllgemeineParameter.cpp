/*
 * Turns the device's system records into the 13 device-wide parameter bytes and the alarm entries
 * of the bus coupler page. Einlesen must run first. It picks the type code from the compiler's
 * type number and copies the fields of the first two records of the system chain. When the alarm
 * is on, it also takes the alarm object's group address from the ETS object records. Erstellen
 * then appends one byte to each alarm block and five bytes to the object table through
 * AlarmErstellen, and only after that the 13 bytes to Block, because byte 7 needs the reset value
 * found on the way; an enumeration value outside its code table stops the compile through
 * CompilerFehler.
 */
#include "AllgemeineParameter.h"

#include <memory>
#include <string>

#include <Assembler.h>
#include <DatenManager.h>
#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"
#include "CompilerFehler.h"
#include "ObjektTabelle.h"
#include "Objektdescriptor.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {

constexpr const char* kDatei = "K472Compiler/Source/AllgemeineParameter";
constexpr const char* kEinlesen = "TAllgemeineParameter::Einlesen()";
constexpr const char* kErstellen = "TAllgemeineParameter::Erstellen()";
// Names the method and file for every database lookup failure raised while reading.
constexpr TDbOrt kOrt{kEinlesen, kDatei};
// Object number of the alarm object in the object table.
constexpr std::uint16_t kAlarmObjekt = 24;

// Shows the value as a signed byte, so a stored 0xFF appears in the message as -1. It never
// returns, because CompilerFehler raises the error.
[[noreturn]] void EnumMitWert(const char* typ, std::uint8_t wert, int zeile) {
  CompilerFehler(kErstellen,
                 std::string("Dieses enum '") + typ + " = " + std::to_string(static_cast<std::int8_t>(wert)) +
                     " wird nicht unterstützt!",
                 kDatei, zeile);
}

// Unlike EnumMitWert, the message names only the type, not the rejected value.
[[noreturn]] void EnumFest(const char* typ, int zeile) {
  CompilerFehler(kErstellen, std::string("Dieses enum '") + typ + "' wird nicht unterstuetzt!", kDatei, zeile);
}

// The value's code from `codes`, indexed by the value; -1 for none.
template <std::size_t N>
int Code(const int (&codes)[N], std::uint8_t wert) {
  // A value at or past the table's end has no code. Negative enumeration values arrive here as
  // bytes, so -1 becomes 255 and is rejected too. With kLeuchtdauer, 1 gives 7 and 3 gives -1.
  return wert < N ? codes[wert] : -1;
}

// Each table is indexed by the stored enumeration value and holds the number written into the
// byte. kBeleuchtung and kAbschaltungBasis serve both the display lighting and the operation LED.
constexpr int kZugriffBedienebenen[] = {0, 2, 3};
constexpr int kLeuchtdauer[] = {6, 7, 8};
constexpr int kBeleuchtung[] = {0, 1, 2, 4, 5};
constexpr int kAbschaltungBasis[] = {4, 6, 7, 9};
constexpr int kSperrverhalten[] = {2, 3, 0, 1};
// Twelve display contents, stored as 0 to 11; every code here fits the four bits it gets in byte
// 11.
constexpr int kDisplayAnzeige[] = {4, 0, 2, 1, 5, 6, 7, 3, 8, 12, 13, 9};

}  // namespace

// Only keeps the blocks and the object table it is handed; nothing is read or written before
// Einlesen and Erstellen.
TAllgemeineParameter::TAllgemeineParameter(TCompiler* compiler, TAsmBlock* block, TAsmBlock* bcuObjectTabelle,
                                           TAsmBlock* bcuAlarmGrpAdrHB, TAsmBlock* bcuAlarmGrpAdrLB,
                                           TAsmBlock* bcuAlarmJump, TAsmBlock* bcuAlarmWert,
                                           TAsmBlock* bcuAlarmAssociationTableItem,
                                           TAsmBlock* bcuAlarmAddressTableLength, TObjektTabelle* objektTabelle)
    : Compiler(compiler),
      Block(block),
      BcuObjectTabelle(bcuObjectTabelle),
      BcuAlarmGrpAdrHB(bcuAlarmGrpAdrHB),
      BcuAlarmGrpAdrLB(bcuAlarmGrpAdrLB),
      BcuAlarmJump(bcuAlarmJump),
      BcuAlarmWert(bcuAlarmWert),
      BcuAlarmAssociationTableItem(bcuAlarmAssociationTableItem),
      BcuAlarmAddressTableLength(bcuAlarmAddressTableLength),
      ObjektTabelle(objektTabelle) {
  LOG_FKT("TAllgemeineParameter::TAllgemeineParameter");
}

void TAllgemeineParameter::Einlesen() {
  LOG_FKT("TAllgemeineParameter::Einlesen");
  TDbQuelle* src = Compiler->Src;
  // The base parts read their own fields from the same source before the system records are read.
  TDbBetaetigung::Einlesen(src);
  TDbDisplay::Einlesen(src);
  TDbSperrverhalten::Einlesen(src);

  // Only the type numbers 18, 19 and 22 are accepted, giving codes 2, 3 and 6. fTypGueltig is set
  // only after one of them matched.
  switch (Compiler->wTypenNummer) {
    case 18: nTypCode = 2; break;
    case 19: nTypCode = 3; break;
    case 22: nTypCode = 6; break;
    default: CompilerFehler(kEinlesen, "unbekannte 'Compiler->wTypenNummer'", kDatei, __LINE__);
  }
  fTypGueltig = true;

  TDatenStruktur haupt;
  // A null source fails with the same message as a missing system record.
  if (src == nullptr || !src->Find<int>("Typ", ncK472System, haupt)) {
    CompilerFehler(kEinlesen, "Suchfehler: Compiler->Src->Find<int>('Typ', ncK472Sytem)", kDatei, __LINE__);
  }
  std::vector<TDatenStruktur> kette;
  DbKette(*src, haupt, kette, kOrt, "Suchfehler: Compiler->Src->Find<int>('Handle', Ds.Next, Ds)", __LINE__);
  // The second record is read further down, so the chain is checked at index 1 before either
  // record is touched.
  DbKettenIndex(kette, 1, kOrt, __LINE__);

  const TDatenStruktur& ds = kette[0];
  nAlarmWert = DbByte(ds.*SystemDatensatz::AlarmWert);
  // Enumeration fields pass through int8_t, so a stored byte of 128 or more turns negative and
  // later fails its code table in Erstellen.
  eLeuchtdauer = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::Betaetigungsanzeige));
  eDisplayBeleuchtung = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::DisplayBeleuchtung));
  eDisplayBeleuchtungBasis = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::DisplayBasis));
  nDisplayBeleuchtungFaktor = DbByte(ds.*SystemDatensatz::DisplayFaktor);
  eZugriffBedienebenen = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::ZugriffBedienebenen));
  eBetriebsLed = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::BetriebsLed));
  eBetriebsLedBasis = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::BetriebsLedBasis));
  nBetriebsLedFaktor = DbByte(ds.*SystemDatensatz::BetriebsLedFaktor);
  eTastsensorFunktion = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::TastsensorFunktion));
  eReglerFunktion = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::ReglerFunktion));
  eAlarmfunktion = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::Alarm));
  eAlarmDatenformat = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::AlarmDatenformat));
  eAlarmSchaltwert = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::AlarmSchaltwert));
  eAlarmWertZuruecksetzen = static_cast<std::int8_t>(DbByte(ds.*SystemDatensatz::AlarmWertZuruecksetzen));

  // Without the alarm function, the address, link and table length keep their defaults 0xFFFF,
  // 0xFE and 1.
  if (eAlarmfunktion != 0) {
    // One guarded step: a failure inside it is reported once more as the
    // failure of the filter.
    try {
      // The filtered view is owned here and freed on leaving the block. A null result leaves the
      // loop empty and ends in the not-found failure.
      std::unique_ptr<TDbQuelle> dmEtsObjekte(src->Filter<int>("Typ", ncK472ObjektEts));
      // The system object marks its alarm object with this identifier in
      // the object's value field; the first such object in key order counts.
      const TDatenStruktur* gefunden = nullptr;
      for (TDatenStruktur* ds = dmEtsObjekte ? dmEtsObjekte->GetFirst() : nullptr; ds && !gefunden;
           ds = dmEtsObjekte->GetNext()) {
        if (ds->*ObjektEts::Wert == oiAlarmAbzug) gefunden = ds;
      }
      if (gefunden == nullptr) {
        CompilerFehler(kEinlesen, "dmEtsObjekte->Find<int>(oiAlarmAbzug)", kDatei, __LINE__);
      }
      const TDatenStruktur& objekt = *gefunden;
      // The bus coupler sends to the linked group address itself (an entry
      // of the group address table); the sub-group id only says whether
      // there is a link.
      wAlarmGrpAdr = objekt.*ObjektEts::SubGroupId != 0
                         ? static_cast<std::uint16_t>(objekt.*ObjektEts::GruppenAdresse & 0xFFFF)
                         : std::uint16_t{0};
      // A linked address such as 0x0A05 gives link 1 and address table length 2. An unlinked
      // object gets the same values as the defaults.
      if (wAlarmGrpAdr > 0) {
        nAlarmVerbindung = 1;
        nAlarmAdressTabLaenge = 2;
      } else {
        wAlarmGrpAdr = 0xFFFF;
        nAlarmVerbindung = 0xFE;
        nAlarmAdressTabLaenge = 1;
      }
    } catch (...) {
      CompilerFehler(kEinlesen, "Filter(dmEtsObjekte)", kDatei, __LINE__);
    }
  }

  // The scene function and both control functions come from the second record of the chain.
  const TDatenStruktur& zweiter = kette[1];
  eSzenenFunktion = static_cast<std::int8_t>(DbByte(zweiter.*SystemNebenDatensatz::SzenenFunktion));
  eSteuerFunktion1 = static_cast<std::int8_t>(DbByte(zweiter.*SystemNebenDatensatz::SteuerFunktion1));
  eSteuerFunktion2 = static_cast<std::int8_t>(DbByte(zweiter.*SystemNebenDatensatz::SteuerFunktion2));
}

// For the 1-bit format the reset value is the opposite of the alarm value, so switching value 1
// gives alarm 1 and reset 0. The 1-byte format sends the configured value and resets with 0. Any
// other format stops the compile.
void TAllgemeineParameter::AlarmWerte(std::uint8_t& alarmWert, std::uint8_t& resetWert, std::uint8_t& typCode) {
  switch (eAlarmDatenformat) {
    case 0:  // switching telegram, 1 bit
      alarmWert = eAlarmSchaltwert != 0 ? 1 : 0;
      resetWert = eAlarmSchaltwert != 0 ? 0 : 1;
      typCode = 0;
      break;
    case 1:  // value telegram, 1 byte
      alarmWert = nAlarmWert;
      resetWert = 0;
      typCode = 7;
      break;
    default: EnumFest("TEnumAlarmDatenformat", __LINE__);
  }
}

// The address goes out high byte first, so 0x0A05 puts 0x0A in the high block and 0x05 in the low
// one. Each alarm block receives exactly one byte per call.
void TAllgemeineParameter::AlarmErstellen(std::uint8_t& resetWert) {
  LOG_FKT("TAllgemeineParameter::AlarmErstellen");
  BcuAlarmGrpAdrHB->AddData(static_cast<std::uint8_t>(wAlarmGrpAdr >> 8));
  BcuAlarmGrpAdrLB->AddData(static_cast<std::uint8_t>(wAlarmGrpAdr & 0xFF));
  BcuAlarmAssociationTableItem->AddData(nAlarmVerbindung);
  BcuAlarmAddressTableLength->AddData(nAlarmAdressTabLaenge);
  BcuAlarmJump->AddData(static_cast<std::uint8_t>(eAlarmfunktion != 0 ? 0x27 : 0x20));

  std::uint8_t alarmWert = 0;
  std::uint8_t typCode = 0;
  // Runs even with the alarm off, so the data format must still be 0 or 1.
  AlarmWerte(alarmWert, resetWert, typCode);
  BcuAlarmWert->AddData(alarmWert);

  // The object table entry is five bytes: these three fixed ones, then the flags, then the type
  // code from AlarmWerte.
  BcuObjectTabelle->AddData(static_cast<std::uint8_t>(1));
  BcuObjectTabelle->AddData(static_cast<std::uint8_t>(0xD9));
  BcuObjectTabelle->AddData(static_cast<std::uint8_t>(0xCE));
  // Without a descriptor for the alarm object, the flags keep their previous value, 0xDD unless
  // set before. With a descriptor, bit 7 is always set and the priority fills bits 0 and 1.
  // Priority 1 with read and transmit gives 0x80 | 0x01 | 0x08 | 0x40 = 0xC9. Bit 0x04 needs both
  // fParam15 and fKommunikation.
  const TObjektDescriptor* d = ObjektTabelle ? ObjektTabelle->FindObjektDescriptor(kAlarmObjekt) : nullptr;
  if (d != nullptr) {
    std::uint8_t flags = 0x80 | (d->bPrioritaet & 0x03);
    if (d->fParam15 && d->fKommunikation) flags |= 0x04;
    if (d->fLesen) flags |= 0x08;
    if (d->fSchreiben) flags |= 0x10;
    if (d->fUebertragen) flags |= 0x40;
    nAlarmObjektFlags = flags;
  }
  BcuObjectTabelle->AddData(nAlarmObjektFlags);
  BcuObjectTabelle->AddData(typCode);
}

void TAllgemeineParameter::Erstellen() {
  LOG_FKT("TAllgemeineParameter::Erstellen");
  std::uint8_t resetWert = 0;
  // Must come first: it fills resetWert, which becomes byte 7.
  AlarmErstellen(resetWert);

  // All 13 bytes start at zero, so bits that no field sets stay clear.
  std::uint8_t b[13] = {};
  int code = 0;

  // Byte 0: device type.
  TFunktionen::SetBits(b[0], 1, 4, fTypGueltig ? 1 : 0);
  // Byte 0 holds the type code from Einlesen, for type number 19 the code 3, next to the valid
  // flag set just above.
  TFunktionen::SetBits(b[0], 4, 0, nTypCode);

  // Byte 1: access to the operating levels, lighting time of the indicator.
  if ((code = Code(kZugriffBedienebenen, static_cast<std::uint8_t>(eZugriffBedienebenen))) < 0) {
    // Only this check reports the rejected value itself.
    EnumMitWert("TEnumZugriffBedienebenen", static_cast<std::uint8_t>(eZugriffBedienebenen), __LINE__);
  }
  TFunktionen::SetBits(b[1], 2, 5, static_cast<std::uint8_t>(code));
  if ((code = Code(kLeuchtdauer, static_cast<std::uint8_t>(eLeuchtdauer))) < 0) {
    EnumFest("TEnumBetaetigungsanzeigeLeuchtdauer", __LINE__);
  }
  TFunktionen::SetBits(b[1], 5, 0, static_cast<std::uint8_t>(code));

  // Bytes 2 to 5: display lighting and operation LED.
  if ((code = Code(kBeleuchtung, static_cast<std::uint8_t>(eDisplayBeleuchtung))) < 0) {
    EnumFest("TEnumBeleuchtung", __LINE__);
  }
  TFunktionen::SetBits(b[2], 3, 5, static_cast<std::uint8_t>(code));
  if ((code = Code(kAbschaltungBasis, static_cast<std::uint8_t>(eDisplayBeleuchtungBasis))) < 0) {
    EnumFest("TEnumBeleuchtungAutoAbschaltungBasis", __LINE__);
  }
  TFunktionen::SetBits(b[2], 5, 0, static_cast<std::uint8_t>(code));
  // The lighting factors are copied unchanged as whole bytes, as is the LED factor in byte 5.
  b[3] = nDisplayBeleuchtungFaktor;
  if ((code = Code(kBeleuchtung, static_cast<std::uint8_t>(eBetriebsLed))) < 0) {
    EnumFest("TEnumBeleuchtung", __LINE__);
  }
  TFunktionen::SetBits(b[4], 3, 5, static_cast<std::uint8_t>(code));
  if ((code = Code(kAbschaltungBasis, static_cast<std::uint8_t>(eBetriebsLedBasis))) < 0) {
    EnumFest("TEnumBeleuchtungAutoAbschaltungBasis", __LINE__);
  }
  TFunktionen::SetBits(b[4], 5, 0, static_cast<std::uint8_t>(code));
  b[5] = nBetriebsLedFaktor;

  // Bytes 6 and 7: the alarm's reset value.
  TFunktionen::SetBits(b[6], 1, 0, static_cast<std::uint8_t>(eAlarmWertZuruecksetzen));
  // Comes from AlarmWerte: 0 or 1 for the 1-bit format, 0 for the 1-byte format.
  b[7] = resetWert;

  // Byte 8: display and the three functions.
  if (eDisplay > 1) EnumMitWert("TEnumBool", eDisplay, __LINE__);
  // Only 0 and 1 pass the check above.
  TFunktionen::SetBits(b[8], 2, 6, eDisplay);
  // The scene, controller and button sensor functions share byte 8 with the display flag. Each
  // must be 0 or 1 and goes to shift 4, 2 and 0 in turn.
  const struct {
    std::int8_t wert;
    int shift;
  } funktionen[] = {{eSzenenFunktion, 4}, {eReglerFunktion, 2}, {eTastsensorFunktion, 0}};
  for (const auto& f : funktionen) {
    if (f.wert != 0 && f.wert != 1) EnumMitWert("TEnumActivated", static_cast<std::uint8_t>(f.wert), __LINE__);
    TFunktionen::SetBits(b[8], 2, f.shift, static_cast<std::uint8_t>(f.wert));
  }

  // Bytes 9 and 10: disable behaviour.
  if (ePolaritaetSperrobjekt > 1) EnumFest("TEnumTs7PolaritaetSperrobjekt", __LINE__);
  // The polarity is stored inverted: polarity 0 sets the bit and 1 leaves it clear.
  TFunktionen::SetBits(b[9], 1, 7, ePolaritaetSperrobjekt == 0 ? 1 : 0);
  if ((code = Code(kSperrverhalten, eSperrverhalten)) < 0) EnumFest("TEnumTs7Sperrverhalten", __LINE__);
  TFunktionen::SetBits(b[9], 4, 0, static_cast<std::uint8_t>(code));
  // Byte 10 depends on the disable mode. Mode 0 always sets bit 0 and sets bit k for each rocker k
  // from 1 to 6 whose eWippeGesperrt is not 1; with only rocker 3 at 1 the byte is 0x77. Mode 3
  // sets the single bit eVerhaltenWieWippe + 1, so 2 gives 0x08. Other modes leave 0.
  switch (eSperrverhalten) {
    case 0:  // individual rockers; rocker 1 cannot be locked alone
      b[10] = 0x01;
      for (int k = 1; k <= 6; ++k) {
        if (eWippeGesperrt[k] != 1) b[10] |= static_cast<std::uint8_t>(1u << k);
      }
      break;
    case 3:  // all rockers behave like rocker v + 2
      if (eVerhaltenWieWippe > 5) EnumFest("TEnumTs7VerhaltenWieWippe", __LINE__);
      b[10] = static_cast<std::uint8_t>(1u << (eVerhaltenWieWippe + 1));
      break;
    default: b[10] = 0;
  }

  // Byte 11: display content; byte 12: change time in half seconds.
  if ((code = Code(kDisplayAnzeige, eAnzeige)) < 0) EnumFest("TEnumTs7DisplayAnzeige", __LINE__);
  TFunktionen::SetBits(b[11], 4, 0, static_cast<std::uint8_t>(code));
  // Only the low byte is kept, so 300 becomes 44.
  b[12] = static_cast<std::uint8_t>(nWechselzeit & 0xFF);

  // The bytes are appended to Block in index order, 13 per call.
  for (std::uint8_t byte : b) Block->AddData(byte);
}

}  // namespace K472Compiler
