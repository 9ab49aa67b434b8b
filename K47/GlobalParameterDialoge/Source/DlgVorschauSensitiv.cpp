/*
 * Reads and writes uncompressed bitmap files as TBild pixel buffers, draws a device face from the
 * rectangle tables, and implements the preview model TFDlgVorschauSensitiv.
 * FillVectorWithButtonData parses the tables of a bitmap id into button and rocker areas.
 * SetPreviewData then turns each device entry into a tagButtonData: its area is looked up by
 * number and kind and cut to the loaded picture. Bild_ keeps the loaded picture and Anzeige_ the
 * shown one; SelectButton rebuilds Anzeige_ from Bild_ with one area darkened, and RestoreImage
 * copies Bild_ back. A mouse move sets the hovered index, which a later click selects and posts to
 * the main window.
 */
#include "DlgVorschauSensitiv.h"

#include <LogFkt.h>
#include <WmUserMessages.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DlgTexte.h"

namespace K47 {
namespace {

// The rectangle tables: declared count, then [Left, Top, Right, Bottom] per number.
const char* const kTasten18 =
    "6 [0, 0, 0, 0], [0, 0, 0, 0], [15, 95, 94, 134], [95, 95, 173, 134], [15, 136, 94, 175], [95, 136, 173, 175]";
const char* const kWippen18 = "3 [0, 0, 0, 0], [15, 95, 173, 134], [15, 136, 173, 175]";
const char* const kTasten19 =
    "8 [0, 0, 0, 0], [0, 0, 0, 0], [15, 95, 94, 175], [95, 95, 173, 175], [15, 177, 94, 257], "
    "[95, 177, 173, 257], [15, 259, 94, 339], [95, 259, 173, 339]";
const char* const kWippen19 = "4 [0, 0, 0, 0], [15, 95, 173, 175], [15, 177, 173, 257], [15, 259, 173, 339]";
const char* const kTasten22 =
    "14 [0, 0, 0, 0], [0, 0, 0, 0], [15, 95, 94, 134], [95, 95, 173, 134], [15, 136, 94, 175], "
    "[95, 136, 173, 175], [15, 177, 94, 216], [95, 177, 173, 216], [15, 218, 94, 257], [95, 218, 173, 257], "
    "[15, 259, 94, 298], [95, 259, 173, 298], [15, 300, 94, 339], [95, 300, 173, 339]";
const char* const kWippen22 =
    "7 [0, 0, 0, 0], [15, 95, 173, 134], [15, 136, 173, 175], [15, 177, 173, 216], [15, 218, 173, 257], "
    "[15, 259, 173, 298], [15, 300, 173, 339]";

// Reads n bytes as a little-endian number, last byte first: bytes 36 00 00 00 give 54.
std::uint32_t Le(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
// Appends the n low bytes of v, lowest first, the inverse of Le.
void SchreibeLe(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Clips to the picture, so any bounds are accepted; right and bottom are exclusive like TRect.
void FuelleRechteck(TBild& b, int l, int t, int r, int u, std::uint32_t farbe) {
  for (int y = std::max(t, 0); y < std::min(u, b.Hoehe); ++y)
    for (int x = std::max(l, 0); x < std::min(r, b.Breite); ++x) b.Set(x, y, farbe);
}
// Draws four one-pixel strips along the inside edges of the exclusive rectangle.
void Rahmen(TBild& b, int l, int t, int r, int u, std::uint32_t farbe) {
  FuelleRechteck(b, l, t, r, t + 1, farbe);
  FuelleRechteck(b, l, u - 1, r, u, farbe);
  FuelleRechteck(b, l, t, l + 1, u, farbe);
  FuelleRechteck(b, r - 1, t, r, u, farbe);
}

}  // namespace

// ---------------------------------------------------------------- pictures

bool LadeBmp(const std::string& datei, TBild& bild) {
  LOG_FKT("LadeBmp");
  // Cleared first, so every false return leaves an empty picture.
  bild = TBild();
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) return false;
  // The header first: the picture's size decides how much is read, so a
  // large or foreign file is refused before its content is loaded.
  unsigned char p[54];
  if (!ein.read(reinterpret_cast<char*>(p), sizeof(p)) || p[0] != 'B' || p[1] != 'M') return false;
  const std::uint32_t offset = Le(p + 10, 4), kopf = Le(p + 14, 4);
  const std::int32_t breite = static_cast<std::int32_t>(Le(p + 18, 4));
  const std::int32_t hoeheRoh = static_cast<std::int32_t>(Le(p + 22, 4));
  const int ebenen = static_cast<int>(Le(p + 26, 2)), bits = static_cast<int>(Le(p + 28, 2));
  const std::uint32_t kompression = Le(p + 30, 4);
  // Accepts only headers of at least 40 bytes with one plane and 24 or 32 bits per pixel.
  if (kopf < 40 || ebenen != 1 || (bits != 24 && bits != 32)) return false;
  if (!(kompression == 0 || (kompression == 3 && bits == 32))) return false;
  // A negative height marks top-down rows; zero and sizes above 4096 are refused, which keeps the
  // later size arithmetic small.
  if (breite <= 0 || breite > 4096 || hoeheRoh == 0 || hoeheRoh < -4096 || hoeheRoh > 4096) return false;
  const int hoehe = hoeheRoh < 0 ? -hoeheRoh : hoeheRoh;
  // Rows are padded to four bytes: width 173 at 24 bits gives 519 bytes, rounded up to 520.
  const std::size_t zeile = ((static_cast<std::size_t>(breite) * bits / 8) + 3) & ~static_cast<std::size_t>(3);
  // The file must hold the rows the header names; only those are read.
  const std::size_t noetig = offset + zeile * static_cast<std::size_t>(hoehe);
  ein.seekg(0, std::ios::end);
  const std::streamoff groesse = ein.tellg();
  // A file shorter than offset plus all rows is refused before anything is allocated for the
  // pixels.
  if (groesse < 0 || static_cast<std::size_t>(groesse) < noetig) return false;
  std::string d(noetig - offset, '\0');
  ein.seekg(static_cast<std::streamoff>(offset));
  if (!ein.read(d.data(), static_cast<std::streamsize>(d.size()))) return false;
  const auto* pixel = reinterpret_cast<const unsigned char*>(d.data());
  TBild b(breite, hoehe);
  for (int y = 0; y < hoehe; ++y) {
    // With height 3 stored bottom-up, output row 0 comes from stored row 2.
    const int quelle = hoeheRoh > 0 ? hoehe - 1 - y : y;  // positive height: bottom-up rows
    const unsigned char* z = pixel + zeile * static_cast<std::size_t>(quelle);
    for (int x = 0; x < breite; ++x) {
      const unsigned char* px = z + static_cast<std::size_t>(x) * (bits / 8);
      // Bytes are stored blue, green, red; any fourth byte of a 32-bit pixel is not used.
      b.Set(x, y, (std::uint32_t{px[2]} << 16) | (std::uint32_t{px[1]} << 8) | px[0]);
    }
  }
  bild = std::move(b);
  return true;
}

bool SpeichereBmp(const std::string& datei, const TBild& bild) {
  LOG_FKT("SpeichereBmp");
  if (bild.Leer()) return false;
  // Always written as 24 bits, so the row size is width times 3 rounded up to four bytes.
  const std::uint32_t zeile = (static_cast<std::uint32_t>(bild.Breite) * 3 + 3) & ~3u;
  const std::uint32_t groesse = zeile * static_cast<std::uint32_t>(bild.Hoehe);
  std::string s = "BM";
  // File size is the 54-byte header (14 file bytes plus the 40-byte info block) plus all pixel
  // rows.
  SchreibeLe(s, 54 + groesse, 4);
  SchreibeLe(s, 0, 4);
  SchreibeLe(s, 54, 4);
  SchreibeLe(s, 40, 4);
  SchreibeLe(s, static_cast<std::uint32_t>(bild.Breite), 4);
  SchreibeLe(s, static_cast<std::uint32_t>(bild.Hoehe), 4);
  SchreibeLe(s, 1, 2);
  SchreibeLe(s, 24, 2);
  SchreibeLe(s, 0, 4);
  SchreibeLe(s, groesse, 4);
  SchreibeLe(s, 2835, 4);
  SchreibeLe(s, 2835, 4);
  SchreibeLe(s, 0, 4);
  SchreibeLe(s, 0, 4);
  // Rows are written bottom-up with a positive height, the order LadeBmp reverses.
  for (int y = bild.Hoehe - 1; y >= 0; --y) {
    std::string z;
    for (int x = 0; x < bild.Breite; ++x) {
      const std::uint32_t c = bild.Get(x, y);
      z += static_cast<char>(c & 0xFF);
      z += static_cast<char>((c >> 8) & 0xFF);
      z += static_cast<char>((c >> 16) & 0xFF);
    }
    // Pads the row with zero bytes up to the four-byte stride.
    z.resize(zeile, '\0');
    s += z;
  }
  std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
  aus.write(s.data(), static_cast<std::streamsize>(s.size()));
  // The result is the stream state after the write; a file that cannot be opened gives false.
  return static_cast<bool>(aus);
}

TBild ZeichneGeraetebild(int typNummer) {
  LOG_FKT("ZeichneGeraetebild");
  const std::string tasten = TFDlgVorschauSensitiv::Tabellen(typNummer).first;
  if (tasten.empty()) return TBild();
  // Type 18 has the short table, whose areas end at 175, so it gets the lower housing.
  const int hoehe = typNummer == 18 ? 192 : 354;
  TBild b(192, hoehe, 0xD8D8D8);
  // Housing with a darker edge.
  FuelleRechteck(b, 4, 4, 188, hoehe - 4, 0xF4F4F0);
  Rahmen(b, 4, 4, 188, hoehe - 4, 0x808080);
  Rahmen(b, 5, 5, 187, hoehe - 5, 0xB0B0B0);
  // Label field with the status LED and, for the variant with controller, the display.
  FuelleRechteck(b, 15, 15, 173, 85, typNummer == 19 ? 0x2E4A3A : 0xE8E8E0);
  Rahmen(b, 15, 15, 173, 85, 0x909090);
  if (typNummer == 19)
    for (int i = 0; i < 4; ++i) FuelleRechteck(b, 40 + 28 * i, 35, 60 + 28 * i, 65, 0x9BE0B0);
  FuelleRechteck(b, 160, 20, 166, 26, 0x30B040);
  // Button faces at the areas of the button table.
  std::vector<std::unique_ptr<TRect>> rects;
  // A temporary preview without a main window is used only to parse the table text; on a count
  // mismatch it still shows its message box.
  TFDlgVorschauSensitiv lesen(typNummer, nullptr);
  lesen.FillVectorWithButtonData(&rects, tasten);
  for (const auto& r : rects) {
    // Entries with no width or height are skipped, so they draw nothing.
    if (r->Right <= r->Left || r->Bottom <= r->Top) continue;
    FuelleRechteck(b, r->Left, r->Top, r->Right, r->Bottom, 0xFFFFFF);
    Rahmen(b, r->Left, r->Top, r->Right, r->Bottom, 0x707070);
    // A small LED and a ridge in the middle of each face.
    const int mx = (r->Left + r->Right) / 2, my = (r->Top + r->Bottom) / 2;
    FuelleRechteck(b, mx - 12, my - 1, mx + 12, my + 1, 0xC0C0C0);
    FuelleRechteck(b, r->Left + 5, r->Top + 5, r->Left + 9, r->Top + 9, 0xE08020);
  }
  return b;
}

void ChangeBmpBrightness(TBild* bild, int left, int top, int right, int bottom, int delta) {
  LOG_FKT("ChangeBmpBrightness");
  if (!bild) return;
  // The bounds come from outside data (rectangle tables against a picture
  // file): only pixels inside the picture are touched.
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  // Right and bottom are inclusive here, hence the limit is the last pixel index.
  const int x1 = std::min(right, bild->Breite - 1), y1 = std::min(bottom, bild->Hoehe - 1);
  auto klemme = [delta](std::uint32_t c, int shift) {
    // Each colour byte is shifted separately and clamped: byte 20 with delta -31 becomes 0, not a
    // borrow into the next byte.
    const int v = std::clamp(static_cast<int>((c >> shift) & 0xFF) + delta, 0, 255);
    return static_cast<std::uint32_t>(v) << shift;
  };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::uint32_t c = bild->Get(x, y);
      bild->Set(x, y, klemme(c, 16) | klemme(c, 8) | klemme(c, 0));
    }
}

// ---------------------------------------------------------------- the preview

TFDlgVorschauSensitiv::TFDlgVorschauSensitiv(int bmpKennung, HWND hWndMain)
    : _nBmpKennung(bmpKennung), _hWndMain(hWndMain) {
  LOG_FKT("TFDlgVorschauSensitiv::TFDlgVorschauSensitiv");
}

TFDlgVorschauSensitiv::~TFDlgVorschauSensitiv() {
  LOG_FKT("TFDlgVorschauSensitiv::~TFDlgVorschauSensitiv");
  // Releases the button data and both rectangle tables.
  CleanUpData();
}

std::pair<std::string, std::string> TFDlgVorschauSensitiv::Tabellen(int id) {
  switch (id) {
    case 18: return {kTasten18, kWippen18};
    case 19: return {kTasten19, kWippen19};
    case 22: return {kTasten22, kWippen22};
    // Two empty strings, which InitPreview and ZeichneGeraetebild take as an unknown id.
    default: return {};
  }
}

void TFDlgVorschauSensitiv::FormCreate() {
  LOG_FKT("TFDlgVorschauSensitiv::FormCreate");
  Caption_ = DlgText(11073);
  // May throw EVorschau for an unknown id, after its message box has been shown.
  InitPreview(_nBmpKennung);
}

void TFDlgVorschauSensitiv::InitPreview(int id) {
  LOG_FKT("TFDlgVorschauSensitiv::InitPreview");
  const auto [tasten, wippen] = Tabellen(id);
  // The tables are replaced only after this check; existing button data keeps the areas it was
  // given.
  if (tasten.empty()) {
    const std::string text = "Unknown Preview-Bitmap-Type! (_nBmpKennung = " + std::to_string(id) + ")";
    MessageBoxA(nullptr, text + "\nFile: " + __FILE__ + "\nLine: " + std::to_string(__LINE__) + "\n",
                "TFDlgVorschauSensitiv::InitPreview-Error", MB_OK | MB_ICONERROR);
    throw EVorschau(text);
  }
  FillVectorWithButtonData(&_vecTastenRect, tasten);
  FillVectorWithButtonData(&_vecWippenRect, wippen);
}

bool TFDlgVorschauSensitiv::FillVectorWithButtonData(std::vector<std::unique_ptr<TRect>>* liste,
                                                     const std::string& text) {
  LOG_FKT("TFDlgVorschauSensitiv::FillVectorWithButtonData");
  if (text.empty() || !liste) return false;
  // Cleared before parsing, so the old table is gone even when the new text is faulty.
  liste->clear();
  int anzahl = 0;
  // The leading number is the declared count; only the bracketed fields build the list.
  std::sscanf(text.c_str(), "%d", &anzahl);
  std::string rest = text;
  for (;;) {
    const auto auf = rest.find('[');
    if (auf == std::string::npos) break;
    rest.erase(0, auf + 1);
    const auto zu = rest.find(']');
    if (zu == std::string::npos) break;
    const std::string feld = rest.substr(0, zu);
    rest.erase(0, zu + 1);
    auto r = std::make_unique<TRect>();
    // Values that sscanf cannot read stay 0, giving an empty area.
    std::sscanf(feld.c_str(), "%d, %d, %d, %d", &r->Left, &r->Top, &r->Right, &r->Bottom);
    liste->push_back(std::move(r));
  }
  // kTasten18 declares 6 and has 6 brackets, so it returns true; on a mismatch the parsed list is
  // still kept.
  if (static_cast<int>(liste->size()) == anzahl) return true;
  MessageBoxA(nullptr,
              "Daten sind fehlerhaft! " + std::to_string(liste->size()) + " != " + std::to_string(anzahl), "",
              MB_OK | MB_ICONINFORMATION);
  return false;
}

void TFDlgVorschauSensitiv::SetBitmapKennung(int id) {
  LOG_FKT("TFDlgVorschauSensitiv::SetBitmapKennung");
  // The id is stored before InitPreview, which may throw for an unknown id.
  _nBmpKennung = id;
  InitPreview(id);
}

void TFDlgVorschauSensitiv::SetBitmap(const std::string& datei) {
  LOG_FKT("TFDlgVorschauSensitiv::SetBitmap");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(datei, ec)) {
    // On failure the id becomes -1 and the file name is cleared, but the previous picture stays.
    _nBmpKennung = -1;
    _sBmpFile.clear();
    throw EVorschau(DlgText(9137) + "\n" + datei);
  }
  TBild bild;
  if (!LadeBmp(datei, bild)) {
    _nBmpKennung = -1;
    _sBmpFile.clear();
    throw EVorschau("Fehler beim Lesen der Datei:\n" + datei);
  }
  Bild_ = std::move(bild);
  // Replacing the shown picture drops any highlight; _nSelectedButton keeps its value.
  Anzeige_ = Bild_;
  _sBmpFile = datei;
  // Areas taken before this picture are cut to it as well.
  for (auto& b : _vecButtonData) b->Rect = Beschnitten(b->Rect);
}

