// Device memory windows and the device target-system object as the compiler sees them.
#include <HexMemoryData.h>
#include <ZielsystemK472.h>

#include <ZielsystemException.h>

#include <gtest/gtest.h>

using namespace K472Zielsystem;
using IxarZielsystemD::EZielsystem;

TEST(THexMemoryData, WindowOfEightBytesAllZeroUnpatched) {
  THexMemoryData w(0x47C, 0x483, 0, 0, 0);
  EXPECT_EQ(w.dwAddrStart, 0x47Cu);
  EXPECT_EQ(w.dwAddrEnd, 0x483u);
  EXPECT_EQ(w.GetBufferSize(), 8u);
  for (std::uint32_t a = 0x47C; a <= 0x483; ++a) {
    EXPECT_EQ(w.GetByte(a), 0);
    EXPECT_FALSE(w.GetPatch(a));
  }
  THexMemoryData eins(0x3AE, 0x3AE, 0, 0, 0);
  EXPECT_EQ(eins.cbBufferSize, 1u);
}

TEST(THexMemoryData, EndBelowStartRaisesWithItsOwnReport) {
  try {
    THexMemoryData w(0x484, 0x483, 0, 0, 0);
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Klasse, "");
    EXPECT_EQ(e.Text, "");
    EXPECT_EQ(e.Detail, "dwOrgEnd=0x000483 < dwOrgStart=0x000484");
    EXPECT_EQ(e.Datei, "K472Zielsystem/Source/HexMemoryData");
    EXPECT_EQ(e.Funktion, "THexMemoryData::THexMemoryData");
  }
}

// GetByte indexes pDaten by the address minus the start, so 0x3B9 reads pDaten[11]. An address
// outside the window throws from ThrowGPE. GetDataPtr with a null buffer returns null even for
// 0x999, which lies far outside the window.
TEST(THexMemoryData, CheckedAccessOfTheCompiler) {
  THexMemoryData w(0x3AE, 0x3B9, 0, 0, 0);
  w.pDaten[0] = 0x11;
  w.pDaten[11] = 0x22;
  EXPECT_EQ(w.GetByte(0x3AE), 0x11);
  EXPECT_EQ(w.GetByte(0x3B9), 0x22);
  EXPECT_EQ(w.GetDataPtr(nullptr, 0x999), nullptr);
  try {
    w.GetByte(0x3BA);
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Detail, "* dwAddr > dwAddrEnd *\n\ndwAddr \t\t= 0x000003BA\ndwAddrStart \t= 0x000003AE\ndwAddrEnd \t= "
                        "0x000003B9\n");
    EXPECT_EQ(e.Funktion, "THexMemoryData::ThrowGPE");
  }
  EXPECT_THROW(w.GetByte(0x3AD), EZielsystem);
}

namespace {
// Returns the first line of the report's detail, cut before " *\n", or an empty text when
// GetDataPtr does not throw.
std::string Gpe(THexMemoryData& w, std::uint8_t* buffer, std::uint32_t addr) {
  try {
    w.GetDataPtr(buffer, addr);
  } catch (const EZielsystem& e) {
    return e.Detail.substr(0, e.Detail.find(" *\n"));
  }
  return "";
}
}  // namespace

// The checks in their order; a window without data reads as erased memory
// everywhere; a range that no longer matches the buffer never leads past it.
TEST(THexMemoryData, RangeAndBufferChecks) {
  // The fourth constructor argument fills the buffer, so each of the eight bytes reads 0x5A.
  THexMemoryData w(0x47C, 0x483, 0, 0x5A, 0);
  EXPECT_EQ(w.GetDataPtr(w.pDaten, 0x47C), w.pDaten);
  EXPECT_EQ(w.GetDataPtr(w.pDaten, 0x483), w.pDaten + 7);
  EXPECT_EQ(Gpe(w, w.pDaten, 0x47B), "* dwAddr < dwAddrStart");
  EXPECT_EQ(Gpe(w, w.pDaten, 0x484), "* dwAddr > dwAddrEnd");
  // The extreme addresses 0 and 0xFFFFFFFF land in the two bound checks rather than wrapping past
  // them.
  EXPECT_EQ(Gpe(w, w.pDaten, 0), "* dwAddr < dwAddrStart");
  EXPECT_EQ(Gpe(w, w.pDaten, 0xFFFFFFFF), "* dwAddr > dwAddrEnd");

  std::uint8_t* daten = w.pDaten;
  // With no buffer, GetByte yields 0xFF at any address, even at 0x000 and 0x484, which lie outside
  // the window.
  w.pDaten = nullptr;
  for (std::uint32_t a : {0x000u, 0x47Cu, 0x483u, 0x484u}) EXPECT_EQ(w.GetByte(a), 0xFF) << a;
  w.pDaten = daten;

  // A zero buffer size is reported before the bounds, although 0x47B is also below the start.
  w.cbBufferSize = 0;
  EXPECT_EQ(Gpe(w, w.pDaten, 0x47B), "* cbBufferSize == NULL");
  w.cbBufferSize = 8;

  // With the end at 0x48B, 0x484 passes the end check. Its offset 0x484 - 0x47C = 8 is not below
  // the buffer size 8, so the buffer check catches it. 0x483, at offset 7, still reads 0x5A.
  w.dwAddrEnd = 0x48B;  // the range grew, the buffer did not
  EXPECT_EQ(w.GetByte(0x483), 0x5A);
  EXPECT_EQ(Gpe(w, w.pDaten, 0x484), "* dwAddr - dwAddrStart >= cbBufferSize");
  EXPECT_EQ(Gpe(w, w.pDaten, 0x48B), "* dwAddr - dwAddrStart >= cbBufferSize");
  w.dwAddrEnd = 0x483;
}

// The third flag is scenes, so the second call sets every flag except scenes. Neither call touches
// fNoOldData or the windows.
TEST(TK472Zielsystem, SetFlagsOrderAndForwarders) {
  // With no connection and no parameters, the facade still exists. The setters reach it, and it
  // has a compiler output and a nonzero project id.
  TK472Zielsystem z(nullptr, nullptr);
  z.SetFlags(false, false, true, false, false, false);
  EXPECT_TRUE(z.fUeberschreibenSzenen);
  EXPECT_FALSE(z.fUeberschreibenHeizungsuhr);
  z.SetFlags(true, true, false, true, true, true);
  EXPECT_TRUE(z.fAllesUebertragen && z.fUeberschreibenRegler && z.fUeberschreibenHeizungsuhr &&
              z.fUeberschreibenSteuerfunktion1 && z.fUeberschreibenSteuerfunktion2);
  EXPECT_FALSE(z.fUeberschreibenSzenen);
  EXPECT_TRUE(z.fNoOldData);
  EXPECT_EQ(z.pOldDataRegler, nullptr);
  z.SetDeviceId(77);
  z.SetNewPhysAddr(0x1105);
  z.SetMedium(IxarZielsystemD::mdEib);
  EXPECT_EQ(z.GetDeviceId(), 77);
  EXPECT_EQ(z.GetNewPhysAddr(), 0x1105);
  EXPECT_EQ(z.pZielsystem->GetMedium(), IxarZielsystemD::mdEib);
  EXPECT_NE(z.pZielsystem->pCompilerOutput, nullptr);
  EXPECT_NE(z.pZielsystem->ProjektId.dwSoll, 0u);
}
