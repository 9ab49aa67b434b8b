// The table builders and parameter generators that the compile driver runs.
// A builder joins the compile with one slot here: it creates the object with
// its blocks into its member of the compiler, and runs its reading and
// building phases. A slot left empty leaves its blocks empty; the driver pads
// them like those of a project without that function.
#include "Compiler.h"

namespace K472Compiler {

const std::array<TBausteinAnschluss, bsAnzahl> BausteinAnschluesse = {};

}  // namespace K472Compiler
