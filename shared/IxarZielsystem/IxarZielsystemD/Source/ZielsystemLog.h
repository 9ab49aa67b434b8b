#pragma once
// The target-system log "Zielsystem.log": time-stamped lines tracing every
// step of a download, with hex dumps of what goes to the device. The file is
// opened and closed per line, never through a link in its place (a link
// there switches the log off). With the switch off nothing is written.
#include <K47Export.h>

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

class THexFileData;
class TEtsSchnittstelle;

class K47_EXPORT TZielsystemLog {
 public:
  // Calls the ETS log preparation (when there is an ETS connection), then
  // starts the file afresh when the switch is on.
  TZielsystemLog(std::string dateiName, bool log, TEtsSchnittstelle* ets = nullptr);
  TZielsystemLog(const TZielsystemLog&) = delete;
  TZielsystemLog& operator=(const TZielsystemLog&) = delete;
  // Writes "ENDE".
  ~TZielsystemLog();

  static std::string MakeZeit();
  void LogNew();
  bool LogWrite(const std::string& zeile);
  void Write(const std::string& text);

  void Dump(const THexFileData* data, std::uint32_t dwAddrStart, std::uint16_t wPageSize);
  void Dump(const THexFileData* data);
  void Dump(const std::uint8_t* pDaten, const std::uint8_t* pPatch, std::uint32_t size, std::uint32_t addr);
  void Dump(const std::uint8_t* pDaten, std::uint32_t size, std::uint32_t addr);

  void EibLibResult(std::int32_t code);
  void EibResult(std::int32_t code);
  void RS232Result(std::int32_t code);
  void PhysAddr(std::uint16_t addr);
  void EibReadUserMemBlock(const std::uint8_t* pDaten, std::uint32_t BufStart, std::uint32_t MemStart,
                           std::uint32_t MemEnde);
  void EibWriteUserMemBlock(const std::uint8_t* pDaten, std::uint32_t BufStart, std::uint32_t MemStart,
                            std::uint32_t MemEnde, const std::uint8_t* pPatch);
  void EibExecuteProcedure(const void* hWnd, std::uint16_t wPa, std::int32_t bLocal, const void* pProc,
                           const void* pImage);
  void RS232SendData(const std::uint8_t* pDaten, std::uint32_t dwSize);
  void RS232ReceiveData(const std::uint8_t* pDaten, std::uint32_t dwSize);

  std::string sDateiName;
  bool bLog;
  std::string sEinrueckung;

 private:
  void DumpZeilen(const std::uint8_t* pDaten, const std::uint8_t* pPatch, const THexFileData* bild,
                  std::uint32_t size, std::uint32_t addr);
};

// Lengthens the log's indentation by two blanks for its lifetime.
class K47_EXPORT TLogEinrueckung {
 public:
  explicit TLogEinrueckung(TZielsystemLog* log);
  TLogEinrueckung(const TLogEinrueckung&) = delete;
  TLogEinrueckung& operator=(const TLogEinrueckung&) = delete;
  ~TLogEinrueckung();

 private:
  TZielsystemLog* fLog;
  std::string fAlt;
};

}  // namespace IxarZielsystemD
