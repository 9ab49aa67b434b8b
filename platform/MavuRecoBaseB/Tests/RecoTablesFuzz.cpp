// Any bytes as the object, group address and association tables of an
// image: every object's data and group addresses must be answered without
// fault, whatever the count bytes claim.
#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoObjectManagement.h>

#include <Classes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
TMemoryStream Teil(const std::uint8_t* data, std::size_t size, std::size_t von, std::size_t anzahl) {
  TMemoryStream s;
  if (von < size) s.Write(data + von, static_cast<std::int64_t>(std::min(anzahl, size - von)));
  s.SetPosition(0);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t drittel = size / 3;
  TMemoryStream so = Teil(data, size, 0, drittel), sg = Teil(data, size, drittel, drittel),
                sa = Teil(data, size, 2 * drittel, size);
  TRecoDataManagament o(&so, 0x006, 0x196, 0, false), g(&sg, 0x116, 0x1FF, 0, false),
      a(&sa, 0x199, 0x329, 0, false);
  TIxarDatenbank db;
  TRecoObjectManagement om(&o, &g, &a, &db, nullptr, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, false, 1, 2, 1);
  for (int i = 0; i < 256; ++i) {
    std::uint8_t f = 0, t = 0, l = 0;
    om.GetObjektData(i, f, t, l);
    bool gefunden = false;
    std::vector<std::uint16_t> ga, e;
    om.GetObjektGroupAddresses(i, gefunden, ga, e);
  }
  return 0;
}
