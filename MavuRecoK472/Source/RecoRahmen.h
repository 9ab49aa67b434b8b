#pragma once
// The frame that the rebuilders of the system, display, push-button,
// controller, scene and control-function records share: reads of their own
// image area, decoding of a device code through a table with its fallback
// and error entry, checked values, named and secondary records, the
// object-presence check on the object table and the entry of a
// communication object, and the dimming and blind settings that buttons and
// rockers read alike.
#include <K47Export.h>

#include <RecoBasisClass.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

class TDatenStruktur;
class TRecoObjectManagement;

namespace MavuRecoK472 {

// One row of a decode table: device code, record value.
using TCodeZeile = std::pair<int, int>;

class K47_EXPORT TRecoRahmen : public TRecoBasisClass {
 public:
  TRecoRahmen(TRecoDataManagament* userSoftware, TRecoDataManagament* teil, TIxarDatenbank* datenbank,
              const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement);
  ~TRecoRahmen() override;

  // Communication object n is in the image when the flags and type bytes of
  // its object-table entry (device address 0x007 + 4n + 2) are not both 0.
  // False when the word cannot be read.
  bool ObjektVorhanden(int objekt, bool& vorhanden) const;
  // Enters object n with base, set and offset for the record `handle`.
  bool RecoObjekt(int handle, int basis, int satz, int objekt, int offset);

 protected:
  // Reads of the rebuilder's own area, offsets counted from its first byte.
  bool Bits(std::uint32_t byte, int bit, int breite, int& wert) const;
  bool Byte(std::uint32_t byte, int& wert) const;
  // The byte taken as -128..127.
  bool Vorzeichen(std::uint32_t byte, int& wert) const;
  // High byte first.
  bool Wort(std::uint32_t byte, int& wert) const;

  // One error entry: this rebuilder's name, caption, fallback text, "".
  void Melden(const std::string& parameter, const std::string& standard);
  // The value of `code` in the table; a code without a row gives the
  // fallback and one error entry.
  int Dekodieren(int code, std::initializer_list<TCodeZeile> tabelle, int fallback, const std::string& parameter,
                 const std::string& standard);
  // `wert` when `gueltig`, else the fallback and one error entry.
  int Pruefen(int wert, bool gueltig, int fallback, const std::string& parameter, const std::string& standard);
  // The settings that the dimming and blind functions of a button and of a
  // rocker read alike from their slot.
  // The brighter step (bits 4..7 of byte 2) and the darker step (bits 0..3).
  bool HellerDimmen(std::int32_t& feld);
  bool DunklerDimmen(std::int32_t& feld);
  // The stop telegram (bit 6 of byte 1), the time between switching and
  // dimming (base bits 4..6 of byte 3, factor byte 4), the telegram
  // repetition (bit 3 of byte 3) and, with repetition, the time between two
  // dimming telegrams (bits 0..2 of byte 3).
  bool Dimmzeiten(std::int32_t& stopp, std::int32_t& basis, std::int32_t& faktor, std::int32_t& wiederholung,
                  std::int32_t& abstand);
  // The operating concept (bits 6..7 of byte 1) and, for step-move-step,
  // the time between short and long operation (base bits 0..3 of byte 2,
  // factor byte 4).
  bool Bedienkonzept(std::int32_t& konzept, std::int32_t& basis, std::int32_t& faktor);
  // The slat adjusting time: base bits 4..7 of byte 2, factor byte 5.
  bool Lamellenzeit(std::int32_t& basis, std::int32_t& faktor);
  // A record of Datentyp `typ` and System 1, named `name`, below the record
  // `parent`. Null when the database gives none.
  TDatenStruktur* Datensatz(int typ, const std::string& name, int parent);
  // A secondary record (Datentyp 2, System 1) behind `vorher`, below the
  // record `parent`, named after this rebuilder and the Handle of `vorher`;
  // `vorher->Next` points to it. Null when the database gives none.
  TDatenStruktur* Sekundaer(TDatenStruktur* vorher, int parent);

  TRecoObjectManagement* FObjektManagement;
};

}  // namespace MavuRecoK472
