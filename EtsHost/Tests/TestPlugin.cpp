// A small plug-in program for the etshost tests: it answers the twelve
// callbacks, prints each with its arguments, and while handling them uses
// the ETS connection the way the real plug-in does (device, objects,
// parameters, group addresses, flags, links, BLOB, profile, meter, bus).
//
// TESTPLUGIN_CRASH=<callback> makes it kill itself inside that callback;
// TESTPLUGIN_GARBAGE=1 makes it send malformed frames while handling the
// import callback; TESTPLUGIN_HANG=1 keeps it asking ETS inside the create
// callback until ETS goes away; TESTPLUGIN_ABORT=1 polls the meter's abort
// in the import callback; TESTPLUGIN_INI=<file> makes it print its process
// id and write two keys of its own profile file in the create callback;
// TESTPLUGIN_ERGEBNIS=<n> makes every callback answer the result n;
// TESTPLUGIN_ANDERER=<command> runs the shell command (another program
// at the project) first thing in the create callback.
// TESTPLUGIN_BEARBEITEN=<file> makes the edit callback go on with visible
// editing, in which the plug-in follows the file's lines: "set ORDER
// VALUE" sets a device parameter of the device, "blob TEXT" stores its
// data, "read DEVICE" reads a device, "other COMMAND" runs the shell
// command, "wait FILE" waits until the file exists, "busy FILE" keeps
// asking ETS (reads of the device, one after the other) until the file
// exists, "kill" kills the plug-in, "return N" hands the device back with N,
// "return-end N" does so and ends the plug-in at once with exit code 0.
// When ETS ends the session after setting the project back, the plug-in
// says "cb session end" and ends at once, as the real one does.
// The export callback writes its file into a folder of its own (removed
// when the plug-in ends); TESTPLUGIN_EXPORT=<path> makes it name that path
// instead and write nothing.
#include <EtsHilfen.h>
#include <EtsProtokoll.h>
#include <WinProfile.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
TEts2Cdi* gCdi = nullptr;
bool gEnde = false;
bool gZurueck = false;
int gBearbeiten = 0;        // the device edited by the lines of TESTPLUGIN_BEARBEITEN
std::string gExportOrdner;  // made at the first export

// The file the export callback names for device `dev`.
std::string ExportDatei(int dev) {
  if (const char* pfad = std::getenv("TESTPLUGIN_EXPORT")) return pfad;
  if (gExportOrdner.empty()) {
    char muster[] = "/tmp/testplugin-export-XXXXXX";
    if (!::mkdtemp(muster)) return "/nonexistent/" + std::to_string(dev) + ".qkp";
    gExportOrdner = muster;
  }
  const std::string datei = gExportOrdner + "/" + std::to_string(dev) + ".qkp";
  std::ofstream(datei, std::ios::binary) << "export of device " << dev << "\n";
  return datei;
}

void Crash(const char* name) {
  const char* c = std::getenv("TESTPLUGIN_CRASH");
  if (c && std::strcmp(c, name) == 0) ::kill(::getpid(), SIGKILL);
}

// The result a callback answers: its own, or the one TESTPLUGIN_ERGEBNIS sets.
int Ergebnis(int eigenes) {
  const char* e = std::getenv("TESTPLUGIN_ERGEBNIS");
  return e && *e ? std::atoi(e) : eigenes;
}

template <typename R>
R Satz() {
  R r{};
  r.Size = sizeof(R);
  return r;
}

int ObjektVonNummer(int dev, int nr) {
  auto o = Satz<DAL_DEVICE_OBJECT>();
  for (int m = DAL_FIRST; gCdi->DalGetDeviceObjectData(m, -1, dev, o) == DAL_OK; m = DAL_NEXT)
    if (o.ObjectNumber == nr) return o.DeviceObjectId;
  return -1;
}

