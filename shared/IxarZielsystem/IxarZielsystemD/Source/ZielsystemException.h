#pragma once
// The exceptions of the target system; all derive from the class library's
// exception base, whose message is what a generic handler sees.
#include <K47Export.h>

#include <SysUtils.h>

#include <string>

namespace IxarZielsystemD {

// An error the user is to see with its details. The message joins the six
// fields with line feeds, in field order.
class K47_EXPORT EZielsystem : public Exception {
 public:
  EZielsystem(std::string klasse, std::string text, std::string detail, std::string datei, std::string zeile,
              std::string funktion);
  ~EZielsystem() override;

  std::string Klasse;    // caption ("Zielsystem", "EIB-Zielsystem", "RS232-Zielsystem")
  std::string Text;      // what the user reads
  std::string Detail;    // further detail, may be empty
  std::string Datei;     // raising source file
  std::string Zeile;     // raising source line, decimal
  std::string Funktion;  // "Class::Method"
};

// The user aborted, or an ETS call answered "user break".
class K47_EXPORT EBenutzerAbbruch : public Exception {
 public:
  explicit EBenutzerAbbruch(const std::string& text);
  ~EBenutzerAbbruch() override;
};

// A page could not be transferred within the allowed tries.
class K47_EXPORT EPageChkSum : public Exception {
 public:
  explicit EPageChkSum(const std::string& text);
  ~EPageChkSum() override;
};

// The download of a user memory was given up.
class K47_EXPORT EErrorAbbruch : public Exception {
 public:
  explicit EErrorAbbruch(const std::string& text);
  ~EErrorAbbruch() override;
};

}  // namespace IxarZielsystemD
