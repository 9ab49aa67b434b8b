// Fuzz target for the record line and the record manager's reader: any
// bytes either read as records or are refused with the manager's exception,
// and what is read writes back to text that reads to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DatenManager.h"

namespace {
std::string Text(TDatenManager<TDatenStruktur>& m) {
  TMemoryStream s;
  m.SaveToStream(&s, nullptr, nullptr);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // One line: a record that reads writes a line that reads to the same line.
  TDatenStruktur ds;
  try {
    ds.Fill(bytes);
    const std::string line = ds.GetDatensatz();
    TDatenStruktur wieder;
    wieder.Fill(line);
    if (wieder.GetDatensatz() != line) std::abort();
  } catch (const E_DatenStruktur&) {
  }

  // Record text: what reads writes text that reads back to the same text.
  try {
    TDatenManager<TDatenStruktur> m(bytes.data(), static_cast<int>(bytes.size()));
    const std::string text = Text(m);
    TDatenManager<TDatenStruktur> wieder(text.data(), static_cast<int>(text.size()));
    if (Text(wieder) != text || wieder.GetCount() != m.GetCount()) std::abort();
    m.Sort("Name");
    delete m.Filter("Typ", 806);
  } catch (const E_DatenManager&) {
  }
  return 0;
}
