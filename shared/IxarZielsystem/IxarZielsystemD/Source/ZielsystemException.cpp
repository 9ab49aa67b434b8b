/*
 * Implements the four target-system exceptions: EZielsystem keeps structured fields, and the other
 * three carry a single text.
 */
#include "ZielsystemException.h"

namespace IxarZielsystemD {

namespace {
std::string Nachricht(const std::string& klasse, const std::string& text, const std::string& detail,
                      const std::string& datei, const std::string& zeile, const std::string& funktion) {
  return klasse + "\n" + text + "\n" + detail + "\n" + datei + "\n" + zeile + "\n" + funktion;
}
}  // namespace

// The base class is built first, so Nachricht reads the parameters before they are moved into the
// members. If the moves happened first, the message would lose those parts.
EZielsystem::EZielsystem(std::string klasse, std::string text, std::string detail, std::string datei,
                         std::string zeile, std::string funktion)
    : Exception(Nachricht(klasse, text, detail, datei, zeile, funktion)),
      Klasse(std::move(klasse)),
      Text(std::move(text)),
      Detail(std::move(detail)),
      Datei(std::move(datei)),
      Zeile(std::move(zeile)),
      Funktion(std::move(funktion)) {}
EZielsystem::~EZielsystem() = default;

// Holds only the given text, for example the name of the ETS wrapper that met a user break.
EBenutzerAbbruch::EBenutzerAbbruch(const std::string& text) : Exception(text) {}
EBenutzerAbbruch::~EBenutzerAbbruch() = default;

EPageChkSum::EPageChkSum(const std::string& text) : Exception(text) {}
EPageChkSum::~EPageChkSum() = default;

EErrorAbbruch::EErrorAbbruch(const std::string& text) : Exception(text) {}
EErrorAbbruch::~EErrorAbbruch() = default;

}  // namespace IxarZielsystemD
