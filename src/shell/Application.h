#pragma once

#include <QApplication>

#include <memory>

namespace shell {

/// Initialises the library and makes the application object, with the suite's style and font.
[[nodiscard]] std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

/// A program's main(): shows its window and runs until the last window has closed.
template <typename Window, typename... Arguments>
int run(int argc, char **argv, const Arguments &...windowArguments)
{
    const auto application = createApplication(argc, argv);
    Window window{windowArguments...};
    window.show();
    return QApplication::exec();
}

} // namespace shell
