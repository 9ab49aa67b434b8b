/*
 * Parses the line-based product definition into a TProdukt and answers lookups on it. LiesProdukt
 * reads line by line, trims each line, skips blank and '#' lines, splits on '|' with Felder, and
 * dispatches on the first field and the field count. Every number goes through Zahl, which turns
 * any parse failure into an EProdukt tagged with the file name and line number. Parameters must
 * come before the objects that use their display order. Vorgabe resolves a parameter's default for
 * one device.
 */
#include "Produkt.h"

#include <fstream>
#include <set>
#include <sstream>

namespace EtsHost {
namespace {
std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Felder(const std::string& zeile) {
  std::vector<std::string> v;
  std::stringstream ss(zeile);
  std::string f;
  while (std::getline(ss, f, '|')) v.push_back(Trim(f));
  // getline gives no empty last field after a trailing '|', so it is added back to keep the field
  // count. For example, "a|b|" gives three fields.
  if (!zeile.empty() && zeile.back() == '|') v.push_back("");
  return v;
}

// Base 0 lets stol read decimal, 0x hex or leading-0 octal: "0x1812" gives 6162 and "010" gives 8.
// Trailing characters and values outside the 32-bit int range are refused.
int Zahl(const std::string& s, const std::string& wo) {
  try {
    std::size_t pos = 0;
    long v = std::stol(s, &pos, 0);
    if (pos != s.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument(s);
    return static_cast<int>(v);
  } catch (const std::exception&) {
    throw EProdukt(wo + ": not a number: '" + s + "'");
  }
}
}  // namespace

// Answers the first application whose type matches, or null when the product has none of that
// type.
const TProduktApplikation* TProdukt::Applikation(int typ) const {
  for (const auto& a : Applikationen)
    if (a.Typ == typ) return &a;
  return nullptr;
}

std::int32_t TProdukt::Vorgabe(const TProduktParameter& p, int typ, int tasten) const {
  // The two words are tested before the number parse, so they never reach Zahl. Any other text
  // must be a number, or EProdukt is thrown.
  if (p.Vorgabe == "typenumber") return typ;
  if (p.Vorgabe == "buttons") return tasten;
  return Zahl(p.Vorgabe, "parameter " + p.Name);
}

TProdukt LiesProdukt(const std::filesystem::path& datei) {
  std::ifstream in(datei);
  if (!in) throw EProdukt("cannot read the product definition " + datei.string());
  TProdukt p;
  std::set<int> orders;
  std::set<std::pair<int, int>> objekte;  // (display order, number) may repeat only across values
  std::string zeile;
  int nr = 0;
  while (std::getline(in, zeile)) {
    ++nr;
    std::string wo = datei.filename().string() + ":" + std::to_string(nr);
    zeile = Trim(zeile);
    if (zeile.empty() || zeile[0] == '#') continue;
    auto f = Felder(zeile);
    // The line is not empty here, so Felder yields at least one field.
    const std::string& art = f[0];
    if (art == "product" && f.size() == 2) {
      p.Name = f[1];
    } else if (art == "application" && f.size() == 4) {
      p.Applikationen.push_back({Zahl(f[1], wo), Zahl(f[2], wo), f[3]});
    } else if (art == "parameter" && f.size() == 4) {
      TProduktParameter par{Zahl(f[1], wo), f[2], f[3]};
      // The default is checked now, so a bad number fails at its own line and not later, when a
      // device is made.
      if (par.Vorgabe != "typenumber" && par.Vorgabe != "buttons") Zahl(par.Vorgabe, wo);
      // Display orders are unique across parameters, because objects refer to a parameter by its
      // display order.
      if (!orders.insert(par.DisplayOrder).second) throw EProdukt(wo + ": display order given twice");
      p.Parameter.push_back(par);
    } else if (art == "object" && f.size() == 8) {
      TProduktObjekt o;
      o.DisplayOrder = Zahl(f[1], wo);
      o.Wert = Zahl(f[2], wo);
      o.Nummer = Zahl(f[3], wo);
      o.TypCode = Zahl(f[4], wo);
      if (o.TypCode < 0 || o.TypCode > 15) throw EProdukt(wo + ": type code outside 0..15");
      // An object can only refer to a parameter defined on an earlier line.
      if (!orders.count(o.DisplayOrder)) throw EProdukt(wo + ": object of an unknown display order");
      for (char c : f[5]) {
        switch (c) {
          case 'C': o.Comm = true; break;
          case 'R': o.Read = true; break;
          case 'W': o.Write = true; break;
          case 'T': o.Trans = true; break;
          case 'U': o.Update = true; break;
          case '-': break;
          default: throw EProdukt(wo + ": unknown flag letter '" + std::string(1, c) + "'");
        }
      }
      o.Name = f[6];
      o.Funktion = f[7];
      p.Objekte.push_back(o);
    } else {
      throw EProdukt(wo + ": cannot read the line");
    }
  }
  // A product without applications is refused, because devices are made from an application chosen
  // by type.
  if (p.Applikationen.empty()) throw EProdukt(datei.string() + ": no application defined");
  return p;
}

}  // namespace EtsHost
