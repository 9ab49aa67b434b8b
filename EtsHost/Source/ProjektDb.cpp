/*
 * Keeps an etshost project in an SQLite file and serves it as the DAL_ records the plug-in reads.
 * TAnw wraps a prepared statement taken from a cache kept per connection. TTransaktion brackets
 * each write in a transaction or a savepoint. TGruppe and TSitzungsTransaktion let several writes,
 * or a whole plug-in session, share one outer transaction, which Behalten commits and
 * Zuruecknehmen rolls back. Anlegen creates the schema and Oeffnen checks it; the remaining
 * methods read and write devices, parameters, objects, group addresses, links, BLOBs and profile
 * entries, checking stored rows for damage before handing them on.
 */
#include "ProjektDb.h"

#include <atomic>

#include <Win1252.h>

#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace EtsHost {
namespace {

constexpr int ApplicationId = 0x45545348;  // "ETSH"

// The ON DELETE CASCADE keys carry deletions down: removing a device removes its device_param and
// device_object rows, and through device_object its link rows. A subgroup.address_type of -1 means
// no object type is bound yet; Verbinden sets it from the first object linked. ets_info may only
// hold the row with id 1, and profile keys compare without regard to case.
const char* const Schema = R"SQL(
CREATE TABLE ets_info(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  version INTEGER NOT NULL, version_ls INTEGER NOT NULL,
  work_dir TEXT NOT NULL, lib_dir TEXT NOT NULL, group_levels INTEGER NOT NULL);
CREATE TABLE project(id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE area(id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL REFERENCES project(id),
  number INTEGER NOT NULL, name TEXT NOT NULL, UNIQUE(project_id, number));
CREATE TABLE line(id INTEGER PRIMARY KEY, area_id INTEGER NOT NULL REFERENCES area(id) ON DELETE CASCADE,
  number INTEGER NOT NULL, name TEXT NOT NULL, UNIQUE(area_id, number));
CREATE TABLE application(id INTEGER PRIMARY KEY, type INTEGER NOT NULL UNIQUE, type_number INTEGER NOT NULL,
  name TEXT NOT NULL);
CREATE TABLE parameter(id INTEGER PRIMARY KEY,
  application_id INTEGER NOT NULL REFERENCES application(id) ON DELETE CASCADE,
  display_order INTEGER NOT NULL, name TEXT NOT NULL, default_value TEXT NOT NULL,
  UNIQUE(application_id, display_order));
CREATE TABLE comm_object(id INTEGER PRIMARY KEY,
  parameter_id INTEGER NOT NULL REFERENCES parameter(id) ON DELETE CASCADE,
  parameter_value INTEGER NOT NULL, number INTEGER NOT NULL, type_code INTEGER NOT NULL,
  comm INTEGER NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL, trans INTEGER NOT NULL,
  upd INTEGER NOT NULL, name TEXT NOT NULL, function TEXT NOT NULL);
CREATE TABLE device(id INTEGER PRIMARY KEY, line_id INTEGER NOT NULL REFERENCES line(id),
  application_id INTEGER NOT NULL REFERENCES application(id), address INTEGER NOT NULL,
  name TEXT NOT NULL, description TEXT NOT NULL, blob BLOB, UNIQUE(line_id, address));
CREATE TABLE device_param(id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
  parameter_id INTEGER NOT NULL REFERENCES parameter(id), value INTEGER NOT NULL,
  UNIQUE(device_id, parameter_id));
CREATE TABLE device_object(id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
  comm_object_id INTEGER NOT NULL REFERENCES comm_object(id),
  comm INTEGER NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL, trans INTEGER NOT NULL,
  upd INTEGER NOT NULL, UNIQUE(device_id, comm_object_id));
CREATE TABLE maingroup(id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL REFERENCES project(id),
  number INTEGER NOT NULL, name TEXT NOT NULL, UNIQUE(project_id, number));
CREATE TABLE middlegroup(id INTEGER PRIMARY KEY,
  maingroup_id INTEGER NOT NULL REFERENCES maingroup(id) ON DELETE CASCADE,
  number INTEGER NOT NULL, name TEXT NOT NULL, UNIQUE(maingroup_id, number));
CREATE TABLE subgroup(id INTEGER PRIMARY KEY,
  middlegroup_id INTEGER NOT NULL REFERENCES middlegroup(id) ON DELETE CASCADE,
  number INTEGER NOT NULL, name TEXT NOT NULL, address_type INTEGER NOT NULL DEFAULT -1,
  UNIQUE(middlegroup_id, number));
CREATE TABLE link(id INTEGER PRIMARY KEY,
  subgroup_id INTEGER NOT NULL REFERENCES subgroup(id) ON DELETE CASCADE,
  device_object_id INTEGER NOT NULL REFERENCES device_object(id) ON DELETE CASCADE,
  send INTEGER NOT NULL, UNIQUE(subgroup_id, device_object_id));
CREATE TABLE profile(section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,
  value TEXT NOT NULL, PRIMARY KEY(section, key));
)SQL";

// The prepared statements of each open database by their text: each is
// prepared once and reset after use. A statement in use (a nested use of
// the same text) is prepared anew for the nested one.
struct TVorbereitet {
  sqlite3_stmt* St = nullptr;
  // True while a TAnw uses St. A second TAnw of the same text then prepares a statement of its
  // own.
  bool Belegt = false;
};
std::mutex gVorbereitetMutex;
// Keyed first by connection, so the map keeps all entries of one connection next to each other,
// which Schliessen relies on.
std::map<std::pair<sqlite3*, std::string>, TVorbereitet> gVorbereitet;

// Closes a database with its kept statements.
void Schliessen(sqlite3* db) {
  if (!db) return;
  {
    std::lock_guard<std::mutex> lock(gVorbereitetMutex);
    // lower_bound with an empty text finds the connection's first entry, and the loop stops at the
    // first key of another connection. Every kept statement is finalized before sqlite3_close,
    // which refuses to close a connection whose statements are still open.
    for (auto it = gVorbereitet.lower_bound({db, std::string()}); it != gVorbereitet.end() && it->first.first == db;) {
      sqlite3_finalize(it->second.St);
      it = gVorbereitet.erase(it);
    }
  }
  sqlite3_close(db);
}

// The failure `meldung` (SQLite's result code `code`) of a statement of
// the project database (where: `wo`) as an EProjekt; an access the project
// file refused (another program's lock, a write the file or its disk did
// not take) names that cause.
[[noreturn]] void DatenbankFehler(int code, const std::string& wo, const std::string& meldung) {
  // Extended result codes are on (see OeffneDatei), so the low byte gives the primary code. For
  // example, SQLITE_IOERR_WRITE lands in the SQLITE_IOERR case.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EProjekt(wo + ": another program holds a lock on it (" + meldung + ")");
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
      throw EProjekt(wo + ": the project file did not take a write (" + meldung + ")");
    default:
      throw EProjekt(wo + ": " + meldung);
  }
}

