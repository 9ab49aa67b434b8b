// Writes the device preview's pictures, one bitmap file per device variant
// (18.bmp, 19.bmp, 22.bmp), into the folder given as the one argument. The
// build runs it so that the pictures lie in the preview-images folder
// beside the program ("K472/PreviewImages"); they are drawn by this program
// itself (ZeichneGeraetebild), so no picture file is kept in the sources.
#include <cstdio>
#include <filesystem>
#include <string>

#include "DlgVorschauSensitiv.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path ordner(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(ordner, ec);
  for (int typ : {18, 19, 22}) {
    const std::string datei = (ordner / (std::to_string(typ) + ".bmp")).string();
    if (!K47::SpeichereBmp(datei, K47::ZeichneGeraetebild(typ))) {
      std::fprintf(stderr, "cannot write %s\n", datei.c_str());
      return 1;
    }
  }
  return 0;
}
