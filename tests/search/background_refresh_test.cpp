#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "library/search/background_refresh.h"
#include "library/search/library_index.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using namespace zelkova;

// Enough folders that a refresh is still walking when it is told to stop.
void fillLibrary(const QString& top, int folders, int drawingsEach)
{
    for (int f = 0; f < folders; ++f) {
        const QString folder = top + u"/f"_s + QString::number(f);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int d = 0; d < drawingsEach; ++d) {
            QFile file(folder + u"/d"_s + QString::number(d) + u".dwg"_s);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
}

// Waits, handling events, until totals holds count entries or the time is up.
bool waitForCount(const std::vector<RefreshProgress>& totals, std::size_t count, int milliseconds = 30000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (totals.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return totals.size() >= count;
}

class BackgroundRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_top = m_dir.filePath(u"library"_s);
        fillLibrary(m_top, 200, 5);
        // Received on this thread, as a window receives them.
        QObject::connect(&m_refresh, &BackgroundRefresh::finished, &m_receiver,
            [this](const RefreshProgress& total) { m_finished.push_back(total); });
    }

    QString indexPath() const { return m_dir.filePath(u"index.sqlite"_s); }

    QTemporaryDir m_dir;
    QString m_top;
    BackgroundRefresh m_refresh;
    QObject m_receiver;
    std::vector<RefreshProgress> m_finished;
};

// A stopped refresh says nothing more; the one started after it runs to its end, and when its
// end is told the next one can start.
TEST_F(BackgroundRefreshTest, StartsAgainAfterAStopOrAnEnd)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = m_finished.size();
        EXPECT_TRUE(m_refresh.start(indexPath(), {m_top}));
        EXPECT_FALSE(m_refresh.start(indexPath(), {m_top}));
        m_refresh.stop();
        EXPECT_FALSE(m_refresh.isRunning());
        EXPECT_TRUE(m_refresh.start(indexPath(), {m_top}));
        ASSERT_TRUE(waitForCount(m_finished, before + 1)) << "the refresh after a stop did not finish";
        EXPECT_FALSE(m_refresh.isRunning());
        EXPECT_TRUE(m_finished.back().finished);
        EXPECT_EQ(m_finished.back().filesIndexed, 1000);
        // Nothing of the stopped refresh comes later.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_finished.size(), before + 1);
    }
    LibraryIndex index(indexPath(), LibraryIndex::Access::ReadOnly);
    EXPECT_EQ(index.drawingCount(), 1000);
}

TEST_F(BackgroundRefreshTest, ReceiverOfTheEndStartsTheNext)
{
    int started = 0;
    QObject::connect(&m_refresh, &BackgroundRefresh::finished, &m_receiver, [&] {
        if (started < 3 && m_refresh.start(indexPath(), {m_top})) {
            ++started;
        }
    });
    ASSERT_TRUE(m_refresh.start(indexPath(), {m_top}));
    ASSERT_TRUE(waitForCount(m_finished, 4));
    EXPECT_EQ(started, 3);
    EXPECT_FALSE(m_refresh.isRunning());
}

} // namespace
