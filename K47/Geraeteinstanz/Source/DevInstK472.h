#pragma once
// TDeviceInstanzK472: the device instance of the push-button sensor K472.
// The main form makes one for every ETS device it opens. Beside what the
// abstract TDeviceInstanz does for every device, it knows which function
// objects a K472 has: it builds the tree of a new device, writes the
// device's records into the BLOB and rebuilds the objects from them, checks
// the version of stored data, answers the requests that the function
// objects send to the main window (WM_USER_DEVICE, WM_USER_DATENTRANSPORT),
// resets the device and brings its objects in line with ETS, and creates
// and deletes the four function families when the device system object's
// switches change.
//
// The code is split by area: DevInstK472.cpp (class, flags, preview data,
// deletion), DevInstK472_Daten.cpp (stored data, version check, reload),
// DevInstK472_Nachrichten.cpp (requests), DevInstK472_Neu.cpp (new device,
// reset, sync), DevInstK472_Kopie.cpp (copy and paste of a button),
// DevInstK472_Import.cpp (import of a device configuration) and one file per
// function family.
#include <DevInst.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace MavuK472 {
class TTs7System;
class TTs7Display;
}  // namespace MavuK472
namespace MavuRtrFktK472 {
class THeizungsuhr;
class TReglerFunktion;
}  // namespace MavuRtrFktK472
namespace MavuStrFktK472 {
class TSteuerFunktion;
}

namespace K47 {

// One button or rocker of the device picture, for the preview window.
struct TRectK472 {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct tagPreviewData {
  int Nummer = 0;           // number of the button or rocker, from 1
  std::uint8_t Art = 0;     // 0 button, 1 rocker
  TRectK472 Rect;           // all 0 when made; the preview works with it
  int Handle = 0;           // Handle of the button or rocker object
};

// The device-picture preview while it is open. The preview window installs
// itself with SetVorschauDienst when it opens and removes itself (null)
// when it closes; the device instance hands it the preview list.
class TVorschauDienst {
 public:
  virtual ~TVorschauDienst() = default;
  virtual void SetPreviewData(const std::vector<tagPreviewData>& liste) = 0;
};
void SetVorschauDienst(TVorschauDienst* dienst);
TVorschauDienst* GetVorschauDienst();

// What a new device asks of the main form when an init file is to be
// imported (init modes 1 and 2). The main form installs it; without one
// both imports fail, and the device is built with its defaults.
class TGeraetImportDienst {
 public:
  virtual ~TGeraetImportDienst() = default;
  // Lets the user choose a data file and imports it; false when nothing
  // was imported.
  virtual bool ImportUserDaten() = 0;
  // Imports the data file into the current device; false on failure.
  virtual bool DatenImport(const std::string& datei) = 0;
};
void SetGeraetImportDienst(TGeraetImportDienst* dienst);

// Switches the tree's redrawing off for a scope, on again on every way out
// (no tree: nothing).
class TBaumSperre {
 public:
  explicit TBaumSperre(TFormVerwBasis* form);
  ~TBaumSperre();
  TBaumSperre(const TBaumSperre&) = delete;
  TBaumSperre& operator=(const TBaumSperre&) = delete;

 private:
  TFormVerwBasis* Form;
};

// A group address that an import creates, and the group-address check's
// decision for one address (DevInstK472_Import.h).
struct TImportNeueGa;
struct TImportGaWahl;

class TDeviceInstanzK472 : public TDeviceInstanz {
 public:
  // Data version of the stored data: 1.01.
  static constexpr int VersionMajor = 1;
  static constexpr int VersionMinor = 1;

  TDeviceInstanzK472(TFormMainBasis* owner, const DAL_DEVICE* device, TFormVerwBasis* formVerw);

