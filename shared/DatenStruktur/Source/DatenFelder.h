#pragma once
// Field access by name, shared by the comparisons of the record and the
// sorted view of the record manager. Internal to the record library.
#include <cstdint>
#include <string>

#include "DatenStruktur.h"

// The 32-bit fields "Handle", "Parent", "Typ" (widened from 16 bits),
// "System", "Next", "Param1".."Param19": true and the value, or false for any
// other name.
bool IntFeld(const TDatenStruktur& ds, const std::string& feld, std::int32_t& wert);
// The text fields "Name", "String1".."String4", or null for any other name.
const std::string* TextFeld(const TDatenStruktur& ds, const std::string& feld);
// The message of an unknown field name.
E_DatenStruktur FeldNichtVorhanden(const std::string& feld);
