// The table builders and parameter generators that the compile driver runs.
// A builder joins the compile with one slot here: it creates the object with
// its blocks into its member of the compiler, and runs its reading and
// building phases. A slot left empty leaves its blocks empty; the driver pads
// them like those of a project without that function.
//
// A slot, for example that of the project id:
//   {[](TCompiler& c) {
//      delete c.ProjektId;
//      c.ProjektId = new TProjektId(&c, c.BcuProjektId, c.UserProjektId);
//    },
//    [](TCompiler& c) { c.ProjektId->Einlesen(); },
//    [](TCompiler& c) { c.ProjektId->Erstellen(); },
//    [](TCompiler& c) {
//      delete c.ProjektId;
//      c.ProjektId = nullptr;
//    }},
// The association table's build step is
//   [](TCompiler& c) { c.VerbindungsTabelle->Erstellen(c.GrpAddrTabelle); }
#include "AllgemeineParameter.h"
#include "Compiler.h"
#include "GrpAddrTabelle.h"
#include "ObjektTabelle.h"
#include "ParameterRegler.h"
#include "ParameterHeizungsuhr.h"
#include "ParameterSteuerFunktionen.h"
#include "ParameterSzenen.h"
#include "Projektid.h"
#include "TastenFunktionen.h"
#include "VerbindungsTabelle.h"

