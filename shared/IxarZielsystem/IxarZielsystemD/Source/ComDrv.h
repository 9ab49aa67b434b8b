#pragma once
// The serial port driver under the RS232 medium: opens one port with fixed
// line settings (raw 8N1, no flow control), writes a zero-terminated text,
// reads single bytes, reports the input queue and closes the port. No thread,
// no buffer of its own; every call blocks at most for its time-out.
//
// Port number n is the device given by the environment variable "K47_COM<n>"
// (for example K47_COM1=/dev/pts/3), else /dev/ttyS<n-1>. The port is opened
// exclusively: a second open of the same device fails with ErrorCode 1000.
#include <K47Export.h>

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

class K47_EXPORT TComDrv {
 public:
  // Why the last Open failed.
  enum : std::uint16_t {
    ecKeinFehler = 0,
    ecOeffnen = 1000,           // the device did not open (missing, or in use)
    ecLeitung = 1001,           // the line settings were refused (also a rate the device cannot set)
    ecZeitueberwachung = 1002,  // the time-outs were refused; also: the rate was replaced by 9600
    ecEreignisMaske = 1003,     // the event mask was refused
  };

  // Read time-outs: between two bytes, per byte and constant; write: per byte and constant (ms).
  static constexpr std::uint32_t ReadIntervalTimeout = 2;
  static constexpr std::uint32_t ReadTotalTimeoutMultiplier = 100;
  static constexpr std::uint32_t ReadTotalTimeoutConstant = 100;
  static constexpr std::uint32_t WriteTotalTimeoutMultiplier = 100;
  static constexpr std::uint32_t WriteTotalTimeoutConstant = 100;

  TComDrv(std::uint16_t port, std::uint32_t baud);
  TComDrv(const TComDrv&) = delete;
  TComDrv& operator=(const TComDrv&) = delete;
  virtual ~TComDrv();

  // Virtual so that a test can put an in-memory line in the port's place.
  virtual bool Open();
  virtual void Close();
  void ClearError();
  virtual bool WriteString(const char* text);
  virtual bool ReadByte(std::uint8_t* b);
  virtual std::uint32_t BytesAvailable();
  // Waits until the line has a byte to read, at most `ms` milliseconds; a
  // line without a port (a test's in-memory line) just lets the time pass.
  virtual void WarteAufDaten(std::uint32_t ms);

  // The accepted baud rates.
  static bool IsValidBaudRate(std::uint32_t baud);
  // The device path of a port number (see above); empty for port 0.
  static std::string GeraetePfad(std::uint16_t port);

  bool IsOpen() const { return bOpen; }
  std::uint16_t GetPort() const { return wPort; }
  std::uint32_t GetBaudRate() const { return dwBaudRate; }
  const std::string& GetPortName() const { return sPortName; }

  std::uint16_t ErrorCode = ecKeinFehler;

 private:
  std::uint16_t wPort;
  std::uint32_t dwBaudRate;
  int hCom = -1;
  bool bOpen = false;
  std::string sPortName;
  std::uint32_t cbInQue = 0;

  void Schliessen();
  void ClearErrorIntern();
};

namespace ComDrvIntern {
// Sets a rate that has no B constant through the arbitrary-rate call and reads
// it back; false when the device refuses it or ends up at another rate.
bool SetzeFreieRate(int fd, std::uint32_t baud);
// The B constant of a rate, or 0 when the rate has none.
unsigned StandardRate(std::uint32_t baud);
}  // namespace ComDrvIntern

}  // namespace IxarZielsystemD
