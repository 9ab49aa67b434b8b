#pragma once
// Local date and time for the project id and the log's time stamps, from a
// source that tests replace.
#include <K47Export.h>

#include <functional>

namespace IxarZielsystemD {

struct tagOrtszeit {
  int Jahr = 0;  // with century
  int Monat = 0;  // 1..12
  int Tag = 0;    // 1..31
  int Stunde = 0;
  int Minute = 0;
  int Sekunde = 0;
  int Millisekunde = 0;
};

K47_EXPORT tagOrtszeit Ortszeit();
// An empty source restores the system's local time.
K47_EXPORT void SetOrtszeitQuelle(std::function<tagOrtszeit()> quelle);

}  // namespace IxarZielsystemD
