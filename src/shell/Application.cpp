#include "shell/Application.h"

#include "platform/Desktop.h"
#include "vq_ae_pkg_tolbe/vq_ae_pkg_tolbe.h"

#include <QStyle>

namespace shell {

std::unique_ptr<QApplication> createApplication(int &argc, char **argv)
{
    vq_ae_pkg_tolbe::initialise();

    // The forms have fixed sizes, so on a dense screen text and geometry must grow together.
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    auto application = std::make_unique<QApplication>(argc, argv);

    // Their style sheets set some colours and rely on a light theme for the rest.
    QApplication::setPalette(QApplication::setStyle("Fusion")->standardPalette());
    QApplication::setFont(platform::interfaceFont());
    return application;
}

} // namespace shell
