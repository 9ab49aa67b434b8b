#pragma once
// The serial-download library: the dialogs of the serial download (options,
// connect the device, progress, final status), loaded by the program by
// name beside itself. With a display they are Qt dialogs; a scripted run
// answers them from the file named by K472_DOWNLOADRS232_SKRIPT, one line
// per dialog call, and records each call in the file named by
// K472_DOWNLOADRS232_PROTOKOLL:
//   options 1|2 [port=N] [baud=N] [repeat=N] [continue=0|1] [ask=0|1] [sound=0|1] [mode=N]
//   connect 1|2 [K47_COM<n>=PATH]   (2 = cancelled; the assignment plugs the
//                                    next device in: the serial line's path)
//   status N                         (1 or 6: go on with the next device)
//   abort                            (the progress dialog's cancel button:
//                                    the next abort query answers yes)
// The program loads the library anew for each command; the script goes on
// where the previous load left it.
// Without a script and without a display every dialog answers its default
// (options not confirmed, connect cancelled, status 0).
#include <K47Export.h>

#include <cstdint>

namespace K472DownloadRs232 {

// The device as the dialogs show it (163 bytes): physical address text
// (10 bytes), maker (51), device text (51), empty (51).
struct TGeraeteSatz {
  char Bytes[163];
};

}  // namespace K472DownloadRs232

extern "C" {
K47_EXPORT int _ShowDownloadRs232Options(void* owner, std::uint8_t* options);
K47_EXPORT int _ShowDownloadRs232ConnectDevice(void* owner, K472DownloadRs232::TGeraeteSatz geraet, int eins);
K47_EXPORT void* _ShowDownloadRs232ProgressDialog(void* owner, K472DownloadRs232::TGeraeteSatz geraet);
K47_EXPORT int _ShowDownloadRs232StatusMessage(bool erfolg, const char* text, int eins, int null, bool continueMode,
                                               bool sound);
K47_EXPORT int _CloseDownloadRs232ProgressDialog();
}
