#pragma once
// Rich text between text views and streams, and the print of a text view.
// The rich text is Qt's (the HTML form of its rich-text document): a
// selection is written into a stream, a stream's text replaces the
// selection, a view's selection is copied into another view, a text is
// inserted or appended, and a view's whole contents are printed.
#include <Classes.h>

#include <string>

class QPrinter;
class QTextEdit;

namespace K47 {

// Writes the view's selection as rich text into the stream at its position.
void GetRTFSelection(QTextEdit* edit, TMemoryStream& stream);
// Replaces the view's selection by the rich text from the stream's
// position to its end.
void PutRTFSelection(QTextEdit* edit, TMemoryStream& stream);
// Replaces the selection by the rich text; an empty text does nothing.
void InsertRTF(QTextEdit* edit, const std::string& text);
// Copies the source's selection into the target, replacing its selection.
void CopyRTF(QTextEdit* quelle, QTextEdit* ziel);
// Appends the rich text at the end; the selection stays where it was, and
// the view neither signals nor redraws in between.
void AppendRTF(QTextEdit* edit, const std::string& text);
// Prints the view's whole contents under the document title; on the
// default printer when none is given.
void PrintRTF(QTextEdit* edit, const std::string& titel, QPrinter* drucker = nullptr);

}  // namespace K47
