#pragma once
// One run of the plug-in program under etshost: etshost makes a private
// folder (mode 0700) with a listening socket, starts the plug-in with the
// module name as its one argument and the socket path in K47_ETS_SOCKET,
// accepts exactly one connection from a process of its own user id, then
// calls the plug-in's callbacks and answers its requests from the project
// database, the profile, the progress meter and the bus.
//
// Inside a session transaction of the database (TProjektDb::
// TSitzungsTransaktion, which etshost opens around a session) the session
// marks its lasting points: a stored BLOB, a callback answered with
// success, a return to ETS with a non-zero value; a callback answered with
// failure and a return with 0 set the project back to the last one. A
// refusal (Verweigern: a damaged record the plug-in reads, stored data
// larger than the link carries, a write the project file did not take)
// sets it back, keeps nothing after it and ends the plug-in at once
// (ESitzungVerweigert). A plug-in ended after the project was set back
// (a refusal, Ctrl-C) is told so and ends by itself, leaving no mark of a
// device left open; only one that does not end in time is killed.
//
// Ctrl-C (AbbruchGedrueckt) is the abort of an open progress meter; while
// none is open it ends the session (ESitzung) before etshost acts on
// anything more the plug-in sends, a request or a callback's answer.
#include "Bus.h"
#include "ProjektDb.h"

#include <EtsProtokoll.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace EtsHost {

class ESitzung : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// etshost refused the session part-way because of the project (a damaged
// record the plug-in read, stored data larger than the link carries, a
// write the project file did not take: another program's lock on the
// database, a full disk): the session is set back to its last lasting
// point, nothing it would write from then on could last, so the plug-in
// was ended at once rather than left to edit on. The message names the
// cause.
class ESitzungVerweigert : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRueckrufErgebnis {
  int Result = 0;
  bool Finished = true;
  std::vector<std::string> Dateien;  // export
  std::string DateiName;             // reconstruct
};

// The terminal's view of ETS's progress meter.
struct TMeter {
  std::string Caption, Text, Text1, Text2;
  int Position = 0;
  bool Sichtbar = true;
  bool Abbruch = false;
};

class TSitzung {
 public:
  TSitzung(TProjektDb& db, TBus& bus);
  ~TSitzung();
  TSitzung(const TSitzung&) = delete;
  TSitzung& operator=(const TSitzung&) = delete;

  // Starts the plug-in and waits for it to connect and greet.
  void Starten(const std::filesystem::path& plugin, const std::string& modulName);
  // Sends one callback and serves the plug-in's requests until it answers.
  // When the answer says "not finished" (visible editing), serves on until
  // the plug-in calls ReturnToEts. Throws ESitzung when the plug-in goes
  // away or Ctrl-C is pressed while no meter is open.
  TRueckrufErgebnis Rueckruf(const TEtsNachricht& rueckruf);
  // Sends the stop request and waits for the plug-in to end (it is killed
  // after a grace time).
  void Beenden();
  // Takes over a connection that is already accepted and checked, in place
  // of Starten (for the protocol fuzzer).
  void Uebernehmen(int fd) { Fd_ = fd; }
  // Serves requests that arrive within `wartenMs`.
  void Bedienen(int wartenMs);
  // Ends the session (ESitzung) when Ctrl-C was pressed while no progress
  // meter is open.
  void AbbruchPruefen(const std::string& wobei = "while the plug-in was working") const;
  bool Laeuft() const { return Fd_ >= 0; }
  // The plug-in has ended by itself with exit code 0 (a return to ETS that
  // closes it: the discard, the end of a download), as the session learnt
  // when it found the plug-in gone.
  bool SelbstBeendet() const { return SelbstBeendet_; }
  // The ETS-side cost of the session: profile requests of the plug-in and
  // database commits since the session began, and every request of the
  // link, as one line.
  std::string Kosten() const;
  const std::string& ModulName() const { return Modul_; }

