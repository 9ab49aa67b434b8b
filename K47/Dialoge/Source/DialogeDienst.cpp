// The dialog service's registry, its silent default and the scripted twin.
#include "DialogeDienst.h"

#include "DlgHeizungsuhr.h"
#include "DlgKleine.h"
#include "DlgLinkToGrpAddr.h"
#include "DlgOption.h"
#include "DlgSteuerFunktion.h"

namespace K47 {
namespace {

// Answers every dialog with Cancel without showing it.
class TStummeDialoge : public TDialogeDienst {
 public:
  // Every dialog answers 2 (Cancel) without touching the model, so the caller keeps its data
  // unchanged.
  int ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell&) override { return 2; }
  int ZeigeImport(TFDlgImportModell&) override { return 2; }
  int ZeigeInputQuery(TDlgMyInputQueryModell&) override { return 2; }
  int ZeigeJumpToObj(TDlgJumpToObjModell&) override { return 2; }
  int ZeigeHeizungsuhr(TDlgHeizungUhrModell&) override { return 2; }
  int ZeigeStrFunktion(TDlgStrFunktionModell&) override { return 2; }
  int ZeigeOptionen(TDlgOptionenModell&) override { return 2; }
};

// gStumm is the service that GetDialogeDienst returns while gDienst is null.
TStummeDialoge gStumm;
TDialogeDienst* gDienst = nullptr;

// Runs the next scripted user on the model; an untouched dialog is closed.
template <class M>
int Spiele(std::deque<std::function<void(M&)>>& queue, M& modell) {
  // With no scripted user left, the answer is Cancel and the model is neither changed nor closed.
  if (queue.empty()) return 2;
  auto benutzer = std::move(queue.front());
  queue.pop_front();
  benutzer(modell);
  // Schliessen runs after the user has acted, so a dialog the user left open is closed before
  // ModalResult is read.
  modell.Schliessen();
  return modell.ModalResult;
}

}  // namespace

TDialogeDienst::~TDialogeDienst() = default;

void SetDialogeDienst(TDialogeDienst* dienst) { gDienst = dienst; }
TDialogeDienst& GetDialogeDienst() { return gDienst ? *gDienst : gStumm; }

// Constructing the object installs it; the destructor uninstalls it only if it is still the
// installed service, so a service installed later stays in place.
TScriptedDialoge::TScriptedDialoge() { SetDialogeDienst(this); }
TScriptedDialoge::~TScriptedDialoge() {
  if (gDienst == this) SetDialogeDienst(nullptr);
}

int TScriptedDialoge::ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell) {
  // Each call is recorded before its user is played, so calls answered from an empty queue still
  // show up in Aufrufe.
  Aufrufe.push_back("LinkToGrpAddr " + modell.EditGrpAddr);
  return Spiele(LinkToGrpAddr, modell);
}
int TScriptedDialoge::ZeigeImport(TFDlgImportModell& modell) {
  Aufrufe.push_back("Import");
  return Spiele(Import, modell);
}
int TScriptedDialoge::ZeigeInputQuery(TDlgMyInputQueryModell& modell) {
  Aufrufe.push_back("InputQuery " + modell.Caption + "|" + modell.Prompt);
  return Spiele(InputQuery, modell);
}
int TScriptedDialoge::ZeigeJumpToObj(TDlgJumpToObjModell& modell) {
  Aufrufe.push_back("JumpToObj");
  return Spiele(JumpToObj, modell);
}
int TScriptedDialoge::ZeigeHeizungsuhr(TDlgHeizungUhrModell& modell) {
  Aufrufe.push_back("Heizungsuhr");
  return Spiele(Heizungsuhr, modell);
}
int TScriptedDialoge::ZeigeStrFunktion(TDlgStrFunktionModell& modell) {
  Aufrufe.push_back("StrFunktion");
  return Spiele(StrFunktion, modell);
}
int TScriptedDialoge::ZeigeOptionen(TDlgOptionenModell& modell) {
  Aufrufe.push_back("Optionen");
  return Spiele(Optionen, modell);
}

}  // namespace K47
