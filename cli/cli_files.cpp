#include "cli/cli_files.h"

#include "platform/text/file_names.h"

namespace zelkova::cli {

using namespace Qt::Literals::StringLiterals;

QString shown(const QString& fileName)
{
    return displayFileName(fileName);
}

QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            inBreak = true;
            continue;
        }
        if (inBreak && !out.isEmpty()) {
            out += u"; "_s;
        }
        inBreak = false;
        out += c;
    }
    return out;
}

QString inputProblem(const QString& input)
{
    return fileKindProblem(fileKindOf(input));
}

QString outputProblem(const QString& input, const QString& output)
{
    if (isSameFile(input, output)) {
        return u"is the input file; the picture is not written over it (choose another output name)"_s;
    }
    if (!isQtFileName(output)) {
        return u"the name holds bytes that are not UTF-8; choose another output name"_s;
    }
    if (fileKindOf(output) == FileKind::Folder) {
        return u"is a folder"_s;
    }
    return {};
}

} // namespace zelkova::cli
