/*
 * Keeps the given message for both Message() and what().
 */
#include "SysUtils.h"

#include <utility>

Exception::Exception(std::string message) : FMessage(std::move(message)) {}
Exception::~Exception() = default;
