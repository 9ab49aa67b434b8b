#pragma once
// TTsWippeStatus: the status-LED setting of one rocker: which of the
// rocker's two status LEDs show the rocker's status object, whether
// inverted, or whether both LEDs stay on or off. While the LEDs show the
// status object, the object keeps the rocker's status communication object
// (1700 + (rocker - 1) * 10) in existence. Every rocker has one as its child.
//
// Record, besides the head of TDataBasis::Write: the status display
// (K472Felder::WippeStatus).
// The rocker number is not stored; it comes from the parent rocker.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <cstdint>
#include <map>
#include <string>

#include "TsEinstellObjekt.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTsWippeStatus {
  enum TEnumStatusObjektAnzeigenUeber : std::uint8_t {
    esaLinksRechts = 0,
    esaLinks = 1,
    esaRechts = 2,
    esaInvLinksRechts = 3,
    esaInvLinks = 4,
    esaInvRechts = 5,
    esaImmerEin = 6,
    esaImmerAus = 7,
  };
};

class K47_EXPORT TTsWippeStatus : public TTsEinstellObjekt, public T_DB_EnumTsWippeStatus {
 public:
  static constexpr int ncDatentyp = ncK472TsWippeStatus;
  static constexpr int ncStatusObjektBasis = 1700;
  static constexpr int ncStatusObjektOffset = -100;

  // A rocker number of 0 or less is taken from the parent, when the parent
  // is a rocker.
  TTsWippeStatus(void* hMainWnd, int System, int Parent, std::string Name, int wippenNummer, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TTsWippeStatus() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;

  bool CreateObjects();
  bool DeleteObjects();
  // The status object exists while the display is 0 .. 5 and the object is
  // not being deleted; without a rocker number nothing is switched (true).
  bool ModifyStatusObjekt(bool loeschen, bool interaktiv);
  int GetWippenNummer() const { return FWippenNummer; }
  // Number of the rocker's status object.
  int GetStatusObjekt() const { return ncStatusObjektBasis + (FWippenNummer - 1) * 10; }

  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  std::uint8_t eStatusAnzeige;

 private:
  bool SchreibeDatensatz();

  int FWippenNummer;
  int FQuickHelpIndexOffset;
};

}  // namespace MavuTsFktK472
