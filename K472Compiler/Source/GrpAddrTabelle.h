#pragma once
// The group address table: in the BCU page the count byte, the device's
// physical address and the group addresses; in the application EEPROM the
// count byte and the first group address. The lists come from ETS.
#include <cstdint>
#include <list>
#include <memory>

class TAsmBlock;
class TEtsDeviceGrpAddrInfo;

namespace K472Compiler {

class TCompiler;

// Scope of the ETS result codes; no data.
class TEtsDbResult {};

class TGrpAddrTabelle : public TEtsDbResult {
 public:
  TGrpAddrTabelle(TCompiler* compiler, TAsmBlock* bcuTabelle, TAsmBlock* userSize, TAsmBlock* userTabelle);
  ~TGrpAddrTabelle();
  TGrpAddrTabelle(const TGrpAddrTabelle&) = delete;
  TGrpAddrTabelle& operator=(const TGrpAddrTabelle&) = delete;

  // Reads the device's group addresses and links from ETS (again on every
  // call) and takes the device's new physical address.
  void Einlesen();
  // Emits the tables. More group addresses than the BCU table holds (77)
  // are a failed check, before anything is written.
  void Erstellen();
  // The association entries; 0 on success.
  std::uint8_t GetDataForVerbindungsTabelle(std::list<std::uint16_t>& liste);

  TCompiler* Compiler;
  TAsmBlock* BcuGrpAddrTabelle;
  TAsmBlock* UserGrpAddrTabelleSize;
  TAsmBlock* UserGrpAddrTabelle;
  TEtsDeviceGrpAddrInfo* EtsDeviceGrpAddrInfo = nullptr;
  std::uint16_t wPhysAddr = 0;
};

}  // namespace K472Compiler
