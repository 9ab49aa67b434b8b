#pragma once
// The ETS project database of etshost: one SQLite file is one project.
// Every statement is prepared with bound parameters; every change runs in a
// transaction, so a process killed in the middle leaves the file as it was
// before the change (inside a plug-in session: as it was at the session's
// last lasting point). The schema carries a version (PRAGMA user_version) and
// an application id, so a foreign or old file is recognised and refused
// with a clear message.
#include "Produkt.h"

#include <EtsDal.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace EtsHost {

class EProjekt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int ProjektSchemaVersion = 1;

struct TEtsInfoDaten {
  std::uint32_t Version = 0, VersionLS = 0;
  std::string WorkDir, LibDir;
  int GroupLevels = 3;
};

struct TGeraetZeile {
  int Id = 0;
  int Bereich = 0, Linie = 0, Adresse = 0;
  int Typ = 0;
  std::string Name, Beschreibung;
  // Why the stored row is damaged, as the check of a device row says it
  // ("has the physical address ..."); empty for a sound row, whose fields
  // above are then the stored values.
  std::string Schaden;
};

struct TObjektZeile {
  int Id = 0, DeviceId = 0, CommObjectId = 0;
  int Nummer = 0, TypCode = 0, DisplayOrder = 0, Wert = 0;
  bool Comm = false, Read = false, Write = false, Trans = false, Update = false;
  std::string Name, Funktion;
};

struct TParameterZeile {
  int DeviceParamId = 0, ParameterId = 0, DisplayOrder = 0, Wert = 0;
  std::string Name;
};

struct TGruppenZeile {
  int SubgroupId = 0;
  int Haupt = 0, Mitte = 0, Unter = 0;
  std::uint16_t Adresse = 0;
  int AdressTyp = -1;
  std::string Name;
};

struct TLinkZeile {
  int LinkId = 0, SubgroupId = 0, DeviceObjectId = 0, DeviceId = 0, ObjektNummer = 0;
  std::uint16_t Adresse = 0;
  bool Send = false;
};

// Group address text: main/middle/sub with three levels, main/sub with two.
std::string GruppenAdresseText(std::uint16_t adresse, bool dreiStufen);
// "m/s" or "m/m/s" → 16-bit address; nullopt when malformed or out of range.
std::optional<std::uint16_t> ParseGruppenAdresse(const std::string& text);

class TProjektDb {
 public:
  // Creates a new project file (refuses an existing file).
  static TProjektDb Anlegen(const std::filesystem::path& datei, const std::string& projektName);
  // Opens an existing project file; `schreiben` for a command that writes
  // it. Throws EProjekt saying why this user cannot: a folder or a file it
  // may not write (a reader only where SQLite cannot read it so), a file
  // that is no etshost project, a schema of another version.
  static TProjektDb Oeffnen(const std::filesystem::path& datei, bool schreiben = true);
  TProjektDb(TProjektDb&& other) noexcept;
  TProjektDb& operator=(TProjektDb&&) = delete;
  ~TProjektDb();

  const std::filesystem::path& Datei() const { return Datei_; }
  // Commits of project databases in this process (a statement outside a
  // transaction counts as one): the cost of the writes, for the benchmark.
  static unsigned long Commits();
  // Groups the writes made while it lives into one transaction of the
  // database: each write is its own savepoint inside it (a failed write
  // undoes only itself), and the whole is committed when the outermost
  // group ends. Inside a plug-in session (TSitzungsTransaktion) the
  // session decides what lasts, and a group commits nothing.
  class TGruppe {
   public:
    explicit TGruppe(TProjektDb& db);
    ~TGruppe();
    TGruppe(const TGruppe&) = delete;
    TGruppe& operator=(const TGruppe&) = delete;

