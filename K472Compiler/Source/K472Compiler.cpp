/*
 * Exported entry point: it builds the compile driver from the caller's records, ETS parameters,
 * associations and output stream, runs it once, and turns any exception into false.
 */
#include "K472Compiler.h"

#include <memory>

#include <LogFkt.h>

#include "Compiler.h"

bool _K472Compiler(K472Zielsystem::TK472Zielsystem* zielsystem, TDatenManager<TDatenStruktur>* records,
                   TEtsDeviceParam* deviceParam, std::map<std::int32_t, std::uint16_t>* associations,
                   TMemoryStream* output) {
  LOG_FKT("_K472Compiler");
  try {
    // The unique_ptr destroys the driver on every exit, including when Execute throws.
    auto compiler = std::make_unique<K472Compiler::TCompiler>(zielsystem, records, deviceParam, associations, output);
    return compiler->Execute();
  } catch (...) {
    return false;
  }
}
