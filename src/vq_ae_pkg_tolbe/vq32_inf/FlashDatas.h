#pragma once

#include <QString>
#include <QVector>

#include <optional>
#include <variant>

/// The 32-bit words of a flash area, at first all erased.
class FlashDatas
{
public:
    /// A number, or its hex digits with or without "0x".
    using Number = std::variant<qint64, QString>;

    FlashDatas(quint32 startAddr, int wordCount);
    [[nodiscard]] static std::optional<FlashDatas> create(const Number &startAddr, int wordCount,
                                                          QString *error = nullptr);

    [[nodiscard]] quint32 addr() const { return StartAddr; }
    [[nodiscard]] qint64 bytesLen() const { return 4LL * WordCount; }
    [[nodiscard]] int wordLen() const { return WordCount; }
    [[nodiscard]] auto begin() const { return DataList.begin(); }
    [[nodiscard]] auto end() const { return DataList.end(); }

    void clear() { DataList.clear(); }

    /// Appends WordCount erased words.
    void initDataList();

    [[nodiscard]] bool dataWrite(const Number &addr_m, int bitOffset, int bitWidth,
                                 const Number &value_m, QString *error = nullptr);
    [[nodiscard]] std::optional<quint32> dataRead(const Number &addr_m, int bitOffset, int bitWidth,
                                                  QString *error = nullptr) const;

    quint32 StartAddr;
    int WordCount;
    QVector<quint32> DataList;

private:
    [[nodiscard]] std::optional<int> indexOf(const Number &address, QString *error) const;
};
