/*
 * Declares the exported entry points of the library's language unit and names the text ids it
 * holds. A caller passes one of these constants to Text and gets the stored German text back by
 * reference. Each constant needs a matching entry in the source's table, or Text has no text for
 * it. Initialize and Finalize wrap the unit's own calls of those names.
 */
#pragma once
// Language unit of the push-button sensor library: its texts from 12000
// on, loaded when the library loads.
#include <K47Export.h>

#include <string>

namespace Sprmavumodults {
// Both only forward to the unit object in the source. That object decides what a repeated or
// missing call does.
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavumodults

namespace MavuTsFktK472 {
// Texts of the status-LED choices of a button function, matching the first block of the source
// table.
constexpr int SPR_LED_TASTENFKT_AKTIV = 12069;
constexpr int SPR_LED_TASTENFKT_INAKTIV = 12070;
constexpr int SPR_LED_BETAETIGUNG = 12075;
constexpr int SPR_LED_IMMER_AUS = 12076;
constexpr int SPR_LED_IMMER_EIN = 12077;
constexpr int SPR_LED_STATUS = 12078;
constexpr int SPR_LED_STATUS_INVERTIERT = 12079;

// Containers and setting objects
constexpr int SPR_POLARITAET_SPERROBJEKT = 12028;
constexpr int SPR_STATUSOBJEKT_ANZEIGEN_UEBER = 12036;
constexpr int SPR_SPERRVERHALTEN = 12043;
constexpr int SPR_VERHALTEN_WIE_WIPPE = 12044;
// The texts of 12052, 12053, 12167 and 12169 carry a %d. The caller must format a number into them
// before showing them.
constexpr int SPR_WIPPE_N_GESPERRT = 12052;
constexpr int SPR_WIPPE_N_WIPPEN_ODER_TASTEN = 12053;
constexpr int SPR_EINZELNE_WIPPE_GESPERRT = 12066;
constexpr int SPR_SPERREN_INVERTIERT = 12084;
constexpr int SPR_LED_INV_LINKS_RECHTS = 12085;
constexpr int SPR_LED_INV_LINKS = 12086;
constexpr int SPR_LED_INV_RECHTS = 12087;
constexpr int SPR_LED_IMMER_AUS_BEIDE = 12088;
constexpr int SPR_LED_IMMER_EIN_BEIDE = 12089;
constexpr int SPR_LED_LINKS_RECHTS = 12090;
constexpr int SPR_LED_LINKS = 12091;
constexpr int SPR_SPERREN_NICHT_INVERTIERT = 12099;
constexpr int SPR_OHNE_FUNKTION = 12103;
constexpr int SPR_LED_RECHTS = 12111;
constexpr int SPR_TASTEN = 12125;
constexpr int SPR_TASTSENSOR_GESPERRT = 12126;
constexpr int SPR_TASTSENSOR_NICHT_GESPERRT = 12127;
constexpr int SPR_FKT_ANALOGWERTGEBER = 12158;
constexpr int SPR_FKT_DIMMEN = 12159;
constexpr int SPR_FKT_JALOUSIE = 12160;
constexpr int SPR_FKT_KEINE = 12161;
constexpr int SPR_FKT_SZENENNEBENSTELLE = 12162;
constexpr int SPR_FKT_REGLERBEDIENUNG = 12163;
// Two switching texts: 12164 is the plain "Schalten", and 12165 is "Schalten/Tasten".
constexpr int SPR_FKT_SCHALTEN_WIPPE = 12164;
constexpr int SPR_FKT_SCHALTEN_TASTE = 12165;
constexpr int SPR_FKT_WERTGEBER = 12166;
constexpr int SPR_VERHALTEN_ALLER_WIPPEN = 12167;
constexpr int SPR_WIPPE = 12168;
constexpr int SPR_WIPPE_N = 12169;
constexpr int SPR_FUNKTION_DER_TASTE = 12174;
constexpr int SPR_FUNKTION_DER_WIPPE = 12175;
constexpr int SPR_FKT_UNIVERSALWERTGEBER = 12176;
constexpr int SPR_FKT_STEUERFKT = 12186;
constexpr int SPR_FKT_HEIZUNGSUHR = 12187;
// End of containers and setting objects
}  // namespace MavuTsFktK472
