#pragma once
// Assembler and linker of device memory images. An image (`TAssembler`) is
// made of named address windows (`TAsmKlasse`, inclusive ranges that may nest)
// and byte sequences (`TAsmBlock`) placed into them. `Linken` places every
// block at its window's start and refuses blocks that outgrow their window or
// that overlap another filled block; `MakeS19` and `MakeIntelHex` print the
// bytes the blocks received, and only those, as text records.
#include <K47Export.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Kind of a window. Every window of this system holds data.
enum TEnumAsmKlasse : int { akUnbekannt = 0, akDaten = 1 };

// Failure of the assembler: a block that does not fit, two blocks that claim
// the same byte, an address that the record format cannot carry.
class TMemoryStream;

class K47_EXPORT EAssembler : public std::runtime_error {
 public:
  explicit EAssembler(const std::string& text);
};

class K47_EXPORT TAsmKlasse {
 public:
  TAsmKlasse(const std::string& name, int number, std::uint32_t start, std::uint32_t end,
             TEnumAsmKlasse kind);
  const std::string& GetName() const { return Name; }
  int GetNummer() const { return Nummer; }
  std::uint32_t GetStart() const { return dwStart; }
  std::uint32_t GetEnd() const { return dwEnd; }  // inclusive
  // Number of addresses of the window, both ends included.
  std::uint32_t GetSize() const { return dwEnd - dwStart + 1; }
  TEnumAsmKlasse GetKind() const { return eKind; }

 private:
  std::string Name;
  int Nummer;
  std::uint32_t dwStart;
  std::uint32_t dwEnd;
  TEnumAsmKlasse eKind;
};

class K47_EXPORT TAsmBlock {
 public:
  TAsmBlock(const std::string& name, TAsmKlasse* klasse, bool linken);
  // Append at the block's end; 16- and 32-bit values high byte first.
  // The result is always true.
  bool AddData(std::uint8_t value);
  bool AddData(std::uint16_t value);
  bool AddData(std::uint32_t value);
  bool AddData(const void* data, std::uint32_t count);

  // Bytes appended so far.
  std::uint32_t GetLength() const { return static_cast<std::uint32_t>(Daten.size()); }
  // The bytes appended so far, block byte n at index n; writable in place.
  std::uint8_t* GetData() { return Daten.data(); }
  const std::uint8_t* GetData() const { return Daten.data(); }

  const std::string& GetName() const { return Name; }
  TAsmKlasse* GetKlasse() const { return Klasse; }
  bool GetLinken() const { return fLinken; }
  // First address of the block; valid after `TAssembler::Linken`.
  std::uint32_t GetAdresse() const { return dwAdresse; }

 private:
  friend class TAssembler;
  std::string Name;
  TAsmKlasse* Klasse;
  bool fLinken;
  std::uint32_t dwAdresse = 0;
  std::vector<std::uint8_t> Daten;
};

class K47_EXPORT TAssembler {
 public:
  explicit TAssembler(const std::string& name);
  TAssembler(const TAssembler&) = delete;
  TAssembler& operator=(const TAssembler&) = delete;
  ~TAssembler();

  // Declares a window [start, end] (end inclusive); refuses end < start.
  TAsmKlasse* NewKlasse(const std::string& name, int number, std::uint32_t start, std::uint32_t end,
                        TEnumAsmKlasse kind);
  // A block in `klasse`; several blocks of one window follow each other in
  // creation order. `linken` false keeps the block out of the image.
  TAsmBlock* NewBlock(const std::string& name, TAsmKlasse* klasse, bool linken);

  // Places every block at its window's start and builds the image. Throws
  // EAssembler when a block outgrows its window or two filled blocks overlap.
  void Linken();

  // The linked image as Motorola S1 records (16-bit addresses, at most 16
  // data bytes each, never across a byte that no block filled) followed by
  // the end record S9; every line ends CR LF. Throws EAssembler for an
  // address above 0xFFFF.
  std::string S19Text() const;
  // The same as Intel-hex data records (type 00, an extended linear address
  // record 04 where the upper 16 bits change) and the end record :00000001FF.
  std::string IntelHexText() const;

  // Write those texts into the stream at its position.
  void MakeS19(TMemoryStream* stream) const;
  void MakeIntelHex(TMemoryStream* stream) const;
  const std::string& GetName() const { return Name; }
  // Linked bytes by address: exactly the bytes the blocks received.
  const std::map<std::uint32_t, std::uint8_t>& GetImage() const { return Image; }

 private:
  std::string Name;
  std::vector<std::unique_ptr<TAsmKlasse>> Klassen;
  std::vector<std::unique_ptr<TAsmBlock>> Bloecke;
  std::map<std::uint32_t, std::uint8_t> Image;
};