   private:
    TProjektDb& Db_;
  };
  // A plug-in session's writes, kept whole or not at all. While it lives,
  // every write goes into one transaction of the database, begun at the
  // first write after the last lasting point (BEGIN IMMEDIATE: from then
  // on another program's write waits for the busy time-out and fails
  // when it cannot go on); each write is its own savepoint inside it.
  // Behalten commits at a lasting point; Zuruecknehmen and the end of the
  // session roll back to the last one. A process killed meanwhile leaves
  // the last lasting state too: SQLite rolls back what was not committed
  // at the next open. Programs that read the project meanwhile see the last
  // lasting state (WAL).
  class TSitzungsTransaktion {
   public:
    explicit TSitzungsTransaktion(TProjektDb& db);
    ~TSitzungsTransaktion();
    TSitzungsTransaktion(const TSitzungsTransaktion&) = delete;
    TSitzungsTransaktion& operator=(const TSitzungsTransaktion&) = delete;

   private:
    TProjektDb& Db_;
  };
  // A lasting point of the session: what it wrote since the last one lasts
  // (one commit). Nothing happens outside a session, where each write
  // lasts by itself, or once the session was refused. A commit that fails
  // rolls back to the last lasting point and throws EProjekt.
  void Behalten();
  // Rolls the session's writes back to its last lasting point (nothing
  // outside a session).
  void Zuruecknehmen();
  // etshost refused the session: it rolls back to the last lasting point,
  // and nothing the session writes from now on lasts.
  void Verweigern();
  // Whether a session lives and was refused.
  bool SitzungVerweigert() const { return Sitzung_ && Verweigert_; }
  // Whether the session holds writes that have not lasted yet.
  bool OffeneSchreibvorgaenge() const;
  int ProjektId() const;
  TEtsInfoDaten EtsInfo() const;
  void SetzeGruppenStufen(int stufen);
  // ---- devices ---------------------------------------------------------
  // Adds a device of the product in line area.line at the address;
  // answers its id. Areas and lines are made as needed.
  int GeraetAnlegen(const TProdukt& produkt, int bereich, int linie, int adresse, int typ, int tasten,
                    const std::string& name);
  void GeraetLoeschen(int deviceId);
  // Every device of the project, a damaged one too (with its Schaden).
  std::vector<TGeraetZeile> Geraete() const;
  // The error that refuses the device `geraet` for the damage `schaden`
  // (a TGeraetZeile's Schaden), as every read of its row says it.
  EProjekt GeraetBeschaedigt(int geraet, const std::string& schaden) const;
  std::vector<TObjektZeile> Objekte(int deviceId) const;
  std::vector<TParameterZeile> Parameter(int deviceId) const;
  std::optional<int> ObjektIdVonNummer(int deviceId, int nummer) const;

  // ---- group addresses and links ---------------------------------------
  // Creates main, middle and sub group as needed; answers the sub group id.
  int GruppenAdresseAnlegen(std::uint16_t adresse, const std::string& name);
  std::optional<int> SubgroupVonAdresse(std::uint16_t adresse) const;
  std::vector<TGruppenZeile> Gruppen() const;
  std::vector<TLinkZeile> Links(int deviceId = -1) const;  // -1: all devices
  // -1 cannot link, -2 wrong type, 1 linked. sendFlag 1 makes it sending.
  int Verbinden(int deviceObjectId, int subgroupId, int sendFlag);
  bool Trennen(int deviceObjectId, int subgroupId);
  // 1 set, 0 unknown object.
  int SetzeFlag(int flag, int deviceObjectId, bool wert);
  int SetzeSendFlag(int linkId, bool wert);
  // Sets a device parameter and makes exactly the objects of the new value
  // exist (see the display-order rule); 1 set, 0 unknown parameter.
  int SetzeParameter(int deviceParamId, std::int32_t wert);

