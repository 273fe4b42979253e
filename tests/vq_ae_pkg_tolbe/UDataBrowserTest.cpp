#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"

#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/udata_show/DataAddrArea.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

constexpr quint32 start = 0x08000000;

class DataBrowser : public testing::Test
{
protected:
    void display(const QByteArray &image, int bits, int endian, int itemsPerRow)
    {
        browser.setDisBitwidth(bits);
        browser.setDisEndian(endian);
        browser.resize(UDataBrowser::DataAddrAreaWidth() + itemsPerRow * browser.getOneDataWidth(),
                       200);
        browser.disBinDatas(image, image.size(), start);
    }

    UDataBrowser browser;
};

} // namespace

TEST_F(DataBrowser, LaysItemsOutInRows)
{
    const QByteArray image = QByteArray::fromHex("001122334455aa");
    const std::tuple<int, int, int, const char *> cases[] = {
        {8, UDataBrowser::ENDIAN_LITTLE, 4, "00 11 22 33\n44 55 AA "},
        {16, UDataBrowser::ENDIAN_LITTLE, 2, "1100 3322\n5544 AA"},
        {16, UDataBrowser::ENDIAN_BIG, 0, "0011\n2233\n4455\nAA"},
        {32, UDataBrowser::ENDIAN_LITTLE, 4, "33221100 AA5544"},
    };
    for (const auto &[bits, endian, itemsPerRow, text] : cases) {
        display(image, bits, endian, itemsPerRow);
        EXPECT_EQ(browser.toPlainText(), text);
        EXPECT_EQ(browser.toPureHex(), "001122334455AA");
    }
}

TEST_F(DataBrowser, FindsAndGivesBackEveryByteInEveryLayout)
{
    for (const int size : {1, 38, 39, 40, 41}) {
        for (const int bits : {8, 16, 32}) {
            for (const int endian : {UDataBrowser::ENDIAN_BIG, UDataBrowser::ENDIAN_LITTLE}) {
                const QByteArray image = support::randomBytes(size);
                display(image, bits, endian, 3);
                EXPECT_EQ(browser.toBinData(), image);
                QString selected;
                for (int offset = 0; offset < size; ++offset) {
                    browser.gotoAddress(start + offset);
                    selected += browser.textCursor().selectedText();
                }
                EXPECT_EQ(selected, image.toHex().toUpper()) << bits << " bits, order " << endian;
            }
        }
    }
}

TEST_F(DataBrowser, ReportsAnAddressOutsideTheImage)
{
    const QSignalSpy errors(&browser, &UDataBrowser::errOut);
    browser.gotoAddress(0);
    browser.disHexString("0011", start);
    browser.gotoAddress(start + 2);
    EXPECT_TRUE(browser.textCursor().atEnd());
    browser.gotoAddress(start - 1);
    EXPECT_TRUE(browser.textCursor().atStart());
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[0][0].toString(), "The address entered is out of the firmware range!");
}

TEST_F(DataBrowser, AnEditCountsUntilTheNextDisplayUnlessItBreaksAByte)
{
    browser.disHexString("001122", start);
    browser.disHexString("001", 0);
    browser.setPlainText("00 ab\n22");
    EXPECT_EQ(browser.toBinData(), QByteArray::fromHex("00ab22"));
    for (const char *text : {"", "00 1 22", "0 11 2", "00 1G 22", "00 1中 22"}) {
        browser.setPlainText(text);
        EXPECT_FALSE(browser.toBinData()) << text;
    }
    browser.updataDis();
    EXPECT_EQ(browser.toBinData(), QByteArray::fromHex("001122"));
    EXPECT_EQ(browser.startDisAddr(), start);
}

TEST_F(DataBrowser, AnItemThatGrewOrShrankKeepsTheOthersInPlace)
{
    const std::tuple<int, int, const char *, const char *> cases[] = {
        {16, UDataBrowser::ENDIAN_LITTLE, "0100 02 0504 0706", "00010204050607"},
        {16, UDataBrowser::ENDIAN_LITTLE, "0100 AA0302\n0504 06", "00010203AA040506"},
        {32, UDataBrowser::ENDIAN_LITTLE, "020100 07060504", "00010204050607"},
        {32, UDataBrowser::ENDIAN_LITTLE, "AA03020100 07060504 0908", "00010203AA040506070809"},
        {16, UDataBrowser::ENDIAN_BIG, "0001 02 0405", "0001020405"},
        {8, UDataBrowser::ENDIAN_LITTLE, "00 0102 03", "00010203"},
    };
    for (const auto &[bits, endian, text, bytes] : cases) {
        display(QByteArray(8, 0), bits, endian, 4);
        browser.setPlainText(text);
        EXPECT_EQ(browser.toPureHex(), bytes) << text;
        EXPECT_EQ(browser.toBinData(), QByteArray::fromHex(bytes)) << text;
    }
}

TEST_F(DataBrowser, LabelsItsRowsUntilItIsCleared)
{
    auto *column = browser.findChild<DataAddrArea *>();
    const auto paintColumn = [&] {
        browser.grab();
        return column->grab().toImage();
    };
    display({}, 16, UDataBrowser::ENDIAN_LITTLE, 4);
    const QImage blank = paintColumn();
    display(QByteArray(40, 0), 16, UDataBrowser::ENDIAN_LITTLE, 4);
    EXPECT_NE(paintColumn(), blank);
    EXPECT_EQ(column->labelOfRow(3), "08000018");

    const QList<QAction *> actions = browser.findChild<QMenu *>()->actions();
    ASSERT_EQ(actions.size(), 3);
    actions[0]->trigger();
    EXPECT_EQ(paintColumn(), blank);
    EXPECT_EQ(browser.toPlainText(), "");
}
