#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include "platform/text/ini_file.h"
#include "ui_marimo_zoomer_form.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/viewer_placement.h"

// Where the viewer window opens, and the window it stays in front of.
namespace zelkova {

void TMarimoZoomerForm::restorePlacement(const IniFile& ini)
{
    m_storedPlacement = ReadViewerPlacement(ini);
}

void TMarimoZoomerForm::storePlacement(IniFile& ini) const
{
    if (m_placed) {
        const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
        WriteViewerPlacement(ini, {normal, ui->Panel1->width()});
    } else if (m_storedPlacement) {
        WriteViewerPlacement(ini, *m_storedPlacement);
    }
}

void TMarimoZoomerForm::keepInFrontOf(QWidget* owner)
{
    m_owner = owner;
    // X11 window managers keep a window above the one it belongs to only when it is of the dialog
    // kind (Qt names the owner to them for dialogs alone); the buttons stay a main window's.
    const bool wasVisible = isVisible();
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    if (wasVisible) {
        show();
    }
}

void TMarimoZoomerForm::placeAtFirstShow()
{
    const QScreen* screen = m_owner != nullptr ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect geometry;
    if (m_storedPlacement) {
        geometry = PlacedViewerGeometry(m_storedPlacement->geometry, available, m_designSize);
    } else if (size() != m_designSize) {
        geometry = QRect(QPoint(), size()); // sized by its caller: that size, centred
        geometry.moveCenter(available.center());
    } else {
        geometry = PlacedViewerGeometry(std::nullopt, available, m_designSize);
    }
    resize(geometry.size());
    move(geometry.topLeft());
    if (m_storedPlacement) {
        const int panel
            = PlacedPanelWidth(m_storedPlacement->panelWidth, geometry.width(), LeastPanelWidth, PanelWidth);
        ui->Splitter1->setSizes({geometry.width() - panel - ui->Splitter1->handleWidth(), panel});
    }
}

} // namespace zelkova
