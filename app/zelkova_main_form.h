#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/insertion_settings.h"
#include "app/shape_widget.h"
#include "platform/text/ini_file.h"
#include "platform/text/text_file.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace zelkova {

class CadInserter;
class DwgConversion;
class SearchWindow;
struct SearchHit;
class TMarimoSettingForm;
class TMarimoZoomerForm;

// The picture of one grid cell. Its hint holds the name of the file it shows (data, never shown
// as a tool tip); the picture is stretched to the widget.
class DwgCellImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DwgCellImage)

public:
    explicit DwgCellImage(QWidget* parent = nullptr);

    const QString& hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

signals:
    void mouseMoved();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_hint;
    QImage m_picture;
};

// A drop-down list that tells before its list opens.
class DropDownComboBox final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropDownComboBox)

public:
    explicit DropDownComboBox(QWidget* parent = nullptr);
    // The least width of the opening list; the list is never narrower than the box.
    void setDropDownWidth(int width) { m_dropDownWidth = width; }
    int dropDownWidth() const { return m_dropDownWidth; }
    void showPopup() override;

signals:
    void dropDown();

private:
    int m_dropDownWidth = 0;
};

// The main window: the registered top folders, their sub-folders holding DWG files, the file
// list, and the 6 x 5 grid of preview cells with paging and description hints.
class TZelkovaMainForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TZelkovaMainForm)

public:
    // Creates the window: reads the settings and the folder list of the program's folder and
    // scans the selected top folder (FormCreate).
    explicit TZelkovaMainForm(QWidget* parent = nullptr);
    // Writes the folder list and the settings and removes this run's converted drawings
    // (FormDestroy).
    ~TZelkovaMainForm() override;

    // The windows the menu commands open; created by the program start after this one.
    void setZoomerForm(TMarimoZoomerForm* zoomer) { m_zoomerForm = zoomer; }
    TMarimoZoomerForm* zoomerForm() const { return m_zoomerForm; }
    void setSettingForm(TMarimoSettingForm* settingForm) { m_settingForm = settingForm; }
    TMarimoSettingForm* settingForm() const { return m_settingForm; }

    // The folder dialog of "追加": returns the chosen folder, empty when cancelled. Tests answer it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& caption)>;
    void setFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }

    // The program's folder (settings, folder list, converted drawings), no trailing separator.
    const QString& programFolderPath() const { return m_programFolder; }
    // The settings file and the folder list in it.
    QString settingsFilePath() const;
    QString topDirsFilePath() const;

    // The current folder (ending in a separator) and the current file (empty when ComboBox3 is
    // empty), both built from the three lists.
    QString currentFolderPath() const;
    QString currentFilePath() const;

    // The insertion settings members, as one value.
    InsertionSettings insertionSettings() const;
    void setInsertionSettings(const InsertionSettings& settings);

    // The converter's path (ODA / FullName).
    const QString& converterPath() const { return odaFullName; }
    void setConverterPath(const QString& path) { odaFullName = path; }

    // The target caption of CAD1 ("ターゲット = BricsCAD").
    QString cadTargetCaption() const;

    // Ends a page auto-repeat (the insertion commands call it first).
    void stopPageRepeat();

    // Conversions append each DXF file they write; these files alone are removed at exit.
    QStringList& convertedDxfFiles() { return m_convertedDxfFiles; }

    // The clip setting of the previews ("拡大" true, "そのまま" false).
    bool clipPreviews() const { return g_ClipFlag; }

    // State a test reads.
    const QStringList& fileNames() const { return dxfNameSL; }
    int pageTop() const { return g_dxfTop; }
    int pageCount() const { return g_pageCount; }
    bool noNextPage() const { return g_ImgUpNG; }
    bool noPreviousPage() const { return g_ImgDnNG; }
    int displayScale() const { return g_DisplayScale; }
    int captionWidth() const { return g_CaptionWidth; }
    const QString& listedFolder() const { return g_dxfPath; }

    // Controls, under the names the handlers use.
    QWidget* Panel101 = nullptr;
    DropDownComboBox* ComboBox1 = nullptr;
    DropDownComboBox* ComboBox2 = nullptr;
    DropDownComboBox* ComboBox3 = nullptr;
    QWidget* Button2 = nullptr;
    QWidget* Button3 = nullptr;
    QLabel* Label1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QWidget* Panel102 = nullptr;
    ShapeWidget* Shape1 = nullptr;
    QWidget* Panel103 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* ODAFileConverter1 = nullptr;
    QAction* ODAFileConverter2 = nullptr;
    QMenu* CAD1 = nullptr;
    QAction* AntoCAD1 = nullptr;
    QAction* BricsCAD1 = nullptr;
    QAction* IJCAD1 = nullptr;
    QAction* N6 = nullptr;
    QAction* N8 = nullptr;
    QAction* LibrarySearch1 = nullptr;
    QAction* LISP1 = nullptr;
    QAction* DWGDXF1 = nullptr;
    QAction* CAD2 = nullptr;
    QAction* CAD3 = nullptr;
    QAction* CAD4 = nullptr;
    QMenu* N14 = nullptr;
    QAction* WidthWidth11 = nullptr;
    QAction* WidthWidth12 = nullptr;
    QAction* HeightHeight11 = nullptr;
    QAction* HeightHeight12 = nullptr;
    QAction* N5 = nullptr;

    // The link to the CAD programs the insertion commands type into: this desktop's, made on first
    // use, unless a test installed another.
    CadInserter& cadInserter();
    void setCadInserter(std::unique_ptr<CadInserter> inserter);
    // The conversion to DXF of the conversion command (its converted files, its wait).
    DwgConversion& dwgConversion();

