#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"

#include "bytrel/bytrel.h"
#include "platform/Catalog.h"
#include "vq_ae_pkg_tolbe/udata_show/DataAddrArea.h"

#include <QMenu>
#include <QTextBlock>

using platform::translated;

namespace {

bool isSeparator(char character)
{
    return character == ' ' || character == '\n' || character == '\r';
}

/// Two items that each lack a digit would make an even count again, with everything between them
/// shifted by half a byte.
bool hasOnlyWholeBytes(const QByteArray &text)
{
    bool inByte = false;
    for (const char character : text) {
        if (!isSeparator(character))
            inByte = !inByte;
        else if (inByte)
            return false;
    }
    return !inByte;
}

std::optional<QByteArray> bytesOf(const QByteArray &digits)
{
    QByteArray bytes(digits.size() / 2, Qt::Uninitialized);
    if (hexStringsToBinDatas(digits.constData(), digits.size(), bytes.data()) != 1)
        return std::nullopt;
    return bytes;
}

} // namespace

UDataBrowser::UDataBrowser(QWidget *parent)
    : QPlainTextEdit(parent),
      m_addrArea(new DataAddrArea(this)),
      m_contextMenu(new QMenu(this))
{
    connect(this, &UDataBrowser::blockCountChanged, this, &UDataBrowser::updateDataAddrAreaWidth);
    connect(this, &UDataBrowser::updateRequest, this, &UDataBrowser::updateDataAddrArea);
    updateDataAddrAreaWidth();
    setLineWrapMode(NoWrap);
    setEditEnable(false);
    setAcceptDrops(false);
    createContextMenu();
}

void UDataBrowser::disBinDatas(const QByteArray &binDatas, int lenBin, quint32 addr)
{
    contentSrcBin = binDatas;
    binDataLen = qBound(0, lenBin, binDatas.size());
    disStartAddr = addr;
    updateDisPar();

    QByteArray text(2 * binDataLen + binDataLen / itemBytes(), ' ');
    if (bins2FormatHexStr(contentSrcBin.constData(), binDataLen, disEndian == ENDIAN_LITTLE,
                          disBitwidth, text.data(), maxDataNumPerRow)
        == 1) {
        setPlainText(QString::fromLatin1(text));
    }
}

void UDataBrowser::disHexString(const QString &string_in, quint32 addr)
{
    if (const auto bytes = bytesOf(string_in.toLatin1()))
        disBinDatas(*bytes, bytes->size(), addr);
}

void UDataBrowser::updataDis()
{
    disBinDatas(contentSrcBin, binDataLen, disStartAddr);
}

void UDataBrowser::clearDisContent()
{
    contentSrcBin.clear();
    binDataLen = 0;
    disStartAddr = 0;
    clear();
}

void UDataBrowser::setDisBitwidth(int disBitWidth)
{
    Q_ASSERT(disBitWidth == DIS_MODE_8BIT || disBitWidth == DIS_MODE_16BIT
             || disBitWidth == DIS_MODE_32BIT);
    disBitwidth = disBitWidth;
    updateDisPar();
}

void UDataBrowser::setDisEndian(int endian)
{
    disEndian = endian;
}

void UDataBrowser::show()
{
    QPlainTextEdit::show();
    setDisBitwidth(DIS_MODE_8BIT);
}

void UDataBrowser::setEditEnable(bool en)
{
    setReadOnly(!en);
}

QString UDataBrowser::toPureHex() const
{
    return QString::fromLatin1(digitsInMemoryOrder(toPlainText().toLatin1()));
}

std::optional<QByteArray> UDataBrowser::toBinData() const
{
    const QByteArray text = toPlainText().toLatin1();
    return hasOnlyWholeBytes(text) ? bytesOf(digitsInMemoryOrder(text)) : std::nullopt;
}

QByteArray UDataBrowser::digitsInMemoryOrder(const QByteArray &text) const
{
    const bool reversed = disEndian == ENDIAN_LITTLE && itemBytes() > 1;
    QByteArray digits;
    digits.reserve(text.size());
    // Each item on its own: an edit that makes one item longer or shorter must not move the bytes
    // of the items after it.
    for (int begin = 0; begin < text.size();) {
        if (isSeparator(text[begin])) {
            ++begin;
            continue;
        }
        int end = begin;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        if (!reversed) {
            digits.append(text.constData() + begin, end - begin);
        } else {
            // A little-endian item shows its highest byte first.
            for (int pair = begin + (end - begin - 1) / 2 * 2; pair >= begin; pair -= 2)
                digits.append(text.constData() + pair, qMin(2, end - pair));
        }
        begin = end;
    }
    return digits;
}

void UDataBrowser::gotoAddress(quint32 address)
{
    const qint64 offset = qint64(address) - disStartAddr;
    if (offset < 0 || offset >= binDataLen) {
        moveCursor(offset < 0 ? QTextCursor::Start : QTextCursor::End);
        emit errOut(translated("The address entered is out of the firmware range!"));
        return;
    }
    // Editing may have removed the row.
    const int row = qMin(int(offset / bytesPerRow()), blockCount() - 1);
    QTextCursor cursor(document()->findBlockByNumber(row));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, columnOf(int(offset)));
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    setTextCursor(cursor);
}

int UDataBrowser::columnOf(int offset) const
{
    const int item = offset % bytesPerRow() / itemBytes();
    const int byte = offset % itemBytes();
    const int bytesInItem = qMin(itemBytes(), binDataLen - (offset - byte));
    const int pair = disEndian == ENDIAN_LITTLE ? bytesInItem - 1 - byte : byte;
    return item * (2 * itemBytes() + 1) + 2 * pair;
}

int UDataBrowser::DataAddrAreaWidth()
{
    return DataAddrArea::columnWidth;
}

int UDataBrowser::getContentsWidth() const
{
    return width() - DataAddrAreaWidth();
}

void UDataBrowser::updateDisPar()
{
    // Half narrow and half wide letters make an average item in a proportional font.
    const QString sample = QString(itemBytes(), 'I') + QString(itemBytes(), 'B') + ' ';
    width_one_data = fontMetrics().horizontalAdvance(sample) + (itemBytes() == 1 ? 1 : 2);
    maxDataNumPerRow = qMax(1, getContentsWidth() / width_one_data);
}

void UDataBrowser::createContextMenu()
{
    m_contextMenu->addAction(translated("Clear"), this, &UDataBrowser::clearDisContent);
    m_contextMenu->addAction(translated("Select All"), this, &UDataBrowser::selectAll,
                             QKeySequence::SelectAll);
    m_contextMenu->addAction(translated("Copy"), this, &UDataBrowser::copy, QKeySequence::Copy);
}

void UDataBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    m_contextMenu->popup(event->globalPos());
}

void UDataBrowser::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    const QTextBlock first = firstVisibleBlock();
    m_addrArea->setShowPars({disStartAddr, bytesPerRow(), binDataLen > 0 ? blockCount() : 0,
                             first.blockNumber(),
                             blockBoundingGeometry(first).translated(contentOffset()).top(),
                             blockBoundingRect(first).height()});
}

void UDataBrowser::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    m_addrArea->setGeometry(contents.left(), contents.top(), DataAddrAreaWidth(),
                            contents.height());
}

void UDataBrowser::updateDataAddrAreaWidth()
{
    setViewportMargins(DataAddrAreaWidth(), 0, 0, 0);
}

void UDataBrowser::updateDataAddrArea(const QRect &rect, int dy)
{
    if (dy != 0)
        m_addrArea->scroll(0, dy);
    else
        m_addrArea->update(0, rect.y(), m_addrArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateDataAddrAreaWidth();
}
