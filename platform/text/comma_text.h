#pragma once

#include <QStringList>
#include <QStringView>

namespace zelkova {

// Splits one line into fields by the comma-text rules of the Windows string lists (the
// description files use them):
// - characters of code 1 to 32 (controls and the space) before a field are skipped;
// - a field that begins with a double quote runs to the closing double quote, two double quotes
//   inside standing for one; without a closing quote it runs to the end of the line;
// - any other field runs up to the next comma or the next character of code 32 or less;
// - after a field, characters of code 1 to 32 and then one comma are skipped, and a comma that is
//   the very last character gives one more, empty, field.
// So commas and spaces both separate fields unless the field is quoted: "VALVE-01,Gate valve 50A"
// gives VALVE-01, Gate, valve and 50A. A blank line gives no field. The text ends at a NUL
// character, as it does for the platform's string routines.
QStringList splitCommaText(QStringView line);

} // namespace zelkova
