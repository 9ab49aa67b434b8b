#pragma once
// TReglerFunktion: the room temperature controller of the device. It holds
// the general settings (operating-mode switch-over, number of control loops,
// operating mode), the control parameters of up to two control loops with a
// basic and an additional stage for heating and for cooling, and the further
// settings (lock, dew-point shut-off, frost/heat protection, heat/cool
// switch-over, valve protection). Set points, measurement, functionality and
// output live in the four child objects.
//
// Stored as a main record (Datentyp 6922) and three chained secondary
// records: S1 loop 1 / basic stages, S2 additional stages, S3 loop 2. Byte
// settings are stored sign-extended, the boolean ones in the record's bools.
// Fields: K472Felder::ReglerFunktion and ReglerFunktionNeben1..3 (K472Felder.h).
#include <K47Export.h>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <DrawGridSE.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace MavuRtrFktK472 {

// Value sets of the controller, shared with the compiler's reader.
struct T_DB_EnumReglerFunktion {
  enum TEnumBetriebsmodusUmschaltung : std::uint8_t { ebuUeberWert = 0, ebuUeberSchalten = 1 };
  enum TEnumRegelkreise : std::uint8_t { erk1Regelkreis = 0, erk2Regelkreise = 1 };
  enum TEnumReglerBetriebsart : std::uint8_t {
    erbHeizen = 0,
    erbKuehlen = 1,
    erbHeizenUndKuehlen = 2,
    erbGrundUndZusatzheizen = 3,
    erbGrundUndZusatzkuehlen = 4,
    erbGrundZusatzHeizenKuehlen = 5,
  };
  enum TEnumArtRegelung : std::uint8_t { earStetigPI = 0, earSchaltendPWM = 1, earZweiPunkt = 2 };
  enum TEnumArtHeizung : std::uint8_t {
    eahWarmwasserheizung = 0,
    eahFussbodenheizung = 1,
    eahElektroheizung = 2,
    eahGeblaesekonvektor = 3,
    eahSplitUnit = 4,
    eahUeberRegelparameter = 5,
  };
  enum TEnumArtKuehlung : std::uint8_t {
    eakKuehldecke = 0,
    eakGeblaesekonvektor = 1,
    eakSplitUnit = 2,
    eakUeberRegelparameter = 3,
  };
  enum TEnumReglerBedienungSperrbar : std::uint8_t { erbsNein = 0, erbsImmerGesperrt = 1, erbsUeberBus = 2 };
  enum TEnumReglerAbschalten : std::uint8_t { eraNein = 0, eraUeberBus = 1 };
  enum TEnumFrostHitzeschutz : std::uint8_t { efhUeberFensterstatus = 0, efhFrostschutzAutomatik = 1 };
  enum TEnumFrostschutzAutomatik : std::uint8_t {
    efaAus = 0,
    efa02 = 1,
    efa03 = 2,
    efa04 = 3,
    efa05 = 4,
    efa06 = 5,
  };
  enum TEnumHeizenKuehlenUmschaltung : std::uint8_t { ehkuAutomatisch = 0, ehkuUeberObjekt = 1 };
  enum TEnumBetriebsartHeizenKuehlenReset : std::uint8_t {
    ebhkrHeizen = 0,
    ebhkrKuehlen = 1,
    ebhkrVorReset = 2,
  };
  enum TEnumAutoSendUmschaltung : std::uint8_t { easuBetriebsart = 0, easuAusgangsgroesse = 1 };
};

class K47_EXPORT TReglerFunktion : public TDataBasis, public T_DB_EnumReglerFunktion {
 public:
  static constexpr int Datentyp = ncK472ReglerFunktion;

  TReglerFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerFunktion() override;

