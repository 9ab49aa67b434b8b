// A plug-in program for the end-to-end download test: started by etshost,
// it answers the download callback the way the program does for an EIB
// download, through TK472Zielsystem made with the ETS connection alone, so
// the target system reaches etshost's bus through its ETS adapter. The
// compiler's output is not made here: the container is read from the file
// named by K472ZIELSYSTEM_CONTAINER.
#include <ZielsystemK472.h>

#include <EtsDevice.h>
#include <Zielsystem.h>

#include <Classes.h>
#include <Ets2Cdi.h>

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

// Address programming when the mode asks for it, then the download road of
// the target system: read the device out, build the images from the
// container and the old data, transfer, write the new old data.
bool Herunterladen(TEts2Cdi& cdi, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t alt,
                   std::uint16_t neu, int dev, HWND wnd) {
  using namespace IxarZielsystemD;
  K472Zielsystem::TK472Zielsystem k472(&cdi, nullptr);
  TZielsystem& zs = *k472.pZielsystem;
  zs.SetMedium(mdEib);
  zs.SetWndSupport(wnd);
  zs.SetDeviceId(dev);
  zs.SetNewPhysAddr(neu);
  zs.SetOldPhysAddr(alt);
  zs.SetProg(prog);
  zs.SetMode(static_cast<std::int16_t>(mode));
  if ((mode & 1) && !zs.ProgPhysAddress()) {
    std::cout << "  address not programmed\n";
    return false;
  }
  if ((mode & 2) == 0) return true;

  const std::string container = LiesDatei(std::getenv("K472ZIELSYSTEM_CONTAINER"));
  zs.pCompilerOutput->Write(container.data(), static_cast<std::int64_t>(container.size()));

  zs.Connect();
  zs.ApplicationStop("Applikation anhalten");
  zs.SystemInfo("System-Info lesen");
  zs.ProjectIdRead("Projekt-ID lesen");
  zs.Disconnect();

  zs.pEtsDevice->Einlesen();
  zs.pEtsDevice->DatenReadFromFile("Daten einlesen");
  zs.pEtsDevice->DatenErfassen();
  zs.Connect();
  zs.ApplicationStop("Applikation anhalten");
  zs.pEtsDevice->Download(dlmFast);
  zs.ApplicationStart("Applikation wird gestartet");
  zs.Disconnect();
  zs.pEtsDevice->DatenWriteToFile("Daten speichern");
  std::cout << "  project id 0x" << std::hex << zs.ProjektId.dwSoll << std::dec << "\n";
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
    result = ok ? 0 : 1;
  };
  while (!gEnde && cdi.ProcessMessages(-1)) {
  }
  std::cout << "plugin ends\n";
  return 0;
}
