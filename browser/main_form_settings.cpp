#include <algorithm>

#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "browser/main_form_texts.h"
#include "browser/zelkova_main_form.h"
#include "library/library_rules.h"
#include "platform/text/file_names.h"
#include "platform/widgets/message_boxes.h"
#include "viewer/marimo_zoomer_form.h"

// The main window's settings file and its list of top folders, read when it opens and written
// when it closes.
namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

QString fileNamePart(const QString& path)
{
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.sliced(at + 1);
}

} // namespace

void TZelkovaMainForm::readSettings()
{
    auto loaded = IniFile::load(settingsFilePath());
    if (loaded) {
        m_settings = std::move(*loaded);
        if (!m_settings.content().lossless) {
            m_settingsReadable = false;
            tellNotWrittenBack(settingsFilePath());
        }
    } else {
        // A settings file that exists but cannot be read is left alone at exit.
        m_settingsReadable = false;
        m_settings = IniFile();
    }
    applySettings(readLibrarySettings(m_settings, m_programFolder));
}

void TZelkovaMainForm::applySettings(const LibrarySettings& settings)
{
    placeWindow(settings);
    odaFullName = settings.converterPath;
    m_storedTopDir = settings.topDir.value_or(m_programFolder);
    ODAFileConverter2->setChecked(settings.showConverter);
    CAD1->setTitle(settings.target);
    m_insertion = settings.insertion;
    LISP1->setText(texts::LISP1LoadPrefix + fileNamePart(m_insertion.lspName));
    g_ClipFlag = settings.clipPreviews;
    N10->setTitle(g_ClipFlag ? texts::N10ClipCaption : texts::N10WholeCaption);
}

void TZelkovaMainForm::placeWindow(const LibrarySettings& settings)
{
    const QSize designSize(scaled(DesignWidth), scaled(DesignHeight));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screenSize = primary != nullptr ? primary->geometry().size() : designSize;
    const QSize size = QSize(settings.width.value_or(width()), settings.height.value_or(height()))
                           .expandedTo(designSize)
                           .boundedTo(screenSize);
    const int left = settings.left.value_or(centredPosition(screenSize.width(), size.width()));
    const int top = settings.top.value_or(centredPosition(screenSize.height(), size.height()));
    // A hand-edited or stale place (a monitor since removed) must not hide the window or make
    // it huge: keep it on the screen it is on, or else on the first.
    const QRect stored(QPoint(left, top), size);
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    screen = screen != nullptr ? screen : primary;
    const QRect placed
        = screen != nullptr ? placedOnScreen(stored, designSize, screen->availableGeometry()) : stored;
    setClientSize(placed.width(), placed.height());
    move(placed.topLeft());
}

void TZelkovaMainForm::setZoomerForm(TMarimoZoomerForm* zoomer)
{
    m_zoomerForm = zoomer;
    if (zoomer != nullptr) {
        zoomer->restorePlacement(m_settings);
        zoomer->keepInFrontOf(this);
    }
}

LibrarySettings TZelkovaMainForm::currentSettings() const
{
    LibrarySettings settings;
    settings.width = width();
    settings.height = height();
    settings.left = x();
    settings.top = y();
    settings.converterPath = odaFullName;
    // Without the folder list the selection is of a stand-in list: the stored one stays.
    if (m_topDirsReadable) {
        settings.topDir = ComboBox1->currentText();
    }
    settings.showConverter = ODAFileConverter2->isChecked();
    settings.target = CAD1->title();
    settings.insertion = m_insertion;
    settings.clipPreviews = g_ClipFlag;
    return settings;
}

void TZelkovaMainForm::writeSettings()
{
    writeLibrarySettings(m_settings, currentSettings());
    if (m_zoomerForm != nullptr) {
        m_zoomerForm->storePlacement(m_settings);
    }
    if (m_settingsReadable) {
        if (const auto saved = m_settings.save(settingsFilePath()); !saved) {
            reportFileProblem(texts::SettingsNotWritten, settingsFilePath(), saved.error().message);
        }
    }
}

void TZelkovaMainForm::loadTopDirs()
{
    const QString path = topDirsFilePath();
    auto content = readTextFile(path);
    if (!content) {
        m_topDirsReadable = content.error().code == FileError::Code::NotFound;
        return;
    }
    m_topDirsFormat = content->format;
    if (!content->lossless) {
        m_topDirsReadable = false;
        tellNotWrittenBack(path);
    }
    QStringList folders;
    for (const QString& line : std::as_const(content->lines)) {
        // A blank line names no folder; as a top folder it would stand for the root.
        if (!line.trimmed().isEmpty()) {
            folders.append(line);
        }
    }
    sortAsListItems(folders);
    ComboBox1->addItems(folders);
}

void TZelkovaMainForm::saveTopDirs()
{
    if (!m_topDirsReadable) {
        return;
    }
    QStringList folders;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        folders.append(ComboBox1->itemText(i));
    }
    if (const auto written = writeTextFile(topDirsFilePath(), folders, m_topDirsFormat); !written) {
        reportFileProblem(texts::SettingsNotWritten, topDirsFilePath(), written.error().message);
    }
}

void TZelkovaMainForm::tellNotWrittenBack(const QString& path)
{
    showInformation(
        this, QString(), QDir::toNativeSeparators(displayFileName(path)) + texts::NotWrittenBackSuffix);
}

void TZelkovaMainForm::reportFileProblem(const QString& what, const QString& path, const QString& reason)
{
    // At exit the window is going away: the box then stands alone.
    messageBoxes().show({m_closing ? nullptr : this, QString(),
        what + u'\n' + displayFileName(QDir::toNativeSeparators(path)) + u'\n' + reason, MessageIcon::Warning,
        false, m_closing});
}

} // namespace zelkova
