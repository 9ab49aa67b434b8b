// Changes that ETS refuses, on the settings sweeps' fourteen-button K472:
// every road that makes or removes ETS communication objects (the five
// family switches on and off, with and without the push-button family going
// along; a button's or rocker's function change; each setting of a function
// object that makes or removes an object; paste, import and reset), made as
// the user makes it, while ETS lacks the device parameter of one of the
// objects concerned and the objects the change would remove are linked. The
// refused change leaves the device as it was: the same records, ETS objects
// with their flags, links and parameters, switches, grids and compiled
// image, and says so once. With the parameter back the same change goes
// through, and the stored device opens again without a complaint.
#include <FunktionsContainer.h>
#include <K472Felder.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EinstellungenUmgebung.h"

// A namespace of its own: other sources of the unity batch name their own
// constants and helpers alike.
namespace K47Test::Verweigerung {
namespace {

constexpr int TypSystem = 114, TypDisplay = 6901, TypSperren = 6903, TypBetaetigung = 6904, TypTaste = 6905,
              TypWippe = 6915, TypWippeStatus = 6921, TypRegler = 6922, TypSollwerte = 6923, TypFunktionalitaet = 6924,
              TypMessung = 6925, TypAusgabe = 6926, TypSzenen = 6927, TypUhr = 6932, TypSteuer = 6933;
// The family switches' rows in the device system object's grid.
constexpr int Tastsensor = 0, Regler = 1, Szenen = 2, Steuer1 = 3, Steuer2 = 4;
constexpr int Funktion = MavuTsFktK472::TFunktionsContainer::TagFunktion;

// One row of a grid set to a value: the row of the n-th live object of the
// Datentyp (in Handle order).
struct TSchritt {
  int Typ = 0, Tag = 0, Wert = 0, N = 0;
};
TSchritt System(int tag, int wert) { return {TypSystem, tag, wert}; }
TSchritt Taste(int nummer, int tag, int wert) { return {TypTaste, tag, wert, nummer - 3}; }

// How the change is made. In every case the row of the change step shows
// its value once the change went through.
enum class TArt {
  Gitter,     // the change step's row set in its object's grid
  Einfuegen,  // button 3, as the preparation left it, copied and pasted onto the change step's button
  Import,     // the device's data from before the preparation imported again, with their group addresses
  Reset,      // the device reset to a new one
};

struct TWeg {
  const char* Name;
  std::vector<TSchritt> Vorher;  // the preparation, row by row in the grids
  TSchritt Aenderung;            // the change, made as Art says
  int Verweigert;                // ETS lacks the device parameter of this display order
  std::vector<int> Verbunden;    // display orders whose objects are linked, each to an address of its own
  TArt Art = TArt::Gitter;
};
void PrintTo(const TWeg& w, std::ostream* os) { *os << w.Name; }

// What a refused change must leave alone.
struct TStand {
  std::vector<std::string> Records;                   // every record, in the shared form (Kanonisch)
  std::vector<std::string> EtsObjekte, Parameter;     // sorted
  std::vector<std::string> Links;                     // by object, each in ETS's order: the sending link first
  std::vector<bool> Schalter;                         // the five family switches
  std::map<int, std::vector<std::string>> Ansichten;  // each live object and its grid's rows, by Handle
  TGeraeteBild Bild;                                  // the compiled image
  bool Kompiliert = false;
};

// What only a holds (-) and what only b holds (+), a few of each; an
// ordered list whose entries only moved is said to be in another order.
void Liste(const char* was, std::vector<std::string> a, std::vector<std::string> b, bool geordnet,
           std::vector<std::string>& unterschiede) {
  if (a == b) return;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a == b) {
    if (geordnet) unterschiede.push_back(std::string(was) + ": another order");
    return;
  }
  std::vector<std::string> weg, neu;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(weg));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(neu));
  std::string text = std::string(was) + ": " + std::to_string(a.size()) + " -> " + std::to_string(b.size());
  auto einige = [&text](char zeichen, const std::vector<std::string>& v) {
    for (std::size_t i = 0; i < v.size() && i < 4; ++i) text += "\n    " + std::string(1, zeichen) + v[i];
    if (v.size() > 4) text += "\n    " + std::string(1, zeichen) + "... (" + std::to_string(v.size()) + ")";
  };
  einige('-', weg);
  einige('+', neu);
  unterschiede.push_back(text);
}

