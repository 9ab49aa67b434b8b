/*
 * Builds the failure text from the detail, file and line, shows it in a stop-icon message box,
 * then throws that same text as E_ErrorStr.
 */
#include "CompilerFehler.h"

#include <WinUser.h>

namespace K472Compiler {

std::string CompilerFehlerText(const std::string& detail, const std::string& file, int line) {
  return detail + "\n" + "File: " + file + "\n" + "Line: " + std::to_string(line) + "\n";
}

void CompilerFehler(const std::string& subject, const std::string& detail, const std::string& file, int line) {
  const std::string text = CompilerFehlerText(detail, file, line);
  MessageBoxA(nullptr, text, subject + "-Error", MB_ICONERROR | MB_SETFOREGROUND);
  throw E_ErrorStr(text);
}

}  // namespace K472Compiler
