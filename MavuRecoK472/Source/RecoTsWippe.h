#pragma once
// Rebuilds one rocker from the 12 bytes of its two button slots (bytes 0-5
// the left button, 6-11 the right one): the rocker record (Datentyp 6915),
// the record of its function (one of six kinds), its status-LED record
// (6921) and their communication objects.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoTsWippe : public TRecoRahmen {
 public:
  TRecoTsWippe(TRecoDataManagament* userSoftware, TRecoDataManagament* slots, TIxarDatenbank* datenbank,
               const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int wippe,
               int parent);
  ~TRecoTsWippe() override;
  bool RecoParameter() override;

  // Each takes the rocker record's Handle and gives the function record's.
  bool RecoParameterFunktionKeineFunktion(int wippe, int& funktion);
  bool RecoParameterFunktionSchalten(int wippe, int& funktion);
  bool RecoParameterFunktionDimmen(int wippe, int& funktion);
  bool RecoParameterFunktionJalousie(int wippe, int& funktion);
  bool RecoParameterUniversalwertgeber(int wippe, int& funktion);
  bool RecoParameterFunktionReglerBedienung(int wippe, int& funktion);
  bool RecoParameterStatusWippe(int wippe);

 private:
  bool Objekt(int wippe, int satz, int objekt, int offset);

  int FWippe;
  int FParent;
};

}  // namespace MavuRecoK472