void Geraet(int dev) {
  auto d = Satz<DAL_DEVICE>();
  auto l = Satz<DAL_LINE>();
  auto a = Satz<DAL_AREA>();
  auto p = Satz<DAL_PROJECT>();
  if (gCdi->DalGetDeviceData(DAL_BY_ID, dev, -1, -1, -1, -1, d) != DAL_OK ||
      gCdi->DalGetLineData(DAL_BY_ID, d.LineId, -1, l) != DAL_OK ||
      gCdi->DalGetAreaData(DAL_BY_ID, l.AreaId, -1, a) != DAL_OK ||
      gCdi->DalGetProjectData(DAL_BY_ID, d.ProjectId, p) != DAL_OK) {
    std::cout << "  device " << dev << " not readable\n";
    return;
  }
  std::cout << "  device " << d.DeviceId << " " << a.AreaNumber << "." << l.LineNumber << "." << d.DeviceAddress
            << " '" << d.Name << "' project '" << p.Name << "'\n";
}

void CreateDevice(bool& finished, int& result, int marker, int dev, const std::string&) {
  std::cout << "cb create-device marker=" << marker << " device=" << dev << "\n";
  Crash("create-device");
  if (const char* anderer = std::getenv("TESTPLUGIN_ANDERER"))
    std::cout << "  other program rc=" << std::system(anderer) << "\n";
  if (std::getenv("TESTPLUGIN_HANG")) {
    // Keeps working (asking ETS) until ETS goes away.
    std::cout << "  hanging" << std::endl;
    tagETSINFO info{};
    info.Size = sizeof(info);
    while (gCdi->GetEtsInfo(info)) usleep(50000);
    std::cout << "  ETS gone" << std::endl;
    return;
  }
  Geraet(dev);
  TEtsDeviceParam param(gCdi, dev);
  std::int32_t typ = 0, tasten = 0;
  std::cout << "  param 60 rc=" << int(param.GetDeviceParamData(60, typ)) << " value=0x" << std::hex << typ
            << std::dec << "\n";
  param.GetDeviceParamData(61, tasten);
  std::cout << "  param 61 value=" << tasten << "\n";
  std::list<tagDAL_OBJECT_INFO> objs;
  std::cout << "  set 3300=1 rc=" << int(param.SetDeviceParamData(3300, 1, objs)) << " objects=" << objs.size() << "\n";
  objs.clear();
  std::cout << "  set 100=2 rc=" << int(param.SetDeviceParamData(100, 2, objs)) << " objects=" << objs.size();
  for (const auto& o : objs) std::cout << " [" << o.ObjectNumber << " " << o.Name << " " << o.FunctionText << "]";
  std::cout << "\n";
  objs.clear();
  std::cout << "  set 100=1 rc=" << int(param.SetDeviceParamData(100, 1, objs)) << " objects=" << objs.size() << "\n";
  std::cout << "  DeviceId rc=" << int(param.SetDeviceParamData("DeviceId", dev)) << "\n";
  std::string blob = "<BlobInfo>\r\nTest " + std::to_string(dev) + "\r\n";
  std::cout << "  blob write=" << gCdi->BlobWrite(reinterpret_cast<const unsigned char*>(blob.data()), blob.size(), dev)
            << "\n";
  tagETSINFO info{};
  info.Size = sizeof(info);
  if (gCdi->GetEtsInfo(info))
    std::cout << "  ets version " << (info.EtsVersion >> 16) << "." << (info.EtsVersion & 0xFFFF) << "."
              << (info.EtsVersionLS >> 16) << "." << (info.EtsVersionLS & 0xFFFF) << " module " << info.ModulName
              << "\n";
  TEtsProfile profil(gCdi);
  profil.Write("ZielsystemEIB", "Repeat", 4);
  int rep = 0;
  bool link = true;
  profil.Read("ZielsystemEib", "Repeat", rep, 3);
  profil.Read("[Switches]", "CdiLinkToSubGroup", link, false);
  std::cout << "  profile Repeat=" << rep << " CdiLinkToSubGroup=" << link << "\n";
  if (const char* ini = std::getenv("TESTPLUGIN_INI")) {
    bool ok = WritePrivateProfileStringA("Test", "Geraet", std::to_string(dev), ini) &&
              WritePrivateProfileStringA("Test", "Wert", "gesichert", ini);
    std::cout << "  own profile written=" << ok << "\n";
  }
  {
    TEtsProgressDialog meter(gCdi, nullptr);
    meter.EtsMeterSetText1("Zielsystem");
    meter.EtsMeterSetPosition(50);
    std::cout << "  abort=" << meter.EtsGetAbortFlag() << "\n";
  }
  std::cout << "  bus start=" << gCdi->EibStartComm() << "\n";
  finished = true;
  result = Ergebnis(1);
}

