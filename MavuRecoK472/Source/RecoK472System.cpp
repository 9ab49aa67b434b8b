/*
 * Rebuilds the device system record and its secondary record from one image. It reads three
 * sources: bit fields of the own area through Bits and Byte, single bytes of the user memory, and
 * single bytes of the BCU memory. The janein, liste and faktor helpers turn each code into a field
 * value. A code they do not know takes a default and is reported through Melden, so a damaged
 * image still gives a complete record. Only a failed read ends the run with false. Once all fields
 * are set, the communication-object records are created that the alarm, display lighting and
 * operating LED settings call for.
 */
#include "RecoK472System.h"

#include "SprMavuRecoK472.h"

#include <IxarDatenbank.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <RecoDataManagament.h>
#include <RecoObjectManagement.h>

#include <LogFkt.h>

#include <initializer_list>
#include <utility>

namespace MavuRecoK472 {

using namespace K472Felder;

namespace {

const std::string& T(int id) { return SprMavuRecoK472::Text(id); }

// The value of `code` in the pairs (code, value); -1 when it has none.
int Wert(int code, std::initializer_list<std::pair<int, int>> tabelle) {
  // First match wins. For example, code 7 in {{6,0},{7,1},{8,2}} gives 1, while code 5 gives -1.
  for (auto [c, w] : tabelle) {
    if (c == code) return w;
  }
  return -1;
}

// Replaces only the first "%d". For example, "Function %d" with 2 becomes "Function 2"; a text
// without "%d" comes back unchanged.
std::string MitNummer(const std::string& text, int nummer) {
  const auto pos = text.find("%d");
  if (pos == std::string::npos) return text;
  return text.substr(0, pos) + std::to_string(nummer) + text.substr(pos + 2);
}

}  // namespace

TRecoK472System::TRecoK472System(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemeineParam,
                                 TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                 TRecoObjectManagement* objektManagement, TRecoDataManagament* bcuSoftware,
                                 int tasten)
    : TRecoRahmen(userSoftware, allgemeineParam, datenbank, name, fehler, objektManagement),
      FBcuSoftware(bcuSoftware),
      FTasten(tasten) {
  LOG_FKT("TRecoK472System::TRecoK472System");
}

TRecoK472System::~TRecoK472System() { LOG_FKT("TRecoK472System::~TRecoK472System"); }

bool TRecoK472System::RecoParameter() {
  LOG_FKT("TRecoK472System::RecoParameter");
  if (FDatenbank == nullptr) return false;
  // The system record is its own system: System is set to its own handle. The secondary record
  // comes from Sekundaer below that handle, and the scene and control-function fields go into it.
  TDatenStruktur* sys = FDatenbank->CreateDatensatz(0, ncK472System, 0);
  if (sys == nullptr) return false;
  sys->System = sys->Handle;
  sys->Name = FName;
  TDatenStruktur* next = Sekundaer(sys, sys->Handle);
  if (next == nullptr) return false;
  sys->*SystemDatensatz::AnzahlTasten = FTasten;
  // The records and the key count are already set before the memory areas are checked, so a
  // missing area still leaves both records in the database.
  if (FTeil == nullptr || FUserSoftware == nullptr || FBcuSoftware == nullptr) return false;

  // A field with the codes 0 (false) and 1 (true); any other code takes the
  // default and is reported.
  auto janein = [&](std::uint8_t code, bool standard, const std::string& parameter, const std::string& text) {
    if (code <= 1) return code == 1;
    Melden(parameter, text);
    return standard;
  };
  std::uint8_t c = 0;  // a byte of the user or BCU memory
  int w = 0;           // a value of the own area

  // General byte 8 holds three 2-bit codes: bits 0-1 for the push-button function, 2-3 for the
  // controller and 4-5 for the scenes.
  if (!Bits(8, 0, 2, w)) return false;
  sys->*SystemDatensatz::TastsensorFunktion = janein(w, true, T(11013), T(11012));
  // The raw controller code is kept because the access to the operating levels further down
  // depends on it being exactly 1.
  int reglerCode = 0;
  if (!Bits(8, 2, 2, reglerCode)) return false;
  sys->*SystemDatensatz::ReglerFunktion = janein(reglerCode, true, T(11014), T(11012));
  if (!Bits(8, 4, 2, w)) return false;
  next->*SystemNebenDatensatz::SzenenFunktion = janein(w, false, T(11078), T(11011));

  for (int nr = 1; nr <= 2; ++nr) {
    // Four bits from bit 4 of user byte 0x47C give control function 1, and the same bits of 0x484
    // give control function 2. Codes 1 and 5 switch it on and 0 switches it off. Any other code
    // also leaves it off, and the report carries the function number.
    if (!FUserSoftware->GetBitsFromAddr(nr == 1 ? 0x47C : 0x484, 4, 4, c)) return false;
    bool an = false;
    if (c == 1 || c == 5) {
      an = true;
    } else if (c != 0) {
      Melden(MitNummer(T(11079), nr), T(11011));
    }
    (nr == 1 ? next->*SystemNebenDatensatz::SteuerFunktion1 : next->*SystemNebenDatensatz::SteuerFunktion2) = an;
  }

  if (!FBcuSoftware->GetByteFromAddr(0x1EF, c)) return false;
  // Only 0x27 switches the alarm on. 0x20 is off without a report, and any other byte is off and
  // reported.
  sys->*SystemDatensatz::Alarm = c == 0x27;
  if (c != 0x20 && c != 0x27) Melden(T(11015), T(200));
  if (sys->*SystemDatensatz::Alarm) {
    if (!FBcuSoftware->GetByteFromAddr(0x1BA, c)) return false;
    // Data format: 7 sets it and 0 clears it silently; any other byte clears it and is reported.
    // With the format set, AlarmWert is the raw byte 0x1F7 and the switch value is fixed true.
    // Without it, that byte is read as 0/1 (default true) and AlarmWert is 255.
    sys->*SystemDatensatz::AlarmDatenformat = c == 7;
    if (c != 0 && c != 7) Melden(T(11018), T(11016));
    if (!Bits(6, 0, 1, w)) return false;
    sys->*SystemDatensatz::AlarmWertZuruecksetzen = w == 1;
    if (!FBcuSoftware->GetByteFromAddr(0x1F7, c)) return false;
    if (sys->*SystemDatensatz::AlarmDatenformat) {
      sys->*SystemDatensatz::AlarmWert = c;
      sys->*SystemDatensatz::AlarmSchaltwert = true;
    } else {
      sys->*SystemDatensatz::AlarmSchaltwert = janein(c, true, T(11019), T(203));
      sys->*SystemDatensatz::AlarmWert = 255;
    }
  }

  auto liste = [&](std::uint32_t offset, int pos, int anzahl, std::initializer_list<std::pair<int, int>> tabelle,
                   int standard, const std::string& parameter, const std::string& text, std::int32_t& feld, int& code) {
    // Returns false only when the read fails. An unknown code stores `standard` and is reported.
    // The raw code goes back through `code`, so the caller can branch on it.
    if (!Bits(offset, pos, anzahl, code)) return false;
    feld = Wert(code, tabelle);
    if (feld < 0) {
      feld = standard;
      Melden(parameter, text);
    }
    return true;
  };
  // A factor 1..255; 0 takes 10.
  auto faktor = [&](std::uint32_t offset, const std::string& parameter, std::int32_t& feld) {
    if (!Byte(offset, w)) return false;
    feld = w;
    if (w == 0) {
      feld = 10;
      Melden(parameter, "10");
    }
    return true;
  };

  // Codes 6, 7 and 8 give 0, 1 and 2. For example, code 9 stores 2 and is reported.
  if (!liste(1, 0, 5, {{6, 0}, {7, 1}, {8, 2}}, 2, T(11025), T(11024), sys->*SystemDatensatz::Betaetigungsanzeige, w)) return false;
  // Display lighting and operating LED: mode, and for the automatic switch-off
  // its time base and factor.
  struct TAbschaltung {
    std::uint32_t modus, faktor;
    int tModus, tBasis, tFaktor;
    std::int32_t &fModus, &fBasis, &fFaktor;
  };
  // Each row gives the mode byte (its bits 5-7 hold the mode, bits 0-4 the time base), the factor
  // byte that follows it, the text ids and the three fields. Display lighting uses bytes 2/3 and
  // the operating LED uses bytes 4/5.
  TAbschaltung abschaltungen[] = {
      {2, 3, 11031, 11034, 11035, sys->*SystemDatensatz::DisplayBeleuchtung, sys->*SystemDatensatz::DisplayBasis, sys->*SystemDatensatz::DisplayFaktor},
      {4, 5, 11094, 11095, 11096, sys->*SystemDatensatz::BetriebsLed, sys->*SystemDatensatz::BetriebsLedBasis, sys->*SystemDatensatz::BetriebsLedFaktor},
  };
  for (auto& a : abschaltungen) {
    int modus = 0;
    if (!liste(a.modus, 5, 3, {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}}, 2, T(a.tModus), T(11028), a.fModus, modus)) {
      return false;
    }
    // Mode code 2 (value 2) is the automatic switch-off, so only then are base and factor read.
    // Any other mode stores base 1 and factor 10. For example, code 4 stores mode 3 and skips both
    // bytes.
    if (modus == 2) {
      if (!liste(a.modus, 0, 5, {{4, 0}, {6, 1}, {7, 2}, {9, 3}}, 1, T(a.tBasis), T(11022), a.fBasis, w)) {
        return false;
      }
      if (!faktor(a.faktor, T(a.tFaktor), a.fFaktor)) return false;
    } else {
      a.fBasis = 1;
      a.fFaktor = 10;
    }
  }

