#pragma once

#include <QString>
#include <QStringList>

// Runs the built zelkova-cli for the command-line tests.
namespace zelkova::test {

// What one run of zelkova-cli gave.
struct CliRun {
    int exitCode = -1; ///< -1 when the program did not finish normally
    QString out; ///< standard output, as UTF-8
    QString err; ///< standard error, as UTF-8
};

// Runs zelkova-cli with the arguments and waits up to a minute; fails the test when it does not
// finish.
CliRun runCli(const QStringList& args);

// Runs a shell script with zelkova-cli as $0 and args as $1, $2 ...: the shell hands the program
// bytes that QProcess cannot (a file name that is not UTF-8, found by a pattern).
CliRun runCliThroughShell(const QString& script, const QStringList& args);

} // namespace zelkova::test
