#pragma once

#include <QString>

// What the sub-commands share about the files they are given and the messages they print.
namespace zelkova::cli {

// A file name as the messages show it: bytes that are not UTF-8 appear as U+FFFD.
QString shown(const QString& fileName);

// A message for one line of a terminal: each run of line breaks and carriage returns (a carriage
// return would send the cursor back over what was printed) becomes "; ".
QString oneLine(const QString& text);

// What is wrong with a file given to be read, in the user's words ("no such file", "is a
// folder", "is not a regular file"); empty for a regular file.
QString inputProblem(const QString& input);

// What is wrong with a file given to be written, in the user's words: the input file itself
// under any name (a link, another path) which the picture would replace, or a name that the
// file classes cannot write to; empty when it may be written.
QString outputProblem(const QString& input, const QString& output);

} // namespace zelkova::cli