  // ---- virtual operations of the base, in their order ----------------------
  bool DeviceRessourceCheckVerbindungen(int subgroupId, bool flag) override;
  ~TDeviceInstanzK472() override;
  // The new device: from the init file (init modes 1 and 2) or with its
  // defaults. The defaults are one change of the device: what it had (a
  // reset's objects, the communication objects ETS holds for it without
  // data) goes and the default objects come, or, when ETS refuses a step,
  // the device and ETS stay as they were, with one message. False, after
  // a message, when the device was not made.
  bool CreateNewDevice(HWND mainWnd) override;
  // A new device's values are learnt by making it as a change that is
  // always given back, unseen and silent, when any parameter of 100 and
  // above is off its default; every such parameter is then compared with
  // them.
  bool ParameterEinesNeuenGeraets(HWND mainWnd) override;
  bool UserDeviceMessage(HWND mainWnd, tagWmUserDevice* request) override;
  // 1 answered, 0 not.
  int WmUserDatenTransport(HWND mainWnd, tagRecDatenTransport* request) override;
  // "SX Version:1.01 Typ:Ixar/K472_<type number>".
  std::string GetVersion() override;
  bool VersionCheck(TDatenManager<TDatenStruktur>* daten, const std::string& version, bool anzeigen) override;
  bool GetCopyData(TDataBasis* objekt, TStringList* liste) override;
  void InitDataMainStruktur() override;
  bool Einfuegen(TDataBasis* objekt, TStringList* liste) override;
  bool CopyDBDatenToStruktur(std::list<int>& handles) override;
  void CopyStrukturDatenToDB(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream) override;
  // Does nothing: false.
  bool CheckForDeleteGlobalDeviceObjects(bool flag) override;
  // The device made anew (CreateNewDevice) with the address from ETS and
  // the windows rebuilt; false, with the device as it was, when ETS
  // refused.
  bool Reset(bool anzeigen) override;
  TDataBasis* GetPointerFromHandle(int handle) override;
  void SetPreviewData() override;
  bool DatenAbgleich(bool flag1, bool flag2) override;
  void SetInitModus(char modus) override;
  void SetInitDatei(const std::string& datei) override;
  void SetImportDatei(const std::string& datei) override;
  char GetInitModus() override;
  std::string GetInitDatei() override;
  std::string GetImportDatei() override;
  // 1 imported, 0 failed (the device is as it was when the data were
  // refused before any change), 2 the user cancelled the group-address
  // check (nothing changed).
  int IxarImport(TMemoryStream* daten, bool mitGruppenAdressen) override;
  static constexpr int ImportFehler = 0;
  static constexpr int ImportErfolg = 1;
  static constexpr int ImportAbgebrochen = 2;

  // ---- copy, paste and import (DevInstK472_Kopie.cpp, DevInstK472_Import.cpp) ----
  // The child part of a button's copy data: each child record with its
  // chain of secondary records, then the live child's own children.
  void GetAllChildData(TDataBasis* objekt, TStringList* liste);
  // Pastes the copied records into the parent's children, each by its
  // Datentyp (a communication object by its state value in Param9); false
  // when one of them found no record or refused.
  bool PasteDataToAllChilds(TDataBasis* parent, TDatenManager<TDatenStruktur>* daten, std::string& text);
  // Puts the imported records into the device: its ETS objects are made
  // anew from the imported parameter values, their ids taken over and, with
  // group addresses, linked; then the device is reloaded from the records.
  bool IxarImportAbgleich(TDatenManager<TDatenStruktur>* daten, bool mitGruppenAdressen);
  // Creates the group addresses in the project, in list order; stops with
  // false (after a message) at the first that cannot be created.
  bool ImportCreateNewGroupAddresses(const std::list<TImportNeueGa>& liste);
  static void GetMainMiddleAndSubGroupAddr(int adresse, bool dreiStufen, int& main, int& middle, int& sub);