std::vector<std::string> Unterschiede(const TStand& a, const TStand& b) {
  std::vector<std::string> u;
  Liste("records", a.Records, b.Records, false, u);
  Liste("ETS objects", a.EtsObjekte, b.EtsObjekte, false, u);
  Liste("links", a.Links, b.Links, true, u);
  Liste("device parameters", a.Parameter, b.Parameter, false, u);
  if (a.Schalter != b.Schalter)
    u.push_back("switches " + ::testing::PrintToString(a.Schalter) + " -> " + ::testing::PrintToString(b.Schalter));
  // Each grid's first line names its object.
  std::string ansichten;
  for (const auto& [handle, zeilen] : a.Ansichten)
    if (!b.Ansichten.count(handle) || b.Ansichten.at(handle) != zeilen)
      ansichten += "\n    " + zeilen.front() + (b.Ansichten.count(handle) ? "" : " (gone)");
  for (const auto& [handle, zeilen] : b.Ansichten)
    if (!a.Ansichten.count(handle)) ansichten += "\n    " + zeilen.front() + " (new)";
  if (!ansichten.empty()) u.push_back("grids of" + ansichten);
  if (a.Kompiliert != b.Kompiliert) u.push_back(b.Kompiliert ? "compiles now" : "no longer compiles");
  for (const auto& [name, x, y, anfang] : {std::tuple{"user memory", &a.Bild.User, &b.Bild.User, 0x000u},
                                           std::tuple{"bus-coupler page", &a.Bild.Bcu, &b.Bild.Bcu, 0x100u}}) {
    if (!a.Kompiliert || !b.Kompiliert || *x == *y) continue;
    int anzahl = 0;
    std::size_t erste = x->size();
    for (std::size_t i = 0; i < std::min(x->size(), y->size()); ++i)
      if ((*x)[i] != (*y)[i]) {
        ++anzahl;
        erste = std::min(erste, i);
      }
    char adresse[16];
    std::snprintf(adresse, sizeof(adresse), "0x%03zX", anfang + erste);
    u.push_back(std::string(name) + ": " + std::to_string(anzahl) + " bytes differ, the first at " + adresse);
  }
  return u;
}

std::string Aufgezaehlt(const std::vector<std::string>& v) {
  std::string text;
  for (const std::string& s : v) text += "\n  " + s;
  return text;
}

class TVerweigerungsUmgebung : public TEinstellungenUmgebung {
 protected:
  bool Setze(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    return o && TEinstellungenUmgebung::Setze(o, s.Tag, s.Wert);
  }
  // The value the step's row shows; -1 without the object or the row.
  int Zeigt(const TSchritt& s) {
    TDataBasis* o = Objekt(s.Typ, static_cast<std::size_t>(s.N));
    if (!o) return -1;
    Zeigen(o);
    const int zeile = Gitter.FindRow(s.Tag);
    return zeile < 0 ? -1 : Gitter.Row(zeile).Editor.Value;
  }

