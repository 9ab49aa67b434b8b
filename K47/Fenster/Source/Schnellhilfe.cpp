/*
 * Turns one numbered section of a quick-help file into plain text. LiesSchnellhilfe chooses the
 * reader by the file's extension and reads the whole file with LiesDatei. For ".txt" it decodes
 * the bytes, splits them into lines and cuts the section out by whole lines. For ".rtf" it first
 * turns the whole document into text with RtfNachText and then cuts the section out of that text.
 * The helpers in the unnamed namespace are used only in this file.
 */
#include "Schnellhilfe.h"

#include <LogFkt.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace K47 {

namespace {

// Casts each byte to unsigned char before tolower, so bytes from 0x80 up, which a signed char
// holds as negative values, are valid arguments; only ASCII letters change.
std::string Klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Checks only the lead and continuation bit patterns. UTF-8 "é" (C3 A9) passes; a Windows-1252 "é"
// (E9) announces two continuation bytes, so "é." fails.
bool IstUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int mehr = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // Also false when a sequence would run past the end of the string.
    if (mehr < 0 || i + static_cast<size_t>(mehr) >= s.size()) return false;
    for (int k = 1; k <= mehr; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(mehr) + 1;
  }
  return true;
}

// Encodes a code point as 1 to 4 bytes. For U+00A0 this gives 0xC0|(0xA0>>6) = C2 and
// 0x80|(0xA0&0x3F) = A0.
void Utf8Anhaengen(std::string& aus, std::uint32_t c) {
  if (c < 0x80) {
    aus += static_cast<char>(c);
  } else if (c < 0x800) {
    aus += static_cast<char>(0xC0 | (c >> 6));
    aus += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    aus += static_cast<char>(0xE0 | (c >> 12));
    aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    aus += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    aus += static_cast<char>(0xF0 | (c >> 18));
    aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    aus += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Binary mode keeps CR LF as it is; a missing file and a directory both throw.
std::string LiesDatei(const std::string& datei) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(datei, ec)) throw Exception("Cannot open file \"" + datei + "\".");
  std::ifstream in(datei, std::ios::binary);
  if (!in) throw Exception("Cannot open file \"" + datei + "\".");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw Exception("Cannot read file \"" + datei + "\".");
  return s.str();
}

}  // namespace

// 12 gives "#id12".
std::string SchnellhilfeSchluessel(int n) { return "#id" + std::to_string(n); }

// The comparison is case-sensitive, so "hilfe.TXT" gives Keine.
TSchnellhilfeArt SchnellhilfeArt(const std::string& datei) {
  const std::string ext = std::filesystem::path(datei).extension().string();
  if (ext == ".txt") return TSchnellhilfeArt::Txt;
  if (ext == ".rtf") return TSchnellhilfeArt::Rtf;
  return TSchnellhilfeArt::Keine;
}

std::vector<std::string> SchnellhilfeTxtAbschnitt(const std::vector<std::string>& zeilen, int n) {
  const std::string key = SchnellhilfeSchluessel(n);
  std::vector<std::string> aus;
  size_t i = 0;
  while (i < zeilen.size() && Klein(zeilen[i]) != key) ++i;
  if (i == zeilen.size()) return aus;
  for (++i; i < zeilen.size(); ++i) {
    // substr copes with lines shorter than three characters.
    if (Klein(zeilen[i].substr(0, 3)) == "#id") break;
    aus.push_back(zeilen[i]);
  }
  return aus;
}

