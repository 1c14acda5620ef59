#pragma once

#include <filesystem>
#include <memory>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "browser/zelkova_main_form.h"
#include "library/folder_scan.h"
#include "platform/text/text_file.h"

// A program folder and a library folder of their own for each test of the main window, and the
// window opened on them. A test class derives from it and calls setUp() in init() and tearDown()
// in cleanup().
namespace zelkova::test {

class MainFormHome {
protected:
    // Makes both folders and points the program's folder at the first; false when they could not
    // be made.
    bool setUp()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_library = std::make_unique<QTemporaryDir>();
        qputenv("ZELKOVA_HOME", QFile::encodeName(home()));
        qunsetenv("ZELKOVA_EDITOR");
        return m_home->isValid() && m_library->isValid();
    }

    void tearDown()
    {
        m_form.reset();
        // Names that are not valid UTF-8 are invisible to QTemporaryDir's own removal.
        std::error_code error;
        std::filesystem::remove_all(nativePathOf(library()), error);
        m_library.reset();
        m_home.reset();
    }

    QString home() const { return m_home->path(); }
    QString library() const { return m_library->path(); }

    // Opens the window; with topDirs, the folder list holds them first.
    TZelkovaMainForm& open(const QStringList& topDirs = {})
    {
        if (!topDirs.isEmpty()) {
            QStringList lines;
            for (const QString& dir : topDirs) {
                lines.append(QDir::toNativeSeparators(dir));
            }
            writeTextFile(home() + QStringLiteral("/ZelkovaTopDirs.txt"), lines, TextFileFormat {});
        }
        m_form = std::make_unique<TZelkovaMainForm>();
        return *m_form;
    }

    // Closes the window as the program's end does: the settings and the folder list are written.
    void close() { m_form.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_library;
    std::unique_ptr<TZelkovaMainForm> m_form;
};

} // namespace zelkova::test
