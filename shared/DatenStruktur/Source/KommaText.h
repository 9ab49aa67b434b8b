#pragma once
// Comma text: the item rules of the record line, and the split of record
// text into lines. Internal to the record library.
#include <string>
#include <string_view>
#include <vector>

// Splits one line into items: leading codes 1..32 are skipped; an item that
// starts with a double quote runs to the next undoubled double quote (doubled
// ones stand for one; a missing closing quote takes the rest of the line
// without its last character); any other item runs up to a comma or a code
// 0..32. A comma that is the line's last character adds an empty item. The
// text ends at the first NUL.
std::vector<std::string> SplitKommaText(std::string_view line);

// Joins items with single commas; an item holding a blank, a code 1..31, a
// double quote or a comma is enclosed in double quotes with inner ones
// doubled; every other item, the empty one included, is written unchanged.
std::string JoinKommaText(const std::vector<std::string>& items);

// Splits record text into lines, keeping a line break inside a quoted item
// in its item (the writer quotes texts holding line breaks, and they must
// read back). Otherwise a line ends at CR, at LF or at CR LF, and the text
// ends at the first NUL. A quoted item counts only where the item splitter
// would start one (at the start of an item); lines beginning with "#" are
// comments and end at their first line break. A quoted item that spans a
// line break must close and be followed by a comma or the line's end, as
// the writer leaves it; otherwise its line ends at its first line break.
std::vector<std::string> SplitDatensatzZeilen(std::string_view text);
