#pragma once
// The reconstruction of a device image file (*.x19): its user and BCU areas
// are cut into the tables and parameter blocks that the compiler laid out,
// and the rebuilders turn them back into project records. The same object
// writes the communication part of an image as text.
#include <K47Export.h>

#include <RecoObjectManagement.h>

#include <map>
#include <string>

class TIxarDatenbank;
class TMemoryStream;
class TRecoDataManagament;
class TRecoErrors;

namespace MavuRecoK472 {

class K47_EXPORT TRecoK472 {
 public:
  explicit TRecoK472(const std::string& imageFileName);
  ~TRecoK472();
  TRecoK472(const TRecoK472&) = delete;
  TRecoK472& operator=(const TRecoK472&) = delete;

  // The group addresses, associations and objects of the image as a text
  // file; false (file not written) when an area is missing or a table cannot
  // be read.
  bool CreateCommunicationPart(const std::string& fileName);

  // The whole reconstruction: the areas of the image, the objects, then the
  // rebuilders of the system, the display, the push-button sensor, the
  // controller, the scenes and the control functions; the records with their
  // communication objects go into `stream` as record text. The first step
  // that fails shows its message and ends the run with false (stream
  // untouched); after a good run the list of defaults taken is shown and,
  // with `saveCopy`, the stream is also saved to `copyFileName`. False
  // without a message for a null stream.
  bool RecoDeviceImage(TMemoryStream* stream, bool saveCopy, const std::string& copyFileName,
                       const std::string& geraeteText, const std::string& versionText, int tasten,
                       std::multimap<int, tagRecEtsDbObjectData> etsObjekte);

  bool CreateDataManagementUserSoftware();
  bool CreateDataManagementBcuSoftware();
  bool CreateObjektManagement(std::multimap<int, tagRecEtsDbObjectData> etsObjekte);
  bool CreateDataManagementAllgemeineParam();
  bool CreateDataManagementReglerParam();
  bool CreateDataManagementSzenenParam();
  bool CreateDataManagementSteuerFunktionParam();

  bool RecoTsSystemParam(const std::string& geraeteText, int tasten);
  bool RecoTsDisplayParam();
  bool RecoTastsensorFunktionParam(int tasten);
  bool RecoReglerParam(int tasten);
  bool RecoSzenenParam();
  bool RecoSteuerFunktionParam();

  TIxarDatenbank* Datenbank() const { return FDatenbank; }
  TRecoErrors* Fehler() const { return FFehler; }
  TRecoObjectManagement* ObjektManagement() const { return FObjektManagement; }

 private:
  bool Bereich(TRecoDataManagament*& daten, TMemoryStream* strom, std::uint32_t first, std::uint32_t last);
  bool HexAbschnitt(TRecoDataManagament*& daten, TMemoryStream* strom, const std::string& abschnitt,
                    std::uint32_t first, std::uint32_t last);

  TIxarDatenbank* FDatenbank = nullptr;
  TRecoDataManagament* FUserSoftware = nullptr;
  TRecoDataManagament* FBcuSoftware = nullptr;
  TRecoDataManagament* FGruppenAdressen = nullptr;
  TRecoDataManagament* FObjektTabelle = nullptr;
  TRecoDataManagament* FAssoziationen = nullptr;
  TRecoDataManagament* FAllgemeineParam = nullptr;
  TRecoDataManagament* FReglerParam = nullptr;
  TRecoDataManagament* FSzenenParam = nullptr;
  TRecoDataManagament* FSteuerFunktionParam = nullptr;
  TRecoObjectManagement* FObjektManagement = nullptr;
  TRecoErrors* FFehler = nullptr;
  TMemoryStream* FStromUserSoftware = nullptr;
  TMemoryStream* FStromBcuSoftware = nullptr;
  TMemoryStream* FStromGruppenAdressen = nullptr;
  TMemoryStream* FStromObjektTabelle = nullptr;
  TMemoryStream* FStromAssoziationen = nullptr;
  TMemoryStream* FStromAllgemeineParam = nullptr;
  TMemoryStream* FStromReglerParam = nullptr;
  TMemoryStream* FStromSzenenParam = nullptr;
  TMemoryStream* FStromSteuerFunktionParam = nullptr;
  std::string FImageFileName;
  bool FFixed = false;
};

}  // namespace MavuRecoK472