TRect TFDlgVorschauSensitiv::Beschnitten(const TRect& r) const {
  // Without a picture, areas are kept as the tables give them.
  if (Bild_.Leer()) return r;
  TRect c{std::clamp(r.Left, 0, Bild_.Breite), std::clamp(r.Top, 0, Bild_.Hoehe), std::clamp(r.Right, 0, Bild_.Breite),
          std::clamp(r.Bottom, 0, Bild_.Hoehe)};
  // An area wholly outside the picture collapses to an empty rectangle, which no point lies in.
  if (c.Right <= c.Left || c.Bottom <= c.Top) return TRect{};
  return c;
}

void TFDlgVorschauSensitiv::SetPreviewData(const std::vector<tagButtonData*>& liste) {
  LOG_FKT("TFDlgVorschauSensitiv::SetPreviewData");
  ClearButtonDataList();
  for (const tagButtonData* b : liste)
    if (b) AddToButtonDataList(b->Nummer, b->Art, b->Rect, b->Handle);
  // Indexes refer to the new list, so the old selection and hover are reset.
  _nSelectedButton = -1;
  _nMouseOverButton = -1;
}

TRect TFDlgVorschauSensitiv::GetRect(int nummer, const std::vector<std::unique_ptr<TRect>>& liste) {
  LOG_FKT("TFDlgVorschauSensitiv::GetRect");
  // Numbers are 1-based and cut to their low byte: 3 gives entry 2, 257 gives entry 0, and 0 or a
  // number past the table gives an empty area.
  const int n = static_cast<std::uint8_t>(nummer);
  if (n != 0 && n <= static_cast<int>(liste.size())) return *liste[static_cast<std::size_t>(n - 1)];
  return TRect{};
}

