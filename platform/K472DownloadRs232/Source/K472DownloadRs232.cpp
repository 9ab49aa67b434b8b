// The serial-download library's five entry points: scripted answers when a
// script is named, Qt dialogs when a display is there, defaults otherwise.
#include "K472DownloadRs232.h"

#include <Win1252.h>
#include <WinUser.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace K472DownloadRs232 {
namespace {

// ---- the options record (20 bytes, little-endian) --------------------------

struct TOptionen {
  // Port, Repeat and Mode take 16 bits each in the record, Baud 32 bits, and each flag one byte.
  unsigned Port = 1, Baud = 19200, Repeat = 3, Mode = 2;
  bool Continue = false, Ask = true, Sound = false;
};

// Decodes the 20-byte record little-endian: Port from bytes 0-1, Baud from 4-7, Repeat from 8-9,
// the flags from 12, 13 and 14 (any nonzero byte is true), Mode from 16-17. Example: bytes 00 4B
// 00 00 at 4-7 give Baud 0x4B00 = 19200.
TOptionen Lesen(const std::uint8_t* b) {
  TOptionen o;
  o.Port = b[0] | (b[1] << 8);
  // The top byte is widened to unsigned before the shift, so a byte of 0x80 or more does not shift
  // into the sign bit of an int.
  o.Baud = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<unsigned>(b[7]) << 24);
  o.Repeat = b[8] | (b[9] << 8);
  o.Continue = b[12] != 0;
  o.Ask = b[13] != 0;
  o.Sound = b[14] != 0;
  o.Mode = b[16] | (b[17] << 8);
  return o;
}

// Writes the same layout. The memset zeroes the bytes between the fields, and Port, Repeat and
// Mode keep only their low 16 bits.
void Schreiben(const TOptionen& o, std::uint8_t* b) {
  std::memset(b, 0, 20);
  b[0] = o.Port & 0xFF, b[1] = (o.Port >> 8) & 0xFF;
  for (int i = 0; i < 4; ++i) b[4 + i] = (o.Baud >> (8 * i)) & 0xFF;
  b[8] = o.Repeat & 0xFF, b[9] = (o.Repeat >> 8) & 0xFF;
  b[12] = o.Continue, b[13] = o.Ask, b[14] = o.Sound;
  b[16] = o.Mode & 0xFF, b[17] = (o.Mode >> 8) & 0xFF;
}

// Reads a text field of at most groesse bytes at offset and converts it from Windows-1252 to
// UTF-8. strnlen stops at the first zero byte, so a field filled to its size with no terminator
// still ends at its boundary.
std::string Feld(const TGeraeteSatz& g, std::size_t offset, std::size_t groesse) {
  return Win1252ToUtf8(std::string(g.Bytes + offset, strnlen(g.Bytes + offset, groesse)));
}

// Joins the address text (bytes 0-9), the maker (10-60) and the device text (61-111) with '|' for
// the log lines.
std::string GeraetText(const TGeraeteSatz& g) {
  return Feld(g, 0, 10) + "|" + Feld(g, 10, 51) + "|" + Feld(g, 61, 51);
}

// ---- script and record ---------------------------------------------------------

struct TSkript {
  // True whenever the variable names a nonempty file, even one that cannot be opened; while it is
  // true, MitAnzeige shows no dialog.
  bool Aktiv = false;
  std::deque<std::string> Zeilen;
  // Set by an abort line and consumed by the progress window's next abort query.
  bool Abbruch = false;
};

constexpr const char* kGelesen = "K472_DOWNLOADRS232_SKRIPT_GELESEN";

// Built once per load of the library, on first use. Blank lines and lines starting with '#' are
// dropped, then the counter's number of leading lines is skipped. Example: a counter of 3 and five
// script lines leave the last two.
TSkript& Skript() {
  static TSkript s = [] {
    TSkript t;
    if (const char* datei = std::getenv("K472_DOWNLOADRS232_SKRIPT"); datei && *datei) {
      t.Aktiv = true;
      std::ifstream in(datei);
      for (std::string z; std::getline(in, z);)
        if (!z.empty() && z[0] != '#') t.Zeilen.push_back(z);
      // The program loads the library for each command: the lines answered
      // under an earlier load are counted in the process's environment.
      if (const char* n = std::getenv(kGelesen); n)
        for (long k = std::strtol(n, nullptr, 10); k > 0 && !t.Zeilen.empty(); --k) t.Zeilen.pop_front();
    }
    return t;
  }();
  return s;
}

