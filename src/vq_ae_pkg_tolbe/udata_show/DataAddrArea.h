#pragma once

#include <QWidget>

/// The column at the left of a UDataBrowser that labels each row with its address.
class DataAddrArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columnWidth = 70;

    /// Where the rows of the browser's text are at the moment.
    struct ShowPars
    {
        quint32 startAddress = 0;
        int bytesPerRow = 0;
        int rowCount = 0; ///< 0 when there is no image.
        int firstVisibleRow = 0;
        qreal firstVisibleTop = 0;
        qreal rowHeight = 0;
    };

    using QWidget::QWidget;

    void setShowPars(const ShowPars &pars);
    [[nodiscard]] QString labelOfRow(int row) const;
    [[nodiscard]] QSize sizeHint() const override { return {columnWidth, 0}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShowPars m_pars;
};
