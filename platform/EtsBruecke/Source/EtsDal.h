#pragma once
// Records of the ETS plug-in interface. Each record is a fixed byte layout:
// the caller writes the record's size into its first 16-bit member before a
// query, ETS fills the rest. Numbers are little-endian, texts are
// zero-terminated Windows-1252 bytes. The layouts are part of the interface
// (plug-in code reads fields by their byte offset), so every offset is
// checked at compile time below and by the offset table test.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the ETS records are little-endian byte layouts");

// Answers of the Dal reads.
constexpr int DAL_OK = 0;
constexpr int DAL_END = 4;  // no (more) data
constexpr int DAL_ERR = 5;  // error

// Read modes.
constexpr int DAL_FIRST = 1;
constexpr int DAL_NEXT = 2;
constexpr int DAL_BY_ID = 3;

// A number field of a record: its bytes, read and written only by value.
// The records are packed, so a number field can lie at any address; a
// reference or pointer bound to it would be misaligned, which is undefined
// behaviour. A field of this type has alignment 1: it converts to its value
// (a copy) wherever a number is wanted, a reference to the number included,
// and takes a new value by assignment.
template <class T>
struct TDalWert {
  std::array<std::uint8_t, sizeof(T)> Bytes;

  TDalWert() = default;
  constexpr TDalWert(T wert) : Bytes(std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(wert)) {}
  constexpr operator T() const { return std::bit_cast<T>(Bytes); }
  constexpr T Wert() const { return *this; }
};

#pragma pack(push, 1)

struct DAL_PROJECT {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> ProjectId;
  std::uint8_t Reserved6[12];
  char Name[256];  // @18
  std::uint8_t Reserved274[566];
};

struct DAL_AREA {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> AreaId;
  TDalWert<std::int32_t> ProjectId;
  char Name[100];                      // @10
  TDalWert<std::uint16_t> AreaNumber;  // @110
  std::uint8_t Reserved112[274];
};

struct DAL_LINE {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> LineId;
  TDalWert<std::int32_t> AreaId;       // @6
  char Name[100];                      // @10
  TDalWert<std::uint16_t> LineNumber;  // @110
  std::uint8_t Reserved112[282];
};

struct DAL_DEVICE {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> DeviceId;       // @2
  TDalWert<std::int32_t> LineId;         // @6
  TDalWert<std::int32_t> Reserved10;
  TDalWert<std::int32_t> ProjectId;      // @14
  TDalWert<std::int32_t> Reserved18;
  TDalWert<std::int32_t> ApplicationId;  // @22, equal for devices of one kind
  TDalWert<std::int32_t> Reserved26;
  TDalWert<std::int32_t> DeviceAddress;  // @30, address within the line
  char Description[164];                 // @34
  char Name[256];                        // @198
  std::uint8_t Reserved454[1982];
};

struct DAL_DEVICE_OBJECT {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> DeviceId;        // @2
  TDalWert<std::int16_t> Reserved6;
  TDalWert<std::int16_t> ReadFlag;        // @8
  TDalWert<std::int16_t> WriteFlag;       // @10
  TDalWert<std::int16_t> CommFlag;        // @12
  TDalWert<std::int16_t> TransFlag;       // @14
  char GroupAddresses3[1000];             // @16, linked addresses, three-level text
  TDalWert<std::int32_t> DeviceObjectId;  // @1016
  TDalWert<std::int32_t> CommObjectId;    // @1020
  TDalWert<std::int16_t> ObjectNumber;    // @1024
  TDalWert<std::int16_t> ObjectType;      // @1026, type code 0..15
  char GroupAddresses2[1100];             // @1028, linked addresses, two-level text
  TDalWert<std::int16_t> Present;         // @2128, > 0 while the object exists
  TDalWert<std::int16_t> UpdateFlag;      // @2130
  std::uint8_t Reserved2132[6];
};

struct DAL_COMM_OBJECT {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> ApplicationId;   // @2
  char Name[100];                         // @6
  char Function[100];                     // @106
  std::uint8_t Reserved206[10];
  TDalWert<std::int32_t> ObjectType;      // @216, type code 0..15
  TDalWert<std::int32_t> ParameterValue;  // @220, value under which the object exists
  TDalWert<std::int32_t> CommObjectId;    // @224
  TDalWert<std::int32_t> ParameterId;     // @228, parameter the object depends on
  TDalWert<std::int16_t> ObjectNumber;    // @232
  TDalWert<std::int16_t> CommFlag;        // @234, default flags of the object
  TDalWert<std::int16_t> ReadFlag;
  TDalWert<std::int16_t> WriteFlag;
  TDalWert<std::int16_t> TransFlag;
  TDalWert<std::int16_t> UpdateFlag;
  std::uint8_t Reserved244[156];
};

