/*
 * Starts and ends the program's eleven language units as one group: a table pairs each unit's
 * Initialize with its Finalize, the start walks it from first to last and the end walks it back,
 * so the unit started first is ended last.
 */
#include "Sprachtabellen.h"

#include "Spredit.h"
#include "Sprcheckga.h"
#include "Sprfehleranzeige.h"
#include "Sprmavuixaretsf.h"
#include "Sprmavuk472.h"
#include "Sprmavumodults.h"
#include "Sprmavurecobaseb.h"
#include "Sprmavurecok472.h"
#include "Sprmavurtrfktk472.h"
#include "Sprmavustrfktk472.h"
#include "Sprmavuszfktk472.h"

namespace K47 {

namespace {
struct TUnit {
  void (*Initialize)();
  void (*Finalize)();
};
// A new unit needs one row here; its place fixes when it starts and, mirrored, when it ends.
const TUnit kUnits[] = {
    {Spredit::Initialize, Spredit::Finalize},
    {Sprfehleranzeige::Initialize, Sprfehleranzeige::Finalize},
    {Sprmavuk472::Initialize, Sprmavuk472::Finalize},
    {Sprmavurecok472::Initialize, Sprmavurecok472::Finalize},
    {Sprmavumodults::Initialize, Sprmavumodults::Finalize},
    {Sprmavurtrfktk472::Initialize, Sprmavurtrfktk472::Finalize},
    {Sprmavuszfktk472::Initialize, Sprmavuszfktk472::Finalize},
    {Sprmavustrfktk472::Initialize, Sprmavustrfktk472::Finalize},
    {Sprmavuixaretsf::Initialize, Sprmavuixaretsf::Finalize},
    {Sprmavurecobaseb::Initialize, Sprmavurecobaseb::Finalize},
    {Sprcheckga::Initialize, Sprcheckga::Finalize},
};
}  // namespace

void SprachtabellenInitialize() {
  // An Initialize that throws leaves the units after it unstarted and passes the exception on.
  for (const TUnit& u : kUnits) u.Initialize();
}

void SprachtabellenFinalize() {
  // Reverse iterators over the built-in array: Sprcheckga ends first and Spredit last.
  for (auto it = std::rbegin(kUnits); it != std::rend(kUnits); ++it) it->Finalize();
}

}  // namespace K47
