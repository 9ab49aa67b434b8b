#pragma once
// The class library's exception base. Failures of the class library (file
// errors, list index errors, conversion errors) derive from it; handlers that
// catch `Exception&` see all of them, and what() gives the same message.
#include <K47Export.h>

#include <exception>
#include <string>

class K47_EXPORT Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  ~Exception() override;
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};
