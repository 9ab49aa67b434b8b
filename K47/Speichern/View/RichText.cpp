// Rich text between text views and streams, and the print of a text view.
#include "RichText.h"

#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace K47 {

// Writes the edit's current selection to the stream as UTF-8 HTML; with no edit the stream is left
// untouched.
void GetRTFSelection(QTextEdit* edit, TMemoryStream& stream) {
  if (!edit) return;
  const QByteArray html = edit->textCursor().selection().toHtml().toUtf8();
  stream.Write(html.constData(), html.size());
}

// Reads from the stream's position to its end as UTF-8 HTML and inserts it at the cursor,
// replacing any selection, so callers rewind the stream first.
void PutRTFSelection(QTextEdit* edit, TMemoryStream& stream) {
  if (!edit) return;
  const std::int64_t rest = stream.Size() - stream.Position();
  if (rest <= 0) return;
  QByteArray html(static_cast<qsizetype>(rest), '\0');
  const std::int64_t gelesen = stream.Read(html.data(), rest);
  // Trimmed to what Read returned, so a short read leaves no trailing zero bytes.
  html.resize(static_cast<qsizetype>(gelesen));
  QTextCursor c = edit->textCursor();
  c.insertFragment(QTextDocumentFragment::fromHtml(QString::fromUtf8(html)));
  edit->setTextCursor(c);
}

void InsertRTF(QTextEdit* edit, const std::string& text) {
  if (!edit || text.empty()) return;
  TMemoryStream stream;
  stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
  stream.SetPosition(0);
  PutRTFSelection(edit, stream);
}

void CopyRTF(QTextEdit* quelle, QTextEdit* ziel) {
  TMemoryStream stream;
  GetRTFSelection(quelle, stream);
  stream.SetPosition(0);
  PutRTFSelection(ziel, stream);
}

// Inserts at the document end, then restores the user's selection, with signals and repaints held
// back so the jump to the end is never seen.
void AppendRTF(QTextEdit* edit, const std::string& text) {
  if (!edit) return;
  const bool signale = edit->blockSignals(true);
  const bool neuZeichnen = edit->updatesEnabled();
  edit->setUpdatesEnabled(false);
  const QTextCursor alt = edit->textCursor();
  const int anker = alt.anchor(), position = alt.position();
  QTextCursor ende(edit->document());
  ende.movePosition(QTextCursor::End);
  edit->setTextCursor(ende);
  InsertRTF(edit, text);
  QTextCursor zurueck(edit->document());
  zurueck.setPosition(anker);
  // Anchor first, then position with KeepAnchor, rebuilds the selection in its original direction;
  // offsets before the end are unchanged by the append.
  zurueck.setPosition(position, QTextCursor::KeepAnchor);
  edit->setTextCursor(zurueck);
  edit->setUpdatesEnabled(neuZeichnen);
  edit->viewport()->update();
  edit->blockSignals(signale);
}

void PrintRTF(QTextEdit* edit, const std::string& titel, QPrinter* drucker) {
  if (!edit) return;
  // Used only when no printer is passed, and it lives just for this call.
  QPrinter standard(QPrinter::HighResolution);
  QPrinter* p = drucker ? drucker : &standard;
  p->setDocName(QString::fromStdString(titel));
  edit->document()->print(p);
}

}  // namespace K47