  // ---- BLOB and profile ------------------------------------------------
  std::optional<std::vector<std::uint8_t>> BlobLesen(int deviceId) const;
  bool BlobSchreiben(int deviceId, const std::vector<std::uint8_t>& daten);
  std::optional<std::string> ProfilLesen(const std::string& sektion, const std::string& schluessel) const;
  void ProfilSchreiben(const std::string& sektion, const std::string& schluessel, const std::string& wert);
  struct TProfilEintrag {
    std::string Sektion, Schluessel, Wert;
  };
  std::vector<TProfilEintrag> ProfilAlle() const;

  // ---- Dal records: ids for the enumerations, records by id -------------
  std::vector<int> ProjectIds() const;
  std::vector<int> AreaIds(int projectId) const;
  std::vector<int> LineIds(int areaId) const;
  std::vector<int> DeviceIds(int lineId, int areaId, int applicationId, int projectId) const;
  std::vector<int> DeviceObjectIds(int deviceId) const;
  std::vector<int> DeviceParamIds(int deviceId) const;
  std::vector<int> ParameterIds(int applicationId, int displayOrder) const;
  std::vector<int> CommObjectIds(int parameterId, int applicationId) const;
  std::vector<int> MaingroupIds(int projectId) const;
  std::vector<int> MiddlegroupIds(int maingroupId) const;
  std::vector<int> SubgroupIds(int middlegroupId) const;
  std::vector<int> LinkIds(int subgroupId, int deviceObjectId) const;

  bool Lies(int id, DAL_PROJECT& r) const;
  bool Lies(int id, DAL_AREA& r) const;
  bool Lies(int id, DAL_LINE& r) const;
  bool Lies(int id, DAL_DEVICE& r) const;
  bool Lies(int id, DAL_DEVICE_OBJECT& r) const;
  bool Lies(int id, DAL_DEVICE_PARAM& r) const;
  bool Lies(int id, DAL_PARAMETER& r) const;
  bool Lies(int id, DAL_COMM_OBJECT& r) const;
  bool Lies(int id, DAL_MAINGROUP& r) const;
  bool Lies(int id, DAL_MIDDLEGROUP& r) const;
  bool Lies(int id, DAL_SUBGROUP& r) const;
  bool Lies(int id, DAL_SUB_TO_OBJECT& r) const;

 private:
  TProjektDb(sqlite3* db, std::filesystem::path datei);
  friend class TTransaktion;
  void Ausfuehren(const char* sql) const;
  int ApplikationFuer(const TProdukt& produkt, int typ);
  void ObjekteAbgleichen(int deviceId, int parameterId, std::int32_t wert);
  // The address of the main, middle and sub group numbers that a row holds
  // from column `spalte` on; a number that is not stored as a whole number
  // (a text or a fraction, which would read as 0 or cut) or lies out of its
  // range (main 0..15, middle 0..7, sub 0..255) was not written by etshost
  // and makes the project damaged (EProjekt).
  std::uint16_t GruppenAdresse(sqlite3_stmt* zeile, int spalte) const;
  // The one check of a stored device row, whoever reads it: the columns
  // from `spalte` on hold the area, line and device numbers, the
  // application id, whether the project holds that application, the line
  // id, whether the project holds that line, the line's area id and
  // whether the project holds that area. A line or area that is not there,
  // a physical address not stored as whole numbers or beyond its 4 + 4 + 8
  // bits, or an application that is not there, was not written by etshost:
  // the answer says why ("has the physical address ..."), empty for a
  // sound row. GeraetBeschaedigt makes that the message of EProjekt.
  static std::string GeraeteSchaden(sqlite3_stmt* zeile, int spalte);
  // One group number of kind `was` in column `spalte`, checked likewise.
  std::int16_t GruppenNummer(sqlite3_stmt* zeile, int spalte, const char* was, int hoechste) const;

  sqlite3* Db_ = nullptr;
  std::filesystem::path Datei_;
  int Gruppen_ = 0;  // open TGruppe objects
  bool Sitzung_ = false;     // a TSitzungsTransaktion lives
  bool Verweigert_ = false;  // and its session was refused
};

}  // namespace EtsHost
