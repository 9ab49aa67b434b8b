#include "DeviceProfile.h"

namespace DeviceSim {

std::vector<TProfileEntry> HappyPathProfile(const TDeviceState& d) {
  const auto dec = [](unsigned v) { return std::to_string(v); };
  const std::uint8_t* hw = &d.Flash[kHardwareIdAddr - kFlashFirst];
  const std::string fw = dec(d.Firmware);
  const std::string hh = dec(hw[0]);
  std::vector<TProfileEntry> p = {
      // Identity the target system and the read-out expect.
      {"Zielsystem", "System.Soll.wBootloader", dec(d.Bootloader)},
      {"Zielsystem", "System.Soll.wHardware", dec(d.Hardware)},
      {"Zielsystem", "System.Soll.wFirmware", fw},
      {"Zielsystem", "System.Soll.bHersteller", dec(d.BcuByte(kBcuManufacturer))},
      {"Zielsystem", "wRecoFirmwareId0", fw},
      // BCU targets; the core reads them as "ZielsystemEIB", the read-out as "ZielsystemEib".
      {"ZielsystemEIB", "BCU.Soll.wMaskversion", dec(d.MaskVersion)},
      {"ZielsystemEIB", "BCU.Soll.bSyncRate", dec(d.BcuByte(kBcuSyncRate))},
      {"ZielsystemEIB", "BCU.Soll.bConfigDes", dec(d.BcuByte(kBcuConfigDes))},
      {"ZielsystemEib", "BCU.Soll.wMaskversion", dec(d.MaskVersion)},
      {"ZielsystemEib", "BCU.Soll.bSyncRate", dec(d.BcuByte(kBcuSyncRate))},
      {"ZielsystemEib", "BCU.Soll.bConfigDes", dec(d.BcuByte(kBcuConfigDes))},
      // Hardware bytes of the device type.
      {"HardwareHHByte=" + hh, "HardwareHLByte", dec(hw[1])},
      {"HardwareHHByte=" + hh, "HardwareLHByte", dec(hw[2])},
      {"HardwareHHByte=" + hh, "HardwareLLByte", dec(hw[3])},
      // Firmware: the bootloader takes the device's firmware, which is the target.
      {"BootloaderId_2_FirmwareId", dec(d.Bootloader), fw},
      {"HardwareHLByte_2_UserFirmware", hh + "." + dec(hw[1]), fw},
      {"Compiler", "UserFirmwareVersion", fw},
      {"Download", "ShowFwUpgradeMessage", "0"},
      // No waits after errors.
      {"Zielsystem", "DelayAfter0x100Block", "0"},
      {"Zielsystem", "DelayAfterEibError", "0"},
      {"Zielsystem", "DelayAfterRS232Error", "0"},
      {"ZielsystemEib", "DelayAfterEibError", "0"},
      {"ProtokollIxar1", "DelayAfterEibError", "0"},
      {"ProtokollIxar1", "DelayAfterRS232Error", "0"},
  };
  return p;
}

}  // namespace DeviceSim
