#pragma once
// Builds the text of one image-file section for the tests that write an
// image file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace RecoTest {

// One section of the image file as S1 records of 16 bytes.
inline std::string Abschnitt(const std::string& name, std::uint32_t first, const std::vector<std::uint8_t>& bytes) {
  std::string s = "<" + name + ">\r\nSX \r\n";
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - i);
    const std::uint32_t a = first + static_cast<std::uint32_t>(i);
    unsigned summe = static_cast<unsigned>(n + 3) + (a >> 8) + (a & 0xFF);
    char buf[16];
    std::snprintf(buf, sizeof buf, "S1%02X%04X", static_cast<unsigned>(n + 3), a);
    s += buf;
    for (std::size_t k = 0; k < n; ++k) {
      std::snprintf(buf, sizeof buf, "%02X", bytes[i + k]);
      s += buf;
      summe += bytes[i + k];
    }
    std::snprintf(buf, sizeof buf, "%02X\r\n", ~summe & 0xFF);
    s += buf;
  }
  return s + "S9030000FC\r\n</" + name + ">\r\n";
}

}  // namespace RecoTest
