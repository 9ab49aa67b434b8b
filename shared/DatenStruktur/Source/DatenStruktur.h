#pragma once
// The project record: all project data of a device is held in records of this
// one shape. Its text form is one line of 41 comma-separated items; every
// library that reads or writes project data uses these line rules.
//
// Texts are UTF-8 inside the program. The stored form of the line is
// Windows-1252; the record manager converts at its stream and file boundary.
#include <K47Export.h>

#include <cstdint>
#include <string>
#include <vector>

// The record's exception: a plain class with one message, thrown by value.
// It derives from nothing, so only handlers that name it catch it.
class K47_EXPORT E_DatenStruktur {
 public:
  explicit E_DatenStruktur(std::string message);
  const std::string& Message() const noexcept { return FMessage; }

 private:
  std::string FMessage;
};

// Abstract record: the four field comparisons and the line conversions.
class K47_EXPORT TDatenStrukturBasis {
 public:
  virtual bool FeldGleich(const std::string& feld, const std::string& wert) = 0;
  virtual bool FeldGleich(const std::string& feld, std::int32_t wert) = 0;
  virtual bool FeldGleich(const std::string& feld, std::int16_t wert) = 0;
  virtual bool FeldGleich(const std::string& feld, bool wert) = 0;
  virtual void Fill(const std::string& datensatz) = 0;
  virtual std::string GetDatensatz() = 0;

 protected:
  TDatenStrukturBasis() = default;
  TDatenStrukturBasis(const TDatenStrukturBasis&) = default;
  TDatenStrukturBasis& operator=(const TDatenStrukturBasis&) = default;
  // Records are held by value and never deleted through a base pointer.
  ~TDatenStrukturBasis() = default;
};

// Final: held by value in maps and lists, with a destructor that is not virtual.
class K47_EXPORT TDatenStruktur final : public TDatenStrukturBasis {
 public:
  TDatenStruktur();
  TDatenStruktur(const TDatenStruktur&);
  TDatenStruktur& operator=(const TDatenStruktur&);
  ~TDatenStruktur();

  // Compare the named field with a value. Accepted names, case-sensitive:
  // text: "Name", "String1".."String4"; 32-bit: "Handle", "Parent", "Typ"
  // (widened from 16 bits), "System", "Next", "Param1".."Param19"; 16-bit:
  // "Typ"; bool: "Bool1".."Bool10". Any other name throws E_DatenStruktur
  // "Feld nicht vorhanden: " + name.
  bool FeldGleich(const std::string& feld, const std::string& wert) override;
  bool FeldGleich(const std::string& feld, std::int32_t wert) override;
  bool FeldGleich(const std::string& feld, std::int16_t wert) override;
  bool FeldGleich(const std::string& feld, bool wert) override;
  // A text literal compares as text (it would otherwise convert to bool).
  bool FeldGleich(const std::string& feld, const char* wert) { return FeldGleich(feld, std::string(wert)); }

  // Sets all fields from one record line. A line of fewer than 40 items
  // throws E_DatenStruktur and leaves the record unchanged.
  void Fill(const std::string& datensatz) override;
  // The record line: 41 items, the last one "Ende".
  std::string GetDatensatz() override;
  // "#Handle,Name,Typ,...,String5,Endekennung"
  virtual std::string GetKopfzeile();
  // "#Ulvo Dorivurizu GmbH"
  virtual std::string GetKommentarzeile();

  // Records are equal exactly when their Handles are.
  bool operator==(const TDatenStruktur& other) const { return Handle == other.Handle; }
  bool operator==(std::int32_t handle) const { return Handle == handle; }

  std::int32_t Handle;
  std::string Name;
  std::int16_t Typ;
  std::int32_t Parent;
  std::int32_t System;
  std::int32_t Next;
  std::int32_t Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8, Param9, Param10;
  std::int32_t Param11, Param12, Param13, Param14, Param15, Param16, Param17, Param18, Param19;
  bool Bool1, Bool2, Bool3, Bool4, Bool5, Bool6, Bool7, Bool8, Bool9, Bool10;
  std::string String1, String2, String3, String4, String5;
};

// The number fields of the record lines of a record text (as the record
// manager reads it) that do not read as written: a text that is no decimal
// number or lies outside 32 bits (it reads as 0), and a Typ outside 16 bits
// (it is cut to 16 bits). One entry per field: "Handle <item>: <field> <text>".
K47_EXPORT std::vector<std::string> UngueltigeZahlen(const std::string& text);
