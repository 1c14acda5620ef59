#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt Sql loads its SQLite driver as a plug-in, which needs an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