 private:
  // Reads one message; false when the plug-in is gone.
  bool Empfangen(std::vector<std::uint8_t>& payload, int wartenMs, bool& zeitablauf);
  void Anfrage(const std::vector<std::uint8_t>& payload);
  void Antworte(TEtsLeser& l, const std::vector<std::uint8_t>& payload);
  // Inside a callback: sends, in front of the answer to `payload`, the
  // answers to the reads the plug-in makes next when it opens a device
  // (the application's communication objects once it reads one, the links
  // of the device's other objects once it walks those of one, with their
  // group addresses), each once until a write.
  void BeigabenSenden(TEtsOp op, const std::vector<std::uint8_t>& payload);
  template <typename FDazu, typename FNachId>
  void BeigabenSammeln(TEtsOp op, int mode, int id, int f1, int f2, const FDazu& dazu, const FNachId& nachId);
  // The answer to a read, as Antworte would give it; the cursors stay.
  std::vector<std::uint8_t> Beantworten(const TEtsNachricht& anfrage);
  void Ablehnen(TEtsOp op, const std::string& grund);
  // The request handlers, one per kind, listed in Behandler() in the groups
  // of the link's requests. Each decodes its arguments (the last with
  // l.Ende()) and fills the answer `a`, which Antworte then sends.
  using TBehandler = void (TSitzung::*)(TEtsLeser& l, TEtsNachricht& a);
  static const std::map<TEtsOp, TBehandler>& Behandler();
  // database reads
  void Hallo(TEtsLeser& l, TEtsNachricht& a);
  template <typename R, int FilterAnzahl>
  void Dal(TEtsLeser& l, TEtsNachricht& a);
  void EtsInfoLesen(TEtsLeser& l, TEtsNachricht& a);
  void FindDeviceParam(TEtsLeser& l, TEtsNachricht& a);
  void RecordsById(TEtsLeser& l, TEtsNachricht& a);
  void ParamValueObjects(TEtsLeser& l, TEtsNachricht& a);
  // database writes
  void CoLink(TEtsLeser& l, TEtsNachricht& a);
  void CoUnlink(TEtsLeser& l, TEtsNachricht& a);
  void CoSetParameterValue(TEtsLeser& l, TEtsNachricht& a);
  void SetObjectFlag(TEtsLeser& l, TEtsNachricht& a);
  void SetSendFlag(TEtsLeser& l, TEtsNachricht& a);
  void CreateGroupAddress(TEtsLeser& l, TEtsNachricht& a);
  void ReturnToEts(TEtsLeser& l, TEtsNachricht& a);
  // BLOB and profile
  void BlobRead(TEtsLeser& l, TEtsNachricht& a);
  void BlobWrite(TEtsLeser& l, TEtsNachricht& a);
  void ProfileRead(TEtsLeser& l, TEtsNachricht& a);
  void ProfileWrite(TEtsLeser& l, TEtsNachricht& a);
  // progress meter
  void MeterOpen(TEtsLeser& l, TEtsNachricht& a);
  void MeterCaption(TEtsLeser& l, TEtsNachricht& a);
  void MeterText(TEtsLeser& l, TEtsNachricht& a);
  void MeterPosition(TEtsLeser& l, TEtsNachricht& a);
  void MeterShow(TEtsLeser& l, TEtsNachricht& a);
  void MeterAbort(TEtsLeser& l, TEtsNachricht& a);
  void MeterClose(TEtsLeser& l, TEtsNachricht& a);
  // A change of one meter: `lesen` takes the request's value into it; an
  // unknown meter id is answered 0, the value going to a scratch meter.
  void MeterAendern(TEtsLeser& l, TEtsNachricht& a, void (*lesen)(TEtsLeser&, TMeter&));
  // bus
  void EibSetAddress(TEtsLeser& l, TEtsNachricht& a);
  void EibStartComm(TEtsLeser& l, TEtsNachricht& a);
  void EibStopComm(TEtsLeser& l, TEtsNachricht& a);
  void EibGetRomMask(TEtsLeser& l, TEtsNachricht& a);
  void EibReadMemBlock(TEtsLeser& l, TEtsNachricht& a);
  void EibWriteMemBlock(TEtsLeser& l, TEtsNachricht& a);
  void EibReadUserMemBlock(TEtsLeser& l, TEtsNachricht& a);
  void EibWriteUserMemBlock(TEtsLeser& l, TEtsNachricht& a);
  void EibResetEibBcu(TEtsLeser& l, TEtsNachricht& a);
  void EibExecuteProcedure(TEtsLeser& l, TEtsNachricht& a);
  void EibDbDoDownload2(TEtsLeser& l, TEtsNachricht& a);
  std::string PluginEnde();
  void MeterZeigen(const TMeter& m) const;
  // A lasting point of the session: its writes last (a commit that fails
  // refuses the session), and the changed profile file is written.
  void Behalten();
  // Refuses the session because of the project (`grund`): the project goes
  // back to the session's last lasting point, nothing written after the
  // refusal lasts, the plug-in is ended at once and ESitzungVerweigert is
  // thrown. Outside a session transaction (etshost's session code served
  // in a test, with no plug-in process of its own) nothing else happens:
  // the caller refuses the one request.
  void Verweigern(const std::string& grund);
  // Ends a plug-in that still runs after ETS set the session back (a
  // refusal, Ctrl-C, any session that ends otherwise than by Beenden): it
  // is told so (TEtsArt::SitzungsEnde) and given a few seconds to end by
  // itself, what it sends meanwhile not acted on, then killed.
  void NachRuecknahmeBeenden();
  // The profile also lies in the plug-in's profile file in the library
  // folder (<library folder>/<module name>.ini), where the plug-in reads
  // whole sections of it; empty when the module name is no plain file name.
  std::filesystem::path ProfilDatei() const;
  void ProfilSpiegeln(const std::string& sektion, const std::string& schluessel, const std::string& wert);

  TProjektDb& Db_;
  TBus& Bus_;
  std::filesystem::path Ordner_;
  int Lausch_ = -1;
  int Fd_ = -1;
  pid_t Pid_ = -1;
  std::string Modul_;
  bool Zurueck_ = false;
  bool Gestoppt_ = false;
  std::map<TEtsOp, std::pair<std::vector<int>, std::size_t>> Cursor_;
  std::map<int, TMeter> Meter_;
  int NaechsterMeter_ = 1;
  unsigned long ProfilLesen_ = 0, ProfilSchreiben_ = 0, Anfragen_ = 0;
  // Requests per kind (and read mode of the database reads), printed by
  // Kosten() when ETSHOST_ANFRAGEN_JE_ART is set.
  std::map<std::pair<int, int>, unsigned long> JeArt_;
  bool ImRueckruf_ = false;  // a callback runs: the plug-in waits for nothing but answers
  std::set<std::vector<std::uint8_t>> Beigegeben_;  // reads answered in advance since the last write
  unsigned long CommitsAmAnfang_ = TProjektDb::Commits();
  bool SelbstBeendet_ = false;
};

// Installs the Ctrl-C handler that the meter's abort flag and the session
// watch; true once Ctrl-C was pressed since the last reset.
void AbbruchBehandeln();
bool AbbruchGedrueckt();
void AbbruchZuruecksetzen();

}  // namespace EtsHost
