#include "support/Measure.h"
#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"

using namespace support;

namespace {

/// Target: at most 1.5.
void show1MiBAgainstBareTextEdit(benchmark::State &state)
{
    const QByteArray image = randomBytes(1 << 20);
    UDataBrowser browser;
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    browser.show();
    bare.resize(browser.size());
    bare.show();

    const auto display = [&] { browser.disBinDatas(image, image.size(), 0x08000000); };
    display();
    const QString text = browser.toPlainText();
    compare(state, display, [&] { bare.setPlainText(text); });
}
BENCHMARK(show1MiBAgainstBareTextEdit)->Apply(aFewRounds);

} // namespace
