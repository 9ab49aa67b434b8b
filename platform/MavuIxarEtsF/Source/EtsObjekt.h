#pragma once
// TEtsObjekt: one communication object of the device as the project tree
// mirrors it from ETS (Datentyp 806), below the function object that owns it.
//
// Record 806 (besides the head fields and the links of TObjektBasis):
//   Param3  communication object id     Param10 device object id
//   Param4  object number               Param11 running index
//   Param5  parameter id                Param12 most selectable group addresses
//   Param6  object kind                 Param13 value member
//   Param7  input/output type           Param16 display order of its parameter
//   Param8  object type (type code + 1) Param17 that parameter's value
//   Param9  ETS state
//   Bool3 update, Bool4 communication, Bool5 read, Bool6 transmit,
//   Bool7 write, Bool8 sixth flag, Bool9 the object's single flag.
#include <BasisDatentypen.h>

#include "ObjektBasis.h"

struct T_DB_EnumEtsObjekt {
  enum TEnumEtsObjektArt { eoaStandard = 0 };
};

// Object type: the ETS type code plus one (1 = 1 Bit ... 16 = VARDATA);
// 0 = not set.
enum TEnumObjectType : int { otKeiner = 0 };

class K47_EXPORT TEtsObjekt : public TObjektBasis {
 public:
  TEtsObjekt(void* hMainWnd, int System, int Parent, std::string Name, int commObjId, int devObjId, int objNr,
             int parameterId, int displayOrder, int parameterValue, T_DB_EnumEtsObjekt::TEnumEtsObjektArt art,
             TEnumObjectType typ, T_DB_EnumObjektBasis::TEnumIOTyp ioTyp, int laufIndex, int Handle);
  ~TEtsObjekt() override;

  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return DatentypEtsObjekt; }
  int ListStyle() override { return 1; }
  // 1 while linked to a group address, else 0.
  int GetIcon() override { return FLinks.empty() ? 0 : 1; }
  bool AllowChild(int) override { return false; }
  // Stores the ETS state and answers true.
  bool SetObjIdent(signed char state) override;
  // Takes the object's name from ETS (WM_USER_DATENTRANSPORT kind 15) and
  // answers true; the name stays when ETS gives none.
  bool DatenAbgleich(bool b1, bool b2) override;

  int GetCommObjId() const { return FCommObjId; }
  void SetCommObjId(int id) { FCommObjId = id; }
  int GetDevObjId() const { return FDevObjId; }
  void SetDevObjId(int id) { FDevObjId = id; }
  int GetDevParamId() const { return FParameterId; }
  void SetDevParamId(int id) { FParameterId = id; }
  int GetObjektNummer() const { return FObjNr; }
  int GetDisplayOrder() const { return FDisplayOrder; }
  int GetParameterValue() const { return FParameterValue; }
  int GetLaufIndex() const { return FLaufIndex; }
  T_DB_EnumEtsObjekt::TEnumEtsObjektArt GetObjektArt() const { return FArt; }
  T_DB_EnumObjektBasis::TEnumIOTyp GetIOTyp() const { return FIOTyp; }
  // The type code plus one.
  virtual TEnumObjectType GetObjectType() const { return FTyp; }
  // The ETS type code (0 = 1 Bit ... 15 = VARDATA), the address type a
  // group address linked to this object takes.
  signed char GetEtsObjektTyp() const { return static_cast<signed char>(FTyp - 1); }
  signed char GetEtsStatus() const { return FEtsStatus; }

  // Communication, read, write, transmit, update and a sixth flag.
  virtual void SetFlags(bool komm, bool lesen, bool schreiben, bool uebertragen, bool aktualisieren, bool flag6);
  virtual void GetFlags(bool& komm, bool& lesen, bool& schreiben, bool& uebertragen, bool& aktualisieren,
                        bool& flag6) const;
  // The single flag set through WM_USER_SETETSOBJEKTFLAG.
  virtual void SetEtsObjektFlag(bool flag) { FFlag = flag; }
  bool GetEtsObjektFlag() const { return FFlag; }
  // The value member set through WM_USER_SETETSOBJEKTVALUE.
  void SetEtsObjektValue(int value) { FWert = value; }
  int GetEtsObjektValue() const { return FWert; }

 protected:
  void WriteObjekt(TDatenStruktur& record) override;
  void InitObjekt(TDatenStruktur& record) override;

 private:
  int FCommObjId, FDevObjId, FObjNr, FParameterId, FDisplayOrder, FParameterValue;
  T_DB_EnumEtsObjekt::TEnumEtsObjektArt FArt;
  TEnumObjectType FTyp;
  T_DB_EnumObjektBasis::TEnumIOTyp FIOTyp;
  int FLaufIndex;
  signed char FEtsStatus = 0;
  bool FKomm = false, FLesen = false, FSchreiben = false, FUebertragen = false, FAktualisieren = false,
       FFlag6 = false;
  bool FFlag = false;
  int FWert = 0;
};
