#pragma once
// Function log: every method of the system's own classes reports its entry
// here. Off by default; a single relaxed atomic load when off.
#include <K47Export.h>
#include <string>

// Starts the log. `name` names the file "<name>.log" (relative names land in
// the current folder); a link or anything but a regular file in its place
// is not written to, and the log stays off. Entries with a level below `priority` are dropped;
// `freigabe` = 0 keeps the log off; `time` prefixes every line with the time.
K47_EXPORT void InitLogFkt(const std::string& name, int priority, int freigabe, bool time,
                           const std::string& text);
// Ends the log and closes its file.
K47_EXPORT void CloseLogFkt();
// One entry: function name ("Class::Method"), level, source file, line, message.
K47_EXPORT void LogFktStart(const char* fkt, int level, const char* file, int line,
                            const std::string& message = std::string());
K47_EXPORT bool LogFktActive();

// Entry log of the current method at the usual entry level.
#define LOG_FKT(fkt) \
  do { if (LogFktActive()) LogFktStart((fkt), 0, __FILE__, __LINE__); } while (0)
