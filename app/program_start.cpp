/*
 * Sets the program's look and runs the library browser. The splash is shown while the main window,
 * the viewer and the settings dialog are built. The viewer and the settings dialog are then handed
 * to the main window. After that the splash closes and the event loop runs until the main window
 * closes.
 */
#include "app/program_start.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>

#include "app/marimo_start_form.h"
#include "browser/main_form_texts.h"
#include "browser/marimo_setting_form.h"
#include "browser/zelkova_main_form.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

// Fusion with a dark palette stands for the desktop style of the original windows.
void applyProgramStyle(QApplication& application)
{
    // Fusion draws with the application palette, so the dark colours set below take effect.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QPalette palette;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 30);
    const QColor text(230, 230, 230);
    const QColor disabledText(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(60, 60, 64));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(86, 156, 214));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Placeholder text and all disabled text share one grey.
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    application.setPalette(palette);
}

int runLibraryBrowser()
{
    auto splash = std::make_unique<TMarimoStartForm>();
    splash->Label1->setText(texts::SplashLabel1);
    splash->Label1->adjustSize();
    splash->show();
    // Lets the splash paint before the main window is built and reads its folders.
    QCoreApplication::processEvents();

    // Destroyed in the reverse order: the main window first, while the others still exist.
    std::unique_ptr<TMarimoSettingForm> settingForm;
    std::unique_ptr<TMarimoZoomerForm> zoomerForm;
    auto mainForm = std::make_unique<TZelkovaMainForm>();
    zoomerForm = std::make_unique<TMarimoZoomerForm>();
    settingForm = std::make_unique<TMarimoSettingForm>();
    // Closing the main window ends the program, whatever else is open.
    zoomerForm->setAttribute(Qt::WA_QuitOnClose, false);
    settingForm->setAttribute(Qt::WA_QuitOnClose, false);
    // Both are handed over as plain pointers; the unique_ptrs here keep ownership.
    mainForm->setZoomerForm(zoomerForm.get());
    mainForm->setSettingForm(settingForm.get());

    // The splash goes away just before the main window appears.
    splash.reset();
    mainForm->show();
    const int result = QApplication::exec();
    // The main window is destroyed here, while the application object and the other windows still
    // exist.
    mainForm.reset();
    return result;
}

} // namespace zelkova
