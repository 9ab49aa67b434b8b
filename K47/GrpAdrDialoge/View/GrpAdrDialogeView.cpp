/*
 * Adapts the three group-address dialog services to Qt. Each ShowModal builds the dialog view on
 * the caller's model, parents it to the active window and returns the result of its modal run. One
 * TDienste object owns the three service objects whose addresses are registered. It is made on the
 * first install and kept across later ones, so the registered pointers stay valid until
 * EntferneGrpAdrDialoge unregisters and frees them.
 */
#include "GrpAdrDialogeView.h"

#include <QApplication>
#include <QWidget>

#include <memory>

#include "DlgGaCheckView.h"
#include "DlgGrpAddrChangeView.h"
#include "DlgSelGrpAddrView.h"

namespace K47 {
namespace {

// Null when no window of the application is active; the dialog then has no parent.
QWidget* Eltern() { return QApplication::activeWindow(); }

class TSelGrpAddrQt : public TDlgSelGrpAddrDienst {
 public:
  std::function<TDeviceInstanz*()> Geraet;
  int ShowModal(HWND, int grpAdrLevel, TDataBasis* objekt, std::vector<RecGroupAddress>& auswahl,
                std::map<int, TIxarGrpAdrBasis*>* grpAdrMap, TEtsGruppenAdressen* etsGruppen) override {
    TDlgSelGrpAddr modell(etsGruppen, grpAdrMap, &auswahl, objekt, grpAdrLevel, {},
                          [this](short h, short m, short u, const std::string& name) -> TIxarGrpAdrSub* {
                            // The current device is asked at each address creation, not when the
                            // dialog opens; a missing function or a missing device makes the
                            // creation answer null.
                            TDeviceInstanz* g = Geraet ? Geraet() : nullptr;
                            return g ? g->CreateGrpAddr(h, m, u, name) : nullptr;
                          });
    TDlgSelGrpAddrView dlg(modell, Eltern());
    return dlg.exec();
  }
};

class TGaCheckQt : public TDlgGaCheckDienst {
 public:
  int ShowModal(TFDlgGaCheck& modell) override {
    TDlgGaCheckView dlg(modell, Eltern());
    return dlg.exec();
  }
};

class TGrpAddrChangeQt : public TDlgGrpAddrChangeDienst {
 public:
  int ShowModal(TFDlgGrpAddrChange& modell) override {
    TDlgGrpAddrChangeView dlg(modell, Eltern());
    return dlg.exec();
  }
};

struct TDienste {
  TSelGrpAddrQt Sel;
  TGaCheckQt Check;
  TGrpAddrChangeQt Change;
};
std::unique_ptr<TDienste> Dienste;

}  // namespace

void InstalliereGrpAdrDialoge(std::function<TDeviceInstanz*()> aktuellesGeraet) {
  // A second install keeps the same objects, so the registered addresses stay valid; only the
  // device function is replaced.
  if (!Dienste) Dienste = std::make_unique<TDienste>();
  Dienste->Sel.Geraet = std::move(aktuellesGeraet);
  SetDlgSelGrpAddrDienst(&Dienste->Sel);
  SetDlgGaCheckDienst(&Dienste->Check);
  SetDlgGrpAddrChangeDienst(&Dienste->Change);
}

void EntferneGrpAdrDialoge() {
  if (!Dienste) return;
  // Unregistered before the reset so that no registered pointer outlives the object it points to.
  SetDlgSelGrpAddrDienst(nullptr);
  SetDlgGaCheckDienst(nullptr);
  SetDlgGrpAddrChangeDienst(nullptr);
  Dienste.reset();
}

bool GrpAdrDialogeInstalliert() {
  return Dienste && GetDlgGaCheckDienst() == &Dienste->Check && GetDlgGrpAddrChangeDienst() == &Dienste->Change;
}

}  // namespace K47