void Link(bool& finished, int& result, int dev, std::int16_t nr, int sub, bool verbinden) {
  std::cout << "cb " << (verbinden ? "link" : "unlink") << " device=" << dev << " object=" << nr << " subgroup=" << sub
            << "\n";
  TEtsGruppenAdressen ga(gCdi, dev);
  ga.LoadAllMainGroups();
  ga.LoadMidSubGroups();
  std::cout << "  address " << ga.GrpAddrString(sub) << "\n";
  int obj = ObjektVonNummer(dev, nr);
  int links = 0;
  auto k = Satz<DAL_SUB_TO_OBJECT>();
  for (int m = DAL_FIRST; gCdi->DalGetSubgroupToObjectData(m, -1, -1, obj, k) == DAL_OK; m = DAL_NEXT) ++links;
  std::cout << "  links of object " << nr << ": " << links << "\n";
  if (verbinden && obj > 0) {
    std::cout << "  read flag off rc=" << gCdi->SqlSetDeviceObjectReadFlag(obj, false) << "\n";
    TEtsSubGroup* neu = nullptr;
    if (ga.CreateGroupAddress(neu, 3, 2, 1, "Neu") && neu)
      std::cout << "  created " << ga.GrpAddrString(neu->GetId()) << " link rc="
                << gCdi->CoLinkObjectToSubGroup(obj, neu->GetId(), -1, false, true, true) << "\n";
    TEtsDeviceParam param(gCdi, dev);
    std::map<std::int32_t, std::uint16_t> assoc;
    TEtsDeviceGrpAddrInfo info(&param, &assoc);
    std::list<std::uint16_t> adressen, eintraege;
    std::cout << "  tables rc=" << int(info.Read()) << int(info.GetDataForGrpAddrTabelle(adressen))
              << int(info.GetDataForVerbindungsTabelle(eintraege)) << std::hex;
    for (auto a : adressen) std::cout << " a" << a;
    for (auto e : eintraege) std::cout << " e" << e;
    std::cout << std::dec << " objects " << param.GetMaxObjectNumber() << "\n";
  }
  finished = true;
  result = Ergebnis(1);
}

// Visible editing of the device `dev` by the lines of TESTPLUGIN_BEARBEITEN.
void Bearbeiten(int dev) {
  std::ifstream in(std::getenv("TESTPLUGIN_BEARBEITEN"));
  for (std::string zeile; std::getline(in, zeile);) {
    std::istringstream w(zeile);
    std::string was, rest;
    w >> was;
    std::getline(w >> std::ws, rest);
    std::cout << "  edit " << zeile << std::endl;
    if (was == "set") {
      TEtsDeviceParam param(gCdi, dev);
      std::list<tagDAL_OBJECT_INFO> objs;
      const auto leer = rest.find(' ');
      std::cout << "  set rc=" << int(param.SetDeviceParamData(std::stoi(rest.substr(0, leer)),
                                                               std::stoi(rest.substr(leer + 1)), objs))
                << std::endl;
    } else if (was == "blob") {
      std::cout << "  blob write="
                << gCdi->BlobWrite(reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), dev) << std::endl;
    } else if (was == "read") {
      Geraet(std::stoi(rest));
    } else if (was == "other") {
      std::cout << "  other program rc=" << std::system(rest.c_str()) << std::endl;
    } else if (was == "wait") {
      std::cout << "  waiting" << std::endl;
      // Bounded only so that a test that stops half-way leaves no plug-in
      // behind for long; a test makes the file long before.
      for (int i = 0; i < 6000 && !std::filesystem::exists(rest); ++i) usleep(50000);
    } else if (was == "busy") {
      std::cout << "  waiting" << std::endl;
      auto d = Satz<DAL_DEVICE>();
      const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(300);
      while (!std::filesystem::exists(rest) && std::chrono::steady_clock::now() < bis &&
             gCdi->DalGetDeviceData(DAL_BY_ID, dev, -1, -1, -1, -1, d) == DAL_OK) {
      }
    } else if (was == "kill") {
      ::kill(::getpid(), SIGKILL);
    } else if (was == "return") {
      gCdi->ReturnToEts(std::stoi(rest));
      return;
    } else if (was == "return-end") {
      // The program closes with its return, as the discard does, here
      // without waiting for ETS's answer: it is gone before ETS goes on.
      EtsSende(gCdi->GetConnectionFd(), TEtsNachricht(TEtsArt::Anfrage, TEtsOp::ReturnToEts).I32(std::stoi(rest)));
      std::_Exit(0);
    }
  }
}

