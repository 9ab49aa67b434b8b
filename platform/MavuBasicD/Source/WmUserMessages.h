#pragma once
// The private window messages between the program's main window and the
// objects of the project tree (function objects, ETS objects, group-address
// objects, project windows), and the two request records that travel with
// WM_USER_DEVICE and WM_USER_DATENTRANSPORT. One header for the program and
// every function library.
//
// Sent messages (SendMessageA) are answered before the call returns; posted
// ones (PostMessageA) are handled after the current handler has returned, in
// posting order. Two 16-bit numbers packed into wParam put System in the high
// word and Parent (or the object's own Handle) in the low word.
#include <WinUser.h>

#include <cstdint>
#include <string>

class TDataBasis;
class TDatenStruktur;

// wParam of WM_USER_GETDATENSATZ and WM_USER_DELETENEXTDATENSATZ.
inline WPARAM MakeSystemParentParam(int system, int parent) {
  return (static_cast<WPARAM>(static_cast<std::uint32_t>(system) & 0xFFFFu) << 16) |
         (static_cast<std::uint32_t>(parent) & 0xFFFFu);
}
// Low word 0xFFFF of WM_USER_GETDATENSATZ: any parent.
constexpr int WM_USER_ANY_PARENT = 0xFFFF;

constexpr UINT WM_USER_GETDATAPOINTER = WM_USER + 101;           // 1125 S  Handle / -            -> TDataBasis* or 0
constexpr UINT WM_USER_AKTUALISIEREANSICHT = WM_USER + 102;      // 1126 P  column / row
constexpr UINT WM_USER_GETDATENSATZ = WM_USER + 103;             // 1127 S  System<<16|Parent / Handle -> TDatenStruktur* (made when missing)
constexpr UINT WM_USER_DELETENEXTDATENSATZ = WM_USER + 105;      // 1129 S  System<<16|own Handle / first Next
constexpr UINT WM_USER_RESETETSPARFLAG = WM_USER + 106;          // 1130
constexpr UINT WM_USER_GETEIBHANDLE = WM_USER + 107;             // 1131 S  - / -               -> TEibHandle* of the device or 0
constexpr UINT WM_USER_TIMEOUTSTART = WM_USER + 108;             // 1132
constexpr UINT WM_USER_DEVICE = WM_USER + 109;                   // 1133 S  - / tagWmUserDevice* -> 0 refused/failed, else done
constexpr UINT WM_USER_FILLVIEWS = WM_USER + 110;                // 1134 S  - / TDataBasis*
constexpr UINT WM_USER_LOADCOLOR = WM_USER + 111;                // 1135
constexpr UINT WM_USER_SETACTIVECELL = WM_USER + 112;            // 1136 P  column / row
constexpr UINT WM_USER_LOADSIZE = WM_USER + 113;                 // 1137
constexpr UINT WM_USER_UPDATETREENAMES = WM_USER + 114;          // 1138 P  0 / 0
constexpr UINT WM_USER_PREVIEWCLOSED = WM_USER + 118;            // 1142
constexpr UINT WM_USER_PREVIEWSELECT = WM_USER + 119;            // 1143
constexpr UINT WM_USER_DEVICECOMMAND = WM_USER + 120;            // 1144
constexpr UINT WM_USER_LINKTOSUBGROUP = WM_USER + 121;           // 1145
constexpr UINT WM_USER_UNLINKFROMSUBGROUP = WM_USER + 122;       // 1146
constexpr UINT WM_USER_STOPPROGRESS = WM_USER + 123;             // 1147
constexpr UINT WM_USER_GETGRPADRNR = WM_USER + 124;              // 1148 S  subgroup id / std::string*
constexpr UINT WM_USER_GETGRPADRNRASZAHL = WM_USER + 125;        // 1149 S  subgroup id / int*
constexpr UINT WM_USER_GRPADRSENDEND_ON = WM_USER + 126;         // 1150
constexpr UINT WM_USER_GRPADRSENDEND_OFF = WM_USER + 127;        // 1151
constexpr UINT WM_USER_OBJEKTFLAG = WM_USER + 128;               // 1152
constexpr UINT WM_USER_OPENDLGGRPADRTOOBJECT = WM_USER + 129;    // 1153
constexpr UINT WM_USER_FORMVERWCREATE = WM_USER + 130;           // 1154
constexpr UINT WM_USER_FORMVERWDESTROY = WM_USER + 131;          // 1155
constexpr UINT WM_USER_FORMVERWACTIVATE = WM_USER + 132;         // 1156
constexpr UINT WM_USER_ABGLEICHFORMVERW = WM_USER + 133;         // 1157 P  column / row (or 0, 0)
constexpr UINT WM_USER_GETPHYSADR = WM_USER + 134;               // 1158
constexpr UINT WM_USER_ETSOBJEKTCHECK = WM_USER + 136;           // 1160
constexpr UINT WM_USER_DATENTRANSPORT = WM_USER + 137;           // 1161 S  - / tagRecDatenTransport* -> 0 not answered
constexpr UINT WM_USER_DELETECELLEDITOR = WM_USER + 138;         // 1162
constexpr UINT WM_USER_AKTUALISIEREANDERE = WM_USER + 139;       // 1163 P  0 / 0
constexpr UINT WM_USER_GETDATENSATZ2 = WM_USER + 140;            // 1164 S  System / Handle     -> TDatenStruktur* or 0
constexpr UINT WM_USER_TREEUPDATE = WM_USER + 141;               // 1165
constexpr UINT WM_USER_UPDATEICON = WM_USER + 142;               // 1166
constexpr UINT WM_USER_LADEGRUPPENADRESSEN = WM_USER + 143;      // 1167
constexpr UINT WM_USER_NEWFORMVERW = WM_USER + 144;              // 1168
constexpr UINT WM_USER_SELECTOBJECT = WM_USER + 147;             // 1171
constexpr UINT WM_USER_BUILDALLPROJECTFORMS = WM_USER + 151;     // 1175
constexpr UINT WM_USER_GETHIGHACCESS = WM_USER + 152;            // 1176 S  0 / 0               -> non-zero in full-access mode
constexpr UINT WM_USER_SETNUMBERSELECTABLEGRPADR = WM_USER + 153;  // 1177 S count / object number -> 1 found
constexpr UINT WM_USER_SETETSOBJEKTVALUE = WM_USER + 154;        // 1178 S  value / object number -> 1 found
constexpr UINT WM_USER_SETETSOBJEKTFLAG = WM_USER + 155;         // 1179 S  flag / object number -> 1 found
constexpr UINT WM_USER_SETOBJIDENTTODATA = WM_USER + 158;        // 1182
constexpr UINT WM_USER_GLOBALPARAMETERINIT = WM_USER + 183;      // 1207
constexpr UINT WM_USER_GETOPTION = WM_USER + 184;                // 1208
constexpr UINT WM_USER_RECOABORT = WM_USER + 185;                // 1209