// One prepared statement; parameters are bound in order.
class TAnw {
 public:
  TAnw(sqlite3* db, const char* sql) : Db_(db) {
    std::lock_guard<std::mutex> lock(gVorbereitetMutex);
    // operator[] makes an empty entry for a new text. If preparing fails, the entry is erased
    // again, so no entry without a statement stays behind.
    auto& v = gVorbereitet[{db, sql}];
    if (!v.Belegt) {
      if (!v.St && sqlite3_prepare_v2(db, sql, -1, &v.St, nullptr) != SQLITE_OK) {
        gVorbereitet.erase({db, sql});
        Fehler("prepare");
      }
      v.Belegt = true;
      St_ = v.St;
      Gehalten_ = &v;
    } else if (sqlite3_prepare_v2(db, sql, -1, &St_, nullptr) != SQLITE_OK) {
      Fehler("prepare");
    }
  }
  // A kept statement is reset, unbound and marked free for its next user. It stays prepared until
  // Schliessen.
  ~TAnw() {
    if (!Gehalten_) {
      sqlite3_finalize(St_);
      return;
    }
    sqlite3_reset(St_);
    sqlite3_clear_bindings(St_);
    std::lock_guard<std::mutex> lock(gVorbereitetMutex);
    Gehalten_->Belegt = false;
  }
  TAnw(const TAnw&) = delete;
  TAnw& operator=(const TAnw&) = delete;
  // Each B binds the next parameter, counted from 1 as SQLite counts them, so the calls must
  // follow the order of the ? marks.
  TAnw& B(std::int64_t v) {
    Pruefe(sqlite3_bind_int64(St_, ++Idx_, v));
    return *this;
  }
  TAnw& B(const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as Sektion(...) can be
    // bound.
    Pruefe(sqlite3_bind_text(St_, ++Idx_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  TAnw& B(const std::vector<std::uint8_t>& v) {
    // An empty vector may hand over a null pointer, which SQLite binds as NULL; Blob reads NULL
    // back as an empty vector.
    Pruefe(sqlite3_bind_blob(St_, ++Idx_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // true while a row is there
  bool Schritt() {
    // Any result other than a row or done throws, so callers only need the returned bool.
    int r = sqlite3_step(St_);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    Fehler("step");
    return false;
  }
  // Runs a statement to its end; used for statements whose rows are not read.
  void Los() {
    while (Schritt()) {
    }
  }
  int I(int c) const { return sqlite3_column_int(St_, c); }
  sqlite3_stmt* Zeile() const { return St_; }
  std::int64_t L(int c) const { return sqlite3_column_int64(St_, c); }
  bool Null(int c) const { return sqlite3_column_type(St_, c) == SQLITE_NULL; }
  int Typ(int c) const { return sqlite3_column_type(St_, c); }
  // The byte count keeps any embedded zero bytes. NULL gives an empty string.
  std::string T(int c) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(St_, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(St_, c))) : std::string();
  }
  std::vector<std::uint8_t> Blob(int c) const {
    auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(St_, c));
    int n = sqlite3_column_bytes(St_, c);
    // NULL and an empty blob both give an empty vector.
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
  }

 private:
  void Pruefe(int r) {
    if (r != SQLITE_OK) Fehler("bind");
  }
  [[noreturn]] void Fehler(const char* was) {
    // The code and message are the connection's last error, so this must run right after the
    // failing call.
    DatenbankFehler(sqlite3_errcode(Db_), std::string("project database (") + was + ")", sqlite3_errmsg(Db_));
  }
  sqlite3* Db_;
  sqlite3_stmt* St_ = nullptr;
  TVorbereitet* Gehalten_ = nullptr;  // the kept statement, reset at the end
  int Idx_ = 0;
};

// Binds every argument as an integer, in order, and collects column 0 of every row.
std::vector<int> Ids(sqlite3* db, const char* sql, std::initializer_list<std::int64_t> args) {
  TAnw a(db, sql);
  for (auto v : args) a.B(v);
  std::vector<int> ids;
  while (a.Schritt()) ids.push_back(a.I(0));
  return ids;
}

// Copies UTF-8 text into a zero-terminated Windows-1252 record field.
template <std::size_t N>
void Text(char (&feld)[N], const std::string& utf8) {
  // Text longer than the field is cut, leaving room for the terminating zero. For example, a field
  // of 20 chars keeps at most 19 bytes.
  std::string w = Utf8ToWin1252(utf8);
  std::size_t n = std::min(w.size(), N - 1);
  std::memcpy(feld, w.data(), n);
  feld[n] = 0;
}

template <typename R>
void Leeren(R& r) {
  // Every record is zeroed and gets its own size in Size before its fields are set, so the record
  // type must have a Size field.
  std::memset(&r, 0, sizeof(r));
  r.Size = static_cast<std::uint16_t>(sizeof(R));
}

// A stored value as the message about a damaged row shows it (NULL empty).
std::string WertText(sqlite3_stmt* zeile, int spalte) {
  // Gives the text form of whatever is stored, so a text or fraction in a damaged row shows as it
  // was written.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(zeile, spalte));
  return std::string(p ? p : "");
}
}  // namespace

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without Commit. Inside
// a group (TProjektDb::TGruppe) or a plug-in session it is a savepoint of
// their transaction, which it begins when none is open yet.
class TTransaktion {
 public:
  explicit TTransaktion(const TProjektDb& db) : Db_(db) {
    // Inside a group or session with no transaction open yet, the outer BEGIN IMMEDIATE is started
    // here and left open for the group or session to end. This write then becomes a savepoint
    // inside it.
    if ((Db_.Gruppen_ > 0 || Db_.Sitzung_) && sqlite3_get_autocommit(Db_.Db_)) Db_.Ausfuehren("BEGIN IMMEDIATE");
    // Read after the step above, so outside any group or session it is false and the write runs as
    // a transaction of its own.
    Innen_ = !sqlite3_get_autocommit(Db_.Db_);
    Db_.Ausfuehren(Innen_ ? "SAVEPOINT schreiben" : "BEGIN IMMEDIATE");
  }
  void Commit() {
    // RELEASE folds the savepoint into the outer transaction, which stays open. COMMIT ends a
    // transaction of its own.
    Db_.Ausfuehren(Innen_ ? "RELEASE schreiben" : "COMMIT");
    Offen_ = false;
  }
  ~TTransaktion() {
    // Left without Commit, by an exception or an early return such as Verbinden's, it undoes only
    // its own changes. A savepoint is rolled back and released, and the outer transaction stays
    // open. Errors are ignored because a destructor must not throw.
    if (Offen_)
      sqlite3_exec(Db_.Db_, Innen_ ? "ROLLBACK TO schreiben; RELEASE schreiben" : "ROLLBACK", nullptr, nullptr,
                   nullptr);
  }

 private:
  const TProjektDb& Db_;
  bool Innen_ = false;
  bool Offen_ = true;
};

// Groups nest by count, and only the outermost one ends the transaction.
TProjektDb::TGruppe::TGruppe(TProjektDb& db) : Db_(db) { ++Db_.Gruppen_; }

TProjektDb::TGruppe::~TGruppe() {
  // Nothing is committed while another group is open, while a session owns the transaction, after
  // the connection was moved away, or when no transaction is open. A failing COMMIT is reported on
  // stderr and rolled back, because a destructor cannot throw.
  if (--Db_.Gruppen_ > 0 || Db_.Sitzung_ || !Db_.Db_ || sqlite3_get_autocommit(Db_.Db_)) return;
  try {
    Db_.Ausfuehren("COMMIT");
  } catch (const EProjekt& e) {
    std::cerr << "etshost: " << e.what() << std::endl;
    sqlite3_exec(Db_.Db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// From here on, TTransaktion keeps the writes open in one session transaction. Verweigert_ is
// cleared for the new session.
TProjektDb::TSitzungsTransaktion::TSitzungsTransaktion(TProjektDb& db) : Db_(db) {
  Db_.Sitzung_ = true;
  Db_.Verweigert_ = false;
}

TProjektDb::TSitzungsTransaktion::~TSitzungsTransaktion() {
  // Whatever the session did not keep with Behalten is rolled back when the session ends.
  Db_.Zuruecknehmen();
  Db_.Sitzung_ = false;
  Db_.Verweigert_ = false;
}

void TProjektDb::Behalten() {
  // Commits only in a session that was not refused and has a transaction open. A failed COMMIT is
  // rolled back, so the session goes on with nothing open, and then throws.
  if (!Sitzung_ || Verweigert_ || !OffeneSchreibvorgaenge()) return;
  char* fehler = nullptr;
  if (sqlite3_exec(Db_, "COMMIT", nullptr, nullptr, &fehler) == SQLITE_OK) return;
  const std::string t = fehler ? fehler : "unknown error";
  sqlite3_free(fehler);
  // The code is read before Zuruecknehmen, because its ROLLBACK would replace the connection's
  // last error.
  const int code = sqlite3_errcode(Db_);
  Zuruecknehmen();
  DatenbankFehler(code, "project database", t);
}

void TProjektDb::Zuruecknehmen() {
  // Outside a session this does nothing, leaving single writes and groups to their own
  // transactions.
  if (Sitzung_ && OffeneSchreibvorgaenge()) sqlite3_exec(Db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TProjektDb::Verweigern() {
  Zuruecknehmen();
  // After a refusal, Behalten commits nothing until the session ends. Writes made later are still
  // rolled back at its end.
  if (Sitzung_) Verweigert_ = true;
}

// While autocommit is off, a transaction is open on the connection.
bool TProjektDb::OffeneSchreibvorgaenge() const { return Db_ && !sqlite3_get_autocommit(Db_); }

// The main group sits in bits 11..14, the middle group in bits 8..10 and the sub group in bits
// 0..7. For example, 0x0A05 gives 1/2/5 in three levels and 1/517 in two. Bit 15 is ignored.
std::string GruppenAdresseText(std::uint16_t a, bool drei) {
  if (drei)
    return std::to_string((a >> 11) & 15) + "/" + std::to_string((a >> 8) & 7) + "/" + std::to_string(a & 255);
  return std::to_string((a >> 11) & 15) + "/" + std::to_string(a & 2047);
}

// Three parts are read as main/middle/sub and two parts as main/rest; any other count gives
// nullopt. For example, "1/2/5" gives 1*2048 + 2*256 + 5 = 2565.
std::optional<std::uint16_t> ParseGruppenAdresse(const std::string& text) {
  std::vector<long> teile;
  std::size_t start = 0;
  for (;;) {
    auto pos = text.find('/', start);
    std::string t = text.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    // Each part must be 1 to 5 decimal digits, so signs, spaces and empty parts such as in "1//2"
    // fail. Five digits keep stol far from overflow; the range checks follow.
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    teile.push_back(std::stol(t));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  if (teile.size() == 3 && teile[0] <= 15 && teile[1] <= 7 && teile[2] <= 255)
    return static_cast<std::uint16_t>(teile[0] * 2048 + teile[1] * 256 + teile[2]);
  if (teile.size() == 2 && teile[0] <= 15 && teile[1] <= 2047)
    return static_cast<std::uint16_t>(teile[0] * 2048 + teile[1]);
  return std::nullopt;
}

// Takes over the open connection. Callers pass an absolute path, from which EtsInfo derives the
// folders.
TProjektDb::TProjektDb(sqlite3* db, std::filesystem::path datei) : Db_(db), Datei_(std::move(datei)) {}

// The moved-from object keeps a null connection, so its destructor closes nothing.
TProjektDb::TProjektDb(TProjektDb&& o) noexcept : Db_(o.Db_), Datei_(std::move(o.Datei_)) { o.Db_ = nullptr; }

TProjektDb::~TProjektDb() { Schliessen(Db_); }

void TProjektDb::Ausfuehren(const char* sql) const {
  char* fehler = nullptr;
  if (sqlite3_exec(Db_, sql, nullptr, nullptr, &fehler) != SQLITE_OK) {
    std::string t = fehler ? fehler : "unknown error";
    sqlite3_free(fehler);
    DatenbankFehler(sqlite3_errcode(Db_), "project database", t);
  }
}

namespace {
// Counts the commits of every connection in the process; Commits answers the count.
std::atomic<unsigned long> gCommits{0};

// A non-zero return would turn the commit into a rollback.
int CommitZaehlen(void*) {
  ++gCommits;
  return 0;  // the commit goes on
}

sqlite3* OeffneDatei(const std::filesystem::path& datei, int flags) {
  sqlite3* db = nullptr;
  // On failure SQLite may still hand back a handle that carries the message, and that handle must
  // be closed. A null handle means no memory was available.
  if (sqlite3_open_v2(datei.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::string t = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw EProjekt("cannot open project " + datei.string() + ": " + t);
  }
  // Waits up to five seconds for another connection's lock before a call fails with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_commit_hook(db, CommitZaehlen, nullptr);
  // Extended result codes let LesenFehler recognise SQLITE_READONLY_DIRECTORY. DatenbankFehler
  // masks them back to the primary code.
  sqlite3_extended_result_codes(db, 1);
  return db;
}
}  // namespace

unsigned long TProjektDb::Commits() { return gCommits; }

TProjektDb TProjektDb::Anlegen(const std::filesystem::path& datei, const std::string& projektName) {
  // An existing file is never overwritten. If anything below fails, the new file is removed again.
  if (std::filesystem::exists(datei)) throw EProjekt("project file exists already: " + datei.string());
  TProjektDb p(OeffneDatei(datei, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), std::filesystem::absolute(datei));
  try {
    // Foreign key checks are set per connection and are off by default in SQLite, so Oeffnen sets
    // them again.
    p.Ausfuehren("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    auto ordner = std::filesystem::absolute(datei).parent_path();
    std::string stamm = datei.stem().string();
    auto work = ordner / (stamm + "-ets");
    // These are the folders EtsInfo later expects: <stem>-ets beside the project file and its
    // plugin subfolder. They are stored with a trailing slash.
    auto lib = ordner / (stamm + "-ets") / "plugin";
    std::filesystem::create_directories(lib);
    TTransaktion tx(p);
    p.Ausfuehren(Schema);
    p.Ausfuehren(("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str());
    p.Ausfuehren(("PRAGMA user_version = " + std::to_string(ProjektSchemaVersion)).c_str());
    // ETS 1.3.0.0 answers the plug-in's version check.
    TAnw(p.Db_, "INSERT INTO ets_info VALUES(1, ?, ?, ?, ?, 3)")
        .B(0x00010003)
        .B(0)
        .B(work.string() + "/")
        .B(lib.string() + "/")
        .Los();
    TAnw(p.Db_, "INSERT INTO project(name) VALUES(?)").B(projektName).Los();
    tx.Commit();
  } catch (...) {
    Schliessen(p.Db_);
    p.Db_ = nullptr;
    std::filesystem::remove(datei);
    throw;
  }
  return p;
}

namespace {
// The folder of the project file `datei`, where SQLite makes the project's
// -wal and -shm files beside it; whether this user may make files there.
std::string Ordner(const std::filesystem::path& datei) {
  return std::filesystem::absolute(datei).parent_path().string();
}
bool OrdnerBeschreibbar(const std::filesystem::path& datei) {
  return ::faccessat(AT_FDCWD, Ordner(datei).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A command that writes is refused before SQLite opens the project, and
// leaves nothing behind, where this user cannot write the project.
void SchreibenPruefen(const std::filesystem::path& datei) {
  if (!OrdnerBeschreibbar(datei))
    throw EProjekt("cannot write the project " + datei.string() + ": its folder " + Ordner(datei) +
                   " cannot be written by this user (SQLite keeps the project's -wal and -shm files there), "
                   "so nothing was done");
  if (::faccessat(AT_FDCWD, datei.c_str(), W_OK, AT_EACCESS) != 0)
    throw EProjekt("cannot write the project " + datei.string() +
                   ": the project file cannot be written by this user, so nothing was done");
}

// Why this user cannot read the project file `datei` (SQLite's code `code`
// and message `meldung`): a folder this user cannot write, where SQLite
// cannot make the files it reads the project with; another program's lock;
// only a file that is no SQLite database is "not an etshost project file".
[[noreturn]] void LesenFehler(const std::filesystem::path& datei, int code, const std::string& meldung) {
  if ((code & 0xFF) == SQLITE_NOTADB) throw EProjekt("not an etshost project file: " + datei.string());
  if (code == SQLITE_READONLY_DIRECTORY || ((code & 0xFF) == SQLITE_CANTOPEN && !OrdnerBeschreibbar(datei)))
    throw EProjekt("cannot read the project " + datei.string() + ": its folder " + Ordner(datei) +
                   " cannot be written by this user, and SQLite reads the project only with its -wal and -shm "
                   "files, which it cannot make there (they are there while a user who may write the folder "
                   "has the project open)");
  DatenbankFehler(code, "cannot read the project " + datei.string(), meldung);
}
}  // namespace

TProjektDb TProjektDb::Oeffnen(const std::filesystem::path& datei, bool schreiben) {
  // Checked first, so the message names a missing file and not an SQLite open error.
  if (!std::filesystem::exists(datei)) throw EProjekt("no such project file: " + datei.string());
  // Write access to the folder and the file is checked before opening, so a refused write leaves
  // no -wal or -shm file behind.
  if (schreiben) SchreibenPruefen(datei);
  // A reader that cannot write the file gets it opened for reading.
  TProjektDb p(OeffneDatei(datei, SQLITE_OPEN_READWRITE), std::filesystem::absolute(datei));
  int app = 0, version = 0;
  try {
    // Errors of these first statements on the file's content are turned into LesenFehler's reading
    // messages.
    TAnw a(p.Db_, "PRAGMA application_id");
    if (a.Schritt()) app = a.I(0);
    TAnw v(p.Db_, "PRAGMA user_version");
    if (v.Schritt()) version = v.I(0);
  } catch (const EProjekt&) {
    LesenFehler(datei, sqlite3_extended_errcode(p.Db_), sqlite3_errmsg(p.Db_));
  }
  // A database of another application, or one whose application_id is still 0, is refused.
  if (app != ApplicationId) throw EProjekt("not an etshost project file: " + datei.string());
  if (version > ProjektSchemaVersion)
    throw EProjekt("project file " + datei.string() + " has schema version " + std::to_string(version) +
                   ", made by a newer etshost (this one reads version " +
                   std::to_string(ProjektSchemaVersion) + ")");
  // Only the exact schema version is opened; older and newer versions are both refused.
  if (version < ProjektSchemaVersion)
    throw EProjekt("project file " + datei.string() + " has the old schema version " + std::to_string(version) +
                   "; this etshost reads version " + std::to_string(ProjektSchemaVersion));
  // The per-connection settings are applied only after every check passed.
  p.Ausfuehren("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
  return p;
}

int TProjektDb::ProjektId() const {
  // Answers the project with the lowest id, or 0 when there is none.
  TAnw a(Db_, "SELECT id FROM project ORDER BY id LIMIT 1");
  return a.Schritt() ? a.I(0) : 0;
}

namespace {
// Whether `ordner` is `basis` or lies below it, both with their links
// resolved (as far as they exist) and without "." and ".." steps: a project
// reached through a linked folder is the same project.
bool Innerhalb(const std::filesystem::path& ordner, const std::filesystem::path& basis) {
  // weakly_canonical resolves links as far as the path exists. If either call fails, both paths
  // fall back to lexical normalization so that they are compared alike.
  std::error_code ec1, ec2;
  auto o = std::filesystem::weakly_canonical(ordner, ec1), b = std::filesystem::weakly_canonical(basis, ec2);
  if (ec1 || ec2) o = ordner.lexically_normal(), b = basis.lexically_normal();
  auto io = o.begin();
  // Every element of basis must be matched by the element at the same position in ordner. Whole
  // elements are compared, so /p/x-ets/plugin lies within /p, but /p2 does not lie within /p.
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++io) {
    if (ib->empty()) continue;  // the trailing separator of a folder
    if (io == o.end() || *io != *ib) return false;
  }
  return true;
}
}  // namespace

// Reads the single ets_info row and refuses damaged level counts and stored folders that do not
// lie below the project's folder. The folders it answers are always rebuilt from the project
// file's own path, never taken from the stored text.
TEtsInfoDaten TProjektDb::EtsInfo() const {
  TAnw a(Db_, "SELECT version, version_ls, work_dir, lib_dir, group_levels FROM ets_info WHERE id = 1");
  if (!a.Schritt())
    throw EProjekt("project file " + Datei_.string() + " is damaged: its ETS information (ets_info) is missing");
  TEtsInfoDaten d;
  d.Version = static_cast<std::uint32_t>(a.L(0));
  d.VersionLS = static_cast<std::uint32_t>(a.L(1));
  // ETS shows group addresses in two or three levels; nothing else was
  // written by etshost.
  const bool ganz = a.Typ(4) == SQLITE_INTEGER;
  const std::int64_t stufen = a.L(4);
  if (!ganz || (stufen != 2 && stufen != 3))
    throw EProjekt("project file " + Datei_.string() + " is damaged: its group-address level count (group_levels) is '" +
                   a.T(4) + "' (2 or 3)");
  d.GroupLevels = static_cast<int>(stufen);
  // The folders etshost writes into (work folder: ETS INI, the plug-in's log
  // and old data; library folder: the profile mirror) come from the project
  // file's place, as Anlegen makes them. The stored names only have to agree:
  // a project file cannot send etshost's writes elsewhere.
  const auto ordner = Datei_.parent_path();
  const auto work = ordner / (Datei_.stem().string() + "-ets");
  const auto lib = work / "plugin";
  // Both stored folders get the same check; an empty, relative or outside path throws.
  for (const auto& [gespeichert, was] : {std::pair{a.T(2), "work"}, std::pair{a.T(3), "library"}}) {
    const std::filesystem::path p(gespeichert);
    if (gespeichert.empty() || !p.is_absolute() || !Innerhalb(p, ordner))
      throw EProjekt("project file " + Datei_.string() + " names the ETS " + was + " folder '" + gespeichert +
                     "', which is not beside the project file (expected below " + ordner.string() +
                     "); the project was moved or changed outside etshost");
  }
  d.WorkDir = work.string() + "/";
  d.LibDir = lib.string() + "/";
  return d;
}

// From spalte on, the row holds the area, line and device numbers, then the application id,
// application found, line id, line found, area id and area found; every caller's query must keep
// this column order. Answers an empty text for a sound row, otherwise the first damage found.
std::string TProjektDb::GeraeteSchaden(sqlite3_stmt* zeile, int spalte) {
  const auto text = [zeile](int c) { return WertText(zeile, c); };
  // Without its line or area the device has no physical address at all.
  if (sqlite3_column_int(zeile, spalte + 6) == 0)
    return "lies in the line " + text(spalte + 5) + ", which the project does not hold";
  if (sqlite3_column_int(zeile, spalte + 8) == 0)
    return "lies in the line " + text(spalte + 5) + " of the area " + text(spalte + 7) +
           ", which the project does not hold";
  // A text or fraction would read as 0 or cut: the record handed over would
  // not be the stored one.
  for (int c = spalte; c < spalte + 3; ++c)
    if (sqlite3_column_type(zeile, c) != SQLITE_INTEGER)
      return "has the physical address '" + text(spalte) + "." + text(spalte + 1) + "." + text(spalte + 2) +
             "', which is no number";
  const std::int64_t bereich = sqlite3_column_int64(zeile, spalte), linie = sqlite3_column_int64(zeile, spalte + 1),
                     adresse = sqlite3_column_int64(zeile, spalte + 2);
  // These are the ranges GeraetAnlegen enforces. For example, 1.1.300 is reported as damaged.
  if (bereich < 0 || bereich > 15 || linie < 0 || linie > 15 || adresse < 0 || adresse > 255)
    return "has the physical address " + std::to_string(bereich) + "." + std::to_string(linie) + "." +
           std::to_string(adresse) + " (area 0..15, line 0..15, device 0..255)";
  if (sqlite3_column_int(zeile, spalte + 4) == 0)
    return "names the application " + text(spalte + 3) + ", which the project does not hold";
  return std::string();
}

// Returned rather than thrown, so each caller throws it where it finds the damage.
EProjekt TProjektDb::GeraetBeschaedigt(int geraet, const std::string& schaden) const {
  return EProjekt("project file " + Datei_.string() + " is damaged: device " + std::to_string(geraet) + " " + schaden);
}

void TProjektDb::SetzeGruppenStufen(int stufen) {
  TTransaktion tx(*this);
  // The count is not checked here; EtsInfo treats any stored count other than 2 or 3 as damage.
  TAnw(Db_, "UPDATE ets_info SET group_levels = ? WHERE id = 1").B(stufen).Los();
  tx.Commit();
}

// ---------------------------------------------------------------- devices

int TProjektDb::ApplikationFuer(const TProdukt& produkt, int typ) {
  // The product must have the type. An application row of that type already in the project is
  // reused, so its parameters and objects are copied into the project only once per type.
  const TProduktApplikation* app = produkt.Applikation(typ);
  if (!app) throw EProjekt("the product has no device type " + std::to_string(typ));
  {
    TAnw a(Db_, "SELECT id FROM application WHERE type = ?");
    a.B(typ);
    if (a.Schritt()) return a.I(0);
  }
  TAnw(Db_, "INSERT INTO application(type, type_number, name) VALUES(?, ?, ?)")
      .B(typ)
      .B(app->TypNummer)
      .B(app->Name)
      .Los();
  // The id of each row just inserted is read back with last_insert_rowid to link its child rows.
  int appId = static_cast<int>(sqlite3_last_insert_rowid(Db_));
  for (const auto& par : produkt.Parameter) {
    TAnw(Db_, "INSERT INTO parameter(application_id, display_order, name, default_value) VALUES(?, ?, ?, ?)")
        .B(appId)
        .B(par.DisplayOrder)
        .B(par.Name)
        .B(par.Vorgabe)
        .Los();
    int parId = static_cast<int>(sqlite3_last_insert_rowid(Db_));
    // Objects are matched to their parameter by display order, and each object row records the
    // parameter value it belongs to.
    for (const auto& o : produkt.Objekte) {
      if (o.DisplayOrder != par.DisplayOrder) continue;
      TAnw(Db_,
           "INSERT INTO comm_object(parameter_id, parameter_value, number, type_code, comm, read, write, trans, "
           "upd, name, function) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .B(parId)
          .B(o.Wert)
          .B(o.Nummer)
          .B(o.TypCode)
          .B(o.Comm)
          .B(o.Read)
          .B(o.Write)
          .B(o.Trans)
          .B(o.Update)
          .B(o.Name)
          .B(o.Funktion)
          .Los();
    }
  }
  return appId;
}

int TProjektDb::GeraetAnlegen(const TProdukt& produkt, int bereich, int linie, int adresse, int typ, int tasten,
                              const std::string& name) {
  // Checked before any write, with the same ranges GeraeteSchaden applies to stored rows.
  if (bereich < 0 || bereich > 15 || linie < 0 || linie > 15 || adresse < 0 || adresse > 255)
    throw EProjekt("physical address out of range (area 0..15, line 0..15, device 0..255)");
  const TProduktApplikation* app = produkt.Applikation(typ);
  if (!app) throw EProjekt("the product has no device type " + std::to_string(typ));
  TTransaktion tx(*this);
  int projekt = ProjektId();
  // INSERT OR IGNORE with UNIQUE(project_id, number) makes the area only once, and the select
  // after it finds the row whether it is new or old. The line is made the same way.
  TAnw(Db_, "INSERT OR IGNORE INTO area(project_id, number, name) VALUES(?, ?, ?)")
      .B(projekt)
      .B(bereich)
      .B("Bereich " + std::to_string(bereich))
      .Los();
  int areaId = Ids(Db_, "SELECT id FROM area WHERE project_id = ? AND number = ?", {projekt, bereich}).at(0);
  TAnw(Db_, "INSERT OR IGNORE INTO line(area_id, number, name) VALUES(?, ?, ?)")
      .B(areaId)
      .B(linie)
      .B("Linie " + std::to_string(bereich) + "." + std::to_string(linie))
      .Los();
  int lineId = Ids(Db_, "SELECT id FROM line WHERE area_id = ? AND number = ?", {areaId, linie}).at(0);
  // UNIQUE(line_id, address) would also refuse a duplicate; this check gives a readable message.
  if (!Ids(Db_, "SELECT id FROM device WHERE line_id = ? AND address = ?", {lineId, adresse}).empty())
    throw EProjekt("the physical address " + std::to_string(bereich) + "." + std::to_string(linie) + "." +
                   std::to_string(adresse) + " is taken");
  // Called inside the transaction, so a failure after it also rolls back a newly made application.
  int appId = ApplikationFuer(produkt, typ);
  TAnw(Db_, "INSERT INTO device(line_id, application_id, address, name, description) VALUES(?, ?, ?, ?, ?)")
      .B(lineId)
      .B(appId)
      .B(adresse)
      .B(name.empty() ? produkt.Name : name)
      .B(app->Name)
      .Los();
  int devId = static_cast<int>(sqlite3_last_insert_rowid(Db_));
  TAnw par(Db_, "SELECT id, display_order, default_value, name FROM parameter WHERE application_id = ? ORDER BY id");
  par.B(appId);
  while (par.Schritt()) {
    // Built from the stored row, so Vorgabe resolves the default text the project holds.
    TProduktParameter p{par.I(1), par.T(3), par.T(2)};
    // The device parameter of the type number holds the device type (18, 19, 22).
    std::int32_t wert = produkt.Vorgabe(p, app->Typ, tasten);
    TAnw(Db_, "INSERT INTO device_param(device_id, parameter_id, value) VALUES(?, ?, ?)")
        .B(devId)
        .B(par.I(0))
        .B(wert)
        .Los();
    // Each parameter's default decides which of its objects the new device gets.
    ObjekteAbgleichen(devId, par.I(0), wert);
  }
  tx.Commit();
  return devId;
}

// The display-order rule: a parameter value makes exactly the objects of
// that value exist; objects of other values go, with their links.
void TProjektDb::ObjekteAbgleichen(int deviceId, int parameterId, std::int32_t wert) {
  // Objects of other values go first, and their links follow by cascade. Then the objects of the
  // new value are added with their default flags; OR IGNORE keeps objects already there, with
  // their flags and links. For example, changing a parameter from 1 to 2 removes the objects of
  // value 1 and adds those of value 2.
  TAnw(Db_,
       "DELETE FROM device_object WHERE device_id = ? AND comm_object_id IN "
       "(SELECT id FROM comm_object WHERE parameter_id = ? AND parameter_value <> ?)")
      .B(deviceId)
      .B(parameterId)
      .B(wert)
      .Los();
  TAnw(Db_,
       "INSERT OR IGNORE INTO device_object(device_id, comm_object_id, comm, read, write, trans, upd) "
       "SELECT ?, id, comm, read, write, trans, upd FROM comm_object WHERE parameter_id = ? AND "
       "parameter_value = ? ORDER BY number, id")
      .B(deviceId)
      .B(parameterId)
      .B(wert)
      .Los();
}

void TProjektDb::GeraetLoeschen(int deviceId) {
  TTransaktion tx(*this);
  // The cascades remove the device's parameters, objects and their links. An unknown id deletes
  // nothing and raises no error.
  TAnw(Db_, "DELETE FROM device WHERE id = ?").B(deviceId).Los();
  tx.Commit();
}

std::vector<TGeraetZeile> TProjektDb::Geraete() const {
  // Line, area and application are joined loosely: a device whose line,
  // area or application is missing is listed as damaged, not left out.
  TAnw a(Db_,
         "SELECT d.id, ar.number, l.number, d.address, d.application_id, ap.id IS NOT NULL, d.line_id, "
         "l.id IS NOT NULL, l.area_id, ar.id IS NOT NULL, ap.type, d.name, d.description FROM device d "
         "LEFT JOIN line l ON l.id = d.line_id LEFT JOIN area ar ON ar.id = l.area_id "
         "LEFT JOIN application ap ON ap.id = d.application_id ORDER BY d.id");
  std::vector<TGeraetZeile> v;
  // The damage text is the last field and is empty for a sound row. A missing application gives
  // type 0, because its NULL reads as 0.
  while (a.Schritt())
    v.push_back({a.I(0), a.I(1), a.I(2), a.I(3), a.I(10), a.T(11), a.T(12), GeraeteSchaden(a.Zeile(), 1)});
  return v;
}

std::vector<TObjektZeile> TProjektDb::Objekte(int deviceId) const {
  // These are inner joins, so an object whose comm_object or parameter row is gone is left out.
  TAnw a(Db_,
         "SELECT o.id, o.device_id, c.id, c.number, c.type_code, p.display_order, c.parameter_value, "
         "o.comm, o.read, o.write, o.trans, o.upd, c.name, c.function FROM device_object o "
         "JOIN comm_object c ON c.id = o.comm_object_id JOIN parameter p ON p.id = c.parameter_id "
         "WHERE o.device_id = ? ORDER BY c.number, o.id");
  a.B(deviceId);
  std::vector<TObjektZeile> v;
  while (a.Schritt()) {
    TObjektZeile z;
    z.Id = a.I(0);
    z.DeviceId = a.I(1);
    z.CommObjectId = a.I(2);
    z.Nummer = a.I(3);
    z.TypCode = a.I(4);
    z.DisplayOrder = a.I(5);
    z.Wert = a.I(6);
    z.Comm = a.I(7);
    z.Read = a.I(8);
    z.Write = a.I(9);
    z.Trans = a.I(10);
    z.Update = a.I(11);
    z.Name = a.T(12);
    z.Funktion = a.T(13);
    v.push_back(z);
  }
  return v;
}

std::vector<TParameterZeile> TProjektDb::Parameter(int deviceId) const {
  TAnw a(Db_,
         "SELECT dp.id, p.id, p.display_order, dp.value, p.name FROM device_param dp "
         "JOIN parameter p ON p.id = dp.parameter_id WHERE dp.device_id = ? ORDER BY p.display_order");
  a.B(deviceId);
  std::vector<TParameterZeile> v;
  while (a.Schritt()) v.push_back({a.I(0), a.I(1), a.I(2), a.I(3), a.T(4)});
  return v;
}

// Several objects of one device may share a number; the one with the lowest id is taken.
std::optional<int> TProjektDb::ObjektIdVonNummer(int deviceId, int nummer) const {
  auto ids = Ids(Db_,
                 "SELECT o.id FROM device_object o JOIN comm_object c ON c.id = o.comm_object_id "
                 "WHERE o.device_id = ? AND c.number = ? ORDER BY o.id",
                 {deviceId, nummer});
  if (ids.empty()) return std::nullopt;
  return ids[0];
}

// ---------------------------------------------------------------- groups, links

int TProjektDb::GruppenAdresseAnlegen(std::uint16_t adresse, const std::string& name) {
  // Bit 15 lies outside every group address, so 0..0x7FFF is the whole range; 0x7FFF is 15/7/255.
  if (adresse & 0x8000) throw EProjekt("group address out of range");
  int h = (adresse >> 11) & 15, m = (adresse >> 8) & 7, u = adresse & 255;
  TTransaktion tx(*this);
  int projekt = ProjektId();
  TAnw(Db_, "INSERT OR IGNORE INTO maingroup(project_id, number, name) VALUES(?, ?, ?)")
      .B(projekt)
      .B(h)
      .B("Hauptgruppe " + std::to_string(h))
      .Los();
  int hid = Ids(Db_, "SELECT id FROM maingroup WHERE project_id = ? AND number = ?", {projekt, h}).at(0);
  // Middle groups take their ids from a range of their own, so that no id
  // names both a middle and a sub group: the plug-in keeps both kinds in
  // one map by ETS id, as ETS's ids are unique across group kinds.
  TAnw(Db_,
       "INSERT OR IGNORE INTO middlegroup(id, maingroup_id, number, name) "
       "VALUES((SELECT COALESCE(MAX(id), 1000000) + 1 FROM middlegroup), ?, ?, ?)")
      .B(hid)
      .B(m)
      .B("Mittelgruppe " + std::to_string(h) + "/" + std::to_string(m))
      .Los();
  int mid = Ids(Db_, "SELECT id FROM middlegroup WHERE maingroup_id = ? AND number = ?", {hid, m}).at(0);
  TAnw(Db_, "INSERT OR IGNORE INTO subgroup(middlegroup_id, number, name) VALUES(?, ?, ?)")
      .B(mid)
      .B(u)
      .B(name.empty() ? GruppenAdresseText(adresse, true) : name)
      .Los();
  int sid = Ids(Db_, "SELECT id FROM subgroup WHERE middlegroup_id = ? AND number = ?", {mid, u}).at(0);
  tx.Commit();
  // When the address already existed, its sub group is answered and keeps its old name.
  return sid;
}

namespace {
// Appended to every message about a damaged group number.
const char* const GruppenBereiche = " (main 0..15, middle 0..7, sub 0..255)";

// A stored group number: true with its value when it lies in 0..hoechste
// and is stored as a whole number; `text` is how the message shows it (a
// stored text or fraction in quotes).
bool GruppenNummerLesen(sqlite3_stmt* zeile, int spalte, int hoechste, std::int64_t& wert, std::string& text) {
  // A non-integer storage class fails before any read, because column_int64 would convert a text
  // or cut a fraction without notice.
  if (sqlite3_column_type(zeile, spalte) != SQLITE_INTEGER) {
    text = "'" + WertText(zeile, spalte) + "'";
    return false;
  }
  wert = sqlite3_column_int64(zeile, spalte);
  text = std::to_string(wert);
  return wert >= 0 && wert <= hoechste;
}
}  // namespace

std::int16_t TProjektDb::GruppenNummer(sqlite3_stmt* zeile, int spalte, const char* was, int hoechste) const {
  std::int64_t wert = 0;
  std::string text;
  if (!GruppenNummerLesen(zeile, spalte, hoechste, wert, text))
    throw EProjekt("project file " + Datei_.string() + " is damaged: a " + was + " group has the number " + text +
                   GruppenBereiche);
  return static_cast<std::int16_t>(wert);
}

std::uint16_t TProjektDb::GruppenAdresse(sqlite3_stmt* zeile, int spalte) const {
  std::int64_t h = 0, m = 0, u = 0;
  std::string th, tm, tu;
  // All three read first, so that the message shows the whole address.
  const bool hOk = GruppenNummerLesen(zeile, spalte, 15, h, th);
  const bool mOk = GruppenNummerLesen(zeile, spalte + 1, 7, m, tm);
  const bool uOk = GruppenNummerLesen(zeile, spalte + 2, 255, u, tu);
  if (!hOk || !mOk || !uOk)
    throw EProjekt("project file " + Datei_.string() + " is damaged: it has the group address " + th + "/" + tm +
                   "/" + tu + GruppenBereiche);
  // Uses the same bit layout as GruppenAdresseText; for example, 1/2/5 gives 2565.
  return static_cast<std::uint16_t>(h * 2048 + m * 256 + u);
}

namespace {
const char* const GruppenSelect =
    "SELECT s.id, h.number, m.number, s.number, s.address_type, s.name FROM subgroup s "
    "JOIN middlegroup m ON m.id = s.middlegroup_id JOIN maingroup h ON h.id = m.maingroup_id ";
}

std::optional<int> TProjektDb::SubgroupVonAdresse(std::uint16_t adresse) const {
  // Compared number by number: a damaged row whose numbers only add up to
  // the address is not that address.
  if (adresse & 0x8000) return std::nullopt;
  auto ids = Ids(Db_,
                 "SELECT s.id FROM subgroup s JOIN middlegroup m ON m.id = s.middlegroup_id "
                 "JOIN maingroup h ON h.id = m.maingroup_id WHERE h.number = ? AND m.number = ? AND s.number = ?",
                 {(adresse >> 11) & 15, (adresse >> 8) & 7, adresse & 255});
  if (ids.empty()) return std::nullopt;
  return ids[0];
}

std::vector<TGruppenZeile> TProjektDb::Gruppen() const {
  // GruppenSelect ends in a space so that a clause can be appended. The built text is also the
  // statement cache key.
  TAnw a(Db_, (std::string(GruppenSelect) + "ORDER BY h.number, m.number, s.number").c_str());
  std::vector<TGruppenZeile> v;
  while (a.Schritt()) {
    TGruppenZeile z;
    z.SubgroupId = a.I(0);
    // GruppenAdresse throws on a damaged row, so one bad sub group fails the whole list.
    z.Adresse = GruppenAdresse(a.Zeile(), 1);
    z.Haupt = a.I(1);
    z.Mitte = a.I(2);
    z.Unter = a.I(3);
    z.AdressTyp = a.I(4);
    z.Name = a.T(5);
    v.push_back(z);
  }
  return v;
}

std::vector<TLinkZeile> TProjektDb::Links(int deviceId) const {
  // A negative deviceId lists the links of every device. The id is bound twice, once for each ?
  // mark.
  TAnw a(Db_,
         "SELECT k.id, k.subgroup_id, k.device_object_id, o.device_id, c.number, "
         "h.number, m.number, s.number, k.send FROM link k "
         "JOIN device_object o ON o.id = k.device_object_id JOIN comm_object c ON c.id = o.comm_object_id "
         "JOIN subgroup s ON s.id = k.subgroup_id JOIN middlegroup m ON m.id = s.middlegroup_id "
         "JOIN maingroup h ON h.id = m.maingroup_id WHERE ? < 0 OR o.device_id = ? ORDER BY k.id");
  a.B(deviceId).B(deviceId);
  std::vector<TLinkZeile> v;
  while (a.Schritt())
    v.push_back({a.I(0), a.I(1), a.I(2), a.I(3), a.I(4), GruppenAdresse(a.Zeile(), 5), a.I(8) > 0});
  return v;
}

// Answers -1 when the object or the sub group is missing, -2 when the sub group is bound to
// another object type, and 1 when linked. An untyped sub group (-1) takes the object's type with
// its first link.
int TProjektDb::Verbinden(int deviceObjectId, int subgroupId, int sendFlag) {
  TTransaktion tx(*this);
  TAnw obj(Db_, "SELECT c.type_code FROM device_object o JOIN comm_object c ON c.id = o.comm_object_id "
                "WHERE o.id = ?");
  obj.B(deviceObjectId);
  // An early return leaves tx without Commit, which rolls back its savepoint or transaction.
  if (!obj.Schritt()) return -1;
  int typ = obj.I(0);
  TAnw sub(Db_, "SELECT address_type FROM subgroup WHERE id = ?");
  sub.B(subgroupId);
  if (!sub.Schritt()) return -1;
  int subTyp = sub.I(0);
  if (subTyp >= 0 && subTyp != typ) return -2;
  if (subTyp < 0) TAnw(Db_, "UPDATE subgroup SET address_type = ? WHERE id = ?").B(typ).B(subgroupId).Los();
  // An object sends on one sub group at most. With sendFlag > 0 this link becomes the sender and
  // every other link of the object is cleared; otherwise this link sends only when no other link
  // of the object does. For example, an object's first link sends, and a second one linked with
  // sendFlag 0 does not.
  bool hatSendenden =
      !Ids(Db_, "SELECT id FROM link WHERE device_object_id = ? AND send > 0 AND subgroup_id <> ?",
           {deviceObjectId, subgroupId})
           .empty();
  bool send = sendFlag > 0 || !hatSendenden;
  if (sendFlag > 0) TAnw(Db_, "UPDATE link SET send = 0 WHERE device_object_id = ?").B(deviceObjectId).Los();
  // Linking a pair that is already linked only updates its send flag.
  TAnw(Db_,
       "INSERT INTO link(subgroup_id, device_object_id, send) VALUES(?, ?, ?) "
       "ON CONFLICT(subgroup_id, device_object_id) DO UPDATE SET send = excluded.send")
      .B(subgroupId)
      .B(deviceObjectId)
      .B(send ? 1 : 0)
      .Los();
  tx.Commit();
  return 1;
}

bool TProjektDb::Trennen(int deviceObjectId, int subgroupId) {
  TTransaktion tx(*this);
  TAnw(Db_, "DELETE FROM link WHERE device_object_id = ? AND subgroup_id = ?").B(deviceObjectId).B(subgroupId).Los();
  // sqlite3_changes counts the connection's last statement, so it is read before Commit.
  bool geloescht = sqlite3_changes(Db_) > 0;
  tx.Commit();
  return geloescht;
}

int TProjektDb::SetzeFlag(int flag, int deviceObjectId, bool wert) {
  // Flag indexes 0..4 stand for comm, read, write, trans and update. A column name cannot be
  // bound, so each column has its own text; any other index answers 0 without a transaction.
  static const char* const sql[] = {
      "UPDATE device_object SET comm = ? WHERE id = ?", "UPDATE device_object SET read = ? WHERE id = ?",
      "UPDATE device_object SET write = ? WHERE id = ?", "UPDATE device_object SET trans = ? WHERE id = ?",
      "UPDATE device_object SET upd = ? WHERE id = ?"};
  if (flag < 0 || flag > 4) return 0;
  TTransaktion tx(*this);
  TAnw(Db_, sql[flag]).B(wert ? 1 : 0).B(deviceObjectId).Los();
  int n = sqlite3_changes(Db_);
  tx.Commit();
  // Answers 1 when the object row exists, because SQLite counts an updated row even when the value
  // stays the same.
  return n > 0 ? 1 : 0;
}

int TProjektDb::SetzeSendFlag(int linkId, bool wert) {
  TTransaktion tx(*this);
  TAnw(Db_, "UPDATE link SET send = ? WHERE id = ?").B(wert ? 1 : 0).B(linkId).Los();
  int n = sqlite3_changes(Db_);
  tx.Commit();
  return n > 0 ? 1 : 0;
}

// Answers 0 for an unknown id. Otherwise it stores the value and brings the device's objects in
// line with it in the same transaction.
int TProjektDb::SetzeParameter(int deviceParamId, std::int32_t wert) {
  TTransaktion tx(*this);
  TAnw a(Db_, "SELECT device_id, parameter_id FROM device_param WHERE id = ?");
  a.B(deviceParamId);
  if (!a.Schritt()) return 0;
  int dev = a.I(0), par = a.I(1);
  TAnw(Db_, "UPDATE device_param SET value = ? WHERE id = ?").B(wert).B(deviceParamId).Los();
  ObjekteAbgleichen(dev, par, wert);
  tx.Commit();
  return 1;
}

// ---------------------------------------------------------------- BLOB, profile

std::optional<std::vector<std::uint8_t>> TProjektDb::BlobLesen(int deviceId) const {
  TAnw a(Db_, "SELECT blob FROM device WHERE id = ?");
  a.B(deviceId);
  if (!a.Schritt()) return std::nullopt;
  // An unknown device gives nullopt, and a device without a blob gives an empty vector.
  return a.Blob(0);
}

bool TProjektDb::BlobSchreiben(int deviceId, const std::vector<std::uint8_t>& daten) {
  TTransaktion tx(*this);
  TAnw(Db_, "UPDATE device SET blob = ? WHERE id = ?").B(daten).B(deviceId).Los();
  int n = sqlite3_changes(Db_);
  tx.Commit();
  // False when no device has this id.
  return n > 0;
}

namespace {
// Section names compare without regard to case and without one pair of
// surrounding brackets: "[Switches]" and "switches" are one section.
std::string Sektion(const std::string& s) {
  // Only a pair around the whole name is removed: "[a]" becomes "a", while "[a" stays as it is.
  // Case is ignored by the profile table's COLLATE NOCASE.
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return s.substr(1, s.size() - 2);
  return s;
}
}  // namespace

std::optional<std::string> TProjektDb::ProfilLesen(const std::string& sektion, const std::string& schluessel) const {
  TAnw a(Db_, "SELECT value FROM profile WHERE section = ? AND key = ?");
  a.B(Sektion(sektion)).B(schluessel);
  if (!a.Schritt()) return std::nullopt;
  return a.T(0);
}

void TProjektDb::ProfilSchreiben(const std::string& sektion, const std::string& schluessel, const std::string& wert) {
  // "[]" counts as empty too, because the brackets are removed first.
  if (Sektion(sektion).empty() || schluessel.empty()) throw EProjekt("empty profile section or key");
  TTransaktion tx(*this);
  TAnw(Db_,
       "INSERT INTO profile(section, key, value) VALUES(?, ?, ?) "
       "ON CONFLICT(section, key) DO UPDATE SET value = excluded.value")
      .B(Sektion(sektion))
      .B(schluessel)
      .B(wert)
      .Los();
  tx.Commit();
}

std::vector<TProjektDb::TProfilEintrag> TProjektDb::ProfilAlle() const {
  // Rowid order keeps the order in which entries were first written; the upsert keeps an updated
  // entry in its place.
  TAnw a(Db_, "SELECT section, key, value FROM profile ORDER BY rowid");
  std::vector<TProfilEintrag> v;
  while (a.Schritt()) v.push_back({a.T(0), a.T(1), a.T(2)});
  return v;
}

// ---------------------------------------------------------------- Dal ids

std::vector<int> TProjektDb::ProjectIds() const { return Ids(Db_, "SELECT id FROM project ORDER BY id", {}); }
// As in each of these id lists, a negative argument drops its filter, and it is bound twice, once
// for each ? mark.
std::vector<int> TProjektDb::AreaIds(int projectId) const {
  return Ids(Db_, "SELECT id FROM area WHERE ? < 0 OR project_id = ? ORDER BY number", {projectId, projectId});
}
std::vector<int> TProjektDb::LineIds(int areaId) const {
  return Ids(Db_, "SELECT id FROM line WHERE ? < 0 OR area_id = ? ORDER BY area_id, number", {areaId, areaId});
}
std::vector<int> TProjektDb::DeviceIds(int lineId, int areaId, int applicationId, int projectId) const {
  // The inner joins leave out devices whose line or area is missing.
  return Ids(Db_,
             "SELECT d.id FROM device d JOIN line l ON l.id = d.line_id JOIN area a ON a.id = l.area_id "
             "WHERE (? < 0 OR d.line_id = ?) AND (? < 0 OR l.area_id = ?) AND (? < 0 OR d.application_id = ?) "
             "AND (? < 0 OR a.project_id = ?) ORDER BY d.id",
             {lineId, lineId, areaId, areaId, applicationId, applicationId, projectId, projectId});
}
std::vector<int> TProjektDb::DeviceObjectIds(int deviceId) const {
  return Ids(Db_,
             "SELECT o.id FROM device_object o JOIN comm_object c ON c.id = o.comm_object_id "
             "WHERE ? < 0 OR o.device_id = ? ORDER BY o.device_id, c.number, o.id",
             {deviceId, deviceId});
}
std::vector<int> TProjektDb::DeviceParamIds(int deviceId) const {
  return Ids(Db_, "SELECT id FROM device_param WHERE ? < 0 OR device_id = ? ORDER BY id", {deviceId, deviceId});
}
std::vector<int> TProjektDb::ParameterIds(int applicationId, int displayOrder) const {
  return Ids(Db_,
             "SELECT id FROM parameter WHERE (? < 0 OR application_id = ?) AND (? < 0 OR display_order = ?) "
             "ORDER BY id",
             {applicationId, applicationId, displayOrder, displayOrder});
}
std::vector<int> TProjektDb::CommObjectIds(int parameterId, int applicationId) const {
  return Ids(Db_,
             "SELECT c.id FROM comm_object c JOIN parameter p ON p.id = c.parameter_id "
             "WHERE (? < 0 OR c.parameter_id = ?) AND (? < 0 OR p.application_id = ?) ORDER BY c.id",
             {parameterId, parameterId, applicationId, applicationId});
}
std::vector<int> TProjektDb::MaingroupIds(int projectId) const {
  return Ids(Db_, "SELECT id FROM maingroup WHERE ? < 0 OR project_id = ? ORDER BY number", {projectId, projectId});
}
std::vector<int> TProjektDb::MiddlegroupIds(int maingroupId) const {
  return Ids(Db_, "SELECT id FROM middlegroup WHERE ? < 0 OR maingroup_id = ? ORDER BY maingroup_id, number",
             {maingroupId, maingroupId});
}
std::vector<int> TProjektDb::SubgroupIds(int middlegroupId) const {
  return Ids(Db_, "SELECT id FROM subgroup WHERE ? < 0 OR middlegroup_id = ? ORDER BY middlegroup_id, number",
             {middlegroupId, middlegroupId});
}
std::vector<int> TProjektDb::LinkIds(int subgroupId, int deviceObjectId) const {
  return Ids(Db_,
             "SELECT id FROM link WHERE (? < 0 OR subgroup_id = ?) AND (? < 0 OR device_object_id = ?) ORDER BY id",
             {subgroupId, subgroupId, deviceObjectId, deviceObjectId});
}

// ---------------------------------------------------------------- Dal records

bool TProjektDb::Lies(int id, DAL_PROJECT& r) const {
  // Each Lies answers false for an unknown id and leaves the record untouched. Otherwise it zeroes
  // the record, sets Size and fills the fields.
  TAnw a(Db_, "SELECT name FROM project WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.ProjectId = id;
  Text(r.Name, a.T(0));
  return true;
}

bool TProjektDb::Lies(int id, DAL_AREA& r) const {
  TAnw a(Db_, "SELECT project_id, number, name FROM area WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.AreaId = id;
  r.ProjectId = a.I(0);
  r.AreaNumber = static_cast<std::uint16_t>(a.I(1));
  Text(r.Name, a.T(2));
  return true;
}

bool TProjektDb::Lies(int id, DAL_LINE& r) const {
  TAnw a(Db_, "SELECT area_id, number, name FROM line WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.LineId = id;
  r.AreaId = a.I(0);
  r.LineNumber = static_cast<std::uint16_t>(a.I(1));
  Text(r.Name, a.T(2));
  return true;
}

bool TProjektDb::Lies(int id, DAL_DEVICE& r) const {
  TAnw a(Db_,
         "SELECT ar.number, l.number, d.address, d.application_id, "
         "EXISTS(SELECT 1 FROM application ap WHERE ap.id = d.application_id), d.line_id, l.id IS NOT NULL, "
         "l.area_id, ar.id IS NOT NULL, ar.project_id, d.description, d.name FROM device d "
         "LEFT JOIN line l ON l.id = d.line_id LEFT JOIN area ar ON ar.id = l.area_id WHERE d.id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  // A damaged record is refused, not handed over cut to its field's width.
  if (const std::string schaden = GeraeteSchaden(a.Zeile(), 0); !schaden.empty())
    throw GeraetBeschaedigt(id, schaden);
  Leeren(r);
  r.DeviceId = id;
  r.LineId = a.I(5);
  r.ProjectId = a.I(9);
  r.ApplicationId = a.I(3);
  // The area and line numbers read above serve only the damage check.
  r.DeviceAddress = a.I(2);
  Text(r.Description, a.T(10));
  Text(r.Name, a.T(11));
  return true;
}

bool TProjektDb::Lies(int id, DAL_DEVICE_OBJECT& r) const {
  TAnw a(Db_,
         "SELECT o.device_id, o.comm_object_id, c.number, c.type_code, o.comm, o.read, o.write, o.trans, o.upd "
         "FROM device_object o JOIN comm_object c ON c.id = o.comm_object_id WHERE o.id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.DeviceId = a.I(0);
  r.DeviceObjectId = id;
  r.CommObjectId = a.I(1);
  r.ObjectNumber = static_cast<std::int16_t>(a.I(2));
  r.ObjectType = static_cast<std::int16_t>(a.I(3));
  r.CommFlag = static_cast<std::int16_t>(a.I(4));
  r.ReadFlag = static_cast<std::int16_t>(a.I(5));
  r.WriteFlag = static_cast<std::int16_t>(a.I(6));
  r.TransFlag = static_cast<std::int16_t>(a.I(7));
  r.UpdateFlag = static_cast<std::int16_t>(a.I(8));
  r.Present = 1;
  // The linked group addresses, the sending one first.
  TAnw g(Db_,
         "SELECT h.number, m.number, s.number FROM link k JOIN subgroup s ON s.id = k.subgroup_id "
         "JOIN middlegroup m ON m.id = s.middlegroup_id JOIN maingroup h ON h.id = m.maingroup_id "
         "WHERE k.device_object_id = ? ORDER BY k.send DESC, k.id");
  g.B(id);
  std::string drei, zwei;
  // Both texts list the same addresses separated by spaces, in three and in two levels. A damaged
  // group address throws.
  while (g.Schritt()) {
    auto adr = GruppenAdresse(g.Zeile(), 0);
    drei += (drei.empty() ? "" : " ") + GruppenAdresseText(adr, true);
    zwei += (zwei.empty() ? "" : " ") + GruppenAdresseText(adr, false);
  }
  // Text cuts the lists to the field width when many addresses are linked.
  Text(r.GroupAddresses3, drei);
  Text(r.GroupAddresses2, zwei);
  return true;
}

bool TProjektDb::Lies(int id, DAL_DEVICE_PARAM& r) const {
  TAnw a(Db_, "SELECT device_id, parameter_id, value FROM device_param WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.DeviceId = a.I(0);
  r.DeviceParamId = id;
  r.ParameterId = a.I(1);
  r.Value = a.I(2);
  return true;
}

bool TProjektDb::Lies(int id, DAL_PARAMETER& r) const {
  TAnw a(Db_, "SELECT application_id, display_order, name, default_value FROM parameter WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.ParameterId = id;
  r.ApplicationId = a.I(0);
  r.DisplayOrder = static_cast<std::int16_t>(a.I(1));
  Text(r.Name, a.T(2));
  try {
    // Base 0 reads the decimal, hex and octal forms the product file allows; the two words fail to
    // parse and give 0.
    r.DefaultValue = std::stoi(a.T(3), nullptr, 0);
  } catch (const std::exception&) {
    r.DefaultValue = 0;  // filled per device ("typenumber", "buttons")
  }
  return true;
}

bool TProjektDb::Lies(int id, DAL_COMM_OBJECT& r) const {
  TAnw a(Db_,
         "SELECT p.application_id, c.name, c.function, c.type_code, c.parameter_value, c.parameter_id, c.number, "
         "c.comm, c.read, c.write, c.trans, c.upd FROM comm_object c JOIN parameter p ON p.id = c.parameter_id "
         "WHERE c.id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.ApplicationId = a.I(0);
  Text(r.Name, a.T(1));
  Text(r.Function, a.T(2));
  r.ObjectType = a.I(3);
  r.ParameterValue = a.I(4);
  r.CommObjectId = id;
  r.ParameterId = a.I(5);
  r.ObjectNumber = static_cast<std::int16_t>(a.I(6));
  r.CommFlag = static_cast<std::int16_t>(a.I(7));
  r.ReadFlag = static_cast<std::int16_t>(a.I(8));
  r.WriteFlag = static_cast<std::int16_t>(a.I(9));
  r.TransFlag = static_cast<std::int16_t>(a.I(10));
  r.UpdateFlag = static_cast<std::int16_t>(a.I(11));
  return true;
}

bool TProjektDb::Lies(int id, DAL_MAINGROUP& r) const {
  TAnw a(Db_, "SELECT project_id, number, name FROM maingroup WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  // A number outside 0..15, or one not stored as an integer, throws instead of being cut to int16.
  r.Number = GruppenNummer(a.Zeile(), 1, "main", 15);
  r.MaingroupId = id;
  r.ProjectId = a.I(0);
  Text(r.Name, a.T(2));
  return true;
}

bool TProjektDb::Lies(int id, DAL_MIDDLEGROUP& r) const {
  TAnw a(Db_, "SELECT maingroup_id, number, name FROM middlegroup WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.Number = GruppenNummer(a.Zeile(), 1, "middle", 7);
  r.MiddlegroupId = id;
  r.MaingroupId = a.I(0);
  Text(r.Name, a.T(2));
  return true;
}

bool TProjektDb::Lies(int id, DAL_SUBGROUP& r) const {
  TAnw a(Db_, (std::string(GruppenSelect) + "WHERE s.id = ?").c_str());
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.SubgroupId = id;
  // GruppenSelect does not return the middle group id, so it is read separately.
  r.MiddlegroupId = Ids(Db_, "SELECT middlegroup_id FROM subgroup WHERE id = ?", {id}).at(0);
  // The address is checked and built from all three numbers, so a damaged row throws here.
  r.Address = GruppenAdresse(a.Zeile(), 1);
  r.Number = static_cast<std::int16_t>(a.I(3));
  r.AddressType = static_cast<std::int16_t>(a.I(4));
  Text(r.Name, a.T(5));
  return true;
}

bool TProjektDb::Lies(int id, DAL_SUB_TO_OBJECT& r) const {
  TAnw a(Db_, "SELECT subgroup_id, device_object_id, send FROM link WHERE id = ?");
  a.B(id);
  if (!a.Schritt()) return false;
  Leeren(r);
  r.LinkId = id;
  r.SubgroupId = a.I(0);
  r.DeviceObjectId = a.I(1);
  r.SendFlag = static_cast<std::int16_t>(a.I(2));
  return true;
}

}  // namespace EtsHost
