#pragma once
// The compiler library's one entry: compiles a device's project records into
// its memory images and writes the output container into the target system
// and into `output`. False when the compile failed; the library has then
// shown its own message, so the caller shows none. No exception leaves it.
#include <K47Export.h>

#include <cstdint>
#include <map>

class TMemoryStream;
class TDatenStruktur;
template <class T>
class TDatenManager;
class TEtsDeviceParam;
namespace K472Zielsystem {
class TK472Zielsystem;
}

extern "C" K47_EXPORT bool _K472Compiler(K472Zielsystem::TK472Zielsystem* zielsystem,
                                         TDatenManager<TDatenStruktur>* records, TEtsDeviceParam* deviceParam,
                                         std::map<std::int32_t, std::uint16_t>* associations,
                                         TMemoryStream* output);