std::string RtfNachText(const std::string& rtf) {
  LOG_FKT("RtfNachText");
  std::string aus;
  // Per group: whether its text is skipped, and the count of fallback
  // characters after a Unicode escape.
  struct Ebene {
    bool Ueberspringen = false;
    int Uc = 1;
  };
  // Each '{' pushes a copy of the top level, so a group inside a skipped group stays skipped.
  std::vector<Ebene> ebenen{Ebene{}};
  int auslassen = 0;  // fallback characters still to drop after \uN
  // Set by '{' so that only the group's first control word can mark a destination to skip.
  bool gruppenAnfang = false;
  auto text = [&](std::uint32_t c) {
    if (auslassen > 0) {
      --auslassen;
      return;
    }
    if (!ebenen.back().Ueberspringen) Utf8Anhaengen(aus, c);
  };
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      ebenen.push_back(ebenen.back());
      gruppenAnfang = true;
      ++i;
      continue;
    }
    if (c == '}') {
      // The outermost level is never popped, so a surplus '}' cannot empty the stack.
      if (ebenen.size() > 1) ebenen.pop_back();
      gruppenAnfang = false;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      gruppenAnfang = false;
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        text(b);
      } else {
        // Raw 8-bit text counts as Windows-1252.
        const std::string u = Win1252ToUtf8(std::string(1, c));
        if (auslassen > 0)
          --auslassen;
        else if (!ebenen.back().Ueberspringen)
          aus += u;
      }
      ++i;
      continue;
    }
    // A control sequence.
    ++i;
    if (i >= rtf.size()) break;
    const char d = rtf[i];
    if (d == '\\' || d == '{' || d == '}') {
      text(static_cast<unsigned char>(d));
      ++i;
      gruppenAnfang = false;
      continue;
    }
    // "\*" marks an optional destination, and the whole current group is skipped.
    if (d == '*') {
      ebenen.back().Ueberspringen = true;
      ++i;
      continue;
    }
    if (d == '\'') {
      const std::string hex = rtf.substr(i + 1, 2);
      // The escape and its two hex digits are consumed even when the digits are invalid; the check
      // on i at the top of the loop stops a read past the end.
      i += 3;
      if (hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
          std::isxdigit(static_cast<unsigned char>(hex[1]))) {
        const char b = static_cast<char>(std::stoi(hex, nullptr, 16));
        if (auslassen > 0)
          --auslassen;
        else if (!ebenen.back().Ueberspringen)
          aus += Win1252ToUtf8(std::string(1, b));
      }
      gruppenAnfang = false;
      continue;
    }
    if (d == '~') {
      text(0xA0);
      ++i;
      continue;
    }
    if (d == '-' || d == '_') {
      if (d == '_') text('-');
      ++i;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(d))) {
      // \<newline> is a paragraph; other symbols are dropped.
      if (d == '\n' || d == '\r') {
        if (!ebenen.back().Ueberspringen) aus += "\r\n";
      }
      ++i;
      continue;
    }
    size_t start = i;
    while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) ++i;
    const std::string wort = rtf.substr(start, i - start);
    bool hatZahl = false;
    long zahl = 0;
    bool negativ = false;
    if (i < rtf.size() && rtf[i] == '-') {
      negativ = true;
      ++i;
    }
    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
      hatZahl = true;
      // Digits after the first million are still consumed but no longer added, so the value cannot
      // overflow.
      if (zahl < 1000000) zahl = zahl * 10 + (rtf[i] - '0');
      ++i;
    }
    if (negativ) zahl = -zahl;
    // In "\par Text" the blank goes, and "Text" starts the next text.
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiting blank belongs to the word

    const bool erstesWort = gruppenAnfang;
    gruppenAnfang = false;
    // In "{\fonttbl{\f0 Arial;}}" fonttbl is the group's first word, so the inner group inherits
    // the skip and "Arial" is dropped.
    if (erstesWort && (wort == "fonttbl" || wort == "colortbl" || wort == "stylesheet" || wort == "info" ||
                       wort == "pict" || wort == "header" || wort == "footer" || wort == "object" ||
                       wort == "listtable" || wort == "listoverridetable" || wort == "rsidtbl" ||
                       wort == "generator" || wort == "xmlnstbl" || wort == "themedata")) {
      ebenen.back().Ueberspringen = true;
      continue;
    }
    if (wort == "par" || wort == "line") {
      if (!ebenen.back().Ueberspringen) aus += "\r\n";
    } else if (wort == "tab") {
      text('\t');
    } else if (wort == "uc" && hatZahl) {
      ebenen.back().Uc = static_cast<int>(zahl);
    } else if (wort == "u" && hatZahl) {
      if (zahl < 0) zahl += 65536;
      if (!ebenen.back().Ueberspringen) Utf8Anhaengen(aus, static_cast<std::uint32_t>(zahl));
      auslassen = ebenen.back().Uc;
    } else if (wort == "emdash") {
      text(0x2014);
    } else if (wort == "endash") {
      text(0x2013);
    } else if (wort == "bullet") {
      text(0x2022);
    }
  }
  return aus;
}

// Works on the text from RtfNachText, not on the raw rich text.
std::string SchnellhilfeRtfAbschnitt(const std::string& text, int n, bool index) {
  const std::string key = SchnellhilfeSchluessel(n);
  const std::string klein = Klein(text);
  const size_t l = text.size();
  size_t start = l;
  const size_t pos = klein.find(key);
  // The two extra characters are the CR LF that follows a key on its own paragraph. For
  // "#id5\r\nHello\r\n#id6", start is 6 and the section is "Hello\r\n". A missing key leaves start
  // at the end, so the section is empty.
  if (pos != std::string::npos) start = std::min(l, pos + key.size() + 2);
  size_t ende = klein.find("#id", start);
  if (ende == std::string::npos) ende = l;
  std::string abschnitt = text.substr(start, ende - start);
  if (index) abschnitt = "Index: " + key + "\r\n" + abschnitt;
  return abschnitt;
}

bool LiesSchnellhilfe(const std::string& datei, int n, bool index, std::string& text) {
  LOG_FKT("LiesSchnellhilfe");
  const TSchnellhilfeArt art = SchnellhilfeArt(datei);
  if (art == TSchnellhilfeArt::Keine) return false;
  std::string inhalt = LiesDatei(datei);
  if (art == TSchnellhilfeArt::Txt) {
    // Text that is not valid UTF-8 is taken as Windows-1252.
    if (!IstUtf8(inhalt)) inhalt = Win1252ToUtf8(inhalt);
    std::vector<std::string> zeilen;
    std::string zeile;
    std::istringstream s(inhalt);
    while (std::getline(s, zeile)) {
      // getline splits on LF only, so a CR before it is stripped here.
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      zeilen.push_back(zeile);
    }
    text.clear();
    const auto abschnitt = SchnellhilfeTxtAbschnitt(zeilen, n);
    for (size_t i = 0; i < abschnitt.size(); ++i) text += (i ? "\r\n" : "") + abschnitt[i];
    return true;
  }
  // `index` is used only here; plain-text sections never get the index line.
  text = SchnellhilfeRtfAbschnitt(RtfNachText(inhalt), n, index);
  return true;
}

}  // namespace K47
