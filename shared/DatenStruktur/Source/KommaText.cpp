#include "KommaText.h"

namespace {
bool IstTrenner(char c) {  // codes 1..32
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

bool IstZeilenende(char c) { return c == '\r' || c == '\n'; }

std::string_view BisNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Drops the last character of a UTF-8 text (one character of the stored form).
void OhneLetztesZeichen(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// End of the quoted item whose opening quote is at `open`: the index after
// its closing quote, or npos when it never closes.
std::size_t EndeQuotiert(std::string_view text, std::size_t open) {
  std::size_t q = open + 1;
  for (;;) {
    q = text.find('"', q);
    if (q == std::string_view::npos) return q;
    if (q + 1 < text.size() && text[q + 1] == '"') {
      q += 2;
      continue;
    }
    return q + 1;
  }
}
}  // namespace

std::vector<std::string> SplitKommaText(std::string_view line) {
  line = BisNul(line);
  std::vector<std::string> items;
  const std::size_t n = line.size();
  std::size_t p = 0;
  while (p < n && IstTrenner(line[p])) ++p;
  while (p < n) {
    std::string item;
    if (line[p] == '"') {
      ++p;
      bool closed = false;
      while (p < n) {
        if (line[p] == '"') {
          if (p + 1 < n && line[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          closed = true;
          break;
        }
        item += line[p++];
      }
      if (!closed) OhneLetztesZeichen(item);
    } else {
      const std::size_t start = p;
      while (p < n && static_cast<unsigned char>(line[p]) > 32 && line[p] != ',') ++p;
      item.assign(line.substr(start, p - start));
    }
    items.push_back(std::move(item));
    while (p < n && IstTrenner(line[p])) ++p;
    if (p < n && line[p] == ',') {
      if (p + 1 == n) items.emplace_back();
      ++p;
      while (p < n && IstTrenner(line[p])) ++p;
    }
  }
  return items;
}

std::string JoinKommaText(const std::vector<std::string>& items) {
  std::string line;
  bool first = true;
  for (const std::string& item : items) {
    if (!first) line += ',';
    first = false;
    bool quote = false;
    for (char c : item) {
      const auto u = static_cast<unsigned char>(c);
      if ((u >= 1 && u <= 32) || c == '"' || c == ',') {
        quote = true;
        break;
      }
    }
    if (!quote) {
      line += item;
      continue;
    }
    line += '"';
    for (char c : item) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

std::vector<std::string> SplitDatensatzZeilen(std::string_view text) {
  text = BisNul(text);
  std::vector<std::string> lines;
  const std::size_t n = text.size();
  std::size_t p = 0;
  while (p < n) {
    const std::size_t start = p;
    std::size_t plain = text.find_first_of("\r\n", start);
    if (plain == std::string_view::npos) plain = n;
    std::size_t end = plain;
    if (text[start] != '#') {
      // Walk the items as the item splitter does, so that a line break
      // inside a quoted item does not end the line.
      bool itemStart = true;
      std::size_t q = start;
      end = n;
      while (q < n) {
        const char c = text[q];
        if (IstZeilenende(c)) {
          end = q;
          break;
        }
        if (itemStart && c == '"') {
          const std::size_t close = EndeQuotiert(text, q);
          // A quoted item holding a line break counts only as the writer
          // leaves it: closed, and followed by a comma or the line's end.
          const bool ueberZeilen =
              close == std::string_view::npos || text.substr(q, close - q).find_first_of("\r\n") != std::string_view::npos;
          if (ueberZeilen && (close == std::string_view::npos ||
                              (close < n && text[close] != ',' && !IstZeilenende(text[close])))) {
            end = plain;
            break;
          }
          q = close;
          continue;  // after a quoted item the next item may start at once
        }
        itemStart = static_cast<unsigned char>(c) <= 32 || c == ',';
        ++q;
      }
    }
    lines.emplace_back(text.substr(start, end - start));
    p = end;
    if (p < n && text[p] == '\r') ++p;
    if (p < n && text[p] == '\n') ++p;
  }
  return lines;
}
