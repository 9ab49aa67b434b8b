#pragma once
// TIxarEtsDevice: the device's root object, a TDataBasis that also carries
// the device data of TSystem. Its record (Datentyp of the subclass) holds
// in Param2..Param6, Bool1, Bool2, Bool9 and String1..String5 what belongs
// to the device: Param2 ETS device id, Param3 the second number, Param4 the
// count of communication objects, String1 the physical address text; the
// other fields of that set are written 0 or empty.
#include <DataBasis.h>
#include <Ordner.h>

class K47_EXPORT TIxarEtsDevice : public TDataBasis, public TSystem {
 public:
  TIxarEtsDevice(void* hMainWnd, int System, int Parent, std::string Name, long deviceId, long nummer,
                 int Handle);
  ~TIxarEtsDevice() override;

  void Write(TDatenStruktur& record) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  void IxarImport(const std::map<int, TDatenStruktur>& records, bool flag) override;
  bool Reset(std::string& message) override;
  bool Import(TDatenManager<TDatenStruktur>* source, bool flag1, bool flag2, std::string& message,
              int handle) override;

  // 54 .. 59
  virtual void Unbenannt54() {}
  virtual int Unbenannt55() { return -1; }
  virtual void ObjektCountIncr();
  virtual void ObjektCountDecr();
  // The six download options; the base has none.
  virtual void GetFlags(bool& o1, bool& o2, bool& o3, bool& o4, bool& o5, bool& o6);
  virtual void SetFlags(bool o1, bool o2, bool o3, bool o4, bool o5, bool o6);

  void SetPhysAdr(const std::string& text) { FPhysAdr = text; }
  const std::string& GetPhysAdr() const { return FPhysAdr; }

 private:
  std::string FPhysAdr;
};
