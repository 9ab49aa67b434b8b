// etshost: plays ETS for the plug-in. Each command names the project file
// (an SQLite database) it works on; the file is the project.
#include "Bus.h"
#include "Demo.h"
#include "GeraetBus.h"
#include "ProjektDb.h"
#include "ProjektSperre.h"
#include "Produkt.h"
#include "Sitzung.h"

#include <DateiErsetzen.h>
#include <Win1252.h>
#include <WinProfile.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace EtsHost;

namespace {

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitFehler = 1;     // the operation failed
constexpr int ExitAufruf = 2;     // wrong command line
constexpr int ExitProjekt = 3;    // project file missing, foreign or damaged
constexpr int ExitSitzung = 4;    // the plug-in could not be run or went away

const char* const Hilfe = R"(etshost - plays ETS for the K472 plug-in on an ETS project file.

Usage: etshost COMMAND [ARGUMENTS] [OPTIONS]

Project commands (PROJECT is the project file):
  create PROJECT [--name TEXT]           make a new project file
  add-device PROJECT AREA.LINE.DEVICE --type 18|19|22 --buttons 1..14 [--name TEXT]
                                         add a K472 device; prints its id
  add-group PROJECT ADDRESS [NAME]       add a group address (M/M/S or M/S; not 0/0/0)
  groups PROJECT                         list the group addresses
  devices PROJECT                        list the devices (a damaged one as damaged,
                                         and the command then fails with 3)
  objects PROJECT DEVICE                 list a device's objects with their flags
  params PROJECT DEVICE                  list a device's parameters
  links PROJECT [DEVICE]                 list the object links
  blob PROJECT DEVICE                    print a device's BLOB
  link PROJECT DEVICE-OBJECT ADDRESS [--send]
  unlink PROJECT DEVICE-OBJECT ADDRESS
  set-profile PROJECT SECTION KEY VALUE  set a key of the ETS profile
  set-levels PROJECT 2|3                 group address levels in ETS's INI file

Plug-in commands:
  call PROJECT CALLBACK [ARGUMENTS]      start the plug-in, call one callback, stop it
  run PROJECT [SCRIPT]                   run a script of callbacks in one session
                                         (one callback per line; '-' or none: stdin)
  Callbacks and their arguments:
    create-device DEVICE [MARKER]        edit-parameters DEVICE
    delete-device DEVICE                 edit-object DEVICE-OBJECT
    download DEVICE MODE                 export DEVICE
    link DEVICE OBJECT-NUMBER ADDRESS    import DEVICE
    unlink DEVICE OBJECT-NUMBER ADDRESS  copy NEW-DEVICE SOURCE-DEVICE [FLAG]
                                         (the new device first takes the source's
                                         parameter values, as ETS copies a device)
    reconstruct MODE APPLICATION DEVICE FILE
    stop                                 (nothing to do, and no error, when the plug-in
                                         has ended by itself with success, as after a
                                         discard)
    wait-end [SECONDS]                   (scripts only) wait until the plug-in ends by
                                         itself (close time-out, download), default 60 s
  Short forms, each starting the plug-in for one callback:
  edit PROJECT DEVICE [--headless]       open the device in the program's window
                                         (edit-parameters); returns when the user
                                         hands the device back to ETS. Without a
                                         display it needs --headless (the device is
                                         opened unseen and handed back at once) or a
                                         scripted user in K47_BEDIENUNG
  create-device, delete-device, copy, export, import, download PROJECT ARGUMENTS
                                         the callback of that name
  Options: --plugin PATH (default: K47 beside etshost)
           --module NAME (default: 244_K472)
           --device FILE  put a simulated K472 on the bus, kept in the k472sim
                          state FILE (made fresh, waiting in programming mode,
                          when missing); without it no device answers

Demo:
  demo [FOLDER] [--headless]             the whole road on a simulated device (in FOLDER
                                         or a new temporary folder): the program creates
                                         and configures a K472, compiles, downloads it
                                         over the bus, reads it back and rebuilds it;
                                         with a display it then opens the program's
                                         window on the device (--headless never does)

Other options: --product FILE (default: K472.produkt beside etshost), --help.
Ctrl-C aborts a running progress meter; while none is open it ends the
session at once (exit code 4), whatever the plug-in sends after it.
One session per project at a time: a plug-in session (edit, download and
every other callback, call, run, the demo on its project) and every other
command that writes the project hold the project until they end, with a
lock on the project file itself, which goes with the process (a killed
etshost holds nothing). The lock is the file's, by whatever name it is
reached (a hard link, a symbolic link, a bind mount); it needs only read
access and writes no file, so it never keeps out a user who may write the
project because another user held it before (a PROJECT.lock file an
earlier etshost left is not used). Meanwhile every other etshost that
would write the project is refused at once, before a plug-in starts, with
one message naming the holder's process and device, and ends with 3; two
sessions on different devices of one project too. A project file with more
than one name (hard links) is written by no etshost (SQLite keeps a
database whole under one name only): every command that writes says so
and ends with 3, until the other names are removed. The readers (groups,
devices, objects, params, links, blob, and sqlite3) work as before.
A project in a folder the user cannot write: SQLite keeps the project's
-wal and -shm files beside it, so every command that writes says that the
folder cannot be written and ends with 3, and the readers read only while
those files are there (a user who may write the folder has the project
open), else say so likewise. A project file the user cannot write refuses
the commands that write the same way.
A damaged device (see 'devices') is refused by every command and callback
that names it, 'delete-device' too: the device is not deleted, nothing
changes and the command ends with 3.
What a plug-in session writes (the plug-in's requests and ETS's own steps
around its callbacks) lasts at a lasting point: when the plug-in stores a
device's data, or hands a device back with success (a callback answered
with result 1, or the return to ETS with a non-zero value after editing);
ETS's removal of the device at the end of delete-device lasts once made.
When the session ends otherwise (the return with 0 on discard, a callback
answered with failure, the plug-in or etshost killed, Ctrl-C, a session
etshost refuses), the project is as it was at its last lasting point;
after a refusal nothing lasts. Other programs (sqlite3, say) read the last
lasting state meanwhile; one that writes waits while the session holds
writes that have not lasted yet, and fails after 5 s. When etshost refuses
a session part-way (the plug-in reads a damaged record, a damaged group
address linked to its device say, or stored data larger than the link
carries; the session would write while another program holds a lock on
the database for more than 5 s, or the project file does not take a
write: full disk, read-only), it says why in one message and ends the
plug-in at once rather than let it edit on in a session of which nothing
more can last (exit code 3).
Exit codes: 0 ok, 1 operation failed (also when the plug-in answers the
callback of 'call' or of a short form with failure, or when etshost cannot
read a file the plug-in's export names), 2 usage error,
3 project file error (also when another session holds the project, when
this user cannot write the project's folder or file, and when etshost
refused a session because the project is damaged, holds data larger than
the link carries, or did not take a write; such a session leaves the
project as it was at its last lasting point before the refusal),
4 plug-in session error (also Ctrl-C).
)";

