#pragma once
// What the import of a device configuration (TDeviceInstanzK472::IxarImport)
// asks of the group-address consistency check, and the scripted twin of
// that check for tests.
//
// An import with group addresses hands the imported records to the check
// before it changes anything. The check rates every group address that the
// communication-object records (Datentyp 806) and the records below them
// link against the project's sub groups and decides, for each address, the
// address the import puts in its place (0: the link goes); it may also
// queue addresses to be created in the project. The check computes, the
// import applies: the check never writes records or the project.
//
// A record keeps a link as the communication objects write it: Param14 the
// 16-bit group address, Param15 the sub-group id of the project it was
// written in (0 = no link).
#include <DatenManager.h>
#include <DatenStruktur.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class TIxarGrpAdrBasis;

namespace K47 {

// The check's decision for one group address found in the records.
struct TImportGaWahl {
  std::uint16_t IstAdresse = 0;   // the address the records carry
  std::uint16_t SollAdresse = 0;  // the address the import links instead; 0 removes the link
};
// By Ist address.
using TImportGaWahlMap = std::map<std::uint16_t, TImportGaWahl>;

// A group address that the import creates in the project before it links.
struct TImportNeueGa {
  std::uint16_t Adresse = 0;
  std::string Name;
};

class TGrpAdrCheckDienst {
 public:
  virtual ~TGrpAdrCheckDienst() = default;
  // Checks the imported records against the project's groups (mainMap: the
  // main groups, midSubMap: the middle and sub groups, both by ETS id, as
  // the device instance holds them). Answers 1 when the import may go on,
  // after filling `wahl` (addresses without an entry, or with Soll = Ist,
  // stay as they are) and `neue`; any other answer is the user's cancel.
  virtual int CheckGaConsistence(TDatenManager<TDatenStruktur>* records, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                                 std::map<int, TIxarGrpAdrBasis*>* midSubMap, bool dreiStufen, TImportGaWahlMap& wahl,
                                 std::list<TImportNeueGa>& neue) = 0;
};
// Installs the check (not owned); null removes it. Without a check an import
// with group addresses keeps every address as the records carry it.
void SetGrpAdrCheckDienst(TGrpAdrCheckDienst* dienst);
TGrpAdrCheckDienst* GetGrpAdrCheckDienst();

// The check of the group-address dialogs (TFDlgGaCheck, which shows its
// dialog through its own dialog service when an address needs the user);
// the program installs it.
TGrpAdrCheckDienst* GaCheckDialogDienst();

// Scripted twin: installs itself while it lives, records each call as
// "GaCheck <number of communication-object records>" and answers Antwort
// with Wahl and Neue.
class TScriptedGrpAdrCheck : public TGrpAdrCheckDienst {
 public:
  TScriptedGrpAdrCheck();
  ~TScriptedGrpAdrCheck() override;
  int CheckGaConsistence(TDatenManager<TDatenStruktur>* records, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                         std::map<int, TIxarGrpAdrBasis*>* midSubMap, bool dreiStufen, TImportGaWahlMap& wahl,
                         std::list<TImportNeueGa>& neue) override;
  int Antwort = 1;
  TImportGaWahlMap Wahl;
  std::list<TImportNeueGa> Neue;
  std::vector<std::string> Aufrufe;
};

// ---- records from outside (clipboard, import files) ---------------------------
// Copies of the manager's records in its order.
std::vector<TDatenStruktur> Datensaetze(TDatenManager<TDatenStruktur>& daten);
// The faults of the records' chains of secondary records, one text each: a
// Handle given twice, a Next that leads back into its own chain, a Next that
// names a record of another object (not a secondary record below the head).
// A Next that names no record only ends its chain and is no fault here.
std::vector<std::string> FehlerhafteKetten(const std::vector<TDatenStruktur>& records);
// The first break in the head's chain of secondary records: the record
// whose Next breaks it, with the text that names head, Next and reason;
// null when the chain is whole. A Next that leads back into the chain, or
// names a record of another object, breaks it; with fehltBricht so does a
// Next that names no record, else that Next (and a negative one) only ends
// the chain.
const TDatenStruktur* KettenBruch(const std::map<int, const TDatenStruktur*>& nachHandle,
                                  const TDatenStruktur& kopf, bool fehltBricht, std::string& text);
// The head and its secondary records; ends at a Next that names no record
// (fehlt becomes true), a record already taken or a record of another object.
std::vector<const TDatenStruktur*> Kette(const std::map<int, const TDatenStruktur*>& nachHandle,
                                         const TDatenStruktur& kopf, bool& fehlt);

}  // namespace K47