  int GetQuickHelpIndexOffset() const override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int ListStyle() override;
  int GetIcon() override;
  bool AllowChild(int Datentyp) override;
  void Write(TDatenStruktur& record) override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  // Rows under four group titles, as the loops, the mode, the control kinds
  // and the access mode ask for them.
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool GlobalParameterEnabled() override;
  // Writes the marked parameters into another device's controller with the
  // same number of loops and operating mode: 4 written, 0 not applicable or
  // its chain incomplete, -9 refused.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  // Read by the device instance, the child objects and the button containers.
  std::uint8_t GetValueOfRegelkreise();
  std::uint8_t GetValueOfReglerBetriebsart();
  std::uint8_t GetValueOfReglerBedienungSperrbar();
  std::uint8_t GetValueOfStellgrHeizenKuehlenGemObjekt();
  // For the control-value output: 1 when every control kind in use is PWM,
  // 3 when some are, 2 when none is (or the combination is not offered).
  std::uint8_t GetArtZykluszeit();
  // True when a control kind in use is continuous PI.
  bool GetAutomatischesSenden();

  // True in full-access mode.
  bool GetAccessMode();

  // Grid handlers. Combo rows are taken at once, spin rows when their cell
  // is left; the other handlers change nothing.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  // Opens or closes a group; only every other call acts.
  void GridGroupTitleClick(TObject* sender, TCell& cell, int col, int row, int state);

  // Operating-mode and loop changes. The grid saves the settings the
  // change may reset, sets the defaults of the new mode and runs the change;
  // a refusal puts the saved settings back.
  void SaveValuesBetriebsart();
  void RestoreValuesBetriebsart();
  void SetDefaultValuesBetriebsart();
  bool ModifyReglerBetriebsart(bool interaktiv);
  bool ModifyRegelkreise();
  bool ModifyStellgrHeizenKuehlenGemObjekt(bool interaktiv);

  // Requests to the device instance (WM_USER_DEVICE); true when answered.
  // The class name of the first kind stays for callers that name it so.
  static constexpr std::uint8_t DeviceUpdateStellgroessenStatusAusgabe = DEV_UPDATE_STELLGROESSEN_STATUS_AUSGABE;
  bool CallUpdateTableStellgroessenStatusAusgabe(bool interaktiv);
  bool CallModifyTastenWippenFunktion();
  bool CallUpdateTableSollwerte(bool interaktiv);
  bool CallUpdateTableRaumtemperaturMessung(bool interaktiv);

  // Registers the copyable rows; called by the constructor.
  void SetGlobalParameter();

  // Communication objects, one member per group; true when every object
  // change succeeded. Groups of several objects ask the device instance
  // themselves when interactive.
  bool CreateObjects();
  bool DeleteObjects();
  bool ModifyBetriebsmodusUmschaltungObjekte(bool loeschen, bool interaktiv);
  bool ModifyArtHeizregelungObjekte(bool loeschen, bool interaktiv);
  bool ModifyArtKuehlregelungObjekte(bool loeschen, bool interaktiv);
  bool ModifyReglerBedienungSperrObjekte(bool loeschen, bool interaktiv);
  bool ModifyReglerSperrObjekte(bool loeschen, bool interaktiv);
  bool ModifyFensterstatusObjekte(bool loeschen, bool interaktiv);
  bool ModifyHeizenKuehlenUmschaltungObjekte(bool loeschen, bool interaktiv);
  bool ModifyReglerStandardObjekte(bool loeschen, bool interaktiv);
  bool ModifySperrobjektZusatzstufe(bool loeschen, bool interaktiv);
  // Every heating kind re-evaluates all heating objects, every cooling kind
  // all cooling objects.
  bool ModifyArtHeizregelungRk2Objekte(bool loeschen, bool interaktiv);
  bool ModifyArtZusatzstufeHeizenObjekte(bool loeschen, bool interaktiv);
  bool ModifyArtRegelungObjekte(bool loeschen, bool interaktiv);
  bool ModifyArtRegelungZusatzstufeObjekte(bool loeschen, bool interaktiv);
  bool ModifyArtKuehlregelungRk2Objekte(bool loeschen, bool interaktiv);
  bool ModifyArtZusatzstufeKuehlenObjekte(bool loeschen, bool interaktiv);

