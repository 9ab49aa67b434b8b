/*
 * Turns numeric results of the EIB layer into readable text. TEibResult looks up codes -1 to 67 in
 * a fixed table and labels any other code with its hex value. TEibLibResult names 0 and 1 and
 * decodes every other code into origin, type and number fields, one per line.
 */
#include "EibResult.h"

#include <array>
#include <cstdio>

namespace IxarZielsystemD {

namespace {
// Codes -1 to 67, in order.
const std::array<const char*, 69> kEibTexte = {
    "Special failure result from some functions.",
    "No error",
    "Not able to install PEI.",
    "Not used",
    "Error while starting comunication. Please check existance of a device with this physical address.",
    "Error while addressing bus device.",
    "Error during write operation.",
    "Error during read operation.",
    "Error after local reset.",
    "Error after reset of bus device.",
    "COM port is used by another device.",
    "User break.",
    "There are more than one device in programming mode and Physical Address to program is a used address.",
    "There are more than one device in programming mode.",
    "Unused.",
    "Physical address is used by another device.",
    "Error while reading ROM mask of a device.",
    "Unable to switch to bus mode",
    "Unable to switch to local mode",
    "Error while programming local physical address",
    "Unsuccessful memory allocation caused break of operation.",
    "Error while scanning devices in programming mode.",
    "Error while testing existence of physical address.",
    "Error after change of local layer",
    "Invalid deinitialization of EIB library.",
    "File open error in EIB library.",
    "Error during record of EIB telegrams.",
    "EIB telegram size failure.",
    "Error sending telegram.",
    "EIB telegram syntax error.",
    "Wrong mask version error",
    "Error during read out of coupler filter table.",
    "Error during read of the ADC.",
    "Missing initialization failure.",
    "Error after reset of local BAU/host communication.",
    "EIB not connected ! Please connect the communication port of your host computer with an EIB serial  "
    "interface.",
    "This operation is not possible on a local BAU.",
    "Authorization failure.",
    "Device not ready error.",
    "Error during read out of manufacturer.",
    "Wrong load state machine number.",
    "Physical address is used by the local device.",
    "Error during unload of device.",
    "The manufacturer of the target device is not identical with the projected device manufacturer!",
    "Not existing COM port selected.",
    "Real PortADDR not identical with database S19 Port ADDR. Could not load application program!",
    "Compare of device type failed ! Application not compatible.",
    "Error while starting local communication.",
    "Error during read out of Port ADDR.",
    "Physical address to be overwritten does not exist!",
    "Mask version do not support unload of application program!",
    "Fatal error reading data out of database!",
    "Wrong number of communicaton object or sequence not complete !",
    "Timeout during transport connection occured!",
    "Verify error during DMA operation with transport connection!",
    "Illegal parameter end addresss! Contact application program manufacturer!",
    "Invalid data (wrong ETE function parameter).",
    "An new style device returned an unknown EIB propery type!",
    "Error after transition of LSM.",
    "Mask do not support this service.",
    "Error programming PA.",
    "Wrong target media.",
    "Sys ID is used by another domain!",
    "Download type not supported by this mask version.",
    "Wrong association, powerline (MV <= 0x1012) and Main Group Address > 1.",
    "unused.",
    "unused.",
    "Unknown mask version.",
    "warning: different PEI type.",
};
}  // namespace

// The table starts at -1, so code + 1 is the index: -1 gives entry 0 and 67 gives entry 68, the
// last of the 69.
std::string TEibResult::Text(std::int32_t code) const {
  if (code >= -1 && code <= 67) return kEibTexte[static_cast<std::size_t>(code + 1)];
  // Codes outside the table print as hex of their 32-bit pattern with at least four digits: 68
  // gives EibResult-0x0044, -2 gives EibResult-0xFFFFFFFE.
  char buf[32];
  std::snprintf(buf, sizeof buf, "EibResult-0x%04X", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
  return buf;
}

std::string TEibLibResult::Text(std::int32_t code) const {
  if (code == 0) return "success";
  if (code == 1) return "user break";
  // The code is decoded as an unsigned bit pattern.
  const auto u = static_cast<std::uint32_t>(code);
  char buf[64];
  // The header shows the code in hex and as signed decimal, ending with a newline like each field
  // that follows.
  std::snprintf(buf, sizeof buf, "EIBLIB_RESULT: 0x%04X=%d\n", static_cast<unsigned>(u), static_cast<int>(code));
  std::string s = buf;
  s += "org=";
  // Bits 12 to 15 give the origin, bits 8 to 11 the type and the low 8 bits the number; bits above
  // 15 are ignored. 0x2201 gives org=E_LIB, typ=E_ERROR, num=1 under the header EIBLIB_RESULT:
  // 0x2201=8705.
  switch (u & 0xF000u) {
    case 0x1000: s += "E_COM\n"; break;
    case 0x2000: s += "E_LIB\n"; break;
    case 0x3000: s += "E_SERVICE\n"; break;
    default: s += "???\n"; break;
  }
  s += "typ=";
  switch (u & 0x0F00u) {
    case 0x0100: s += "E_WARNING\n"; break;
    case 0x0200: s += "E_ERROR\n"; break;
    case 0x0300: s += "E_FATAL\n"; break;
    default: s += "???\n"; break;
  }
  // num has no trailing newline, so the text ends with the number.
  s += "num=" + std::to_string(u & 0xFFu);
  return s;
}

}  // namespace IxarZielsystemD
