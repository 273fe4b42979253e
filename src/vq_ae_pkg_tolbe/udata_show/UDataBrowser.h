#pragma once

#include <QPlainTextEdit>

#include <optional>

class DataAddrArea;

/// A hex view of a byte image, with an address column. It can be made editable; edits live in the
/// text only, until toBinData() reads them or the next display drops them.
class UDataBrowser : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int DIS_MODE_8BIT = 8;
    static constexpr int DIS_MODE_16BIT = 16;
    static constexpr int DIS_MODE_32BIT = 32;
    static constexpr int ENDIAN_BIG = 0;
    static constexpr int ENDIAN_LITTLE = 1;

    explicit UDataBrowser(QWidget *parent = nullptr);

    /// Keeps and displays the first lenBin bytes as the image that starts at addr.
    void disBinDatas(const QByteArray &binDatas, int lenBin, quint32 addr);

    /// The same from plain hex digits. Any other text changes nothing.
    void disHexString(const QString &string_in, quint32 addr);

    /// Displays the kept image again, in the present item width, byte order and widget width.
    void updataDis();

    void clearDisContent();
    [[nodiscard]] quint32 startDisAddr() const { return disStartAddr; }

    // These two change how the present text is read, so call updataDis() right after them.
    void setDisBitwidth(int disBitWidth);
    void setDisEndian(int endian);

    /// Shows the widget and goes back to 8-bit items.
    void show();

    void setEditEnable(bool en);

    /// The text's digits in memory order, item by item: a little-endian item shows its highest byte
    /// first, whatever its length.
    [[nodiscard]] QString toPureHex() const;

    /// The bytes as displayed; nothing when the text is empty or not made of whole bytes.
    [[nodiscard]] std::optional<QByteArray> toBinData() const;

    /// Selects the two digits of a byte, or emits errOut when the image does not hold it.
    void gotoAddress(quint32 address);

    [[nodiscard]] static int DataAddrAreaWidth();
    [[nodiscard]] int getContentsWidth() const;
    [[nodiscard]] int getOneDataWidth() const { return width_one_data; }

signals:
    void msgOut(const QString &text);
    void errOut(const QString &text);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int itemBytes() const { return disBitwidth / 8; }
    [[nodiscard]] int bytesPerRow() const { return maxDataNumPerRow * itemBytes(); }
    [[nodiscard]] int columnOf(int offset) const;
    [[nodiscard]] QByteArray digitsInMemoryOrder(const QByteArray &text) const;

    void createContextMenu();
    void updateDisPar();
    void updateDataAddrAreaWidth();
    void updateDataAddrArea(const QRect &rect, int dy);

    int disBitwidth = DIS_MODE_8BIT;
    int disEndian = ENDIAN_LITTLE;
    int width_one_data = 1;
    int maxDataNumPerRow = 1;
    QByteArray contentSrcBin;
    int binDataLen = 0;
    quint32 disStartAddr = 0;
    DataAddrArea *m_addrArea;
    QMenu *m_contextMenu;
};
