/*
 * Constructs the device instance's data-layer exception, forwarding everything to E_Basis under
 * the class name "E_InstVerw".
 */
#include "E_InstVerw.h"

namespace K47 {

// Nothing is stored here; tests read the values back through E_Basis accessors such as Klasse().
E_InstVerw::E_InstVerw(int nummer, const std::string& text, const std::string& kontext, const std::string& datei,
                       int zeile)
    : E_Basis(nummer, text, kontext, datei, zeile, "E_InstVerw") {}

E_InstVerw::~E_InstVerw() = default;

}  // namespace K47
