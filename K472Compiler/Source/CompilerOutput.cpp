// The output container: the <Device> tree describing the memory areas,
// followed by the sections with the protocol, the firmware files and the two
// linked images. Every line ends CR LF.
#include <cstdio>

#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

namespace {

// Tag names of the 16 tree nodes, indexed like TreeLists; each name is its parent's plus one
// suffix, so index 5 is the BCU EEPROM leaf, 9 the firmware flash leaf and 15 the application
// EEPROM leaf.
constexpr const char* kTreeNamen[16] = {
    "Device",
    "Device0",
    "Device0Bcu",
    "Device0Bcu0",
    "Device0Bcu0Eeprom",
    "Device0Bcu0Eeprom0",
    "Device0Firmware",
    "Device0Firmware0",
    "Device0Firmware0Flash",
    "Device0Firmware0Flash0",
    "Device0Application",
    "Device0Application0",
    "Device0Application0Flash",
    "Device0Application0Flash0",
    "Device0Application0Eeprom",
    "Device0Application0Eeprom0",
};

const char* const kDataKopf = "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize";

std::string DataZeile(const TBlockListInfo& b) {
  char buf[96];
  // Hex fields, zero-padded: the BCU leaf record (0x100, 0x1FF, 0, 0, 0xFF, 1, 0x100) gives "Data:
  // 00100 001FF 00000 00 FF 0001 0100".
  std::snprintf(buf, sizeof buf, "Data: %05X %05X %05X %02X %02X %04X %04X", b.dwStart, b.dwEnd, b.dwOffset,
                b.eInit, b.bInit, b.dwPagePerCluster, b.dwPageSize);
  return buf;
}

// A section whose body is embedded bytes: the closing tag follows them directly.
std::string Sektion(const std::string& name, const std::string& kopf, const std::string& daten) {
  // With an empty kopf, the data follows the opening tag line directly.
  return "<" + name + ">\r\n" + kopf + daten + "</" + name + ">\r\n\r\n";
}

}  // namespace

void TCompiler::WriteProtokoll() {
  LOG_FKT("TCompiler::WriteProtokoll");
  // Without an output stream nothing is collected; otherwise each protocol line is closed with CR
  // LF inside the tags.
  if (OutputStream == nullptr) return;
  std::string body;
  for (const std::string& zeile : ProtokollListe) body += zeile + "\r\n";
  Sektionen += "<Protokoll>\r\n" + body + "</Protokoll>\r\n\r\n";
}

void TCompiler::WriteBcuFirmware() {
  LOG_FKT("TCompiler::WriteBcuFirmware");
  // Each section writer records the section name in its tree leaf, here leaf 5 (BCU EEPROM), and
  // appends the section; the leaf lists are null until Execute creates them, so an earlier call
  // writes nothing.
  if (TreeLists[5] == nullptr || OutputStream == nullptr) return;
  TreeLists[5]->push_back("BcuFirmware");
  Sektionen += Sektion("BcuFirmware", "SX " + BcuFirmwareInfo + "\r\n", BcuFirmwareData);
}

void TCompiler::WriteBcuSoftware() {
  LOG_FKT("TCompiler::WriteBcuSoftware");
  if (TreeLists[5] == nullptr || OutputStream == nullptr) return;
  TreeLists[5]->push_back("BcuSoftware");
  Sektionen += Sektion("BcuSoftware", "", BcuSoftwareS19);
}

void TCompiler::WriteUserSoftwareEeprom() {
  LOG_FKT("TCompiler::WriteUserSoftwareEeprom");
  // Leaf 15 is the application EEPROM node.
  if (TreeLists[15] == nullptr || OutputStream == nullptr) return;
  TreeLists[15]->push_back("UserSoftwareEeprom");
  Sektionen += Sektion("UserSoftwareEeprom", "", UserSoftwareHex);
}

void TCompiler::WriteUserFirmware() {
  LOG_FKT("TCompiler::WriteUserFirmware");
  // Leaf 9 is the firmware flash node.
  if (TreeLists[9] == nullptr || OutputStream == nullptr) return;
  TreeLists[9]->push_back("UserFirmware");
  Sektionen += Sektion("UserFirmware", "", UserFirmwareData);
}

void TCompiler::WriteDevice() {
  LOG_FKT("TCompiler::WriteDevice");
  // All 16 lists must exist; if any is null, no tree is written and DeviceStream stays as it was.
  for (const auto& liste : TreeLists) {
    if (liste == nullptr) return;
  }
  auto& l = TreeLists;
  // Sets the leaf's address range in its BlockListInfo record, then puts the header and Data line
  // in front of the section names already in that leaf, so the node body starts with them.
  auto blatt = [&](int liste, int record, std::uint32_t start, std::uint32_t end) {
    BlockListInfo[record].dwStart = start;
    BlockListInfo[record].dwEnd = end;
    l[liste]->insert(l[liste]->begin(), {kDataKopf, DataZeile(BlockListInfo[record])});
  };
  l[0]->push_back("Device0");
  // A branch is added only when its leaf already holds a section, so the section writers must run
  // first; the BCU EEPROM spans 0x100..0x1FF inclusive, 256 bytes.
  if (!l[5]->empty()) {
    l[1]->push_back("Device0Bcu");
    l[2]->push_back("Device0Bcu0");
    l[3]->push_back("Device0Bcu0Eeprom");
    l[4]->push_back("Device0Bcu0Eeprom0");
    blatt(5, 0, 0x100, 0x1FF);
  }
  if (!l[9]->empty()) {
    l[1]->push_back("Device0Firmware");
    l[6]->push_back("Device0Firmware0");
    l[7]->push_back("Device0Firmware0Flash");
    l[8]->push_back("Device0Firmware0Flash0");
    // Firmware flash spans 0x0..0x1D7FF inclusive, 0x1D800 bytes, kept in record 1.
    blatt(9, 1, 0x0, 0x1D7FF);
  }
  // The Application node is listed when leaf 13 or leaf 15 has content; the intermediate nodes
  // below are built only for leaf 15.
  if (!l[13]->empty() || !l[15]->empty()) l[1]->push_back("Device0Application");
  if (!l[15]->empty()) {
    l[10]->push_back("Device0Application0");
    l[11]->push_back("Device0Application0Eeprom");
    l[14]->push_back("Device0Application0Eeprom0");
    // Application EEPROM spans 0x0..0x48B inclusive, 0x48C bytes, kept in record 3; record 2 is
    // not set here.
    blatt(15, 3, 0x0, 0x48B);
  }
  // Nodes are emitted in index order, parents before children, and empty ones are skipped: with
  // only a BCU section, nodes 0 to 5 are written.
  for (int i = 0; i < 16; ++i) {
    if (l[i]->empty()) continue;
    DeviceStream += std::string("<") + kTreeNamen[i] + ">\r\n";
    for (const std::string& zeile : *l[i]) DeviceStream += zeile + "\r\n";
    DeviceStream += std::string("</") + kTreeNamen[i] + ">\r\n\r\n";
  }
}

}  // namespace K472Compiler
