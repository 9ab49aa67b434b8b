// The program's part of the check after every test: no timer of the program
// lives on, and the data module, main form and active project window are
// gone with the test that made them.
#include <AenderungsHalt.h>
#include <DaMoBasis.h>
#include <FormMainKern.h>
#include <TestWache.h>
#include <Zeitgeber.h>

#include <sstream>

namespace {

std::string ProgrammReste() {
  std::ostringstream s;
  const std::vector<std::string> zeitgeber = K47::TZeitgeber::Lebende();
  if (!zeitgeber.empty()) {
    s << "timers";
    for (const std::string& n : zeitgeber) s << ' ' << n;
    s << "; ";
  }
  if (K47::TAenderungsHalt::Offen()) {
    s << "a change held open; ";
    K47::TAenderungsHalt::Vergessen();
  }
  if (K47::DM) {
    s << "the data module; ";
    K47::DM = nullptr;
  }
  if (K47::FormMain) {
    s << "the main form; ";
    K47::FormMain = nullptr;
  }
  if (K47::FormVerw) {
    s << "the active project window; ";
    K47::FormVerw = nullptr;
  }
  return s.str();
}

const bool angemeldet = [] {
  TestWacheErgaenzen("K47", ProgrammReste);
  return true;
}();

}  // namespace
