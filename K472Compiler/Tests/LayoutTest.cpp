/*
 * Checks the two images the compiler driver builds. InitAsmBcu and InitAsmUserEeprom must create
 * named windows whose numbers, sizes and start addresses follow the layout tables. An empty
 * project must link to only the identity bytes plus zero padding. CompilerdatenAuffuellen must pad
 * a window without cutting it, and a repeated init must start over.
 */
#include <gtest/gtest.h>

#include "Compiler.h"

using namespace K472Compiler;

namespace {

// A driver without target system, records or ETS: enough for the images.
struct Leer : ::testing::Test {
  TCompiler c{nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace

TEST_F(Leer, WindowsMatchTheDeviceMemoryMap) {
  c.InitAsmBcu();
  c.InitAsmUserEeprom();
  // The sizes are listed in UserEepromLayout order. The user windows are numbered 14 to 25,
  // following the twelve BCU windows numbered 1 to 12.
  const std::uint32_t userGroessen[] = {4, 401, 401, 1, 2, 13, 84, 78, 73, 85, 8, 8};
  const TAsmBlock* userBloecke[] = {c.UserProjektId,           c.UserObjektTabelle,
                                    c.UserVerbindungsTabelle,  c.UserGrpAddrTabelleSize,
                                    c.UserGrpAddrTabelle,      c.UserParameterAllgemein,
                                    c.UserParameterFunktionen, c.UserParameterRegler,
                                    c.UserParameterSzenen,     c.UserParameterHeizungsuhr,
                                    c.UserParameterSteuerFunktion_1, c.UserParameterSteuerFunktion_2};
  for (std::size_t i = 0; i < 12; ++i) {
    ASSERT_NE(userBloecke[i], nullptr);
    EXPECT_EQ(userBloecke[i]->GetName(), UserEepromLayout[i].Name);
    EXPECT_EQ(userBloecke[i]->GetKlasse()->GetNummer(), static_cast<int>(14 + i));
    EXPECT_EQ(userBloecke[i]->GetKlasse()->GetSize(), userGroessen[i]) << UserEepromLayout[i].Name;
  }
  // The pairs follow BcuLayout order, not address order. BcuAlarmAssociationTableItem at 0x1B4,
  // for example, falls between entries at higher addresses.
  const std::pair<const TAsmBlock*, std::uint32_t> bcu[] = {
      {c.BcuData1, 0x105}, {c.BcuGrpAddrTabelle, 0x116}, {c.BcuVerbindungsTabelle, 0x1B3},
      {c.BcuObjectTabelle, 0x1B6}, {c.BcuProjektId, 0x1BB}, {c.BcuFirmware, 0x1BF},
      {c.BcuAlarmGrpAdrHB, 0x1C0}, {c.BcuAlarmGrpAdrLB, 0x1C7}, {c.BcuAlarmJump, 0x1EF},
      {c.BcuAlarmWert, 0x1F7}, {c.BcuAlarmAssociationTableItem, 0x1B4}, {c.BcuAlarmAddressTableLength, 0x1CE}};
  for (std::size_t i = 0; i < 12; ++i) {
    ASSERT_NE(bcu[i].first, nullptr);
    EXPECT_EQ(bcu[i].first->GetKlasse()->GetStart(), bcu[i].second) << BcuLayout[i].Name;
    EXPECT_EQ(bcu[i].first->GetKlasse()->GetNummer(), static_cast<int>(i + 1));
  }
  // The size is 1 + 2 + 77 * 2 = 157 bytes.
  EXPECT_EQ(c.BcuGrpAddrTabelle->GetKlasse()->GetSize(), 1u + 2u + 77u * 2u);
}

TEST_F(Leer, EmptyProjectGivesIdentityBytesAndZeroPaddedApplicationEeprom) {
  // The image checked below stores 0x1234 high byte first: 0x12 at 0x105 and 0x34 at 0x106, with
  // the version at 0x107.
  c.wAppNumber = 0x1234;
  c.bVersionNr = 0x05;
  c.InitAsmBcu();
  c.InitAsmUserEeprom();
  // The windows are filled before linking, because Linken produces the image that is checked.
  c.CompilerdatenAuffuellen();
  c.AsmBcu->Linken();
  c.AsmUserEeprom->Linken();
  // The BCU page holds only the application number (high byte first) and
  // version; nothing of the empty windows and no padding.
  EXPECT_EQ(c.AsmBcu->GetImage(), (std::map<std::uint32_t, std::uint8_t>{{0x105, 0x12}, {0x106, 0x34}, {0x107, 0x05}}));
  const auto& user = c.AsmUserEeprom->GetImage();
  // The user windows sum to 1158 bytes, which is the 0x48C span minus three two-byte gaps. For
  // example, the object table starts at 0x006 and ends before 0x006 + 401 = 0x197, where a gap
  // begins.
  EXPECT_EQ(user.size(), 0x48Cu - 6u);
  for (std::uint32_t luecke : {0x004u, 0x005u, 0x197u, 0x198u, 0x32Au, 0x32Bu}) EXPECT_EQ(user.count(luecke), 0u);
  for (const auto& [addr, byte] : user) ASSERT_EQ(byte, 0) << addr;
}

TEST_F(Leer, PaddingFillsUpButNeverCutsAndLinkingRefusesOverflow) {
  c.InitAsmBcu();
  c.InitAsmUserEeprom();
  // The scene window holds one byte and is padded to 73. SteuerFunktion_1 gets 9 bytes in an
  // 8-byte window, so padding leaves it as is and linking throws.
  c.UserParameterSzenen->AddData(static_cast<std::uint8_t>(0xAB));
  for (int i = 0; i < 9; ++i) c.UserParameterSteuerFunktion_1->AddData(static_cast<std::uint8_t>(i));
  // A null block is ignored.
  c.BlockAuffuellen(nullptr, 10, 0);  // nothing to do
  c.CompilerdatenAuffuellen();
  EXPECT_EQ(c.UserParameterSzenen->GetLength(), 73u);
  EXPECT_EQ(c.UserParameterSzenen->GetData()[0], 0xAB);
  EXPECT_EQ(c.UserParameterSteuerFunktion_1->GetLength(), 9u);  // not cut
  EXPECT_THROW(c.AsmUserEeprom->Linken(), EAssembler);
}

TEST_F(Leer, InitAgainStartsFreshImages) {
  c.InitAsmBcu();
  c.BcuGrpAddrTabelle->AddData(static_cast<std::uint8_t>(1));
  // The second init replaces the blocks. Afterwards BcuData1 holds three bytes again, matching the
  // identity bytes at 0x105 to 0x107.
  c.InitAsmBcu();
  EXPECT_EQ(c.BcuGrpAddrTabelle->GetLength(), 0u);
  EXPECT_EQ(c.BcuData1->GetLength(), 3u);
}
