#include "platform/RelativePaths.h"

#include "platform/Files.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace platform {

namespace {

/// Whether the text is valid UTF-16 without control characters, so that every system sees the
/// same characters in it.
bool isPlainText(const QString &text)
{
    return QStringView(text).isValidUtf16() && std::none_of(text.begin(), text.end(), [](QChar c) {
               return c.category() == QChar::Other_Control;
           });
}

/// CON, NUL, COM1 and the like name a device in every folder, also with an extension and with
/// blanks before it.
bool isDeviceName(const QString &part)
{
    static const QStringList plain = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    // Windows counts the superscript digits one to three as digits here.
    static const QString digits = QStringLiteral("0123456789\u00B9\u00B2\u00B3");
    const QString stem = withoutTrailingDots(part.section('.', 0, 0).toLower());
    const bool isNumbered = stem.size() == 4 && (stem.startsWith("com") || stem.startsWith("lpt"))
                            && digits.contains(stem.back());
    return isNumbered || plain.contains(stem);
}

/// Windows knows a long name also by a short one, such as TRUSTE~1.PEM: a stem of up to six
/// characters, a tilde and a number, and an extension of up to three.
bool couldBeShortName(const QString &part)
{
    const QStringList pieces = part.split('.');
    if (pieces.size() > 2 || (pieces.size() == 2 && pieces[1].size() > 3))
        return false;
    const QString &stem = pieces[0];
    const int tilde = stem.lastIndexOf('~');
    const QString number = stem.mid(tilde + 1);
    const auto isDigit = [](QChar c) { return c >= '0' && c <= '9'; };
    return tilde >= 1 && tilde <= 6 && !number.isEmpty()
           && std::all_of(number.begin(), number.end(), isDigit);
}

bool isUsablePart(const QString &part)
{
    if (part.isEmpty() || part == ".")
        return true; // Both systems skip it.
    // Nothing is left of a part of dots and blanks, which may be a step up on some system.
    const QString seen = withoutTrailingDots(part);
    return !seen.isEmpty() && !isDeviceName(seen) && !couldBeShortName(seen);
}

} // namespace

bool staysInside(const QString &relativePath)
{
    // Every test below reads characters, so it needs text that is what it seems. A colon is a
    // drive or a stream on Windows.
    const QString path = nativePath(relativePath);
    if (!isPlainText(path) || path.startsWith('/') || path.contains(':'))
        return false;
    const QStringList parts = path.split('/');
    return std::all_of(parts.begin(), parts.end(), isUsablePart)
           && std::any_of(parts.begin(), parts.end(),
                          [](const QString &part) { return !withoutTrailingDots(part).isEmpty(); });
}

QString withoutTrailingDots(QString part)
{
    while (part.endsWith('.') || part.endsWith(' '))
        part.chop(1);
    return part;
}

} // namespace platform
