#include <QByteArray>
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
    const char* const plain[] = {"zelkova", "/tmp/図面.dxf"};
    EXPECT_EQ(viewerFileArgument(2, plain), u"/tmp/図面.dxf"_s);
    const char* const shiftJis[] = {"zelkova", "/tmp/\x90\x7d\x96\xca.dxf"};
    const QString name = viewerFileArgument(2, shiftJis);
    EXPECT_EQ(nativeFileName(name), QByteArray("/tmp/\x90\x7d\x96\xca.dxf"));
    EXPECT_FALSE(isQtFileName(name));
    const char* const none[] = {"zelkova"};
    EXPECT_EQ(viewerFileArgument(1, none), QString());
}

} // namespace
} // namespace zelkova
