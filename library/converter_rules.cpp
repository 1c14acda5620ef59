/*
 * Builds the converter's command line; each folder is normalised by converterFolder before it
 * enters the arguments or the window rule.
 */
#include "library/converter_rules.h"

#include <algorithm>

#include <QDir>

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

QString converterFolder(const QString& folder)
{
    // QDir::cleanPath drops a trailing separator except after a root ("/", "C:/").
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
}

QStringList converterArguments(
    const QString& inputFolder, const QString& outputFolder, const QString& fileName)
{
    return {converterFolder(inputFolder), converterFolder(outputFolder), u"ACAD2000"_s, u"DXF"_s, u"0"_s,
        u"0"_s, fileName};
}

bool converterWindowVisible(bool showRequested, const QString& inputFolder, const QString& outputFolder)
{
    // On Windows a drive root such as "D:/" becomes "D:\", three characters long, so the window is
    // shown.
    return showRequested || converterFolder(inputFolder).size() == 3
        || converterFolder(outputFolder).size() == 3;
}

bool isAsciiText(const QString& text)
{
    // Checks UTF-16 code units, so a character outside the BMP counts as two non-ASCII units.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
}

} // namespace zelkova
