#pragma once
// What the device instance needs of the push-button sensor library to make
// and rebuild the push-button family: the constructors of the family's
// objects and the few values it reads of them. The family's logic in the
// device instance is written against this face only; the library's classes
// stand behind it by default (DevInstK472_TastsensorKlassen.cpp), and tests
// may install stand-ins.
#include <WinUser.h>

#include <string>

class TDataBasis;
class TDatenStruktur;
namespace MavuTsFktK472 {
class TFunktionsContainer;
}

namespace K47 {

class TTastsensorKlassen {
 public:
  virtual ~TTastsensorKlassen() = default;

  // New objects (record Handle 0) and objects rebuilt from a record (its
  // Handle); the int is the class's extra constructor argument.
  virtual TDataBasis* NeueTastsensorFunktion(HWND wnd, int system, int parent, const std::string& name,
                                             int handle) = 0;
  virtual TDataBasis* NeuesSperrverhalten(HWND wnd, int system, int parent, const std::string& name, int tasten,
                                          int handle) = 0;
  virtual TDataBasis* NeueBetaetigung(HWND wnd, int system, int parent, const std::string& name, int tasten,
                                      int handle) = 0;
  virtual MavuTsFktK472::TFunktionsContainer* NeueTaste(HWND wnd, int system, int parent, const std::string& name,
                                                        int nummer, int handle) = 0;
  virtual MavuTsFktK472::TFunktionsContainer* NeueWippe(HWND wnd, int system, int parent, const std::string& name,
                                                        int nummer, int handle) = 0;
  virtual TDataBasis* NeuerWippeStatus(HWND wnd, int system, int parent, const std::string& name, int nummer,
                                       int handle) = 0;
  // A button or rocker function rebuilt from its record; null for a Typ
  // that is not one of them.
  virtual TDataBasis* NeueFunktion(HWND wnd, TDatenStruktur& record) = 0;

  // Actuation byte 1..6 of the actuation settings (pairs 2..7): 0 none,
  // 1 buttons, 2 rocker.
  virtual int GetBetaetigung(TDataBasis* betaetigung, int byte) = 0;
  // The number of a button or rocker.
  virtual int GetNummer(TDataBasis* tasteOderWippe) = 0;
  // The communication objects of the disable behaviour and of a rocker's
  // status LEDs.
  virtual bool CreateObjects(TDataBasis* objekt) = 0;
  virtual bool DeleteObjects(TDataBasis* objekt) = 0;
};

// Installs other push-button classes (not owned); null installs the
// library's classes again.
void SetTastsensorKlassen(TTastsensorKlassen* klassen);
TTastsensorKlassen* GetTastsensorKlassen();
// The library's classes.
TTastsensorKlassen* TastsensorBibliothek();

}  // namespace K47