  // The first object of each display order linked to an address of its
  // own (made before the device opened).
  void Verbinde(const std::vector<int>& orders) {
    ASSERT_LE(orders.size(), Adressen.size());
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
    for (std::size_t i = 0; i < orders.size(); ++i) {
      TEtsObjekt* objekt = nullptr;
      for (auto& [h, o] : Inst->MapPointer)
        if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && !objekt && e->GetDisplayOrder() == orders[i]) objekt = e;
      ASSERT_NE(objekt, nullptr) << "no object of display order " << orders[i];
      ASSERT_TRUE(Inst->LinkToSubGroup(Adressen[i], objekt->Handle, true)) << orders[i];
    }
    ASSERT_EQ(Ets->Db.Links(Ets->DeviceId).size(), orders.size());
  }

  // The device parameter of the display order put aside in ETS's
  // database, and back.
  std::string Bedingung(int order) {
    return " FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
           " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = " + std::to_string(order) + ")";
  }
  void Weglegen(int order) {
    Ets->Sql("CREATE TABLE beiseite AS SELECT *" + Bedingung(order));
    Ets->Sql("DELETE" + Bedingung(order));
    ASSERT_EQ(Ets->Parameter(order), -1);
  }
  void Zuruecklegen(int order) {
    Ets->Sql("INSERT INTO device_param SELECT * FROM beiseite");
    ASSERT_GE(Ets->Parameter(order), 0);
  }

  TStand Stand() {
    TStand s;
    s.Records = Kanonisch(*Inst);
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId))
      s.EtsObjekte.push_back(EtsText(o.DisplayOrder, o.Nummer) + " set " + std::to_string(o.Wert) + " type " +
                             std::to_string(o.TypCode) + " flags " + std::to_string(o.Comm) + std::to_string(o.Read) +
                             std::to_string(o.Write) + std::to_string(o.Trans) + std::to_string(o.Update) + " " +
                             o.Name);
    // Object by object, each object's links in ETS's order.
    auto links = Ets->Db.Links(Ets->DeviceId);
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& x, const auto& y) { return x.ObjektNummer < y.ObjektNummer; });
    for (auto& l : links)
      s.Links.push_back(std::to_string(l.ObjektNummer) + " -> " + std::to_string(l.Adresse) + (l.Send ? " send" : ""));
    for (auto& p : Ets->Db.Parameter(Ets->DeviceId))
      s.Parameter.push_back(std::to_string(p.DisplayOrder) + "=" + std::to_string(p.Wert));
    std::sort(s.EtsObjekte.begin(), s.EtsObjekte.end());
    std::sort(s.Parameter.begin(), s.Parameter.end());
    auto* system = Inst->GetPointerFromSystem();
    s.Schalter = {system->GetValueOfTastsensorFunktion(), system->GetValueOfReglerFunktion(),
                  system->GetValueOfSzenenFunktion(), system->GetValueOfSteuerFunktion(1),
                  system->GetValueOfSteuerFunktion(2)};
    std::vector<std::pair<int, TDataBasis*>> objekte(Inst->MapPointer.begin(), Inst->MapPointer.end());
    for (auto& [handle, o] : objekte) {
      auto& zeilen = s.Ansichten[handle];
      zeilen.push_back(std::to_string(handle) + " " + std::to_string(o->GetTyp()) + ":" + o->GetName(false));
      const TAnsicht ansicht = Ansicht({o});
      for (const TAnsichtZeile& z : ansicht.front()) zeilen.push_back(z.Form + " = " + z.Wert);
    }
    s.Kompiliert = Kompiliere(s.Bild);
    return s;
  }

  // The communication objects of the records and ETS's objects of the
  // device, as display order/number: the same when they agree.
  void PruefeAbgleich() {
    std::vector<std::string> records, ets;
    for (auto& r : Inst->Records())
      if (r.Typ == ncK472ObjektEts)
        records.push_back(EtsText(r.*K472Felder::ObjektEts::DisplayOrder, r.*K472Felder::ObjektEts::ObjektNummer));
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId)) ets.push_back(EtsText(o.DisplayOrder, o.Nummer));
    std::vector<std::string> u;
    Liste("communication objects of the records against ETS", records, ets, false, u);
    EXPECT_TRUE(u.empty()) << Aufgezaehlt(u);
  }

  // Makes the change; answers what the way of making it answered.
  bool Aendern(const TWeg& w) {
    switch (w.Art) {
      case TArt::Gitter:
        return Setze(w.Aenderung);
      case TArt::Einfuegen: {
        TStringList clip;
        TDataBasis* ziel = Objekt(w.Aenderung.Typ, static_cast<std::size_t>(w.Aenderung.N));
        const bool ok = ziel && Inst->GetCopyData(Objekt(TypTaste), &clip) && Inst->Einfuegen(ziel, &clip);
        PumpPostedMessages();
        return ok;
      }
      case TArt::Import: {
        TMemoryStream s;
        TUmgebung::Setze(s, VorDerVorbereitung);
        const bool ok = Inst->IxarImport(&s, true) == TDeviceInstanzK472::ImportErfolg;
        PumpPostedMessages();
        return ok;
      }
      case TArt::Reset: {
        const bool ok = Inst->Reset(false);
        PumpPostedMessages();
        return ok;
      }
    }
    return false;
  }

  // The message boxes since the last Leeren that were not questions.
  std::vector<std::string> Hinweise() {
    std::vector<std::string> v;
    for (const auto* liste : {&Luecken, &Meldungen})
      for (const TMeldung& m : *liste)
        if ((m.Flags & 0x0F) != MB_YESNO) v.push_back(m.Text);
    return v;
  }
  std::vector<std::string> Alle() {
    std::vector<std::string> v;
    for (const auto* liste : {&Luecken, &Meldungen})
      for (const TMeldung& m : *liste) v.push_back(m.Text);
    return v;
  }
  void Leeren() {
    Meldungen.clear();
    Luecken.clear();
    ProduktLuecken = 0;
  }

  // Stored, closed and opened again as the program opens a device.
  void Wiederoeffnen() {
    ASSERT_TRUE(Inst->WriteBlob());
    Gitter.UnbindEvents();
    Gitter.Clear();
    PumpPostedMessages();
    Voll.Inst = nullptr;
    Fenster.Inst = nullptr;
    Inst.reset();
    Leeren();
    Oeffnen();
  }

  std::vector<int> Adressen;       // the group addresses to link to
  std::string VorDerVorbereitung;  // the stored data of the new device, for the import
};

