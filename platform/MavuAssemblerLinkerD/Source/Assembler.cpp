/*
 * Places byte blocks into their address windows and turns the resulting byte map into Motorola S19
 * or Intel-hex text. Blocks are filled by AddData, then Linken walks them in creation order,
 * keeping one next free address per window and copying each linked block's bytes into Image while
 * it checks window ends and overlaps. The text writers cut Image into records with Records and add
 * checksums; the stream writers hand those texts to a TMemoryStream.
 */
#include "Assembler.h"

#include <cstdio>

#include <Classes.h>

namespace {

// Upper-case hex padded with zeros to at least digits places; for example, Hex(0x1A, 4) gives
// "001A".
std::string Hex(std::uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// Runs of consecutive filled addresses, cut into records of at most 16 bytes.
struct TRecord {
  std::uint32_t dwAdresse;
  std::vector<std::uint8_t> Daten;
};

// A new record starts at the first byte, after 16 bytes, at a gap in the addresses, or at a 64 KiB
// boundary. Example: bytes at 0x0000-0x0011 and at 0x0020 give records at 0x0000 (16 bytes),
// 0x0010 (2) and 0x0020 (1).
std::vector<TRecord> Records(const std::map<std::uint32_t, std::uint8_t>& image) {
  constexpr std::size_t kMaxDaten = 16;
  std::vector<TRecord> records;
  for (const auto& [addr, byte] : image) {
    if (records.empty() || records.back().Daten.size() == kMaxDaten ||
        records.back().dwAdresse + records.back().Daten.size() != addr ||
        // An Intel-hex record never crosses a 64 KiB boundary.
        ((addr & 0xFFFFu) == 0 && !records.back().Daten.empty())) {
      records.push_back({addr, {}});
    }
    records.back().Daten.push_back(byte);
  }
  return records;
}

}  // namespace

EAssembler::EAssembler(const std::string& text) : std::runtime_error(text) {}

TAsmKlasse::TAsmKlasse(const std::string& name, int number, std::uint32_t start, std::uint32_t end,
                       TEnumAsmKlasse kind)
    : Name(name), Nummer(number), dwStart(start), dwEnd(end), eKind(kind) {}

TAsmBlock::TAsmBlock(const std::string& name, TAsmKlasse* klasse, bool linken)
    : Name(name), Klasse(klasse), fLinken(linken) {}

bool TAsmBlock::AddData(std::uint8_t value) {
  Daten.push_back(value);
  return true;
}

// High byte first: 0x1234 appends 0x12, then 0x34.
bool TAsmBlock::AddData(std::uint16_t value) {
  Daten.push_back(static_cast<std::uint8_t>(value >> 8));
  Daten.push_back(static_cast<std::uint8_t>(value));
  return true;
}

bool TAsmBlock::AddData(std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) Daten.push_back(static_cast<std::uint8_t>(value >> shift));
  return true;
}

bool TAsmBlock::AddData(const void* data, std::uint32_t count) {
  if (count == 0) return true;
  const auto* p = static_cast<const std::uint8_t*>(data);
  Daten.insert(Daten.end(), p, p + count);
  return true;
}

TAssembler::TAssembler(const std::string& name) : Name(name) {}

TAssembler::~TAssembler() = default;

TAsmKlasse* TAssembler::NewKlasse(const std::string& name, int number, std::uint32_t start,
                                  std::uint32_t end, TEnumAsmKlasse kind) {
  // A window of one address has its end equal to its start; only a smaller end is refused.
  if (end < start) {
    throw EAssembler(Name + ": Klasse '" + name + "': Ende 0x" + Hex(end, 4) + " < Anfang 0x" +
                     Hex(start, 4));
  }
  Klassen.push_back(std::make_unique<TAsmKlasse>(name, number, start, end, kind));
  return Klassen.back().get();
}

TAsmBlock* TAssembler::NewBlock(const std::string& name, TAsmKlasse* klasse, bool linken) {
  bool bekannt = false;
  // Only windows made by this assembler are accepted, so a null or foreign pointer throws.
  for (const auto& k : Klassen) bekannt = bekannt || k.get() == klasse;
  if (!bekannt) throw EAssembler(Name + ": Block '" + name + "' ohne gueltige Klasse");
  Bloecke.push_back(std::make_unique<TAsmBlock>(name, klasse, linken));
  return Bloecke.back().get();
}

