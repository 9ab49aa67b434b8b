#pragma once
// Carries out an ADM1 procedure against a simulated device, as ETS does for
// EibExecuteProcedure: a program of 16-byte entries behind the identifier
// entry, and a chain of download-image segments with data and mask bytes.
#include <K47Export.h>

#include "SimDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace DeviceSim {

// The identifier entry every program starts with.
K47_EXPORT extern const std::array<std::uint8_t, 16> kAdm1Identifier;

namespace Adm1 {
constexpr std::uint8_t ProgrammStart = 0x0E, WriteVerify = 0x09, WriteDirect = 0x0A, WriteVerifyUserMem = 0x39,
                       WriteDirectUserMem = 0x3A, ProgrammEnde = 0xFF;
constexpr std::uint16_t SegmentBcu = 2;        // kind of the BCU image segment
constexpr std::uint16_t SegmentPageCheck = 3;  // kind of a page checksum segment
}  // namespace Adm1

// One segment of the chain, in the order of the chain. Data and Mask hold
// Last - First + 1 bytes; index = address - First; a byte is written where
// its mask is not 0 (only the mask's bits change).
struct K47_EXPORT TAdm1Segment {
  std::uint16_t Kind = 0;
  std::uint32_t First = 0;
  std::uint32_t Last = 0;
  std::vector<std::uint8_t> Data;
  std::vector<std::uint8_t> Mask;
};

// What one execution did, for the bus's cost model and for tests.
struct K47_EXPORT TAdm1Run {
  struct TEntry {
    std::uint8_t Opcode = 0;
    std::uint32_t First = 0, Last = 0;  // address range named by the entry
    std::uint32_t Written = 0;          // bytes written by it
  };
  std::vector<TEntry> Entries;  // executed entries, in order
  std::string Error;            // why the procedure failed, empty on success
};

// Runs the procedure. Result: 0 success; 5 a verify failed (the device did
// not take a page or a BCU byte; retryable); 55 a malformed program or
// segment, an address outside the device, or data without an open session.
// `program` is the whole entry array (a multiple of 16 bytes).
K47_EXPORT int RunAdm1Procedure(TSimDevice& device, std::span<const std::uint8_t> program,
                                const std::vector<TAdm1Segment>& segments, TAdm1Run* run = nullptr);

}  // namespace DeviceSim
