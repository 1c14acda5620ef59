#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QColor>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "browser/drop_down_combo_box.h"
#include "browser/dwg_cell_image.h"
#include "browser/shape_widget.h"
#include "library/folder_scan.h"
#include "library/insertion_settings.h"
#include "library/insertion_texts.h"
#include "library/library_page.h"
#include "library/library_settings.h"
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
class RunMark;
class SearchWindow;
struct SearchHit;
class TMarimoSettingForm;
class TMarimoZoomerForm;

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
    // The viewer window: it opens where the settings file placed it, in front of this window,
    // and its placement is written with the settings.
    void setZoomerForm(TMarimoZoomerForm* zoomer);
    TMarimoZoomerForm* zoomerForm() const { return m_zoomerForm; }
    void setSettingForm(TMarimoSettingForm* settingForm) { m_settingForm = settingForm; }
    TMarimoSettingForm* settingForm() const { return m_settingForm; }

    // The program's folder (settings, folder list, converted drawings), no trailing separator.
    const QString& programFolderPath() const { return m_programFolder; }
    // The settings file and the folder list in it.
    QString settingsFilePath() const;
    QString topDirsFilePath() const;

    // The current folder (ending in a separator) and the current file (empty when ComboBox3 is
    // empty), both built from the three lists.
    QString currentFolderPath() const;
    QString currentFilePath() const;

    // How a double-click inserts and which LISP file the load command loads.
    const InsertionSettings& insertionSettings() const { return m_insertion; }
    void setInsertionSettings(const InsertionSettings& settings) { m_insertion = settings; }

    // The converter's path (ODA / FullName).
    const QString& converterPath() const { return odaFullName; }
    void setConverterPath(const QString& path) { odaFullName = path; }

    // The target caption of CAD1 ("ターゲット = BricsCAD").
    QString cadTargetCaption() const;

    // Ends a page auto-repeat (the insertion commands call it first).
    void stopPageRepeat();

    // The DXF files this run's conversions wrote; these files alone are removed at exit.
    const QStringList& convertedDxfFiles() const;

    // The clip setting of the previews ("拡大" true, "そのまま" false).
    bool clipPreviews() const { return g_ClipFlag; }

    // The page of the grid, and state a test reads.
    const LibraryPage& page() const { return m_page; }
    const QStringList& fileNames() const { return m_page.fileNames(); }
    int pageTop() const { return m_page.top(); }
    int pageCount() const { return m_page.pageCount(); }
    bool noNextPage() const { return m_page.noNextPage(); }
    bool noPreviousPage() const { return m_page.noPreviousPage(); }
    int displayScale() const { return g_DisplayScale; }
    int captionWidth() const { return g_CaptionWidth; }
    const QString& listedFolder() const { return m_page.folder(); }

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
    void ComboBox1DropDown(DropDownComboBox* sender);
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
    // Description hints: the pointer moved on the cell of index cell (0 to 29).
    void Image1MouseMove(int cell);
    void N8Click();
    // Search of the whole library: opens the search window, and brings the window to the folder,
    // page and cell of a drawing chosen there.
    void LibrarySearch1Click();
    void showSearchHit(const SearchHit& hit);
    // Window size (the change in width and height) and version.
    void WidthWidth11Click(QSize change);
    void N5Click();
    // Insertion and conversion (wired to their own classes).
    void Image1DblClick();
    void AntoCAD1Click(const QAction* target);
    void N6Click();
    void LISP1Click();
    void DWGDXF1Click();
    void CAD2Click(InsertionKind kind);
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
    void applySettings(const LibrarySettings& settings);
    // The window's size and place from the settings, kept on a screen.
    void placeWindow(const LibrarySettings& settings);
    LibrarySettings currentSettings() const;
    void writeSettings();
    void loadTopDirs();
    void saveTopDirs();
    void SetDwgImage(const QString& fileName, DwgCellImage* image);
    // Shows the files of the page in the cells, and black cells past the last file. For a top
    // folder's change (answeringFor its choice) each file's name shows in the status line and the
    // window answers as its cell is drawn, and a later choice stops the drawing.
    void fillCells(std::optional<quint64> answeringFor = std::nullopt);
    // The steps of a top folder's change: its own files into ComboBox3 ("." into ComboBox2), false
    // (with a message) when it cannot be listed; the sub-folders holding files into ComboBox2; the
    // top folder's files in the grid when it has no such sub-folder.
    // Each step returns false when a later choice of top folder overtook this one (choice), whose
    // results are then dropped.
    bool listTopFolderFiles(const QString& folder, quint64 choice);
    bool listFilledSubFolders(const QString& folder, quint64 choice);
    bool showTopFolderAlone(const QString& folder, quint64 choice);
    bool superseded(quint64 choice) const { return choice != m_topFolderChoice; }
    // Counts "k / count" in the status line, at most about once a frame; false when overtaken.
    bool showCountProgress(qsizetype count, quint64 choice);
    void drawPage(bool selectInComboBox3);
    void clearGrid();
    void setFolderCaption(const QString& folder);
    void setClientSize(int width, int height);
    // Tells the user that a text file holds bytes that did not decode, and so is never rewritten.
    void tellNotWrittenBack(const QString& path);
    void setStatus(const QString& text);
    // Tells in the status line how many folders the last scan could not read, if any.
    void showSkippedFolders();
    // Processes pending events, at most about once a frame in long loops.
    void keepAnswering(bool always = false);
    // keepAnswering for the folder walk.
    KeepAnswering answering();
    void openInEditor(const QString& path);
    // Brings an existing description file up to date with names and opens it in the editor.
    void updateDescriptionFile(const QString& hintFile, const QStringList& names);
    // Tells the user that a file of theirs or of the program could not be read or written.
    void reportFileProblem(const QString& what, const QString& path, const QString& reason);
    // Shows the description of the selected file, or its date, as entering its cell does.
    void showCellDescription(std::size_t cell);
    int scaled(int pixelsAt96Dpi) const;

    static constexpr int DesignWidth = 274; ///< the window's size at 96 dpi
    static constexpr int DesignHeight = 316;
    static constexpr int VisibleRows = 16; ///< rows of an open drop-down list
    static constexpr int EventIntervalMs = 15; ///< long loops process events at least this often
    static constexpr QRgb FrameColour = 0xff00ffff; ///< the grid's background: aqua
    static constexpr QRgb JumpFrameColour = 0xffffff00; ///< yellow while ComboBox3 jumps to a cell

    // Which way a held page button turns the pages.
    enum class PageRepeat { None, Forward, Backward };

    // Private state.
    std::array<QFrame*, 30> PnlAry {};
    std::array<DwgCellImage*, 30> ImgAry {};
    LibraryPage m_page;
    int g_CaptionWidth = 0;
    int g_DisplayScale = 100;
    QString g_dxfExt;
    bool g_cmb2Busy = false;
    bool g_ImgBusy = false;
    PageRepeat CMDMODE = PageRepeat::None;
    QString odaFullName;
    InsertionSettings m_insertion;
    bool g_ClipFlag = true;

    QString m_programFolder;
    QString m_storedTopDir;
    bool m_settingsReadable = true;
    bool m_topDirsReadable = true;
    IniFile m_settings;
    TextFileFormat m_topDirsFormat;
    QSize m_cellSize;
    QElapsedTimer m_sinceEvents;
    std::unique_ptr<CadInserter> m_cadInserter;
    std::unique_ptr<DwgConversion> m_dwgConversion;
    std::unique_ptr<RunMark> m_runMark;
    TMarimoZoomerForm* m_zoomerForm = nullptr;
    TMarimoSettingForm* m_settingForm = nullptr;
    // Counts the top-folder changes, so that a scan overtaken by a later choice drops its results.
    quint64 m_topFolderChoice = 0;
    bool m_closing = false; ///< FormDestroy has begun
    int m_skippedFolders = 0; ///< folders the last top-folder scan could not read
    // The box whose list is too wide for the screen to its right, moved left by WMApp.
    QPointer<QComboBox> m_wideDropDown;
    SearchWindow* m_searchWindow = nullptr;
};

} // namespace zelkova