namespace K472Compiler {

namespace {

// Deletes the object and clears the member, so a later destroy or create step finds null and never
// deletes the same object twice.
template <class T>
void Loeschen(T*& objekt) {
  delete objekt;
  objekt = nullptr;
}

// Each slot holds its create, read, build and destroy steps in that order. Slots not assigned here
// stay value-initialized with empty steps, which the driver and the compiler's destructor skip.
// Every create step first removes an object left from an earlier run, so running the creates twice
// does not leak the first objects.
std::array<TBausteinAnschluss, bsAnzahl> Anschluesse() {
  std::array<TBausteinAnschluss, bsAnzahl> a{};
  a[bsProjektId] = {
      [](TCompiler& c) {
        Loeschen(c.ProjektId);
        c.ProjektId = new TProjektId(&c, c.BcuProjektId, c.UserProjektId);
      },
      [](TCompiler& c) { c.ProjektId->Einlesen(); },
      [](TCompiler& c) { c.ProjektId->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ProjektId); },
  };
  a[bsObjektTabelle] = {
      [](TCompiler& c) {
        Loeschen(c.ObjektTabelle);
        c.ObjektTabelle = new TObjektTabelle(&c, c.UserObjektTabelle);
      },
      [](TCompiler& c) { c.ObjektTabelle->Einlesen(); },
      [](TCompiler& c) { c.ObjektTabelle->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ObjektTabelle); },
  };
  a[bsTastenFunktionen] = {
      [](TCompiler& c) {
        Loeschen(c.TastenFunktionen);
        c.TastenFunktionen = new TTastenFunktionen(&c, c.UserParameterFunktionen);
      },
      [](TCompiler& c) { c.TastenFunktionen->Einlesen(); },
      [](TCompiler& c) { c.TastenFunktionen->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.TastenFunktionen); },
  };
  // Takes c.ObjektTabelle as it stands when this create step runs. With a null table,
  // AlarmErstellen keeps its default alarm object flags. The 13 bytes go to
  // UserParameterAllgemein, and the alarm values go to the BCU blocks.
  a[bsAllgemeineParameter] = {
      [](TCompiler& c) {
        Loeschen(c.AllgemeineParameter);
        c.AllgemeineParameter = new TAllgemeineParameter(
            &c, c.UserParameterAllgemein, c.BcuObjectTabelle, c.BcuAlarmGrpAdrHB, c.BcuAlarmGrpAdrLB,
            c.BcuAlarmJump, c.BcuAlarmWert, c.BcuAlarmAssociationTableItem, c.BcuAlarmAddressTableLength,
            c.ObjektTabelle);
      },
      [](TCompiler& c) { c.AllgemeineParameter->Einlesen(); },
      [](TCompiler& c) { c.AllgemeineParameter->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.AllgemeineParameter); },
  };
  a[bsParameterSzenen] = {
      [](TCompiler& c) {
        Loeschen(c.ParameterSzenen);
        c.ParameterSzenen = new TParameterSzenen(&c, c.UserParameterSzenen);
      },
      [](TCompiler& c) { c.ParameterSzenen->Einlesen(); },
      [](TCompiler& c) { c.ParameterSzenen->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ParameterSzenen); },
  };
  a[bsParameterHeizungsuhr] = {
      [](TCompiler& c) {
        Loeschen(c.ParameterHeizungsuhr);
        c.ParameterHeizungsuhr = new TParameterHeizungsuhr(&c, c.UserParameterHeizungsuhr);
      },
      [](TCompiler& c) { c.ParameterHeizungsuhr->Einlesen(); },
      [](TCompiler& c) { c.ParameterHeizungsuhr->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ParameterHeizungsuhr); },
  };
  // The same class serves both control functions; the number 1 or 2 and the user block tell them
  // apart.
  a[bsParameterSteuerFunktion1] = {
      [](TCompiler& c) {
        Loeschen(c.ParameterSteuerFunktion1);
        c.ParameterSteuerFunktion1 = new TParameterSteuerFunktionen(&c, c.UserParameterSteuerFunktion_1, 1);
      },
      [](TCompiler& c) { c.ParameterSteuerFunktion1->Einlesen(); },
      [](TCompiler& c) { c.ParameterSteuerFunktion1->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ParameterSteuerFunktion1); },
  };
  a[bsParameterSteuerFunktion2] = {
      [](TCompiler& c) {
        Loeschen(c.ParameterSteuerFunktion2);
        c.ParameterSteuerFunktion2 = new TParameterSteuerFunktionen(&c, c.UserParameterSteuerFunktion_2, 2);
      },
      [](TCompiler& c) { c.ParameterSteuerFunktion2->Einlesen(); },
      [](TCompiler& c) { c.ParameterSteuerFunktion2->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ParameterSteuerFunktion2); },
  };
  a[bsGrpAddrTabelle] = {
      [](TCompiler& c) {
        Loeschen(c.GrpAddrTabelle);
        // Receives a BCU block and two user blocks, one for the size and one for the table.
        c.GrpAddrTabelle =
            new TGrpAddrTabelle(&c, c.BcuGrpAddrTabelle, c.UserGrpAddrTabelleSize, c.UserGrpAddrTabelle);
      },
      [](TCompiler& c) { c.GrpAddrTabelle->Einlesen(); },
      [](TCompiler& c) { c.GrpAddrTabelle->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.GrpAddrTabelle); },
  };
  // The build step takes the group address table, so that table has to exist and be built first.
  // The driver's build phases run the group address table's step just before this one.
  a[bsVerbindungsTabelle] = {
      [](TCompiler& c) {
        Loeschen(c.VerbindungsTabelle);
        c.VerbindungsTabelle = new TVerbindungsTabelle(&c, c.UserVerbindungsTabelle);
      },
      [](TCompiler& c) { c.VerbindungsTabelle->Einlesen(); },
      [](TCompiler& c) { c.VerbindungsTabelle->Erstellen(c.GrpAddrTabelle); },
      [](TCompiler& c) { Loeschen(c.VerbindungsTabelle); },
  };
  a[bsParameterRegler] = {
      [](TCompiler& c) {
        Loeschen(c.ParameterRegler);
        c.ParameterRegler = new TParameterRegler(&c, c.UserParameterRegler);
      },
      [](TCompiler& c) { c.ParameterRegler->Einlesen(); },
      [](TCompiler& c) { c.ParameterRegler->Erstellen(); },
      [](TCompiler& c) { Loeschen(c.ParameterRegler); },
  };
  return a;
}

}  // namespace

// Built once during static initialization, before any compile runs; the table itself is constant
// afterwards.
const std::array<TBausteinAnschluss, bsAnzahl> BausteinAnschluesse = Anschluesse();

}  // namespace K472Compiler