void Antwort(const char* name, bool& finished, int& result, int r, bool f) {
  Crash(name);
  finished = f;
  result = Ergebnis(r);
}

void Garbage(int fd) {
  // a frame with a bad header: refused with an error answer
  const unsigned char kaputt[] = {5, 0, 0, 0, 'X', 'Y', 1, 2, 3};
  if (write(fd, kaputt, sizeof(kaputt)) != sizeof(kaputt)) return;
  std::vector<std::uint8_t> antwort;
  if (EtsEmpfange(fd, antwort, 5000) == TEtsEmpfang::Ok) {
    TEtsLeser l(antwort);
    std::cout << "garbage answered kind=" << int(l.Art()) << " '" << l.Text() << "'\n";
  }
  // a request with a truncated body
  EtsSende(fd, TEtsNachricht(TEtsArt::Anfrage, TEtsOp::CoLink).U8(1));
  if (EtsEmpfange(fd, antwort, 5000) == TEtsEmpfang::Ok)
    std::cout << "truncated answered kind=" << int(TEtsLeser(antwort).Art()) << "\n";
  std::cout << std::flush;
}
}  // namespace

int main(int argc, char** argv) {
  std::cout << std::unitbuf;
  std::string modul = argc > 1 ? argv[1] : "";
  const char* pfad = std::getenv(EtsSocketUmgebung);
  if (pfad) {
    struct stat st{};
    std::string ordner = std::string(pfad).substr(0, std::string(pfad).rfind('/'));
    if (stat(ordner.c_str(), &st) == 0) std::cout << "socket folder mode " << std::oct << (st.st_mode & 0777) << std::dec << "\n";
  }
  TEts2Cdi_Extended1 cdi(nullptr, modul, false);
  gCdi = &cdi;
  std::cout << "plugin started module=" << modul << " connected=" << cdi.IsConnected() << std::endl;
  if (std::getenv("TESTPLUGIN_INI")) std::cout << "plugin pid=" << ::getpid() << std::endl;

  cdi.OnWmUserSvStop = [] {
    std::cout << "cb stop\n";
    gEnde = true;
  };
  cdi.OnSitzungsEnde = [] {
    std::cout << "cb session end" << std::endl;
    if (!gExportOrdner.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(gExportOrdner, ec);
    }
    std::_Exit(0);
  };
  cdi.OnCdiCreateDevice = CreateDevice;
  cdi.OnCdiEditParameters = [](bool& f, int& r, int dev) {
    std::cout << "cb edit-parameters device=" << dev << "\n";
    Antwort("edit-parameters", f, r, 1, false);
    if (std::getenv("TESTPLUGIN_BEARBEITEN"))
      gBearbeiten = dev;
    else
      gZurueck = true;
  };
  cdi.OnCdiDeleteDevice = [](bool& f, int& r, int dev) {
    std::cout << "cb delete-device device=" << dev << "\n";
    Antwort("delete-device", f, r, 0, true);
  };
  cdi.OnCdiDoDownload2 = [](bool& f, int& r, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t alt,
                            std::uint16_t neu, int dev, HWND) {
    std::cout << "cb download mode=" << mode << " old=0x" << std::hex << alt << " new=0x" << neu << std::dec
              << " device=" << dev << "\n";
    const int rc = gCdi->EibDbDoDownload2(nullptr, dev, neu, alt, prog, mode);
    std::cout << "  bus download rc=" << rc << "\n";
    Antwort("download", f, r, rc == 0 ? 1 : 0, true);
  };
  cdi.OnCdiLinkObjToSubGroup = [](bool& f, int& r, int dev, std::int16_t nr, int sub) { Link(f, r, dev, nr, sub, true); };
  cdi.OnCdiUnlinkObjFromSubGroup = [](bool& f, int& r, int dev, std::int16_t nr, int sub) {
    Link(f, r, dev, nr, sub, false);
  };
  cdi.OnCdiEditObject = [](bool& f, int& r, int obj) {
    std::cout << "cb edit-object object=" << obj << "\n";
    Antwort("edit-object", f, r, 1, false);
    gZurueck = true;
  };
  cdi.OnCdiExportDevice = [](bool& f, int& r, std::vector<std::string>& files, int dev) {
    std::cout << "cb export device=" << dev << "\n";
    files.push_back(ExportDatei(dev));
    Antwort("export", f, r, 1, true);
  };
  cdi.OnCdiImportDevice = [](bool& f, int& r, int dev) {
    std::cout << "cb import device=" << dev << "\n";
    // While ETS waits for this callback's answer, it must refuse garbage.
    if (std::getenv("TESTPLUGIN_GARBAGE")) Garbage(gCdi->GetConnectionFd());
    if (std::getenv("TESTPLUGIN_ABORT")) {
      // A long operation that polls the meter for the user's abort.
      TEtsProgressDialog meter(gCdi, nullptr);
      meter.EtsMeterSetText1("Warten");
      std::cout << "  waiting for abort" << std::endl;
      bool abbruch = false;
      for (int i = 0; i < 6000 && !(abbruch = meter.EtsGetAbortFlag()); ++i) usleep(50000);
      std::cout << "  aborted=" << abbruch << " again=" << meter.EtsGetAbortFlag() << std::endl;
      return Antwort("import", f, r, abbruch ? 0 : 1, true);
    }
    Antwort("import", f, r, 1, true);
  };
  cdi.OnCdiCopyDevice = [](bool& f, int& r, int neu, int quelle, bool flag) {
    std::cout << "cb copy new=" << neu << " source=" << quelle << " flag=" << flag << "\n";
    unsigned char* data = nullptr;
    unsigned long len = 0;
    bool ok = gCdi->BlobRead(data, len, quelle) && gCdi->BlobWrite(data, len, neu);
    Antwort("copy", f, r, ok ? 1 : 0, true);
  };
  cdi.OnCdiDoReconstruct = [](bool& f, int& r, int mode, int app, int dev, std::string& datei) {
    std::cout << "cb reconstruct mode=" << mode << " application=" << app << " device=" << dev << " file=" << datei
              << "\n";
    datei = datei.substr(0, datei.rfind('/') + 1) + "0000.x19";
    Antwort("reconstruct", f, r, 1, true);
  };

  while (!gEnde && cdi.ProcessMessages(-1)) {
    std::cout << std::flush;
    if (gZurueck) {
      gZurueck = false;
      cdi.ReturnToEts(1);
    }
    if (gBearbeiten) {
      const int dev = gBearbeiten;
      gBearbeiten = 0;
      Bearbeiten(dev);
    }
  }
  if (!gExportOrdner.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(gExportOrdner, ec);
  }
  std::cout << "plugin ends" << std::endl;
  return 0;
}
