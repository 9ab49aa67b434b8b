#pragma once
// Exceptions, enumerations and small value types of the object-model base.
#include <K47Export.h>

#include <SysUtils.h>

#include <list>
#include <set>
#include <string>
#include <vector>

// Base of the exceptions of the function libraries: a number, the message
// text, the raising object's base text, the source file and line and the
// exception's class name. A class-library exception, so handlers that
// catch Exception& see it too.
class K47_EXPORT E_Basis : public Exception {
 public:
  E_Basis(int nummer, const std::string& text, const std::string& basisText, const std::string& datei,
          int zeile, const std::string& klasse);
  ~E_Basis() override;
  int Nummer() const { return FNummer; }
  const std::string& Text() const { return FText; }
  const std::string& BasisText() const { return FBasisText; }
  const std::string& Datei() const { return FDatei; }
  int Zeile() const { return FZeile; }
  const std::string& Klasse() const { return FKlasse; }

 private:
  int FNummer;
  std::string FText, FBasisText, FDatei;
  int FZeile;
  std::string FKlasse;
};

// Failure of an object's Paste or Import (number 3 for those).
class K47_EXPORT E_DataBasis : public E_Basis {
 public:
  E_DataBasis(int nummer, const std::string& text, const std::string& basisText, const std::string& datei,
              int zeile);
  ~E_DataBasis() override;
};

// Yes/no, on/off, enabled/disabled values of the two-entry combo rows.
enum TEnumBool { ebFalse = 0, ebTrue = 1 };

// State of a group-title row. A group shows its rows while its state is
// open (2 = open from the start, 4 = opened by the user) or while the
// object's open-all flag is set.
enum TEnumGroupTitleState { gtsKeiner = 0, gtsZuStart = 1, gtsOffenStart = 2, gtsZu = 3, gtsOffen = 4 };

// Mark of one global parameter: leave the target alone, or copy the value.
enum tagEnumGlobalParameterValue { gpvNichtAendern = 0, gpvAendern = 1 };

// One entry of a combo row: the shown text, the value that identifies the
// entry, and three further numbers (-1 unless a caller needs them).
struct K47_EXPORT TComboWert {
  TComboWert() = default;
  TComboWert(std::string text, int wert, int zusatz1 = -1, int zusatz2 = -1, int zusatz3 = -1)
      : Text(std::move(text)), Wert(wert), Zusatz1(zusatz1), Zusatz2(zusatz2), Zusatz3(zusatz3) {}
  std::string Text;
  int Wert = 0;
  int Zusatz1 = -1;
  int Zusatz2 = -1;
  int Zusatz3 = -1;
};

// One copyable parameter of an object. Wert 1 makes the parameter
// copyable (it gets a mark cell in the global-parameter layout); CellTag is
// the row tag of the parameter; the dependent tags are copied whenever this
// parameter is.
class K47_EXPORT TGlobalParameter {
 public:
  TGlobalParameter() = default;
  void AddDependentCellTag(int tag);
  const std::vector<int>& GetDependentCellTags() const { return FDependent; }

  unsigned char Wert = 0;
  int CellTag = 0;

 private:
  std::vector<int> FDependent;
};

// The Handles of one device: a new object takes a Handle that no record of
// the device uses.
class K47_EXPORT TEibHandle {
 public:
  TEibHandle() = default;
  explicit TEibHandle(const std::list<int>& handles);
  // Makes the table anew from the Handles it was given and the ones issued since.
  void BuildNewTable();
  // A Handle above every Handle known so far; it is known from then on.
  int GetNewHandle();
  void Add(int handle);
  bool Exists(int handle) const { return FHandles.count(handle) != 0; }
  int Count() const { return static_cast<int>(FHandles.size()); }

 private:
  std::list<int> FQuelle;
  std::set<int> FHandles;
  int FNaechster = 1;
};
