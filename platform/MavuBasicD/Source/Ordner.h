#pragma once
// A folder of the project tree: an object that lists its children and has
// no parameters of its own.
#include "DataBasis.h"

class K47_EXPORT TOrdner : public TDataBasis {
 public:
  TOrdner(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int Datentyp = 200);
  ~TOrdner() override;
  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return FDatentyp; }
  int ListStyle() override { return 0; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return false; }

 private:
  int FDatentyp;
};

// What a device object knows of its device beside its tree identity: the
// ETS device id, a second number of the device instance and the count of
// communication objects below it.
class K47_EXPORT TSystem {
 public:
  TSystem(long deviceId, long nummer) : FDeviceId(deviceId), FNummer(nummer) {}
  virtual ~TSystem();
  long GetDeviceId() const { return FDeviceId; }
  void SetDeviceId(long id) { FDeviceId = id; }
  long GetNummer() const { return FNummer; }
  int GetObjektCount() const { return FObjektCount; }

 protected:
  long FDeviceId;
  long FNummer;
  int FObjektCount = 0;
};
