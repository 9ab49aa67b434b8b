// The ETS records are read by byte offset in plug-in code; these are the
// offsets and sizes the plug-in relies on.
#include <EtsDal.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {
// One expected layout entry: a printable field name, the offset the compiler gives it, and the
// offset the plug-in reads it at.
struct Feld {
  const char* name;
  std::size_t offset;
  std::size_t erwartet;
};

// Stringizes record and field into a name such as "DAL_DEVICE.Name", so a failing check names the
// field that moved.
#define FELD(rec, f, o) Feld{#rec "." #f, offsetof(rec, f), o}

TEST(EtsDal, FieldOffsets) {
  const Feld felder[] = {
      FELD(DAL_DEVICE, DeviceId, 2),           FELD(DAL_DEVICE, LineId, 6),
      FELD(DAL_DEVICE, ProjectId, 14),         FELD(DAL_DEVICE, ApplicationId, 22),
      FELD(DAL_DEVICE, DeviceAddress, 30),     FELD(DAL_DEVICE, Description, 34),
      FELD(DAL_DEVICE, Name, 198),             FELD(DAL_DEVICE_OBJECT, DeviceId, 2),
      FELD(DAL_DEVICE_OBJECT, ReadFlag, 8),    FELD(DAL_DEVICE_OBJECT, WriteFlag, 10),
      FELD(DAL_DEVICE_OBJECT, CommFlag, 12),   FELD(DAL_DEVICE_OBJECT, TransFlag, 14),
      FELD(DAL_DEVICE_OBJECT, GroupAddresses3, 16), FELD(DAL_DEVICE_OBJECT, CommObjectId, 1020),
      FELD(DAL_DEVICE_OBJECT, ObjectNumber, 1024),  FELD(DAL_DEVICE_OBJECT, ObjectType, 1026),
      FELD(DAL_DEVICE_OBJECT, GroupAddresses2, 1028), FELD(DAL_DEVICE_OBJECT, UpdateFlag, 2130),
      FELD(DAL_COMM_OBJECT, Name, 6),          FELD(DAL_COMM_OBJECT, Function, 106),
      FELD(DAL_COMM_OBJECT, ObjectType, 216),  FELD(DAL_COMM_OBJECT, ParameterValue, 220),
      FELD(DAL_COMM_OBJECT, CommObjectId, 224), FELD(DAL_COMM_OBJECT, ObjectNumber, 232),
      FELD(DAL_LINE, AreaId, 6),               FELD(DAL_LINE, LineNumber, 110),
      FELD(DAL_AREA, AreaNumber, 110),         FELD(DAL_PROJECT, Name, 18),
      FELD(DAL_SUB_TO_OBJECT, LinkId, 2),      FELD(DAL_SUB_TO_OBJECT, SubgroupId, 6),
      FELD(DAL_SUB_TO_OBJECT, DeviceObjectId, 10), FELD(DAL_DEVICE_PARAM, DeviceParamId, 6),
      FELD(DAL_DEVICE_PARAM, ParameterId, 10), FELD(DAL_DEVICE_PARAM, Value, 18),
      FELD(DAL_PARAMETER, Name, 12),           FELD(tagETSINFO, EtsVersion, 32),
      FELD(tagETSINFO, EtsVersionLS, 36),
  };
  // Checks every entry instead of stopping at the first mismatch, streaming the name into each
  // failure message.
  for (const auto& f : felder) EXPECT_EQ(f.offset, f.erwartet) << f.name;
}

// Sizes fix how many bytes a whole record spans when copied as a block; e.g. DAL_SUB_TO_OBJECT is
// 18 bytes, two beyond the end of SendFlag at offset 14 plus 2.
TEST(EtsDal, RecordSizes) {
  EXPECT_EQ(sizeof(DAL_DEVICE), 2436u);
  EXPECT_EQ(sizeof(DAL_DEVICE_OBJECT), 2138u);
  EXPECT_EQ(sizeof(DAL_COMM_OBJECT), 400u);
  EXPECT_EQ(sizeof(DAL_LINE), 394u);
  EXPECT_EQ(sizeof(DAL_AREA), 386u);
  EXPECT_EQ(sizeof(DAL_PROJECT), 840u);
  EXPECT_EQ(sizeof(DAL_SUB_TO_OBJECT), 18u);
  EXPECT_EQ(sizeof(EIB_PROCEDURE), 16u);
}
// A record may lie at any address: its number fields are only ever read as
// values, so taking them where a reference is wanted (a vector's push_back,
// a comparison) copies them instead of binding to a misaligned field.
TEST(EtsDal, NumberFieldsAreLittleEndianBytesReadByValueAtAnyAddress) {
  // Alignment 1 lets a record start at any address without padding shifting the offsets checked
  // above.
  static_assert(alignof(DAL_SUB_TO_OBJECT) == 1 && alignof(TDalWert<std::int32_t>) == 1);
  static_assert(alignof(_EIB_DOWNLOAD_IMAGE_SEGMENT) == 1);
  // An 8-aligned buffer plus one byte puts the record at an odd address.
  alignas(8) std::array<std::uint8_t, 1 + sizeof(DAL_SUB_TO_OBJECT)> speicher{};
  auto* link = new (speicher.data() + 1) DAL_SUB_TO_OBJECT{};
  link->Size = sizeof(DAL_SUB_TO_OBJECT);
  link->SubgroupId = 0x11223344;
  link->DeviceObjectId = -2;
  link->SendFlag = 1;
  // Size 18 as 18,0; LinkId zero at 2 to 5; SubgroupId 0x11223344 low byte first at 6; -2 as FE FF
  // FF FF at 10; SendFlag 1 as 1,0 at 14. Only the first 16 of the 18 bytes are compared.
  const std::uint8_t erwartet[] = {18, 0, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0};
  EXPECT_EQ(std::memcmp(speicher.data() + 1, erwartet, sizeof erwartet), 0);

  std::vector<std::int32_t> ids;
  ids.push_back(link->SubgroupId);
  ids.push_back(link->DeviceObjectId);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{0x11223344, -2}));
  EXPECT_EQ(link->SendFlag, 1);
  // The const reference binds to a temporary int32_t converted from the field, so the later write
  // of 7 leaves kopie at 0x11223344.
  const std::int32_t& kopie = link->SubgroupId;  // bound to a copy
  link->SubgroupId = 7;
  EXPECT_EQ(kopie, 0x11223344);
  EXPECT_EQ(link->SubgroupId.Wert(), 7);

  std::uint8_t daten[2] = {1, 2};
  _EIB_DOWNLOAD_IMAGE_SEGMENT segment{};
  segment.pData = daten;
  // The segment's address field behaves as a plain integer: 0x1FF minus 0x100 gives 0xFF.
  segment.dwAddrEnd = 0x1FF;
  EXPECT_EQ(segment.pData[1], 2);
  EXPECT_EQ(segment.dwAddrEnd - 0x100u, 0xFFu);
}
}  // namespace
