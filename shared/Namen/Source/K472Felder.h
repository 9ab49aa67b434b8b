#pragma once
// What each field of a K472 record holds, described once per record type
// and used by the three that read or write it: the function class (grid and
// record), the compiler's encoder and the reconstruction's rebuilder. A
// field is named by the value it holds; code writes `ds->*WippeDimmen::
// StopTelegramm` instead of `ds->Param4`, so a field can be followed from
// one library to the next by its name. The fields are those of the stored
// records and must not move.
#include <DatenStruktur.h>

#include <cstdint>

namespace K472Felder {

// Every function object's main record: the object-model base writes the
// object's position id into Param1 (a scene's position 1..8, a setting
// object's fixed place below its controller).
namespace Funktionsobjekt {
constexpr auto PositionsId = &TDatenStruktur::Param1;
}  // namespace Funktionsobjekt

// Communication object mirrored from ETS (ncK472ObjektEts), below the
// function object that owns it. The platform's TEtsObjekt writes and reads
// it (its own description in EtsObjekt.h); these names serve the device's
// side. A link to a group address is Param14/Param15; an object with more
// links chains secondary records holding one link each in the same fields.
namespace ObjektEts {
constexpr auto CommObjectId = &TDatenStruktur::Param3;    // ETS communication object id
constexpr auto ObjektNummer = &TDatenStruktur::Param4;    // object number
constexpr auto ParameterId = &TDatenStruktur::Param5;     // ETS parameter id
constexpr auto ObjektArt = &TDatenStruktur::Param6;       // object kind
constexpr auto IoTyp = &TDatenStruktur::Param7;           // input / output
constexpr auto ObjektTyp = &TDatenStruktur::Param8;       // ETS type code + 1, 0 not set
constexpr auto EtsStatus = &TDatenStruktur::Param9;       // ETS state
constexpr auto DeviceObjectId = &TDatenStruktur::Param10;  // ETS device object id
constexpr auto LaufIndex = &TDatenStruktur::Param11;       // running index
constexpr auto AnzahlWaehlbareGrpAdr = &TDatenStruktur::Param12;  // most selectable group addresses
constexpr auto Wert = &TDatenStruktur::Param13;                   // value member; the alarm object is found by it
constexpr auto GruppenAdresse = &TDatenStruktur::Param14;         // linked group address (low 16 bits)
constexpr auto SubGroupId = &TDatenStruktur::Param15;             // its ETS subgroup id, 0 no link
constexpr auto DisplayOrder = &TDatenStruktur::Param16;           // display order of the object's parameter
constexpr auto ParameterWert = &TDatenStruktur::Param17;          // that parameter's value
constexpr auto Aktualisieren = &TDatenStruktur::Bool3;            // update flag
constexpr auto Kommunikation = &TDatenStruktur::Bool4;            // communication flag
constexpr auto Lesen = &TDatenStruktur::Bool5;                    // read flag
constexpr auto Uebertragen = &TDatenStruktur::Bool6;              // transmit flag
constexpr auto Schreiben = &TDatenStruktur::Bool7;                // write flag
constexpr auto Flag6 = &TDatenStruktur::Bool8;                    // sixth flag
}  // namespace ObjektEts

// System record (ncK472System), the root of a device: the device's own
// fields come first (Param1..Param6, written by the device base), then the
// settings of the whole push-button sensor. Enumerations are stored
// sign-extended and read back from the low byte.
namespace SystemDatensatz {
constexpr auto EtsGeraeteId = &TDatenStruktur::Param2;         // ETS device id (device base)
constexpr auto PhysAdresse = &TDatenStruktur::String1;         // physical address text (device base)
constexpr auto AlarmWert = &TDatenStruktur::Param7;            // value sent on module removal 0..255
constexpr auto Betaetigungsanzeige = &TDatenStruktur::Param8;  // lighting time of the actuation indicator
constexpr auto DisplayBeleuchtung = &TDatenStruktur::Param9;   // display lighting mode
constexpr auto DisplayBasis = &TDatenStruktur::Param10;        // base of the display's automatic switch-off
constexpr auto DisplayFaktor = &TDatenStruktur::Param11;       // its factor 1..255
constexpr auto AnzahlTasten = &TDatenStruktur::Param12;        // number of buttons of the device
constexpr auto ZugriffBedienebenen = &TDatenStruktur::Param13;  // access to the operating levels
constexpr auto BetriebsLed = &TDatenStruktur::Param14;          // operation LED mode
constexpr auto BetriebsLedBasis = &TDatenStruktur::Param15;     // base of the LED's automatic switch-off
constexpr auto BetriebsLedFaktor = &TDatenStruktur::Param16;    // its factor 1..255
constexpr auto TastsensorFunktion = &TDatenStruktur::Bool3;     // push-button functions on
constexpr auto ReglerFunktion = &TDatenStruktur::Bool4;         // controller on
constexpr auto Alarm = &TDatenStruktur::Bool5;                  // module-removal alarm on
constexpr auto AlarmDatenformat = &TDatenStruktur::Bool6;       // false 1-bit switching, true one-byte value
constexpr auto AlarmSchaltwert = &TDatenStruktur::Bool7;        // switching value of the alarm
constexpr auto AlarmWertZuruecksetzen = &TDatenStruktur::Bool8;  // the alarm value is reset
constexpr auto Download1 = &TDatenStruktur::Bool10;             // download option 1
}  // namespace SystemDatensatz

// The system record's one secondary record: the scene and control-function
// switches and download options 2..6 (options 3 and 4 lie crosswise).
namespace SystemNebenDatensatz {
constexpr auto SzenenFunktion = &TDatenStruktur::Bool1;   // light-scene function on
constexpr auto SteuerFunktion1 = &TDatenStruktur::Bool2;  // control function 1 on
constexpr auto SteuerFunktion2 = &TDatenStruktur::Bool3;  // control function 2 on
constexpr auto Download2 = &TDatenStruktur::Bool6;
constexpr auto Download4 = &TDatenStruktur::Bool7;
constexpr auto Download3 = &TDatenStruktur::Bool8;
constexpr auto Download5 = &TDatenStruktur::Bool9;
constexpr auto Download6 = &TDatenStruktur::Bool10;
}  // namespace SystemNebenDatensatz

// Display (ncK472Display), below the system record; no secondary record.
namespace Display {
constexpr auto DisplayFunktion = &TDatenStruktur::Bool3;  // the display is on
constexpr auto Anzeige = &TDatenStruktur::Param3;         // what it shows, stored sign-extended
constexpr auto Wechselzeit = &TDatenStruktur::Param4;     // change time of a combination, tenths of a second
}  // namespace Display

// Lock behaviour (ncK472TsSperrverhalten): Param3 the behaviour (0 single
// rockers, 1 whole sensor locked, 2 not locked, 3 like one rocker), Param4
// the rocker whose behaviour all take (0 rocker 2 .. 5 rocker 7), both stored
// sign-extended; Bool3 polarity of the lock object (false inverted, true
// normal); Bool4..Bool9 rockers 2..7 locked.
namespace Sperrverhalten {
constexpr auto Verhalten = &TDatenStruktur::Param3;
constexpr auto VerhaltenWieWippe = &TDatenStruktur::Param4;
constexpr auto PolaritaetSperrobjekt = &TDatenStruktur::Bool3;
constexpr int ErsteWippe = 2;  // the rocker of WippeGesperrt[0]
constexpr int Anzahl = 6;      // rockers 2..7
constexpr bool TDatenStruktur::*WippeGesperrt[Anzahl] = {&TDatenStruktur::Bool4, &TDatenStruktur::Bool5,
                                                        &TDatenStruktur::Bool6, &TDatenStruktur::Bool7,
                                                        &TDatenStruktur::Bool8, &TDatenStruktur::Bool9};
}  // namespace Sperrverhalten

// Actuation (ncK472TsBetaetigung): for each rocker position 2..7 whether it
// carries two buttons, one rocker or nothing (0 nothing, 1 buttons,
// 2 rocker, stored sign-extended); position 1 has no setting.
namespace Betaetigung {
constexpr int ErstePosition = 2;  // the position of Position[0]
constexpr int Anzahl = 6;         // positions 2..7
constexpr std::int32_t TDatenStruktur::*Position[Anzahl] = {&TDatenStruktur::Param3, &TDatenStruktur::Param4,
                                                            &TDatenStruktur::Param5, &TDatenStruktur::Param6,
                                                            &TDatenStruktur::Param7, &TDatenStruktur::Param8};
}  // namespace Betaetigung

// Button and rocker containers (ncK472TsTaste, ncK472TsWippe): each holds
// one function record as its child. Param1 is the position id (button k: k,
// rocker p: 2p - 1).
namespace FunktionsContainer {
constexpr auto FunktionHandle = &TDatenStruktur::Param3;  // handle of the function record
constexpr auto FunktionIndex = &TDatenStruktur::Param4;   // which function of the offered list, -1 none
}  // namespace FunktionsContainer
namespace TastenContainer {
constexpr auto TastenNummer = &TDatenStruktur::Param5;  // button 1..
}  // namespace TastenContainer
namespace WippenContainer {
constexpr auto WippenNummer = &TDatenStruktur::Param5;  // rocker 1..
}  // namespace WippenContainer

// Rocker status (ncK472TsWippeStatus), child of its rocker: which status
// LEDs show the rocker's status object (0 left and right, 1 left, 2 right,
// 3..5 the same inverted, 6 always on, 7 always off), stored sign-extended.
// The rocker number comes from the parent.
namespace WippeStatus {
constexpr auto StatusObjektAnzeigenUeber = &TDatenStruktur::Param3;
}  // namespace WippeStatus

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
constexpr auto JalousieTastenFunktion = &TDatenStruktur::Param4;  // 0 down, 1 up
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

// Room temperature controller (ncK472ReglerFunktion): a main record and three
// secondary records chained behind it by Next (main -> Neben1 -> Neben2 ->
// Neben3). One-byte settings are stored sign-extended and read back from the
// low byte; the two-point hysteresis limits and the proportional bands are
// plain integers.
// Main record: operating mode, control loops and their kinds.
namespace ReglerFunktion {
constexpr auto BetriebsmodusUmschaltung = &TDatenStruktur::Param3;
constexpr auto ReglerBetriebsart = &TDatenStruktur::Param4;  // 0 heating .. 5 basic and additional heating/cooling
constexpr auto ReglerBedienungSperrbar = &TDatenStruktur::Param5;
constexpr auto ReglerAbschalten = &TDatenStruktur::Param6;
constexpr auto Unbelegt = &TDatenStruktur::Param7;  // written by no one here; the encoder carries it
constexpr auto HeizenKuehlenUmschaltung = &TDatenStruktur::Param8;
constexpr auto BetriebsartHeizenKuehlenReset = &TDatenStruktur::Param9;
constexpr auto AutoSendUmschaltung = &TDatenStruktur::Param10;
constexpr auto FrostschutzAutomatik = &TDatenStruktur::Param11;
constexpr auto VerzoegerungFensterstatus = &TDatenStruktur::Param12;
constexpr auto FrostschutzdauerAutomatikBetrieb = &TDatenStruktur::Param13;
constexpr auto ZyklischesSendenUmschaltung = &TDatenStruktur::Param14;
constexpr auto Regelkreise = &TDatenStruktur::Param15;  // 0 one control loop, 1 two
constexpr auto ArtHeizregelung = &TDatenStruktur::Param16;
constexpr auto ArtHeizung = &TDatenStruktur::Param17;
constexpr auto ArtKuehlregelung = &TDatenStruktur::Param18;
constexpr auto ArtKuehlung = &TDatenStruktur::Param19;
constexpr auto Ventilschutz = &TDatenStruktur::Bool3;
constexpr auto StellgrHeizenKuehlenGemObjekt = &TDatenStruktur::Bool4;  // one control value object for both
constexpr auto SperrobjektZusatzstufe = &TDatenStruktur::Bool5;
}  // namespace ReglerFunktion

// First secondary record: loop 1 (basic stages) and the kinds of the
// additional stages. The lower hysteresis limits follow the cooling values.
namespace ReglerFunktionNeben1 {
constexpr auto ProportionalbereichHeizen = &TDatenStruktur::Param2;
constexpr auto NachstellzeitHeizen = &TDatenStruktur::Param3;
constexpr auto ObereHysteresegrenze2PunktReglerHeizen = &TDatenStruktur::Param4;
constexpr auto ProportionalbereichKuehlen = &TDatenStruktur::Param5;
constexpr auto NachstellzeitKuehlen = &TDatenStruktur::Param6;
constexpr auto ObereHysteresegrenze2PunktReglerKuehlen = &TDatenStruktur::Param7;
constexpr auto UntereHysteresegrenze2PunktReglerHeizen = &TDatenStruktur::Param8;
constexpr auto UntereHysteresegrenze2PunktReglerKuehlen = &TDatenStruktur::Param9;
constexpr auto ArtZusatzstufeHeizen = &TDatenStruktur::Param10;   // kind of control of the heating additional stage
constexpr auto ArtZusatzstufeKuehlen = &TDatenStruktur::Param11;  // kind of control of the cooling additional stage
constexpr auto ArtZusatzheizung = &TDatenStruktur::Param12;
constexpr auto ArtZusatzkuehlung = &TDatenStruktur::Param13;
constexpr auto FrostHitzeschutz = &TDatenStruktur::Param14;
}  // namespace ReglerFunktionNeben1

// Second secondary record: the additional stages, four values each.
namespace ReglerFunktionNeben2 {
constexpr auto ProportionalbereichZusatzHeizen = &TDatenStruktur::Param2;
constexpr auto NachstellzeitZusatzHeizen = &TDatenStruktur::Param3;
constexpr auto ObereHysteresegrenze2PunktReglerZusatzHeizen = &TDatenStruktur::Param4;
constexpr auto UntereHysteresegrenze2PunktReglerZusatzHeizen = &TDatenStruktur::Param5;
constexpr auto ProportionalbereichZusatzKuehlen = &TDatenStruktur::Param6;
constexpr auto NachstellzeitZusatzKuehlen = &TDatenStruktur::Param7;
constexpr auto ObereHysteresegrenze2PunktReglerZusatzKuehlen = &TDatenStruktur::Param8;
constexpr auto UntereHysteresegrenze2PunktReglerZusatzKuehlen = &TDatenStruktur::Param9;
}  // namespace ReglerFunktionNeben2

// Third secondary record: control loop 2.
namespace ReglerFunktionNeben3 {
constexpr auto ArtHeizregelungRk2 = &TDatenStruktur::Param2;
constexpr auto ArtKuehlregelungRk2 = &TDatenStruktur::Param3;
constexpr auto ArtHeizungRk2 = &TDatenStruktur::Param4;
constexpr auto ArtKuehlungRk2 = &TDatenStruktur::Param5;
constexpr auto ProportionalbereichHeizenRk2 = &TDatenStruktur::Param6;
constexpr auto NachstellzeitHeizenRk2 = &TDatenStruktur::Param7;
constexpr auto ObereHysteresegrenze2PunktReglerHeizenRk2 = &TDatenStruktur::Param8;
constexpr auto UntereHysteresegrenze2PunktReglerHeizenRk2 = &TDatenStruktur::Param9;
constexpr auto ProportionalbereichKuehlenRk2 = &TDatenStruktur::Param10;
constexpr auto NachstellzeitKuehlenRk2 = &TDatenStruktur::Param11;
constexpr auto ObereHysteresegrenze2PunktReglerKuehlenRk2 = &TDatenStruktur::Param12;
constexpr auto UntereHysteresegrenze2PunktReglerKuehlenRk2 = &TDatenStruktur::Param13;
}  // namespace ReglerFunktionNeben3

// Controller set points (ncK472ReglerSollwerte): a main record and one
// secondary record for control loop 2 behind it. Temperatures are stored in
// tenths of a degree (21,0 degrees as 210), the kinds of change sign-extended.
namespace ReglerSollwerte {
constexpr auto BasisTemperatur = &TDatenStruktur::Param3;  // tenths of a degree
constexpr auto AenderungNachtTemp = &TDatenStruktur::Param4;
constexpr auto AenderungStandbyTemp = &TDatenStruktur::Param5;
constexpr auto SolltempFrostschutz = &TDatenStruktur::Param6;
constexpr auto SolltempHitzeschutz = &TDatenStruktur::Param7;
constexpr auto TotzonenPosition = &TDatenStruktur::Param8;
constexpr auto TotzoneHeizenKuehlen = &TDatenStruktur::Param9;
constexpr auto SendenSolltempAenderungUm = &TDatenStruktur::Param10;
constexpr auto ZyklischesSendenSolltemp = &TDatenStruktur::Param11;
constexpr auto VerstellungBasisSolltempOben = &TDatenStruktur::Param12;
constexpr auto VerstellungBasisSolltempUnten = &TDatenStruktur::Param13;
constexpr auto AbsenkenSolltempStandbyHeizen = &TDatenStruktur::Param14;
constexpr auto AbsenkenSolltempNachtHeizen = &TDatenStruktur::Param15;
constexpr auto AnhebenSolltempStandbyKuehlen = &TDatenStruktur::Param16;
constexpr auto AnhebenSolltempNachtKuehlen = &TDatenStruktur::Param17;
constexpr auto AenderungSollwertBasisTemp = &TDatenStruktur::Param18;
constexpr auto TotzonenVerschiebung = &TDatenStruktur::Param19;
constexpr auto AenderungSollwertBasisTempDauerhaft = &TDatenStruktur::Bool3;
constexpr auto BasisSollwertverschiebungDauerhaft = &TDatenStruktur::Bool4;
}  // namespace ReglerSollwerte

// The set points' secondary record (control loop 2; the distance between
// base and additional stage lives here too). Param1 is a setting here, not a
// position id.
namespace ReglerSollwerteRk2 {
constexpr auto AenderungSollwertBasisTempRk2 = &TDatenStruktur::Param1;
constexpr auto BasisTemperaturRk2 = &TDatenStruktur::Param2;  // tenths of a degree
constexpr auto StufenabstandGrundZusatzStufe = &TDatenStruktur::Param3;
constexpr auto AbsenkenSolltempStandbyHeizenRk2 = &TDatenStruktur::Param4;
constexpr auto AbsenkenSolltempNachtHeizenRk2 = &TDatenStruktur::Param5;
constexpr auto AnhebenSolltempStandbyKuehlenRk2 = &TDatenStruktur::Param6;
constexpr auto AnhebenSolltempNachtKuehlenRk2 = &TDatenStruktur::Param7;
constexpr auto WertigkeitStufeSollwertverschiebung = &TDatenStruktur::Param9;
constexpr auto EigeneSollwerteRk2 = &TDatenStruktur::Bool1;  // loop 2 has set points of its own
}  // namespace ReglerSollwerteRk2

// Controller functionality (ncK472ReglerFunktionalitaet), main record only.
namespace ReglerFunktionalitaet {
constexpr auto BetriebsmodusNachReset = &TDatenStruktur::Param3;     // 1 comfort .. 4 frost/heat protection
constexpr auto AnwesenheitsErfassung = &TDatenStruktur::Param4;      // 0 none, 1 presence button, 2 presence detector
constexpr auto DauerKomfortVerlaengerung = &TDatenStruktur::Param5;  // minutes, 0 off
}  // namespace ReglerFunktionalitaet

// Room temperature measurement (ncK472ReglerRaumtemperaturMessung), main
// record only.
namespace ReglerRaumtemperaturMessung {
constexpr auto TemperaturErfassung = &TDatenStruktur::Param3;  // 0 internal, 1 external, 2 both sensors
constexpr auto MesswertbildungInternExtern = &TDatenStruktur::Param4;
constexpr auto AbgleichInternerFuehler = &TDatenStruktur::Param5;
constexpr auto AbgleichExternerFuehler = &TDatenStruktur::Param6;
constexpr auto AbfragezeitExternerFuehler = &TDatenStruktur::Param7;
constexpr auto SendenBeiRaumtemperaturAenderungUm = &TDatenStruktur::Param8;
constexpr auto ZyklischesSendenRaumtemperatur = &TDatenStruktur::Param9;
}  // namespace ReglerRaumtemperaturMessung

// Control value and status output (ncK472ReglerStellgroessenStatusAusgabe),
// main record only. The output senses are 0 inverted, 1 normal.
namespace ReglerStellgroessenStatusAusgabe {
constexpr auto AutoSendenAenderungUm = &TDatenStruktur::Param3;             // 0..100 %, 0 inactive
constexpr auto ZykluszeitSchaltendeStellgroesse = &TDatenStruktur::Param4;  // minutes
constexpr auto ZykluszeitAutoSenden = &TDatenStruktur::Param5;              // minutes, 0 inactive
constexpr auto AusgabeHeizen = &TDatenStruktur::Param6;
constexpr auto AusgabeKuehlen = &TDatenStruktur::Param7;
constexpr auto StatusRegler = &TDatenStruktur::Param8;  // 0 none, 1 in general, 2 one single state
constexpr auto EinzelStatus = &TDatenStruktur::Param9;
constexpr auto AusgabeHeizenRk2 = &TDatenStruktur::Param10;
constexpr auto AusgabeKuehlenRk2 = &TDatenStruktur::Param11;
constexpr auto AusgabeGrundstufeHeizen = &TDatenStruktur::Param12;
constexpr auto AusgabeZusatzstufeHeizen = &TDatenStruktur::Param13;
constexpr auto AusgabeGrundstufeKuehlen = &TDatenStruktur::Param14;
constexpr auto AusgabeZusatzstufeKuehlen = &TDatenStruktur::Param15;
constexpr auto VerstecktesFlag = &TDatenStruktur::Bool3;  // no grid row; kept as it is
constexpr auto MeldungHeizen = &TDatenStruktur::Bool4;
constexpr auto MeldungKuehlen = &TDatenStruktur::Bool5;
}  // namespace ReglerStellgroessenStatusAusgabe

// Heating clock (ncK472Heizungsuhr): a main record and two secondary records
// behind it holding the packed switching times of keys 1..14 and 15..28.
namespace Heizungsuhr {
constexpr auto PolaritaetSperrobjekt = &TDatenStruktur::Param3;
constexpr auto HeizungsuhrAktiv = &TDatenStruktur::Bool3;
constexpr auto SperrenUeberBus = &TDatenStruktur::Bool4;
}  // namespace Heizungsuhr

// A heating clock's secondary record: switching time n of the record in
// Param n.
namespace HeizungsuhrSchaltzeiten {
constexpr int Anzahl = 14;  // switching times per record
constexpr std::int32_t TDatenStruktur::*Schaltzeit[Anzahl] = {
    &TDatenStruktur::Param1,  &TDatenStruktur::Param2,  &TDatenStruktur::Param3,  &TDatenStruktur::Param4,
    &TDatenStruktur::Param5,  &TDatenStruktur::Param6,  &TDatenStruktur::Param7,  &TDatenStruktur::Param8,
    &TDatenStruktur::Param9,  &TDatenStruktur::Param10, &TDatenStruktur::Param11, &TDatenStruktur::Param12,
    &TDatenStruktur::Param13, &TDatenStruktur::Param14};
}  // namespace HeizungsuhrSchaltzeiten

// Light-scene function (ncK472SzenenFunktion): its main record holds no
// setting of its own; one secondary record per output follows in output
// order (output 1 first), chained by Next.
namespace SzenenFunktionAusgang {
constexpr auto Datentyp = &TDatenStruktur::Param1;  // 1 switching, 2 value, 3 blind
constexpr auto WerteTyp = &TDatenStruktur::Param2;  // 1 percent, 2 byte value
}  // namespace SzenenFunktionAusgang

// Light scene (ncK472Szene): the main record's Param1 is the scene's
// position 1..8; one secondary record per output follows in output order.
namespace SzeneAusgang {
constexpr auto WertProzent = &TDatenStruktur::Param1;          // 0..100
constexpr auto WertByte = &TDatenStruktur::Param2;             // 0..255
constexpr auto JalousiePosition = &TDatenStruktur::Param3;     // 0 up, 1 down
constexpr auto AusgangSenden = &TDatenStruktur::Param4;        // 0 no, 1 the scene sends the output
constexpr auto WertSchaltenAusgang = &TDatenStruktur::Param5;  // 0 off, 1 on
}  // namespace SzeneAusgang

// Control function (ncK472SteuerFunktion): a main record and one secondary
// record behind it holding the two packed switching times.
namespace SteuerFunktion {
constexpr auto Nummer = &TDatenStruktur::Param3;  // control function 1 or 2
constexpr auto Funktion = &TDatenStruktur::Param4;
constexpr auto BasistemperaturUeberschreiten = &TDatenStruktur::Param5;
constexpr auto BasistemperaturUnterschreiten = &TDatenStruktur::Param6;
constexpr auto VerzoegerungUeberschreiten = &TDatenStruktur::Param7;
constexpr auto VerzoegerungUnterschreiten = &TDatenStruktur::Param8;
constexpr auto DatenTyp = &TDatenStruktur::Param9;
constexpr auto WertBeiUeberschreiten = &TDatenStruktur::Param10;
constexpr auto WertBeiUnterschreiten = &TDatenStruktur::Param11;
constexpr auto WertUeberschreiten = &TDatenStruktur::Param12;
constexpr auto WertUnterschreiten = &TDatenStruktur::Param13;
constexpr auto PolaritaetSperrObjekt = &TDatenStruktur::Param14;
constexpr auto SperrObjekt = &TDatenStruktur::Bool3;
}  // namespace SteuerFunktion

// The control function's secondary record.
namespace SteuerFunktionSchaltzeiten {
constexpr auto Schaltzeit1 = &TDatenStruktur::Param1;  // packed switching time 1
constexpr auto Schaltzeit2 = &TDatenStruktur::Param2;  // packed switching time 2
}  // namespace SteuerFunktionSchaltzeiten

}  // namespace K472Felder