public slots:
    // Folder navigation.
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox1DropDown(QComboBox* sender);
    void WMApp();
    void Button2Click();
    void Button3Click();
    // The preview grid and paging.
    void makeDwgImages();
    void dwgImageUp(bool upFlag);
    void SpeedButton3MouseDown();
    void SpeedButton3MouseUp();
    void SpeedButton4MouseDown();
    void SpeedButton4MouseUp();
    void Timer1Timer();
    void N11Click();
    void N12Click();
    // Description hints.
    void Image1MouseMove(QObject* sender);
    void N8Click();
    // Search of the whole library: opens the search window, and brings the window to the folder,
    // page and cell of a drawing chosen there.
    void LibrarySearch1Click();
    void showSearchHit(const SearchHit& hit);
    // Window size and version.
    void WidthWidth11Click(QObject* sender);
    void N5Click();
    // Insertion and conversion (wired to their own classes).
    void Image1DblClick(QObject* sender);
    void AntoCAD1Click(QObject* sender);
    void N6Click();
    void LISP1Click();
    void DWGDXF1Click();
    void CAD2Click(QObject* sender);
    void ODAFileConverter1Click();
    void ODAFileConverter2Click();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Closing ends a running conversion's wait at once.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void buildControls();
    void buildMenu();
    void buildGrid();
    void readSettings();
    void writeSettings();
    void loadTopDirs();
    void saveTopDirs();
    void SetDwgImage(const QString& fileName, DwgCellImage* image);
    void drawPage(bool selectInComboBox3);
    void clearGrid();
    void setFolderCaption(const QString& folder);
    void setClientSize(int width, int height);
    void setStatus(const QString& text);
    // Processes pending events, at most about once a frame in long loops.
    void keepAnswering(bool always = false);
    void openInEditor(const QString& path);
    // Shows the description of the selected file, or its date, as entering its cell does.
    void showCellDescription(std::size_t cell);
    int scaled(int pixelsAt96Dpi) const;

    // Private state.
    std::array<QFrame*, 30> PnlAry {};
    std::array<DwgCellImage*, 30> ImgAry {};
    QStringList dxfNameSL;
    int g_CaptionWidth = 0;
    int g_DisplayScale = 100;
    int g_dxfTop = 0;
    bool g_ImgUpNG = false;
    bool g_ImgDnNG = false;
    QString g_dxfExt;
    QString g_dxfPath;
    bool g_cmb2Busy = false;
    bool g_ImgBusy = false;
    int g_pageCount = 0;
    int CMDMODE = 0;
    QString odaFullName;
    QString lspName;
    QString funcName1;
    QString funcName2;
    bool cutFlag = true;
    bool repeatFlag = true;
    bool expFlag = false;
    bool purgeFlag = false;
    bool useLspFlag = true;
    bool useFunc1Flag = false;
    bool useFunc2Flag = true;
    bool g_ClipFlag = true;

    QString m_programFolder;
    QString m_storedTopDir;
    bool m_settingsReadable = true;
    bool m_topDirsReadable = true;
    IniFile m_settings;
    TextFileFormat m_topDirsFormat;
    QStringList m_convertedDxfFiles;
    QSize m_cellSize;
    QElapsedTimer m_sinceEvents;
    FolderChooser m_folderChooser;
    std::unique_ptr<CadInserter> m_cadInserter;
    std::unique_ptr<DwgConversion> m_dwgConversion;
    TMarimoZoomerForm* m_zoomerForm = nullptr;
    TMarimoSettingForm* m_settingForm = nullptr;
    SearchWindow* m_searchWindow = nullptr;
};

} // namespace zelkova
