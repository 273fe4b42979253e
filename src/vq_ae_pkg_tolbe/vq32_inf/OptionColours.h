#pragma once

#include <QWidget>

// The text colours of the editor's left column: a value known, or hidden by read protection.

inline constexpr char knownOptionColour[] = "#FFFFFF";
inline constexpr char hiddenOptionColour[] = "#FF9966";

/// Gives the widget's own text that colour. A tool tip takes its style from the widget that it
/// explains, so a sheet for everything would colour the tip's text too, on the tip's pale ground.
/// The tip is a label of a class of its own, which a class selector leaves out.
inline void colourText(QWidget &widget, const char *colour)
{
    widget.setStyleSheet(
        QStringLiteral(".%1 { color: %2; }")
            .arg(QLatin1String(widget.metaObject()->className()), QLatin1String(colour)));
}