// Removes the front line and raises the counter in the environment, so a later load of the library
// skips that line too. Both calls in Antwort make it only while a line is present.
void Verbraucht() {
  TSkript& s = Skript();
  s.Zeilen.pop_front();
  const char* n = std::getenv(kGelesen);
  ::setenv(kGelesen, std::to_string((n ? std::strtol(n, nullptr, 10) : 0) + 1).c_str(), 1);
}

// Appends one line per call when the variable names a file; opening in append mode keeps the lines
// from earlier loads.
void Protokoll(const std::string& zeile) {
  if (const char* datei = std::getenv("K472_DOWNLOADRS232_PROTOKOLL"); datei && *datei) {
    std::ofstream out(datei, std::ios::app);
    out << zeile << "\n";
  }
}

// The next script line for a dialog of that name, split into its answer and
// its settings; false when the script has none (the default answer counts).
bool Antwort(const std::string& dialog, int& antwort, std::map<std::string, std::string>& werte) {
  TSkript& s = Skript();
  while (!s.Zeilen.empty()) {
    std::istringstream in(s.Zeilen.front());
    std::string name;
    in >> name;
    // An abort line is consumed and only sets the flag; the loop then looks at the following line
    // for this dialog.
    if (name == "abort") {
      Verbraucht();
      s.Abbruch = true;
      continue;
    }
    // A line meant for another dialog stays in place for the call it belongs to, and this call
    // keeps its default answer.
    if (name != dialog) return false;
    Verbraucht();
    in >> antwort;
    // Words of the form key=value fill werte; words without '=' are ignored, and a repeated key
    // keeps its last value. Example: "options 1 port=3 mode=4" gives answer 1 with port 3 and mode
    // 4.
    for (std::string w; in >> w;) {
      const auto gleich = w.find('=');
      if (gleich != std::string::npos) werte[w.substr(0, gleich)] = w.substr(gleich + 1);
    }
    return true;
  }
  return false;
}

// Dialogs appear only with no script active, with a QApplication, and on a platform other than
// offscreen or minimal; otherwise each entry point keeps its default answer.
bool MitAnzeige() {
  return !Skript().Aktiv && qApp && QGuiApplication::platformName() != "offscreen" &&
         QGuiApplication::platformName() != "minimal";
}

// ---- the progress dialog: a window that receives the target system's texts
// (WM_COPYDATA, line 1 or 2) and answers its abort query (WM_USER + 1).

class TFortschritt : public TWindow {
 public:
  // Without a display no widgets are made and the window only answers messages; the labels stay
  // null, which WndProc checks.
  explicit TFortschritt(const TGeraeteSatz& geraet) {
    if (!MitAnzeige()) return;
    Dialog_ = std::make_unique<QDialog>(QApplication::activeWindow());
    Dialog_->setWindowTitle(QString::fromUtf8("Download RS232"));
    auto* lay = new QVBoxLayout(Dialog_.get());
    lay->addWidget(new QLabel(QString::fromStdString(Feld(geraet, 0, 10) + "  " + Feld(geraet, 61, 51))));
    Zeile_[0] = new QLabel;
    Zeile_[1] = new QLabel;
    lay->addWidget(Zeile_[0]);
    lay->addWidget(Zeile_[1]);
    auto* abbrechen = new QPushButton(QString::fromUtf8("Abbrechen"));
    lay->addWidget(abbrechen);
    // The cancel button only sets the flag; the target system learns of it at its next abort
    // query.
    QObject::connect(abbrechen, &QPushButton::clicked, [this] { Abbruch_ = true; });
    // Not modal, so the constructor returns at once and the download goes on while the window is
    // open.
    Dialog_->setModal(false);
    Dialog_->show();
  }
  LRESULT WndProc(UINT msg, WPARAM /*wParam*/, LPARAM lParam) override {
    if (msg == WM_COPYDATA && lParam) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // With a null lpData the length is taken as 0, so no bytes are read from it.
      const std::string text =
          Win1252ToUtf8(std::string(static_cast<const char*>(cds->lpData), cds->lpData ? cds->cbData : 0));
      // dwData 2 selects the second line; any other value goes to the first.
      const int zeile = cds->dwData == 2 ? 1 : 0;
      // Only a changed text is logged, so repeated updates of one line leave a single log entry,
      // while the label is set on every message.
      if (Letzter_[zeile] != text) {
        Letzter_[zeile] = text;
        Protokoll("progress " + std::to_string(zeile + 1) + " " + text);
      }
      if (Zeile_[zeile]) Zeile_[zeile]->setText(QString::fromStdString(text));
      return 1;
    }
    // The abort query moves a pending scripted abort into the window's own flag. That flag is
    // never cleared, so this query and every later one answer 1.
    if (msg == WM_USER + 1) {
      if (Skript().Abbruch) {
        Skript().Abbruch = false;
        Abbruch_ = true;
      }
      return Abbruch_ ? 1 : 0;
    }
    return 0;
  }

 private:
  std::unique_ptr<QDialog> Dialog_;
  QLabel* Zeile_[2] = {nullptr, nullptr};
  std::string Letzter_[2];
  bool Abbruch_ = false;
};

