// The group-address entry dialog's model: key filter, OK and Cancel.
#include "DlgLinkToGrpAddr.h"

#include <LogFkt.h>

#include "GrpAdrText.h"

namespace K47 {

// The five references are kept, not copied, so the caller's variables must outlive the model. The
// address field starts with the proposal as given.
TDlgLinkToGrpAddrModell::TDlgLinkToGrpAddrModell(int stufen, std::int16_t& haupt, std::int16_t& mittel,
                                                 std::int16_t& unter, std::string& name,
                                                 const std::string& vorschlag)
    : EditGrpAddr(vorschlag), fStufen(stufen), fHaupt(haupt), fMittel(mittel), fUnter(unter), fName(name) {
  LOG_FKT("TDlgLinkToGrpAddr::TDlgLinkToGrpAddr");
}

bool TDlgLinkToGrpAddrModell::EditGrpAddrKeyPress(char taste) {
  // Returning false keeps the Enter character out of the field.
  if (taste == kTasteEnter) {
    BtnOkClick();
    return false;
  }
  // Letters and other characters are refused. The separators come from IstGrpAdrTrenner.
  return (taste >= '0' && taste <= '9') || taste == kTasteBackspace || IstGrpAdrTrenner(taste);
}

bool TDlgLinkToGrpAddrModell::EditGrpAddrNameKeyPress(char taste) {
  if (taste == kTasteEnter) {
    BtnOkClick();
    return false;
  }
  return true;
}

void TDlgLinkToGrpAddrModell::BtnOkClick() {
  LOG_FKT("TDlgLinkToGrpAddr::BtnOkClick");
  std::int16_t haupt = 0, mittel = 0, unter = 0;
  // The address is parsed into locals, so a failed parse leaves the caller's places and
  // ModalResult unchanged. DreiStufen selects the two- or three-level form.
  if (!StringToGrpAddr(EditGrpAddr, DreiStufen(), haupt, mittel, unter)) return;
  fHaupt = haupt;
  fMittel = mittel;
  fUnter = unter;
  // The name is taken as typed and may be empty.
  fName = EditGrpAddrName;
  ModalResult = 1;
}

}  // namespace K47

#include "DialogeDienst.h"

namespace K47 {

bool LinkToGrpAddrAbfrage(int stufen, const std::string& vorschlag, std::int16_t& haupt, std::int16_t& mittel,
                          std::int16_t& unter, std::string& name) {
  LOG_FKT("TFormMain::CreateDlgLinkToGrpAddr");
  // Any other level count answers false without opening the dialog, so the places stay untouched.
  if (stufen != 2 && stufen != 3) return false;
  TDlgLinkToGrpAddrModell modell(stufen, haupt, mittel, unter, name, vorschlag);
  return GetDialogeDienst().ZeigeLinkToGrpAddr(modell) == 1;
}

}  // namespace K47