  // ---- the family handlers, in family order --------------------------------
  // Each answers the result of what it did for the request, false for a
  // request it does not serve; it sets erkannt when the sender belongs to
  // its family.
  virtual bool UserDeviceMessage_TastsensorFunktion(HWND mainWnd, tagWmUserDevice* request, bool& erkannt);
  virtual bool WmUserDatenTransport_TastsensorFunktion(HWND mainWnd, tagRecDatenTransport* request, bool& erkannt);
  virtual bool UserDeviceMessage_RaumtemperaturReglerFunktion(HWND mainWnd, tagWmUserDevice* request, bool& erkannt);
  virtual bool WmUserDatenTransport_RaumtemperaturReglerFunktion(HWND mainWnd, tagRecDatenTransport* request,
                                                                 bool& erkannt);
  virtual bool UserDeviceMessage_SzenenFunktion(HWND mainWnd, tagWmUserDevice* request, bool& erkannt);
  virtual bool WmUserDatenTransport_SzenenFunktion(HWND mainWnd, tagRecDatenTransport* request, bool& erkannt);
  virtual bool UserDeviceMessage_SteuerFunktion(HWND mainWnd, tagWmUserDevice* request, bool& erkannt);
  virtual bool WmUserDatenTransport_SteuerFunktion(HWND mainWnd, tagRecDatenTransport* request, bool& erkannt);
  // Removes the object's node, its record with its secondary chain and the
  // object itself; with notify the project windows are told to refresh.
  virtual bool DeleteInstanz(TDataBasis* objekt, bool flag, bool notify);

  // ---- system flags, preview, lookup ------------------------------------------
  MavuK472::TTs7System* GetPointerFromSystem();
  // The six download options of the device system object; without one the
  // outputs keep their values.
  void GetSystemFlags(bool& f1, bool& f2, bool& f3, bool& f4, bool& f5, bool& f6);
  void SetSystemFlags(bool f1, bool f2, bool f3, bool f4, bool f5, bool f6);
  bool SetDbDataUserDeviceParam(bool wert);
  bool SetDbDataSzenen(bool wert);
  bool SetDbDataHeizungsuhr(bool wert);
  bool SetDbDataSteuerFunktion1(bool wert);
  bool SetDbDataSteuerFunktion2(bool wert);

  void CleanUpPreviewData();
  void InitializePreviewData(int nummer, std::uint8_t art, int handle);
  const std::vector<tagPreviewData>& GetPreviewList() const { return PreviewList; }

  bool DeleteAllChildsFromDatentyp(TDataBasis* parent, std::int16_t datentyp, bool flag, bool notify);

  // The default name of an object by its Datentyp; false when none.
  bool GetDefaultName(TDataBasis* sender, std::string* text);

  // The display object below the device system object, or null.
  MavuK472::TTs7Display* GetPointerDisplay();
  // Builds the display under the parent; false when it has one already.
  bool CreateDisplay(HWND mainWnd, TDataBasis* parent, bool anzeigen);
  MavuRtrFktK472::THeizungsuhr* GetPointerHeizungsuhr();
  MavuStrFktK472::TSteuerFunktion* GetPointerSteuerFunktion(TDataBasis* system, int nummer);

  // The device type of the version text ("Ixar/K472_<type>") from ETS's
  // type-number parameter: its low byte when it holds the application
  // number (0x1812 -> 18), else the number itself.
  static int GeraeteTyp(int typNummer);

  // ---- the creation marks of this device's data ---------------------------------
  // Kept per device, so that saving one device never writes another
  // device's marks; also copied to the data module when set, for display.
  const std::string& GetSwCreatedVersion() const { return SwCreatedVersion; }
  const std::string& GetSwCreatedDate() const { return SwCreatedDate; }
  bool GetGlobalParamTag() const { return GlobalParamTag; }
  void SetGlobalParamTag(bool wert) { GlobalParamTag = wert; }

  // ---- the function families ----------------------------------------------------
  // Follow the device system object's switches: create or delete the family.
  bool ModifyTastsensorFunktion(HWND mainWnd, MavuK472::TTs7System* system);
  bool ModifyReglerFunktion(HWND mainWnd, MavuK472::TTs7System* system);
  bool ModifySzenenFunktion(HWND mainWnd, MavuK472::TTs7System* system);
  bool ModifySteuerFunktion(HWND mainWnd, MavuK472::TTs7System* system, int nummer);
  // 0 failed, 1 created, 2 there is one already.
  int CreateTastsensorFunktion(HWND mainWnd, TDataBasis* system, bool anzeigen);
  bool CreateReglerFunktion(HWND mainWnd, TDataBasis* system, bool anzeigen);
  bool CreateSzenenFunktion(HWND mainWnd, TDataBasis* system, bool anzeigen);

