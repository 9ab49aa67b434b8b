#include "WinProfile.h"
#include "DateiErsetzen.h"

#include "Win1252.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// One line of the file: its bytes without the line end, and the line end
// ("\r\n", "\n", or empty for a last line without one).
struct TLine {
  std::string text;
  std::string eol;
};

enum class TKind { Blank, Comment, Header, Entry };

// What a line means; names and values are trimmed Windows-1252 bytes.
struct TParsed {
  TKind kind = TKind::Blank;
  std::string name;   // section name (Header) or key (Entry)
  bool hasValue = false;
  std::string value;  // Entry with '='
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case folding of Windows-1252 letters.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

TParsed Parse(std::string_view text) {
  TParsed p;
  std::string_view t = Trim(text);
  if (t.empty()) return p;
  if (t.front() == '[') {
    size_t close = t.rfind(']');
    if (close != std::string_view::npos) {
      p.kind = TKind::Header;
      p.name = std::string(Trim(t.substr(1, close - 1)));
      return p;
    }
  }
  if (t.front() == ';') {
    p.kind = TKind::Comment;
    return p;
  }
  p.kind = TKind::Entry;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    p.name = std::string(t);
  } else {
    p.name = std::string(Trim(t.substr(0, eq)));
    p.hasValue = true;
    p.value = std::string(Trim(t.substr(eq + 1)));
  }
  return p;
}

std::vector<TLine> SplitLines(const std::string& bytes) {
  std::vector<TLine> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    if (lf == std::string::npos) {
      lines.push_back({bytes.substr(pos), ""});
      break;
    }
    size_t end = (lf > pos && bytes[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back({bytes.substr(pos, end - pos), bytes.substr(end, lf + 1 - end)});
    pos = lf + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<TLine>& lines) {
  std::string bytes;
  for (const TLine& line : lines) bytes += line.text + line.eol;
  return bytes;
}

// The files changed by the open bursts: their content now and as it was on
// disk (nullopt: the file did not exist). Keyed by the file name as given.
struct TPending {
  std::string bytes;
  std::optional<std::string> disk;
};
std::mutex gBurstMutex;
int gBurstDepth = 0;
std::map<std::string, TPending> gPending;

// Writes the pending files; false when one could not be written. Such a
// file stays pending while a burst is open (its end tries again) and is
// given up when the last burst ends.
bool WritePending() {
  bool ok = true;
  for (auto it = gPending.begin(); it != gPending.end();) {
    const bool unchanged = it->second.disk && *it->second.disk == it->second.bytes;
    if (unchanged || DateiErsetzen(it->first, it->second.bytes)) {
      it = gPending.erase(it);
      continue;
    }
    std::cerr << "profile: cannot write " << it->first << std::endl;
    ok = false;
    if (gBurstDepth == 0)
      it = gPending.erase(it);
    else
      ++it;
  }
  return ok;
}

// The file's bytes; nullopt when the file does not exist or cannot be read.
std::optional<std::string> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return std::nullopt;  // opened but not readable: a folder of that name
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The file's lines (as the open bursts changed them); nullopt when the file
// does not exist or cannot be read.
std::optional<std::vector<TLine>> ReadLines(const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(gBurstMutex);
    auto it = gPending.find(file);
    if (it != gPending.end()) return SplitLines(it->second.bytes);
  }
  auto bytes = ReadBytes(file);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

// The lines of one section: [first, last) after its header.
struct TSectionRange {
  size_t header = 0;
  size_t first = 0;
  size_t last = 0;
};

std::optional<TSectionRange> FindSection(const std::vector<TLine>& lines, std::string_view section) {
  if (section.empty()) return std::nullopt;
  for (size_t i = 0; i < lines.size(); ++i) {
    TParsed p = Parse(lines[i].text);
    if (p.kind != TKind::Header || !SameName(p.name, section)) continue;
    size_t j = i + 1;
    while (j < lines.size() && Parse(lines[j].text).kind != TKind::Header) ++j;
    return TSectionRange{i, i + 1, j};
  }
  return std::nullopt;
}

// The value of an entry as Win32 hands it out: one pair of matching single
// or double quotes around it is removed.
std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Looks up a key; nullopt when the file, section or key is missing or the
// entry has no '='. Names are Windows-1252 bytes.
std::optional<std::string> Lookup(const std::string& file, std::string_view section, std::string_view key) {
  auto lines = ReadLines(file);
  if (!lines || key.empty()) return std::nullopt;
  auto range = FindSection(*lines, section);
  if (!range) return std::nullopt;
  for (size_t i = range->first; i < range->last; ++i) {
    TParsed p = Parse((*lines)[i].text);
    if (p.kind == TKind::Entry && SameName(p.name, key)) {
      if (!p.hasValue) return std::nullopt;
      return Unquote(p.value);
    }
  }
  return std::nullopt;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key, const std::string& def,
                               std::string& returned, DWORD size, const std::string& file) {
  std::string sec = Utf8ToWin1252(Trim(section));
  std::string k = Utf8ToWin1252(Trim(key));
  std::string value;
  if (auto found = Lookup(file, sec, k)) {
    value = *found;
  } else {
    value = Utf8ToWin1252(def);
    while (!value.empty() && value.back() == ' ') value.pop_back();
  }
  if (size == 0) {
    returned.clear();
    return 0;
  }
  if (value.size() > size - 1) value.resize(size - 1);
  returned = Win1252ToUtf8(value);
  return static_cast<DWORD>(value.size());
}

UINT GetPrivateProfileIntA(const std::string& section, const std::string& key, int def, const std::string& file) {
  std::string text;
  if (GetPrivateProfileStringA(section, key, "", text, 30, file) == 0) return static_cast<UINT>(def);
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    char p = static_cast<char>(text[i + 1] | 0x20);
    if (p == 'x') base = 16;
    else if (p == 'o') base = 8;
    else if (p == 'b') base = 2;
    if (base != 10) i += 2;
  }
  UINT result = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else break;
    if (digit >= base) break;
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& file) {
  std::string_view secView = Trim(section);
  std::string_view keyView = Trim(key);
  // A line break, NUL, '=' or a leading '[' or ';' would let a name or value
  // turn into other entries or sections when the file is read back.
  if (secView.empty() || keyView.empty()) return false;
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
  if (secView.find(']') != std::string_view::npos) return false;
  if (keyView.find('=') != std::string_view::npos || keyView.front() == '[' || keyView.front() == ';')
    return false;

  const std::string sec = Utf8ToWin1252(secView);
  const std::string k = Utf8ToWin1252(keyView);
  const std::string v = Utf8ToWin1252(Trim(value));

  // A missing file starts empty; a file that exists but cannot be read is
  // left alone rather than overwritten.
  std::lock_guard<std::mutex> lock(gBurstMutex);
  auto pending = gPending.find(file);
  std::optional<std::string> disk;
  std::vector<TLine> lines;
  if (pending != gPending.end()) {
    lines = SplitLines(pending->second.bytes);
  } else {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      disk = ReadBytes(file);
      if (!disk) return false;
      lines = SplitLines(*disk);
    } else if (ec) {
      return false;
    }
  }

  auto insertAt = [&lines](size_t pos, std::string text) {
    if (pos > 0 && lines[pos - 1].eol.empty()) lines[pos - 1].eol = "\r\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), TLine{std::move(text), "\r\n"});
  };

  if (auto range = FindSection(lines, sec)) {
    bool done = false;
    size_t lastUsed = range->header;
    for (size_t i = range->first; i < range->last && !done; ++i) {
      TParsed p = Parse(lines[i].text);
      if (p.kind == TKind::Blank) continue;
      lastUsed = i;
      if (p.kind == TKind::Entry && SameName(p.name, k)) {
        lines[i].text = p.name + "=" + v;
        done = true;
      }
    }
    if (!done) insertAt(lastUsed + 1, k + "=" + v);
  } else {
    insertAt(lines.size(), "[" + sec + "]");
    insertAt(lines.size(), k + "=" + v);
  }

  std::string bytes = JoinLines(lines);
  if (gBurstDepth > 0) {
    if (pending != gPending.end())
      pending->second.bytes = std::move(bytes);
    else
      gPending.emplace(file, TPending{std::move(bytes), std::move(disk)});
    return true;
  }
  // A value the file already holds leaves the file as it is.
  if (disk && *disk == bytes) return true;
  // A new file renamed over the old one: a reader never sees half a file,
  // and a link in the file's place is replaced, not written through.
  return DateiErsetzen(file, bytes);
}

