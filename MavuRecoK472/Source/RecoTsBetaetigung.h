#pragma once
// Rebuilds the actuation record of the push-button sensor (Datentyp 6904)
// and walks the button slots of the image (6 bytes per button from 0x33C):
// each used pair of buttons is either two buttons or, when the first slot
// carries the rocker mark, one rocker over both slots; the slot bytes are
// cut out and handed to the button or rocker rebuilder.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoTsBetaetigung : public TRecoRahmen {
 public:
  // The walk never goes past button 14, the last slot before the
  // controller block, whatever count the caller gives.
  static constexpr int kMaxTasten = 14;

  TRecoTsBetaetigung(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein, TIxarDatenbank* datenbank,
                     const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                     int position, int parent, int tasten, bool flag);
  ~TRecoTsBetaetigung() override;
  bool RecoParameter() override;

  // The pair mode of button k's slot into the record (k = 3, 5 .. 13 give
  // Param3 .. Param8): 0 empty (`leer` set), 1 buttons, 2 rocker.
  bool GetWippenTastenFunktion(TDatenStruktur* ds, int k, bool& leer);
  bool RecoParameterTastenFunktion(TRecoDataManagament* slot, int parent, int k);
  bool RecoParameterWippenFunktion(TRecoDataManagament* slot, int parent, int n);

 private:
  // A rocker mark counts only on the first slot of a pair whose second
  // slot is within the count.
  bool IstWippe(int k, int marke) const;
  int Anzahl() const;

  int FPosition;
  int FParent;
  int FTasten;
  bool FFlag;
};

}  // namespace MavuRecoK472
