// The file dialogs of the read-out and reconstruction commands with Qt.
// The filter text has the form "Text (*.x)|*.x|Other (*.*)|*.*;".
#include "MainStrassen.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace K47 {

namespace {

// "A (*.a)|*.a|B (*.*)|*.*;" -> "A (*.a);;B (*.*)"
QString QtFilter(const std::string& filter) {
  // Splitting on '|' alternates display names and patterns, so only the even indexes are names: "A
  // (*.a)|*.a|B (*.*)|*.*;" gives "A (*.a)", "*.a", "B (*.*)", "*.*;", and indexes 0 and 2 are
  // kept.
  const QStringList teile = QString::fromStdString(filter).split('|');
  QStringList namen;
  for (int i = 0; i < teile.size(); i += 2)
    if (!teile[i].trimmed().isEmpty()) namen << teile[i].trimmed();
  // Qt separates the entries of a name filter with ";;".
  return namen.join(";;");
}

class TQtStrassenDialoge : public TStrassenDialoge {
 public:
  bool DateiWaehlen(bool speichern, const std::string& titel, const std::string& filter, const std::string& endung,
                    std::string& name) override {
    // The incoming name is the dialog's starting path, and it stays unchanged when the dialog is
    // cancelled.
    QFileDialog d(QApplication::activeWindow(), QString::fromStdString(titel), QString::fromStdString(name));
    d.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a file that does not exist yet, while opening only accepts an existing file.
    d.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt adds this suffix when the typed name has none.
    d.setDefaultSuffix(QString::fromStdString(endung));
    if (!filter.empty()) d.setNameFilter(QtFilter(filter));
    // Cancelling, or accepting with nothing selected, returns false and leaves `name` as it was.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    name = d.selectedFiles().first().toStdString();
    return true;
  }
};

}  // namespace

TStrassenDialoge* QtStrassenDialoge() {
  // One dialog object is created on the first call and kept for the life of the program.
  static TQtStrassenDialoge dialoge;
  return &dialoge;
}

}  // namespace K47