  // Rebuild of one record's object by family; true when the family took it.
  bool InitDaten_TastsensorFunktion(TDatenStruktur& record);
  bool InitDaten_RaumtemperaturReglerFunktion(TDatenStruktur& record);
  bool InitDaten_SzenenFunktion(TDatenStruktur& record);
  bool InitDaten_SteuerFunktion(TDatenStruktur& record);

  // Push-button family (DevInstK472_TastsensorFunktion.cpp; the classes
  // come through TTastsensorKlassen, DevInstK472_Tastsensor.h).
  bool CreateTsSperrverhalten(TDataBasis* root, bool anzeigen);
  bool CreateTsBetaetigung(TDataBasis* root, bool anzeigen);
  bool CreateTsTaste(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer);
  bool CreateTsWippe(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer);
  bool CreateTsWippeStatus(TDataBasis* wippe, bool anzeigen, int nummer);
  bool DeleteTastsensorFunktion(TDataBasis* system);
  bool DeleteTsSperrverhalten(TDataBasis* root);
  bool DeleteTsBetaetigung(TDataBasis* root);
  bool DeleteTsTaste(TDataBasis* betaetigung, int nummer);
  // 0 failed, 1 deleted, 2 refused by the user.
  int DeleteTastenPaar(TDataBasis* betaetigung, int a, bool fragen, int b);
  int DeleteTsWippe(TDataBasis* betaetigung, int nummer, bool fragen);
  bool DeleteTsWippeStatus(TDataBasis* wippe);
  bool ModifyTsBetaetigung(TDataBasis* betaetigung);
  bool CheckCreateKeyFunction(int) { return true; }
  // Let every button and rocker adapt its function (or its values) to the
  // device's settings, asking first when ask is set; false when refused.
  // The functions adapt all or none, as one change of the device.
  bool CheckTastenWippenFkt(bool fragen);
  bool CheckTastenWippenFktValues(bool fragen);
  bool ModifyTastenWippenFunktion(bool fragen) { return CheckTastenWippenFkt(fragen); }
  bool ModifyTastenWippenFunktionValues(bool fragen) { return CheckTastenWippenFktValues(fragen); }

  // Controller family (DevInstK472_RaumtemperaturReglerFunktion.cpp).
  bool CreateReglerSollwerte(TDataBasis* regler, bool anzeigen);
  bool CreateReglerFunktionalitaet(TDataBasis* regler, bool anzeigen);
  bool CreateReglerRaumtemperaturMessung(TDataBasis* regler, bool anzeigen);
  bool CreateReglerStellgroessenStatusAusgabe(TDataBasis* regler, bool anzeigen);
  bool CreateHeizungsuhr(TDataBasis* regler, bool anzeigen);
  bool DeleteReglerFunktion(TDataBasis* system);
  bool DeleteReglerSollwerte(TDataBasis* regler);
  bool DeleteReglerFunktionalitaet(TDataBasis* regler);
  bool DeleteReglerRaumtemperaturMessung(TDataBasis* regler);
  bool DeleteReglerStellgroessenStatusAusgabe(TDataBasis* regler);
  bool DeleteHeizungsuhr(TDataBasis* regler);
  bool UpdateTableRaumtemperaturMessung(TDataBasis* regler, bool fragen);
  bool UpdateTableSollwerte(TDataBasis* regler, bool fragen);
  bool UpdateTableStellgroessenStatusAusgabe(TDataBasis* regler, bool fragen);
  bool ModifyHeizungsuhrAktivValue(bool aktiv);

