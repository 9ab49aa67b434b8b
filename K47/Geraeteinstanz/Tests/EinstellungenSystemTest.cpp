// Every setting of the device system and the display, made in their grids
// as a user makes it, reaches the compiled device image and comes back from
// the reconstruction of that image.
#include "EinstellungenUmgebung.h"

namespace K47Test {
namespace {

class EinstellungenSystem : public TEinstellungenUmgebung {};

// The ground every sweep stands on: a new device as the program makes it
// compiles without a message, and its image rebuilds into the system
// record and the display.
TEST_F(EinstellungenSystem, ANewDeviceCompilesAndItsImageRebuilds) {
  Oeffnen();
  ASSERT_TRUE(LetztesLaden);
  TGeraeteBild bild;
  ASSERT_TRUE(Kompiliere(bild)) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(Boxen.Gezeigt.empty());
  std::vector<TDatenStruktur> wieder;
  ASSERT_TRUE(Rekonstruiere(bild, wieder));
  EXPECT_EQ(VomTyp(wieder, 114).size(), 1u);
  EXPECT_EQ(VomTyp(wieder, 6901).size(), 1u);
}

}  // namespace
}  // namespace K47Test