  // Access to the operating levels: only with the controller on, a display
  // and a lock code other than 1.
  int display = 0;
  std::uint8_t sperre = 0;
  if (!Bits(0, 4, 1, display)) return false;
  if (reglerCode == 1) {
    // Two bits from bit 6 of user byte 0x390 are read only when the controller code is 1. Values 3
    // and above count as 0.
    if (!FUserSoftware->GetBitsFromAddr(0x390, 6, 2, sperre)) return false;
    if (sperre > 2) sperre = 0;
  }
  // Needs controller code 1, display bit 1 and a lock other than 1; in all other cases access is
  // set to 1.
  if (reglerCode == 1 && display == 1 && sperre != 1) {
    if (!liste(1, 5, 2, {{0, 0}, {2, 1}, {3, 2}}, 1, T(11039), T(11037), sys->*SystemDatensatz::ZugriffBedienebenen, w)) return false;
  } else {
    sys->*SystemDatensatz::ZugriffBedienebenen = 1;
  }

  if (FObjektManagement == nullptr) return false;
  const int h = sys->Handle;
  // This first object record is created for every image. The alarm object follows only with the
  // alarm on, passing 2 when the data format is set and 1 otherwise.
  if (!FObjektManagement->CreateObjektDatensatz(57, h, "", "", -400, 0, -1, 3300, 1, 45, 0, 0, 1)) return false;
  if (sys->*SystemDatensatz::Alarm &&
      !FObjektManagement->CreateObjektDatensatz(24, h, "", "", -300, 6, 1, 1800, sys->*SystemDatensatz::AlarmDatenformat ? 2 : 1, 15, 0, 0, 1)) {
    return false;
  }
  // Display lighting values 3 and 4 (mode codes 4 and 5) need object 1820, and the operating LED
  // with the same values needs 1830. With no LED object needed, the run ends true.
  if ((sys->*SystemDatensatz::DisplayBeleuchtung == 3 || sys->*SystemDatensatz::DisplayBeleuchtung == 4) && !RecoObjekt(h, 1820, 1, 26, -200)) return false;
  return (sys->*SystemDatensatz::BetriebsLed != 3 && sys->*SystemDatensatz::BetriebsLed != 4) || RecoObjekt(h, 1830, 1, 27, -100);
}

}  // namespace MavuRecoK472