TProfilBuendel::TProfilBuendel() {
  std::lock_guard<std::mutex> lock(gBurstMutex);
  ++gBurstDepth;
}

TProfilBuendel::~TProfilBuendel() {
  std::lock_guard<std::mutex> lock(gBurstMutex);
  if (--gBurstDepth == 0) WritePending();
}

bool ProfilBuendelSchreiben() {
  std::lock_guard<std::mutex> lock(gBurstMutex);
  return WritePending();
}

DWORD GetPrivateProfileSectionA(const std::string& section, std::string& returned, DWORD size,
                                const std::string& file) {
  std::string list;
  if (auto lines = ReadLines(file)) {
    if (auto range = FindSection(*lines, Utf8ToWin1252(Trim(section)))) {
      for (size_t i = range->first; i < range->last; ++i) {
        TParsed p = Parse((*lines)[i].text);
        if (p.kind != TKind::Entry) continue;
        list += p.name;
        if (p.hasValue) list += "=" + p.value;
        list += '\0';
      }
    }
  }
  DWORD count;
  if (list.empty()) {
    list.assign(2, '\0');
    count = 0;
  } else {
    list += '\0';
    count = static_cast<DWORD>(list.size() - 1);
  }
  if (list.size() > size) {
    if (size < 2) {
      returned.clear();
      return 0;
    }
    list.resize(size - 2);
    list.append(2, '\0');
    count = size - 2;
  }
  returned = Win1252ToUtf8(list);
  return count;
}
