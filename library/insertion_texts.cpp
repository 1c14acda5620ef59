/*
 * Builds the texts that insert a drawing into the running CAD program, along with the per-target
 * cancel character and messages, from the insertion settings and menu captions. insertionText
 * picks either insertCommandText or lispCallText. Every path in a LISP text goes through
 * lispStringLiteral, while the insert command refuses paths it cannot quote. The functions are
 * free and share no state.
 */
#include "library/insertion_texts.h"

#include <QDir>

#include "library/library_command_texts.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t CtrlC = u'\x03';
constexpr char16_t Escape = u'\x1B';

bool isControlCharacter(QChar ch)
{
    // Covers tab, CR and LF as well as DEL; a CR typed into the command line would end the current
    // answer early.
    return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
}

QString lispFlag(bool flag, const QString& after)
{
    // lispFlag(true, " ") gives "T ", and lispFlag(false, ")") gives "nil)".
    return (flag ? u"T"_s : u"nil"_s) + after;
}

} // namespace

CadTarget targetFromCaption(const QString& caption)
{
    // Checked in this order, so a caption holding both the AutoCAD and BricsCAD keys gives Acad.
    if (caption.contains(texts::TargetKeyAcad)) {
        return CadTarget::Acad;
    }
    if (caption.contains(texts::TargetKeyBrics)) {
        return CadTarget::Brics;
    }
    if (caption.contains(texts::TargetKeyIjcad)) {
        return CadTarget::Ijcad;
    }
    return CadTarget::None;
}

QString targetCaption(const QString& itemCaption)
{
    return texts::TargetPrefix + itemCaption;
}

char16_t cancelCharacter(CadTarget target)
{
    switch (target) {
    case CadTarget::Acad:
        return CtrlC;
    case CadTarget::Brics:
    case CadTarget::Ijcad:
        return Escape;
    case CadTarget::None:
        break;
    }
    // Reached for None and for any value outside the enum.
    return u'\0';
}

QString targetNotFoundMessage(CadTarget target)
{
    switch (target) {
    case CadTarget::Acad:
        return texts::AcadNotFound;
    case CadTarget::Brics:
        return texts::BricsNotFound;
    case CadTarget::Ijcad:
        return texts::IjcadNotFound;
    case CadTarget::None:
        break;
    }
    return {};
}

QString desktopUnreachableMessage(DesktopReach reach)
{
    switch (reach) {
    case DesktopReach::NotBuilt:
        return texts::CadLinkNotBuilt;
    case DesktopReach::NoDisplay:
        return texts::CadLinkNoDisplay;
    case DesktopReach::Reached:
        break;
    }
    return {};
}

std::optional<QString> insertCommandText(const QString& file)
{
    for (const QChar ch : file) {
        if (ch == u'"' || isControlCharacter(ch)) {
            return std::nullopt;
        }
    }
    // For C:\a.dwg this gives ATTREQ 0, -INSERT, "C:\a.dwg" and S 1 R 0, separated by CRs; each CR
    // ends one line typed to the command line.
    return u"ATTREQ 0\r-INSERT\r\""_s + file + u"\"\rS 1 R 0"_s;
}

QString lispStringLiteral(const QString& text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += u'"';
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'"') {
            literal += u'\\';
            literal += ch;
        } else if (isControlCharacter(ch)) {
            // AutoLISP's \nnn: the character of octal code nnn.
            literal += u'\\';
            // A tab (0x09) becomes \011, padded to three octal digits.
            literal += QString::number(ch.unicode(), 8).rightJustified(3, u'0');
        } else {
            literal += ch;
        }
    }
    literal += u'"';
    return literal;
}

QString lispCallText(const QString& function, const QString& file, bool firstArgument, bool secondArgument)
{
    // lispCallText("f", "a.dwg", true, false) gives (f "a.dwg" T nil).
    return u"("_s + function + u' ' + lispStringLiteral(file) + u' ' + lispFlag(firstArgument, u" "_s)
        + lispFlag(secondArgument, u")"_s);
}

QString lispLoadText(const QString& lispFile)
{
    return u"(load "_s + lispStringLiteral(lispFile) + u')';
}

std::optional<InsertionKind> insertionKindOfMenuItem(const QString& objectName)
{
    // For "CAD3" the character at index 3 is '3'; names shorter than four characters give nothing.
    if (objectName.size() < 4 || !objectName.at(3).isDigit()) {
        return std::nullopt;
    }
    const int digit = objectName.at(3).digitValue();
    if (digit < 3) {
        return InsertionKind::Command;
    }
    if (digit == 3) {
        return InsertionKind::Function1;
    }
    if (digit == 4) {
        return InsertionKind::Function2;
    }
    return std::nullopt;
}

std::optional<QString> insertionText(
    InsertionKind kind, const InsertionSettings& settings, const QString& file)
{
    switch (kind) {
    case InsertionKind::FromSettings:
        if (!settings.useLspFlag) {
            // With useLspFlag off, the function flags are not read. Function 2 is used whenever
            // useFunc1Flag is false, whatever useFunc2Flag holds.
            return insertCommandText(file);
        }
        if (settings.useFunc1Flag) {
            return lispCallText(settings.funcName1, file, settings.expFlag, settings.purgeFlag);
        }
        return lispCallText(settings.funcName2, file, settings.cutFlag, settings.repeatFlag);
    case InsertionKind::Command:
        return insertCommandText(file);
    case InsertionKind::Function1:
        // Menu items always pass T and T, ignoring the settings' argument flags.
        return lispCallText(settings.funcName1, file, true, true);
    case InsertionKind::Function2:
        return lispCallText(settings.funcName2, file, true, true);
    }
    return std::nullopt;
}

QString lispLoadPath(const QString& lspName, const QString& programFolder)
{
    // Either separator counts as a folder part, so such names are used unchanged.
    if (lspName.contains(u'/') || lspName.contains(QDir::separator())) {
        return lspName;
    }
    QString folder = programFolder;
    // The separator is only added when missing: "/opt/z" with "x.lsp" gives "/opt/z/x.lsp" on
    // Linux, and "/opt/z/" is not doubled.
    if (!folder.endsWith(QDir::separator()) && !folder.endsWith(u'/')) {
        folder += QDir::separator();
    }
    return folder + lspName;
}

QString lispLoadCaptionAfterSettings(const QString& lspName)
{
    return texts::LispLoadCaptionPrefix + lspName;
}

} // namespace zelkova
