/*
 * Builds a table of description by upper-cased key from a description file's lines, then looks a
 * file's description up in it by its key.
 */
#include "library/search/folder_descriptions.h"

#include "library/library_rules.h"
#include "platform/text/comma_text.h"

namespace zelkova {

QHash<QString, QString> descriptionsByKey(const QStringList& lines)
{
    QHash<QString, QString> descriptions;
    for (const QString& line : lines) {
        const QStringList fields = splitCommaText(line);
        if (fields.size() < 2) {
            continue;
        }
        const QString key = asciiUpper(fields[0]);
        // Only the first line with a key counts; later lines repeating it are ignored.
        if (!descriptions.contains(key)) {
            descriptions.insert(key, fields[1]);
        }
    }
    return descriptions;
}

QString descriptionOfFile(const QHash<QString, QString>& descriptions, const QString& fileName)
{
    return descriptions.value(descriptionKeyOf(fileName));
}

} // namespace zelkova
