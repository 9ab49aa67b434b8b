#pragma once
// Types of the main form's roads: the serial download's options record and
// device record as the serial-download library exchanges them, and the file
// dialogs of the read-out and reconstruction commands, behind an interface
// so that a scripted or headless run answers them.
#include <array>
#include <cstdint>
#include <string>

namespace K47 {

// The options of the serial download (20 bytes, little-endian, padding
// zero): COM port, baud rate, maximum repeats, continue mode, ask for the
// device connection, sound, download mode bits.
struct TDownloadRs232Options {
  std::uint16_t ComPort = 1;
  std::uint32_t Baudrate = 19200;
  std::uint16_t MaxRepeat = 3;
  bool ContinueMode = false;
  bool AskForDeviceConnection = true;
  bool Sound = false;
  std::uint16_t Mode = 2;

  static constexpr std::size_t Groesse = 20;
  std::array<std::uint8_t, Groesse> Bytes() const;
  static TDownloadRs232Options AusBytes(const std::uint8_t* bytes);
};

// The device as the serial-download library's dialogs show it (163 bytes):
// physical address text (10), maker text (51), device text (51), empty (51),
// each zero-terminated and cut to its field.
struct TDownloadRs232Geraet {
  static constexpr std::size_t Groesse = 163;
  std::array<char, Groesse> Bytes{};
  void Setze(const std::string& physAdresse, const std::string& hersteller, const std::string& geraet);
  std::string PhysAdresse() const { return Bytes.data(); }
  std::string Hersteller() const { return Bytes.data() + 10; }
  std::string Geraet() const { return Bytes.data() + 61; }
};

// The five entry points of the serial-download library.
using TShowDownloadRs232Options = int (*)(void* owner, std::uint8_t* options);
using TShowDownloadRs232ConnectDevice = int (*)(void* owner, TDownloadRs232Geraet geraet, int eins);
using TShowDownloadRs232ProgressDialog = void* (*)(void* owner, TDownloadRs232Geraet geraet);
using TShowDownloadRs232StatusMessage = int (*)(bool erfolg, const char* text, int eins, int null, bool continueMode,
                                                 bool sound);
using TCloseDownloadRs232ProgressDialog = int (*)();

// The file dialogs of the read-out and reconstruction commands.
class TStrassenDialoge {
 public:
  virtual ~TStrassenDialoge() = default;
  // A save (speichern) or open dialog; `name` holds the proposal and takes
  // the choice. False: cancelled.
  virtual bool DateiWaehlen(bool speichern, const std::string& titel, const std::string& filter,
                            const std::string& endung, std::string& name) = 0;
};

// The Qt file dialogs (K47View); the main window installs them in
// TFormMainKern::StrassenDialoge.
TStrassenDialoge* QtStrassenDialoge();

}  // namespace K47
