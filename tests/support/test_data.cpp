/*
 * Locates the fixture folders and reads or writes whole files, reporting I/O trouble with
 * ADD_FAILURE so the test is marked failed but keeps running.
 */
#include "tests/support/test_data.h"

#include <QDir>
#include <QFile>

namespace zelkova::test {

QString testDataDir()
{
    return QStringLiteral(TEST_DATA_DIR);
}

QString sharedTestDataDir()
{
    // cleanPath strips any trailing slash, so one is appended; a missing folder gives an empty
    // string.
    const QString dir = QDir::cleanPath(QStringLiteral(SHARED_TESTDATA_DIR)) + u'/';
    return QDir(dir).exists() ? dir : QString();
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

QString writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too; the path is returned regardless.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
    return path;
}

} // namespace zelkova::test