void TAssembler::Linken() {
  Image.clear();
  // Which block filled each address, to name both sides of an overlap.
  std::map<std::uint32_t, const TAsmBlock*> owner;
  std::map<const TAsmKlasse*, std::uint64_t> next;  // next free address per window
  // Each window fills from its own start, independent of other windows, even nested ones; overlaps
  // between windows are caught byte by byte below.
  for (const auto& k : Klassen) next[k.get()] = k->GetStart();
  for (const auto& b : Bloecke) {
    const TAsmKlasse* k = b->Klasse;
    const std::uint64_t start = next[k];
    // The arithmetic is 64-bit, so a window ending at 0xFFFFFFFF does not wrap. Example: in window
    // 0x1000-0x10FF with next at 0x10F0, a block fits only with at most 16 bytes.
    const std::uint64_t end = start + b->GetLength();  // exclusive
    if (end > static_cast<std::uint64_t>(k->GetEnd()) + 1) {
      // Image is cleared on every failure so no partial image remains; addresses already given to
      // blocks stay set.
      Image.clear();
      throw EAssembler(Name + ": Block '" + b->Name + "' passt nicht in Klasse '" + k->GetName() +
                       "' [0x" + Hex(k->GetStart(), 4) + "-0x" + Hex(k->GetEnd(), 4) + "]: " +
                       std::to_string(b->GetLength()) + " Bytes, Platz fuer " +
                       std::to_string(k->GetEnd() + 1 - static_cast<std::uint32_t>(start)) +
                       " Bytes");
    }
    b->dwAdresse = static_cast<std::uint32_t>(start);
    // A block kept out of the image still takes its space, so later blocks of the window follow
    // it.
    next[k] = end;
    if (!b->fLinken) continue;
    for (std::uint32_t i = 0; i < b->GetLength(); ++i) {
      const std::uint32_t addr = b->dwAdresse + i;
      // The first block to claim an address owns it; a second claim throws, naming both blocks.
      auto [it, neu] = owner.emplace(addr, b.get());
      if (!neu) {
        Image.clear();
        throw EAssembler(Name + ": Block '" + b->Name + "' ueberschneidet Block '" + it->second->Name +
                         "' an Adresse 0x" + Hex(addr, 4));
      }
      Image[addr] = b->Daten[i];
    }
  }
}

std::string TAssembler::S19Text() const {
  std::string text;
  for (const TRecord& r : Records(Image)) {
    // Records never cross 0x10000, so the first record at or above that address throws.
    if (r.dwAdresse + r.Daten.size() - 1 > 0xFFFF) {
      throw EAssembler(Name + ": Adresse 0x" + Hex(r.dwAdresse, 6) + " passt nicht in einen S1-Record");
    }
    // The count covers the two address bytes, the data and the checksum byte: 16 data bytes give
    // 0x13.
    const auto count = static_cast<std::uint8_t>(r.Daten.size() + 3);
    unsigned sum = count + (r.dwAdresse >> 8) + (r.dwAdresse & 0xFF);
    std::string line = "S1" + Hex(count, 2) + Hex(r.dwAdresse, 4);
    for (std::uint8_t d : r.Daten) {
      line += Hex(d, 2);
      sum += d;
    }
    // The S1 checksum is the ones' complement of the low byte of the sum of the count, address and
    // data bytes.
    line += Hex(~sum & 0xFF, 2);
    text += line + "\r\n";
  }
  text += "S9030000FC\r\n";
  return text;
}

std::string TAssembler::IntelHexText() const {
  std::string text;
  std::uint32_t basis = 0;
  for (const TRecord& r : Records(Image)) {
    // A type 04 record is emitted each time the upper 16 bits change; basis starts at 0, so images
    // below 0x10000 carry none.
    const std::uint32_t oben = r.dwAdresse & 0xFFFF0000u;
    if (oben != basis) {
      basis = oben;
      const std::uint32_t wert = basis >> 16;
      const unsigned sum = 2 + 4 + (wert >> 8) + (wert & 0xFF);
      // An Intel-hex checksum is the two's complement of the low byte of the record's byte sum,
      // here 2, 0, 4 and the two value bytes.
      text += ":02000004" + Hex(wert, 4) + Hex((0x100 - (sum & 0xFF)) & 0xFF, 2) + "\r\n";
    }
    const std::uint32_t offset = r.dwAdresse & 0xFFFF;
    unsigned sum = static_cast<unsigned>(r.Daten.size()) + (offset >> 8) + (offset & 0xFF);
    std::string line = ":" + Hex(static_cast<std::uint32_t>(r.Daten.size()), 2) + Hex(offset, 4) + "00";
    for (std::uint8_t d : r.Daten) {
      line += Hex(d, 2);
      sum += d;
    }
    line += Hex((0x100 - (sum & 0xFF)) & 0xFF, 2);
    text += line + "\r\n";
  }
  text += ":00000001FF\r\n";
  return text;
}

void TAssembler::MakeS19(TMemoryStream* stream) const {
  // A null stream gets nothing. The text is built before the write, so a throw leaves the stream
  // untouched.
  if (stream == nullptr) return;
  const std::string text = S19Text();
  stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
}

void TAssembler::MakeIntelHex(TMemoryStream* stream) const {
  if (stream == nullptr) return;
  const std::string text = IntelHexText();
  stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
}
