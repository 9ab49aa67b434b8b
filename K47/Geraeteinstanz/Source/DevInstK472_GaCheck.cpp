// The group-address consistency check of the dialogs (TFDlgGaCheck) as the
// check service of the device instance's import: it runs the check over the
// imported records, shows the dialog when an address is missing or has the
// wrong type, and hands the import the Soll address of every address found
// and the queued new addresses. The program installs it with
// SetGrpAdrCheckDienst(GaCheckDialogDienst()).
#include <LogFkt.h>

#include "DevInstK472_Import.h"
#include "DlgGaCheck.h"

namespace K47 {

namespace {

class TGaCheckDialogDienst : public TGrpAdrCheckDienst {
 public:
  int CheckGaConsistence(TDatenManager<TDatenStruktur>* records, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                         std::map<int, TIxarGrpAdrBasis*>* midSubMap, bool dreiStufen, TImportGaWahlMap& wahl,
                         std::list<TImportNeueGa>& neue) override {
    LOG_FKT("TGaCheckDialogDienst::CheckGaConsistence");
    TGaCheckMap karte;
    TNeueGaListe liste;
    TFDlgGaCheck check(mainMap, midSubMap, dreiStufen, &karte, &liste);
    const int antwort = check.CheckGaConsistence(records);
    if (antwort != 1) return antwort;
    for (const auto& [ist, eintrag] : karte)
      wahl[static_cast<std::uint16_t>(ist)] = {static_cast<std::uint16_t>(eintrag.IstAdresse),
                                              static_cast<std::uint16_t>(eintrag.SollAdresse)};
    for (const RecNewGroupAddr& n : liste) neue.push_back({static_cast<std::uint16_t>(n.Adresse), n.Name});
    return 1;
  }
};

}  // namespace

TGrpAdrCheckDienst* GaCheckDialogDienst() {
  static TGaCheckDialogDienst dienst;
  return &dienst;
}

}  // namespace K47
