#!/usr/bin/env python3
"""Writes the synthetic firmware files used by the tests and the demo project.

They are not device firmware: each file carries a readable marker text and a
counting pattern, in the record form the download reads (BCU firmware as
Motorola S1 records inside the BCU page, application firmware as Intel hex
inside the firmware flash), so the compile and download roads run end to end.

    BcuFirmware  version "SYNTH-1.0"  -> SynthBcuFirmware_10.s19   (0x1BF-0x1FE)
    UserFirmware version 261 (0x0105) -> SynthUserFirmware_0105.hex (0x0000-0x00FF)
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def s1(addr, data):
    count = len(data) + 3
    total = count + (addr >> 8) + (addr & 0xFF) + sum(data)
    return "S1%02X%04X%s%02X" % (count, addr, "".join("%02X" % b for b in data), ~total & 0xFF)


def ihex(addr, data):
    total = len(data) + (addr >> 8) + (addr & 0xFF) + sum(data)
    return ":%02X%04X00%s%02X" % (len(data), addr, "".join("%02X" % b for b in data), -total & 0xFF)


def records(fn, start, data):
    return [fn(start + i, data[i:i + 16]) for i in range(0, len(data), 16)]


def payload(marker, size):
    data = bytearray(marker.encode("ascii"))
    while len(data) < size:
        data.append(len(data) & 0xFF)
    return bytes(data[:size])


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def main():
    bcu = payload("SYNTH BCU FW 1.0", 0x1FE - 0x1BF + 1)
    write("SynthBcuFirmware_10.s19", records(s1, 0x1BF, bcu) + ["S9030000FC"])
    user = payload("SYNTHETISCHE TESTFIRMWARE 0105", 0x100)
    write("SynthUserFirmware_0105.hex", records(ihex, 0x0000, user) + [":00000001FF"])


if __name__ == "__main__":
    main()
