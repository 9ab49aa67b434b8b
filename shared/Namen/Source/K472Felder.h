#pragma once
// What each field of a K472 record holds, described once per record type
// and used by the three that read or write it: the function class (grid and
// record), the compiler's encoder and the reconstruction's rebuilder. A
// field is named by the value it holds; code writes `ds->*WippeDimmen::
// StopTelegramm` instead of `ds->Param4`, so a field can be followed from
// one library to the next by its name. The fields are those of the stored
// records and must not move.
#include <DatenStruktur.h>

namespace K472Felder {

// Rocker function switching (ncK472TsWippeSchalten).
// Record: Param3 command (0 "Links --- / Rechts ---",
// 1 "Links AUS / Rechts EIN", 2 "Links EIN / Rechts AUS",
// 3 "Links UM / Rechts UM"), Bool3 one-surface operation.
namespace WippeSchalten {
constexpr auto BefehlDrueckenWippe = &TDatenStruktur::Param3;  // command of the left / right side
constexpr auto Einflaechenbedienung = &TDatenStruktur::Bool3;  // rocker may be operated as one surface
}  // namespace WippeSchalten

// Rocker function dimming (ncK472TsWippeDimmen).
// Record: Param3 telegram repetition, Param4 stop telegram,
// Param5 command (0 left brighter / right darker, 1 left darker / right
// brighter, 2 both toggle), Param6 brighter step, Param7 darker step,
// Param8 base of the time between switching and dimming, Param9 its factor
// 1..255, Param10 time between two dimming telegrams, Bool3 one-surface
// operation.
namespace WippeDimmen {
constexpr auto TelegrammWiederholung = &TDatenStruktur::Param3;  // 0 no, 1 yes
constexpr auto StopTelegramm = &TDatenStruktur::Param4;          // 0 no, 1 yes
constexpr auto BefehlDrueckenWippe = &TDatenStruktur::Param5;    // 0 left brighter, 1 left darker, 2 both toggle
constexpr auto HellerDimmen = &TDatenStruktur::Param6;           // brighter step
constexpr auto DunklerDimmen = &TDatenStruktur::Param7;          // darker step
constexpr auto SchaltenDimmenBasis = &TDatenStruktur::Param8;    // base of the time between switching and dimming
constexpr auto SchaltenDimmenFaktor = &TDatenStruktur::Param9;   // its factor 1..255
constexpr auto ZeitZwischenDimmtelegrammen = &TDatenStruktur::Param10;  // time between two dimming telegrams
constexpr auto Einflaechenbedienung = &TDatenStruktur::Bool3;           // one-surface operation (both toggle)
}  // namespace WippeDimmen

// Rocker function blind (ncK472TsWippeJalousie).
// Record: Param3 operating concept (0 move-step,
// 1 step-move-step), Param4 base and Param5 factor (1..255) of the time
// between short-time and long-time operation, Param6 command (0 left up /
// right down, 1 left down / right up), Param7 base and Param8 factor
// (0..255) of the slat adjustment time, Bool3 one-surface operation (no
// row; kept, written and pasted as it is).
namespace WippeJalousie {
constexpr auto BedienKonzept = &TDatenStruktur::Param3;               // operating concept
constexpr auto StepMoveZeitBasis = &TDatenStruktur::Param4;           // base of the step-move time
constexpr auto StepMoveZeitFaktor = &TDatenStruktur::Param5;          // its factor
constexpr auto BefehlDrueckenWippe = &TDatenStruktur::Param6;         // 0 left up / right down, 1 the reverse
constexpr auto LamellenverstellzeitBasis = &TDatenStruktur::Param7;   // base of the slat adjustment time
constexpr auto LamellenverstellzeitFaktor = &TDatenStruktur::Param8;  // its factor
constexpr auto Einflaechenbedienung = &TDatenStruktur::Bool3;         // kept, not shown
}  // namespace WippeJalousie

// Rocker function controller operation (ncK472TsWippeReglerBedienung).
// Record: Param3 command, always 0 (the only one there is).
namespace WippeReglerBedienung {
constexpr auto BefehlDrueckenWippe = &TDatenStruktur::Param3;  // what the left / right side changes
}  // namespace WippeReglerBedienung

// Rocker function universal value transmitter (ncK472TsWippeUniversalwertgeber).
// Record: Param3 direction of the left key (0 start to target,
// 1 target to start), Param4 reaction (0 start/stop a run, 1 run while
// held), Param5 steps per part range 1..15, Param6 time base (0 ~0,5 s ..
// 4 ~5 s), Param7 and Param8 time factors 1..255, Param9 start value
// 0..253, Param10 support value 1..254, Param11 target value 2..255.
namespace WippeUniversalwertgeber {
constexpr auto WirkungssinnLinkeTaste = &TDatenStruktur::Param3;  // direction of the left side
constexpr auto ReaktionTastendruck = &TDatenStruktur::Param4;     // reaction on pressing
constexpr auto AnzahlStufen = &TDatenStruktur::Param5;            // number of steps
constexpr auto ZeitbasisDurchlauf = &TDatenStruktur::Param6;      // time base of one pass
constexpr auto ZeitfaktorTeilbereich1 = &TDatenStruktur::Param7;  // time factor of range 1, 1..255
constexpr auto ZeitfaktorTeilbereich2 = &TDatenStruktur::Param8;  // time factor of range 2, 1..255
constexpr auto StartWert = &TDatenStruktur::Param9;               // start value 0..253
constexpr auto StuetzWert = &TDatenStruktur::Param10;             // support value 1..254
constexpr auto ZielWert = &TDatenStruktur::Param11;               // target value 2..255
}  // namespace WippeUniversalwertgeber

// Button without a function (ncK472TsTasteKeine).
// Record: Param3 = status-LED mode 0..3 (default 2, whatever
// the button side).
namespace TasteKeine {
constexpr auto FktStatusLed = &TDatenStruktur::Param3;
}  // namespace TasteKeine

// Button function switching (ncK472TsTasteSchalten).
// Record: Param3 = command on pressing, Param4 = command on
// releasing (0 none, 1 on, 2 toggle, 3 off), Param5 = status-LED mode 0..4.
namespace TasteSchalten {
constexpr auto TasteGedrueckt = &TDatenStruktur::Param3;    // command on pressing: 0 none, 1 on, 2 toggle, 3 off
constexpr auto TasteLosgelassen = &TDatenStruktur::Param4;  // command on releasing, as on pressing
constexpr auto FktStatusLed = &TDatenStruktur::Param5;
}  // namespace TasteSchalten

// Button function dimming (ncK472TsTasteDimmen).
// Record: Param3 telegram repetition (0/1), Param4 stop
// telegram (0/1), Param5 command on pressing (0 darker, 1 brighter,
// 2 toggle), Param6 status-LED mode 0..4, Param7 brighter step and Param8
// darker step (0 1,5 % .. 6 100 %), Param9 base of the time between
// switching and dimming (0 100 ms, 1 200 ms), Param10 its factor 1..255,
// Param11 time between two dimming telegrams (0 200 ms .. 6 2 s).
namespace TasteDimmen {
constexpr auto TelegrammWiederholung = &TDatenStruktur::Param3;  // 0 no, 1 yes
constexpr auto StopTelegramm = &TDatenStruktur::Param4;          // 0 no, 1 yes
constexpr auto DimmenTastenFunktion = &TDatenStruktur::Param5;   // 0 darker, 1 brighter, 2 toggle
constexpr auto FktStatusLed = &TDatenStruktur::Param6;
constexpr auto HellerDimmen = &TDatenStruktur::Param7;           // brighter step
constexpr auto DunklerDimmen = &TDatenStruktur::Param8;          // darker step
constexpr auto SchaltenDimmenBasis = &TDatenStruktur::Param9;    // base of the time between switching and dimming
constexpr auto SchaltenDimmenFaktor = &TDatenStruktur::Param10;  // its factor 1..255
constexpr auto ZeitZwischenDimmtelegrammen = &TDatenStruktur::Param11;  // time between two dimming telegrams
}  // namespace TasteDimmen

// Button function blind (ncK472TsTasteJalousie).
// Record: Param3 operating concept (0 move-step,
// 1 step-move-step), Param4 direction (0 down, 1 up), Param5 status-LED
// mode (0, 1, 4), Param6 base of the slat adjustment time (0 100 ms,
// 1 200 ms, 2 500 ms), Param7 its factor 0..255, Param8 base of the time
// between short-time and long-time operation, Param9 its factor 1..255.
namespace TasteJalousie {
constexpr auto BedienKonzept = &TDatenStruktur::Param3;           // operating concept
constexpr auto JalousieTastenFunktion = &TDatenStruktur::Param4;  // 0 up, 1 down
constexpr auto FktStatusLed = &TDatenStruktur::Param5;
constexpr auto LamellenverstellzeitBasis = &TDatenStruktur::Param6;   // base of the slat adjustment time
constexpr auto LamellenverstellzeitFaktor = &TDatenStruktur::Param7;  // its factor
constexpr auto StepMoveZeitBasis = &TDatenStruktur::Param8;           // base of the step-move time
constexpr auto StepMoveZeitFaktor = &TDatenStruktur::Param9;          // its factor
}  // namespace TasteJalousie

// Button function light-scene extension or recall (ncK472TsTasteSzenennebenstelle).
// Record: Param3 function (0 extension unit, 1 internal scene),
// Param4 status-LED mode (0, 1, 4), Param5 light-scene number 1..64,
// Param6 internal scene number 1..8, Bool3 memory function.
namespace TasteSzenennebenstelle {
constexpr auto SzNebenStFunktionAls = &TDatenStruktur::Param3;  // 0 extension, 1 recall of an internal scene
constexpr auto FktStatusLed = &TDatenStruktur::Param4;
constexpr auto SzenenNummer = &TDatenStruktur::Param5;        // light scene 1..64
constexpr auto SzenenNummerIntern = &TDatenStruktur::Param6;  // internal scene 1..8
constexpr auto SpeicherFunktion = &TDatenStruktur::Bool3;     // the scene may be stored
}  // namespace TasteSzenennebenstelle

// Button function value transmitter (ncK472TsTasteWertgeber).
// Record: Param3 long-press value adjustment (0 locked,
// 1 released), Param5 status-LED mode (0, 1, 4), Param6 time between two
// telegrams (0 0,5 s .. 3 3 s), Param7 step width 1..10, Param8 value
// 0..255. Param4 is not used.
namespace TasteWertgeber {
constexpr auto WerteVerstellungLang = &TDatenStruktur::Param3;  // value adjustment by a long press
constexpr auto FktStatusLed = &TDatenStruktur::Param5;
constexpr auto ZeitZwTelegrammen = &TDatenStruktur::Param6;  // time between two telegrams
constexpr auto Schrittweite = &TDatenStruktur::Param7;       // step 1..10
constexpr auto Wert = &TDatenStruktur::Param8;               // value 0..255
}  // namespace TasteWertgeber

// Button function analogue value transmitter (ncK472TsTasteAnalogwertgeber).
// Record: Param3 long-press value adjustment, Param4 function
// (0 temperature, 1 brightness, 2 two-byte value), Param5 status-LED mode
// (0, 1, 4), Param6 time between two telegrams, Param7 brightness step
// (fixed 50), Param8 brightness, Param9 temperature step (fixed 1),
// Param10 temperature, Param11 step of the two-byte value (index 0..11 of
// 1 .. 1000), Param12 two-byte value. Paste takes all ten.
namespace TasteAnalogwertgeber {
constexpr auto WerteVerstellungLang = &TDatenStruktur::Param3;     // value adjustment by a long press
constexpr auto AnalogWertgeberFunktion = &TDatenStruktur::Param4;  // 0 temperature, 1 brightness, 2 value
constexpr auto FktStatusLed = &TDatenStruktur::Param5;
constexpr auto ZeitZwTelegrammen = &TDatenStruktur::Param6;  // time between two telegrams
constexpr auto SchrittweiteHelligkeit = &TDatenStruktur::Param7;
constexpr auto Helligkeit = &TDatenStruktur::Param8;
constexpr auto SchrittweiteTemperatur = &TDatenStruktur::Param9;
constexpr auto Temperatur = &TDatenStruktur::Param10;
constexpr auto SchrittweiteWertEis10 = &TDatenStruktur::Param11;
constexpr auto WertEis10 = &TDatenStruktur::Param12;
}  // namespace TasteAnalogwertgeber

// Button function controller operation (ncK472TsTasteReglerBedienung).
// Record: Param3 status-LED mode (0, 1, 4, 5, 6), Param4
// reaction (0 comfort, 1 standby, 2 night, 3 frost/heat protection,
// 4 presence button).
namespace TasteReglerBedienung {
constexpr auto FktStatusLed = &TDatenStruktur::Param3;
constexpr auto ReaktionBeiTastendruck = &TDatenStruktur::Param4;
}  // namespace TasteReglerBedienung

// Button function heating-clock operation (ncK472TsTasteHeizungsuhr).
// Record: Param3 status-LED mode (0, 1, 4, 5, 6), Param4
// reaction (1 off, 2 on, 3 toggle).
namespace TasteHeizungsuhr {
constexpr auto FktStatusLed = &TDatenStruktur::Param3;
constexpr auto ReaktionBeiTastendruck = &TDatenStruktur::Param4;
}  // namespace TasteHeizungsuhr

// Button function control-function operation (ncK472TsTasteSteuerfkt).
// Record: Param3 status-LED mode (0, 1, 4, 5, 6), Param4
// reaction (1 off, 2 on, 3 toggle), Param5 the operated control function
// (0 control function 1, 1 control function 2). The grid shows the choice
// before the reaction.
namespace TasteSteuerfkt {
constexpr auto FktStatusLed = &TDatenStruktur::Param3;
constexpr auto ReaktionBeiTastendruck = &TDatenStruktur::Param4;
constexpr auto FktSteuerfkt = &TDatenStruktur::Param5;  // 0 control function 1, 1 control function 2
}  // namespace TasteSteuerfkt

}  // namespace K472Felder
