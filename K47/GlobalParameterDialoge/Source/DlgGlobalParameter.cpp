/*
 * A dialog shows the global parameters of one TDataBasis object and passes them on to a device
 * selection step. CreateDlgGlobalParameter builds the dialog and sets gOffen only while it is
 * shown. This lets WM_USER_GLOBALPARAMETERINIT, posted by combo changes and the "all" button,
 * reach GlobalParameterInit, which rebuilds the view through InitData. The constructor and
 * destructor bracket the object's session with BeginGlobalParameter and EndGlobalParameter. The
 * object's list style chooses between a list of child nodes, a grid the object fills itself, or
 * neither. On Next, the grid is turned into a text table of at most three columns and handed to
 * TDlgSelectDevice.
 */
#include "DlgGlobalParameter.h"

#include <DataBasis.h>
#include <LogFkt.h>
#include <WmUserMessages.h>

#include "DlgSelectDevice.h"
#include "GlobalParameterDienst.h"
#include "DlgTexte.h"

namespace K47 {
namespace {

// gOffen is reset both on a normal return and on an exception, so messages arriving after the
// dialog closes are ignored.
TDlgGlobalParameter* gOffen = nullptr;

std::string T(int id) { return DlgText(id); }

// Characters of a UTF-8 text, so that the table's columns line up with umlauts.
std::size_t Zeichen(const std::string& text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted: "Tür" is 4 bytes
  // but 3 characters.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TDlgGlobalParameter::TDlgGlobalParameter(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                                         std::vector<TGlobalParameterKnoten> kinder, int deviceId)
    : Kontext_(kontext), Objekt_(objekt), Kinder_(std::move(kinder)), DeviceId_(deviceId) {
  LOG_FKT("TDlgGlobalParameter::TDlgGlobalParameter");
  // A null object is allowed; it opens no session and gives list style 0.
  if (Objekt_) Objekt_->BeginGlobalParameter();
}

TDlgGlobalParameter::~TDlgGlobalParameter() {
  LOG_FKT("TDlgGlobalParameter::~TDlgGlobalParameter");
  if (Objekt_) Objekt_->EndGlobalParameter();
}

LRESULT TDlgGlobalParameter::WndProc(UINT msg, WPARAM, LPARAM) {
  LOG_FKT("TDlgGlobalParameter::WndProc");
  if (msg == WM_USER_DELETECELLEDITOR && Grid_) Grid_->DeleteZellenKomponente();
  return 0;
}

std::string TDlgGlobalParameter::Caption() const { return T(9262); }

void TDlgGlobalParameter::FormCreate() {
  LOG_FKT("TDlgGlobalParameter::FormCreate");
  Grid_ = std::make_unique<TDrawGridSE>();
  Grid_->OnEnterCell = [](TCell&, int, int) {};
  // FormCreate has to come first, because AktualisiereAnsicht does nothing while Grid_ is null.
  InitData(1, 0);
}

void TDlgGlobalParameter::InitData(int col, int row) {
  LOG_FKT("TDlgGlobalParameter::InitData");
  AktualisiereAnsicht(col, row);
}

void TDlgGlobalParameter::AktualisiereAnsicht(int col, int row) {
  LOG_FKT("TDlgGlobalParameter::AktualisiereAnsicht");
  if (!Grid_) return;
  Grid_->Clear();
  // Events are unbound before the rebuild, and the combo handler is bound again only in style 1,
  // after BuildInfoWindow has filled the grid.
  Grid_->UnbindEvents();
  Stil_ = Objekt_ ? Objekt_->ListStyle() : 0;
  if (Stil_ == 0) {
    ListItems_ = Kinder_;
    ListVisible_ = true;
    Grid_->Clear();
    Grid_->Visible = false;
  } else if (Stil_ == 1) {
    Grid_->BeginUpdate();
    Grid_->Clear();
    Grid_->AutoSize = Kontext_.GridAutoSize;
    // With auto size on, the default column width is 1 instead of the context's size.
    Grid_->DefaultColWidth = Kontext_.GridAutoSize ? 1 : Kontext_.GridColDefSize;
    Grid_->Visible = true;
    ListVisible_ = false;
    ListItems_.clear();
    Grid_->Clear();
    Grid_->VertLines = Grid_->HorzLines = true;
    Grid_->FixedCols = 0;
    Objekt_->BuildInfoWindow(Grid_.get(), nullptr, false, col, row);
    Grid_->UnbindEvents();
    Grid_->OnComboBoxChange = [this](TObject* s, TCell& c, int cc, int rr) { GridComboBoxChange(s, c, cc, rr); };
    // Whether Next is enabled follows the object's ChangeGlobalParameter answer after each
    // rebuild.
    NextEnabled_ = Objekt_->ChangeGlobalParameter();
    Grid_->EndUpdate();
  } else {
    ListVisible_ = false;
    ListItems_.clear();
    Grid_->Visible = false;
  }
  Grid_->Invalidate();
}

void TDlgGlobalParameter::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TDlgGlobalParameter::GridComboBoxChange");
  if (!sender || !Objekt_) return;
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!combo) return;
  Objekt_->SetGlobalParameterValue(cell.Tag, combo);
  // The rebuild is not done inside the grid's own event; it runs later from the posted message,
  // with the same column and row.
  PostMessageA(Kontext_.MainWnd, WM_USER_GLOBALPARAMETERINIT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

void TDlgGlobalParameter::BtnAllClick() {
  LOG_FKT("TDlgGlobalParameter::BtnAllClick");
  if (!Objekt_ || !Grid_) return;
  // The button toggles: if any row's column-2 cell is already marked as changed, every row is set
  // to gpvNichtAendern, otherwise every row is set to gpvAendern.
  bool gefunden = false;
  for (int r = 0; r < Grid_->RowCount() && !gefunden; ++r)
    if (TCell* c = Grid_->GetCell(2, r); c && Objekt_->ChangeParameter(c->Tag)) gefunden = true;
  const tagEnumGlobalParameterValue wert = gefunden ? gpvNichtAendern : gpvAendern;
  bool gesetzt = false;
  for (int r = 0; r < Grid_->RowCount(); ++r) {
    TCell* c = Grid_->GetCell(2, r);
    if (!c) continue;
    const int tag = c->Tag;
    Objekt_->SetGlobalParameterValue(tag, wert);
    Objekt_->SetGlobalParameterDependenciesToValue(tag, wert);
    gesetzt = true;
  }
  // A refresh is posted only if at least one cell was set.
  if (gesetzt) PostMessageA(Kontext_.MainWnd, WM_USER_GLOBALPARAMETERINIT, 2, 0);
}

void TDlgGlobalParameter::BtnNextClick() {
  LOG_FKT("TDlgGlobalParameter::BtnNextClick");
  // The OK result is set in advance and reset to mrNone when the table fails or the device
  // selection is not confirmed, which keeps the dialog open.
  ModalResult = mrOk;
  Versteckt_ = true;
  Hinweis_.clear();
  TStringList tabelle;
  if (!ParamTableToStringList(&tabelle)) {
    // Nothing can be carried to the next step: say so and stay here rather
    // than ending the wizard as if the transfer had been made.
    Versteckt_ = false;
    ModalResult = mrNone;
    Hinweis_ = "Die Parameter dieses Objekts lassen sich nicht als Tabelle darstellen; es wird nichts übertragen.";
    MessageBoxA(this, Hinweis_, T(9262), MB_OK | MB_ICONWARNING);
    return;
  }
  if (CreateDlgSelectDevice(&tabelle) != TDlgSelectDevice::mrOk) {
    Versteckt_ = false;
    ModalResult = mrNone;
  }
}

bool TDlgGlobalParameter::ParamTableToStringList(TStringList* liste) {
  LOG_FKT("TDlgGlobalParameter::ParamTableToStringList");
  if (!liste) return false;
  liste->Clear();
  // The widths array has room for three columns, so a wider grid is refused.
  if (!Grid_ || Grid_->GetColCount() > 3) return false;
  const int spalten = Grid_->GetColCount();
  std::size_t w[3] = {0, 0, 0};
  auto text = [this](int c, int r) {
    TCell* cell = Grid_->GetCell(c, r);
    return cell ? cell->Text : std::string();
  };
  for (int r = 0; r < Grid_->RowCount(); ++r)
    for (int c = 0; c < spalten; ++c) w[c] = std::max(w[c], Zeichen(text(c, r)));
  std::string rand = "+";
  for (std::size_t b : w) rand += std::string(b, '-') + "+";
  liste->Add(rand);
  // Each row becomes cells padded to the column width between "|" marks, so "Tür" in a column 4
  // wide gives "|Tür |"; a border line goes between rows and after the last one, and no rows give
  // two border lines.
  for (int r = 0; r < Grid_->RowCount(); ++r) {
    std::string zeile = "|";
    for (int c = 0; c < spalten; ++c) zeile += SetNewStringLength(text(c, r), static_cast<unsigned>(w[c])) + "|";
    liste->Add(zeile);
    if (r + 1 < Grid_->RowCount()) liste->Add(rand);
  }
  liste->Add(rand);
  return true;
}

std::string TDlgGlobalParameter::SetNewStringLength(const std::string& text, unsigned laenge) {
  LOG_FKT("TDlgGlobalParameter::SetNewStringLength");
  // A width of 0 always gives an empty string.
  if (laenge == 0) return std::string();
  std::string ergebnis;
  unsigned n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) {
      // The loop stops at the first lead byte past the limit, so a multi-byte character is never
      // cut; "Jalousie" at 4 gives "Jalo", and "Tür" at 5 gives "Tür" plus two spaces.
      if (n == laenge) break;
      ++n;
    }
    ergebnis += text[i];
  }
  ergebnis.append(laenge - n, ' ');
  return ergebnis;
}

int TDlgGlobalParameter::CreateDlgSelectDevice(TStringList* tabelle) {
  LOG_FKT("TDlgGlobalParameter::CreateDlgSelectDevice");
  TDlgSelectDevice dlg(Kontext_, Objekt_, DeviceId_, tabelle);
  dlg.FormCreate();
  return ZeigeDlgSelectDevice(dlg);
}

int CreateDlgGlobalParameter(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                             std::vector<TGlobalParameterKnoten> kinder, int deviceId) {
  LOG_FKT("TFormMain::CreateDlgGlobalParameter");
  // Without Cdi or Instanz no dialog is built, so BeginGlobalParameter is never called and mrNone
  // is returned.
  if (!kontext.Cdi || !kontext.Instanz) return TDlgGlobalParameter::mrNone;
  TDlgGlobalParameter dlg(kontext, objekt, std::move(kinder), deviceId);
  dlg.FormCreate();
  gOffen = &dlg;
  int ergebnis = TDlgGlobalParameter::mrCancel;
  try {
    ergebnis = ZeigeDlgGlobalParameter(dlg);
  } catch (...) {
    gOffen = nullptr;
    throw;
  }
  gOffen = nullptr;
  return ergebnis;
}

void GlobalParameterInit(WPARAM wParam, LPARAM lParam) {
  LOG_FKT("TFormMain::GlobalParameterInit");
  // wParam and lParam carry the column and row that were posted with the message.
  if (gOffen) gOffen->InitData(static_cast<int>(wParam), static_cast<int>(lParam));
}

// Returns null whenever no global parameter dialog is being shown.
TDlgGlobalParameter* GetOffenerDlgGlobalParameter() { return gOffen; }

}  // namespace K47
