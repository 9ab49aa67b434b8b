#pragma once
// The quick help of the project window: the section "#id<n>" of the
// quick-help file, read as plain text (".txt") or as rich text (".rtf",
// through a small reader that keeps only the text), and the rules that cut
// the section out. The extension is compared exactly; other files are not
// read at all.
#include <string>
#include <vector>

namespace K47 {

enum class TSchnellhilfeArt { Keine, Txt, Rtf };

// "#id" followed by n in decimal.
std::string SchnellhilfeSchluessel(int n);
TSchnellhilfeArt SchnellhilfeArt(const std::string& datei);

// Plain text: the lines after the first line that, in lower case, equals the
// key, up to the next line starting with "#id" (any case) or the end. No
// such line: no lines.
std::vector<std::string> SchnellhilfeTxtAbschnitt(const std::vector<std::string>& zeilen, int n);

// The plain text of rich text: paragraphs and line breaks end with CR LF,
// escaped characters are decoded (Windows-1252 and Unicode escapes), and
// destinations that hold no text (font and colour tables, pictures, ...)
// are skipped.
std::string RtfNachText(const std::string& rtf);

// Rich text: from two characters after the end of the key's first
// occurrence (any case) up to the next "#id" after that; the whole text is
// cut away when the key is missing. With `index` a first line "Index: "
// and the key.
std::string SchnellhilfeRtfAbschnitt(const std::string& text, int n, bool index);

// Reads section n of the file into `text` (lines joined with CR LF).
// False, text untouched, for a file that is neither ".txt" nor ".rtf";
// throws Exception when the file cannot be read.
bool LiesSchnellhilfe(const std::string& datei, int n, bool index, std::string& text);

}  // namespace K47