// The single progress window of this load; opening a new one destroys the previous one.
std::unique_ptr<TFortschritt>& Offen() {
  static std::unique_ptr<TFortschritt> f;
  return f;
}

// Parses with base 0, so "0x10" and "16" both give 16 and a leading 0 reads as octal. A missing
// key or characters after the number keep alt, while an empty value such as "port=" gives 0.
int ZahlOder(const std::map<std::string, std::string>& w, const char* name, int alt) {
  const auto it = w.find(name);
  if (it == w.end()) return alt;
  char* ende = nullptr;
  const long v = std::strtol(it->second.c_str(), &ende, 0);
  return ende && *ende == 0 ? static_cast<int>(v) : alt;
}

}  // namespace
}  // namespace K472DownloadRs232

using namespace K472DownloadRs232;

// Returns 1 when the options were confirmed and 2 otherwise. A null record answers 2 without
// reading the script.
extern "C" int _ShowDownloadRs232Options(void* /*owner*/, std::uint8_t* options) {
  if (!options) return 2;
  TOptionen o = Lesen(options);
  int antwort = 2;
  std::map<std::string, std::string> w;
  if (Antwort("options", antwort, w)) {
    // Scripted values override the fields read from the record, and keys that are not named keep
    // the current value; the flags take any nonzero number as true.
    o.Port = ZahlOder(w, "port", o.Port);
    o.Baud = ZahlOder(w, "baud", o.Baud);
    o.Repeat = ZahlOder(w, "repeat", o.Repeat);
    o.Mode = ZahlOder(w, "mode", o.Mode);
    o.Continue = ZahlOder(w, "continue", o.Continue) != 0;
    o.Ask = ZahlOder(w, "ask", o.Ask) != 0;
    o.Sound = ZahlOder(w, "sound", o.Sound) != 0;
  } else if (MitAnzeige()) {
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(QString::fromUtf8("Download RS232 - Optionen"));
    auto* form = new QFormLayout(&d);
    auto* port = new QSpinBox;
    // The spin box clamps a stored port outside 1 to 16, and on OK that clamped value is written
    // back.
    port->setRange(1, 16);
    port->setValue(static_cast<int>(o.Port));
    form->addRow(QString::fromUtf8("COM-Schnittstelle"), port);
    auto* weiter = new QCheckBox;
    weiter->setChecked(o.Continue);
    form->addRow(QString::fromUtf8("Fortsetzungsmodus"), weiter);
    auto* fragen = new QCheckBox;
    fragen->setChecked(o.Ask);
    form->addRow(QString::fromUtf8("Nach Geräteanschluss fragen"), fragen);
    auto* ton = new QCheckBox;
    ton->setChecked(o.Sound);
    form->addRow(QString::fromUtf8("Ton"), ton);
    auto* modus = new QComboBox;
    // The items carry the mode numbers 2 and 4; any stored mode other than 4 shows the first item,
    // so OK writes 2 for it. Baud and Repeat have no control and pass through unchanged.
    modus->addItem(QString::fromUtf8("Applikation"), 2);
    modus->addItem(QString::fromUtf8("Applikation ohne Adresse"), 4);
    modus->setCurrentIndex(o.Mode == 4 ? 1 : 0);
    form->addRow(QString::fromUtf8("Download"), modus);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(knoepfe);
    antwort = d.exec() == QDialog::Accepted ? 1 : 2;
    if (antwort == 1) {
      o.Port = static_cast<unsigned>(port->value());
      o.Continue = weiter->isChecked();
      o.Ask = fragen->isChecked();
      o.Sound = ton->isChecked();
      o.Mode = static_cast<unsigned>(modus->currentData().toInt());
    }
  }
  // Only a confirmed answer rewrites the caller's record; a cancelled or unanswered call leaves it
  // as it was.
  if (antwort == 1) Schreiben(o, options);
  Protokoll("options " + std::to_string(antwort) + " port=" + std::to_string(o.Port) + " continue=" +
            std::to_string(o.Continue) + " ask=" + std::to_string(o.Ask) + " mode=" + std::to_string(o.Mode));
  return antwort;
}

