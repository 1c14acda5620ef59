#pragma once

#include <QString>
#include <QWidget>

// The DXF viewer window: shows one DXF file with zoom, pan, pick, measure and a layer list.
namespace zelkova {

class TMarimoZoomerForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarimoZoomerForm)

public:
    explicit TMarimoZoomerForm(QWidget* parent = nullptr);
    ~TMarimoZoomerForm() override;

    // The file that the next show loads (the main window's hand-off sets it).
    void setDxfFullName(const QString& fileName) { dxfFullName = fileName; }
    const QString& dxfFileName() const { return dxfFullName; }
    // The colour mode: 0 each entity in its own colour, 1 everything white.
    void setColourMode(int colourMode) { g_CoSw = colourMode; }
    int colourMode() const { return g_CoSw; }

    // Runs on every show; the main window also calls it directly after showing the window.
    void FormShow();
    // Loads and draws dxfname.
    void MakeDxfZoomer(const QString& dxfname);

private:
    int g_CoSw = 0;
    QString dxfFullName;
};

} // namespace zelkova
