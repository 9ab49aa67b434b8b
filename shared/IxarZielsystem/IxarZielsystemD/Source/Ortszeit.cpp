/*
 * Returns the local date and time, taken from a replaceable source when one is set and otherwise
 * from the system clock; a mutex guards the source, which any thread may replace.
 */
#include "Ortszeit.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace IxarZielsystemD {

namespace {
std::mutex g_mutex;
std::function<tagOrtszeit()> g_quelle;

tagOrtszeit Systemzeit() {
  const auto jetzt = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(jetzt);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(jetzt.time_since_epoch()).count() % 1000;
  tagOrtszeit z;
  z.Jahr = tm.tm_year + 1900;
  z.Monat = tm.tm_mon + 1;
  z.Tag = tm.tm_mday;
  z.Stunde = tm.tm_hour;
  z.Minute = tm.tm_min;
  z.Sekunde = tm.tm_sec;
  z.Millisekunde = static_cast<int>(ms);
  return z;
}
}  // namespace

tagOrtszeit Ortszeit() {
  std::function<tagOrtszeit()> quelle;
  {
    // The source is copied under the lock and called outside it, so a slow source does not hold up
    // SetOrtszeitQuelle and a source may itself replace the source without deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    quelle = g_quelle;
  }
  return quelle ? quelle() : Systemzeit();
}

void SetOrtszeitQuelle(std::function<tagOrtszeit()> quelle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_quelle = std::move(quelle);
}

}  // namespace IxarZielsystemD
