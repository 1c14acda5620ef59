/*
 * Starts the built zelkova-cli, either directly or as $0 of a /bin/sh script, and turns the
 * finished process into a CliRun through one shared wait-and-read step.
 */
#include "tests/cli/cli_run.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace zelkova::test {

namespace {

CliRun finish(QProcess& process)
{
    CliRun run;
    // A run that takes longer than a minute or crashes is reported as a test failure and returned
    // with exitCode still -1 and both texts empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "zelkova-cli did not finish";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
#ifdef _WIN32
    // Text written to a Windows console program's output ends its lines in CR LF.
    run.out.replace(u"\r\n"_qs, u"\n"_qs);
    run.err.replace(u"\r\n"_qs, u"\n"_qs);
#endif
    return run;
}

} // namespace

CliRun runCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ZELKOVA_CLI_PATH), args);
    return finish(process);
}

CliRun runCliThroughShell(const QString& script, const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
        QStringList {QStringLiteral("-c"), script, QStringLiteral(ZELKOVA_CLI_PATH)} + args);
    return finish(process);
}

} // namespace zelkova::test
