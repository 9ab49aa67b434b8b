#pragma once
// The communication objects of a device image: the object table (count
// byte, then four bytes per object: two of its value's place, flags, type), the group address table (count byte, then 16-bit
// entries, entry 0 the device's physical address) and the association table
// (count byte, then per association the group address entry and the object
// number). It also keeps the communication-object records that the
// rebuilders ask for.
#include <K47Export.h>

#include <cstdint>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

class TRecoDataManagament;
class TIxarDatenbank;
class TRecoErrors;

// What ETS knows of one communication object of the device, in the order
// of ETS's communication-object record: the object number (the key of the
// collection), the object's ETS id, its type code, the parameter value
// under which it exists, its name and its function text.
struct tagRecEtsDbObjectData {
  int ObjectNumber = 0;
  int CommObjectId = 0;
  int ObjectType = 0;
  int ParameterValue = 0;
  std::string Name;
  std::string Function;
};

// One communication-object record asked for by a rebuilder, with the
// object's group addresses from the image, the sending one first.
struct TRecoObjektDatensatz {
  int ObjektNummer = 0;
  int Handle = 0;
  std::string Text1, Text2;
  int Offset = 0, Int1 = 0, Int2 = 0, BasisNummer = 0, Anzahl = 0, Int3 = 0;
  std::vector<std::uint16_t> GruppenAdressen;
};

class K47_EXPORT TRecoObjectManagement {
 public:
  TRecoObjectManagement(TRecoDataManagament* objektTabelle, TRecoDataManagament* gruppenAdressen,
                        TRecoDataManagament* assoziationen, TIxarDatenbank* datenbank, TRecoErrors* fehler,
                        int a1, int a2, int a3, int a4, int a5, bool b1, int a6, int a7, int a8, int a9, int a10,
                        bool fixed, int a11, int a12, int a13);
  virtual ~TRecoObjectManagement();

  // The communication-object record of object `objekt` for the function
  // record `handle`; false without a database or for an unknown record.
  virtual bool CreateObjektDatensatz(int objekt, int handle, const std::string& text1, const std::string& text2,
                                     int offset, int int1, int int2, int basisNummer, int anzahl, int int3,
                                     int z1, int z2, int z3);

  void SetListEtsDbObjectData(const std::multimap<int, tagRecEtsDbObjectData>& liste);
  // Flags, type and length in bits of object `objekt`; false when the object
  // is not in the table.
  bool GetObjektData(int objekt, std::uint8_t& flags, std::uint8_t& datenTyp, std::uint8_t& laengeBits) const;
  // The group addresses linked with `objekt` in association order, so the
  // first one is the sending one; `gefunden` tells whether there is any.
  // False when a table cannot be read.
  bool GetObjektGroupAddresses(int objekt, bool& gefunden, std::vector<std::uint16_t>& adressen,
                               std::vector<std::uint16_t>& eintraege) const;

  const std::vector<TRecoObjektDatensatz>& ObjektDatensaetze() const { return FObjektDatensaetze; }

  // Writes every communication object asked for so far, and not written
  // before, into the database as a record of Datentyp 806 below the record
  // that asked for it, in the order they were asked for; false without a
  // database. An object whose table entry has neither flags nor type is
  // absent from the device and gets no record. The driver calls it once the rebuilders have run, before the
  // database is written, so the rebuilders' own records keep consecutive
  // Handles. Record 806:
  //   Name     the object's ETS name ("Name [Function]"), else "Objekt n"
  //   Param1   base + object number (the object's position id)
  //   Param4   object number          Param8  object type code + 1 (0: the
  //   Param9   the first untold int            object is not in the table)
  //   Param16  base (display order)   Param17 set (parameter value)
  //   Param14, Param15  the first (sending) group address, 0 = none; every
  //            further one in a secondary record (Datentyp 2, Parent = the
  //            806 record, chained by Next) with the same two fields
  //   Bool3 update, Bool4 communication, Bool5 read, Bool6 transmit,
  //   Bool7 write: the flag bits 7, 2, 3, 6, 4 of the object table entry.
  bool WriteObjektDatensaetze();

 private:
  TRecoDataManagament* FObjektTabelle;
  TRecoDataManagament* FGruppenAdressen;
  TRecoDataManagament* FAssoziationen;
  TIxarDatenbank* FDatenbank;
  std::multimap<int, tagRecEtsDbObjectData> FEtsDaten;
  std::vector<TRecoObjektDatensatz> FObjektDatensaetze;
  std::size_t FGeschrieben = 0;
};
