#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// All descriptions of a folder at once, for indexing every drawing of the folder with one read
// of its description file.
namespace zelkova {

// The descriptions in the lines of a description file, by key (the first field in upper case):
// the second field of the first line with that key and at least two fields, as findDescription
// finds it for one key.
QHash<QString, QString> descriptionsByKey(const QStringList& lines);

// The description of a file name (empty when there is none), looked up by its description key.
QString descriptionOfFile(const QHash<QString, QString>& descriptions, const QString& fileName);

} // namespace zelkova