class EinstellungenVerweigerung : public TVerweigerungsUmgebung, public ::testing::WithParamInterface<TWeg> {};

TEST_P(EinstellungenVerweigerung, ARefusedChangeLeavesTheDeviceAsItWasAndGoesThroughWithTheParameterBack) {
  const TWeg& w = GetParam();
  for (int i = 0; i < 4; ++i)
    Adressen.push_back(
        Ets->Db.GruppenAdresseAnlegen(static_cast<std::uint16_t>(0x0A01 + i), "Adresse " + std::to_string(i + 1)));
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  VorDerVorbereitung = Gespeichert(*Inst);
  for (const TSchritt& s : w.Vorher)
    ASSERT_TRUE(Setze(s)) << "preparation " << s.Typ << "/" << s.Tag << " = " << s.Wert;
  ASSERT_NO_FATAL_FAILURE(Verbinde(w.Verbunden));
  ASSERT_NO_FATAL_FAILURE(Weglegen(w.Verweigert));
  PruefeAbgleich();
  const TStand vorher = Stand();
  ASSERT_TRUE(vorher.Kompiliert) << Aufgezaehlt(Texte());

  // Refused: everything as it was, said once.
  Leeren();
  Aendern(w);
  const std::vector<std::string> hinweise = Hinweise();
  EXPECT_EQ(hinweise.size(), 1u) << Aufgezaehlt(hinweise);
  const std::vector<std::string> unterschiede = Unterschiede(vorher, Stand());
  EXPECT_TRUE(unterschiede.empty()) << Aufgezaehlt(unterschiede);

  // With the parameter back the same change goes through, says nothing,
  // and the stored device opens as it was stored, without a complaint.
  ASSERT_NO_FATAL_FAILURE(Zuruecklegen(w.Verweigert));
  Leeren();
  EXPECT_TRUE(Aendern(w)) << Aufgezaehlt(Alle());
  EXPECT_TRUE(Hinweise().empty()) << Aufgezaehlt(Hinweise());
  EXPECT_EQ(Zeigt(w.Aenderung), w.Aenderung.Wert);
  PruefeAbgleich();
  const std::vector<std::string> gespeichert = Kanonisch(*Inst);
  ASSERT_NO_FATAL_FAILURE(Wiederoeffnen());
  EXPECT_TRUE(LetztesLaden);
  EXPECT_TRUE(Alle().empty()) << Aufgezaehlt(Alle());
  std::vector<std::string> geoeffnet;
  Liste("records opened again", gespeichert, Kanonisch(*Inst), false, geoeffnet);
  EXPECT_TRUE(geoeffnet.empty()) << Aufgezaehlt(geoeffnet);
}

