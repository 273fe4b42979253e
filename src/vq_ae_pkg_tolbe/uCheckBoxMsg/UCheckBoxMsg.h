#pragma once

#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

#include <QVector>

#include <memory>

class QCheckBox;
class Ui_uCheckBoxMsg;

/// A message box like UInfo, with a column of check boxes below the message.
class UCheckBoxMsg : public DialogFrame
{
    Q_OBJECT

public:
    struct Entry
    {
        QString name; ///< The box's object name.
        Qt::CheckState state = Qt::Unchecked;
        QString text;
    };

    explicit UCheckBoxMsg(bool show_no_button = false, const QString &txt_btn_yes = "确定",
                          const QString &txt_btn_no = "取消",
                          const QVector<Entry> &checkBoxDict = {});
    ~UCheckBoxMsg() override;

    void set_img(const QPixmap &img_m, int width_m, int heigth_m);
    int ushow(const QString &title_m = "请输入标题", const QString &show_txt = {},
              Qt::Alignment align = defaultAlignment);

    /// Each box's name with its present state, from top to bottom.
    [[nodiscard]] QVector<std::pair<QString, Qt::CheckState>> getCheckBoxsState() const;

private:
    void initCheckBox(const QVector<Entry> &checkBoxDict);

    std::unique_ptr<Ui_uCheckBoxMsg> ui;
    QVector<QCheckBox *> m_boxes;
};