// Returns 1 when the device is connected and 2 when cancelled; with no script and no display it
// answers 2.
extern "C" int _ShowDownloadRs232ConnectDevice(void* /*owner*/, TGeraeteSatz geraet, int /*eins*/) {
  int antwort = 2;
  std::map<std::string, std::string> w;
  if (Antwort("connect", antwort, w)) {
    // The scripted user plugs the next device in: its serial line.
    for (const auto& [name, wert] : w)
      if (name.rfind("K47_COM", 0) == 0) ::setenv(name.c_str(), wert.c_str(), 1);
  } else if (MitAnzeige()) {
    const QString text = QString::fromStdString("Bitte schließen Sie das Gerät an:\n\n" + Feld(geraet, 0, 10) + "\n" +
                                                Feld(geraet, 10, 51) + "\n" + Feld(geraet, 61, 51));
    antwort = QMessageBox::question(QApplication::activeWindow(), QString::fromUtf8("Download RS232"), text,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                  ? 1
                  : 2;
  }
  Protokoll("connect " + GeraetText(geraet) + " -> " + std::to_string(antwort));
  return antwort;
}

// Creates the window that receives the progress texts and the abort query, and hands it out as a
// TWindow pointer. It stays owned here until the close call or the next open.
extern "C" void* _ShowDownloadRs232ProgressDialog(void* /*owner*/, TGeraeteSatz geraet) {
  Offen() = std::make_unique<TFortschritt>(geraet);
  Protokoll("progress open " + GeraetText(geraet));
  return static_cast<TWindow*>(Offen().get());
}

extern "C" int _ShowDownloadRs232StatusMessage(bool erfolg, const char* text, int /*eins*/, int /*null*/,
                                               bool continueMode, bool sound) {
  int antwort = 0;
  std::map<std::string, std::string> w;
  const std::string t = text ? Win1252ToUtf8(text) : std::string();
  // A scripted status line only sets the answer: no sound is played and no message is shown.
  if (Antwort("status", antwort, w)) {
  } else if (MitAnzeige()) {
    if (sound) QApplication::beep();
    if (continueMode) {
      // In continue mode yes answers 6 and no answers 7; otherwise the plain message always
      // answers 1.
      antwort = QMessageBox::question(QApplication::activeWindow(), QString::fromUtf8("Download RS232"),
                                      QString::fromStdString(t + "\n\nNächstes Gerät programmieren?"),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                    ? 6
                    : 7;
    } else {
      QMessageBox box(erfolg ? QMessageBox::Information : QMessageBox::Warning, QString::fromUtf8("Download RS232"),
                      QString::fromStdString(t), QMessageBox::Ok, QApplication::activeWindow());
      box.exec();
      antwort = 1;
    }
  }
  Protokoll(std::string("status ") + (erfolg ? "ok" : "failed") + " \"" + t + "\" continue=" +
            std::to_string(continueMode) + " sound=" + std::to_string(sound) + " -> " + std::to_string(antwort));
  return antwort;
}

// Destroys the progress window and its dialog. Returns 1 when one was open and 0 otherwise, so a
// second close answers 0.
extern "C" int _CloseDownloadRs232ProgressDialog() {
  const bool offen = Offen() != nullptr;
  Offen().reset();
  Protokoll("progress close");
  return offen ? 1 : 0;
}
