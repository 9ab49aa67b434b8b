#pragma once
// The services of the main form's save, import, export, clipboard and
// print commands: the file dialogs, the clipboard, the printer with its
// preview and the desktop's start of a program or document. The program
// installs the Qt ones (TFormMainKern::SpeichernDienste); tests install
// scripted ones. Without an installed service every file dialog answers
// Cancel, the clipboard is the program's own (TEigeneZwischenablage),
// nothing is printed and nothing is started. The small dialogs the
// commands open (import choice, jump to object, link to a group address,
// switching-time editors, global-parameter transfer) are reached through
// the dialogs' own service (DialogeDienst.h).
//
// Also the free helpers of these commands: the atomic file write, the
// device's file kind and the list of devices open for editing.
#include <WinUser.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace K47 {

// A file dialog as the main form sets it up.
struct TDateiDialog {
  bool Speichern = false;    // save dialog (else open dialog)
  std::string Titel;
  std::string Filter;        // "Text (*.x)|*.x|Alle Dateien (*.*)|*.*"
  std::string Endung;        // default extension without dot
  std::string Ordner;        // initial folder
  std::string Name;          // proposed name; takes the choice
  int HelpContext = 0;
};

// One line of a printed report: a tree node at its depth (0 = root).
struct TDruckZeile {
  int Ebene = 0;
  std::string Text;
  // The object's rows as its grid shows them: caption and value.
  std::vector<std::pair<std::string, std::string>> Werte;
};

// What the main form hands to the report: title, header lines, the tree.
struct TDruckBericht {
  bool Vorschau = false;
  std::string Titel;                 // the device name
  std::string Kopf;                  // the header text, lines separated by "\n"
  std::vector<TDruckZeile> Knoten;   // every node of the tree, depth first, with its grid
};

// The clipboard: blocks of bytes by format name.
class TZwischenablage {
 public:
  virtual ~TZwischenablage() = default;
  // Adds the block under the format; the blocks of other formats stay.
  virtual bool Setzen(const std::string& format, const std::string& bytes) = 0;
  // The block of the format; false when there is none.
  virtual bool Lesen(const std::string& format, std::string& bytes) = 0;
};

// The clipboard of the program itself, for runs without a desktop.
class TEigeneZwischenablage : public TZwischenablage {
 public:
  bool Setzen(const std::string& format, const std::string& bytes) override;
  bool Lesen(const std::string& format, std::string& bytes) override;

 private:
  std::map<std::string, std::string> Bloecke_;
};

class TSpeichernDienste {
 public:
  virtual ~TSpeichernDienste() = default;
  // A file dialog; false: cancelled. `dialog.Name` takes the choice.
  virtual bool DateiWaehlen(TDateiDialog& /*dialog*/) { return false; }
  // The device-picture preview window: opens it at the position (or, when
  // it is open, shows the picture of another id in it) and brings it to
  // the front; true when it is open afterwards. A picture that cannot be
  // loaded raises EVorschau and leaves no window.
  virtual bool VorschauOeffnen(int /*kennung*/, const std::string& /*bild*/, int /*top*/, int /*left*/) {
    return false;
  }
  virtual bool VorschauOffen() { return false; }
  virtual void VorschauPosition(int& top, int& left) { top = left = 10; }
  // The window closed itself: forget it.
  virtual void VorschauVergessen() {}
  // Highlights the area of the object with the Handle; the plain picture.
  virtual void VorschauSelect(int /*handle*/) {}
  virtual void VorschauRestore() {}
  // Prints the report, or shows its preview.
  virtual void Drucken(const TDruckBericht& /*bericht*/) {}
  // Starts a program or opens an existing local document with the desktop's
  // program, with the argument list (no shell). False: nothing was started.
  virtual bool Starten(const std::string& /*datei*/, const std::vector<std::string>& /*argumente*/) { return false; }
  // The clipboard; null: the program's own.
  virtual TZwischenablage* Zwischenablage() { return nullptr; }
};

// The services `dienste`, or, when null, the base ones, which choose no
// file and start nothing.
TSpeichernDienste& DiensteOderKeine(TSpeichernDienste* dienste);

// Writes the bytes into the file through a temporary file beside it that
// is renamed over it (DateiErsetzen), so a failed write leaves the old file
// whole. Throws EFCreateError when the folder does not exist, EWriteError
// when writing or renaming fails.
void SchreibeDateiSicher(const std::filesystem::path& datei, const void* daten, std::size_t laenge);

// The device's file kind from its type-number text: the extension "qk" +
// the last two characters, and the file filter "K472_<type> (*.ext)|*.ext|"
// + the all-files entry.
std::string DateiEndung(const std::string& typNummerText);
std::string DateiFilter(const std::string& typNummerText, const std::string& alleDateien);

// The list of devices open for editing ("NotClosed"): the comma text split
// and joined again, and the change on opening (at most 16 entries, the
// oldest goes first) and on closing.
std::vector<std::string> KommaListe(const std::string& text);
std::string KommaText(const std::vector<std::string>& liste);
// Answers whether the id was listed; adds it when not.
bool NotClosedOeffnen(std::vector<std::string>& liste, const std::string& id);
void NotClosedSchliessen(std::vector<std::string>& liste, const std::string& id);

// The text of a language id, or `ersatz` when the tables lack it.
std::string SpeichernText(int id, const char* ersatz);

}  // namespace K47
