#pragma once
// Models of the three small dialogs: the import choice (TFDlgImport), the
// one-line text input (TDlgMyInputQuery) and the object-number query
// (TDlgJumpToObj), and the three roads that open them through the dialog
// service (DialogeDienst.h). Their Qt dialogs are in DlgKleineView.h.
#include <functional>
#include <string>

namespace K47 {

// "Vorlage importieren": import with or without the template's ETS group
// addresses; without them is chosen at start.
class TFDlgImportModell {
 public:
  bool RBWithGroupAddress = false;
  int ModalResult = 0;
  void ButtonOkClick() { ModalResult = 1; }
  void ButtonCancelClick() { ModalResult = 2; }
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }
};

// One line of text. OK writes the text as typed, blanks kept, into the
// caller's place; Cancel leaves it untouched.
class TDlgMyInputQueryModell {
 public:
  TDlgMyInputQueryModell(std::string caption, std::string prompt, std::string& text, bool leerErlaubt);
  // The edit's text changed: without empty text allowed, OK is enabled
  // exactly when the text holds more than blanks.
  void EditTextChange(const std::string& text);
  // Enter or the button; nothing while OK is disabled.
  void btnOkClick();
  void btnCancelClick() { ModalResult = 2; }
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }

  const std::string Caption;
  const std::string Prompt;
  std::string EditText;  // empty at start
  bool BtnOkEnabled;
  int ModalResult = 0;

 private:
  std::string& fText;
  bool fLeerErlaubt;
};

// "Gehe zu Objekt": the object number as typed.
class TDlgJumpToObjModell {
 public:
  std::string EditObjNr;
  int ModalResult = 0;
  void BtnOkClick() { ModalResult = 1; }
  void BtnCancelClick() { ModalResult = 2; }
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }
  // The text as a decimal number, -1 when it is not one (or out of range).
  int ObjektNummer() const;
};

// The import question before a template is imported: true after OK, with
// mitGruppenadressen = the user chose the import with ETS group addresses;
// false after Cancel (nothing is to be imported).
bool DatenImportAbfrage(bool& mitGruppenadressen);

// The name query of the group-address dialogs: true after OK with `text`
// set to what was typed; false after Cancel with `text` untouched.
bool MyInputQuery(const std::string& caption, const std::string& prompt, std::string& text, bool leerErlaubt);

// The jump to an object: asks for the number and calls `springe` with it
// when it is a number of 0 or more; `springe` selects the object and
// answers true when it found the object and a project window to show it.
// Otherwise, after OK, "Objekt nicht gefunden." is shown. Cancel does
// nothing. True when the jump succeeded.
bool JumpToObject(const std::function<bool(int objektNummer)>& springe);

}  // namespace K47
