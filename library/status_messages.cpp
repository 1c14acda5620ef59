/*
 * Turns insertion and conversion statuses into the caption, text and flags of a message to show.
 * The helpers differ only in their flags: information stays centred on its owner, while conversion
 * messages are centred on the screen. Only a failed start is critical and has a caption of its
 * own. Outcomes that break out of a switch give no message.
 */
#include "library/status_messages.h"

#include <QDir>

#include "library/library_command_texts.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

StatusMessage information(const QString& text)
{
    return {QString(), text, false, false};
}

StatusMessage conversionInformation(const QString& text)
{
    return {QString(), text, false, true};
}

// A failure message about a file: its path, a line feed, the failure and the converter's last
// error output when there is any.
StatusMessage failureAbout(const QString& file, const QString& failure, const QString& errorTail = {})
{
    // When the detail holds converter output, the text becomes the native path, a line feed, the
    // failure, an empty line, the output heading and that output.
    QString text = QDir::toNativeSeparators(file) + u'\n' + failure;
    if (!errorTail.isEmpty()) {
        text += u"\n\n"_s + texts::ConverterErrorOutput + u'\n' + errorTail;
    }
    return conversionInformation(text);
}

} // namespace

std::optional<StatusMessage> messageOf(const InsertionStatus& status)
{
    switch (status.outcome) {
    case InsertionOutcome::ProgramMissing:
        return information(targetNotFoundMessage(status.target));
    case InsertionOutcome::DesktopUnreachable:
        return information(desktopUnreachableMessage(status.reach));
    case InsertionOutcome::UnsafeName:
        return information(QDir::toNativeSeparators(status.file) + u'\n' + texts::UnsafeInsertName);
    case InsertionOutcome::NameNotText:
        return information(QDir::toNativeSeparators(status.file) + u'\n' + texts::NameNotText);
    case InsertionOutcome::LispFileMissing:
        // This path is used as given, without native separators, and the suffix follows it
        // directly.
        return information(status.file + texts::NotFoundSuffix);
    case InsertionOutcome::Delivered:
    case InsertionOutcome::NothingToSend:
    case InsertionOutcome::NoTarget:
        break;
    }
    return std::nullopt;
}

std::optional<StatusMessage> messageOf(const ConversionStatus& status)
{
    switch (status.outcome) {
    // This message and the one for a failed start are the two that name no file.
    case ConversionOutcome::ConverterMissing:
        return conversionInformation(texts::ConverterNotFound);
    case ConversionOutcome::DrawingMissing:
        return failureAbout(status.file, texts::FileNotFound);
    case ConversionOutcome::WorkFolderFailed:
        return failureAbout(status.file, texts::CacheWriteFailed, status.detail);
    case ConversionOutcome::CopyFailed:
        return failureAbout(status.file, texts::ConverterCopyFailed);
    case ConversionOutcome::StartFailed:
        return StatusMessage {texts::StartFailedCaption, texts::StartFailed, true, false};
    case ConversionOutcome::ConverterExitError:
        // The exit code fills the text's placeholder through QString::arg.
        return failureAbout(status.file, texts::ConverterExitError.arg(status.exitCode), status.detail);
    case ConversionOutcome::ConverterCrashed:
        return failureAbout(status.file, texts::ConverterCrashed.arg(status.exitCode), status.detail);
    case ConversionOutcome::OutputMissing:
        return failureAbout(status.file, texts::FileNotFound, status.detail);
    case ConversionOutcome::OutputEmpty:
        return failureAbout(status.file, texts::ConverterEmptyOutput, status.detail);
    case ConversionOutcome::CacheWriteFailed:
        return failureAbout(status.file, texts::CacheWriteFailed);
    case ConversionOutcome::Converted:
    case ConversionOutcome::Aborted:
        break;
    }
    return std::nullopt;
}

} // namespace zelkova
