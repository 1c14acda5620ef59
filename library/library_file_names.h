#pragma once

#include <QString>

// The names of the files the library browser reads in the program's folder and in the drawings'
// folders, and the extension of the drawings it lists.
namespace zelkova::texts {

using namespace Qt::Literals::StringLiterals;

inline const QString TopDirsFileName = u"ZelkovaTopDirs.txt"_s;
inline const QString HintFileName = u"ZelkovaHint.txt"_s;
inline const QString DwgExtension = u".dwg"_s;

} // namespace zelkova::texts
