#pragma once
// Exception of the device instance's data layer: a code, the text, the
// instance's error context text, the source file and line; the class name
// handed to the base is "E_InstVerw".
#include <Basis.h>

#include <string>

namespace K47 {

class E_InstVerw : public E_Basis {
 public:
  E_InstVerw(int nummer, const std::string& text, const std::string& kontext, const std::string& datei,
             int zeile);
  ~E_InstVerw() override;
};

}  // namespace K47