void TFDlgVorschauSensitiv::AddToButtonDataList(int nummer, std::uint8_t art, const TRect&, int handle) {
  LOG_FKT("TFDlgVorschauSensitiv::AddToButtonDataList");
  auto b = std::make_unique<tagButtonData>();
  b->Nummer = nummer;
  b->Art = art;
  b->Handle = handle;
  // Kind 0 looks up the button table; any other kind the rocker table.
  b->Rect = Beschnitten(GetRect(nummer, art == 0 ? _vecTastenRect : _vecWippenRect));
  _vecButtonData.push_back(std::move(b));
}

void TFDlgVorschauSensitiv::ClearButtonDataList() {
  LOG_FKT("TFDlgVorschauSensitiv::ClearButtonDataList");
  _vecButtonData.clear();
}

void TFDlgVorschauSensitiv::CleanUpData() {
  LOG_FKT("TFDlgVorschauSensitiv::CleanUpData");
  _vecButtonData.clear();
  _vecTastenRect.clear();
  _vecWippenRect.clear();
}

int TFDlgVorschauSensitiv::GetButtonIndex(int x, int y) const {
  LOG_FKT("TFDlgVorschauSensitiv::GetButtonIndex");
  if (x < 0 || y < 0) return -1;
  for (std::size_t i = 0; i < _vecButtonData.size(); ++i)
    if (_vecButtonData[i]->Rect.Contains(x, y)) return static_cast<int>(i);
  return -1;
}