struct EAufruf : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::filesystem::path ProgrammOrdner() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : p.parent_path();
}

struct TOptionen {
  std::vector<std::string> Pos;
  std::map<std::string, std::string> Opt;
  bool Send = false;
};

TOptionen Parse(int argc, char** argv) {
  TOptionen o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--send") {
      o.Send = true;
    } else if (a == "--headless") {
      o.Opt[a] = "1";
    } else if (a == "--plugin" || a == "--module" || a == "--product" || a == "--name" || a == "--type" ||
               a == "--buttons" || a == "--device") {
      if (i + 1 >= argc) throw EAufruf("option " + a + " needs a value");
      o.Opt[a] = argv[++i];
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      throw EAufruf("unknown option " + a);
    } else {
      o.Pos.push_back(a);
    }
  }
  return o;
}

int Zahl(const std::string& s, const std::string& was) {
  try {
    std::size_t pos = 0;
    long v = std::stol(s, &pos, 0);
    if (pos == s.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
  } catch (const std::exception&) {
  }
  throw EAufruf(was + " is not a number: '" + s + "'");
}

void Anzahl(const TOptionen& o, std::size_t min, std::size_t max) {
  if (o.Pos.size() < min || o.Pos.size() > max)
    throw EAufruf("wrong number of arguments for '" + o.Pos[0] + "' (see etshost --help)");
}

std::uint16_t Adresse(const std::string& s) {
  auto a = ParseGruppenAdresse(s);
  if (!a) throw EAufruf("not a group address: '" + s + "' (main/middle/sub or main/sub)");
  return *a;
}

TProdukt Produkt(const TOptionen& o) {
  auto it = o.Opt.find("--product");
  return LiesProdukt(it != o.Opt.end() ? std::filesystem::path(it->second) : ProgrammOrdner() / "K472.produkt");
}

bool DreiStufen(const TProjektDb& db) { return db.EtsInfo().GroupLevels == 3; }

std::string Flags(const TObjektZeile& z) {
  std::string f;
  f += z.Comm ? 'C' : '-';
  f += z.Read ? 'R' : '-';
  f += z.Write ? 'W' : '-';
  f += z.Trans ? 'T' : '-';
  f += z.Update ? 'U' : '-';
  return f;
}

// Every device, a damaged one as damaged; then the first damaged one is
// refused as every other command refuses it (the command fails: the
// project is damaged).
void Geraete(const TProjektDb& db) {
  const TGeraetZeile* beschaedigt = nullptr;
  const std::vector<TGeraetZeile> geraete = db.Geraete();
  for (const auto& g : geraete) {
    if (!g.Schaden.empty()) {
      std::cout << "device " << g.Id << "  damaged: " << g.Schaden << "\n";
      if (!beschaedigt) beschaedigt = &g;
      continue;
    }
    std::cout << "device " << g.Id << "  " << g.Bereich << "." << g.Linie << "." << g.Adresse << "  type " << g.Typ
              << "  " << g.Name << " (" << g.Beschreibung << ")\n";
  }
  std::cout.flush();
  if (beschaedigt) throw db.GeraetBeschaedigt(beschaedigt->Id, beschaedigt->Schaden);
}

// Whether the project holds the device `id`; its row is read as the
// plug-in reads it, so a damaged one is refused here as there (EProjekt).
bool GeraetDa(const TProjektDb& db, int id) {
  DAL_DEVICE d{};
  return db.Lies(id, d);
}

// The device id of the command line, which must name a device of the
// project (a damaged one is refused: EProjekt).
int GeraetDesProjekts(const TProjektDb& db, const std::string& text) {
  const int id = Zahl(text, "device");
  if (!GeraetDa(db, id)) throw EAufruf("no such device " + text + " in the project");
  return id;
}

// The device of a device object is read before ETS changes the object's
// links, so that a damaged device refuses them (EProjekt).
void GeraetDesObjekts(const TProjektDb& db, int deviceObjectId) {
  DAL_DEVICE_OBJECT objekt{};
  if (db.Lies(deviceObjectId, objekt)) GeraetDa(db, objekt.DeviceId);
}

void Gruppen(const TProjektDb& db) {
  bool drei = DreiStufen(db);
  for (const auto& g : db.Gruppen())
    std::cout << "group " << GruppenAdresseText(g.Adresse, drei) << "  id " << g.SubgroupId << "  type "
              << g.AdressTyp << "  " << g.Name << "\n";
}

void Links(const TProjektDb& db, int dev) {
  bool drei = DreiStufen(db);
  const std::vector<TLinkZeile> links = db.Links(dev);
  // The links of a device are read with the device, so a damaged one
  // refuses the list as naming it would.
  std::set<int> geraete;
  for (const auto& k : links)
    if (geraete.insert(k.DeviceId).second) GeraetDa(db, k.DeviceId);
  for (const auto& k : links)
    std::cout << "link " << k.LinkId << "  device " << k.DeviceId << " object " << k.ObjektNummer << " (id "
              << k.DeviceObjectId << ") -> " << GruppenAdresseText(k.Adresse, drei) << (k.Send ? "  sending" : "")
              << "\n";
}

// ---------------------------------------------------------------- callbacks

// ETS packs the files the plug-in names at its export, and unpacks them into
// its work folder when the device comes back (where the plug-in's import
// looks): etshost copies each into the work folder under its own name. The
// copy replaces what is there (a link in its place is not written through).
// Answers why the file was not taken (said on stderr), empty when it was.
std::string ExportDateiUebernehmen(const TProjektDb& db, const std::string& datei) {
  const std::filesystem::path quelle(datei);
  const std::string name = quelle.filename().string();
  const std::filesystem::path ziel = std::filesystem::path(db.EtsInfo().WorkDir) / name;
  std::error_code ec;
  std::ifstream in;
  if (!name.empty() && name != "." && name != ".." && std::filesystem::is_regular_file(quelle, ec))
    in.open(quelle, std::ios::binary);
  std::ostringstream inhalt;
  if (in) inhalt << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    const std::string grund = "cannot read the export file " + datei;
    std::cerr << "etshost: " << grund << "; nothing copied into the ETS work folder" << std::endl;
    return grund;
  }
  std::filesystem::create_directories(ziel.parent_path(), ec);
  if (!DateiErsetzen(ziel.string(), inhalt.str())) {
    const std::string grund = "cannot copy the export file " + datei + " into " + ziel.string();
    std::cerr << "etshost: " << grund << std::endl;
    return grund;
  }
  std::cout << "export file copied into the ETS work folder: " << ziel.string() << std::endl;
  return {};
}
// An option the demo sets for its sessions (not one of the command line):
// the link callbacks are reported in one line.
constexpr const char* LinksZusammenfassen = "links-zusammenfassen";