// Each road with the display order refused and the objects linked. A road
// that removes objects has ETS refuse one that goes late (or the only one)
// and links ones that go before it; a road that makes objects has ETS
// refuse one made late.
const TWeg Wege[] = {
    // The family switches. The controller's parts give up their objects
    // first (set points 3030, 3240), then the controller (3050, 3060, 3160).
    {"ControllerOff", {}, System(Regler, 0), 3160, {3030, 3050}},
    {"ControllerOn", {System(Regler, 0)}, System(Regler, 1), 3240, {}},
    // The last switch takes the push-button family along: its lock object
    // goes after the family's own objects.
    {"ControllerOffTakingThePushButtonFamilyAlong",
     {System(Tastsensor, 0), {TypSperren, 1, 1}},
     System(Regler, 0),
     1810,
     {3030, 3160}},
    {"ControllerOnTakingThePushButtonFamilyAlong",
     {System(Regler, 0), System(Tastsensor, 0)},
     System(Regler, 1),
     500,
     {}},
    // The scene outputs 4010 to 4080 go before the scene extension 4000.
    {"ScenesOn", {}, System(Szenen, 1), 4000, {}},
    {"ScenesOff", {System(Szenen, 1)}, System(Szenen, 0), 4000, {4010, 4020}},
    {"ScenesOnTakingThePushButtonFamilyAlong", {System(Regler, 0), System(Tastsensor, 0)}, System(Szenen, 1), 500, {}},
    // Button 3 holds the scene extension, whose object goes with the
    // push-button family before the scene function's.
    {"ScenesOffTakingThePushButtonFamilyAlong",
     {System(Szenen, 1), Taste(3, Funktion, 4), System(Tastsensor, 0), System(Regler, 0)},
     System(Szenen, 0),
     4000,
     {300, 4010}},
    {"ControlFunction1On", {}, System(Steuer1, 1), 3310, {}},
    {"ControlFunction2On", {}, System(Steuer2, 1), 3330, {}},
    {"ControlFunction1OnTakingThePushButtonFamilyAlong",
     {System(Regler, 0), System(Tastsensor, 0)},
     System(Steuer1, 1),
     500,
     {}},
    // The control function's object goes before its lock object.
    {"ControlFunction1Off", {System(Steuer1, 1), {TypSteuer, 10, 1}}, System(Steuer1, 0), 3320, {3310}},
    {"ControlFunction2Off", {System(Steuer2, 1), {TypSteuer, 10, 1}}, System(Steuer2, 0), 3340, {3330}},
    {"ControlFunction1OffTakingThePushButtonFamilyAlong",
     {System(Steuer1, 1), {TypSteuer, 10, 1}, {TypSperren, 1, 1}, System(Tastsensor, 0), System(Regler, 0)},
     System(Steuer1, 0),
     1810,
     {3310, 3320}},
    // The buttons adapt their functions, button 3 before button 5.
    {"PushButtonOffWithTheControllerOn", {}, System(Tastsensor, 0), 500, {300}},
    {"PushButtonOffAsTheLastSwitch", {System(Regler, 0)}, System(Tastsensor, 0), 500, {300}},
    {"PushButtonOn", {System(Regler, 0), System(Tastsensor, 0)}, System(Tastsensor, 1), 800, {}},

    // A function change of a button and of a rocker.
    {"ButtonFunction", {}, Taste(3, Funktion, 2), 300, {300}},
    {"RockerFunction", {{TypBetaetigung, 0, 2}}, {TypWippe, Funktion, 3}, 2200, {2200}},

    // The controller's settings. Over a switching telegram: 3050 changes
    // its set, then 3060 goes.
    {"OperatingModeSwitchOver", {}, {TypRegler, 0, 1}, 3060, {3050}},
    // Two loops: the additional stage's lock, the control values, the set
    // points, then the external sensor 3010 of the second loop.
    {"ControlLoops", {}, {TypRegler, 1, 1}, 3010, {3160}},
    // Heating and cooling: the control values 3160 and 3180, then the
    // heat/cool switch-over 3090.
    {"ControllerMode", {}, {TypRegler, 2, 2}, 3090, {3160}},
    // PWM: 3160 changes its set, then 3200 is made; the same for cooling
    // with 3180 and 3220.
    {"HeatingControlKind", {}, {TypRegler, 3, 1}, 3200, {3160}},
    {"CoolingControlKind", {{TypRegler, 2, 1}}, {TypRegler, 9, 1}, 3220, {3180}},
    // Basic and additional heating; the additional stage's PWM: 3170
    // changes its set, then 3210 is made.
    {"AdditionalStageKind", {{TypRegler, 2, 3}}, {TypRegler, 24, 1}, 3210, {3160, 3170}},
    {"AdditionalStageLock", {{TypRegler, 2, 3}}, {TypRegler, 17, 1}, 3150, {}},
    // One object for heating and cooling: 3180 goes, then 3160 changes.
    {"CommonControlValueObject", {{TypRegler, 2, 2}}, {TypRegler, 15, 1}, 3160, {3180}},
    {"ControllerOperationLock", {}, {TypRegler, 37, 2}, 3130, {}},
    // Locked for good while button 3 operates the controller: the button
    // adapts its function, then the lock object goes.
    {"ControllerOperationLockedWithAButtonOnIt",
     {Taste(3, Funktion, 7), {TypRegler, 37, 2}},
     {TypRegler, 37, 1},
     3130,
     {3130}},
    {"ControllerSwitchOffLock", {}, {TypRegler, 38, 1}, 3140, {}},
    {"WindowStatus", {}, {TypRegler, 72, 1}, 3080, {3080}},
    {"HeatCoolSwitchOver", {{TypRegler, 2, 2}}, {TypRegler, 41, 1}, 3090, {3090}},
    {"Presence", {}, {TypFunktionalitaet, 1, 1}, 3070, {}},
    {"ExternalTemperatureSensor", {}, {TypMessung, 0, 1}, 3010, {}},
    {"HeatingMessage", {}, {TypAusgabe, 7, 1}, 3110, {}},
    {"CoolingMessage", {{TypRegler, 2, 1}}, {TypAusgabe, 8, 1}, 3120, {}},
    {"ControllerStatus", {}, {TypAusgabe, 9, 1}, 3100, {}},
    {"BaseSetPointObject", {}, {TypSollwerte, 2, 1}, 3030, {3030}},
    // Own set points of the second loop: 3250 is made, then 3040.
    {"OwnSetPointsOfLoop2", {{TypRegler, 1, 1}}, {TypSollwerte, 20, 1}, 3040, {}},
    {"HeatingClockLock", {{TypUhr, 0, 1}}, {TypUhr, 1, 1}, 3350, {}},
    // The heating clock off while button 3 operates it: the button adapts
    // its function, then the lock object goes.
    {"HeatingClockOffWithAButtonOnIt",
     {{TypUhr, 0, 1}, {TypUhr, 1, 1}, Taste(3, Funktion, 8)},
     {TypUhr, 0, 0},
     3350,
     {3350}},

    // The scenes, the control functions, the display and the system.
    {"SceneOutput", {System(Szenen, 1)}, {TypSzenen, 14, 2}, 4010, {4010}},
    {"ControlFunctionDataType", {System(Steuer1, 1)}, {TypSteuer, 5, 5}, 3310, {3310}},
    {"ControlFunctionLock", {System(Steuer1, 1)}, {TypSteuer, 10, 1}, 3320, {}},
    {"DisplayOutsideTemperature", {}, {TypDisplay, 1, 0}, 3020, {}},
    {"DisplayOff", {{TypDisplay, 1, 0}}, {TypDisplay, 0, 0}, 3020, {3020}},
    {"Alarm", {}, System(5, 1), 1800, {}},
    {"AlarmDataFormat", {System(5, 1)}, System(6, 1), 1800, {1800}},
    {"DisplayLighting", {}, System(11, 3), 1820, {}},
    {"OperatingLed", {}, System(15, 3), 1830, {}},
    {"PushButtonLock", {}, {TypSperren, 1, 1}, 1810, {}},
    // Settings of a button's function that choose its objects: the scene
    // extension recalling an internal scene has none, the analogue value
    // transmitter's kinds have their own.
    {"SceneExtensionAsInternalScene", {System(Szenen, 1), Taste(3, Funktion, 4)}, Taste(3, 7, 1), 300, {300}},
    {"AnalogueValueTransmitterKind", {Taste(3, Funktion, 6)}, Taste(3, 7, 2), 300, {300}},
    {"RockerStatus", {{TypBetaetigung, 0, 2}}, {TypWippeStatus, 0, 6}, 1710, {1710}},

    // Paste, import and reset. Button 3 dims; pasted onto button 5, whose
    // object changes its set. The import and the reset take every object
    // away and make them again.
    {"Paste", {Taste(3, Funktion, 2)}, Taste(5, Funktion, 2), 500, {500}, TArt::Einfuegen},
    {"Import", {Taste(3, Funktion, 2)}, Taste(3, Funktion, 1), 3240, {300, 3050}, TArt::Import},
    {"Reset", {Taste(3, Funktion, 2)}, Taste(3, Funktion, 1), 3240, {300, 3050}, TArt::Reset},
};

