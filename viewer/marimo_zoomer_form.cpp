#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

TMarimoZoomerForm::TMarimoZoomerForm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MarimoZoomer"));
}

TMarimoZoomerForm::~TMarimoZoomerForm() = default;

void TMarimoZoomerForm::FormShow()
{
    MakeDxfZoomer(dxfFullName);
}

void TMarimoZoomerForm::MakeDxfZoomer(const QString& dxfname)
{
    setWindowTitle(dxfname);
}

} // namespace zelkova