TRect TFDlgVorschauSensitiv::GetButtonRect(int index) const {
  LOG_FKT("TFDlgVorschauSensitiv::GetButtonRect");
  if (index < 0 || index >= static_cast<int>(_vecButtonData.size())) return TRect{};
  return _vecButtonData[static_cast<std::size_t>(index)]->Rect;
}

bool TFDlgVorschauSensitiv::SelectButton(int index) {
  LOG_FKT("TFDlgVorschauSensitiv::SelectButton");
  bool ergebnis = false;
  if (index >= 0) {
    // Always starts from the loaded picture, so a previous highlight disappears.
    const TBild& erstes = Bild_;
    TBild zweites = erstes;
    const TRect q = Beschnitten(GetButtonRect(index));
    const TRect z{q.Left + 1, q.Top + 1, q.Right - 1, q.Bottom - 1};
    // An 80-pixel-wide area gives a 78-pixel destination, and destination column x reads source
    // column x*80/78.
    const int qb = q.Right - q.Left, qh = q.Bottom - q.Top, zb = z.Right - z.Left, zh = z.Bottom - z.Top;
    // The area's image shrinks into the destination, one pixel in on each side.
    if (zb > 0 && zh > 0 && !erstes.Leer())
      for (int y = 0; y < zh; ++y)
        for (int x = 0; x < zb; ++x)
          zweites.Set(z.Left + x, z.Top + y, erstes.Get(q.Left + x * qb / zb, q.Top + y * qh / zh));
    // Darkens the destination by 31 per colour byte; for an index past the list the area is empty,
    // nothing is drawn, and true is still returned.
    ChangeBmpBrightness(&zweites, z.Left, z.Top, z.Right, z.Bottom, -31);
    Anzeige_ = std::move(zweites);
    ergebnis = true;
  }
  // Stored even for a negative index, which clears the selection without touching the shown
  // picture.
  _nSelectedButton = index;
  return ergebnis;
}