  // Scene family (DevInstK472_SzenenFunktion.cpp).
  bool CreateSzene(TDataBasis* szenenFunktion, bool knoten);
  // The number of scenes below the scene function; nummer := the smallest
  // free scene number.
  int GetTreePosSzene(TDataBasis* szenenFunktion, int& nummer);
  bool CreateSzenenInstanz(TDataBasis* szenenFunktion);
  bool DeleteSzenenFunktion(TDataBasis* system);
  bool DeleteSzenenInstanzen(TDataBasis* szenenFunktion);
  bool ModifyDefaultValueSzenenAusgaenge(TDataBasis* szenenFunktion, int ausgang, bool flag);
  bool AskUserBeforModifyDatentyp(TDataBasis* szenenFunktion, int ausgang);
  bool AskUserBeforModifyWerteTyp(TDataBasis* szenenFunktion, int ausgang);

  // Control-function family (DevInstK472_SteuerFunktion.cpp).
  bool CreateSteuerFunktion(TDataBasis* system, bool anzeigen, int nummer);
  bool DeleteSteuerFunktion(TDataBasis* system, int nummer);
  TDataBasis* GetSteuerFunktion(TDataBasis* system, int nummer);

 protected:
  // The version type "Ixar/K472_<type number>".
  std::string GetVersionTyp();
  bool VersionConvertDBData(TDatenManager<TDatenStruktur>* daten, int major, int minor);
  // The main window of the program (the data module's), for new objects.
  HWND MainWnd() const;
  // The program's language text of that id, of which the names of new
  // objects are made; empty for an id without text.
  static std::string NamensText(int id);
  // The local date and time as text, for "Create=" and the creation date.
  virtual std::string JetztText();
  // Sets this device's creation marks ("unknown" for an empty text).
  void SetzeErstellung(const std::string& version, const std::string& datum);
  // Cuts every chain of secondary records at a Next that names a missing
  // record, another object's record or a record of the chain again; one
  // text per cut.
  std::vector<std::string> PruefeKetten(std::vector<TDatenStruktur>& records);
  // The device's name as ETS handed it over.
  std::string GeraeteName() const;
  // Every project window lets go of the objects it shows and builds its
  // tree anew from the object map, with one device root and the
  // group-address folder, showing the nodes it showed before where their
  // objects still exist.
  void AnsichtNeuAufbauen();
  // Removes from ETS the communication objects of every current record of
  // one (by its display order); false when ETS refuses one (named in a
  // message unless the refusal was shown already). Within a change the
  // walk ends there; else it goes on.
  bool EtsObjekteEntfernen();
  // Removes from ETS the communication objects it holds for the device
  // that no live object stands for (a device whose making was broken off
  // by an older program left them without data): each one's device
  // parameter goes back to 0. False when ETS refuses.
  bool EtsRestEntfernen();
  // Empties the device within the open change: the communication objects
  // in ETS (EtsObjekteEntfernen, EtsRestEntfernen), then every object with
  // its records and nodes, and the preview list. False when ETS refuses.
  bool GeraetEntfernen();
  // The device system object of a new device with its button count, the
  // device object.
  MavuK472::TTs7System* NeuesSystem(HWND mainWnd, std::int32_t tasten);
  // A new device's default objects, from its system object on; false when
  // a step fails (ETS refused).
  bool StandardObjekte(HWND mainWnd, std::int32_t tasten);
  // ---- the patterns the four families share (DevInstK472_Familien.cpp) ----
  // The first live child of the parent (by the parent's child records) of
  // that Datentyp that passes the test; null when none.
  TDataBasis* SucheKind(TDataBasis* parent, int datentyp, const std::function<bool(TDataBasis*)>& passt = {});
  // A new object below the parent: position id, record, object list, and
  // its node when shown.
  void NeuesObjekt(TDataBasis* parent, TDataBasis* objekt, int posId, bool anzeigen);
  // Switching a family (other than the push-button family) on or off after
  // the device system object's switches. On: create (answers whether the
  // family was made), then the push-button family. Off: the deletion
  // question for the family's objects (and the push-button family's when
  // no switch is on) is asked before anything changes, then the buttons'
  // functions are adapted, then the family (and the push-button family)
  // is deleted.
  // A switch-off without the family's root (wurzel), or one that loeschbar
  // (when given) refuses, is refused before anything changes.
  bool FamilieSchalten(MavuK472::TTs7System* system, bool ein, const std::function<bool()>& erzeugen,
                       TDataBasis* wurzel, const std::function<bool()>& loeschen,
                       const std::function<bool()>& loeschbar = {});
  // Whether the controller has all five of its setting objects; only then
  // can it be deleted.
  bool ReglerVollstaendig(TDataBasis* regler);
  // Whether any of the five function switches of the system object is on.
  static bool EinSchalterAn(MavuK472::TTs7System* system);
  // The button (art 0) or rocker (art 1) with the number below the
  // actuation, with its preview entry: 2 there is one already, 1 made anew
  // with its function (neu := it), 0 it could not be made (nothing stays).
  int NeueTasteOderWippe(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer, std::uint8_t art,
                         TDataBasis*& neu);
  // The buttons and rockers below the actuation settings that its bytes
  // ask for, added to teile; false when one is missing (the settings then
  // cannot be deleted) or the device has no pairs.
  bool TeileDerBetaetigung(TDataBasis* betaetigung, std::vector<TDataBasis*>& teile);
  // The same for the whole push-button family below the system object;
  // false also without its root or disable-behaviour object.
  bool TeileDesTastsensors(TDataBasis* system, std::vector<TDataBasis*>& teile);
  // Gives up in ETS the communication objects of the buttons and rockers
  // (a rocker's status object first) before any of them is removed, as one
  // change of the device: when ETS refuses one, false, and the change (with
  // the one it is part of) is given back.
  bool GibObjekteFrei(const std::vector<TDataBasis*>& teile);
  // A function that its button or rocker gives up (DEV_FUNKTION_LOESCHEN):
  // its record with the follow-on records and the object go (held by the
  // open change until it is kept).
  void VerwirfFunktion(TDataBasis* funktion);
  // What a change of the device notes of the K472 beyond records and
  // objects: the buttons' and rockers' functions, the preview list and
  // what each project window shows; and puts back, the project windows
  // rebuilt, when it is given back.
  void AenderungMerken() override;
  void AenderungZurueckgenommen() override;
  // Remove the actuation settings with its buttons and rockers, or one
  // rocker with its status object, whose objects were given up already.
  bool EntferneBetaetigung(TDataBasis* betaetigung);
  bool EntferneWippe(TDataBasis* betaetigung, int nummer);

