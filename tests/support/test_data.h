#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace zelkova::test {

// The project's own fixtures (tests/data/), ending in a slash.
QString testDataDir();

// The drawings written by others that sit beside the project (testdata/ of the shared folder),
// ending in a slash; empty when that folder is absent.
QString sharedTestDataDir();

// Reads a whole fixture file; fails the test when it cannot be read.
QByteArray readFileBytes(const QString& path);

// Writes bytes to a file, replacing it, and returns its path; fails the test when that fails.
QString writeFileBytes(const QString& path, const QByteArray& bytes);

} // namespace zelkova::test

// Skips the current test with a visible notice when the shared drawings are absent.
#define ZELKOVA_REQUIRE_SHARED_TESTDATA()                                                                    \
    do {                                                                                                     \
        if (::zelkova::test::sharedTestDataDir().isEmpty()) {                                                \
            GTEST_SKIP() << "NOTICE: the shared test drawings are absent; this test is skipped";             \
        }                                                                                                    \
    } while (false)