struct DAL_DEVICE_PARAM {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> DeviceId;       // @2
  TDalWert<std::int32_t> DeviceParamId;  // @6, the id by which the value is set
  TDalWert<std::int32_t> ParameterId;    // @10
  TDalWert<std::int32_t> Reserved14;
  TDalWert<std::int32_t> Value;          // @18
  std::uint8_t Reserved22[10];
};

struct DAL_PARAMETER {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> ParameterId;    // @2
  TDalWert<std::int32_t> ApplicationId;  // @6
  TDalWert<std::int16_t> DisplayOrder;   // @10, the parameter's number
  char Name[100];                        // @12
  TDalWert<std::int32_t> DefaultValue;   // @112
  std::uint8_t Reserved116[12];
};

struct DAL_MAINGROUP {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> MaingroupId;  // @2
  TDalWert<std::int32_t> ProjectId;    // @6
  TDalWert<std::int16_t> Number;       // @10
  char Name[256];                      // @12
};

struct DAL_MIDDLEGROUP {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> MiddlegroupId;  // @2
  TDalWert<std::int32_t> MaingroupId;    // @6
  TDalWert<std::int16_t> Number;         // @10
  char Name[256];                        // @12
};

struct DAL_SUBGROUP {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> SubgroupId;     // @2
  TDalWert<std::int32_t> MiddlegroupId;  // @6
  TDalWert<std::int16_t> Number;         // @10, 0..255
  TDalWert<std::uint16_t> Address;       // @12, main*2048 + middle*256 + sub
  TDalWert<std::int16_t> AddressType;    // @14, type code of the linked objects, -1 none
  char Name[256];                        // @16
};

struct DAL_SUB_TO_OBJECT {
  TDalWert<std::uint16_t> Size;
  TDalWert<std::int32_t> LinkId;          // @2
  TDalWert<std::int32_t> SubgroupId;      // @6
  TDalWert<std::int32_t> DeviceObjectId;  // @10
  TDalWert<std::int16_t> SendFlag;        // @14, > 0 for the sending link
  TDalWert<std::int16_t> Reserved16;
};

// ETS information. The version is two 32-bit values, each holding two
// 16-bit parts with the high half first: 1.2.0.101 is 0x00010002, 0x00000065.
struct tagETSINFO {
  TDalWert<std::uint16_t> Size;
  char EtsName[30];
  TDalWert<std::uint32_t> EtsVersion;    // @32, parts 1 and 2
  TDalWert<std::uint32_t> EtsVersionLS;  // @36, parts 3 and 4
  char EtsWorkDir[260];                  // @40
  char ModulName[260];                   // @300
  char DllWorkDir[260];                  // @560
};

// ETS's own programming record of a download request; the plug-in passes it
// back unread.
struct tagEIB_BASE_PROGRAMMING {
  std::uint8_t Data[32];
};

// One 16-byte entry of a procedure program; entry 0 is the identifier, the
// program ends with an entry whose byte 0 is 0xFF.
struct EIB_PROCEDURE {
  std::uint8_t Entry[16];
};

// One segment of a procedure's download image. The pointers are native
// pointers, held like the numbers; the field order is the interface's.
struct _EIB_DOWNLOAD_IMAGE_SEGMENT {
  TDalWert<_EIB_DOWNLOAD_IMAGE_SEGMENT*> pNext;
  TDalWert<std::uint16_t> wKind;      // 2 BCU download, 3 page checksum segment
  TDalWert<std::uint16_t> wReserved1;
  TDalWert<std::uint16_t> wReserved2;
  TDalWert<std::uint32_t> dwAddrStart;
  TDalWert<std::uint32_t> dwAddrEnd;  // inclusive
  TDalWert<std::uint8_t*> pData;
  TDalWert<std::uint8_t*> pMask;
};

#pragma pack(pop)

static_assert(sizeof(DAL_PROJECT) == 840);
static_assert(sizeof(DAL_AREA) == 386);
static_assert(sizeof(DAL_LINE) == 394);
static_assert(sizeof(DAL_DEVICE) == 2436);
static_assert(sizeof(DAL_DEVICE_OBJECT) == 2138);
static_assert(sizeof(DAL_COMM_OBJECT) == 400);
static_assert(sizeof(DAL_SUB_TO_OBJECT) == 18);
static_assert(offsetof(DAL_DEVICE, Name) == 198);
static_assert(offsetof(DAL_DEVICE_OBJECT, UpdateFlag) == 2130);
static_assert(offsetof(DAL_COMM_OBJECT, ObjectNumber) == 232);
static_assert(offsetof(tagETSINFO, EtsVersionLS) == 36);
