#pragma once
// The kinds of WM_USER_DEVICE: what a function object of a K472 device asks
// of the device instance (`tagWmUserDevice::Kind`). The function libraries
// send them, the device instance answers them; both sides name a kind only
// by these constants. The numbers are fixed; a request is told apart by its
// kind together with the sender's record type (K472Datentypen.h).
#include <cstdint>

// Containers (button, rocker) and the functions in them.
constexpr std::uint8_t DEV_CHECK_CREATE_FUNCTION = 0;       // may the function of the index in Value be made
constexpr std::uint8_t DEV_FUNKTION_LOESCHEN = 1;           // remove and delete the function in Data
constexpr std::uint8_t DEV_FKT_SYSTEM = 2;                  // Data := the device system object
constexpr std::uint8_t DEV_BETAETIGUNG_GEAENDERT = 6;       // buttons became rockers or back
constexpr std::uint8_t DEV_NEUE_FUNKTION = 7;               // take the new function in Data
constexpr std::uint8_t DEV_GET_REGLERFUNKTION = 9;          // Data := the controller function
constexpr std::uint8_t DEV_FKT_REGLERFUNKTIONALITAET = 11;  // Data := the controller's functionality
constexpr std::uint8_t DEV_GET_SZENENFUNKTION = 18;
constexpr std::uint8_t DEV_GET_STEUERFUNKTION = 19;
constexpr std::uint8_t DEV_GET_HEIZUNGSUHR = 20;  // Data := the heating clock

// The system object.
constexpr std::uint8_t DEV_MODIFY_SZENENFUNKTION = 3;
constexpr std::uint8_t DEV_MODIFY_REGLERFUNKTION = 4;
constexpr std::uint8_t DEV_MODIFY_TASTSENSORFUNKTION = 5;
constexpr std::uint8_t DEV_GET_DISPLAY = 13;            // Data := the display object
constexpr std::uint8_t DEV_MODIFY_STEUERFUNKTION = 17;  // control function number Value

// The controller and the heating clock.
constexpr std::uint8_t DEV_UPDATE_STELLGROESSEN_STATUS_AUSGABE = 8;
constexpr std::uint8_t DEV_TASTEN_WIPPEN_FUNKTION = 10;        // the button and rocker functions follow the controller
constexpr std::uint8_t DEV_TASTEN_WIPPEN_FUNKTION_WERTE = 12;  // their values follow the presence setting
constexpr std::uint8_t DEV_UPDATE_SOLLWERTE = 14;
constexpr std::uint8_t DEV_UPDATE_RAUMTEMPERATUR_MESSUNG = 15;
constexpr std::uint8_t DEV_HEIZUNGSUHR_AKTIV = 16;  // Flag: the heating clock is on

// The light-scene function.
constexpr std::uint8_t DEV_SZ_MODIFY_DEFAULT_AUSGANG = 21;
constexpr std::uint8_t DEV_SZ_SZENEN_LOESCHEN = 22;
constexpr std::uint8_t DEV_SZ_SZENE_NEU = 23;
constexpr std::uint8_t DEV_SZ_FRAGE_DATENTYP = 24;
constexpr std::uint8_t DEV_SZ_FRAGE_WERTETYP = 25;
