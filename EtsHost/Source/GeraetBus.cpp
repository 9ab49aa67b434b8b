/*
 * Adapts the plug-in's bus calls to a DeviceSim simulated bus with one device attached. The
 * constructor loads or creates the device, attaches it and sets the manufacturer the project
 * expects, and each override forwards to the matching Eib call of the simulator. The memory calls
 * check the address range and buffer sizes first, and answer the simulator's read or write error
 * code when a check fails. The destructor saves the device state unless the discard flag was set,
 * and Bericht summarises the bus cost the simulator counted.
 */
#include "GeraetBus.h"

#include <cstdio>

namespace EtsHost {

namespace {

// A range of at most 64 KiB, first not above last.
bool Bereich(std::uint32_t erste, std::uint32_t letzte) { return erste <= letzte && letzte - erste < 0x10000; }

// An existing state file is loaded as it is. Otherwise a fresh device of the given type is made,
// put in programming mode so it can take a physical address, and bound to the path so that a later
// save writes there.
DeviceSim::TSimDevice Laden(const std::filesystem::path& zustand, int typ) {
  std::error_code ec;
  if (std::filesystem::exists(zustand, ec)) return DeviceSim::TSimDevice::FromFile(zustand);
  DeviceSim::TSimDevice d(DeviceSim::TDeviceState::Fresh(static_cast<std::uint8_t>(typ)));
  d.SetProgMode(true);
  d.SetStateFile(zustand);
  return d;
}

}  // namespace

// Members initialize in declaration order, Neu_ before Geraet_, so the existence check sees the
// path as it was before Laden ran. Geraet_ is also built before Bus_, so Attach gets a finished
// device.
TGeraetBus::TGeraetBus(const std::filesystem::path& zustand, std::optional<std::uint8_t> hersteller, int typ)
    : Neu_(!std::filesystem::exists(zustand)), Geraet_(Laden(zustand, typ)) {
  Bus_.Attach(Geraet_);
  Bus_.SetExpectedManufacturer(hersteller);
  Bus_.SetRecordTraffic(false);
}

TGeraetBus::~TGeraetBus() {
  // NeuesGeraetVerwerfen sets this only for a device made in this run, so a session that never
  // started leaves no state file. Exceptions are swallowed because a destructor must not throw.
  if (Verwerfen_) return;
  try {
    Bus_.SaveDevices();
  } catch (...) {
    // A state file that cannot be written was reported when it failed before.
  }
}

int TGeraetBus::SetAddress(int wert, std::uint16_t physAdresse) { return Bus_.EibSetAddress(wert, physAdresse); }
int TGeraetBus::StartComm() { return Bus_.EibStartComm(); }
int TGeraetBus::StopComm() { return Bus_.EibStopComm(); }
int TGeraetBus::GetRomMask(std::uint16_t& maske) { return Bus_.EibGetRomMask(maske); }

int TGeraetBus::ReadMemBlock(std::uint16_t erste, std::uint16_t letzte, std::vector<std::uint8_t>& daten) {
  if (!Bereich(erste, letzte)) return DeviceSim::kEibReadError;
  // Both ends belong to the range. For example, erste 0x0100 and letzte 0x010F give a zeroed
  // 16-byte buffer for the simulator to fill. Bereich keeps the size at most 0x10000.
  daten.assign(std::size_t(letzte - erste) + 1, 0);
  return Bus_.EibReadMemBlock(daten.data(), erste, erste, letzte);
}

int TGeraetBus::WriteMemBlock(std::uint16_t erste, std::uint16_t letzte, const std::vector<std::uint8_t>& daten,
                              std::uint8_t maske) {
  // The data must cover the range exactly, one byte per address, both ends included.
  if (!Bereich(erste, letzte) || daten.size() != std::size_t(letzte - erste) + 1) return DeviceSim::kEibWriteError;
  return Bus_.EibWriteMemBlock(daten.data(), erste, erste, letzte, maske);
}

int TGeraetBus::ReadUserMemBlock(std::uint32_t erste, std::uint32_t letzte, std::vector<std::uint8_t>& daten) {
  if (!Bereich(erste, letzte)) return DeviceSim::kEibReadError;
  daten.assign(std::size_t(letzte - erste) + 1, 0);
  return Bus_.EibReadUserMemBlock(daten.data(), erste, erste, letzte);
}

int TGeraetBus::WriteUserMemBlock(std::uint32_t erste, std::uint32_t letzte, const std::vector<std::uint8_t>& daten,
                                  const std::vector<std::uint8_t>& maske) {
  // Here the mask has one byte per data byte, unlike WriteMemBlock's single mask byte, so its
  // length must equal the data length.
  if (!Bereich(erste, letzte) || daten.size() != std::size_t(letzte - erste) + 1 || maske.size() != daten.size())
    return DeviceSim::kEibWriteError;
  return Bus_.EibWriteUserMemBlock(daten.data(), erste, erste, letzte, maske.data());
}

int TGeraetBus::ResetEibBcu(std::uint16_t physAdresse) { return Bus_.EibResetEibBcu(physAdresse); }

int TGeraetBus::ExecuteProcedure(std::uint16_t physAdresse, std::int32_t lokal, const std::vector<std::uint8_t>& programm,
                                 const std::vector<TBusSegment>& segmente) {
  (void)lokal;
  std::vector<DeviceSim::TAdm1Segment> s;
  s.reserve(segmente.size());
  // Each segment is copied field by field into the simulator's segment type, keeping the order.
  for (const auto& g : segmente) s.push_back({g.Art, g.Erste, g.Letzte, g.Daten, g.Maske});
  return Bus_.EibExecuteProcedure(physAdresse, programm, s);
}

int TGeraetBus::DbDoDownload2(int deviceId, std::uint16_t neueAdresse, std::uint16_t alteAdresse,
                              const std::vector<std::uint8_t>& programmierung, std::uint16_t modus) {
  (void)deviceId, (void)programmierung, (void)modus;
  // Only the two addresses reach the simulator.
  return Bus_.EibDbDoDownload2(neueAdresse, alteAdresse);
}

std::string TGeraetBus::Bericht() const {
  const auto& kosten = Bus_.Cost();
  // The lower-bound line counts only the bytes of ExecuteProcedure calls.
  const auto& w = kosten.Of(DeviceSim::TEibCall::ExecuteProcedure);
  char zeile[160];
  std::snprintf(zeile, sizeof zeile, "lower bound for the %llu bytes written by procedures: %.1f ms\n",
                static_cast<unsigned long long>(w.Bytes), DeviceSim::TBusCost::LowerBoundMs(w.Bytes));
  std::string bericht = "bus cost at 9600 bit/s:\n" + kosten.Report() + zeile;
  // A failed save of the device state is reported at the end.
  if (!Bus_.SaveError().empty()) bericht += "device state not saved: " + Bus_.SaveError() + "\n";
  return bericht;
}

}  // namespace EtsHost