  // ---- copy, paste and import --------------------------------------------------
  // The secondary records behind a live record, each found below its head;
  // ends at a missing record or one already taken.
  std::vector<TDatenStruktur> LebendeFolge(const TDatenStruktur& kopf);
  void KinderZeilen(TDataBasis* objekt, TStringList& zeilen, std::set<int>& besucht);
  bool PasteKinder(TDataBasis* parent, const std::vector<TDatenStruktur>& records, std::string& text,
                   std::set<int>& besucht);
  // A pasted button or rocker makes the communication objects its function
  // now needs.
  bool ObjekteNachEinfuegen(TDataBasis* objekt);
  // The links of the imported records after the group-address check: each
  // record's link moves from the address it came with to the chosen one
  // (judged once per record); a chosen 0 or an address the project does not
  // hold removes it.
  void ImportAdressenUmschreiben(TDatenManager<TDatenStruktur>& daten,
                                 const std::map<std::uint16_t, TImportGaWahl>& wahl);

  // The number and kind (0 button, 1 rocker) of a button or rocker object
  // for the preview list; false for any other object.
  virtual bool GetVorschauNummer(TDataBasis* objekt, int& nummer, std::uint8_t& art);

  static constexpr char VersionFormat[] = "SX Version:%d.%02d Typ:%s";
  std::vector<tagPreviewData> PreviewList;
  std::string InitDatei;
  std::string ImportDatei;
  char InitModus = 0;
  std::string SwCreatedVersion = "unknown";
  std::string SwCreatedDate = "unknown";
  bool GlobalParamTag = false;
  // The buttons' and rockers' functions at the start of the open change.
  struct TFunktionsStaende;
  std::shared_ptr<TFunktionsStaende> Staende;
};

}  // namespace K47
