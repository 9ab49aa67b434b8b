#pragma once
// Folder, name, deletion, writing and reading of the old-data file
// "X%08X.epf": the image of the last download, named after the project id
// written into the device.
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
  // Saves the stream as the file of ProjektId.dwSoll.
  void WriteNewDataToFile(TMemoryStream* stream);
  // Deletes the file of ProjektId.dwIst when it exists.
  void DeleteOldDataFile();
  // Loads the file of ProjektId.dwIst; true when it was loaded.
  bool ReadOldDataFromFile(TMemoryStream* stream);

  std::string sMeldung;
  TZielsystem* pZielsystem;

 private:
  std::string VollerName(std::uint32_t id);
};

}  // namespace IxarZielsystemD
