#pragma once
// The product definition of a device, read from a data file beside
// etshost: its applications (one per device type), its parameters with
// their numbers (display orders) and defaults, and the communication objects
// that each parameter value brings.
//
// File form, one entry per line, fields separated by '|', '#' starts a
// comment line:
//   product     | <name>
//   application | <type> | <type number> | <application name>
//   parameter   | <display order> | <name> | <default>
//   object      | <display order> | <value> | <number> | <type code> | <flags> | <name> | <function>
// A default is a number or one of the words "typenumber" and "buttons",
// which the device's type (18, 19, 22: the type number the device
// parameter holds) and button count replace. Flags are the
// letters C R W T U (communication, read, write, transmit, update), '-' for
// a flag that is off.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace EtsHost {

class EProdukt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TProduktApplikation {
  int Typ = 0;          // 18, 19, 22
  int TypNummer = 0;    // e.g. 0x1812
  std::string Name;     // e.g. "Ixar/K472_18"
};

struct TProduktParameter {
  int DisplayOrder = 0;
  std::string Name;
  std::string Vorgabe;  // number, "typenumber" or "buttons"
};

struct TProduktObjekt {
  int DisplayOrder = 0;
  int Wert = 0;
  int Nummer = 0;
  int TypCode = 0;
  bool Comm = false, Read = false, Write = false, Trans = false, Update = false;
  std::string Name;
  std::string Funktion;
};

struct TProdukt {
  std::string Name;
  std::vector<TProduktApplikation> Applikationen;
  std::vector<TProduktParameter> Parameter;
  std::vector<TProduktObjekt> Objekte;

  const TProduktApplikation* Applikation(int typ) const;
  // The default of a parameter for a device of this type number and button count.
  std::int32_t Vorgabe(const TProduktParameter& p, int typ, int tasten) const;
};

// Reads a product definition; EProdukt names the file and line of an error.
TProdukt LiesProdukt(const std::filesystem::path& datei);

}  // namespace EtsHost
