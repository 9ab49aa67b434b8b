/*
 * Serves the Sprmavuixaretsf texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text; the first two log their call.
 */
#include "Sprmavuixaretsf.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavuixaretsf {
namespace {

// The entries are not in id order: 1033 stands between 1020 and 1022, and 1012, 1014 and 1021 have
// none. 1047 is a format with two %s placeholders.
constexpr TSprachText kTexte[] = {
    {1000, "unsichtbar"},
    {1001, "1 Bit"},   {1002, "2 Bit"},   {1003, "3 Bit"},   {1004, "4 Bit"},      {1005, "5 Bit"},
    {1006, "6 Bit"},   {1007, "7 Bit"},   {1008, "1 Byte"},  {1009, "2 Byte"},     {1010, "3 Byte"},
    {1011, "4 Byte"},  {1013, "6 Byte"},  {1015, "8 Byte"},  {1016, "10 Byte"},    {1017, "VARDATA"},
    {1018, "unbekannter Objekttyp"},      {1019, "Nummer"},  {1020, "Objektname"}, {1033, "14 Byte"},
    {1022, "Sendende Gruppenadresse"},
    {1035, "Frei"},
    {1047, "%s [%s]"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavuixaretsf::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavuixaretsf::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavuixaretsf
