#pragma once
// Rebuilds one button from its 6-byte slot: the button record (Datentyp
// 6905), the record of its function (one of ten kinds, by the function code
// in byte 0) and the function's communication objects, which are entered for
// the button record.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoTsTasten : public TRecoRahmen {
 public:
  TRecoTsTasten(TRecoDataManagament* userSoftware, TRecoDataManagament* slot, TIxarDatenbank* datenbank,
                const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int taste,
                int parent);
  ~TRecoTsTasten() override;
  bool RecoParameter() override;

  // Each takes the button record's Handle and gives the function record's.
  bool RecoParameterFunktionKeineFunktion(int taste, int& funktion);
  bool RecoParameterFunktionSchalten(int taste, int& funktion);
  bool RecoParameterFunktionDimmen(int taste, int& funktion);
  bool RecoParameterFunktionJalousie(int taste, int& funktion);
  bool RecoParameterFunktionLzNebenSt(int taste, int& funktion);
  bool RecoParameterFunktionWertgeber(int taste, int& funktion);
  bool RecoParameterFunktionAnalogWertgeber(int taste, int& funktion);
  bool RecoParameterFunktionReglerBedienung(int taste, int& funktion);
  bool RecoParameterFunktionHeizungsuhrBedienung(int taste, int& funktion);
  bool RecoParameterFunktionSteuerfunktionBedienung(int taste, int& funktion);

 private:
  // The status-LED mode from bits 0-2 of byte 1 through one of the sets.
  enum class TLedSatz { A, B, C, Keine };
  bool Led(TLedSatz satz, std::int32_t& feld);
  bool Objekt(int taste, int satz, int objekt, int offset);

  int FTaste;
  int FParent;
};

}  // namespace MavuRecoK472
