#pragma once
// Result codes of the ETS bus operations as the simulated bus returns them.
// 0 is success, 1 a user break; the others name what went wrong on the bus.
namespace DeviceSim {

constexpr int kEibOk = 0;
constexpr int kEibUserBreak = 1;
constexpr int kEibNoConnection = 3;       // no device answers at this physical address
constexpr int kEibWriteError = 5;         // write refused or its verify failed
constexpr int kEibReadError = 6;          // read refused
constexpr int kEibResetError = 8;
constexpr int kEibUserBreakProcedure = 10;
constexpr int kEibMoreInProgMode = 12;
constexpr int kEibAddressUsed = 14;       // new physical address held by another device
constexpr int kEibRomMaskError = 15;
constexpr int kEibWrongManufacturer = 42;
constexpr int kEibAddressMissing = 48;    // no device in programming mode nor at the old address
constexpr int kEibTransportTimeout = 52;  // the device did not answer
constexpr int kEibInvalidData = 55;       // malformed procedure or request

}  // namespace DeviceSim