std::string JaNein(bool b) { return b ? "true" : "false"; }

// The link callbacks of a session that reports them in one line.
struct TLinkSumme {
  int Anzahl = 0;
  int Fehler = 0;
};

// The first callback of a session whose answer was failure (a result other
// than 1), as "NAME (result=N)"; empty when none failed. EtsSchritt: why
// the first step that ETS takes itself after a callback (taking the
// export's files) failed, which fails the command, one callback or a script.
struct TFehlschlag {
  std::string Erster;
  std::string EtsSchritt;
  void Pruefen(const std::string& name, const TRueckrufErgebnis& e) {
    if (e.Result != 1 && Erster.empty()) Erster = name + " (result=" + std::to_string(e.Result) + ")";
  }
};

// Runs one line of a callback script; with `summe`, link callbacks are
// counted there instead of printed one by one. A callback that answers
// failure is noted in `fehlschlag`.
void RueckrufZeile(TProjektDb& db, TSitzung& s, const std::vector<std::string>& w, TLinkSumme* summe,
                   TFehlschlag& fehlschlag) {
  if (w.empty()) return;
  const std::string& name = w[0];
  auto arg = [&](std::size_t i, const char* was) -> int {
    if (i >= w.size()) throw EAufruf("'" + name + "' needs " + was);
    return Zahl(w[i], was);
  };
  auto drucke = [&](const TRueckrufErgebnis& e) {
    std::cout << name << ": result=" << e.Result << " finished=" << JaNein(e.Finished) << std::endl;
    fehlschlag.Pruefen(name, e);
  };
  if (name == "wait-end") {
    int sekunden = w.size() > 1 ? arg(1, "a number of seconds") : 60;
    for (int ms = 0; s.Laeuft() && ms < sekunden * 1000; ms += 100) {
      s.AbbruchPruefen("while waiting for the plug-in to end");
      s.Bedienen(100);
    }
    if (s.Laeuft()) throw ESitzung("the plug-in did not end within " + std::to_string(sekunden) + " s");
    std::cout << "wait-end: the plug-in ended" << std::endl;
  } else if (name == "stop") {
    try {
      s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbStop));
      std::cout << "stop: sent" << std::endl;
    } catch (const ESitzung&) {
      // A plug-in that ended by itself with success before or while it was
      // asked to stop (the discard's return closes the program) has done
      // what the stop asks; Ctrl-C still ends the session.
      if (!s.SelbstBeendet()) throw;
      s.AbbruchPruefen();
      std::cout << "stop: the plug-in had ended by itself" << std::endl;
    }
  } else if (name == "edit-parameters") {
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbEditParameters).I32(arg(1, "a device id"))));
  } else if (name == "create-device") {
    int dev = arg(1, "a device id");
    int marker = w.size() > 2 ? arg(2, "a marker") : 0;
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbCreateDevice).I32(marker).I32(dev).Text("")));
  } else if (name == "delete-device") {
    int dev = arg(1, "a device id");
    // A damaged device is refused before the plug-in hears of its deletion
    // and before ETS removes anything: it stays as it is.
    GeraetDa(db, dev);
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbDeleteDevice).I32(dev)));
    // As ETS does: unlink every object of the device, then remove it.
    for (const auto& k : db.Links(dev)) {
      db.Trennen(k.DeviceObjectId, k.SubgroupId);
      auto e = s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbUnlinkObjFromSubGroup)
                              .I32(dev)
                              .I16(static_cast<std::int16_t>(k.ObjektNummer))
                              .I32(k.SubgroupId));
      std::cout << "unlink (object " << k.ObjektNummer << "): result=" << e.Result << std::endl;
      fehlschlag.Pruefen("unlink", e);
    }
    db.GeraetLoeschen(dev);
    // ETS's removal of the device is its own step, which lasts once done.
    db.Behalten();
  } else if (name == "download") {
    int dev = arg(1, "a device id");
    int mode = arg(2, "a mode");
    DAL_DEVICE d{};
    DAL_LINE li{};
    DAL_AREA ar{};
    if (!db.Lies(dev, d) || !db.Lies(d.LineId, li) || !db.Lies(li.AreaId, ar)) throw EAufruf("no such device");
    auto pa = static_cast<std::uint16_t>((ar.AreaNumber << 12) | (li.LineNumber << 8) | (d.DeviceAddress & 0xFF));
    tagEIB_BASE_PROGRAMMING prog{};
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbDoDownload2)
                          .U16(static_cast<std::uint16_t>(mode))
                          .Bytes(prog.Data, sizeof(prog.Data))
                          .U16(pa)
                          .U16(pa)
                          .I32(dev)));
  } else if (name == "link" || name == "unlink") {
    int dev = arg(1, "a device id");
    int nr = arg(2, "an object number");
    if (w.size() < 4) throw EAufruf("'" + name + "' needs a group address");
    GeraetDa(db, dev);  // a damaged device is refused before ETS changes its links
    auto sub = db.SubgroupVonAdresse(Adresse(w[3]));
    if (!sub) throw EAufruf("no group address " + w[3] + " in the project");
    auto obj = db.ObjektIdVonNummer(dev, nr);
    // ETS changes its database first, then tells the plug-in; the change
    // lasts with the callback's writes, when the plug-in answers success.
    if (name == "link") {
      if (!obj) throw EAufruf("device " + std::to_string(dev) + " has no object " + std::to_string(nr));
      int r = db.Verbinden(*obj, *sub, -1);
      if (r != 1) throw EAufruf("ETS cannot link: " + std::string(r == -2 ? "wrong object type" : "failed"));
    } else if (obj) {
      db.Trennen(*obj, *sub);
    }
    TEtsOp op = name == "link" ? TEtsOp::CbLinkObjToSubGroup : TEtsOp::CbUnlinkObjFromSubGroup;
    const auto e = s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, op).I32(dev).I16(static_cast<std::int16_t>(nr)).I32(*sub));
    if (summe && name == "link") {
      ++summe->Anzahl;
      if (e.Result != 1) ++summe->Fehler;
      fehlschlag.Pruefen(name, e);
    } else {
      drucke(e);
    }
  } else if (name == "edit-object") {
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbEditObject).I32(arg(1, "a device object id"))));
  } else if (name == "export") {
    auto e = s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbExportDevice).I32(arg(1, "a device id")));
    drucke(e);
    for (const auto& f : e.Dateien) {
      std::cout << "export file: " << f << std::endl;
      const std::string grund = ExportDateiUebernehmen(db, f);
      if (!grund.empty() && fehlschlag.EtsSchritt.empty()) fehlschlag.EtsSchritt = "export: " + grund;
    }
  } else if (name == "import") {
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbImportDevice).I32(arg(1, "a device id"))));
  } else if (name == "copy") {
    int neu = arg(1, "a new device id"), quelle = arg(2, "a source device id");
    bool flag = w.size() > 3 && arg(3, "a flag") != 0;
    // Damaged devices are refused before ETS copies the parameter values.
    GeraetDa(db, quelle);
    GeraetDa(db, neu);
    // As ETS does: the copy takes the source's parameter values and with them
    // its objects (without links) before the plug-in copies its own data.
    const auto neuePar = db.Parameter(neu);
    for (const auto& p : db.Parameter(quelle))
      for (const auto& n : neuePar)
        if (n.DisplayOrder == p.DisplayOrder && n.Wert != p.Wert) db.SetzeParameter(n.DeviceParamId, p.Wert);
    drucke(s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbCopyDevice).I32(neu).I32(quelle).Bool(flag)));
  } else if (name == "reconstruct") {
    int mode = arg(1, "a mode"), app = arg(2, "an application number"), dev = arg(3, "a device id");
    if (w.size() < 5) throw EAufruf("'reconstruct' needs a file name");
    auto e = s.Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbDoReconstruct)
                            .I32(mode)
                            .I32(app)
                            .I32(dev)
                            .Text(Utf8ToWin1252(w[4])));
    drucke(e);
    std::cout << "file: " << e.DateiName << std::endl;
  } else {
    throw EAufruf("unknown callback '" + name + "'");
  }
}

