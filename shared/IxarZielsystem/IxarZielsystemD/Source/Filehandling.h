#pragma once
// Folder, name, deletion, writing and reading of the old-data file: the image
// of the last download, named after the project id written into the device
// and the device's ETS id ("X%08X_G%d.epf"). Files of the older form
// "X%08X.epf", which named no device, are still read and deleted; a device
// without an ETS id uses that form.
#include <K47Export.h>

#include <cstdint>
#include <string>

class TMemoryStream;

namespace IxarZielsystemD {

class TZielsystem;

class K47_EXPORT TFilehandling {
 public:
  explicit TFilehandling(TZielsystem* zielsystem);

  // The work folder joined with the profile's "ProjektPfad" (kept inside the
  // work folder).
  std::string ProjektPfad();
  static std::string MakeFileName(std::uint32_t id);
  // The name of the file of project id `id` for the device `geraet` (its
  // ETS id); the older name when `geraet` is 0.
  static std::string MakeFileName(std::uint32_t id, std::int32_t geraet);
  // Whether `name` is the name of an old-data file of the device `geraet`
  // (with any project id), as MakeFileName makes it.
  static bool IstAltdatenName(const std::string& name, std::int32_t geraet);
  // The old-data file of ProjektId.dwIst for this device: its own, else one
  // of the older form; "" when neither exists.
  std::string AltdatenDatei();
  // Whether an old-data file of any device names the project id `id`.
  bool ProjektIdVergeben(std::uint32_t id);
  // Saves the stream as the file of ProjektId.dwSoll; then removes what
  // writers killed on the way left of this device's old-data files.
  void WriteNewDataToFile(TMemoryStream* stream);
  // Deletes the file of ProjektId.dwIst when it exists.
  void DeleteOldDataFile();
  // Loads the file of ProjektId.dwIst; true when it was loaded.
  bool ReadOldDataFromFile(TMemoryStream* stream);

  std::string sMeldung;
  TZielsystem* pZielsystem;

 private:
  std::string VollerName(const std::string& name);
  // The files of ProjektId.dwIst: this device's, then the older form.
  std::string GeraeteName(std::uint32_t id);

};

}  // namespace IxarZielsystemD
