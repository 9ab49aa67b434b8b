// A tiny library that the tests load by name from the program folder.
#include <K47Export.h>

extern "C" K47_EXPORT int WinTestModulAntwort() { return 42; }
