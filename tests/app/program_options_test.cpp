// zelkova --help and --version answer on a terminal without any display: they are handled
// before the application object, which would abort without a Qt platform plugin.
#include <string>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct OptionCase {
    const char* option;
    const char* expectedStart;
};

class ProgramOptions : public ::testing::TestWithParam<OptionCase> { };

TEST_P(ProgramOptions, AnswerWithoutDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELKOVA_PATH), {QString::fromLatin1(GetParam().option)});
    ASSERT_TRUE(program.waitForFinished(60000)) << "zelkova did not finish";
    const QByteArray errors = program.readAllStandardError();

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    QByteArray output = program.readAllStandardOutput();
#ifdef _WIN32
    output.replace("\r\n", "\n"); // standard output in text mode ends lines the Windows way
#endif
    EXPECT_TRUE(output.startsWith(GetParam().expectedStart)) << output.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramOptions,
    ::testing::Values(OptionCase {"--help", "Usage: zelkova [FILE.dxf]\n"},
        OptionCase {"-h", "Usage: zelkova [FILE.dxf]\n"},
        OptionCase {"--version", "zelkova " ZELKOVA_VERSION "\n"},
        OptionCase {"-v", "zelkova " ZELKOVA_VERSION "\n"}),
    [](const ::testing::TestParamInfo<OptionCase>& param) {
        std::string name = param.param.option;
        std::erase(name, '-');
        return name;
    });

} // namespace
