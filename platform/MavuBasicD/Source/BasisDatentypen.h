#pragma once
// The record types (Datentyp) that the platform libraries give records of
// their own. A device's own record types are named with the device
// (K472Datentypen.h); the numbers are those of the stored records.

// A secondary record: chained behind its main record by Next, it belongs to
// the main record's object (TDataBasis::GetNewNebenDatensatz).
constexpr int DatentypNebenDatensatz = 2;
// A communication object mirrored from ETS (TEtsObjekt).
constexpr int DatentypEtsObjekt = 806;
