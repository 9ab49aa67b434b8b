// The push-button classes of the push-button sensor library as the device
// instance makes them (TTastsensorKlassen): the root, disable behaviour,
// actuation settings, buttons, rockers, status LEDs and the sixteen button
// and rocker functions by their record type. This is the face installed by
// default; tests install stand-ins of their own.
#include <K472Datentypen.h>
#include <TastenFunktionAnalogWertgeber.h>
#include <TastenFunktionDimmen.h>
#include <TastenFunktionHeizungsuhr.h>
#include <TastenFunktionJalousie.h>
#include <TastenFunktionKeineFkt.h>
#include <TastenFunktionReglerBedienung.h>
#include <TastenFunktionSchalten.h>
#include <TastenFunktionSteuerfkt.h>
#include <TastenFunktionSzenennebenstelle.h>
#include <TastenFunktionWertgeber.h>
#include <TastsensorFunktion.h>
#include <TsBetaetigung.h>
#include <TsSperrverhalten.h>
#include <TsTaste.h>
#include <TsWippe.h>
#include <TsWippeStatus.h>
#include <WippenFunktionDimmen.h>
#include <WippenFunktionJalousie.h>
#include <WippenFunktionKeineFkt.h>
#include <WippenFunktionReglerBedienung.h>
#include <WippenFunktionSchalten.h>
#include <WippenFunktionUniversalwertgeber.h>

#include "DevInstK472_Tastsensor.h"

namespace K47 {

using namespace MavuTsFktK472;

namespace {

// Implements TTastsensorKlassen with the push-button library's own classes. Each New... method
// builds a fresh object from the window handle, System, Parent, name and Handle it is given, and
// returns it. Nothing here keeps or deletes what it made. The other methods take a base pointer
// and cast it back to the library type that can answer.
class TTastsensorBibliothek : public TTastsensorKlassen {
 public:
  TDataBasis* NeueTastsensorFunktion(HWND w, int s, int p, const std::string& n, int h) override {
    return new TTastsensorFunktion(w, s, p, n, h);
  }
  // The extra count (tasten) goes through unchanged to the disable behaviour, as it does for the
  // actuation settings below.
  TDataBasis* NeuesSperrverhalten(HWND w, int s, int p, const std::string& n, int tasten, int h) override {
    return new TTsSperrverhalten(w, s, p, n, tasten, h);
  }
  TDataBasis* NeueBetaetigung(HWND w, int s, int p, const std::string& n, int tasten, int h) override {
    return new TTsBetaetigung(w, s, p, n, tasten, h);
  }
  TFunktionsContainer* NeueTaste(HWND w, int s, int p, const std::string& n, int nummer, int h) override {
    return new TTsTaste(w, s, p, n, nummer, h);
  }
  TFunktionsContainer* NeueWippe(HWND w, int s, int p, const std::string& n, int nummer, int h) override {
    return new TTsWippe(w, s, p, n, nummer, h);
  }
  TDataBasis* NeuerWippeStatus(HWND w, int s, int p, const std::string& n, int nummer, int h) override {
    return new TTsWippeStatus(w, s, p, n, nummer, h);
  }
  // The class is chosen by the record's Typ, while System, Parent, Handle and Name are read from
  // the record itself. Any Typ outside the sixteen cases gives nullptr, so a caller must check the
  // result before using it.
  TDataBasis* NeueFunktion(HWND w, TDatenStruktur& r) override {
    const int s = r.System, p = r.Parent, h = r.Handle;
    const std::string& n = r.Name;
    switch (r.Typ) {
      case ncK472TsTasteKeine: return new TTastenFunktionKeineFkt(w, s, p, n, h);
      case ncK472TsTasteSchalten: return new TTastenFunktionSchalten(w, s, p, n, h);
      case ncK472TsTasteDimmen: return new TTastenFunktionDimmen(w, s, p, n, h);
      case ncK472TsTasteJalousie: return new TTastenFunktionJalousie(w, s, p, n, h);
      case ncK472TsTasteSzenennebenstelle: return new TTastenFunktionSzenennebenstelle(w, s, p, n, h);
      case ncK472TsTasteWertgeber: return new TTastenFunktionWertgeber(w, s, p, n, h);
      case ncK472TsTasteAnalogwertgeber: return new TTastenFunktionAnalogWertgeber(w, s, p, n, h);
      case ncK472TsTasteReglerBedienung: return new TTastenFunktionReglerBedienung(w, s, p, n, h);
      case ncK472TsWippeKeine: return new TWippenFunktionKeineFkt(w, s, p, n, h);
      case ncK472TsWippeSchalten: return new TWippenFunktionSchalten(w, s, p, n, h);
      case ncK472TsWippeDimmen: return new TWippenFunktionDimmen(w, s, p, n, h);
      case ncK472TsWippeJalousie: return new TWippenFunktionJalousie(w, s, p, n, h);
      case ncK472TsWippeReglerBedienung: return new TWippenFunktionReglerBedienung(w, s, p, n, h);
      // These three cases come after the rocker types. A switch matches by value, so the order of
      // the cases has no effect.
      case ncK472TsTasteHeizungsuhr: return new TTastenFunktionHeizungsuhr(w, s, p, n, h);
      case ncK472TsTasteSteuerfkt: return new TTastenFunktionSteuerfkt(w, s, p, n, h);
      case ncK472TsWippeUniversalwertgeber: return new TWippenFunktionUniversalwertgeber(w, s, p, n, h);
      default: return nullptr;
    }
  }
  // A null pointer or an object of any other type gives 0. With the shift by one, byte 0 asks for
  // pair 1 and byte 2 asks for pair 3.
  int GetBetaetigung(TDataBasis* betaetigung, int byte) override {
    auto* b = dynamic_cast<TTsBetaetigung*>(betaetigung);
    // Byte 1 belongs to pair (rocker position) 2.
    return b ? b->GetBetaetigung(byte + 1) : 0;
  }
  // A button answers with its button number and a rocker with its rocker number. Any other object,
  // or null, gives 0, so a result of 0 also means the object is neither.
  int GetNummer(TDataBasis* objekt) override {
    if (auto* t = dynamic_cast<TTsTaste*>(objekt)) return t->GetTastenNummer();
    if (auto* w = dynamic_cast<TTsWippe*>(objekt)) return w->GetWippenNummer();
    return 0;
  }
  // Only the disable behaviour and the rocker status make objects of their own. For every other
  // object, null included, there is nothing to make, and the call reports success.
  bool CreateObjects(TDataBasis* objekt) override {
    if (auto* s = dynamic_cast<TTsSperrverhalten*>(objekt)) return s->CreateObjects();
    if (auto* w = dynamic_cast<TTsWippeStatus*>(objekt)) return w->CreateObjects();
    return true;
  }
  // This mirrors CreateObjects: the same two types delete their objects, and everything else
  // reports success without doing anything.
  bool DeleteObjects(TDataBasis* objekt) override {
    if (auto* s = dynamic_cast<TTsSperrverhalten*>(objekt)) return s->DeleteObjects();
    if (auto* w = dynamic_cast<TTsWippeStatus*>(objekt)) return w->DeleteObjects();
    return true;
  }
};

}  // namespace

// A single instance is built on the first call and lives until the program ends. Every caller gets
// the same pointer, and it must never be deleted, since it points to a static object.
TTastsensorKlassen* TastsensorBibliothek() {
  static TTastsensorBibliothek bibliothek;
  return &bibliothek;
}

}  // namespace K47
