/*
 * Serves the Sprmavuszfktk472 texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text; the first two log their call before
 * passing it on.
 */
#include "Sprmavuszfktk472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavuszfktk472 {
namespace {

// 16000 is a format with one %d placeholder; the ids jump, from 16005 to 16015 and from 16019 to
// 16027.
constexpr TSprachText kTexte[] = {
    {16000, "Ausgang %d"},
    {16005, "Jalousieposition"},
    {16015, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {16016,
     "Die Datentypänderung des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Deaktivierung des Ausgangs "
     "zur Folge.\n\r\n\r"},
    {16017, "Soll der Datentyp geändert werden?"},
    {16018,
     "Die Änderung des Werte-Typs des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Änderung der Werte zur "
     "Folge.\n\r\n\r"},
    {16019, "Soll der Werte-Typ geändert werden?"},
    {16027, "Szene"},
    {16028, "Szenen-Funktion"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavuszfktk472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavuszfktk472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavuszfktk472
