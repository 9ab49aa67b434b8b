#pragma once
// Streams and string lists of the class library, as system code uses them
// outside the user interface.
#include <K47Export.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SysUtils.h"

class K47_EXPORT EStreamError : public Exception {
 public:
  using Exception::Exception;
  ~EStreamError() override;
};
// A file could not be created for writing.
class K47_EXPORT EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  ~EFCreateError() override;
};
// A file could not be opened for reading.
class K47_EXPORT EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  ~EFOpenError() override;
};
// Writing to a file failed part-way.
class K47_EXPORT EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  ~EWriteError() override;
};
// A string list was indexed outside 0..Count()-1.
class K47_EXPORT EStringListError : public Exception {
 public:
  using Exception::Exception;
  ~EStringListError() override;
};

// Origins of Seek.
constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;

// A stream of bytes with a read/write position.
class K47_EXPORT TStream {
 public:
  virtual ~TStream();
  // Reads up to `count` bytes at the position and advances it; answers the
  // number of bytes read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes `count` bytes at the position and advances it; answers the number
  // of bytes written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position and answers it; it never goes below 0.
  virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual void SetSize(std::int64_t size) = 0;
  std::int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soFromBeginning); }
};

// A growable byte stream in memory. Writing past the end grows it; a gap
// left by seeking beyond the end before writing is filled with zero bytes.
class K47_EXPORT TMemoryStream : public TStream {
 public:
  TMemoryStream();
  ~TMemoryStream() override;
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, int origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(FData.size()); }
  // Grows with zero bytes or cuts; a position beyond the new end moves to it.
  void SetSize(std::int64_t size) override;
  // Empties the stream: size and position 0.
  void Clear();
  // The bytes of the stream (valid until the size changes).
  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }
  // Replaces the content by the file's bytes, position 0; EFOpenError when
  // the file cannot be read.
  void LoadFromFile(const std::string& fileName);
  // Writes the whole content (whatever the position) into the file, created
  // or replaced: the bytes go into a new file beside it that is then renamed
  // over it, so a half-written file never stands under the name and a link
  // in its place is replaced, not written through. EFCreateError when the
  // file cannot be written (the old file then stays as it was).
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<char> FData;
  std::int64_t FPosition = 0;
};

// A list of text lines. Inside the program the lines are UTF-8; the stream
// forms are Windows-1252 bytes, converted on reading and writing, because
// every text the program stores or exchanges is kept in that code page.
class K47_EXPORT TStringList {
 public:
  TStringList();
  ~TStringList();
  // Appends a line; answers its index.
  int Add(const std::string& line);
  int Count() const { return static_cast<int>(FLines.size()); }
  // The line at `index`; EStringListError outside 0..Count()-1.
  const std::string& Strings(int index) const;
  std::string& operator[](int index);
  const std::string& operator[](int index) const { return Strings(index); }
  void Clear();
  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines: a line ends at CR, at LF or at CR LF, the text ends
  // at the first NUL; a line break at the very end adds no empty line.
  void SetText(const std::string& text);
  // Replaces the lines by the Windows-1252 text from the stream's position
  // to its end.
  void LoadFromStream(TStream& stream);
  // Writes Text() as Windows-1252 bytes at the stream's position.
  void SaveToStream(TStream& stream) const;

 private:
  std::vector<std::string> FLines;
};
