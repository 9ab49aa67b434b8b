// A plug-in program for the end-to-end read-out test: started by etshost,
// it answers the reconstruct callback with a read-out object made with the
// ETS connection alone, so the read-out reaches etshost's bus through
// TEts2Cdi. The device's address comes from RECOK472_PA (hexadecimal),
// since the simulated bus has no device at address 0. When RECOK472_RECORDS
// names a file, the image read is then reconstructed into that records file
// (the driver's saved copy), with 4 buttons.
#include <RecoK472.h>
#include <RecoK472Zielsystem.h>

#include <Classes.h>

#include <Ets2Cdi.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  std::cout << std::unitbuf;
  bool ende = false;
  TEts2Cdi_Extended1 cdi(nullptr, argc > 1 ? argv[1] : "", false);
  cdi.OnWmUserSvStop = [&ende] { ende = true; };
  cdi.OnCdiDoReconstruct = [&cdi](bool& finished, int& result, int, int, int, std::string& fileName) {
    const char* pa = std::getenv("RECOK472_PA");
    bool ok = false;
    try {
      MavuRecoK472::TRecoK472Zielsystem reco(
          &cdi, static_cast<std::uint16_t>(std::strtoul(pa ? pa : "0", nullptr, 16)), nullptr, false, fileName,
          "SX Version:1.01 Typ:Ixar/K472_18", 18, true);
      ok = reco.ReadoutDeviceImage();
      if (const char* records = std::getenv("RECOK472_RECORDS"); ok && records != nullptr) {
        MavuRecoK472::TRecoK472 driver(fileName);
        TMemoryStream strom;
        ok = driver.RecoDeviceImage(&strom, true, records, "Tastsensor", "SX Version:1.01 Typ:Ixar/K472_18", 4, {});
        std::cout << (ok ? "  reconstruction ok\n" : "  reconstruction failed\n");
      }
    } catch (const std::exception& e) {
      std::cout << "  read-out raised: " << e.what() << "\n";
    }
    std::cout << (ok ? "  read-out ok\n" : "  read-out failed\n");
    finished = true;
    result = ok ? 1 : 0;
  };
  while (!ende && cdi.ProcessMessages(-1)) {
  }
  return 0;
}