// Request of WM_USER_DEVICE, filled on the sender's stack and valid during
// the send. The receiver takes the sender's Datentyp from Sender, or from
// SenderRecord->Typ when Sender is null.
struct tagWmUserDevice {
  std::int32_t Handle = 0;             // Handle of the sending object
  std::uint8_t Kind = 0;               // what is asked
  TDataBasis* Sender = nullptr;
  TDatenStruktur* SenderRecord = nullptr;
  std::int32_t Reserve1 = 0;
  std::string Text;
  std::int32_t Reserve2 = 0;
  std::int32_t Reserve3 = 0;
  void* Data = nullptr;                // in/out datum, meaning set by Kind
  std::int32_t Value = 0;              // a number the kind needs (kind 17: control function)
  std::int32_t Value2 = 0;
  std::int32_t Value3 = 0;
  bool Flag = false;                   // for instance: ask the user
};

// Request of WM_USER_DATENTRANSPORT. Value carries a pointer for kind 9
// (GetEtsObjectByDisplayOrder: an int* that receives the count), so it is
// pointer-sized; the other values are plain 32-bit numbers.
struct tagRecDatenTransport {
  std::int32_t Handle = 0;
  std::uint8_t Kind = 0;
  TDataBasis* Sender = nullptr;
  TDatenStruktur* SenderRecord = nullptr;
  std::int32_t Reserve1 = 0;
  std::string Text;
  std::int32_t Reserve2 = 0;
  std::int32_t Reserve3 = 0;
  void* Data = nullptr;
  std::intptr_t Value = 0;
  std::int32_t Value2 = 0;             // kind 8, 9: display order (16 bits)
  std::int32_t Value3 = 0;             // kind 8: wanted parameter value (count)
  std::int32_t Value4 = 0;             // kind 8: position base of the objects
  bool Flag = false;                   // kind 8: ask before linked objects go
};

// Kinds of WM_USER_DATENTRANSPORT answered by the device instance itself.
constexpr std::uint8_t DT_LINKED_OBJECTS_OF_SUBGROUP = 6;
constexpr std::uint8_t DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER = 8;
constexpr std::uint8_t DT_GET_ETS_OBJECT_BY_DISPLAY_ORDER = 9;
constexpr std::uint8_t DT_CHECK_IF_DELETE_OBJECTS_ALLOWED = 10;
constexpr std::uint8_t DT_DEFAULT_NAME = 15;
constexpr std::uint8_t DT_ALWAYS_FALSE = 16;
// One change of the device (TDataBasis::TAenderungSonstBehalten), by Value:
// it begins, it ends (kept unless something inside was refused), it ends
// refused. The
// begin is answered 1 when the device instance holds the change.
constexpr std::uint8_t DT_AENDERUNG = 17;
constexpr int AenderungBeginnen = 0, AenderungBeenden = 1, AenderungVerwerfen = 2;
