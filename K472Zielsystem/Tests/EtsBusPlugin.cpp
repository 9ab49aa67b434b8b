// A plug-in program for the end-to-end download test: started by etshost,
// it answers the download callback the way the program does for an EIB
// download, through TK472Zielsystem made with the ETS connection and the
// device's parameter object, so the target system reaches etshost's bus
// through its ETS adapter and reads the device type from the project. The
// compiler's output is not made here: the container is read from the file
// named by K472ZIELSYSTEM_CONTAINER.
#include <ZielsystemK472.h>

#include <EtsDevice.h>
#include <Zielsystem.h>

#include <Classes.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

bool gEnde = false;

std::string LiesDatei(const char* name) {
  std::ifstream in(name ? name : "", std::ios::binary);
  if (!in) throw std::runtime_error(std::string("no container file: ") + (name ? name : "(not set)"));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's road of an EIB download on one target-system object: the
// setters, the address when the mode asks for it, then the flags, the
// read-out, the compiler (here: its container from the file) and the
// download. The bit of value 4 stands for the bit of value 2 without the
// bit of value 1.
bool Herunterladen(TEts2Cdi& cdi, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t alt,
                   std::uint16_t neu, int dev, HWND wnd) {
  using namespace IxarZielsystemD;
  if (mode & 4) mode = static_cast<std::uint16_t>((mode | 2) & ~1);
  TEtsDeviceParam param(&cdi, dev);
  K472Zielsystem::TK472Zielsystem k472(&cdi, &param);
  k472.SetMedium(mdEib);
  k472.SetWndSupport(wnd);
  k472.SetDeviceId(dev);
  k472.SetNewPhysAddr(neu);
  k472.SetOldPhysAddr(alt);
  k472.SetProg(prog);
  k472.SetMode(static_cast<std::int16_t>(mode));
  if ((mode & 1) && !k472.ProgPhysAddress()) {
    std::cout << "  address not programmed\n";
    return false;
  }
  if ((mode & 2) == 0) return true;
  k472.SetFlags(false, false, false, false, false, false);
  if (!k472.Auslesen()) {
    std::cout << "  read-out failed\n";
    return false;
  }
  int fenster = 0;
  for (auto* f : {k472.pOldDataRegler, k472.pOldDataHeizungsuhr, k472.pOldDataSzenen, k472.pOldDataSteuerfunktion1,
                  k472.pOldDataSteuerfunktion2})
    fenster += f != nullptr;
  std::cout << "  read-out: old data " << (k472.fNoOldData ? "none" : "found") << ", windows " << fenster << "\n";

  const std::string container = LiesDatei(std::getenv("K472ZIELSYSTEM_CONTAINER"));
  k472.pZielsystem->pCompilerOutput->Write(container.data(), static_cast<std::int64_t>(container.size()));
  if (!k472.Download()) return false;
  std::cout << "  project id 0x" << std::hex << k472.pZielsystem->ProjektId.dwSoll << std::dec << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::cout << std::unitbuf;
  TEts2Cdi_Extended1 cdi(nullptr, argc > 1 ? argv[1] : "", false);
  std::cout << "plugin started connected=" << cdi.IsConnected() << "\n";
  cdi.OnWmUserSvStop = [] { gEnde = true; };
  cdi.OnCdiDoDownload2 = [&cdi](bool& finished, int& result, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog,
                                std::uint16_t alt, std::uint16_t neu, int dev, HWND wnd) {
    std::cout << "cb download mode=" << mode << " device=" << dev << "\n";
    bool ok = false;
    try {
      ok = Herunterladen(cdi, mode, prog, alt, neu, dev, wnd);
    } catch (const std::exception& e) {
      std::cout << "  download failed: " << e.what() << "\n";
    }
    std::cout << (ok ? "  download ok\n" : "  download not done\n");
    finished = true;
    result = ok ? 1 : 0;
  };
  while (!gEnde && cdi.ProcessMessages(-1)) {
  }
  std::cout << "plugin ends\n";
  return 0;
}
