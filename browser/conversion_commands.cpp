/*
 * Links the window to the converter: the file dialog that picks the converter program, and a
 * conversion run under a busy cursor whose status becomes a message box.
 */
#include "browser/conversion_commands.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

#include "browser/status_message_box.h"
#include "library/converter_platform.h"
#include "library/status_messages.h"
#include "platform/widgets/file_dialogs.h"

namespace zelkova {

namespace {

// Handed to DwgConversion as its wait callback. Each true pushes an override cursor and each false
// pops one, so calls must come in pairs or the wait cursor stays.
void showBusyCursor(bool busy)
{
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace

QString chooseConverterProgram(QWidget* parent, const QString& currentConverter)
{
    OpenFileRequest request;
    request.parent = parent;
    // With no converter registered, the dialog opens in its default folder.
    if (!currentConverter.isEmpty()) {
        request.directory = QFileInfo(currentConverter).absolutePath();
    }
    const ConverterProgramFilter filter = converterProgramFilter();
    request.nameFilter = filter.nameFilter;
    request.defaultSuffix = filter.defaultSuffix;
    request.executablesOnly = filter.executablesOnly;
    return fileDialogs().openFile(request);
}

QString convertForViewing(DwgConversion& conversion, const QString& converter, const QString& dwgPath,
    bool showWindow, QWidget* owner, const DwgConversion::StatusLine& status)
{
    conversion.setWaitShown(&showBusyCursor);
    const ConversionStatus result = conversion.dxfForViewing(converter, dwgPath, showWindow, status);
    showStatusMessage(owner, messageOf(result));
    // Only a Converted outcome gives a file. Every other outcome gives an empty string, though its
    // message has still been shown.
    return result.outcome == ConversionOutcome::Converted ? result.file : QString();
}

} // namespace zelkova
