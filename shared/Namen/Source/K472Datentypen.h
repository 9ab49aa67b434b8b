#pragma once
// The record types (Datentyp) of a K472 device's project data, named once
// for every library that writes, reads, compiles or rebuilds them: the
// function objects, the device instance and the main window of the program,
// the compiler and the reconstruction. The numbers are those of the stored
// records and must not change; code matches a record's type by these names.
#include <cstdint>

enum : std::int32_t {
  ncK472Nebendatensatz = 2,  // secondary record, chained behind its main record by Next
  ncK472ObjektEts = 806,     // communication object, mirrored from ETS
  // The other kind of ETS communication object. No object or record of this
  // program has it; the tree, the menus and the group-address refresh still
  // treat it as a communication object, as they do 806.
  ncK472ObjektEtsWeitere = 807,
  ncK472System = 114,  // root function object of a device
  ncK472Display = 6901,
  ncK472TastsensorFunktion = 6902,  // folder of the push-button functions
  ncK472TsSperrverhalten = 6903,
  ncK472TsBetaetigung = 6904,
  ncK472TsTaste = 6905,       // one button
  ncK472TsTasteKeine = 6907,  // the functions of a button ...
  ncK472TsTasteSchalten = 6908,
  ncK472TsTasteDimmen = 6909,
  ncK472TsTasteJalousie = 6910,
  ncK472TsTasteSzenennebenstelle = 6911,
  ncK472TsTasteWertgeber = 6912,
  ncK472TsTasteAnalogwertgeber = 6913,
  ncK472TsTasteReglerBedienung = 6914,
  ncK472TsWippe = 6915,       // one rocker (a button pair)
  ncK472TsWippeKeine = 6916,  // the functions of a rocker ...
  ncK472TsWippeSchalten = 6917,
  ncK472TsWippeDimmen = 6918,
  ncK472TsWippeJalousie = 6919,
  ncK472TsWippeReglerBedienung = 6920,
  ncK472TsWippeStatus = 6921,  // status object of a rocker
  ncK472ReglerFunktion = 6922,
  ncK472ReglerSollwerte = 6923,
  ncK472ReglerFunktionalitaet = 6924,
  ncK472ReglerRaumtemperaturMessung = 6925,
  ncK472ReglerStellgroessenStatusAusgabe = 6926,
  ncK472SzenenFunktion = 6927,
  ncK472Szene = 6928,
  ncK472TsTasteHeizungsuhr = 6929,  // ... two more button functions
  ncK472TsTasteSteuerfkt = 6930,
  ncK472TsWippeUniversalwertgeber = 6931,  // ... one more rocker function
  ncK472Heizungsuhr = 6932,
  ncK472SteuerFunktion = 6933,
};
