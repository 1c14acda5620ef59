#include "library/run_mark.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString RunLockPrefix = u"zelkova-run-"_s;
const QString RunLockSuffix = u".lock"_s;

// Whether another run holds one of the run locks of folder. A lock whose run has ended is
// taken over and removed on the way.
bool anotherRunLives(const QDir& folder, const QString& ownLock)
{
    bool lives = false;
    const QStringList locks
        = folder.entryList({RunLockPrefix + u'*' + RunLockSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : locks) {
        const QString path = folder.filePath(name);
        if (path == ownLock) {
            continue;
        }
        QLockFile other(path);
        other.setStaleLockTime(0); // only a run that is gone makes a lock stale, never its age
        if (other.tryLock(0)) {
            other.unlock(); // removes the dead run's lock file
        } else {
            lives = true;
        }
    }
    return lives;
}

} // namespace

bool isWorkFolderName(const QString& name)
{
    static const QRegularExpression pattern(u"^(dxf-[0-9a-f]{16}|zelkova-(convert|input)-[A-Za-z0-9]{6})$"_s);
    return pattern.match(name).hasMatch();
}

RunMark::RunMark(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString ownLock = folder.filePath(
        RunLockPrefix + QUuid::createUuid().toString(QUuid::Id128).left(12) + RunLockSuffix);
    m_lock = std::make_unique<QLockFile>(ownLock);
    m_lock->setStaleLockTime(0);
    // Marked first, so that two runs starting together both see the other and leave all alone.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
    }
    if (anotherRunLives(folder, ownLock)) {
        return;
    }
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // A link is never followed: what it points at is not ours.
        if (!entry.isSymLink() && isWorkFolderName(entry.fileName())) {
            QDir(entry.filePath()).removeRecursively();
        }
    }
    m_cleanedUp = true;
}

RunMark::~RunMark() = default;

} // namespace zelkova