bool TFDlgVorschauSensitiv::SelectButtonFromHandle(int handle) {
  LOG_FKT("TFDlgVorschauSensitiv::SelectButtonFromHandle");
  // Handles of 0 or less never match; otherwise the first entry with the handle is selected.
  if (handle <= 0) return false;
  for (std::size_t i = 0; i < _vecButtonData.size(); ++i)
    if (_vecButtonData[i]->Handle == handle) return SelectButton(static_cast<int>(i));
  return false;
}

void TFDlgVorschauSensitiv::RestoreImage() {
  LOG_FKT("TFDlgVorschauSensitiv::RestoreImage");
  Anzeige_ = Bild_;
}

void TFDlgVorschauSensitiv::CallUserPreviewClick(int handle) {
  LOG_FKT("TFDlgVorschauSensitiv::CallUserPreviewClick");
  // Posted, not sent, with the handle in WPARAM; handles of 0 or less are not reported.
  if (handle > 0) PostMessageA(_hWndMain, WM_USER_SELECTOBJECT, static_cast<WPARAM>(handle), 0);
}

void TFDlgVorschauSensitiv::ImgSensitivesBmpMouseMove(int x, int y) {
  LOG_FKT("TFDlgVorschauSensitiv::ImgSensitivesBmpMouseMove");
  const int index = GetButtonIndex(x, y);
  // The hand cursor shows exactly while the pointer is over some area.
  HandCursor_ = index >= 0;
  _nMouseOverButton = index;
}

