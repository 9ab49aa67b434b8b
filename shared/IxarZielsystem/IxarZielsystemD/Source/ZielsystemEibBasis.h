#pragma once
// The medium classes: TZielsystemBasis, the abstract medium, and
// TZielsystemEibBasis, the EIB steps that run through the ETS interface: the
// BCU test, the wait for the layer switch, the BCU mask-version and
// manufacturer checks, the BCU sync rate and configuration descriptor, and
// the BCU reset.
#include <K47Export.h>

#include "ZielsystemMedium.h"

#include <cstdint>
#include <functional>
#include <string>

namespace IxarZielsystemD {

class TZielsystem;

class K47_EXPORT TZielsystemBasis : public TZielsystemMedium {
 public:
  explicit TZielsystemBasis(TZielsystem* zielsystem);
  ~TZielsystemBasis() override;

  // ProgPhysAddress and ProgApplication come from the medium interface.
  virtual void Auslesen() = 0;

  TZielsystem* pZielsystem;
  bool bConnected = false;
};

class K47_EXPORT TZielsystemEibBasis : public TZielsystemBasis {
 public:
  explicit TZielsystemEibBasis(TZielsystem* zielsystem);
  ~TZielsystemEibBasis() override;

  int EibStartComm();
  int EibStopComm();
  int EibSetAddress(std::uint16_t physAddr);

  bool TestBcuVerbindung(std::uint16_t physAddr);
  bool WarteAufLayerumschaltung(std::uint16_t physAddr);
  void CheckBcuMaskenVersion();
  void CheckBcuHersteller();
  void ReadBcuSyncRate();
  void WriteBcuSyncRate();
  void ReadBcuConfigDes();
  void WriteBcuConfigDes();
  void ResetBcu(std::uint16_t physAddr);

  std::string sSectionEib = "ZielsystemEib";
  std::uint16_t MaxRepeat = 3;
  std::uint16_t MaxRepeatLayerUmschaltung = 5;
  std::uint32_t DelayAfterEibError = 1000;
  bool bBcuConnected = false;

  // The BCU values the EIB medium keeps in step; the steps above fill them.
  struct tagBcuWerte {
    std::uint16_t wMaskversion = 0;
    std::uint8_t bHersteller = 0;
    std::uint8_t bSyncRate = 0;
    std::uint8_t bConfigDes = 0;
  };
  struct {
    struct {
      std::uint8_t bSyncRate = 0;
      std::uint8_t bConfigDes = 0;
    } Maske;
    tagBcuWerte Soll;
    tagBcuWerte Ist;
  } BCU;

 protected:
  // Progress text, up to MaxRepeat tries of the ETS call with a pause and a
  // restart of the communication after each failed one; raises the failure
  // text when no try succeeded.
  void BcuSchritt(const std::string& progress, const std::string& funktion, const std::string& fehlerText,
                  int zeile, const std::function<int()>& aufruf);
  std::string Vergleich(unsigned ist, unsigned soll) const;
};

}  // namespace IxarZielsystemD
