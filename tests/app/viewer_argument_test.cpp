/*
 * Checks that viewerFileArgument takes the file name from the arguments so that nativeFileName
 * gives back its exact bytes, UTF-8 or not. It also checks that a relative name is made absolute,
 * and that a null string comes back when no file is named.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "app/viewer_alone.h"
#include "platform/text/file_names.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ViewerArgument, KeepsTheBytesOfANameThatIsNotUtf8)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows passes file names as UTF-16 text: none is bytes that are not UTF-8";
#endif
    const char* const plain[] = {"zelkova", "/tmp/図面.dxf"};
    EXPECT_EQ(viewerFileArgument(2, plain), u"/tmp/図面.dxf"_s);
    // These bytes are not valid UTF-8, yet they must come back unchanged.
    const char* const shiftJis[] = {"zelkova", "/tmp/\x90\x7d\x96\xca.dxf"};
    const QString name = viewerFileArgument(2, shiftJis);
    EXPECT_EQ(nativeFileName(name), QByteArray("/tmp/\x90\x7d\x96\xca.dxf"));
    EXPECT_FALSE(isQtFileName(name));
    // A relative name is made absolute without losing its bytes.
    const char* const relative[] = {"zelkova", "\x90\x7d.dxf"};
    EXPECT_EQ(nativeFileName(viewerFileArgument(2, relative)),
        QFile::encodeName(QDir::currentPath()) + "/\x90\x7d.dxf");
    // An argument count of 1 holds only the program name.
    const char* const none[] = {"zelkova"};
    EXPECT_EQ(viewerFileArgument(1, none), QString());
}

} // namespace
} // namespace zelkova
