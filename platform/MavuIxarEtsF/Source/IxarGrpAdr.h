#pragma once
// The group-address objects of the project tree: the folder, and one object
// per ETS main group, middle group and sub group (Datentyp 5001, 5002,
// 5003). They are not stored as records; each keeps what the device
// instance read of its ETS group.
#include <DataBasis.h>
#include <Ordner.h>

#include <cstdint>
#include <list>
#include <string>

class TEtsObjekt;

// What a group-address object knows of its ETS group. Nummer is the group's
// number within its parent; Adresse the 16-bit group address (main * 2048 +
// middle * 256 + sub; for main and middle groups their first address);
// AdrTyp the sub group's address type (-1: none yet); EtsGruppe the device
// instance's own ETS group object, handed back by GetGroup.
struct TIxarEtsGruppe {
  std::int32_t EtsId = 0;
  std::uint16_t Nummer = 0;
  std::uint16_t Adresse = 0;
  std::int16_t AdrTyp = -1;
  std::string Name;
  void* EtsGruppe = nullptr;
};

// The folder "Gruppenadressen" of the tree (Datentyp 203, position id 100).
class K47_EXPORT TGrpAdrOrdner : public TOrdner {
 public:
  TGrpAdrOrdner(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TGrpAdrOrdner() override;
};

class K47_EXPORT TIxarGrpAdrBasis : public TDataBasis {
 public:
  TIxarGrpAdrBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle,
                   const TIxarEtsGruppe& gruppe);
  ~TIxarGrpAdrBasis() override;
  int GetQuickHelpIndexOffset() const override { return 0; }
  int ListStyle() override { return 0; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return false; }
  // The name given to the constructor, else the ETS group's name.
  std::string GetName(bool mitZusatz) const override;

  virtual std::uint16_t GetNummer() const { return FGruppe.Nummer; }
  // The 16-bit group address; the callers use form 0, and every form gives
  // the same number (the text forms are the device instance's).
  virtual std::uint16_t GetAdresse(int form) const;
  virtual std::int32_t GetEtsId() const { return FGruppe.EtsId; }
  void* GetGroup() const { return FGruppe.EtsGruppe; }

 protected:
  TIxarEtsGruppe FGruppe;
};

// The Datentyp of the tree's group-address nodes, by which the device
// instance and the project window tell them from the device's records.
constexpr int DatentypGrpAdrHaupt = 5001;
constexpr int DatentypGrpAdrMitte = 5002;
constexpr int DatentypGrpAdrUnter = 5003;
// The folder "Gruppenadressen" above them, and the folder beside it that no
// object of this program makes; the tree keeps no expanded state for either.
constexpr int DatentypGrpAdrOrdner = 203;
constexpr int DatentypGrpAdrNebenOrdner = 204;

class K47_EXPORT TIxarGrpAdrMain : public TIxarGrpAdrBasis {
 public:
  using TIxarGrpAdrBasis::TIxarGrpAdrBasis;
  int GetTyp() override { return DatentypGrpAdrHaupt; }
};

class K47_EXPORT TIxarGrpAdrMiddle : public TIxarGrpAdrBasis {
 public:
  using TIxarGrpAdrBasis::TIxarGrpAdrBasis;
  int GetTyp() override { return DatentypGrpAdrMitte; }
};

class K47_EXPORT TIxarGrpAdrSub : public TIxarGrpAdrBasis {
 public:
  using TIxarGrpAdrBasis::TIxarGrpAdrBasis;
  int GetTyp() override { return DatentypGrpAdrUnter; }
  int ListStyle() override { return 1; }
  // Address type: the ETS type code of the objects linked to it (-1: any).
  std::int16_t GetSubAdrTyp() const { return FGruppe.AdrTyp; }
  void SetSubAdrTyp(std::int16_t typ) { FGruppe.AdrTyp = typ; }
  // "1 Bit" ... "VARDATA", "Frei" for -1, "unbekannter Objekttyp <n>" else.
  std::string GetSubAdrTypString() const;
  // The communication objects of the project linked to this sub group, from
  // the device instance (WM_USER_DATENTRANSPORT kind 6); false when it did
  // not answer.
  bool GetLinkedObjects(std::list<TEtsObjekt*>& objects);
};

// Text of an ETS object type code (0 = "1 Bit" ... 15 = "VARDATA", -1 = "Frei").
K47_EXPORT std::string GetObjektTypText(int code);
