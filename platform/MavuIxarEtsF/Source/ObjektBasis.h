#pragma once
// TObjektBasis: a communication object's links to group addresses. Each
// link is an ETS sub-group id with its 16-bit group address. The record of
// the object keeps the first link in Param15 (sub-group id) and Param14
// (address) and every further link in a secondary record chained by Next
// (Parent = the object's Handle, same two fields), so an object without
// links has Param15 = 0.
#include <DataBasis.h>

#include <cstdint>
#include <string>
#include <vector>

struct T_DB_EnumObjektBasis {
  enum TEnumIOTyp { iotKeiner = 0, iotEingang = 1, iotAusgang = 2 };
};

class K47_EXPORT TObjektBasis : public TDataBasis {
 public:
  struct RecGrpAdrId {
    std::int32_t SubGroupId = 0;
    std::uint16_t Adresse = 0;
  };

  TObjektBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TObjektBasis() override;

  bool ExistSubGroupId(int subGroupId) const;
  // Adds a link; a sending link (first = true) goes to the front, where the
  // sending group address stands. False when the id is already linked.
  bool AddSubGroupLink(int subGroupId, std::uint16_t adresse, bool first = false);
  bool DeleteSubGroupLink(int subGroupId);
  void ClearAllSubGroupLink();
  std::vector<RecGrpAdrId> GetSubGroupLinks() const { return FLinks; }
  int GetSubGroupLinkCount() const { return static_cast<int>(FLinks.size()); }

  // Most group addresses the object may be linked to; 0 or less: no limit.
  int GetNumberSelectableGrpAdr() const { return FNumberSelectableGrpAdr; }
  void SetNumberSelectableGrpAdr(int count) { FNumberSelectableGrpAdr = count; }
  // Room for one more link.
  bool CheckAnzahlVerbindungen() const;
  // Takes each link's group address anew from its sub-group id
  // (WM_USER_GETGRPADRNRASZAHL); a link the main window cannot resolve keeps
  // its address, adds a line to errors and makes the answer false.
  bool UpdateAssociatedAddress(std::string& errors);

  // Head fields, then the links (see above). The old chain of secondary
  // records is deleted first, so writing twice leaves one chain.
  void Write(TDatenStruktur& record) override;
  void InitFromDB(TDatenStruktur& record) override;

 protected:
  // The object's own fields of the main record; called by Write and
  // InitFromDB between the head and the links.
  virtual void WriteObjekt(TDatenStruktur&) {}
  virtual void InitObjekt(TDatenStruktur&) {}

  std::vector<RecGrpAdrId> FLinks;
  int FNumberSelectableGrpAdr = 0;
};