std::vector<std::string> Woerter(const std::string& zeile) {
  std::istringstream in(zeile);
  std::vector<std::string> w;
  std::string t;
  while (in >> t) w.push_back(t);
  return w;
}

// Runs the callbacks of `zeilen` in one session of the plug-in. With
// `fehlschlagScheitert` (the commands of one callback), a callback that
// answers failure fails the command.
int Sitzung(TProjektDb& db, const TOptionen& o, const std::vector<std::vector<std::string>>& zeilen,
            bool fehlschlagScheitert = false) {
  auto plugin = o.Opt.count("--plugin") ? std::filesystem::path(o.Opt.at("--plugin")) : ProgrammOrdner() / "K47";
  std::string modul = o.Opt.count("--module") ? o.Opt.at("--module") : "244_K472";
  static const std::set<std::string> namen = {"stop",     "edit-parameters", "create-device", "delete-device",
                                              "download", "link",            "unlink",        "edit-object",
                                              "export",   "import",          "copy",          "reconstruct",
                                              "wait-end"};
  for (const auto& w : zeilen)
    if (!namen.count(w[0])) throw EAufruf("unknown callback '" + w[0] + "' (see etshost --help)");
  std::unique_ptr<TBus> bus;
  TGeraetBus* geraet = nullptr;
  if (o.Opt.count("--device")) {
    // The manufacturer code is the number the module name starts with.
    std::optional<std::uint8_t> hersteller;
    if (modul.size() >= 3 && std::all_of(modul.begin(), modul.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
      hersteller = static_cast<std::uint8_t>(std::stoi(modul.substr(0, 3)));
    try {
      auto g = std::make_unique<TGeraetBus>(o.Opt.at("--device"), hersteller);
      geraet = g.get();
      bus = std::move(g);
    } catch (const std::exception& e) {
      throw EAufruf(std::string("--device: ") + e.what());
    }
  } else {
    bus = std::make_unique<TKeinGeraet>();
  }
  TSitzung s(db, *bus);
  // The session's writes, ETS's own around its callbacks too, last at its
  // lasting points (the plug-in stores a device's data or hands a device
  // back with success); whatever ends it otherwise leaves the project as it
  // was at the last one. A session etshost refuses (exit code 3) keeps
  // nothing from the refusal on.
  TProjektDb::TSitzungsTransaktion transaktion(db);
  const auto verweigert = [] {
    std::cerr << "etshost: the project is left as it was at the session's last lasting point before the refusal"
              << std::endl;
  };
  AbbruchBehandeln();
  try {
    s.Starten(plugin, modul);
  } catch (...) {
    if (geraet) geraet->NeuesGeraetVerwerfen();
    throw;
  }
  TLinkSumme summe;
  TLinkSumme* zusammenfassen = o.Opt.count(LinksZusammenfassen) ? &summe : nullptr;
  TFehlschlag fehlschlag;
  try {
    try {
      for (const auto& w : zeilen) {
        RueckrufZeile(db, s, w, zusammenfassen, fehlschlag);
        if (w[0] == "stop" || w[0] == "wait-end") break;
      }
    } catch (const EAufruf&) {
      s.Beenden();  // a bad script line still ends the plug-in in order
      throw;
    } catch (const EProjekt&) {
      db.Verweigern();  // a damaged record that a line names refuses the session
      s.Beenden();      // and the plug-in still ends in order
      verweigert();
      throw;
    }
    // Stops the plug-in unless the script did, and waits for it to end.
    s.Beenden();
  } catch (const ESitzungVerweigert&) {
    // etshost refused the session part-way because of the project (a
    // damaged record the plug-in read, stored data larger than the link
    // carries, a write the project file did not take): the plug-in was
    // ended at once.
    db.Verweigern();
    verweigert();
    throw;
  }
  if (summe.Anzahl > 0)
    std::cout << "link: " << summe.Anzahl << " callbacks, "
              << (summe.Fehler == 0 ? std::string("each with result=1")
                                    : std::to_string(summe.Fehler) + " without result=1")
              << std::endl;
  if (geraet) std::cout << geraet->Bericht();
  std::cout << s.Kosten();
  if (!fehlschlag.EtsSchritt.empty()) {
    std::cerr << "etshost: " << fehlschlag.EtsSchritt << "\n";
    return ExitFehler;
  }
  if (fehlschlagScheitert && !fehlschlag.Erster.empty()) {
    std::cerr << "etshost: the plug-in answered failure to " << fehlschlag.Erster << "\n";
    return ExitFehler;
  }
  return ExitOk;
}

// ---------------------------------------------------------------- commands

int Demo(const TOptionen& o) {
  std::filesystem::path ordner;
  if (o.Pos.size() > 1) {
    ordner = o.Pos[1];
    std::filesystem::create_directories(ordner);
  } else {
    std::string muster = (std::filesystem::temp_directory_path() / "etshost-demo-XXXXXX").string();
    std::vector<char> p(muster.begin(), muster.end());
    p.push_back(0);
    if (!::mkdtemp(p.data())) throw EProjekt("cannot make a temporary folder");
    ordner = p.data();
  }
  TDemoLauf lauf;
  lauf.Produkt = Produkt(o);
  lauf.ProgrammOrdner = ProgrammOrdner();
  lauf.Headless = o.Opt.count("--headless") > 0;
  lauf.Sitzung = [&o](TProjektDb& db, const std::vector<std::vector<std::string>>& zeilen,
                      const std::filesystem::path& geraet) {
    TOptionen s = o;
    s.Opt["--device"] = geraet.string();
    // One line for the links; each one only with the program's protocol.
    if (!std::getenv("K47_PROTOKOLL")) s.Opt[LinksZusammenfassen] = "1";
    return Sitzung(db, s, zeilen);
  };
  const int rc = DemoStrasse(ordner, lauf);
  // The cost of the whole road on ETS's side, for the benchmark.
  std::cout << "ETS side of the demo: database commits " << TProjektDb::Commits() << std::endl;
  return rc;
}

bool Gesetzt(const char* name) {
  const char* wert = std::getenv(name);
  return wert && *wert;
}

// A screen the program's window can show on.
bool AnzeigeDa() {
  if (Gesetzt("QT_QPA_PLATFORM")) {
    const std::string plattform = std::getenv("QT_QPA_PLATFORM");
    if (plattform.rfind("offscreen", 0) == 0 || plattform.rfind("minimal", 0) == 0) return false;
    if (plattform.rfind("xcb", 0) != 0 && plattform.rfind("wayland", 0) != 0) return true;
  }
  return Gesetzt("DISPLAY") || Gesetzt("WAYLAND_DISPLAY");
}

// A scripted user plays the window (K47_BEDIENUNG).
bool BedienungGesetzt() { return Gesetzt("K47_BEDIENUNG"); }

// The commands that are short forms of 'call': the callback of that name
// (edit: edit-parameters) with the command's arguments.
bool KurzformEinesRueckrufs(const std::string& cmd) {
  return cmd == "edit" || cmd == "create-device" || cmd == "delete-device" || cmd == "copy" || cmd == "export" ||
         cmd == "import" || cmd == "download";
}

// The commands that write the project (a plug-in session, or a change of
// ETS's own): each holds the project while it runs.
bool Schreibt(const std::string& cmd) {
  return KurzformEinesRueckrufs(cmd) || cmd == "call" || cmd == "run" || cmd == "add-device" ||
         cmd == "add-group" || cmd == "link" || cmd == "unlink" || cmd == "set-profile" || cmd == "set-levels";
}

// The devices that a session's callbacks name, as the holder of a project
// tells another etshost: "device 1", "devices 1, 2", or "no device".
std::string GeraeteText(const TProjektDb& db, const std::vector<std::vector<std::string>>& zeilen) {
  std::set<int> geraete;
  const auto nummer = [](const std::vector<std::string>& w, std::size_t i) -> std::optional<int> {
    if (i >= w.size()) return std::nullopt;
    try {
      return Zahl(w[i], "device");
    } catch (const EAufruf&) {
      return std::nullopt;
    }
  };
  for (const auto& w : zeilen) {
    if (w.empty() || w[0] == "stop" || w[0] == "wait-end") continue;
    if (w[0] == "edit-object") {
      // It names a device object.
      DAL_DEVICE_OBJECT objekt{};
      try {
        if (const auto id = nummer(w, 1); id && db.Lies(*id, objekt)) geraete.insert(objekt.DeviceId);
      } catch (const EProjekt&) {
      }
      continue;
    }
    for (const std::size_t i : w[0] == "copy" ? std::vector<std::size_t>{1, 2}
                                : w[0] == "reconstruct" ? std::vector<std::size_t>{3}
                                                        : std::vector<std::size_t>{1})
      if (const auto id = nummer(w, i)) geraete.insert(*id);
  }
  if (geraete.empty()) return "no device";
  std::string text = geraete.size() == 1 ? "device " : "devices ";
  for (auto it = geraete.begin(); it != geraete.end(); ++it)
    text += (it == geraete.begin() ? "" : ", ") + std::to_string(*it);
  return text;
}

// The callback line of a short form or of 'call'.
std::vector<std::string> RueckrufDesBefehls(const TOptionen& o) {
  const std::string& cmd = o.Pos[0];
  std::vector<std::string> zeile;
  if (cmd != "call") zeile.push_back(cmd == "edit" ? "edit-parameters" : cmd);
  zeile.insert(zeile.end(), o.Pos.begin() + 2, o.Pos.end());
  return zeile;
}

// The callback lines of the script of 'run' (a file, or stdin).
std::vector<std::vector<std::string>> SkriptLesen(const TOptionen& o) {
  std::vector<std::vector<std::string>> zeilen;
  std::ifstream datei;
  std::istream* in = &std::cin;
  if (o.Pos.size() > 2 && o.Pos[2] != "-") {
    datei.open(o.Pos[2]);
    if (!datei) throw EAufruf("cannot read the script " + o.Pos[2]);
    in = &datei;
  }
  std::string zeile;
  while (std::getline(*in, zeile)) {
    auto w = Woerter(zeile);
    if (!w.empty() && w[0][0] != '#') zeilen.push_back(w);
  }
  return zeilen;
}

int Ausfuehren(const TOptionen& o) {
  const std::string& cmd = o.Pos[0];
  if (cmd == "demo") {
    Anzahl(o, 1, 2);
    return Demo(o);
  }
  if (o.Pos.size() < 2) throw EAufruf("'" + cmd + "' needs a project file (see etshost --help)");
  const std::filesystem::path datei = o.Pos[1];
  if (cmd == "create") {
    Anzahl(o, 2, 2);
    auto db = TProjektDb::Anlegen(datei, o.Opt.count("--name") ? o.Opt.at("--name") : datei.stem().string());
    std::cout << "created project " << datei.string() << "\n";
    return ExitOk;
  }
  // A script's session takes the project once the script is read.
  std::vector<std::vector<std::string>> skript;
  if (cmd == "run") {
    Anzahl(o, 2, 3);
    if (!std::filesystem::exists(datei)) throw EProjekt("no such project file: " + datei.string());
    skript = SkriptLesen(o);
  }
  // One session per project at a time: a command that writes holds the
  // project while it runs, and is refused at once while another etshost
  // holds it. The project is taken before its database is opened and
  // given back after the database is closed (the lock lives longer than
  // `db`).
  std::optional<TProjektSperre> sperre;
  if (Schreibt(cmd)) sperre.emplace(datei);
  auto db = TProjektDb::Oeffnen(datei, Schreibt(cmd));
  if (sperre)
    sperre->Nennen(cmd == "run"                                    ? GeraeteText(db, skript)
                   : KurzformEinesRueckrufs(cmd) || cmd == "call" ? GeraeteText(db, {RueckrufDesBefehls(o)})
                                                                  : "command " + cmd);
  // A damaged ETS row or foreign folders stop every command before it runs.
  db.EtsInfo();
  // So does a damaged device named by a short form of a callback, before
  // the plug-in starts (copy names two).
  if (KurzformEinesRueckrufs(cmd))
    for (std::size_t i = 2; i < o.Pos.size() && i < (cmd == "copy" ? 4u : 3u); ++i) GeraetDesProjekts(db, o.Pos[i]);
  if (cmd == "add-device") {
    Anzahl(o, 3, 3);
    int b = 0, l = 0, a = 0;
    char p1 = 0, p2 = 0;
    std::istringstream in(o.Pos[2]);
    if (!(in >> b >> p1 >> l >> p2 >> a) || p1 != '.' || p2 != '.' || !in.eof())
      throw EAufruf("not a physical address: '" + o.Pos[2] + "' (area.line.device)");
    if (!o.Opt.count("--type") || !o.Opt.count("--buttons")) throw EAufruf("add-device needs --type and --buttons");
    int typ = Zahl(o.Opt.at("--type"), "type"), tasten = Zahl(o.Opt.at("--buttons"), "buttons");
    if (tasten < 1 || tasten > 14) throw EAufruf("the number of buttons must be 1..14");
    int id = db.GeraetAnlegen(Produkt(o), b, l, a, typ, tasten, o.Opt.count("--name") ? o.Opt.at("--name") : "");
    std::cout << "added device " << id << "\n";
  } else if (cmd == "add-group") {
    Anzahl(o, 3, 4);
    // 0/0/0 is no group address: the program's address dialog refuses it,
    // and a link to it keeps every download of the device from running.
    if (Adresse(o.Pos[2]) == 0)
      throw EAufruf("not a group address: '" + o.Pos[2] + "' (0/0/0 is no group address)");
    // An existing address keeps its name; adding it again is refused.
    if (auto vorhanden = db.SubgroupVonAdresse(Adresse(o.Pos[2])))
      throw std::runtime_error("group address " + o.Pos[2] + " exists already (id " + std::to_string(*vorhanden) +
                               "); nothing changed");
    int id = db.GruppenAdresseAnlegen(Adresse(o.Pos[2]), o.Pos.size() > 3 ? o.Pos[3] : "");
    std::cout << "added group address " << o.Pos[2] << " (id " << id << ")\n";
  } else if (cmd == "groups") {
    Anzahl(o, 2, 2);
    Gruppen(db);
  } else if (cmd == "devices") {
    Anzahl(o, 2, 2);
    Geraete(db);
  } else if (cmd == "objects") {
    Anzahl(o, 3, 3);
    for (const auto& z : db.Objekte(GeraetDesProjekts(db, o.Pos[2])))
      std::cout << "object " << z.Nummer << "  id " << z.Id << "  " << Flags(z) << "  type " << z.TypCode
                << "  order " << z.DisplayOrder << "=" << z.Wert << "  " << z.Name << " [" << z.Funktion << "]\n";
  } else if (cmd == "params") {
    Anzahl(o, 3, 3);
    for (const auto& p : db.Parameter(GeraetDesProjekts(db, o.Pos[2])))
      std::cout << "param " << p.DisplayOrder << "  id " << p.DeviceParamId << "  value " << p.Wert << "  "
                << p.Name << "\n";
  } else if (cmd == "links") {
    Anzahl(o, 2, 3);
    Links(db, o.Pos.size() > 2 ? GeraetDesProjekts(db, o.Pos[2]) : -1);
  } else if (cmd == "blob") {
    Anzahl(o, 3, 3);
    auto blob = db.BlobLesen(GeraetDesProjekts(db, o.Pos[2]));
    if (!blob) throw EAufruf("no such device");
    std::cout << Win1252ToUtf8(std::string(blob->begin(), blob->end())) << "\n";
  } else if (cmd == "link" || cmd == "unlink") {
    Anzahl(o, 4, 4);
    int obj = Zahl(o.Pos[2], "device object");
    auto sub = db.SubgroupVonAdresse(Adresse(o.Pos[3]));
    if (!sub) throw EAufruf("no group address " + o.Pos[3] + " in the project");
    GeraetDesObjekts(db, obj);
    if (cmd == "link") {
      int r = db.Verbinden(obj, *sub, o.Send ? 1 : -1);
      if (r != 1) {
        std::cerr << "etshost: cannot link: " << (r == -2 ? "the group address has another object type" : "no such object")
                  << "\n";
        return ExitFehler;
      }
      std::cout << "linked\n";
    } else {
      if (!db.Trennen(obj, *sub)) {
        std::cerr << "etshost: no such link\n";
        return ExitFehler;
      }
      std::cout << "unlinked\n";
    }
  } else if (cmd == "set-profile") {
    Anzahl(o, 5, 5);
    db.ProfilSchreiben(o.Pos[2], o.Pos[3], o.Pos[4]);
    std::cout << "profile " << o.Pos[2] << " " << o.Pos[3] << " = " << o.Pos[4] << "\n";
  } else if (cmd == "set-levels") {
    Anzahl(o, 3, 3);
    int n = Zahl(o.Pos[2], "level count");
    if (n != 2 && n != 3) throw EAufruf("the level count is 2 or 3");
    db.SetzeGruppenStufen(n);
    auto ini = std::filesystem::path(db.EtsInfo().WorkDir) / "Ets20.ini";
    std::filesystem::create_directories(ini.parent_path());
    if (!WritePrivateProfileStringA("Common", "GroupAddressLevels", std::to_string(n), ini.string())) {
      std::cerr << "etshost: cannot write " << ini.string() << "\n";
      return ExitFehler;
    }
    std::cout << "group address levels: " << n << " (" << ini.string() << ")\n";
  } else if (cmd == "edit" && !BedienungGesetzt() && !AnzeigeDa()) {
    // The program's window would be unseen and wait for a user who cannot
    // reach it.
    if (!o.Opt.count("--headless")) {
      std::cerr << "etshost: no display is attached: the program's window cannot be shown, so 'edit' would wait\n"
                   "for ever. Run it with a display (DISPLAY or WAYLAND_DISPLAY), or\n"
                   "  etshost edit PROJECT DEVICE --headless   opens the device unseen and hands it back at once\n"
                   "  K47_BEDIENUNG=FILE etshost edit ...      plays a scripted user (one command a line, e.g. close)\n";
      return ExitAufruf;
    }
    std::string vorlage = (std::filesystem::temp_directory_path() / "etshost-bedienung-XXXXXX").string();
    const int fd = ::mkstemp(vorlage.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    const std::string schliessen = "close\n";
    const bool geschrieben = ::write(fd, schliessen.data(), schliessen.size()) == static_cast<ssize_t>(schliessen.size());
    ::close(fd);
    if (!geschrieben) {
      ::unlink(vorlage.c_str());
      throw std::runtime_error("cannot write " + vorlage);
    }
    ::setenv("K47_BEDIENUNG", vorlage.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int rc = ExitFehler;
    try {
      rc = Sitzung(db, o, {RueckrufDesBefehls(o)}, true);
    } catch (...) {
      ::unlink(vorlage.c_str());
      throw;
    }
    ::unlink(vorlage.c_str());
    return rc;
  } else if (KurzformEinesRueckrufs(cmd)) {
    return Sitzung(db, o, {RueckrufDesBefehls(o)}, true);
  } else if (cmd == "call") {
    if (o.Pos.size() < 3) throw EAufruf("'call' needs a callback");
    return Sitzung(db, o, {RueckrufDesBefehls(o)}, true);
  } else if (cmd == "run") {
    return Sitzung(db, o, skript);
  } else {
    throw EAufruf("unknown command '" + cmd + "' (see etshost --help)");
  }
  return ExitOk;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
        std::cout << Hilfe;
        return ExitOk;
      }
    TOptionen o = Parse(argc, argv);
    if (o.Pos.empty()) {
      std::cerr << Hilfe;
      return ExitAufruf;
    }
    return Ausfuehren(o);
  } catch (const EAufruf& e) {
    std::cerr << "etshost: " << e.what() << "\n";
    return ExitAufruf;
  } catch (const EProjekt& e) {
    std::cerr << "etshost: " << e.what() << "\n";
    return ExitProjekt;
  } catch (const EProdukt& e) {
    std::cerr << "etshost: product definition: " << e.what() << "\n";
    return ExitProjekt;
  } catch (const ESitzung& e) {
    std::cerr << "etshost: " << e.what() << "\n";
    return ExitSitzung;
  } catch (const ESitzungVerweigert& e) {
    std::cerr << "etshost: " << e.what() << "\n";
    return ExitProjekt;
  } catch (const std::exception& e) {
    std::cerr << "etshost: " << e.what() << "\n";
    return ExitFehler;
  }
}