 private:
  struct TZeile;
  // The row of a tag; null for a tag without a row.
  static const TZeile* Zeile(int tag);
  // Adds the row of a tag; ersteZeile is passed to the row and then set.
  void AddZeile(TDrawGridSE* grid, int tag, bool& ersteZeile);
  bool SendDeviceRequest(std::uint8_t kind, bool interaktiv);
  // Deletion check of the device instance for the listed objects.
  bool LoeschenErlaubt(std::initializer_list<int> objekte);
  // ModifyObject for each (set, base number, offset) in turn, not asking.
  bool ModifyObjekte(std::initializer_list<std::array<int, 3>> objekte);
  // The control kinds the current loops and mode use; none for a
  // combination the grid does not offer.
  int BenutzteArten(std::uint8_t (&arten)[4]) const;

  int FQuickHelpIndexOffset;
  std::uint8_t eBetriebsmodusUmschaltung;
  std::uint8_t eRegelkreise;
  std::uint8_t eReglerBetriebsart;
  std::uint8_t eArtHeizregelung;
  std::uint8_t eArtHeizregelungRk2;
  std::uint8_t eArtKuehlregelung;
  std::uint8_t eArtKuehlregelungRk2;
  std::uint8_t eArtRegelung;
  std::uint8_t eArtRegelungZusatzstufe;
  std::uint8_t eArtZusatzstufeHeizen;
  std::uint8_t eArtZusatzstufeKuehlen;
  std::uint8_t eArtHeizung;
  std::uint8_t eArtHeizungRk2;
  std::uint8_t eArtZusatzheizung;
  std::uint8_t eArtKuehlung;
  std::uint8_t eArtKuehlungRk2;
  std::uint8_t eArtZusatzkuehlung;
  std::uint8_t eReglerBedienungSperrbar;
  std::uint8_t eReglerAbschalten;
  std::uint8_t eHeizenKuehlenUmschaltung;
  std::uint8_t eBetriebsartHeizenKuehlenReset;
  std::uint8_t eAutoSendUmschaltung;
  std::uint8_t eFrostHitzeschutz;
  std::uint8_t eFrostschutzAutomatik;
  std::uint8_t eSperrobjektZusatzstufe;
  std::uint8_t eStellgrHeizenKuehlenGemObjekt;
  std::uint8_t eVentilschutz;
  int nProportionalbereichHeizen;
  int nNachstellzeitHeizen;
  int nObereHysteresegrenze2PunktReglerHeizen;
  int nUntereHysteresegrenze2PunktReglerHeizen;
  int nProportionalbereichKuehlen;
  int nNachstellzeitKuehlen;
  int nObereHysteresegrenze2PunktReglerKuehlen;
  int nUntereHysteresegrenze2PunktReglerKuehlen;
  int nProportionalbereichZusatzHeizen;
  int nNachstellzeitZusatzHeizen;
  int nObereHysteresegrenze2PunktReglerZusatzHeizen;
  int nUntereHysteresegrenze2PunktReglerZusatzHeizen;
  int nProportionalbereichZusatzKuehlen;
  int nNachstellzeitZusatzKuehlen;
  int nObereHysteresegrenze2PunktReglerZusatzKuehlen;
  int nUntereHysteresegrenze2PunktReglerZusatzKuehlen;
  int nProportionalbereichHeizenRk2;
  int nNachstellzeitHeizenRk2;
  int nObereHysteresegrenze2PunktReglerHeizenRk2;
  int nUntereHysteresegrenze2PunktReglerHeizenRk2;
  int nProportionalbereichKuehlenRk2;
  int nNachstellzeitKuehlenRk2;
  int nObereHysteresegrenze2PunktReglerKuehlenRk2;
  int nUntereHysteresegrenze2PunktReglerKuehlenRk2;
  int nZyklischesSendenUmschaltung;
  int nVerzoegerungFensterstatus;
  int nFrostschutzdauerAutomatikBetrieb;

  // Copies taken before a mode or loop change (not stored).
  std::array<std::uint8_t, 17> SicherungArten{};
  std::array<int, 12> SicherungWerte{};
  // Groups "Allgemein", "Regelkreis 1", "Regelkreis 2", "Weitere
  // Einstellungen" and the title-click latch (not stored).
  TEnumGroupTitleState eGruppenStatus[4] = {gtsOffenStart, gtsOffenStart, gtsOffenStart, gtsOffenStart};
  bool bTitelKlickSperre = false;
};

}  // namespace MavuRtrFktK472