INSTANTIATE_TEST_SUITE_P(Wege, EinstellungenVerweigerung, ::testing::ValuesIn(Wege),
                         [](const ::testing::TestParamInfo<TWeg>& i) { return std::string(i.param.Name); });

// A family switched on or off, with ETS refusing each of the family's own
// objects in turn (not only the one the table above picks): every refusal
// leaves the device as it was, and the device opens again without a box.
struct TFamilie {
  const char* Name;
  std::vector<TSchritt> Vorher;
  TSchritt Aenderung;
  int Wurzel;  // Datentyp of the family's root object
  std::vector<int> Verbunden;
};
void PrintTo(const TFamilie& f, std::ostream* os) { *os << f.Name; }

class FamilieJedesObjektVerweigert : public TVerweigerungsUmgebung,
                                     public ::testing::WithParamInterface<TFamilie> {
 protected:
  // The display orders of the family's communication objects, as they are now.
  std::vector<int> Orders(int wurzel) {
    std::list<std::int32_t> orders;
    Inst->FillDONListWithEtsObjectsRecursivFromParent(orders, Inst->GetPointerFromDatenTyp(Inst->GetDevice(), wurzel));
    std::vector<int> v(orders.begin(), orders.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }
};

TEST_P(FamilieJedesObjektVerweigert, EachRefusalLeavesTheDeviceAsItWas) {
  const TFamilie& f = GetParam();
  for (int i = 0; i < 4; ++i)
    Adressen.push_back(
        Ets->Db.GruppenAdresseAnlegen(static_cast<std::uint16_t>(0x0A01 + i), "Adresse " + std::to_string(i + 1)));
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  for (const TSchritt& s : f.Vorher) ASSERT_TRUE(Setze(s)) << "preparation " << s.Typ << "/" << s.Tag;
  ASSERT_NO_FATAL_FAILURE(Verbinde(f.Verbunden));
  // The objects a switch-on makes are those the family holds once it is on.
  std::vector<int> orders = Orders(f.Wurzel);
  if (orders.empty()) {
    const TSchritt zurueck{f.Aenderung.Typ, f.Aenderung.Tag, 1 - f.Aenderung.Wert};
    ASSERT_TRUE(Setze(f.Aenderung));
    orders = Orders(f.Wurzel);
    ASSERT_TRUE(Setze(zurueck));
    PumpPostedMessages();
  }
  ASSERT_FALSE(orders.empty());
  for (int order : orders) {
    SCOPED_TRACE("ETS refuses display order " + std::to_string(order));
    ASSERT_NO_FATAL_FAILURE(Weglegen(order));
    const TStand vorher = Stand();
    Leeren();
    Setze(f.Aenderung);
    PumpPostedMessages();
    EXPECT_EQ(Hinweise().size(), 1u) << Aufgezaehlt(Hinweise());
    const std::vector<std::string> unterschiede = Unterschiede(vorher, Stand());
    EXPECT_TRUE(unterschiede.empty()) << Aufgezaehlt(unterschiede);
    ASSERT_NO_FATAL_FAILURE(Zuruecklegen(order));
    Ets->Sql("DROP TABLE beiseite");
  }
  ASSERT_NO_FATAL_FAILURE(Wiederoeffnen());
  EXPECT_TRUE(LetztesLaden);
  EXPECT_TRUE(Alle().empty()) << Aufgezaehlt(Alle());
}

const TFamilie Familien[] = {
    {"ControllerOff", {}, System(Regler, 0), TypRegler, {3030, 3050}},
    {"ControllerOn", {System(Regler, 0)}, System(Regler, 1), TypRegler, {}},
    {"ScenesOff", {System(Szenen, 1)}, System(Szenen, 0), TypSzenen, {4010, 4020}},
    {"ScenesOn", {}, System(Szenen, 1), TypSzenen, {}},
    {"ControlFunction1Off", {System(Steuer1, 1), {TypSteuer, 10, 1}}, System(Steuer1, 0), TypSteuer, {3310}},
    {"ControlFunction1On", {}, System(Steuer1, 1), TypSteuer, {}},
};

INSTANTIATE_TEST_SUITE_P(Familien, FamilieJedesObjektVerweigert, ::testing::ValuesIn(Familien),
                         [](const ::testing::TestParamInfo<TFamilie>& i) { return std::string(i.param.Name); });

}  // namespace
}  // namespace K47Test::Verweigerung
