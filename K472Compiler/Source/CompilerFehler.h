#pragma once
// How the compiler reports a failed check: a message box, then E_ErrorStr.
#include <string>

namespace K472Compiler {

// The compiler's exception: carries the text of the message that was shown.
class E_ErrorStr {
 public:
  explicit E_ErrorStr(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

// Shows a message box captioned "<subject>-Error" whose text is the detail,
// "File: <file>" and "Line: <line>", each line ending in a line feed (stop
// icon, brought to the foreground), then throws E_ErrorStr with that text.
[[noreturn]] void CompilerFehler(const std::string& subject, const std::string& detail, const std::string& file,
                                 int line);

// The text CompilerFehler shows.
std::string CompilerFehlerText(const std::string& detail, const std::string& file, int line);

}  // namespace K472Compiler