void TFDlgVorschauSensitiv::ImgSensitivesBmpClick() {
  LOG_FKT("TFDlgVorschauSensitiv::ImgSensitivesBmpClick");
  // Acts on the index of the last mouse move, so a click without a prior move over an area does
  // nothing.
  if (_nMouseOverButton < 0) return;
  const int index = _nMouseOverButton;
  SelectButton(index);
  if (!_vecButtonData.empty() && index < static_cast<int>(_vecButtonData.size()))
    CallUserPreviewClick(_vecButtonData[static_cast<std::size_t>(index)]->Handle);
}

void TFDlgVorschauSensitiv::TimerCheckMouseStateTimer(bool sichtbar, bool mausUeberFenster) {
  LOG_FKT("TFDlgVorschauSensitiv::TimerCheckMouseStateTimer");
  // After an activation the highlight is redrawn once, on the first tick when the window is
  // visible; the flag stays set until then.
  if (sichtbar && _bActivated) {
    if (_nSelectedButton >= 0) SelectButton(_nSelectedButton);
    _bActivated = false;
  }
  // The hand cursor is dropped when the pointer leaves the window, since no mouse move reports
  // that.
  if (!mausUeberFenster) HandCursor_ = false;
}

bool TFDlgVorschauSensitiv::FormCloseQuery() {
  LOG_FKT("TFDlgVorschauSensitiv::FormCloseQuery");
  // Posted so the main window learns of the close.
  PostMessageA(_hWndMain, WM_USER_PREVIEWCLOSED, 0, 0);
  return true;
}

}  // namespace K47
