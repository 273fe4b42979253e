#pragma once

#include <QString>

#include <functional>

/// Takes the lines, already translated, that say why something failed.
using ErrorSink = std::function<void(const QString &)>;
