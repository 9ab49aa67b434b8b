#pragma once
// TDlgLinkToGrpAddrModell: the model of the dialog "Mit Gruppenadresse
// verbinden", in which the user types one group address and a name to link
// the selected communication object to. It checks the address with the
// shared parser and hands main, middle and sub group and the name to the
// caller's places, only on OK. The Qt dialog TDlgLinkToGrpAddr shows it.
#include <cstdint>
#include <string>

namespace K47 {

constexpr char kTasteEnter = '\r';
constexpr char kTasteBackspace = '\b';

class TDlgLinkToGrpAddrModell {
 public:
  // stufen: 3 = three levels, any other value two. The four places belong to
  // the caller and are written only when OK succeeds.
  TDlgLinkToGrpAddrModell(int stufen, std::int16_t& haupt, std::int16_t& mittel, std::int16_t& unter,
                          std::string& name, const std::string& vorschlag);

  // Key filter of the address field: true when the character goes into the
  // field (digits, Backspace, the five separators). Enter runs BtnOkClick and
  // is not typed.
  bool EditGrpAddrKeyPress(char taste);
  // Enter runs BtnOkClick; every other key passes.
  bool EditGrpAddrNameKeyPress(char taste);
  // Parses the address (an invalid one shows the message and keeps the
  // dialog open; an empty one does nothing); on success writes the places
  // and ends with 1.
  void BtnOkClick();
  void BtnCancelClick() { ModalResult = 2; }
  // Closing the window by its system menu.
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }

  bool DreiStufen() const { return fStufen == 3; }

  std::string EditGrpAddr;      // starts with the proposed address
  std::string EditGrpAddrName;  // starts empty
  int ModalResult = 0;          // 0 while open, 1 OK, 2 Cancel

 private:
  int fStufen;
  std::int16_t& fHaupt;
  std::int16_t& fMittel;
  std::int16_t& fUnter;
  std::string& fName;
};

}  // namespace K47

namespace K47 {

// The entry road of TFormMain::CreateDlgLinkToGrpAddr: opens the dialog
// through the dialog service when `stufen` is 2 or 3 and answers true after
// OK, with main, middle, sub group and name set; false otherwise (places
// untouched).
bool LinkToGrpAddrAbfrage(int stufen, const std::string& vorschlag, std::int16_t& haupt, std::int16_t& mittel,
                          std::int16_t& unter, std::string& name);

}  // namespace K47
