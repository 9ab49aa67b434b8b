/*
 * Keeps one log file for the whole process behind a mutex, with an atomic flag for the cheap check
 * made by LOG_FKT. InitLogFkt closes any earlier file and opens "<name>.log" through
 * DateiOhneLinkOeffnen; only when that succeeds does it set the level, time option and flag.
 * LogFktStart writes one tab-separated line under the lock and flushes it.
 */
#include "LogFkt.h"

#include <DateiErsetzen.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {
std::atomic<bool> g_active{false};
std::mutex g_mutex;
std::FILE* g_file = nullptr;
int g_priority = 0;
bool g_time = false;
}  // namespace

bool LogFktActive() { return g_active.load(std::memory_order_relaxed); }

void InitLogFkt(const std::string& name, int priority, int freigabe, bool time, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_file) {
    std::fclose(g_file);
    g_file = nullptr;
  }
  // The flag is cleared before the early returns, so a failed re-init leaves the log off rather
  // than pointing at a closed file.
  g_active = false;
  if (freigabe == 0 || name.empty()) return;
  // Appended to, never through a link or into anything but a regular file.
  const std::string datei = name + ".log";
  int fehler = 0;
  g_file = DateiOhneLinkOeffnen(datei, false, fehler);
  if (!g_file) {
    // A null file with no error code is treated as "no regular file".
    if (fehler == 0)
      std::fprintf(stderr, "LogFkt: %s is no regular file; the function log stays off\n", datei.c_str());
    else
      std::fprintf(stderr, "LogFkt: cannot open %s (%s); the function log stays off\n", datei.c_str(),
                   std::strerror(fehler));
    return;
  }
  g_priority = priority;
  g_time = time;
  if (!text.empty()) std::fprintf(g_file, "%s\n", text.c_str());
  // The flag is set last, only once the file and settings are ready.
  g_active = true;
}

void CloseLogFkt() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_active = false;
  if (g_file) {
    std::fclose(g_file);
    g_file = nullptr;
  }
}

void LogFktStart(const char* fkt, int level, const char* file, int line, const std::string& message) {
  if (!LogFktActive()) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The file is checked again under the lock, because CloseLogFkt may have run between the relaxed
  // load and taking the lock.
  if (!g_file || level < g_priority) return;
  if (g_time) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the second: 1234567 ms since the epoch gives 567.
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::fprintf(g_file, "%04d-%02d-%02d %02d:%02d:%02d,%03d ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                 tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  }
  std::fprintf(g_file, "%d\t%s\t%s:%d", level, fkt ? fkt : "", file ? file : "", line);
  if (!message.empty()) std::fprintf(g_file, "\t%s", message.c_str());
  std::fputc('\n', g_file);
  // Each line is flushed at once, so entries already written are in the file if the process stops
  // abruptly.
  std::fflush(g_file);
}
