/*
 * Implements the in-memory byte stream and the string list. TMemoryStream keeps its bytes in a
 * vector with a position that never goes below zero. It reads only regular files and saves through
 * DateiErsetzen's write-then-rename. TStringList splits and joins CR/LF lines and converts between
 * its UTF-8 lines and Windows-1252 stream bytes.
 */
#include "Classes.h"

#include <DateiErsetzen.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Win1252.h"

EStreamError::~EStreamError() = default;
EFCreateError::~EFCreateError() = default;
EFOpenError::~EFOpenError() = default;
EWriteError::~EWriteError() = default;
EStringListError::~EStringListError() = default;

TStream::~TStream() = default;

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // available is negative when the position lies beyond the end, and then n <= 0 answers 0 without
  // touching buffer. Example: size 6, position 1, count 10 gives n = 5.
  const std::int64_t available = Size() - FPosition;
  const std::int64_t n = std::min(count, available);
  if (n <= 0) return 0;
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || buffer == nullptr) return 0;
  const std::int64_t end = FPosition + count;
  // Position 5 in a 3-byte stream resizes to the new end with zero bytes, so bytes 3 and 4 become
  // the gap.
  if (end > Size()) FData.resize(static_cast<std::size_t>(end), '\0');
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, int origin) {
  std::int64_t base = 0;
  // Any origin other than current or end counts from the beginning.
  if (origin == soFromCurrent) base = FPosition;
  else if (origin == soFromEnd) base = Size();
  // Only the lower bound is clamped: Seek(-100, soFromCurrent) gives 0, while a position past the
  // end stays as it is.
  FPosition = std::max<std::int64_t>(0, base + offset);
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t size) {
  size = std::max<std::int64_t>(0, size);
  FData.resize(static_cast<std::size_t>(size), '\0');
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
  FData.clear();
  // shrink_to_fit also gives back the storage, not only the size.
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  // Only a regular file is read. A folder opens like a file here but cannot
  // be read; a pipe or a device would hold the program in its open, or its
  // read, for ever. So the open does not wait, and what it opened is
  // looked at before anything is read.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw EFOpenError("Cannot open file " + fileName);
  struct Schliessen {
    int Fd;
    ~Schliessen() { ::close(Fd); }
  } schliessen{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError("Cannot open file " + fileName);
  // The bytes gather in a local vector and replace FData only once the whole file is read. A
  // failed read therefore leaves the old content and position untouched.
  std::vector<char> data;
  char puffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof(puffer));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError("Cannot read file " + fileName);
    }
    data.insert(data.end(), puffer, puffer + n);
  }
  FData = std::move(data);
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  // The whole FData is written, regardless of FPosition.
  if (!DateiErsetzen(fileName, std::string(FData.data(), FData.size())))
    throw EFCreateError("Cannot create file " + fileName);
}

TStringList::TStringList() = default;
TStringList::~TStringList() = default;

int TStringList::Add(const std::string& line) {
  FLines.push_back(line);
  return Count() - 1;
}

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return FLines[static_cast<std::size_t>(index)];
}

std::string& TStringList::operator[](int index) {
  // The call is made only for its range-check exception; its result is discarded.
  Strings(index);  // range check
  return FLines[static_cast<std::size_t>(index)];
}

void TStringList::Clear() { FLines.clear(); }

std::string TStringList::Text() const {
  std::string text;
  for (const std::string& line : FLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(const std::string& text) {
  FLines.clear();
  // Without a NUL, find gives npos, and min with the size then takes the whole text.
  const std::size_t n = std::min(text.find('\0'), text.size());
  std::size_t p = 0;
  while (p < n) {
    const std::size_t start = p;
    while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
    FLines.emplace_back(text, start, p - start);
    // CR followed by LF is one line end; LF followed by CR is two, so "a\n\rb" gives a, an empty
    // line and b. A line starts only while p < n, so a break at the very end adds no line.
    if (p < n && text[p] == '\r') ++p;
    if (p < n && text[p] == '\n') ++p;
  }
}

void TStringList::LoadFromStream(TStream& stream) {
  const std::int64_t rest = stream.Size() - stream.Position();
  // A position past the end gives an empty buffer. The buffer is then cut to the count actually
  // read.
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, rest)), '\0');
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), rest)));
  SetText(Win1252ToUtf8(bytes));
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string bytes = Utf8ToWin1252(Text());
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
